#include "families/SeekPictures.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string>

#include "Report.h"
#include "Staging.h"
#include "clipart/ClipArt.h"
#include "clipart/ObjectCatalog.h"
#include "clipart/Scene.h"
#include "clipart/XmlText.h"
#include "draw/Raster.h"
#include "draw/Shape.h"
#include "draw/ValueNoise.h"
#include "families/SeekSettings.h"
#include "pictures/PanelBackdrop.h"

namespace Datagen {

namespace {

constexpr unsigned kSeed = 0x5EE4;

// The animations of the grey level: its sky, falling leaves and a bird.
const char kGreyAnimations[] =
    "<animations >\n"
    "\t<sky backgroundAlpha=\"levels/d3_seek_grey/alpha.png\" skyTexture=\"levels/d3_seek_grey/sky.png\" "
    "skyEffect=\"SeekSkyScroll\" />\n"
    "\t<emitter name=\"leaves\" imageName=\"particle\" pos=\"0,0\" size=\"630,600\" lifeTime=\"100000\" "
    "emitRate=\"3\" actionsInvisible=\"true\" >\n"
    "\t\t<emitRegion shape=\"rectangle\" data=\"0,150,630,40\" />\n"
    "\t\t<particle life=\"9\" lifeFluct=\"2\" speed=\"-18,26\" speedFluct=\"10,8\" acceleration=\"0,2\" "
    "accelerationFluct=\"4,1\" autoDetach=\"false\" >\n"
    "\t\t\t<color >\n"
    "\t\t\t\t<range time=\"0\" data=\"210,170,60,0\" />\n"
    "\t\t\t\t<range time=\"0.1\" data=\"214,150,50,230\" />\n"
    "\t\t\t\t<range time=\"0.85\" data=\"170,110,40,220\" />\n"
    "\t\t\t\t<range time=\"1\" data=\"150,90,30,0\" />\n"
    "\t\t\t</color>\n"
    "\t\t\t<size >\n"
    "\t\t\t\t<range time=\"0\" data=\"9,6\" />\n"
    "\t\t\t\t<range time=\"1\" data=\"7,5\" />\n"
    "\t\t\t</size>\n"
    "\t\t</particle>\n"
    "\t</emitter>\n"
    "\t<objtransform >\n"
    "\t\t<staticimage name=\"objtransform\" size=\"48,24\" imageName=\"seek_bird\" pos=\"660,40\" "
    "actionsInvisible=\"true\" />\n"
    "\t\t<effect name=\"transformeffect\" infiniteLoop=\"true\" >\n"
    "\t\t\t<mover startPosition=\"660,40\" endPosition=\"-80,70\" duration=\"18\" />\n"
    "\t\t</effect>\n"
    "\t</objtransform>\n"
    "</animations>";

void SaveGreyCopy(const Raster& source, Raster& grey) {
  for (int y = 0; y < source.Height(); ++y) {
    for (int x = 0; x < source.Width(); ++x) {
      const Rgba c = source.At(x, y);
      const float v = c.r * 0.3f + c.g * 0.59f + c.b * 0.11f;
      grey.Blend(x, y, Rgba{v, v, v, c.a});
    }
  }
}

Raster DrawSky() {
  Raster sky(1824, 160);
  const ValueNoise noise(kSeed + 7, 16);
  // One noise cell is 64 px and the noise repeats every 16 cells, so the
  // texture repeats every 1024 px: its loop from -1024 to 0 has no seam.
  sky.Paint([](float, float) { return 1.0f; },
            [&](float x, float y) {
              const float t = y / 160.0f;
              const Rgba blue = Rgba::Bytes(92, 150, 214).Mix(Rgba::Bytes(196, 222, 240), t);
              const float n = noise.Fractal(x / 64.0f, y / 64.0f + 3.0f, 4);
              const float cloud = Clamp01((n - 0.48f) * 3.2f) * (0.35f + 0.65f * std::sin(t * 3.14159f));
              return blue.Mix(Rgba::Bytes(252, 252, 255), cloud);
            });
  return sky;
}

Raster DrawBird() {
  Raster bird(48, 24);
  const Rgba ink = Rgba::Bytes(36, 30, 40);
  bird.Paint(Shape::Tapered({4, 6}, {24, 15}, 1.2f, 2.6f), ink);
  bird.Paint(Shape::Tapered({44, 6}, {24, 15}, 1.2f, 2.6f), ink);
  bird.Paint(Shape::Ellipse(24, 15, 4.0f, 3.0f), ink);
  return bird;
}

Raster DrawAlpha() {
  Raster alpha(630, 600);
  // Red carries the alpha too, for readers that take the mask's red byte.
  alpha.Paint([](float, float) { return 1.0f; },
              [](float, float y) {
                const float v = Clamp01((y - 120.0f) / 36.0f);
                return Rgba{v, v, v, v};
              });
  return alpha;
}

Raster DrawLight() {
  Raster light(512, 512);
  light.Paint([](float, float) { return 1.0f; },
              [](float x, float y) {
                const float r = std::hypot(x - 256.0f, y - 256.0f);
                // Dark enough that what the light is not on stays hidden.
                return Rgba{0.01f, 0.01f, 0.03f, 0.97f * SmoothStep(30.0f, 70.0f, r)};
              });
  return light;
}

Raster DrawPanel() {
  Raster panel(170, 600);
  const ValueNoise noise(kSeed + 11, 64);
  panel.Paint([](float, float) { return 1.0f; },
              [&](float x, float y) {
                const float n = noise.Fractal(x / 24.0f, y / 24.0f, 4);
                const float edge = std::min({x, 169.0f - x}) / 14.0f;
                const Rgba paper = Rgba::Bytes(232, 214, 172).Shade((n - 0.5f) * 0.25f);
                return paper.Shade(-0.35f * (1.0f - Clamp01(edge)));
              });
  panel.Paint(Shape::RoundedRect(6, 6, 164, 594, 8.0f), Rgba::Bytes(96, 64, 30, 70));
  panel.Paint(Shape::RoundedRect(10, 10, 160, 590, 6.0f), Rgba::Bytes(238, 222, 184, 255));
  panel.Paint(Shape::RoundedRect(12, 60, 158, 62, 1.0f), Rgba::Bytes(120, 84, 44, 200));
  return panel;
}

Raster DrawFrame() {
  Raster frame(630, 600);
  const Rgba wood = Rgba::Bytes(92, 60, 32);
  frame.Paint(
      [](float x, float y) {
        const float inside = std::min({x, 629.0f - x, y, 599.0f - y});
        return inside < 7.0f ? 1.0f : 0.0f;
      },
      [&](float x, float y) {
        const float inside = std::min({x, 629.0f - x, y, 599.0f - y});
        return wood.Shade(inside < 2.0f ? -0.4f : (inside > 5.0f ? 0.25f : 0.0f));
      });
  return frame;
}

using Box = SeekPictures::Box;
using Camera = SeekPictures::Camera;
using Surface = SeekPictures::Surface;
using Hidden = SeekPictures::Hidden;
using Cover = SeekPictures::Cover;

constexpr float kPi = 3.14159265f;
// Kept between the frame's border and an object.
constexpr int kFrameMargin = 10;

// The pixel sizes an object of each class is drawn at where its surface
// lets the layout choose (a floor's depth): big and plain ones easy to see,
// small ones hard.
void SizeRange(const char* flag, float& least, float& most) {
  const std::string f = flag;
  if (f == "difficult") {
    least = 26.0f, most = 40.0f;
  } else if (f == "normal") {
    least = 36.0f, most = 54.0f;
  } else if (f == "unknown") {
    least = 30.0f, most = 48.0f;
  } else if (f == "easy" || f == "priority") {
    least = 44.0f, most = 66.0f;
  } else {
    least = 8.0f, most = 400.0f;
  }
}

// A thing laid out in the scene: an object to find, a prop, or the prop
// that stands in front of an object.
struct Placed {
  std::string id;
  int hidden = -1;  // index in the level's hidden list, -1 for a prop
  int surface = 0;
  float depth = 1.0f;
  float degrees = 0.0f;
  bool flip = false;
  bool front = false;  // recorded in the front mask: it covers an object
  float drift = 0.0f;  // a drift over the foot this high (pixels), for an object
  int hook = 0;        // on a peg rail: the column of the drawing that hangs from its peg
  Raster drawing{1, 1};
  Box box{};
};

// The drawing of id whose upright longest side is longSide pixels, turned
// by degrees: the box it is fitted to is the one its upright drawing turns
// into, so turning never shrinks it.
Raster Drawn(const std::string& id, float longSide, float degrees) {
  const std::string file = ObjectCatalog::Get(id).file;
  const int side = std::max(4, int(std::lround(longSide)));
  if (degrees == 0.0f) return ClipArt::Fit(file, side, side);
  const Raster upright = ClipArt::Fit(file, side, side);
  const float c = std::fabs(std::cos(degrees * kPi / 180.0f));
  const float s = std::fabs(std::sin(degrees * kPi / 180.0f));
  const float w = float(upright.Width());
  const float h = float(upright.Height());
  const int box = int(std::lround(std::max(w * c + h * s, w * s + h * c)));
  return ClipArt::Fit(file, box, box, degrees);
}

// The drift over an object's foot: a low mound as wide as the object.
Shape::Coverage DriftShape(const Box& box, float height) {
  const float cx = float(box.x) + box.w * 0.5f;
  const float foot = float(box.y + box.h) + 2.0f;
  return Shape::Ellipse(cx, foot, box.w * 0.72f + 4.0f, height);
}

class Layout {
 public:
  Layout(const SeekPictures::Level& level, Scene& scene)
      : _level(level), _scene(scene), _clear(SeekPictures::KeepClear(level)) {}

  const std::vector<Placed>& Things() const { return _things; }

  // Places every object to find, each with what covers it, then the props
  // that stand where they were asked to, then the rest where there is
  // room. False with the reason when an object finds no place.
  bool Run(std::string& error) {
    const bool silhouettes = std::string(_level.mode) == "silhouette";
    const float most = silhouettes ? SeekPictures::kMostCoveredSilhouette : SeekPictures::kMostCovered;
    // A layout that leaves an object no room starts again afresh.
    bool placed = false;
    for (int attempt = 0; attempt < 20 && !placed; ++attempt) {
      _things.clear();
      for (const SeekPictures::Prop& prop : _level.props) {
        if (prop.x < 0.0f) continue;
        Placed fixed = Make(prop.id, -1, prop.surface, prop.depth, prop.degrees, 0.0f, prop.flip);
        fixed.box.x = int(std::lround(prop.x - fixed.box.w * 0.5f));
        _things.push_back(fixed);
      }
      placed = true;
      for (size_t i = 0; i < _level.hidden.size() && placed; ++i) {
        if (!PlaceHidden(int(i), most)) {
          error = std::string("no room in the scene for ") + _level.hidden[i].id;
          placed = false;
        }
      }
    }
    if (!placed) return false;
    for (const SeekPictures::Prop& prop : _level.props) {
      if (prop.x >= 0.0f) continue;
      // A few depths, and at each the places along the surface.
      bool room = false;
      for (int round = 0; round < 6 && !room; ++round) {
        Placed thing = Make(prop.id, -1, prop.surface, Depth(prop.surface, 8.0f, 400.0f, prop.id),
                            prop.degrees, 0.0f, prop.flip);
        const Surface& s = _level.surfaces[size_t(prop.surface)];
        std::vector<int> xs = Places(thing);
        for (int attempt = 0; attempt < 50 && !room && !xs.empty(); ++attempt) {
          thing.box.x =
              s.rail
                  ? xs[_scene.Random().Index(xs.size())]
                  : int(_scene.Random().Range(float(s.left), float(std::max(s.left, s.right - thing.box.w))));
          room = Free(thing, 3, -1);
        }
        if (room) _things.push_back(thing);
      }
    }
    return true;
  }

 private:
  // A depth on the surface at which id is drawn between least and most
  // pixels, when the surface has one.
  float Depth(int surface, float least, float most, const std::string& id) {
    const Surface& s = _level.surfaces[size_t(surface)];
    const float metres = ObjectCatalog::Get(id).metres;
    const float nearest = std::max(s.nearDepth, metres * _level.camera.focal / most);
    float farthest = std::min(s.farDepth, metres * _level.camera.focal / least);
    if (s.ceiling > 0) {
      // Low enough under the ceiling: its top row stays below it.
      const Camera& camera = _level.camera;
      farthest =
          std::min(farthest, camera.focal * (camera.eye - s.height - metres) / (s.ceiling - camera.horizon));
    }
    if (nearest > farthest)
      return metres * _level.camera.focal / least < s.nearDepth ? s.nearDepth : s.farDepth;
    return _scene.Random().Range(nearest, farthest);
  }

  // The thing drawn at its size for depth, its box standing on (or hung
  // from) its surface at x 0.
  Placed Make(const std::string& id, int hidden, int surface, float depth, float degrees, float shade,
              bool flip) {
    const Surface& s = _level.surfaces[size_t(surface)];
    if (depth <= 0.0f) depth = s.nearDepth;
    Placed placed;
    placed.id = id;
    placed.hidden = hidden;
    placed.surface = surface;
    placed.depth = depth;
    placed.degrees = degrees;
    placed.flip = flip;
    const float spread =
        hidden >= 0 ? _scene.Random().Range(-SeekPictures::kSizeSpread, SeekPictures::kSizeSpread) : 0.0f;
    const float longSide =
        ObjectCatalog::Get(id).metres * _level.camera.PixelsPerMetre(depth) * (1.0f + spread);
    Raster drawing = _scene.Lit(Drawn(id, longSide, degrees), shade);
    placed.drawing = flip ? drawing.Flipped() : drawing;
    placed.box.w = placed.drawing.Width();
    placed.box.h = placed.drawing.Height();
    if (s.rail) {
      // Its top on a peg's lower edge, hung from it by the one of its
      // topmost pixels nearest their middle.
      placed.box.y = SeekPictures::PegRow(s, _level.camera) - 1;
      placed.hook = ClipArt::HangingColumn(placed.drawing);
    } else if (s.Hangs()) {
      const float highest = _level.camera.Row(s.hangTop, depth);
      const float lowest = _level.camera.Row(s.height, depth) - float(placed.box.h);
      placed.box.y = int(std::lround(_scene.Random().Range(highest, std::max(highest, lowest))));
    } else {
      placed.box.y = int(std::lround(_level.camera.Row(s.height, depth))) - placed.box.h;
    }
    placed.box.x = int(_scene.Random().Range(float(s.left), float(std::max(s.left, s.right - placed.box.w))));
    return placed;
  }

  // Where along its surface the thing may stand (its box's left): every
  // other column, or on a peg rail where it hangs from a peg.
  std::vector<int> Places(const Placed& placed) const {
    const Surface& s = _level.surfaces[size_t(placed.surface)];
    std::vector<int> xs;
    if (s.rail) {
      for (const int peg : SeekPictures::Pegs(s)) {
        const int x = peg - placed.hook;
        if (x >= s.left && x + placed.box.w <= s.right) xs.push_back(x);
      }
      return xs;
    }
    for (int x = s.left; x <= std::max(s.left, s.right - placed.box.w); x += 2) xs.push_back(x);
    return xs;
  }

  // Whether the thing stands inside the frame, off the clock, under its
  // surface's ceiling, out of the solids, and margin pixels clear of
  // everything placed (but the thing it covers).
  bool Free(const Placed& placed, int margin, int covers) const {
    if (!SeekPictures::InsideFrame(placed.box)) return false;
    const Surface& s = _level.surfaces[size_t(placed.surface)];
    if (placed.box.x < s.left - 4 || placed.box.x + placed.box.w > s.right + 4) return false;
    if (placed.box.y < s.ceiling) return false;
    if (s.Hangs() && placed.box.y + placed.box.h > _level.camera.Row(s.height, placed.depth) + 1.0f)
      return false;
    for (const SeekPictures::Solid& solid : _level.solids) {
      if (solid.surface != placed.surface && placed.box.Meets(solid.box, 0)) return false;
    }
    for (size_t i = 0; i < _things.size(); ++i) {
      if (int(i) == covers) continue;
      const Placed& other = _things[i];
      if (other.hidden >= 0 && placed.hidden >= 0) {
        if (placed.box.Meets(other.box, margin)) return false;
        continue;
      }
      if (std::fabs(placed.depth - other.depth) < 0.1f) {
        if (placed.box.Meets(other.box,
                             other.hidden >= 0 || placed.hidden >= 0 ? std::max(margin, 6) : margin))
          return false;
        continue;
      }
      // At another depth the nearer may stand before the farther: never
      // before an object to find (it would hide it unmeasured), and before
      // a prop over a third of it at most.
      const Placed& farther = placed.depth > other.depth ? placed : other;
      const int w = std::min(placed.box.x + placed.box.w, other.box.x + other.box.w) -
                    std::max(placed.box.x, other.box.x);
      const int h = std::min(placed.box.y + placed.box.h, other.box.y + other.box.h) -
                    std::max(placed.box.y, other.box.y);
      if (w <= -2 || h <= -2) continue;
      if (farther.hidden >= 0) return false;
      if (float(std::max(w, 0) * std::max(h, 0)) > float(farther.box.w * farther.box.h) * 0.35f) return false;
    }
    if (placed.hidden >= 0) {
      for (const Box& clear : _clear) {
        if (placed.box.Meets(clear, 4)) return false;
      }
    }
    return true;
  }

  bool PlaceHidden(int index, float most) {
    const Hidden& hidden = _level.hidden[size_t(index)];
    float least = 0.0f;
    float biggest = 0.0f;
    SizeRange(hidden.flag, least, biggest);
    for (int round = 0; round < 30; ++round) {
      const float depth = Depth(hidden.surface, least, biggest, hidden.id);
      Placed placed = Make(hidden.id, index, hidden.surface, depth, hidden.degrees, hidden.shade, false);
      // Every place along the surface, in a random order.
      std::vector<int> xs = Places(placed);
      _scene.Random().Shuffle(xs.begin(), xs.end());
      int tries = 0;
      for (const int x : xs) {
        placed.box.x = x;
        if (!Free(placed, 10, -1)) continue;
        if (++tries > 40) break;
        if (hidden.cover == Cover::None) {
          _things.push_back(placed);
          return true;
        }
        if (hidden.cover == Cover::Drift) {
          // As high a drift as keeps the share covered near a third.
          for (float h = placed.box.h * 0.6f; h > 2.0f; h -= 1.0f) {
            const auto shape = DriftShape(placed.box, h);
            const float share = Scene::HiddenShare(placed.drawing, placed.box.x, placed.box.y,
                                                   [&](int x, int y) { return shape(x + 0.5f, y + 0.5f); });
            if (share <= std::min(most, 0.32f)) {
              placed.drift = h;
              _things.push_back(placed);
              return true;
            }
          }
          continue;
        }
        if (PlaceCover(placed, most)) return true;
      }
    }
    return false;
  }

  // The hidden object's cover prop beside it and nearer the eye, over one
  // side of it; the object and its cover are placed together.
  bool PlaceCover(const Placed& object, float most) {
    const Hidden& hidden = _level.hidden[size_t(object.hidden)];
    const Surface& s = _level.surfaces[size_t(hidden.surface)];
    const float depth = s.farDepth > s.nearDepth ? std::max(s.nearDepth, object.depth - 0.05f) : object.depth;
    Placed cover = Make(hidden.coverId, -1, hidden.surface, depth, 0.0f, 0.0f, false);
    cover.front = true;
    float best = -1.0f;
    Box bestBox{};
    for (int side = 0; side < 2; ++side) {
      for (int overlap = object.box.w / 6; overlap < object.box.w * 3 / 4; overlap += 2) {
        Box box = cover.box;
        box.x = side == 0 ? object.box.x + object.box.w - overlap : object.box.x + overlap - box.w;
        const float share = Scene::HiddenShare(object.drawing, object.box.x, object.box.y, [&](int x, int y) {
          return cover.drawing.At(x - box.x, y - box.y).a;
        });
        if (share > std::min(most, 0.36f) || share < 0.15f) continue;
        Placed trial = cover;
        trial.box = box;
        _things.push_back(object);
        const bool free = Free(trial, 2, int(_things.size()) - 1);
        _things.pop_back();
        if (free && share > best) {
          best = share;
          bestBox = box;
        }
      }
    }
    if (best < 0.0f) return false;
    cover.box = bestBox;
    _things.push_back(object);
    _things.push_back(cover);
    return true;
  }

  const SeekPictures::Level& _level;
  Scene& _scene;
  std::vector<Box> _clear;
  std::vector<Placed> _things;
};

// An object's own shadow on its surface, a picture apart from the scene so
// that it goes when its object is found.
struct ShadowPicture {
  int hidden = -1;  // index in the level's hidden list
  Raster picture{1, 1};
  int x = 0;
  int y = 0;
};

// The soft shadow under a thing standing at box, as the scene paints it.
ShadowPicture MakeShadow(const Box& box, float strength) {
  const float cx = box.x + box.w * 0.5f;
  const float foot = float(box.y + box.h);
  const float rx = box.w * 0.85f * 0.5f;
  const float ry = std::max(2.0f, box.w * 0.085f);
  ShadowPicture shadow;
  shadow.x = int(cx - rx) - 2;
  shadow.y = int(foot - ry) - 2;
  shadow.picture = Raster(int(cx + rx) + 3 - shadow.x, int(foot + ry) + 3 - shadow.y);
  shadow.picture.Paint(
      [&](float x, float y) {
        const float d = std::hypot((x + shadow.x - cx) / rx, (y + shadow.y - foot) / ry);
        return Clamp01(1.0f - d) * strength;
      },
      Rgba::Bytes(20, 24, 10));
  return shadow;
}

// Takes out of a shadow what a drawing baked after it (nearer) covers.
void CoverShadow(ShadowPicture& shadow, const Raster& drawing, int x, int y) {
  const int dx = shadow.x - x;
  const int dy = shadow.y - y;
  if (dx >= drawing.Width() || dy >= drawing.Height() || dx + shadow.picture.Width() <= 0 ||
      dy + shadow.picture.Height() <= 0)
    return;
  shadow.picture.MultiplyAlpha(
      [&](float px, float py) { return 1.0f - drawing.At(int(px) + dx, int(py) + dy).a; });
}

// Bakes what the layout placed into the scene, far things first; what
// covers an object goes into the front mask, drifts over the feet last.
// The shadows of the objects to find are not baked: they are returned, cut
// where anything of the scene stands in front of them.
std::vector<ShadowPicture> Bake(Scene& scene, const SeekPictures::Level& level,
                                const std::vector<Placed>& things) {
  std::vector<const Placed*> order;
  for (const Placed& placed : things) order.push_back(&placed);
  std::stable_sort(order.begin(), order.end(),
                   [](const Placed* a, const Placed* b) { return a->depth > b->depth; });
  std::vector<ShadowPicture> shadows;
  for (const Placed* placed : order) {
    const Surface& s = level.surfaces[size_t(placed->surface)];
    const Box& box = placed->box;
    if (s.Hangs()) {
      // A soft shadow on the wall behind, down and to the side; an object
      // to find takes its own along when found.
      Raster shadow(box.w, box.h);
      for (int y = 0; y < box.h; ++y) {
        for (int x = 0; x < box.w; ++x) {
          const float a = placed->drawing.At(x, y).a;
          if (a > 0.0f) shadow.Blend(x, y, Rgba{0.08f, 0.05f, 0.02f, a * 0.3f});
        }
      }
      if (placed->hidden >= 0) {
        ShadowPicture own;
        own.hidden = placed->hidden;
        own.picture = shadow;
        own.x = box.x + 3;
        own.y = box.y + 4;
        shadows.push_back(own);
        continue;
      }
      scene.Bake(shadow, box.x + 3, box.y + 4);
    } else if (placed->hidden >= 0) {
      shadows.push_back(MakeShadow(box, 0.25f));
      shadows.back().hidden = placed->hidden;
    } else {
      scene.Shadow(box.x + box.w * 0.5f, float(box.y + box.h), box.w * 0.85f, 0.35f);
    }
    if (placed->hidden >= 0) continue;
    for (ShadowPicture& shadow : shadows) CoverShadow(shadow, placed->drawing, box.x, box.y);
    if (placed->front) {
      scene.FrontDrawing(placed->drawing, box.x, box.y);
    } else {
      scene.Bake(placed->drawing, box.x, box.y);
    }
  }
  const Rgba drift = SeekSettings::Drift(level.setting);
  for (const Placed& placed : things) {
    if (placed.drift <= 0.0f) continue;
    const Box& box = placed.box;
    const float foot = float(box.y + box.h) + 2.0f;
    scene.Front(box.x - box.w, int(foot - placed.drift) - 2, box.x + box.w * 2, int(foot + placed.drift) + 2,
                DriftShape(box, placed.drift), [&scene, drift, foot, &placed](float x, float y) {
                  const float n = scene.Noise().Fractal(x / 3.0f, y / 3.0f + 40.0f, 3) - 0.5f;
                  return drift.Shade(n * 0.15f + (foot - y) / placed.drift * 0.08f);
                });
  }
  // What stands in front (covers, drifts) hides the shadows as it hides
  // the objects.
  for (ShadowPicture& shadow : shadows) shadow.picture = scene.CutOut(shadow.picture, shadow.x, shadow.y);
  return shadows;
}

// What stands under the list panel: the level's setting (walls, shelves,
// floor, sand and sea, without the things standing in it) painted across
// the whole screen, the scene's part as in the scene, cut under the panel
// as the level builder cuts a designer's; in colour, as the game greys or
// darkens it with the scene. False with the reason when the screen-wide
// setting does not match the scene's own beside the panel (a seam).
bool DrawPanelBackdrop(const Raster& setting, const SeekPictures::Level& level, Raster& backdrop,
                       std::string& error) {
  const int origin = level.listLeft ? PanelBackdrop::kWidth : 0;
  Scene wide(PanelBackdrop::kScreenWidth, setting.Height(), level.seed, SeekSettings::Light(level.setting));
  SeekSettings::Paint(wide, level, origin);
  const Raster& screen = wide.Picture();
  for (int y = 0; y < setting.Height(); ++y) {
    for (int x = 0; x < setting.Width(); ++x) {
      const Rgba a = setting.At(x, y);
      const Rgba b = screen.At(x + origin, y);
      if (std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 0.02f) {
        error = "the setting painted across the screen differs from the scene's at " + std::to_string(x) +
                "," + std::to_string(y);
        return false;
      }
    }
  }
  PanelBackdrop::Pixels pixels;
  pixels.width = screen.Width();
  pixels.height = screen.Height();
  pixels.rgba = screen.ToRgbaBytes();
  const PanelBackdrop::Pixels strip = PanelBackdrop::UnderPanel(pixels, level.listLeft);
  if (strip.width <= 0) {
    error = "the panel's backdrop could not be cut";
    return false;
  }
  backdrop = Raster(strip.width, strip.height);
  backdrop.Paint([](float, float) { return 1.0f; },
                 [&strip](float x, float y) {
                   const uint8_t* p = &strip.rgba[(size_t(y) * size_t(strip.width) + size_t(x)) * 4];
                   return Rgba::Bytes(p[0], p[1], p[2]);
                 });
  return true;
}

}  // namespace

std::vector<SeekPictures::Box> SeekPictures::KeepClear(const Level& level) {
  // The clock's ribbon stands over the scene's top corner on the list's
  // far side (the level UI's "clock_ribbon", 220 x 56 at 8 px down).
  if (level.listLeft) return {{394, 0, 220 + 6, 64 + 6}};
  return {{10, 0, 226 + 6, 64 + 6}};
}

std::vector<int> SeekPictures::Pegs(const Surface& surface) {
  std::vector<int> pegs;
  if (!surface.rail) return pegs;
  for (int x = surface.left + 14; x <= surface.right - 14; x += 36) pegs.push_back(x);
  return pegs;
}

int SeekPictures::PegRow(const Surface& surface, const Camera& camera) {
  // The rail's lower edge at its height, and the pegs' knobs below it.
  return int(std::lround(camera.Row(surface.hangTop, surface.nearDepth))) + 7;
}

bool SeekPictures::InsideFrame(const Box& box) {
  return box.x >= kFrameMargin && box.y >= kFrameMargin && box.x + box.w <= kSceneWidth - kFrameMargin &&
         box.y + box.h <= kSceneHeight - kFrameMargin;
}

const std::vector<SeekPictures::Level>& SeekPictures::Levels() {
  using C = Cover;
  // clang-format off
  static const std::vector<Level> levels = {
      // A kitchen: two shelves, a window and its sill, the worktop along
      // the wall, and the table in front under a cloth.
      {"levels/d1_seek", kSeed + 4, Setting::Kitchen, false, "normal",
       Camera{150.0f, 520.0f, 1.6f},
       {{1.72f, 2.6f, 2.6f, 262, 612},      // 0 the high shelf
        {1.42f, 2.6f, 2.6f, 262, 612},      // 1 the low shelf
        {0.9f, 2.35f, 2.35f, 14, 616},      // 2 the worktop
        {0.75f, 1.22f, 1.65f, 24, 606},     // 3 the table
        {1.15f, 2.6f, 2.6f, 30, 230}},      // 4 the window sill
       {{"teapot", "priority", 2},
        {"milk", "easy", 2},
        {"alarm_clock", "easy", 0},
        {"pie", "easy", 3},
        {"cheese", "easy", 3, 0.0f, C::Prop, "bread"},
        {"teacup", "normal", 3},
        {"mug", "normal", 1, 0.0f, C::Prop, "plate"},
        {"croissant", "normal", 3, 20.0f},
        {"lemon", "normal", 3},
        {"candle", "normal", 4},
        {"juice", "normal", 1},
        {"carrot", "normal", 2, 70.0f},
        {"garlic", "difficult", 2, 0.0f, C::Prop, "pots", 0.08f},
        {"apple", "difficult", 3, 0.0f, C::Prop, "bowl"},
        {"cupcake", "difficult", 0, 0.0f, C::None, nullptr, 0.1f},
        {"pear", "unknown", 4},
        {"cherries", "unknown", 3, -15.0f}},
       {{"books", 0}, {"wine", 0}, {"bottle", 0}, {"pretzel", 0}, {"glass", 1}, {"can", 1}, {"mincer", 2},
        {"grapes", 2}, {"corn", 2, -1.0f, 0.0f, 80.0f}, {"scissors", 2, -1.0f, 0.0f, 60.0f}, {"key", 2, -1.0f, 0.0f, -30.0f},
        {"banana", 3, -1.0f, 0.0f, 10.0f}, {"orange", 3}, {"strawberry", 3}, {"fried_egg", 3}, {"envelope", 3, -1.0f, 0.0f, 12.0f},
        {"pencil", 3, -1.0f, 0.0f, 75.0f}, {"sweet", 3}, {"pancakes", 3}, {"tulips", 4}, {"cactus", 4}, {"daffodil", 4}}},
      // A garden shed: the tool board over the bench, two shelves beside
      // it, and the floor under the bench.
      {"levels/d2_seek", kSeed + 1, Setting::Shed, false, "silhouette",
       Camera{170.0f, 520.0f, 1.6f},
       {{1.3f, 3.0f, 3.0f, 206, 612, 2.0f},     // 0 the tool board
        {1.45f, 3.0f, 3.0f, 22, 186},           // 1 the high shelf
        {1.12f, 3.0f, 3.0f, 22, 186},           // 2 the low shelf
        {0.9f, 1.55f, 2.0f, 16, 614},           // 3 the bench
        {0.0f, 2.15f, 2.8f, 16, 614, 0.0f, 452}},  // 4 the floor under the bench
       {{"hammer", "priority", 0, -20.0f},
        {"bucket", "easy", 4},
        {"boot", "easy", 4},
        {"lantern", "easy", 1},
        {"glove", "easy", 4, 15.0f},
        {"spanner", "normal", 0, 30.0f},
        {"trowel", "normal", 0},
        {"scissors", "normal", 0, 10.0f},
        {"paintbrush", "normal", 0, -15.0f},
        {"flower_pot", "normal", 2},
        {"magnifier", "normal", 2, 30.0f},
        {"wool", "difficult", 3, 0.0f, C::None, nullptr, 0.1f},
        {"padlock", "difficult", 3},
        {"magnet", "difficult", 3, -30.0f},
        {"pencil", "unknown", 3, 70.0f},
        {"cap", "unknown", 0}},
       {{"saw", 0, 250.0f}, {"shears", 0, 560.0f}, {"loppers", 0}, {"spirit_level", 0},
        {"roller", 0}, {"cultivator", 0}, {"drill", 3}, {"tape_measure", 3}, {"screwdriver", 3, -1.0f, 0.0f, 80.0f},
        {"toothbrush", 3, -1.0f, 0.0f, -70.0f}, {"scrub_brush", 1}, {"can", 1}, {"bottle", 2}, {"box_closed", 4},
        {"basket", 4}, {"work_lamp", 0}, {"acorn", 3}, {"snail", 3},}},
      // A beach: the sea and a headland with its lighthouse, a hut on stilts,
      // a palm and a parasol, and the sand in front.
      {"levels/d3_seek_grey", kSeed + 2, Setting::Beach, true, "grey",
       Camera{190.0f, 500.0f, 1.6f},
       {{0.0f, 2.05f, 16.0f, 12, 618},    // 0 the sand
        {0.0f, 40.0f, 250.0f, 12, 618}},  // 1 the sea
       {{"beach_ball", "priority", 0},
        {"sombrero", "easy", 0},
        {"t_shirt", "easy", 0, 10.0f},
        {"seagull", "easy", 0},
        {"handbag", "easy", 0},
        {"ice_cream", "normal", 0, 35.0f},
        {"cap", "normal", 0, 0.0f, C::Drift},
        {"binoculars", "normal", 0},
        {"sunglasses", "normal", 0},
        {"anchor", "normal", 0, 25.0f, C::Drift},
        {"boomerang", "normal", 0},
        {"can", "difficult", 0, 75.0f, C::Drift},
        {"rubber_duck", "difficult", 0},
        {"camera", "difficult", 0, 0.0f, C::Prop, "beach_bag"},
        {"socks", "unknown", 0, -20.0f},
        {"paper_plane", "unknown", 0, 15.0f}},
       {{"lighthouse", 1, 560.0f, 240.0f}, {"sailing_boat", 1, 230.0f, 120.0f}, {"dolphin", 1, 400.0f, 90.0f},
        {"beach_set", 0, 500.0f, 9.0f}, {"sand_castle", 0, 300.0f, 3.4f},
        {"watermelon", 0, 120.0f, 3.0f}, {"hot_dog", 0, 75.0f, 3.3f, 20.0f}, {"juice", 0, 160.0f, 3.5f},
        {"bucket", 0}, {"ice_lolly", 0, -1.0f, 0.0f, 60.0f}, {"shorts", 0}, {"lollipop", 0, -1.0f, 0.0f, -40.0f},
        {"fries", 0}, {"flamingo", 0, 600.0f, 12.0f}, {"umbrella", 0, -1.0f, 0.0f, 80.0f}, {"banana", 0}},
       // The windbreak, and the hut on stilts 13 m off on the left.
       {{{200, 252, 150, 52}, -1}, {{17, 120, 108, 134}, -1, true}}},
      // An attic by lamplight: a round window in the gable, the tie beam
      // across, a shelf and a peg rail on the wall, the old chest, the
      // floor.
      {"levels/d3_seek_dark", kSeed + 3, Setting::Attic, false, "normal",
       Camera{230.0f, 520.0f, 1.5f},
       {{0.0f, 2.25f, 4.1f, 12, 618},            // 0 the floor
        {2.05f, 3.1f, 3.1f, 250, 600},            // 1 the tie beam
        {1.0f, 4.25f, 4.25f, 410, 586},           // 2 the shelf
        {0.55f, 3.3f, 3.3f, 180, 360},            // 3 the chest
        {0.75f, 4.25f, 4.25f, 120, 400, 1.8f, 0, true}},  // 4 the peg rail on the wall
       {{"owl", "priority", 1},
        {"teddy_bear", "easy", 0},
        {"drum", "easy", 0},
        {"violin", "easy", 4, -80.0f},
        {"top_hat", "easy", 3},
        {"toy_train", "normal", 0},
        {"trumpet", "normal", 2},
        {"candle", "normal", 2},
        {"alarm_clock", "normal", 3},
        {"football", "normal", 0, 0.0f, C::None, nullptr, 0.1f},
        {"ice_skate", "normal", 4, 15.0f},
        {"bow_tie", "difficult", 0, 25.0f},
        {"record", "difficult", 0, 0.0f, C::Prop, "books"},
        {"cap", "difficult", 4},
        {"paper_plane", "unknown", 3},
        {"megaphone", "unknown", 2}},
       {{"cabinet", 0, 104.0f, 4.05f}, {"guitar", 0, 40.0f, 3.6f, -8.0f}, {"chair", 0, 560.0f, 3.4f},
        {"box_closed", 0}, {"box_books", 0}, {"box_open", 0}, {"lamp", 0}, {"books_tall", 2},
        {"suitcase", 0, 520.0f, 3.1f}, {"wool", 0}, {"umbrella", 4, -1.0f, 0.0f, 15.0f},
        {"spider", 3}, {"boot", 0}, {"binoculars", 0}, {"maracas", 2}, {"teacup", 3}},
       {{{170, 370, 200, 116}, 3}}},
  };
  // clang-format on
  return levels;
}
bool SeekPictures::Generate(const GeneratorSettings&, Staging& staging, Report& report) {
  bool ok = true;
  try {
    for (const Level& level : Levels()) {
      const std::string folder = std::string(level.folder) + "/";
      Scene scene(kSceneWidth, kSceneHeight, level.seed, SeekSettings::Light(level.setting));
      SeekSettings::Paint(scene, level);
      // The setting alone, before anything stands in it: the backdrop
      // under the list panel goes on from it.
      const Raster setting = scene.Picture();
      Layout layout(level, scene);
      std::string error;
      if (!layout.Run(error)) {
        report.Error(folder + ": " + error);
        return false;
      }
      std::set<std::string> ids;
      for (const Placed& placed : layout.Things()) {
        if (!ids.insert(placed.id).second) {
          report.Error(folder + ": " + placed.id + " stands in the scene twice");
          return false;
        }
      }
      const std::vector<ShadowPicture> shadows = Bake(scene, level, layout.Things());

      XmlText levelFile;
      levelFile.Open("level", {{"type", "seek"},
                               {"uiPos", level.listLeft ? "left" : "right"},
                               {"mode", level.mode},
                               {"seekEasy", "3"},
                               {"seekNormal", "4"},
                               {"seekDifficult", "2"}});
      levelFile.Empty(
          "background",
          {{"name", "seek_scene"}, {"imgName", "seek_bg"}, {"pos", level.listLeft ? "170,0" : "0,0"}});
      XmlText assets;
      assets.Open("game");
      assets.Open("assets");
      assets.Open("LEVOBJECTS");
      assets.Empty("image",
                   {{"name", "seek_bg"}, {"src", folder + "scene.png"}, {"cells", "1"}, {"loops", "1"}});
      const float most = std::string(level.mode) == "silhouette" ? kMostCoveredSilhouette : kMostCovered;
      for (const Placed& placed : layout.Things()) {
        if (placed.hidden < 0) continue;
        const Box& box = placed.box;
        const float covered = scene.CutShare(placed.drawing, box.x, box.y);
        if (covered > most) {
          report.Error(folder + ": " + placed.id + " is " + std::to_string(int(covered * 100.0f)) +
                       "% covered by the scene");
          return false;
        }
        const std::string file = folder + "obj_" + placed.id + ".png";
        ok = staging.SavePng(file, scene.CutOut(placed.drawing, box.x, box.y), report) && ok;
        const Hidden& hidden = level.hidden[size_t(placed.hidden)];
        XmlText::Attributes attributes = {{"name", ObjectCatalog::Get(placed.id).name},
                                          {"imgName", "seek_" + placed.id},
                                          {"pos", XmlText::Pair(box.x, box.y)},
                                          {"dims", XmlText::Pair(box.w, box.h)},
                                          {"flag", hidden.flag}};
        assets.Empty("image", {{"name", "seek_" + placed.id}, {"src", file}, {"cells", "1"}, {"loops", "1"}});
        for (const ShadowPicture& shadow : shadows) {
          if (shadow.hidden != placed.hidden) continue;
          const std::string shadowFile = folder + "shadow_" + placed.id + ".png";
          ok = staging.SavePng(shadowFile, shadow.picture, report) && ok;
          attributes.push_back({"shadowImgName", "seek_" + placed.id + "_shadow"});
          attributes.push_back({"shadowPos", XmlText::Pair(shadow.x, shadow.y)});
          assets.Empty("image", {{"name", "seek_" + placed.id + "_shadow"},
                                 {"src", shadowFile},
                                 {"cells", "1"},
                                 {"loops", "1"}});
        }
        levelFile.Empty("object", attributes);
      }
      if (level.setting == Setting::Beach) {
        levelFile.Raw(kGreyAnimations);
        assets.Empty("image",
                     {{"name", "seek_bird"}, {"src", folder + "bird.png"}, {"cells", "1"}, {"loops", "1"}});
      }
      ok = staging.SavePng(folder + "scene.png", scene.Picture(), report, true) && ok;
      Raster backdrop(1, 1);
      if (!DrawPanelBackdrop(setting, level, backdrop, error)) {
        report.Error(folder + ": " + error);
        return false;
      }
      const bool sky = level.setting == Setting::Beach;
      if (sky) {
        // The clouds move behind the scene's clear sky: behind the
        // backdrop's too.
        const Raster alpha = DrawAlpha();
        backdrop.MultiplyAlpha([&alpha](float, float y) { return alpha.At(0, int(y)).a; });
      }
      ok = staging.SavePng(folder + "panel_backdrop.png", backdrop, report, !sky) && ok;
      assets.Empty("image", {{"name", "seek_panel_backdrop"},
                             {"src", folder + "panel_backdrop.png"},
                             {"cells", "1"},
                             {"loops", "1"}});
      ok = staging.Write(folder + "level.xml", levelFile.Text(), report) && ok;
      ok = staging.Write(folder + "asset.xml", assets.Text(), report) && ok;
    }
  } catch (const std::exception& e) {
    report.Error(std::string("the Seek scenes: ") + e.what());
    return false;
  }
  const Raster sky = DrawSky();
  Raster skyGrey(sky.Width(), sky.Height());
  SaveGreyCopy(sky, skyGrey);
  ok = ok && staging.SavePng("levels/d3_seek_grey/sky.png", sky, report, true);
  ok = ok && staging.SavePng("levels/d3_seek_grey/sky_grey.png", skyGrey, report, true);
  ok = ok && staging.SavePng("levels/d3_seek_grey/alpha.png", DrawAlpha(), report);
  ok = ok && staging.SavePng("levels/d3_seek_grey/bird.png", DrawBird(), report);
  ok = ok && staging.SavePng("images/seek/light.png", DrawLight(), report);
  ok = ok && staging.SavePng("images/seek/list_panel.png", DrawPanel(), report, true);
  ok = ok && staging.SavePng("images/seek/frame.png", DrawFrame(), report);
  return ok;
}

}  // namespace Datagen
