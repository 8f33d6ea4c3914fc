#include "families/BoardPictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <tuple>

#include "clipart/Landscape.h"
#include "draw/Shape.h"

namespace Datagen {

namespace {

using namespace Land;

SceneLight Light(int r, int g, int b, float fromLeft, float contrast = 0.3f, float haze = 0.05f) {
  return SceneLight{Rgba::Bytes(r, g, b), fromLeft, contrast, haze};
}

// The shadows of the clouds lying on the land between top and bottom: soft
// patches, flattened by their depth, darkening fields, roads and roofs alike.
void CloudShadows(Canvas& c, float top, float bottom, float strength, float seed) {
  const ValueNoise& noise = c.Noise();
  const float eye = c.eye;
  c.Picture().PaintIn(
      0, int(top), int(c.width), int(bottom),
      [=, &noise](float x, float y) {
        const float near = std::max(4.0f, y - eye);
        const float n = noise.Fractal(x / (60.0f + near * 1.2f) + seed, near / 22.0f + seed * 0.3f, 3);
        return strength * SmoothStep(0.42f, 0.6f, n) * Clamp01((y - top) / 20.0f);
      },
      Rgba::Bytes(30, 40, 70));
}

// A wash of colour over the band top..bottom that deepens from left to
// right, as a sky darkens away from the sun and the sea with it.
void SideWash(Canvas& c, float top, float bottom, const Rgba& colour, float left, float right) {
  const float w = c.width;
  c.Picture().PaintIn(
      0, int(top), int(w), int(bottom),
      [=](float x, float) { return left + (right - left) * Clamp01(x / w); }, colour);
}

// Light lying on the land from the sun's side, warmest near it.
void Sunlight(Canvas& c, float x, float y, float radius, const Rgba& colour, float alpha, float top) {
  c.Picture().PaintIn(
      0, int(top), int(c.width), int(c.height),
      [=](float px, float py) { return alpha * std::exp(-std::hypot(px - x, (py - y) * 1.3f) / radius); },
      colour);
}

// A Lombardy poplar: a slim trunk under a tall, narrow crown, the shape
// that stands in rows along roads and field edges.
void Poplar(Canvas& c, float x, float foot, float height, const TreeLook& look) {
  Limb(c, {x, foot + 1.0f}, {x, foot - height * 0.25f}, height * 0.018f, height * 0.012f, look.trunk);
  Crown(c, x, foot - height * 0.55f, height * 0.07f, height * 0.45f, std::max(1.2f, height * 0.03f), look);
}

// Tulips in rows across a bed: a stem, two leaves and a cup of colour
// each, larger nearer, so the bed reads as flowers and not as soil.
void TulipRows(Canvas& c, const Raster::Coverage& bed, float top, float bottom,
               const std::vector<Rgba>& colours) {
  const float w = c.width;
  for (float y = top; y < bottom; y += std::max(2.5f, c.Scale(y) * 0.18f)) {
    const float s = c.Scale(y);
    const float step = std::max(2.0f, s * 0.14f);
    for (float x = c.R(0.0f, step); x < w; x += step * c.R(0.8f, 1.2f)) {
      if (bed(x, y) < 0.5f) continue;
      const float tall = s * c.R(0.3f, 0.4f), cup = std::max(1.2f, s * 0.045f);
      const Rgba stem = c.Far(Rgba::Bytes(70, 130, 50), y);
      Limb(c, {x, y}, {x, y - tall}, std::max(0.5f, s * 0.008f), std::max(0.4f, s * 0.006f), stem);
      Limb(c, {x, y}, {x - cup * 1.2f, y - tall * 0.4f}, cup * 0.35f, cup * 0.1f, stem.Shade(-0.1f));
      const Rgba petal = c.Far(colours[size_t(c.R(0.0f, float(colours.size()) - 0.01f))], y);
      c.Picture().PaintIn(int(x - cup) - 2, int(y - tall - cup * 1.6f) - 2, int(x + cup) + 3,
                          int(y - tall) + 3, Shape::Ellipse(x, y - tall - cup * 0.7f, cup * 0.8f, cup * 1.1f),
                          [=](float px, float) { return petal.Shade((x - px) / cup * 0.15f); });
    }
  }
}

// A village church: a stone tower under a slated spire, its nave beside
// it (to the right unless flipped), arched windows dark in both, lit from
// the scene's side.
void PaintChurch(Canvas& c, float x, float foot, float metres, bool flip) {
  const float u = c.Scale(foot) * metres / 20.0f;  // the spire's tip stands 20 units up
  const float fromLeft = c.scene.Light().fromLeft;
  const Rgba stone = c.Far(Rgba::Bytes(190, 170, 150), foot), slate = c.Far(Rgba::Bytes(80, 70, 84), foot);
  const ValueNoise& noise = c.Noise();
  const float dir = flip ? -1.0f : 1.0f;
  const auto wall = [&](float left, float right, float top, float bottom, const Rgba& colour) {
    c.Picture().PaintIn(
        int(left) - 1, int(top) - 1, int(right) + 2, int(bottom) + 2,
        Shape::Polygon({{left, bottom}, {right, bottom}, {right, top}, {left, top}}),
        [=, &noise](float px, float py) {
          const float n = noise.Fractal(px / 1.5f + 40.0f, py / 1.5f, 2) - 0.5f;
          return colour.Shade(n * 0.18f + (left + right - 2.0f * px) / (right - left) * fromLeft * 0.1f);
        });
  };
  // The nave: a long wall under its roof.
  const float naveL = dir > 0 ? x + u * 1.5f : x - u * 9.0f, naveR = dir > 0 ? x + u * 9.0f : x - u * 1.5f;
  wall(naveL, naveR, foot - u * 5.0f, foot, stone.Shade(-0.05f));
  c.Picture().PaintIn(int(naveL) - 2, int(foot - u * 8.5f) - 2, int(naveR) + 3, int(foot - u * 5.0f) + 2,
                      Shape::Polygon({{naveL - u * 0.4f, foot - u * 4.8f},
                                      {naveL + u * 1.2f, foot - u * 8.0f},
                                      {naveR - u * 1.2f, foot - u * 8.0f},
                                      {naveR + u * 0.4f, foot - u * 4.8f}}),
                      slate);
  for (int i = 0; i < 3; ++i) {
    const float wx = naveL + (naveR - naveL) * (0.25f + 0.25f * float(i));
    c.Picture().PaintIn(
        int(wx - u) - 1, int(foot - u * 4.2f) - 1, int(wx + u) + 2, int(foot - u * 1.4f) + 2,
        Shape::RoundedRect(wx - u * 0.45f, foot - u * 4.0f, wx + u * 0.45f, foot - u * 1.6f, u * 0.45f),
        Rgba::Bytes(50, 40, 50));
  }
  // The tower and its spire.
  wall(x - u * 1.6f, x + u * 1.6f, foot - u * 11.0f, foot, stone);
  c.Picture().PaintIn(
      int(x - u * 2.0f) - 2, int(foot - u * 20.0f) - 2, int(x + u * 2.0f) + 3, int(foot - u * 11.0f) + 2,
      Shape::Polygon(
          {{x - u * 1.9f, foot - u * 10.8f}, {x, foot - u * 20.0f}, {x + u * 1.9f, foot - u * 10.8f}}),
      [=](float px, float) { return slate.Shade((x - px) / (u * 1.9f) * fromLeft * 0.25f); });
  for (const float wy : {foot - u * 9.5f, foot - u * 5.5f}) {
    c.Picture().PaintIn(int(x - u) - 1, int(wy - u * 1.2f) - 1, int(x + u) + 2, int(wy + u * 1.2f) + 2,
                        Shape::RoundedRect(x - u * 0.4f, wy - u, x + u * 0.4f, wy + u, u * 0.4f),
                        Rgba::Bytes(50, 40, 50));
  }
}

// Standing wheat inside field, golden: stalks close together, their ears
// lit, finer and hazier with distance, the field stirred in patches by the
// wind, red poppies here and there in it.
void PaintWheat(Canvas& c, const Raster::Coverage& field, float top, float bottom) {
  const ValueNoise& noise = c.Noise();
  const Canvas* canvas = &c;
  c.Picture().PaintIn(0, int(top), int(c.width), int(bottom), field, [=, &noise](float x, float y) {
    const float s = std::max(0.5f, canvas->Scale(y));
    const float stalk = noise.Fractal(x / (0.6f + s * 0.03f) + 20.0f, y / (1.0f + s * 0.25f), 3) - 0.5f;
    const float wind = noise.Fractal(x / 80.0f + 5.0f, y / 25.0f, 3) - 0.5f;
    return canvas->Far(Rgba::Bytes(220, 180, 96).Shade(stalk * 0.35f + wind * 0.25f), y);
  });
  for (int i = 0; i < 160; ++i) {
    const float y = top + (bottom - top) * std::sqrt(c.R(0.0f, 1.0f));
    const float x = c.R(0.0f, c.width);
    if (field(x, y) < 0.9f) continue;
    const float r = std::max(0.6f, c.Scale(y) * 0.04f);
    c.Picture().PaintIn(int(x - r) - 2, int(y - r) - 2, int(x + r) + 3, int(y + r) + 3,
                        Shape::Circle(x, y, r), c.Far(Rgba::Bytes(210, 40, 30), y));
  }
}

// A headland of layered rock between its crest and its foot at every x
// from x0 to x1: a cap of turf along the crest, beds of rock across the
// face broken by gullies and buttresses that the scene's light picks out,
// darker and wet towards the foot, boulders fallen along it. Its end is
// where the crest comes down to the foot, so its shape is the two lines'
// and no face is cut straight.
struct Headland {
  float x0, x1;
  std::function<float(float)> crest, foot;
  Rgba rock, turf;
  float seed = 0.0f;
};

void PaintHeadland(Canvas& c, const Headland& k) {
  const ValueNoise& noise = c.Noise();
  float top = c.height, bottom = 0.0f;
  for (float x = k.x0; x <= k.x1; x += 1.0f) {
    top = std::min(top, k.crest(x));
    bottom = std::max(bottom, k.foot(x));
  }
  const Canvas* canvas = &c;
  c.Picture().PaintIn(
      int(k.x0) - 1, int(top) - 1, int(k.x1) + 2, int(bottom) + 2,
      [=](float x, float y) {
        return Clamp01(y - k.crest(x) + 0.5f) * Clamp01(k.foot(x) - y + 0.5f) * Clamp01(x - k.x0 + 0.5f) *
               Clamp01(k.x1 - x + 0.5f);
      },
      [=, &noise](float x, float y) {
        const float crest = k.crest(x), foot = k.foot(x);
        const float scale = std::max(1.0f, canvas->Scale(foot));
        const float below = y - crest;
        // Metres up from the foot and along the face: the beds lie level
        // in the world and the buttresses stand upright in it, whatever
        // their depth.
        const float up = (foot - y) / scale;
        const float along = x / scale;
        // Beds of rock, each lit along its ledge and shadowed under its
        // lip, gently bent as they run across the face.
        const float bed = up / 1.4f + noise.Fractal(along / 9.0f + k.seed, up / 6.0f, 2) * 1.2f;
        const float inBed = bed - std::floor(bed);
        const float ledge = SmoothStep(0.25f, 0.06f, inBed) * 0.1f - SmoothStep(0.07f, 0.0f, inBed) * 0.22f;
        // Buttresses down the face, a few metres across: the rock's profile
        // wanders slowly downwards, each face turned to the light or away.
        const float wander = noise.Fractal(up / 14.0f + k.seed, 2.0f, 2) * 1.2f;
        const auto profile = [&](float a) {
          return noise.Fractal(a / 4.5f + wander + k.seed, 11.0f + k.seed, 2);
        };
        const float slope = (profile(along + 0.3f) - profile(along - 0.3f)) * 6.0f;
        const float turned = std::clamp(-slope * c.scene.Light().fromLeft, -1.0f, 1.0f);
        // A few dark clefts between them, and stains run down from the
        // ledges.
        const float cleft =
            SmoothStep(0.025f, 0.0f, std::fabs(profile(along) - 0.5f)) *
            SmoothStep(0.4f, 0.6f, noise.Fractal(along / 3.0f + k.seed, up / 5.0f + 30.0f, 2));
        const float stain = noise.Fractal(along * 1.2f + k.seed, up / 8.0f + 50.0f, 2) - 0.5f;
        const float grain = noise.Fractal(x / 3.0f + k.seed, y / 2.5f, 3) - 0.5f;
        const float vein = noise.Fractal(along / 12.0f + k.seed, up / 8.0f + 5.0f, 2);
        Rgba colour = k.rock.Mix(Rgba::Bytes(190, 150, 110), SmoothStep(0.45f, 0.7f, vein) * 0.35f);
        colour = colour.Shade(turned * 0.2f + ledge + grain * 0.16f + stain * 0.16f - cleft * 0.45f);
        // Wet and darker in the last metre over the water.
        colour = colour.Shade(-0.35f * SmoothStep(foot - 1.0f * scale, foot, y));
        // The turf over the crest, hanging a little way over the edge.
        const float cap = (0.4f + 0.8f * noise.Fractal(x / 9.0f + k.seed, 7.0f, 2)) * scale;
        const float turf = SmoothStep(cap + 1.0f, cap - 0.5f, below);
        const Rgba grass = k.turf.Shade(grain * 0.3f + (below < 1.5f ? 0.12f : 0.0f));
        return canvas->Far(colour.Mix(grass, turf), foot);
      });
  // Boulders fallen along the foot, in heaps of a few, larger nearer.
  for (float x = k.x0 + c.R(4.0f, 20.0f); x < k.x1; x += c.R(20.0f, 50.0f)) {
    for (int i = int(c.R(1.0f, 4.0f)); i > 0; --i) {
      const float bx = x + c.R(-10.0f, 10.0f);
      const float foot = k.foot(bx) + c.R(-1.0f, 4.0f);
      const float r = std::max(1.5f, c.Scale(foot) * c.R(0.2f, 0.7f));
      c.scene.Stone(bx, foot - r * 0.3f, r, r * c.R(0.45f, 0.7f),
                    c.Far(k.rock.Shade(c.R(-0.35f, -0.1f)), foot));
    }
  }
}

// A heap of cumulus over a flat base: puffs piled highest in the middle
// and run together into one ragged mass, lit where it faces the light and
// greyer towards its base, so the cloud keeps a shape of its own wherever
// the board is cut through it.
void PaintHeap(Canvas& c, float x, float base, float width, float height, const Rgba& lit, const Rgba& shade,
               Point2 light) {
  const ValueNoise& noise = c.Noise();
  struct Puff {
    float x, y, r;
  };
  std::vector<Puff> puffs;
  const int count = std::max(8, int(width / height * 9.0f));
  for (int i = 0; i < count; ++i) {
    const float t = c.R(-1.0f, 1.0f);
    const float dome = std::sqrt(Clamp01(1.0f - t * t));
    const float r = height * (0.14f + 0.26f * dome) * c.R(0.7f, 1.3f);
    const float rise = (height - r * 1.6f) * dome * c.R(0.3f, 1.0f);
    puffs.push_back({x + t * (width * 0.5f - r * 0.5f), base - r * 0.7f - rise, r});
  }
  // The puffs' masses run together into one smooth field: its rim is the
  // cloud's edge, its slope the way its surface turns.
  const auto mass = [puffs](float px, float py) {
    float m = 0.0f;
    for (const Puff& p : puffs) {
      const float d = Clamp01(1.0f - std::hypot(px - p.x, py - p.y) / p.r);
      m += d * d;
    }
    return m;
  };
  const auto density = [=, &noise](float px, float py) {
    const float rough = noise.Fractal(px / 5.0f + 80.0f, py / 5.0f, 3) - 0.5f;
    return Clamp01((mass(px, py) + rough * 0.2f - 0.1f) * 5.0f) * Clamp01((base - py) / 4.0f + 0.3f);
  };
  float left = x, right = x, top = base;
  for (const Puff& p : puffs) {
    left = std::min(left, p.x - p.r);
    right = std::max(right, p.x + p.r);
    top = std::min(top, p.y - p.r);
  }
  const float len = std::max(1.0f, std::hypot(light.x - x, light.y - base));
  const float lx = (light.x - x) / len, ly = (light.y - (top + base) * 0.5f) / len;
  c.Picture().PaintIn(int(left) - 3, int(top) - 3, int(right) + 4, int(base) + 2, density,
                      [=, &noise](float px, float py) {
                        const float step = 2.0f;
                        const float gx = (mass(px + step, py) - mass(px - step, py)) / (2.0f * step);
                        const float gy = (mass(px, py + step) - mass(px, py - step)) / (2.0f * step);
                        // The surface faces against the field's slope: lit where that is
                        // towards the light.
                        const float facing = -(gx * lx + gy * ly) * height * 0.2f;
                        // Light from above greys the base, light from below the crown.
                        const float low = SmoothStep(top, base, py) - 0.5f;
                        const float n = noise.Fractal(px / 5.0f + 60.0f, py / 5.0f, 3) - 0.5f;
                        return shade.Mix(lit, Clamp01(0.55f + facing + low * ly * 0.5f + n * 0.2f));
                      });
}

// Heaps of cumulus of one light: each its middle, base, width and height.
struct Heap {
  float x, base, width, height;
};

void PaintCumulus(Canvas& c, const std::vector<Heap>& heaps, const Rgba& lit, const Rgba& shade,
                  Point2 light) {
  for (const Heap& heap : heaps) PaintHeap(c, heap.x, heap.base, heap.width, heap.height, lit, shade, light);
}

// A buoy riding on the water: a float of colour over its reflection.
void PaintBuoy(Canvas& c, float x, float water, float metres, const Rgba& colour) {
  const float s = c.Scale(water) * metres;
  const float fromLeft = c.scene.Light().fromLeft;
  const Rgba tint = c.Far(colour, water);
  c.Picture().PaintIn(int(x - s) - 2, int(water) - 1, int(x + s) + 3, int(water + s * 0.8f) + 2,
                      Shape::Ellipse(x, water + s * 0.35f, s * 0.45f, s * 0.35f),
                      tint.Shade(-0.5f).WithAlpha(0.5f));
  c.Picture().PaintIn(int(x - s) - 2, int(water - s * 1.2f) - 2, int(x + s) + 3, int(water) + 2,
                      Shape::Ellipse(x, water - s * 0.45f, s * 0.45f, s * 0.55f), [=](float px, float py) {
                        const Rgba band = py < water - s * 0.6f ? tint : Rgba::Bytes(240, 236, 226);
                        return c.Far(band, water).Shade((x - px) / s * fromLeft * 0.4f);
                      });
  Limb(c, {x, water - s * 0.9f}, {x, water - s * 1.6f}, std::max(0.5f, s * 0.06f), std::max(0.4f, s * 0.05f),
       c.Far(Rgba::Bytes(60, 50, 50), water));
}

// A rowing boat drawn up on the sand, seen from its side: a painted hull
// whose sheer rises to a raised bow (to the right unless flipped), its
// keel curving up to the stem, a pale rim, planks along it, and the
// inside of its far side showing over the near one.
void PaintDinghy(Canvas& c, float x, float foot, float metres, const Rgba& hull, bool flip) {
  const float s = c.Scale(foot);
  const float half = metres * 0.5f * s, deep = metres * 0.2f * s;
  const float dir = flip ? -1.0f : 1.0f;
  const float fromLeft = c.scene.Light().fromLeft;
  c.scene.Shadow(x, foot, half * 2.4f, 0.35f);
  const Rgba paint = c.Far(hull, foot);
  // u runs from the stern (-1) to the bow (1); heights in hull depths.
  const auto top = [](float u) { return 1.0f + 0.45f * u * u * (u > 0.0f ? 1.0f : 0.3f); };
  const auto bottom = [top](float u) {
    return std::pow(SmoothStep(0.1f, 1.0f, u), 1.6f) * top(1.0f) * 0.96f;
  };
  const auto inside = [=](float px, float py, float shrink) {
    const float u = (px - x) * dir / half;
    if (u < -1.0f || u > 1.0f) return 0.0f;
    const float v = (foot - py) / deep;
    return Clamp01((top(u) - shrink - v) * deep + 0.5f) * Clamp01((v - bottom(u)) * deep + 0.5f);
  };
  const int left = int(x - half) - 2, right = int(x + half) + 3;
  const int high = int(foot - deep * 1.6f) - 2;
  c.Picture().PaintIn(
      left, high, right, int(foot) + 2, [=](float px, float py) { return inside(px, py, 0.0f); },
      [=](float px, float py) {
        const float u = (px - x) * dir / half;
        const float below = top(u) - (foot - py) / deep;
        const float rim = below < 0.16f ? 0.4f : 0.0f;
        const float plank = std::fmod(below, 0.3f) < 0.05f ? -0.15f : 0.0f;
        return paint.Shade(rim + plank + (x - px) / half * fromLeft * 0.1f - below * 0.2f);
      });
  // The far side's inside, dark wood over the near rim.
  c.Picture().PaintIn(
      left, high, right, int(foot) + 2,
      [=](float px, float py) {
        const float u = (px - x) * dir / half;
        if (u < -0.96f || u > 0.9f) return 0.0f;
        const float v = (foot - py) / deep;
        return Clamp01((top(u) + 0.12f - v) * deep + 0.5f) * Clamp01((v - top(u) + 0.02f) * deep + 0.5f);
      },
      c.Far(Rgba::Bytes(110, 80, 54), foot));
}

// A stook: sheaves of corn stood together in the stubble to dry, tied at
// the waist, their ears splayed at the top, lit from the scene's side.
void PaintStook(Canvas& c, float x, float foot, float metres) {
  const float tall = c.Scale(foot) * metres;
  const float half = tall * 0.38f;
  const float fromLeft = c.scene.Light().fromLeft;
  const Rgba straw = c.Far(Rgba::Bytes(226, 190, 104), foot);
  const ValueNoise& noise = c.Noise();
  c.scene.Shadow(x - fromLeft * half * 0.8f, foot, half * 3.0f, 0.35f);
  const float waist = foot - tall * 0.58f;
  c.Picture().PaintIn(int(x - half) - 2, int(foot - tall) - 2, int(x + half) + 3, int(foot) + 2,
                      Shape::Polygon({{x - half, foot},
                                      {x - half * 0.3f, waist},
                                      {x - half * 0.75f, foot - tall * 0.92f},
                                      {x, foot - tall},
                                      {x + half * 0.75f, foot - tall * 0.92f},
                                      {x + half * 0.3f, waist},
                                      {x + half, foot}}),
                      [=, &noise](float px, float py) {
                        const float streak =
                            noise.Fractal(px / std::max(0.6f, tall * 0.04f), py / tall * 3.0f, 2);
                        const float tie = std::fabs(py - waist) < std::max(0.6f, tall * 0.04f) ? -0.3f : 0.0f;
                        return straw.Shade((streak - 0.5f) * 0.4f + tie + (x - px) / half * fromLeft * 0.22f);
                      });
}

// A castle of wet sand: a wall with a gate between two towers and a taller
// keep behind, each crenellated, lit from the scene's side, over its
// shadow.
void PaintSandCastle(Canvas& c, float x, float foot, float metres) {
  const float s = c.Scale(foot) * metres;
  const float fromLeft = c.scene.Light().fromLeft;
  const Rgba sand = c.Far(Rgba::Bytes(214, 184, 130), foot);
  const ValueNoise& noise = c.Noise();
  c.scene.Shadow(x - fromLeft * s * 0.3f, foot, s * 2.2f, 0.35f);
  const auto block = [&](float left, float right, float top, float bottom, float merlons) {
    const float cren = s * 0.09f;
    c.Picture().PaintIn(
        int(left) - 2, int(top - cren) - 2, int(right) + 3, int(bottom) + 2,
        [=](float px, float py) {
          const float u = (px - left) / std::max(1.0f, right - left) * merlons;
          const bool gap = py < top && std::fmod(u, 1.0f) > 0.5f;
          return gap ? 0.0f
                     : Clamp01(px - left + 0.5f) * Clamp01(right - px + 0.5f) *
                           Clamp01(py - top + cren + 0.5f) * Clamp01(bottom - py + 0.5f);
        },
        [=, &noise](float px, float py) {
          const float grain = noise.Fractal(px / 1.5f + 90.0f, py / 1.5f, 2) - 0.5f;
          return sand.Shade((left + right) * 0.5f > px ? fromLeft * 0.12f : -fromLeft * 0.12f)
              .Shade(grain * 0.25f - (py < top ? 0.0f : 0.05f));
        });
  };
  block(x - s * 0.25f, x + s * 0.25f, foot - s * 1.0f, foot - s * 0.3f, 3.0f);  // the keep
  block(x - s * 0.6f, x + s * 0.6f, foot - s * 0.45f, foot, 7.0f);              // the wall
  block(x - s * 0.75f, x - s * 0.45f, foot - s * 0.7f, foot, 2.0f);             // the towers
  block(x + s * 0.45f, x + s * 0.75f, foot - s * 0.7f, foot, 2.0f);
  c.Picture().PaintIn(
      int(x - s * 0.15f) - 1, int(foot - s * 0.3f) - 1, int(x + s * 0.15f) + 2, int(foot) + 1,
      Shape::RoundedRect(x - s * 0.1f, foot - s * 0.26f, x + s * 0.1f, foot + 1.0f, s * 0.09f),
      sand.Shade(-0.45f));
}

// A beach parasol stuck in the sand: a pole and a shallow dome of
// canvas in gores of two colours, scalloped at its rim, its shade on the
// sand beside it.
void PaintParasol(Canvas& c, float x, float foot, float metres, const Rgba& one, const Rgba& two) {
  const float s = c.Scale(foot) * metres;
  const float fromLeft = c.scene.Light().fromLeft;
  const float rx = s * 0.55f, ry = s * 0.2f, rim = foot - s * 0.8f;
  c.Picture().PaintIn(int(x - rx * 1.6f), int(foot - ry), int(x + rx * 1.6f), int(foot + ry) + 2,
                      Shape::Ellipse(x - fromLeft * rx * 0.5f, foot, rx * 1.1f, ry * 0.6f),
                      Rgba::Bytes(90, 70, 50, 90));
  Limb(c, {x, foot + 1.0f}, {x + s * 0.04f, rim - ry * 1.4f}, std::max(0.6f, s * 0.015f),
       std::max(0.5f, s * 0.012f), c.Far(Rgba::Bytes(240, 236, 226), foot));
  const float cx = x + s * 0.04f;
  c.Picture().PaintIn(
      int(cx - rx) - 2, int(rim - ry * 1.6f) - 2, int(cx + rx) + 3, int(rim + ry * 0.4f) + 2,
      [=](float px, float py) {
        const float u = (px - cx) / rx;
        if (std::fabs(u) > 1.0f) return 0.0f;
        const float gore = std::fabs(std::sin(std::asin(u) * 4.0f));
        const float bottom = rim + ry * 0.15f - gore * ry * 0.2f;
        const float top = rim - ry * 1.5f * std::sqrt(1.0f - u * u);
        return Clamp01(py - top + 0.5f) * Clamp01(bottom - py + 0.5f);
      },
      [=](float px, float py) {
        const float u = std::clamp((px - cx) / rx, -1.0f, 1.0f);
        const bool first = int(std::floor((std::asin(u) / kPi + 0.5f) * 8.0f)) % 2 == 0;
        const Rgba colour = c.Far(first ? one : two, foot);
        return colour.Shade(-u * fromLeft * 0.2f - Clamp01((py - rim + ry) / ry) * 0.12f);
      });
}

// A scarecrow standing in a field: a post and a cross-stick, an old coat
// hung on them with its sleeves out, a sacking head under a straw hat.
void PaintScarecrow(Canvas& c, float x, float foot, float metres) {
  const float u = c.Scale(foot) * metres / 10.0f;  // the hat's crown stands 10 units up
  const Rgba wood = c.Far(Rgba::Bytes(110, 80, 50), foot), coat = c.Far(Rgba::Bytes(70, 70, 110), foot);
  const Rgba sack = c.Far(Rgba::Bytes(200, 170, 120), foot), straw = c.Far(Rgba::Bytes(230, 200, 110), foot);
  const float fromLeft = c.scene.Light().fromLeft;
  Limb(c, {x, foot + 1.0f}, {x, foot - u * 8.0f}, u * 0.25f, u * 0.22f, wood);
  Limb(c, {x - u * 3.4f, foot - u * 6.2f}, {x + u * 3.4f, foot - u * 6.4f}, u * 0.2f, u * 0.2f, wood);
  c.Picture().PaintIn(int(x - u * 3.6f) - 2, int(foot - u * 7.0f) - 2, int(x + u * 3.6f) + 3,
                      int(foot - u * 2.4f) + 2,
                      Shape::Polygon({{x - u * 3.3f, foot - u * 6.7f},
                                      {x + u * 3.3f, foot - u * 6.9f},
                                      {x + u * 3.2f, foot - u * 5.6f},
                                      {x + u * 1.3f, foot - u * 5.7f},
                                      {x + u * 1.6f, foot - u * 2.5f},
                                      {x - u * 1.6f, foot - u * 2.5f},
                                      {x - u * 1.3f, foot - u * 5.5f},
                                      {x - u * 3.2f, foot - u * 5.4f}}),
                      [=](float px, float) { return coat.Shade((x - px) / (u * 3.3f) * fromLeft * 0.2f); });
  c.Picture().PaintIn(int(x - u * 1.2f) - 2, int(foot - u * 9.2f) - 2, int(x + u * 1.2f) + 3,
                      int(foot - u * 6.6f) + 2, Shape::Circle(x, foot - u * 7.9f, u * 1.05f),
                      [=](float px, float py) {
                        return sack.Shade(((x - px) * fromLeft - (py - foot + u * 7.9f)) / u * 0.12f);
                      });
  c.Picture().PaintIn(
      int(x - u * 2.0f) - 2, int(foot - u * 10.2f) - 2, int(x + u * 2.0f) + 3, int(foot - u * 8.3f) + 2,
      [=](float px, float py) {
        return std::max(Shape::Ellipse(x, foot - u * 8.7f, u * 2.0f, u * 0.4f)(px, py),
                        Shape::RoundedRect(x - u * 0.9f, foot - u * 10.0f, x + u * 0.9f, foot - u * 8.6f,
                                           u * 0.3f)(px, py));
      },
      [=](float px, float) { return straw.Shade((x - px) / (u * 2.0f) * fromLeft * 0.2f); });
}

// A garden bench seen from the front: slats of its seat and back between
// two end frames on short legs, painted, lit from the scene's side, its
// shadow under it.
void PaintBench(Canvas& c, float x, float foot, float metres, const Rgba& paint) {
  const float s = c.Scale(foot);
  const float half = metres * 0.5f * s, seat = foot - 0.45f * s, back = foot - 0.9f * s;
  const float fromLeft = c.scene.Light().fromLeft;
  const Rgba wood = c.Far(paint, foot);
  c.scene.Shadow(x - fromLeft * half * 0.2f, foot, half * 2.4f, 0.35f);
  const float r = std::max(0.8f, 0.03f * s);
  for (const float side : {-1.0f, 1.0f}) {
    const float ex = x + side * half * 0.94f;
    Limb(c, {ex, foot}, {ex, back}, r * 1.3f, r * 1.2f, wood.Shade(-side * fromLeft * 0.1f - 0.05f));
    Limb(c, {ex - side * r * 4.0f, foot}, {ex - side * r * 2.0f, seat}, r * 1.2f, r * 1.2f,
         wood.Shade(-0.1f));
    Limb(c, {ex, seat - 0.22f * s}, {ex - side * 0.1f * s, seat - 0.24f * s}, r, r, wood);  // the arm
  }
  for (int i = 0; i < 3; ++i) {
    const float y = back + (seat - back) * (0.12f + 0.22f * float(i));
    Limb(c, {x - half, y}, {x + half, y}, r * 1.4f, r * 1.4f, wood.Shade(0.05f - 0.04f * float(i)));
  }
  for (int i = 0; i < 3; ++i) {
    const float y = seat - r * 1.2f * float(i);
    Limb(c, {x - half, y}, {x + half, y}, r * 1.3f, r * 1.3f, wood.Shade(0.1f - 0.08f * float(i)));
  }
}

// A wooden signpost at a crossing of paths: a post and two arms pointing
// either way, snow lying along their tops.
void PaintSignpost(Canvas& c, float x, float foot, float metres) {
  const float s = c.Scale(foot) * metres;
  const Rgba wood = c.Far(Rgba::Bytes(120, 86, 56), foot), snow = c.Far(Rgba::Bytes(248, 250, 255), foot);
  const float r = std::max(0.8f, s * 0.035f);
  c.scene.Shadow(x, foot, s * 0.4f, 0.3f);
  Limb(c, {x, foot + 1.0f}, {x, foot - s}, r, r * 0.9f, wood);
  const float tips[][3] = {{-1.0f, 0.82f, -0.03f}, {1.0f, 0.64f, 0.04f}};
  for (const auto& arm : tips) {
    const float y = foot - s * arm[1];
    const float end = x + arm[0] * s * 0.5f;
    c.Picture().PaintIn(int(std::min(x, end)) - 3, int(y - s * 0.1f) - 2, int(std::max(x, end)) + 4,
                        int(y + s * 0.1f) + 2,
                        Shape::Polygon({{x, y - s * 0.06f},
                                        {end - arm[0] * s * 0.06f, y - s * 0.06f + arm[2] * s},
                                        {end, y + arm[2] * s},
                                        {end - arm[0] * s * 0.06f, y + s * 0.06f + arm[2] * s},
                                        {x, y + s * 0.06f}}),
                        wood.Shade(0.08f));
    Limb(c, {x, y - s * 0.07f}, {end - arm[0] * s * 0.05f, y - s * 0.07f + arm[2] * s}, r * 0.6f, r * 0.4f,
         snow);
  }
  c.Picture().PaintIn(int(x - r * 2.0f) - 1, int(foot - s - r * 2.0f) - 1, int(x + r * 2.0f) + 2,
                      int(foot - s) + 2, Shape::Ellipse(x, foot - s - r * 0.5f, r * 1.4f, r * 0.9f), snow);
}

// A summer lake under the mountains: a jetty runs out into it, a path
// climbs past a fence to the house on the far shore, an oak stands in front.
void SummerLake(Canvas& c) {
  const float w = c.width, h = c.height;
  const Point2 sun{w * 0.8f, 60.0f};
  PaintSky(c,
           {Rgba::Bytes(50, 110, 196), Rgba::Bytes(130, 180, 228), Rgba::Bytes(230, 236, 236), sun,
            Rgba::Bytes(255, 246, 210, 220), 150.0f},
           c.eye + 4.0f);
  PaintClouds(c, {8.0f, c.eye - 20.0f, 0.55f, 0.7f, Rgba::Bytes(255, 255, 255), Rgba::Bytes(150, 160, 190),
                  sun, 3.0f, 1.0f, 2.2f});
  PaintSun(c, sun.x, sun.y, 16.0f, Rgba::Bytes(255, 250, 230));
  PaintCumulus(c, {{380.0f, 124.0f, 150.0f, 56.0f}}, Rgba::Bytes(255, 255, 252), Rgba::Bytes(176, 186, 212),
               sun);
  PaintRange(c, {c.eye + 2.0f, 95.0f, 150.0f, 0.8f, Rgba::Bytes(110, 124, 160), 0.3f, 0.4f, 0.35f, 4.0f});
  PaintRange(c, {c.eye + 6.0f, 40.0f, 110.0f, 0.2f, Rgba::Bytes(70, 110, 70), 0.15f, 0.3f, 0.0f, 9.0f});
  PaintWood(c, {0.0f, w, Flat(c.eye + 8.0f), 12.0f, Rgba::Bytes(50, 86, 52), true});
  const auto shore = [w](float x) { return 330.0f - 90.0f * x / w + 10.0f * std::sin(x / 47.0f); };
  PaintWater(c, {c.eye + 6.0f, 340.0f, Rgba::Bytes(60, 110, 150), 0.7f, 0.6f, {}});
  Place(c, {"sailing_boat", 7.0f, 250.0f, 248.0f, Stand::Water, false, 0.0f, 1.0f, 30.0f, 2.0f});
  PaintGround(c, shore, 230.0f, Rgba::Bytes(140, 176, 84), Rgba::Bytes(80, 130, 50), 0.3f);
  PaintReeds(c, 160.0f, 300.0f, 320.0f, 40.0f, 30, Rgba::Bytes(110, 130, 60));
  // The meadow's grass and flowers before the path, which none grows on.
  PaintGrass(c, 300.0f, h, 90, kGrass, 250.0f);
  PaintFlowers(c, 320.0f, h, 300, kMeadowFlowers, 300.0f);
  PaintPath(c, {{300.0f, h + 10.0f}, {380.0f, 380.0f}, {470.0f, 300.0f}, {520.0f, 262.0f}}, 2.5f,
            Rgba::Bytes(196, 176, 136));
  Place(c, {"house_red", 7.0f, 540.0f, 262.0f});
  Place(c, {"fir", 9.0f, 600.0f, 258.0f});
  PaintFence(c, {250.0f, h + 10.0f}, {450.0f, 292.0f}, 1.1f, 12, Rgba::Bytes(130, 96, 64));
  PaintJetty(c, 40.0f, 150.0f, 190.0f, 214.0f, 300.0f);
  Place(c, {"dog", 0.6f, 130.0f, 440.0f, Stand::Ground, true});
  Place(c, {"sheep", 1.0f, 560.0f, 380.0f, Stand::Ground, true});
  PaintTree(c, TreeKind::Broad, 630.0f, 500.0f, 380.0f, {Rgba::Bytes(60, 110, 44)});
  Fly(c, "seagull", 20.0f, 140.0f, 90.0f, 0.1f);
  PaintVignette(c, 0.25f);
}

// A village at sunset: the road runs from the foot of the picture up the
// hill to the houses and the church, poplars stand along the wheat field
// on the right, the pigs' yard lies behind its fence on the left; rooks
// fly home under clouds lit from below. The horizon and the fences lie
// between the board's cuts, and no two of its edges are alike.
void EveningVillage(Canvas& c) {
  const float h = c.height;
  const Point2 sun{84.0f, c.eye - 24.0f};
  PaintSky(c,
           {Rgba::Bytes(50, 50, 120), Rgba::Bytes(180, 110, 140), Rgba::Bytes(255, 184, 110), sun,
            Rgba::Bytes(255, 210, 150, 240), 110.0f},
           c.eye + 4.0f);
  PaintClouds(c, {10.0f, c.eye - 40.0f, 0.42f, 0.8f, Rgba::Bytes(255, 190, 150), Rgba::Bytes(100, 70, 120),
                  sun, 7.0f, 0.8f, 3.5f});
  SideWash(c, 0.0f, c.eye + 4.0f, Rgba::Bytes(40, 30, 100), 0.0f, 0.6f);
  PaintSun(c, sun.x, sun.y, 16.0f, Rgba::Bytes(255, 236, 190));
  const Rgba gold = Rgba::Bytes(255, 196, 140), plum = Rgba::Bytes(150, 100, 140);
  PaintCumulus(
      c, {{70.0f, 84.0f, 130.0f, 50.0f}, {300.0f, 140.0f, 150.0f, 52.0f}, {560.0f, 70.0f, 110.0f, 40.0f}},
      gold, plum, sun);
  PaintRange(c, {c.eye + 4.0f, 50.0f, 200.0f, 0.4f, Rgba::Bytes(110, 80, 120), 0.35f, 0.3f, 0.0f, 6.0f});
  // The village's hill rising to the right.
  const auto hill = [](float x) { return 196.0f - 16.0f * SmoothStep(200.0f, 500.0f, x); };
  PaintGround(c, hill, 178.0f, Rgba::Bytes(150, 134, 70), Rgba::Bytes(96, 110, 46), 0.3f);
  Sunlight(c, sun.x, c.eye + 30.0f, 260.0f, Rgba::Bytes(255, 200, 130), 0.35f, 176.0f);
  PaintChurch(c, 380.0f, 204.0f, 22.0f, false);
  Place(c, {"house_green", 8.0f, 318.0f, 208.0f});
  Place(c, {"house_yellow", 8.0f, 226.0f, 212.0f, Stand::Ground, true});
  Place(c, {"house_red", 7.0f, 150.0f, 200.0f});
  // Standing wheat on the right, up to the poplars along its far edge.
  const ValueNoise& noise = c.Noise();
  const auto field = [&noise](float x, float y) {
    const float edge = 420.0f - (y - 230.0f) * 0.35f + (noise.Fractal(y / 12.0f, 4.0f, 2) - 0.5f) * 12.0f;
    return Clamp01((y - 228.0f) * 0.5f) * Clamp01((x - edge) * 0.4f);
  };
  PaintWheat(c, field, 226.0f, h);
  // Tramlines run up through the wheat, where the tractor's wheels pass.
  for (const float lane : {500.0f, 640.0f}) {
    for (const float side : {-0.9f, 0.9f}) {
      PaintPath(c, {{lane + side * 30.0f, h + 10.0f}, {lane * 0.5f + 260.0f + side * 4.0f, 232.0f}}, 0.3f,
                Rgba::Bytes(150, 120, 60), 0.0f, 0.6f);
    }
  }
  for (int i = 0; i < 5; ++i) {
    const float y = 226.0f - float(i) * 6.0f;
    const float x = 460.0f + float(i) * 44.0f;
    Poplar(c, x, y, 20.0f * c.Scale(y), {Rgba::Bytes(70, 90, 36)});
  }
  Poplar(c, 634.0f, 252.0f, 16.0f * c.Scale(252.0f), {Rgba::Bytes(66, 86, 34)});
  PaintScarecrow(c, 560.0f, 330.0f, 1.8f);
  // Poppies crowding the near edge of the wheat.
  for (int i = 0; i < 26; ++i) {
    const float x = c.R(470.0f, 640.0f), y = c.R(430.0f, 480.0f);
    const float r = c.Scale(y) * c.R(0.05f, 0.08f);
    Limb(c, {x, y + r * 3.0f}, {x, y}, std::max(0.5f, r * 0.12f), std::max(0.4f, r * 0.1f),
         Rgba::Bytes(80, 110, 40));
    c.Picture().PaintIn(int(x - r) - 2, int(y - r) - 2, int(x + r) + 3, int(y + r) + 3,
                        Shape::Ellipse(x, y, r, r * 0.8f),
                        Rgba::Bytes(220, 40, 30).Shade(c.R(-0.15f, 0.05f)));
  }
  // The pigs' yard behind its fence on the left: trodden earth.
  const auto yard = [&noise](float x, float y) {
    const float back = 268.0f + (noise.Fractal(x / 30.0f, 6.0f, 2) - 0.5f) * 10.0f;
    return Clamp01((y - back) * 0.4f) * Clamp01((250.0f - x - (y - 268.0f) * 0.6f) * 0.3f);
  };
  PaintGrass(c, 250.0f, h, 90, Rgba::Bytes(120, 110, 50), 0.0f, 380.0f);
  c.Picture().PaintIn(0, 250, 260, int(h), yard, [&](float x, float y) {
    const float n = noise.Fractal(x / 6.0f + 30.0f, y / 4.0f, 3) - 0.5f;
    return c.Far(Rgba::Bytes(130, 100, 70).Shade(n * 0.35f), y);
  });
  PaintPath(c, {{250.0f, h + 10.0f}, {200.0f, 400.0f}, {300.0f, 290.0f}, {290.0f, 214.0f}}, 4.0f,
            Rgba::Bytes(200, 170, 130));
  PaintFence(c, {-20.0f, 262.0f}, {236.0f, 290.0f}, 1.2f, 8, Rgba::Bytes(120, 90, 60));
  PaintFence(c, {236.0f, 290.0f}, {140.0f, 490.0f}, 1.2f, 6, Rgba::Bytes(120, 90, 60));
  Place(c, {"cabin", 2.6f, 56.0f, 300.0f, Stand::Ground, true, 0.0f, 3.0f, 0.0f, 0.0f, 0.0f, 0.12f});
  Place(c, {"pig", 0.8f, 84.0f, 392.0f, Stand::Ground, true});
  Place(c, {"pig", 0.45f, 150.0f, 330.0f});
  Place(c, {"animals/birds/hen_01.svg", 0.4f, 40.0f, 450.0f, Stand::Ground, true});
  Place(c, {"rooster", 0.5f, 330.0f, 452.0f, Stand::Ground, true});
  Place(c, {"wheelbarrow", 1.0f, 360.0f, 300.0f, Stand::Ground, true});
  Place(c, {"pumpkin", 0.4f, 100.0f, 420.0f});
  Fly(c, "animals/birds/stormo_di_uccelli_archit_01.svg", 44.0f, 400.0f, 40.0f, 0.1f, true);
  Fly(c, "crow", 14.0f, 640.0f - 120.0f, 150.0f, 0.1f, true);
  Fly(c, "balloon", 44.0f, 196.0f, 56.0f, 0.2f);
  PaintVignette(c, 0.3f, Rgba::Bytes(40, 10, 30));
}

// A harbour at dawn, seen from the beach: the lighthouse on its headland on
// the left under the setting moon, the town's houses on their quay on the
// right behind a palm, boats, buoys and a dolphin in the bay between, the
// sun rising over the far shore. Nothing lies along a cut of the board:
// the horizon, the quay and the shore lie in the middle of their rows.
void DawnHarbour(Canvas& c) {
  const float w = c.width, h = c.height;
  const ValueNoise& noise = c.Noise();
  const Point2 sun{385.0f, c.eye - 22.0f};
  PaintSky(c,
           {Rgba::Bytes(40, 50, 120), Rgba::Bytes(170, 130, 170), Rgba::Bytes(255, 196, 150), sun,
            Rgba::Bytes(255, 214, 160, 250), 170.0f},
           c.eye + 2.0f);
  SideWash(c, 0.0f, c.eye + 2.0f, Rgba::Bytes(30, 30, 90), 0.75f, 0.0f);
  PaintMoon(c, 160.0f, 58.0f, 11.0f);
  PaintClouds(c, {10.0f, c.eye - 40.0f, 0.45f, 0.9f, Rgba::Bytes(255, 200, 180), Rgba::Bytes(70, 60, 120),
                  sun, 13.0f, 0.8f, 3.0f});
  // Dawn cumulus drifting over the bay, lit pink from under the horizon.
  const Rgba pink = Rgba::Bytes(255, 190, 170), violet = Rgba::Bytes(96, 76, 130);
  PaintCumulus(c,
               {{200.0f, 150.0f, 130.0f, 50.0f},
                {440.0f, 146.0f, 90.0f, 44.0f},
                {580.0f, 160.0f, 150.0f, 42.0f},
                {40.0f, 86.0f, 80.0f, 26.0f}},
               pink, violet, sun);
  PaintSun(c, sun.x, sun.y, 15.0f, Rgba::Bytes(255, 240, 210));
  PaintRange(c, {c.eye + 1.0f, 34.0f, 160.0f, 0.4f, Rgba::Bytes(120, 96, 140), 0.4f, 0.3f, 0.0f, 2.0f});
  PaintWater(c, {c.eye, h, Rgba::Bytes(60, 70, 130), 0.75f, 0.7f, {}});
  SideWash(c, c.eye, h, Rgba::Bytes(20, 20, 70), 0.45f, 0.0f);
  PaintGlitter(c, sun.x, c.eye, h, Rgba::Bytes(255, 220, 170), 40.0f);
  // A schooner on the horizon, the boats, buoys and a dolphin of the bay.
  Place(c, {"transportation/boating/boat_jarno_vasamaa1.svg", 25.0f, 318.0f, 222.0f, Stand::Water, false,
            0.0f, 1.5f, 20.0f, 1.0f});
  Place(c, {"sailing_boat", 8.0f, 250.0f, 268.0f, Stand::Water, false, 0.0f, 1.0f, 40.0f, 2.0f});
  Place(c, {"sailing_boat", 7.0f, 470.0f, 236.0f, Stand::Water, true, 0.0f, 1.0f, 30.0f, 1.0f});
  PaintBuoy(c, 296.0f, 306.0f, 0.9f, Rgba::Bytes(220, 50, 40));
  PaintBuoy(c, 372.0f, 270.0f, 0.9f, Rgba::Bytes(240, 190, 40));
  Place(c, {"dolphin", 2.5f, 350.0f, 330.0f, Stand::Water, false, -20.0f, 3.0f, 0.0f, 0.0f});
  // The town on the right: houses standing on a quay of stone.
  Place(c, {"house_red", 8.0f, 560.0f, 262.0f, Stand::Ground, true});
  Place(c, {"house_green", 7.0f, 510.0f, 258.0f});
  Place(c, {"cabin", 6.0f, 622.0f, 264.0f, Stand::Ground, true});
  c.Picture().PaintIn(
      440, 250, int(w), 300,
      Shape::Polygon({{w + 2.0f, 260.0f}, {470.0f, 256.0f}, {466.0f, 272.0f}, {w + 2.0f, 290.0f}}),
      [&](float x, float y) {
        const float course = std::fmod(y - 256.0f, 5.0f) < 0.9f ? -0.25f : 0.0f;
        const float joint = std::fmod(x + (int((y - 256.0f) / 5.0f) % 2) * 6.0f, 12.0f) < 0.9f ? -0.2f : 0.0f;
        const float n = noise.Fractal(x / 4.0f, y / 3.0f + 60.0f, 2) - 0.5f;
        return c.Far(Rgba::Bytes(206, 190, 160).Shade(course + joint + n * 0.2f), 272.0f);
      });
  Place(c, {"sailing_boat", 6.5f, 506.0f, 318.0f, Stand::Water, true, 0.0f, 1.0f, 30.0f, 1.0f});
  const auto beach = [](float x) {
    return 420.0f - 14.0f * std::sin(x / 90.0f + 0.5f) + 6.0f * std::sin(x / 31.0f);
  };
  PaintGround(c, beach, 396.0f, Rgba::Bytes(224, 200, 160), Rgba::Bytes(206, 176, 128), 0.2f);
  PaintSurf(c, beach, 3, 6.0f, 0.8f);
  Sunlight(c, sun.x, h, 300.0f, Rgba::Bytes(255, 214, 170), 0.35f, 396.0f);
  // The headland, high and near on the left, its tip far out in the bay.
  const auto crest = [&noise](float x) {
    return 152.0f + x * 0.2f + (noise.Fractal(x / 30.0f, 3.0f, 3) - 0.5f) * 12.0f +
           80.0f * SmoothStep(120.0f, 190.0f, x) + 40.0f * SmoothStep(170.0f, 200.0f, x);
  };
  const auto foot = [&noise](float x) {
    return 500.0f - x * 1.4f + 0.0021f * x * x + (noise.Fractal(x / 20.0f, 9.0f, 2) - 0.5f) * 8.0f;
  };
  PaintHeadland(c, {0.0f, 196.0f, crest, foot, Rgba::Bytes(150, 120, 110), Rgba::Bytes(90, 120, 70), 4.0f});
  PaintSurf(
      c, [&](float x) { return foot(std::min(x, 196.0f)); }, 2, 4.0f, 0.7f);
  // The keepers' path zigzagging down the face to the beach: a ledge lit
  // along its top, its shadow under it, a rope rail on posts.
  const std::vector<Point2> zigzag = {{30.0f, 186.0f},  {112.0f, 246.0f}, {18.0f, 306.0f},
                                      {100.0f, 360.0f}, {36.0f, 412.0f},  {70.0f, 446.0f}};
  for (size_t i = 0; i + 1 < zigzag.size(); ++i) {
    const Point2 a = zigzag[i], b = zigzag[i + 1];
    const float ra = std::max(1.0f, c.Scale(foot(a.x)) * 0.12f),
                rb = std::max(1.0f, c.Scale(foot(b.x)) * 0.12f);
    Limb(c, {a.x, a.y + ra}, {b.x, b.y + rb}, ra * 0.9f, rb * 0.9f, Rgba::Bytes(60, 40, 50).WithAlpha(0.6f));
    Limb(c, a, b, ra, rb, c.Far(Rgba::Bytes(214, 190, 150), foot(a.x)));
    for (int k = 0; k <= 4; ++k) {
      const float t = float(k) / 4.0f;
      const Point2 post{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
      const float r = ra + (rb - ra) * t;
      Limb(c, post, {post.x, post.y - r * 3.0f}, std::max(0.5f, r * 0.25f), std::max(0.4f, r * 0.2f),
           c.Far(Rgba::Bytes(80, 60, 44), foot(post.x)));
    }
    Limb(c, {a.x, a.y - ra * 2.7f}, {b.x, b.y - rb * 2.7f}, std::max(0.4f, ra * 0.15f),
         std::max(0.4f, rb * 0.15f), c.Far(Rgba::Bytes(180, 160, 130), foot(a.x)));
  }
  Place(c, {"lighthouse", 20.0f, 64.0f, crest(64.0f) + 3.0f, Stand::Ground, false, 0.0f, 1.0f, 0.0f, 0.0f,
            236.0f});
  Place(c, {"house_yellow", 8.0f, 22.0f, crest(22.0f) + 4.0f, Stand::Ground, false, 0.0f, 3.0f, 0.0f, 0.0f,
            226.0f});
  PaintJetty(c, 330.0f, 440.0f, 460.0f, 492.0f, 272.0f);
  PaintLitter(c, 420.0f, h, 40, {Rgba::Bytes(250, 240, 230), Rgba::Bytes(240, 190, 180)}, 0.05f, 100.0f);
  PaintDinghy(c, 180.0f, 452.0f, 3.2f, Rgba::Bytes(60, 110, 150), false);
  Place(c, {"anchor", 0.9f, 268.0f, 462.0f, Stand::Ground, false, -30.0f});
  Place(c, {"barrel", 0.8f, 510.0f, 436.0f});
  Place(c, {"bucket", 0.35f, 570.0f, 468.0f});
  Place(c, {"beach_bag", 0.45f, 110.0f, 472.0f, Stand::Ground, true});
  PaintTree(c, TreeKind::Palm, 614.0f, 480.0f, 400.0f, {Rgba::Bytes(60, 110, 60), Rgba::Bytes(130, 100, 80)});
  Fly(c, "balloon", 48.0f, 262.0f, 70.0f, 0.15f);
  Fly(c, "animals/birds/stormo_di_uccelli_archit_01.svg", 36.0f, 372.0f, 46.0f, 0.25f);
  Fly(c, "animals/birds/seagull_nicu_buculei_01.svg", 16.0f, 232.0f, 186.0f, 0.05f);
  Fly(c, "animals/birds/seagull_nicu_buculei_01.svg", 12.0f, 480.0f, 80.0f, 0.1f, true);
  PaintVignette(c, 0.2f);
}

// Harvest time seen from a rise: a farm among fields in plots, a lane and
// a brook winding down through them, stooks standing in the stubble on
// the left, cattle under an old apple tree whose crown fills the right,
// fair-weather cumulus, a balloon and geese in the sky. Horizons, hedges
// and fences cross the board's cuts or lie between them, never along them.
void HarvestFields(Canvas& c) {
  const float w = c.width, h = c.height;
  const Point2 sun{64.0f, 46.0f};
  PaintSky(c,
           {Rgba::Bytes(60, 120, 206), Rgba::Bytes(150, 190, 230), Rgba::Bytes(246, 230, 196), sun,
            Rgba::Bytes(255, 240, 200, 150), 50.0f},
           c.eye + 4.0f);
  PaintClouds(c, {6.0f, c.eye - 16.0f, 0.42f, 0.9f, Rgba::Bytes(255, 252, 244), Rgba::Bytes(160, 166, 196),
                  sun, 17.0f, 0.8f, 2.0f});
  SideWash(c, 0.0f, c.eye + 4.0f, Rgba::Bytes(30, 80, 170), 0.0f, 0.5f);
  PaintSun(c, sun.x, sun.y, 16.0f, Rgba::Bytes(255, 244, 190));
  // Fair-weather cumulus sailing over the fields.
  const Rgba white = Rgba::Bytes(255, 253, 246), grey = Rgba::Bytes(150, 160, 190);
  PaintCumulus(
      c, {{250.0f, 118.0f, 150.0f, 70.0f}, {468.0f, 104.0f, 110.0f, 56.0f}, {30.0f, 150.0f, 90.0f, 34.0f}},
      white, grey, sun);
  PaintRange(c, {c.eye + 4.0f, 44.0f, 170.0f, 0.2f, Rgba::Bytes(130, 140, 160), 0.4f, 0.4f, 0.0f, 3.0f});
  PaintWood(c, {0.0f, w, Flat(c.eye + 6.0f), 9.0f, Rgba::Bytes(80, 100, 50), false, 0.3f});
  PaintPatchwork(c, c.eye + 4.0f);
  // A hedgerow of field trees along the far lane, each its own height.
  for (const float along : {30.0f, 88.0f, 206.0f, 320.0f, 378.0f}) {
    const float x = along + c.R(-12.0f, 12.0f);
    const float foot = 204.0f + x * 0.03f;
    PaintTree(c, TreeKind::Broad, x, foot, c.R(9.0f, 16.0f) * c.Scale(foot),
              {Rgba::Bytes(70, 110, 50).Shade(c.R(-0.15f, 0.1f)), Rgba::Bytes(80, 64, 44), {}, 0.0f, 0.3f});
  }
  // The farm: its house and barn with a poplar by them.
  Place(c, {"house_yellow", 8.0f, 150.0f, 238.0f});
  Place(c, {"house_red", 7.0f, 98.0f, 232.0f, Stand::Ground, true});
  PaintTree(c, TreeKind::Poplar, 196.0f, 236.0f, 16.0f * c.Scale(236.0f), {Rgba::Bytes(70, 100, 40)});
  // The stubble of the cut field on the left, its rows running away.
  const auto stubble = [](float x, float y) {
    return Clamp01((y - 300.0f) * 0.5f) * Clamp01((250.0f - x - (y - 300.0f) * 0.55f) * 0.5f);
  };
  PaintRows(c, stubble, 296.0f, h, 140.0f, 2.5f, Rgba::Bytes(214, 184, 110), Rgba::Bytes(186, 150, 80));
  // A brook winding down through the fields between its green banks.
  const std::vector<Point2> brook = {{370.0f, h + 10.0f}, {430.0f, 400.0f}, {380.0f, 320.0f},
                                     {470.0f, 250.0f},    {430.0f, 200.0f}, {480.0f, 178.0f}};
  PaintPath(c, brook, 4.5f, Rgba::Bytes(70, 110, 50), 0.0f, 1.0f);
  PaintPath(c, brook, 2.5f, Rgba::Bytes(110, 150, 200), 0.1f, 0.5f);
  Place(c, {"tractor", 3.0f, 176.0f, 352.0f, Stand::Ground, true});
  CloudShadows(c, c.eye + 8.0f, h, 0.35f, 5.0f);
  PaintPath(c, {{150.0f, h + 10.0f}, {250.0f, 380.0f}, {330.0f, 280.0f}, {270.0f, 204.0f}}, 3.0f,
            Rgba::Bytes(200, 176, 130));
  PaintFence(c, {290.0f, 300.0f}, {660.0f, 256.0f}, 1.2f, 9, Rgba::Bytes(120, 88, 58));
  for (const Point2 stook :
       {Point2{40.0f, 330.0f}, Point2{100.0f, 318.0f}, Point2{20.0f, 372.0f}, Point2{84.0f, 360.0f},
        Point2{50.0f, 412.0f}, Point2{118.0f, 404.0f}, Point2{100.0f, 466.0f}})
    PaintStook(c, stook.x + c.R(-6.0f, 6.0f), stook.y, 1.3f);
  PaintBale(c, 500.0f, 420.0f, 1.5f);
  PaintBale(c, 560.0f, 460.0f, 1.5f);
  Place(c, {"animals/mammals/horses/cavallo_architetto_franc_01.svg", 1.7f, 300.0f, 250.0f, Stand::Ground,
            true});
  Place(c, {"animals/mammals/vacca_pezzata_rossa_val_01.svg", 1.5f, 500.0f, 350.0f});
  Place(c, {"animals/mammals/vacca_pezzata_rossa_val_01.svg", 1.5f, 586.0f, 340.0f, Stand::Ground, true});
  Place(c, {"animals/mammals/vacca_pezzata_rossa_val_01.svg", 1.5f, 556.0f, 372.0f});
  Place(c, {"wheelbarrow", 1.4f, 44.0f, 462.0f, Stand::Ground, true});
  Place(c, {"sheep", 1.0f, 300.0f, 452.0f});
  Place(c, {"sheep", 1.0f, 340.0f, 440.0f, Stand::Ground, true});
  Place(c, {"dog", 0.7f, 210.0f, 470.0f, Stand::Ground, true});
  Place(c, {"pumpkin", 0.45f, 440.0f, 466.0f});
  PaintGrass(c, 390.0f, h, 50, kGrass, 280.0f);
  // The old apple tree on the right, its crown over the cattle.
  PaintTree(c, TreeKind::Broad, 640.0f, 476.0f, 440.0f,
            {Rgba::Bytes(90, 120, 40), Rgba::Bytes(96, 70, 46), Rgba::Bytes(220, 60, 30), 0.0f, 0.0f, 0.55f});
  // Apple picking: a ladder leant up into the crown, a basket at its foot.
  for (const float side : {-1.0f, 1.0f})
    Limb(c, {566.0f + side * 7.0f, 420.0f}, {604.0f + side * 5.0f, 170.0f}, 1.6f, 1.2f,
         Rgba::Bytes(150, 110, 70));
  for (int i = 1; i < 14; ++i) {
    const float t = float(i) / 14.0f;
    const float y = 420.0f - 250.0f * t, x = 566.0f + 38.0f * t, half = 7.0f - 2.0f * t;
    Limb(c, {x - half, y}, {x + half, y}, 1.1f, 1.1f, Rgba::Bytes(140, 100, 64));
  }
  Place(c, {"basket", 0.5f, 540.0f, 428.0f});
  Fly(c, "balloon", 50.0f, 372.0f, 52.0f, 0.15f);
  Fly(c, "animals/birds/stormo_di_uccelli_archit_01.svg", 40.0f, 176.0f, 40.0f, 0.2f, true);
  Fly(c, "crow", 12.0f, 300.0f, 156.0f, 0.1f);
  PaintVignette(c, 0.2f);
}

// Spring by the sea: a headland of layered rock on the right with the
// lighthouse and its keeper's house on top, falling to the sea in a
// ragged cliff with boulders at its foot; a sandy cove in front under a
// palm, a parasol, a rowing boat drawn up on the sand.
void SpringSea(Canvas& c) {
  const float h = c.height;
  const Point2 sun{380.0f, 62.0f};
  PaintSky(c,
           {Rgba::Bytes(50, 120, 210), Rgba::Bytes(130, 186, 232), Rgba::Bytes(226, 240, 240), sun,
            Rgba::Bytes(255, 250, 230, 170), 80.0f},
           c.eye + 2.0f);
  PaintClouds(c, {10.0f, c.eye - 10.0f, 0.42f, 0.8f, Rgba::Bytes(255, 255, 255), Rgba::Bytes(160, 176, 204),
                  sun, 5.0f, 0.8f, 2.5f});
  PaintSun(c, sun.x, sun.y, 15.0f, Rgba::Bytes(255, 248, 210));
  const Rgba white = Rgba::Bytes(255, 253, 248), grey = Rgba::Bytes(160, 176, 204);
  PaintCumulus(c, {{170.0f, 184.0f, 150.0f, 64.0f}}, white, grey, sun);
  PaintWater(c, {c.eye, h, Rgba::Bytes(40, 130, 170), 0.4f, 0.8f, {}});
  Place(c, {"sailing_boat", 6.0f, 196.0f, 226.0f, Stand::Water, false, 0.0f, 1.0f, 20.0f, 1.0f});
  const auto beach = [](float x) { return 352.0f - 0.2f * x + 6.0f * std::sin(x / 40.0f); };
  PaintGround(c, beach, 250.0f, Rgba::Bytes(226, 210, 160), Rgba::Bytes(200, 176, 120), 0.2f);
  PaintSurf(c, beach, 3, 7.0f, 0.8f);
  // The headland, its tip far out on the left, rising to a shoulder near
  // the right; a stack of the same rock standing off its tip.
  const ValueNoise& noise = c.Noise();
  const auto crest = [&noise](float x) {
    return 160.0f + (480.0f - x) * 0.12f - 22.0f * std::exp(-std::pow((x - 420.0f) / 50.0f, 2.0f)) +
           (noise.Fractal(x / 30.0f, 5.0f, 3) - 0.5f) * 18.0f + 30.0f * SmoothStep(310.0f, 262.0f, x);
  };
  const auto foot = [&noise](float x) {
    return 214.0f + (x - 256.0f) * 0.42f + (noise.Fractal(x / 14.0f, 8.0f, 2) - 0.5f) * 10.0f;
  };
  PaintHeadland(c,
                {256.0f, c.width, crest, foot, Rgba::Bytes(176, 150, 122), Rgba::Bytes(110, 160, 80), 2.0f});
  PaintHeadland(c, {224.0f, 246.0f,
                    [&noise](float x) {
                      return 184.0f + std::pow((x - 235.0f) / 11.0f, 4.0f) * 24.0f +
                             (noise.Fractal(x / 4.0f, 12.0f, 2) - 0.5f) * 8.0f;
                    },
                    Flat(212.0f), Rgba::Bytes(170, 144, 118), Rgba::Bytes(110, 160, 80), 6.0f});
  PaintSurf(
      c, [&](float x) { return x < 256.0f ? 212.0f : foot(x); }, 2, 3.0f, 0.7f);
  Place(c, {"lighthouse", 16.0f, 304.0f, crest(304.0f) + 2.0f, Stand::Ground, false, 0.0f, 1.0f, 0.0f, 0.0f,
            foot(304.0f)});
  PaintDinghy(c, 410.0f, 356.0f, 3.4f, Rgba::Bytes(200, 60, 50), true);
  PaintParasol(c, 210.0f, 430.0f, 2.2f, Rgba::Bytes(240, 240, 230), Rgba::Bytes(40, 140, 90));
  Place(c, {"beach_ball", 0.4f, 334.0f, 446.0f});
  PaintSandCastle(c, 300.0f, 392.0f, 0.6f);
  Place(c, {"bucket", 0.3f, 140.0f, 452.0f});
  PaintTree(c, TreeKind::Palm, 60.0f, 470.0f, 360.0f, {Rgba::Bytes(60, 120, 60), Rgba::Bytes(140, 112, 80)});
  Fly(c, "animals/birds/seagull_nicu_buculei_01.svg", 22.0f, 210.0f, 64.0f, 0.05f);
  PaintVignette(c, 0.2f);
}

// A spring garden after rain: a path of flags winds past the pond to the
// cottage, fruit trees in blossom, tulips along the beds.
void SpringGarden(Canvas& c) {
  const float w = c.width, h = c.height;
  const Point2 sun{w * 0.14f, 50.0f};
  PaintSky(c,
           {Rgba::Bytes(70, 120, 196), Rgba::Bytes(160, 186, 226), Rgba::Bytes(236, 232, 226), sun,
            Rgba::Bytes(255, 246, 214, 170), 70.0f},
           c.eye + 4.0f);
  PaintClouds(c, {6.0f, c.eye - 10.0f, 0.45f, 0.8f, Rgba::Bytes(255, 255, 255), Rgba::Bytes(150, 160, 190),
                  sun, 23.0f, 0.8f, 2.0f});
  PaintSun(c, sun.x, sun.y, 14.0f, Rgba::Bytes(255, 244, 200));
  PaintCumulus(c, {{190.0f, 146.0f, 150.0f, 66.0f}}, Rgba::Bytes(255, 254, 250), Rgba::Bytes(150, 160, 190),
               sun);
  PaintRange(c, {c.eye + 4.0f, 95.0f, 170.0f, 0.5f, Rgba::Bytes(110, 140, 176), 0.35f, 0.4f, 0.0f, 7.0f});
  PaintRange(c, {c.eye + 6.0f, 40.0f, 110.0f, 0.0f, Rgba::Bytes(90, 130, 80), 0.25f, 0.3f, 0.0f, 12.0f});
  PaintWood(c, {0.0f, w, Flat(c.eye + 8.0f), 14.0f, Rgba::Bytes(70, 120, 60)});
  PaintGround(c, Flat(c.eye + 8.0f), c.eye + 8.0f, Rgba::Bytes(150, 200, 100), Rgba::Bytes(90, 150, 66),
              0.3f);
  Sunlight(c, sun.x, c.eye + 60.0f, 220.0f, Rgba::Bytes(255, 236, 150), 0.35f, c.eye + 8.0f);
  CloudShadows(c, c.eye + 8.0f, h, 0.45f, 3.0f);
  const auto pond = [](float x, float y) {
    return Clamp01(1.0f - std::hypot((x - 330.0f) / 120.0f, (y - 296.0f) / 30.0f)) * 8.0f;
  };
  // Stones round the pond's edge, water inside them, reeds at its back.
  for (int i = 0; i < 22; ++i) {
    const float a = float(i) / 22.0f * 2.0f * kPi;
    const float x = 330.0f + std::cos(a) * 124.0f, y = 296.0f + std::sin(a) * 32.0f;
    c.scene.Stone(x, y, 0.3f * c.Scale(y), 0.18f * c.Scale(y),
                  Rgba::Bytes(150, 144, 132).Shade(c.R(-0.15f, 0.1f)));
  }
  PaintWater(c, {266.0f, 326.0f, Rgba::Bytes(60, 110, 120), 0.5f, 0.3f,
                 [=](float x, float y) { return Clamp01(pond(x, y)); }});
  for (int i = 0; i < 9; ++i) {
    const float x = c.R(270.0f, 400.0f), y = c.R(290.0f, 312.0f);
    const float r = 0.35f * c.Scale(y);
    c.Picture().PaintIn(int(x - r) - 2, int(y - r) - 2, int(x + r) + 3, int(y + r) + 3,
                        Shape::Ellipse(x, y, r, r * 0.4f), Rgba::Bytes(70, 130, 60).Shade(c.R(-0.1f, 0.1f)));
  }
  PaintReeds(c, 380.0f, 446.0f, 286.0f, 46.0f, 26, Rgba::Bytes(100, 140, 60));
  PaintPath(c, {{120.0f, h + 10.0f}, {150.0f, 360.0f}, {220.0f, 260.0f}, {300.0f, 200.0f}}, 1.6f,
            Rgba::Bytes(190, 180, 170));
  Place(c, {"house_green", 7.0f, 330.0f, 200.0f});
  PaintFence(c, {-20.0f, 226.0f}, {480.0f, 208.0f}, 1.0f, 14, Rgba::Bytes(236, 232, 222));
  PaintTree(c, TreeKind::Birch, 436.0f, 270.0f, 170.0f, {Rgba::Bytes(150, 180, 70)});
  PaintTree(c, TreeKind::Broad, 40.0f, 330.0f, 230.0f, {Rgba::Bytes(242, 204, 216), Rgba::Bytes(96, 70, 46)});
  // The tulip bed, dug in a curve from the pond's foot to the front.
  const auto bed = [](float x, float y) {
    return Clamp01((x - 250.0f - (480.0f - y) * 0.35f) * 0.5f) * Clamp01(y - 346.0f - (x - 300.0f) * -0.05f) *
           Clamp01(436.0f - y + (x - 300.0f) * 0.08f);
  };
  c.Picture().PaintIn(240, 340, int(w), int(h), bed, [&c](float x, float y) {
    return c.Far(Rgba::Bytes(104, 74, 52).Shade((c.Noise().Fractal(x / 5.0f, y / 3.0f, 3) - 0.5f) * 0.4f), y);
  });
  TulipRows(c, bed, 350.0f, h + 6.0f,
            {Rgba::Bytes(230, 50, 70), Rgba::Bytes(250, 210, 60), Rgba::Bytes(250, 120, 60),
             Rgba::Bytes(236, 90, 150)});
  Place(c, {"rabbit", 0.4f, 392.0f, 410.0f, Stand::Ground, true});
  PaintBench(c, 372.0f, 472.0f, 1.6f, Rgba::Bytes(236, 232, 222));
  Place(c, {"cat", 0.32f, 286.0f, 470.0f});
  Place(c, {"frog", 0.15f, 420.0f, 332.0f});
  Place(c, {"wheelbarrow", 0.8f, 66.0f, 392.0f});
  Fly(c, "butterfly", 22.0f, 330.0f, 56.0f, 0.0f);
  PaintVignette(c, 0.2f);
}

// A winter valley: snowy peaks above a frozen lake, firs along the shore,
// a cabin with its path trodden through the snow, a snowman.
void WinterValley(Canvas& c) {
  const float w = c.width, h = c.height;
  const Point2 sun{w * 0.7f, 90.0f};
  PaintSky(c,
           {Rgba::Bytes(100, 140, 200), Rgba::Bytes(180, 196, 226), Rgba::Bytes(250, 226, 214), sun,
            Rgba::Bytes(255, 230, 210, 200), 110.0f},
           c.eye + 4.0f);
  PaintClouds(c, {6.0f, c.eye - 60.0f, 0.4f, 0.8f, Rgba::Bytes(255, 240, 236), Rgba::Bytes(150, 150, 190),
                  sun, 8.0f});
  PaintSun(c, sun.x, sun.y, 13.0f, Rgba::Bytes(255, 244, 230));
  PaintCumulus(c, {{150.0f, 150.0f, 150.0f, 60.0f}}, Rgba::Bytes(255, 244, 240), Rgba::Bytes(150, 150, 190),
               sun);
  PaintRange(c, {c.eye + 2.0f, 130.0f, 140.0f, 1.0f, Rgba::Bytes(110, 120, 160), 0.3f, 0.5f, 0.55f, 2.0f});
  PaintWood(c, {0.0f, w, Flat(c.eye + 10.0f), 16.0f, Rgba::Bytes(50, 70, 80), true, 0.2f});
  PaintWater(c, {c.eye + 8.0f, 300.0f, Rgba::Bytes(196, 210, 228), 0.45f, 0.15f, {}});
  const auto bank = [](float x) { return 290.0f - 40.0f * std::sin(x / 150.0f); };
  PaintGround(c, bank, 240.0f, Rgba::Bytes(230, 236, 246), Rgba::Bytes(246, 248, 255), 0.1f);
  PaintPath(c, {{300.0f, h + 10.0f}, {260.0f, 380.0f}, {180.0f, 300.0f}, {140.0f, 262.0f}}, 1.5f,
            Rgba::Bytes(200, 206, 226), 0.1f);
  Place(c, {"cabin", 5.0f, 120.0f, 262.0f});
  PaintDrift(c, 120.0f, 262.0f, 70.0f, 14.0f);
  for (const float x : {330.0f, 386.0f, 450.0f}) {
    const float foot = 296.0f + (x - 330.0f) * 0.3f;
    PaintTree(c, TreeKind::Fir, x, foot, 8.0f * c.Scale(foot),
              {Rgba::Bytes(40, 80, 60), Rgba::Bytes(80, 60, 40), {}, 0.7f});
  }
  // A fence half buried in the snow along the left, a signpost where the
  // paths meet.
  PaintFence(c, {-10.0f, 404.0f}, {124.0f, 366.0f}, 1.1f, 5, Rgba::Bytes(110, 84, 60));
  PaintSignpost(c, 292.0f, 468.0f, 1.5f);
  Place(c, {"dog", 0.7f, 60.0f, 462.0f, Stand::Ground, true});
  Place(c, {"recreation/holiday/snowman_01.svg", 1.7f, 380.0f, 420.0f});
  PaintDrift(c, 380.0f, 420.0f, 50.0f);
  Place(c, {"sledge", 0.45f, 160.0f, 440.0f, Stand::Ground, true, 0.0f, 4.0f});
  Place(c, {"penguin", 0.7f, 260.0f, 290.0f});
  Fly(c, "animals/birds/stormo_di_uccelli_archit_01.svg", 50.0f, 62.0f, 52.0f, 0.15f);
  Fly(c, "crow", 16.0f, 184.0f, 58.0f, 0.1f, true);
  Place(c, {"shovel", 1.2f, 448.0f, 470.0f, Stand::Ground, false, 14.0f});
  PaintSnowfall(c, 120);
  PaintVignette(c, 0.25f, Rgba::Bytes(20, 20, 50));
}

// A tropical lagoon: the far island under its cloud, the reef's turquoise
// with a boat, a turtle and a flamingo in it, a hut on stilts on the sand
// spit, and the beach in front under a leaning palm, with a rowing boat,
// a towel, a sand castle and toys. Every tile holds a thing that stands
// upright, so each shows which way is up.
void TropicalLagoon(Canvas& c) {
  const float w = c.width, h = c.height;
  const Point2 sun{150.0f, 52.0f};
  PaintSky(c,
           {Rgba::Bytes(30, 110, 210), Rgba::Bytes(100, 176, 232), Rgba::Bytes(220, 240, 244), sun,
            Rgba::Bytes(255, 250, 226, 170), 70.0f},
           c.eye + 2.0f);
  PaintClouds(c, {20.0f, c.eye - 8.0f, 0.4f, 0.7f, Rgba::Bytes(255, 255, 255), Rgba::Bytes(170, 190, 214),
                  sun, 31.0f, 0.8f});
  SideWash(c, 0.0f, c.eye, Rgba::Bytes(20, 70, 170), 0.0f, 0.55f);
  PaintSun(c, sun.x, sun.y, 15.0f, Rgba::Bytes(255, 246, 200));
  // A bank of cumulus piled over the far island.
  const Rgba white = Rgba::Bytes(255, 253, 248), grey = Rgba::Bytes(150, 170, 200);
  PaintCumulus(c, {{300.0f, c.eye - 14.0f, 120.0f, 70.0f}, {40.0f, 118.0f, 70.0f, 30.0f}}, white, grey, sun);
  // The far island: a wooded hump, palms standing out against the cloud.
  const Rgba island = Rgba::Bytes(60, 110, 76).Mix(c.haze, 0.45f);
  c.Picture().PaintIn(160, int(c.eye) - 40, 460, int(c.eye) + 2,
                      Shape::Ellipse(300.0f, c.eye + 2.0f, 120.0f, 24.0f), island);
  for (const float x : {214.0f, 250.0f, 262.0f, 330.0f, 372.0f})
    PaintTree(c, TreeKind::Palm, x,
              c.eye + 2.0f - 24.0f * std::sqrt(Clamp01(1.0f - std::pow((x - 300.0f) / 120.0f, 2.0f))), 18.0f,
              {island.Shade(-0.1f), island.Shade(-0.1f)});
  // A low cay nearer on the left, a few palms on it.
  const Rgba cay = Rgba::Bytes(70, 120, 70).Mix(c.haze, 0.3f);
  c.Picture().PaintIn(-10, int(c.eye) - 20, 120, int(c.eye) + 4,
                      Shape::Ellipse(30.0f, c.eye + 4.0f, 70.0f, 12.0f), cay);
  for (const float x : {8.0f, 30.0f, 66.0f})
    PaintTree(c, TreeKind::Palm, x,
              c.eye + 4.0f - 12.0f * std::sqrt(Clamp01(1.0f - std::pow((x - 30.0f) / 70.0f, 2.0f))), 30.0f,
              {cay.Shade(-0.15f), cay.Shade(-0.1f)});
  PaintWater(c, {c.eye, h, Rgba::Bytes(30, 170, 196), 0.35f, 0.7f, {}});
  const auto shore = [](float x) { return 404.0f - 0.34f * x + 6.0f * std::sin(x / 37.0f); };
  // The shallows over the sand: turquoise widening where the beach runs
  // out, dark heads of coral and weed scattered in the deeper water.
  const ValueNoise& noise = c.Noise();
  c.Picture().PaintIn(
      0, int(c.eye) + 20, int(w), int(h),
      [&](float x, float y) {
        const float reach = 60.0f + 40.0f * std::sin(x / 90.0f + 1.0f) + 0.1f * x;
        return SmoothStep(shore(x) - reach, shore(x) - 6.0f, y) * 0.75f;
      },
      Rgba::Bytes(130, 226, 214));
  c.Picture().PaintIn(
      0, int(c.eye) + 20, int(w), int(h),
      [&](float x, float y) {
        const float n = noise.Fractal(x / (40.0f + (y - c.eye)), (y - c.eye) / 12.0f + 3.0f, 3);
        return SmoothStep(0.55f, 0.68f, n) * 0.6f * Clamp01((shore(x) - 30.0f - y) / 30.0f) *
               Clamp01((y - c.eye - 12.0f) / 20.0f);
      },
      Rgba::Bytes(20, 90, 110));
  Place(c, {"sailing_boat", 6.0f, 150.0f, 214.0f, Stand::Water, true, 0.0f, 1.0f, 20.0f, 1.0f});
  Place(c, {"animals/turtle_jurgen_gaeremyn_01.svg", 0.9f, 52.0f, 272.0f, Stand::Water, false, 0.0f, 3.0f,
            0.0f, 2.0f});
  Place(c, {"transportation/boating/boat_jarno_vasamaa1.svg", 25.0f, 150.0f, 156.0f, Stand::Water, false,
            0.0f, 1.5f, 10.0f, 0.5f});
  Place(c, {"flamingo", 1.2f, 250.0f, 262.0f, Stand::Water, true, 0.0f, 1.0f, 30.0f, 3.0f});
  PaintGround(c, shore, 260.0f, Rgba::Bytes(236, 220, 180), Rgba::Bytes(244, 230, 192), 0.18f);
  PaintSurf(c, shore, 3, 6.0f, 0.8f);
  Sunlight(c, 0.0f, h, 260.0f, Rgba::Bytes(255, 230, 170), 0.4f, 260.0f);
  PaintStiltHut(c, 376.0f, 270.0f, 4.0f);
  // Footprints from the front of the beach up to the hut's ladder, smaller
  // and flatter as they go.
  const Rgba print = Rgba::Bytes(236, 220, 180).Shade(-0.2f);
  for (int i = 0; i < 16; ++i) {
    const float t = float(i) / 15.0f;
    const float x = 200.0f + 150.0f * t + 26.0f * std::sin(t * 3.0f);
    const float y = 478.0f - 190.0f * t;
    const float px = x + (i % 2 ? 1.0f : -1.0f) * (6.0f - 3.0f * t);
    c.Picture().PaintIn(int(px) - 8, int(y) - 8, int(px) + 8, int(y) + 8,
                        Shape::Ellipse(px, y, 3.6f - 1.6f * t, 5.0f - 2.8f * t), print);
  }
  // Two striped towels spread on the sand, a rowing boat drawn up by the
  // water.
  const auto towel = [](float x, float y, Point2 at, float turn, bool stripe) {
    const float u = (x - at.x) * std::cos(turn) + (y - at.y) * std::sin(turn);
    const float v = -(x - at.x) * std::sin(turn) + (y - at.y) * std::cos(turn);
    const float inside = Clamp01(34.0f - std::fabs(u)) * Clamp01(13.0f - std::fabs(v));
    return stripe ? inside * (std::fmod(u + 40.0f, 12.0f) < 6.0f ? 1.0f : 0.0f) : inside;
  };
  for (const auto& [at, turn, colour] :
       {std::tuple{Point2{150.0f, 436.0f}, 0.26f, Rgba::Bytes(214, 60, 60)},
        std::tuple{Point2{246.0f, 446.0f}, -0.35f, Rgba::Bytes(40, 110, 200)}}) {
    const Point2 p = at;
    const float t = turn;
    c.Picture().PaintIn(
        int(p.x) - 44, int(p.y) - 30, int(p.x) + 45, int(p.y) + 31,
        [&](float x, float y) { return towel(x, y, p, t, false); }, Rgba::Bytes(250, 246, 236));
    c.Picture().PaintIn(
        int(p.x) - 44, int(p.y) - 30, int(p.x) + 45, int(p.y) + 31,
        [&](float x, float y) { return towel(x, y, p, t, true); }, colour);
  }
  PaintDinghy(c, 56.0f, 376.0f, 3.0f, Rgba::Bytes(230, 120, 50), true);
  PaintSandCastle(c, 50.0f, 458.0f, 0.5f);
  Place(c, {"bucket", 0.3f, 112.0f, 472.0f});
  Place(c, {"pineapple", 0.35f, 250.0f, 352.0f});
  Place(c, {"beach_ball", 0.4f, 272.0f, 420.0f});
  PaintParasol(c, 330.0f, 440.0f, 2.0f, Rgba::Bytes(240, 200, 40), Rgba::Bytes(40, 110, 200));
  Place(c, {"beach_bag", 0.45f, 150.0f, 374.0f, Stand::Ground, true});
  PaintTree(c, TreeKind::Palm, 454.0f, 476.0f, 420.0f, {Rgba::Bytes(50, 120, 54), Rgba::Bytes(150, 120, 86)});
  Fly(c, "animals/birds/seagull_nicu_buculei_01.svg", 24.0f, 44.0f, 40.0f, 0.05f);
  Fly(c, "animals/birds/seagull_nicu_buculei_01.svg", 18.0f, 70.0f, 74.0f, 0.1f, true);
  PaintVignette(c, 0.2f);
}

struct Composition {
  const char* level;
  unsigned seed;
  float eye;
  float camera;
  SceneLight light;
  Rgba haze;
  void (*paint)(Canvas&);
};

const Composition kCompositions[] = {
    {"d1_jigsaw", 0x1A5C01, 200.0f, 5.0f, Light(255, 250, 236, 0.6f), Rgba::Bytes(206, 222, 236), SummerLake},
    {"d2_jigsaw", 0x2B7E02, 180.0f, 5.0f, Light(255, 214, 170, -0.7f, 0.35f, 0.08f),
     Rgba::Bytes(220, 160, 150), EveningVillage},
    {"d4_jigsaw", 0x4D4A01, 210.0f, 5.0f, Light(255, 236, 222, -0.6f, 0.3f, 0.06f),
     Rgba::Bytes(220, 170, 170), DawnHarbour},
    {"d4_jigsaw2", 0x4D4A02, 170.0f, 12.0f, Light(255, 242, 212, 0.5f), Rgba::Bytes(226, 220, 200),
     HarvestFields},
    {"d1_puzzle", 0x3C0D11, 200.0f, 6.0f, Light(255, 252, 240, -0.6f), Rgba::Bytes(200, 222, 236), SpringSea},
    {"d2_puzzle", 0x3C0D22, 170.0f, 5.0f, Light(250, 252, 246, 0.4f, 0.25f, 0.06f),
     Rgba::Bytes(214, 224, 234), SpringGarden},
    {"d3_puzzle", 0x3C0D33, 200.0f, 4.0f, Light(246, 250, 255, -0.5f), Rgba::Bytes(222, 222, 238),
     WinterValley},
    {"d4_puzzle", 0x3C0D44, 150.0f, 5.0f, Light(255, 248, 230, 0.6f, 0.35f, 0.04f),
     Rgba::Bytes(200, 230, 236), TropicalLagoon},
};

}  // namespace

const std::vector<BoardPicture>& BoardPictures::All() {
  static const std::vector<BoardPicture> all = {
      {"d1_jigsaw", "levels/d1_jigsaw/picture.jpg", 640, 480, 4, 3, false},
      {"d2_jigsaw", "levels/d2_jigsaw/picture.jpg", 640, 480, 5, 4, false},
      {"d4_jigsaw", "levels/d4_jigsaw/picture.jpg", 642, 480, 6, 4, false},
      {"d4_jigsaw2", "levels/d4_jigsaw2/picture.jpg", 642, 480, 6, 5, false},
      {"d1_puzzle", "levels/d1_puzzle/picture.png", 480, 480, 3, 3, true},
      {"d2_puzzle", "levels/d2_puzzle/picture.png", 480, 480, 4, 4, true},
      {"d3_puzzle", "levels/d3_puzzle/picture.png", 480, 480, 4, 4, true},
      {"d4_puzzle", "levels/d4_puzzle/picture.png", 480, 480, 5, 5, true},
  };
  return all;
}

Raster BoardPictures::Paint(const BoardPicture& board) {
  for (const Composition& composition : kCompositions) {
    if (std::string(composition.level) != board.level) continue;
    Canvas canvas(board.width, board.height, composition.seed, composition.eye, composition.camera,
                  composition.light, composition.haze, nullptr);
    canvas.Picture().Paint([](float, float) { return 1.0f; }, composition.haze.WithAlpha(1.0f));
    composition.paint(canvas);
    return canvas.Picture();
  }
  throw std::runtime_error(std::string("no board picture for ") + board.level);
}

}  // namespace Datagen
