/*
 * Paints the settings of the Seek scenes (a kitchen, a shed, a beach and an attic) under the
 * objects that are hidden in them. Paint wraps the target Scene in an Easel, which moves every
 * fill by origin, so each painter works in scene coordinates while a wider picture carries the
 * setting on past the scene's edges. Each painter reads its level's surfaces by a fixed index and
 * puts shelves, tops and floors at the rows the camera gives for their heights and depths, so the
 * furniture lines up with where objects are placed. Fills run in order, each covering what came
 * before. Random draws come from the scene's one shared sequence, so adding or moving a draw
 * changes every later one.
 */
#include "families/SeekSettings.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "clipart/Landscape.h"
#include "draw/Shape.h"

namespace Datagen {

namespace {

using Level = SeekPictures::Level;
using Surface = SeekPictures::Surface;
using Camera = SeekPictures::Camera;

// Scene-space sizes. Painters centre depth-to-metre sums on kW / 2, the scene's middle column, not
// the picture's.
constexpr float kW = float(SeekPictures::kSceneWidth);
constexpr float kH = float(SeekPictures::kSceneHeight);

// The scene being painted, its x 0 at column origin of the picture: a
// picture wider than the scene paints the setting on past the scene's
// edges (under the list panel), every point where the scene has it.
struct Easel {
  // Held by reference: an Easel, and every shader that captures it (Boards, FloorBoards), must not
  // outlive the Scene.
  Scene& scene;
  // Picture column of scene x 0. With origin 170 in an 800-wide picture, Left() is -170 and
  // Right() is 630.
  int origin = 0;

  // The scene's x of the picture's first column and past its last.
  int Left() const { return -origin; }
  // One past the last column, in scene x, so loops up to Right() cover the picture's full width.
  int Right() const { return scene.Width() - origin; }
  const ValueNoise& Noise() const { return scene.Noise(); }
  Rng& Random() const { return scene.Random(); }
  const SceneLight& Light() const { return scene.Light(); }
  Raster& Picture() const { return scene.Picture(); }
  // Forwards to the scene with its last argument fixed to false for every setting painted here.
  void PaintSky(float horizon, const Rgba& top, const Rgba& low) const {
    scene.PaintSky(horizon, top, low, false);
  }
  // Shadow takes picture columns, so the scene x is moved by origin here; Fill does the same move
  // for its bounds.
  void Shadow(float cx, float foot, float width, float strength) const {
    scene.Shadow(cx + float(origin), foot, width, strength);
  }
};

// Always in [0, 1), negatives included: Frac(-0.25) is 0.75. Patterns on x therefore repeat
// without a break left of x 0, under the panel.
float Frac(float v) {
  return v - std::floor(v);
}

// The bounds move into picture columns. Both callbacks get picture coordinates and take origin off
// again, so coverage and shade functions see scene x.
void Fill(const Easel& scene, int left, int top, int right, int bottom, const Raster::Coverage& coverage,
          const Raster::Shader& shade) {
  const float o = float(scene.origin);
  scene.Picture().PaintIn(
      left + scene.origin, top, right + scene.origin, bottom,
      [o, &coverage](float x, float y) { return coverage(x - o, y); },
      [o, &shade](float x, float y) { return shade(x - o, y); });
}

// Full coverage: every pixel in the box takes the shade.
void Fill(const Easel& scene, int left, int top, int right, int bottom, const Raster::Shader& shade) {
  Fill(
      scene, left, top, right, bottom, [](float, float) { return 1.0f; }, shade);
}

// Boards side by side, width pixels each (upright ones when vertical),
// each of its own tone, with grain and a dark seam between them.
Raster::Shader Boards(const Easel& scene, const Rgba& wood, float width, bool vertical) {
  // The shader captures the Easel by reference for its noise, so it is valid only while that Easel
  // lives.
  return [&scene, wood, width, vertical](float x, float y) {
    const float across = vertical ? x : y;
    const float along = vertical ? y : x;
    // index numbers the board, u is the distance into it. With width 38, x 40 gives index 1 and u
    // 2.
    const float index = std::floor(across / width);
    const float u = across - index * width;
    // Noise keyed on the board's index alone gives each board one tone along its whole length.
    const float tone = (scene.Noise().At(index * 3.1f, 7.7f) - 0.5f) * 0.22f;
    const float grain = scene.Noise().Fractal(across / 2.0f + index * 9.0f, along / 38.0f, 3) - 0.5f;
    // Each board starts with 1.6 px of dark seam, then a lit strip up to 3 px. In the example u 2
    // falls in the lit strip and takes +0.08.
    const float seam = u < 1.6f ? -0.45f : (u < 3.0f ? 0.08f : 0.0f);
    return wood.Shade(tone + grain * 0.28f + seam);
  };
}

// Floorboards running away from the eye, seen by the camera.
Raster::Shader FloorBoards(const Easel& scene, const Camera& camera, const Rgba& wood, float plank) {
  // camera is copied in, and the Easel is held by reference.
  return [&scene, camera, wood, plank](float x, float y) {
    // Rows at or above the horizon would give a zero or negative divisor, so y is held at least
    // one row below it. With focal 500, eye 1.6 and horizon 200, row 400 is 500 × 1.6 / 200 = 4 m
    // away.
    const float depth = camera.DepthAt(std::max(y, camera.horizon + 1.0f), 0.0f);
    // Metres sideways from the scene's middle column at that depth, so plank widths stay constant
    // on the floor and narrow with distance in the picture.
    const float across = (x - kW * 0.5f) * depth / camera.focal;
    const float index = std::floor(across / plank);
    // The position inside the plank goes back into pixels, so the 1.4 px seam below keeps the same
    // width at every depth.
    const float u = (across - index * plank) * camera.focal / depth;  // in pixels
    // End joints come every 1.3 m along each plank, shifted by 0.37 per plank so neighbours'
    // joints do not line up.
    const float joint = Frac(depth / 1.3f + index * 0.37f) * 1.3f * camera.focal / depth;
    const float tone = (scene.Noise().At(index * 2.3f, 3.3f) - 0.5f) * 0.2f;
    const float grain = scene.Noise().Fractal(across * 40.0f, depth * 3.0f, 3) - 0.5f;
    float shade = tone + grain * 0.22f - std::min(0.3f, depth * 0.03f);
    // A pixel near a side seam or an end joint is darkened. The depth fade above reaches its limit
    // of -0.3 at 10 m.
    if (u < 1.4f || joint < 1.2f) shade -= 0.4f;
    return wood.Shade(shade);
  };
}

// A shelf board along a row: its top edge, its front, its shadow on the
// wall and a bracket under each end.
void Shelf(const Easel& scene, float left, float right, float row, float thick, const Rgba& wood) {
  // The board's shadow on the wall goes first, so the front board painted later covers its upper
  // part. Its strength is 0.35 down to row + thick and fades to nothing 14 px lower.
  Fill(
      scene, int(left), int(row), int(right), int(row + thick + 14.0f),
      [=](float, float y) { return Clamp01(1.0f - (y - row - thick) / 14.0f) * 0.35f; },
      [](float, float) { return Rgba::Bytes(30, 20, 10); });
  // Two brackets, right-angled triangles with the upright side on the right, hanging thick + 22 px
  // below the shelf's top edge.
  for (float bx : {left + 14.0f, right - 22.0f}) {
    Fill(scene, int(bx), int(row), int(bx + 9.0f), int(row + thick + 22.0f),
         Shape::Polygon({{bx, row}, {bx + 8.0f, row}, {bx + 8.0f, row + thick + 22.0f}}),
         [=](float, float) { return wood.Shade(-0.35f); });
  }
  // A lit strip, 3 px above row to 1 px below, is the board's top face seen from above.
  Fill(scene, int(left), int(row - 3.0f), int(right), int(row + 1.0f), [=, &scene](float x, float y) {
    return wood.Shade(0.18f + (scene.Noise().At(x / 30.0f, y) - 0.5f) * 0.1f);
  });
  // Boards 4000 px wide give the front one tone and grain running along the shelf.
  Fill(scene, int(left), int(row), int(right), int(row + thick),
       Boards(scene, wood.Shade(-0.08f), 4000.0f, true));
  Fill(scene, int(left), int(row + thick - 1.0f), int(right), int(row + thick),
       [=](float, float) { return wood.Shade(-0.4f); });
}

// A window: a frame around glass that shows the sky, a hill and a tree.
void Window(const Easel& scene, float left, float top, float right, float bottom, const Rgba& frame,
            bool night) {
  // Night swaps in a dark sky and ground and adds the moon below.
  const Rgba skyTop = night ? Rgba::Bytes(16, 22, 56) : Rgba::Bytes(120, 176, 230);
  const Rgba skyLow = night ? Rgba::Bytes(46, 58, 104) : Rgba::Bytes(214, 232, 244);
  Fill(scene, int(left), int(top), int(right), int(bottom), [=, &scene](float x, float y) {
    const float t = Clamp01((y - top) / (bottom - top));
    Rgba c = skyTop.Mix(skyLow, t);
    // The hill's top edge waves with x and covers the lowest 18 to 38 percent of the glass.
    const float hill = bottom - (bottom - top) * (0.28f + 0.1f * std::sin(x / 23.0f));
    if (y > hill)
      c = (night ? Rgba::Bytes(24, 40, 36) : Rgba::Bytes(104, 150, 80))
              .Shade((scene.Noise().At(x / 6.0f, y / 6.0f) - 0.5f) * 0.3f);
    return c;
  });
  if (night) {
    // The moon sits two thirds across and a third down the glass. Its halo, three radii wide, is
    // painted before the disc.
    const float mx = left + (right - left) * 0.66f;
    const float my = top + (bottom - top) * 0.3f;
    const float r = (right - left) * 0.12f;
    Fill(
        scene, int(mx - r * 3), int(my - r * 3), int(mx + r * 3), int(my + r * 3),
        [=](float x, float y) { return Clamp01(1.0f - std::hypot(x - mx, y - my) / (r * 3.0f)) * 0.35f; },
        [](float, float) { return Rgba::Bytes(200, 210, 240); });
    Fill(scene, int(mx - r) - 2, int(my - r) - 2, int(mx + r) + 3, int(my + r) + 3, Shape::Circle(mx, my, r),
         [](float, float) { return Rgba::Bytes(246, 242, 214); });
  }
  // Frame bars are 4.5 percent of the glass width but never under 5 px.
  const float bar = std::max(5.0f, (right - left) * 0.045f);
  const auto frameShade = [frame](float, float) { return frame; };
  const float cx = (left + right) * 0.5f;
  const float cy = (top + bottom) * 0.5f;
  // One pass draws the border, a bar width around the glass, and the cross through the centre.
  Fill(
      scene, int(left - bar), int(top - bar), int(right + bar), int(bottom + bar),
      [=](float x, float y) {
        const bool edge = x < left || x > right || y < top || y > bottom;
        const bool cross = std::fabs(x - cx) < bar * 0.5f || std::fabs(y - cy) < bar * 0.5f;
        return edge || cross ? 1.0f : 0.0f;
      },
      frameShade);
  // The glass's sheen.
  Fill(
      scene, int(left), int(top), int(right), int(bottom),
      [=](float x, float y) {
        // A faint diagonal band of white. Its strength is 0.12 on the line where (x - left) -
        // 0.7(y - top) is 30, and it falls to nothing 24 px either side.
        return Clamp01(0.12f - std::fabs((x - left) - (y - top) * 0.7f - 30.0f) / 200.0f);
      },
      [](float, float) { return Rgba::Bytes(255, 255, 255); });
}

// A flat top seen from above (a table, a worktop, a bench): between depths
// near and far at height, from x left to right at the far edge (widening
// toward the eye), with its front edge thick metres deep.
void Top(const Easel& scene, const Camera& camera, float height, float nearDepth, float farDepth,
         float halfWidth, float centre, float thick, const Rgba& wood, bool cloth) {
  // The top's back and front edges go at the rows of its height at far and near depth. Each
  // half-width in pixels is halfWidth × focal / depth, so the front is wider. With focal 500, 3 m
  // at 2 m depth is 750 px, past both scene edges.
  const float back = camera.Row(height, farDepth);
  const float front = camera.Row(height, nearDepth);
  const float frontHalf = halfWidth * camera.focal / nearDepth;
  const float backHalf = halfWidth * camera.focal / farDepth;
  const std::vector<Point2> quad = {{centre - backHalf, back},
                                    {centre + backHalf, back},
                                    {centre + frontHalf, front},
                                    {centre - frontHalf, front}};
  Fill(scene, int(centre - frontHalf) - 2, int(back) - 2, int(centre + frontHalf) + 3, int(front) + 3,
       Shape::Polygon(quad), [&scene, camera, height, wood, cloth](float x, float y) {
         // Pixel to depth and sideways metres, as in FloorBoards, but measured at the top's
         // height, not the floor.
         const float depth = camera.DepthAt(std::max(y, camera.horizon + 1.0f), height);
         const float across = (x - kW * 0.5f) * depth / camera.focal;
         if (cloth) {
           const float n = scene.Noise().Fractal(across * 20.0f, depth * 8.0f, 3) - 0.5f;
           return wood.Shade(n * 0.08f - (depth - 1.0f) * 0.06f);
         }
         // Wooden tops have planks 0.16 m wide with a 1.2 px dark seam. Both wood and cloth darken
         // with depth past 1 m.
         const float index = std::floor(across / 0.16f);
         const float u = (across - index * 0.16f) * camera.focal / depth;
         const float grain = scene.Noise().Fractal(across * 30.0f + index * 5.0f, depth * 2.0f, 3) - 0.5f;
         return wood.Shade(grain * 0.25f + (u < 1.2f ? -0.3f : 0.0f) - (depth - 1.0f) * 0.08f);
       });
  // The front edge is thick metres drawn at the near depth's scale, shading from -0.18 at its top
  // to -0.33 at its bottom.
  const float edge = thick * camera.focal / nearDepth;
  Fill(scene, int(centre - frontHalf) - 2, int(front), int(centre + frontHalf) + 3, int(front + edge) + 1,
       Shape::Polygon({{centre - frontHalf, front},
                       {centre + frontHalf, front},
                       {centre + frontHalf, front + edge},
                       {centre - frontHalf, front + edge}}),
       [wood, front, edge](float, float y) { return wood.Shade(-0.18f - 0.15f * (y - front) / edge); });
}

// A soft pool of light: everything further from (cx, cy) than radius dims.
void Dim(const Easel& scene, float cx, float cy, float radius, float strength, const Rgba& dark) {
  // Covers the whole picture height and width, margins included, so it must run after everything
  // it should darken.
  Fill(
      scene, scene.Left(), 0, scene.Right(), int(kH),
      [=](float x, float y) {
        const float dx = x - cx;
        // Stretching y by 1.2 makes the lit pool wider than tall.
        const float dy = (y - cy) * 1.2f;
        const float d = std::sqrt(dx * dx + dy * dy) / radius;
        // Inside 0.4 radius there is no dimming. Full strength comes at 1.4 radius. At exactly one
        // radius the coverage is 0.6 × strength.
        return Clamp01(d - 0.4f) * strength;
      },
      [dark](float, float) { return dark; });
}

// A row of things at the back of a shelf standing on row, drawn at ppm
// pixels per metre: jars of preserves, tins of paint and nails, or books.
enum class Goods { Jars, Tins, Books };
// Widths and heights are drawn in metres and scaled by ppm. Every item takes its draws from the
// scene's shared sequence, so how many items fit changes the sequence for everything painted
// after.
void ShelfRow(const Easel& scene, float left, float right, float row, float ppm, Goods kind) {
  static const Rgba kColours[] = {Rgba::Bytes(180, 60, 50),  Rgba::Bytes(210, 150, 50),
                                  Rgba::Bytes(90, 120, 60),  Rgba::Bytes(70, 90, 150),
                                  Rgba::Bytes(150, 80, 120), Rgba::Bytes(200, 190, 160),
                                  Rgba::Bytes(110, 70, 40),  Rgba::Bytes(60, 130, 130)};
  // Items are laid from left to right. x is the left edge of the next one.
  float x = left;
  while (x < right) {
    Rng& rng = scene.Random();
    // Books are 2.5 to 5 cm wide and 17 to 25 cm tall. Jars and tins are 7 to 11 cm wide and 9 to
    // 15 cm tall.
    const float w = (kind == Goods::Books ? rng.Range(0.025f, 0.05f) : rng.Range(0.07f, 0.11f)) * ppm;
    const float h = (kind == Goods::Books ? rng.Range(0.17f, 0.25f) : rng.Range(0.09f, 0.15f)) * ppm;
    // The row stops at the first item that would pass right, after its width and height were
    // already drawn.
    if (x + w > right) break;
    // About one jar or tin slot in four stays empty, a gap as wide as the skipped item. Books
    // never leave gaps.
    if (kind != Goods::Books && rng.Chance(0.25f)) {
      x += w;
      continue;
    }
    const Rgba colour = kColours[rng.Index(8)];
    const float top = row - h;
    const float l = x;
    const float r = x + w;
    switch (kind) {
      case Goods::Jars: {
        // The lid is 16 percent of the jar's height but never under 3 px. The body starts below
        // it.
        const float lid = std::max(3.0f, h * 0.16f);
        Fill(scene, int(l), int(top), int(r) + 1, int(row) + 1,
             Shape::RoundedRect(l, top + lid, r, row, w * 0.2f), [=](float px, float) {
               const float u = (px - l) / w;
               return colour.Shade(0.25f - std::fabs(u - 0.35f) * 0.6f)
                   .Mix(Rgba::Bytes(240, 240, 230), u < 0.2f ? 0.3f : 0.0f);
             });
        Fill(scene, int(l), int(top), int(r) + 1, int(top + lid) + 1,
             Shape::RoundedRect(l + 1.0f, top, r - 1.0f, top + lid, 1.5f),
             [=](float, float) { return Rgba::Bytes(200, 170, 90); });
        // A label from 45 to 70 percent of the height, inset 15 percent of the width on each side.
        Fill(scene, int(l), int(top + h * 0.45f), int(r) + 1, int(top + h * 0.7f),
             Shape::RoundedRect(l + w * 0.15f, top + h * 0.45f, r - w * 0.15f, top + h * 0.7f, 1.0f),
             [](float, float) { return Rgba::Bytes(244, 236, 214); });
        break;
      }
      case Goods::Tins: {
        Fill(scene, int(l), int(top), int(r) + 1, int(row) + 1, Shape::RoundedRect(l, top, r, row, 1.5f),
             [=](float px, float py) {
               const float u = (px - l) / w;
               // A coloured label band from 30 to 80 percent of the height, bare metal above and
               // below it, and a darker rim along the top 2 px.
               const bool label = py > top + h * 0.3f && py < top + h * 0.8f;
               const Rgba c = label ? colour : Rgba::Bytes(170, 170, 176);
               return c.Shade(0.2f - std::fabs(u - 0.3f) * 0.5f - (py < top + 2.0f ? 0.2f : 0.0f));
             });
        break;
      }
      case Goods::Books: {
        Fill(scene, int(l), int(top), int(r) + 1, int(row) + 1,
             Shape::RoundedRect(l, top, r - 0.6f, row, 0.8f), [=](float px, float py) {
               const float u = (px - l) / w;
               // Two 3 px gold bands sit at 20 and 80 percent of the spine's height. Its right
               // edge is pulled in 0.6 px so tightly packed books stay apart.
               const bool band =
                   std::fabs(py - (top + h * 0.2f)) < 1.5f || std::fabs(py - (top + h * 0.8f)) < 1.5f;
               return (band ? Rgba::Bytes(220, 190, 90) : colour).Shade(0.15f - std::fabs(u - 0.4f) * 0.5f);
             });
        break;
      }
    }
    // Jars and tins get a 1 to 4 px gap. Books touch.
    x += w + (kind == Goods::Books ? 0.0f : rng.Range(1.0f, 4.0f));
  }
}

// A cloth lying flat (a towel, a rug, a blanket) between the given depths
// and from across metres left to right of the middle, striped or checked.
void Cloth(const Easel& scene, const Camera& camera, float nearDepth, float farDepth, float fromX, float toX,
           const Rgba& a, const Rgba& b, bool checked) {
  // at() maps a floor point (metres from the middle, depth) to the picture. The four corners form
  // the cloth's outline in perspective.
  const float cx = kW * 0.5f;
  const auto at = [&](float x, float depth) {
    return Point2{cx + x * camera.focal / depth, camera.Row(0.0f, depth)};
  };
  const std::vector<Point2> quad = {at(fromX, farDepth), at(toX, farDepth), at(toX, nearDepth),
                                    at(fromX, nearDepth)};
  // The corners' bounding box limits the fill to the cloth.
  float l = kW, t = kH, r = 0.0f, btm = 0.0f;
  for (const Point2& p : quad) {
    l = std::min(l, p.x), r = std::max(r, p.x), t = std::min(t, p.y), btm = std::max(btm, p.y);
  }
  Fill(scene, int(l) - 2, int(t) - 2, int(r) + 3, int(btm) + 3, Shape::Polygon(quad),
       [&scene, camera, cx, a, b, checked, fromX, nearDepth](float x, float y) {
         const float depth = camera.DepthAt(std::max(y, camera.horizon + 1.0f), 0.0f);
         // across is measured from the cloth's left edge, so its first stripe starts at that edge.
         const float across = (x - cx) * depth / camera.focal - fromX;
         const float along = depth - nearDepth;
         // Stripes are 0.15 m wide, every 0.3 m across. The checks cross them with the same
         // pattern along the depth.
         const bool stripe = std::fmod(across, 0.3f) < 0.15f;
         const bool other = std::fmod(along, 0.3f) < 0.15f;
         // Checked cloths take colour a where exactly one of the two patterns is on.
         const Rgba c = checked ? (stripe != other ? a : b) : (stripe ? a : b);
         return c.Shade((scene.Noise().Fractal(x / 4.0f, y / 4.0f, 3) - 0.5f) * 0.12f);
       });
}

void PaintKitchen(const Easel& scene, const Level& level) {
  // Surfaces are read by fixed index, so a kitchen level must list them in this order: high shelf,
  // low shelf, worktop, table, sill.
  const Camera& cam = level.camera;
  const Surface& high = level.surfaces[0];
  const Surface& low = level.surfaces[1];
  const Surface& worktop = level.surfaces[2];
  const Surface& table = level.surfaces[3];
  const Surface& sill = level.surfaces[4];
  // The back wall stands at the high shelf's depth. Wall rows for shelves, sill and worktop are
  // all worked out there.
  const float wallDepth = high.nearDepth;
  const float worktopRow = cam.Row(worktop.height, wallDepth);
  // Plaster above, tiles behind the worktop.
  Fill(scene, scene.Left(), 0, scene.Right(), int(worktopRow) + 1, [&scene](float x, float y) {
    const float n = scene.Noise().Fractal(x / 7.0f, y / 7.0f, 4) - 0.5f;
    // A faint lighter stripe every 46 px gives the plaster a pattern.
    const float stripe = std::fabs(Frac(x / 46.0f) - 0.5f) < 0.06f ? 0.04f : 0.0f;
    return Rgba::Bytes(236, 222, 186).Shade(n * 0.1f + stripe);
  });
  // Tiles begin 40 px below the low shelf's row and go down to the worktop, over the plaster
  // painted above.
  const float tilesTop = cam.Row(low.height, wallDepth) + 40.0f;
  Fill(scene, scene.Left(), int(tilesTop), scene.Right(), int(worktopRow) + 1,
       [&scene, tilesTop](float x, float y) {
         const float s = 26.0f;
         const float u = Frac(x / s) * s;
         const float v = Frac((y - tilesTop) / s) * s;
         const float tone =
             (scene.Noise().At(std::floor(x / s) * 1.7f, std::floor((y - tilesTop) / s) * 2.9f) - 0.5f) *
             0.1f;
         if (u < 1.5f || v < 1.5f) return Rgba::Bytes(180, 176, 160);
         // Tiles 26 px square. Each tile whose column and row indices add up to a multiple of 7 is
         // blue.
         const bool blue = (int(std::floor(x / s)) + int(std::floor((y - tilesTop) / s))) % 7 == 0;
         return (blue ? Rgba::Bytes(120, 160, 190) : Rgba::Bytes(238, 240, 232))
             .Shade(tone + (u < 4 || v < 4 ? 0.06f : 0.0f));
       });
  // Window and sill.
  const float sillRow = cam.Row(sill.height, wallDepth);
  // The window fills the sill's span less 18 px each side, from row 88 down to 10 px above the
  // sill.
  Window(scene, float(sill.left) + 18.0f, 88.0f, float(sill.right) - 18.0f, sillRow - 10.0f,
         Rgba::Bytes(244, 244, 236), false);
  Fill(scene, sill.left, int(sillRow) - 5, sill.right, int(sillRow) + 8,
       [](float, float y) { return Rgba::Bytes(246, 246, 240).Shade(y < 0 ? 0.0f : -0.02f); });
  Shelf(scene, float(sill.left) - 4.0f, float(sill.right) + 4.0f, sillRow, 9.0f, Rgba::Bytes(236, 232, 222));
  // Shelves.
  for (const Surface* s : {&high, &low}) {
    // Jars stand 2 px above each shelf's row, drawn at 90 percent of the wall's scale.
    const float row = cam.Row(s->height, wallDepth);
    Shelf(scene, float(s->left) - 8.0f, float(s->right) + 8.0f, row, 12.0f, Rgba::Bytes(170, 112, 62));
    ShelfRow(scene, float(s->left), float(s->right), row - 2.0f, cam.PixelsPerMetre(wallDepth) * 0.9f,
             Goods::Jars);
  }
  // Worktop and the cupboards under it.
  const float worktopFront = worktop.nearDepth - 0.28f;
  // The worktop's front edge is 0.28 m nearer than its surface's near depth. The cupboard fronts
  // fill everything below it.
  const float front = cam.Row(worktop.height, worktopFront);
  Fill(scene, scene.Left(), int(front), scene.Right(), int(kH), [&scene, front](float x, float y) {
    // Cupboard doors 150 px wide with 3 px dark edges, a handle groove at the middle below front +
    // 30, and a drawer rail across the top 22 px.
    const float door = Frac(x / 150.0f) * 150.0f;
    const Rgba paint =
        Rgba::Bytes(120, 150, 120).Shade((scene.Noise().Fractal(x / 9.0f, y / 9.0f, 3) - 0.5f) * 0.1f);
    if (door < 3.0f || door > 147.0f) return paint.Shade(-0.35f);
    if (door > 10.0f && door < 140.0f && y > front + 30.0f && std::fabs(door - 75.0f) < 3.0f)
      return paint.Shade(-0.2f);
    if (y < front + 22.0f) return paint.Shade(y > front + 20.0f ? -0.3f : 0.05f);
    return paint;
  });
  // Laid after the cupboards, the worktop reaches back to the wall and 3 m each side of the
  // middle, wider than the picture.
  Top(scene, cam, worktop.height, worktopFront, wallDepth, 3.0f, kW * 0.5f, 0.04f, Rgba::Bytes(196, 176, 146),
      false);
  // Knobs on the drawers.
  for (float x = 75.0f - 150.0f * std::ceil(float(scene.origin) / 150.0f); x < float(scene.Right());
       x += 150.0f) {
    // Knobs sit at scene x 75 + 150k, the middle of each door. The loop starts at or left of
    // Left(): with origin 170 it starts at -225.
    Fill(scene, int(x) - 6, int(front) + 4, int(x) + 7, int(front) + 17,
         Shape::Circle(x, front + 11.0f, 4.0f), [](float, float) { return Rgba::Bytes(220, 200, 140); });
  }
  // The table in front, under a cloth.
  const float tableBack = cam.Row(table.height, table.farDepth + 0.08f);
  // Dark ground under the table from its back row down, darkening below row 500. The clothed top,
  // painted next, covers most of it.
  Fill(scene, scene.Left(), int(tableBack), scene.Right(), int(kH),
       [](float, float y) { return Rgba::Bytes(70, 52, 40).Shade(-Clamp01((y - 500.0f) / 200.0f) * 0.4f); });
  Top(scene, cam, table.height, table.nearDepth - 0.1f, table.farDepth + 0.08f, 1.4f, kW * 0.5f, 0.05f,
      Rgba::Bytes(226, 214, 190), true);
  Dim(scene, 150.0f, 200.0f, 620.0f, 0.35f, Rgba::Bytes(60, 40, 20));
}

// Surfaces by index: tool board, high shelf, low shelf, bench.
void PaintShed(const Easel& scene, const Level& level) {
  const Camera& cam = level.camera;
  const Surface& board = level.surfaces[0];
  const Surface& high = level.surfaces[1];
  const Surface& low = level.surfaces[2];
  const Surface& bench = level.surfaces[3];
  const float wallDepth = board.nearDepth;
  Fill(scene, scene.Left(), 0, scene.Right(), int(kH), Boards(scene, Rgba::Bytes(150, 112, 72), 38.0f, true));
  // A small window high on the wall.
  Window(scene, 268.0f, 40.0f, 372.0f, 118.0f, Rgba::Bytes(110, 80, 50), false);
  // The tool board: a panel with rows of holes.
  const float top = cam.Row(board.hangTop, wallDepth) - 12.0f;
  // The tool board runs from 12 px above the row of its hanging top down to the bench's row.
  const float bottom = cam.Row(bench.height, wallDepth);
  Fill(scene, board.left - 8, int(top), board.right + 8, int(bottom), [&scene, top](float x, float y) {
    const float u = Frac(x / 16.0f) * 16.0f - 8.0f;
    const float v = Frac((y - top) / 16.0f) * 16.0f - 8.0f;
    const Rgba panel =
        Rgba::Bytes(196, 164, 118).Shade((scene.Noise().Fractal(x / 20.0f, y / 5.0f, 3) - 0.5f) * 0.12f);
    // Holes are 2 px in radius on a 16 px grid.
    return u * u + v * v < 4.0f ? panel.Shade(-0.55f) : panel;
  });
  Fill(
      scene, board.left - 8, int(top), board.right + 8, int(bottom),
      [=](float x, float y) {
        return std::min({x - board.left + 8.0f, board.right + 8.0f - x, y - top, bottom - y}) < 3.0f ? 1.0f
                                                                                                     : 0.0f;
      },
      [](float, float) { return Rgba::Bytes(110, 78, 44); });
  for (const Surface* s : {&high, &low}) {
    const float row = cam.Row(s->height, wallDepth);
    Shelf(scene, float(s->left) - 8.0f, float(s->right) + 8.0f, row, 11.0f, Rgba::Bytes(128, 90, 52));
    ShelfRow(scene, float(s->left), float(s->right), row - 2.0f, cam.PixelsPerMetre(wallDepth) * 0.9f,
             Goods::Tins);
  }
  // Under the bench: the floor in its shadow.
  const float floorRow = cam.Row(0.0f, wallDepth);
  // The floor is painted after the wall, board and shelves, so it covers them below the wall's
  // foot. The bench top then covers the floor.
  Fill(scene, scene.Left(), int(floorRow), scene.Right(), int(kH),
       FloorBoards(scene, cam, Rgba::Bytes(120, 96, 70), 0.2f));
  Fill(
      scene, scene.Left(), int(floorRow) - 6, scene.Right(), int(floorRow) + 2,
      [](float, float) { return 1.0f; }, [](float, float) { return Rgba::Bytes(70, 50, 30); });
  Top(scene, cam, bench.height, bench.nearDepth - 0.12f, bench.farDepth + 0.1f, 3.2f, kW * 0.5f, 0.07f,
      Rgba::Bytes(186, 146, 96), false);
  // Tins along the bench's back, from x 24 to 200, at the bench's far-depth scale.
  ShelfRow(scene, 24.0f, 200.0f, cam.Row(bench.height, bench.farDepth + 0.08f),
           cam.PixelsPerMetre(bench.farDepth) * 0.9f, Goods::Tins);
  // The bench's legs.
  const float benchFront =
      cam.Row(bench.height, bench.nearDepth - 0.12f) + 0.07f * cam.focal / (bench.nearDepth - 0.12f);
  // The legs hang from the bench front's lower edge, the top's front row plus its 0.07 m
  // thickness, down to the picture's bottom.
  for (float x : {40.0f, 590.0f}) {
    Fill(scene, int(x) - 14, int(benchFront), int(x) + 14, int(kH), [](float x2, float) {
      return Rgba::Bytes(120, 84, 48).Shade(Frac(x2 / 28.0f) < 0.2f ? -0.3f : 0.0f);
    });
  }
  Dim(scene, 320.0f, 80.0f, 640.0f, 0.45f, Rgba::Bytes(40, 26, 14));
}

// The hut on stilts standing on the sand in box (its foot the box's
// bottom), painted as the landscapes paint it through an eye that sees the
// sand as the camera does, then laid over the scene.
void StiltHut(const Easel& scene, const Camera& cam, const SeekPictures::Box& b) {
  // The hut's foot is 2 px above the box's bottom, and the box's height sets its size.
  const float foot = float(b.y + b.h) - 2.0f;
  // The canvas is the scene's size and shares its horizon, eye and light, so the landscapes draw
  // the hut at the scale of this camera's sand.
  Land::Canvas canvas(int(kW), int(kH), 0x5A7u, cam.horizon, cam.eye, scene.Light(),
                      Rgba::Bytes(222, 232, 236), nullptr);
  // On the ground, pixels per metre at a row is (row - horizon) / eye. With foot 500, horizon 200,
  // eye 1.5 and a box 202 px tall, that is 200 px per metre and the hut is 1.0 m tall.
  const float metres = float(b.h - 2) / (foot - cam.horizon) * cam.eye;
  Land::PaintStiltHut(canvas, float(b.x) + float(b.w) * 0.5f, foot, metres);
  // Laid at the picture's scene column, the canvas spans the scene only, not the margins.
  scene.Picture().Draw(canvas.Picture(), scene.origin, 0);
}

void PaintBeach(const Easel& scene, const Level& level) {
  const Camera& cam = level.camera;
  const Surface& sand = level.surfaces[0];
  // The shoreline sits at the ground row 3 m past the sand's far depth.
  const float shore = cam.Row(0.0f, sand.farDepth + 3.0f);
  scene.PaintSky(cam.horizon, Rgba::Bytes(92, 150, 214), Rgba::Bytes(222, 232, 236));
  // A headland far off on the right.
  Fill(
      scene, 380, int(cam.horizon) - 40, scene.Right(), int(cam.horizon) + 1,
      [=](float x, float y) {
        // The headland's ridge climbs 30 px over x 400 to 520 and wobbles 4 px. Clamp01(y - ridge)
        // softens its top edge to about one pixel.
        const float ridge = cam.horizon - 30.0f * Clamp01((x - 400.0f) / 120.0f) + 4.0f * std::sin(x / 13.0f);
        return Clamp01(y - ridge);
      },
      [&scene](float x, float y) {
        return Rgba::Bytes(120, 130, 120)
            .Shade((scene.Noise().Fractal(x / 6.0f, y / 6.0f, 3) - 0.5f) * 0.25f);
      });
  // The sea, calmer and paler far off, with glints.
  Fill(scene, scene.Left(), int(cam.horizon), scene.Right(), int(shore) + 2,
       [&scene, cam, shore](float x, float y) {
         // The sea is paler at the horizon and deeper toward the shore. Wave crests above 0.93 are
         // lit as glints.
         const float t = Clamp01((y - cam.horizon) / (shore - cam.horizon));
         const Rgba sea = Rgba::Bytes(110, 160, 196).Mix(Rgba::Bytes(40, 120, 150), t);
         const float wave = std::sin(y * 2.1f + scene.Noise().At(x / 30.0f, y / 3.0f) * 8.0f);
         return sea.Shade(wave * 0.08f + (wave > 0.93f ? 0.3f : 0.0f));
       });
  // Foam where the waves come in, wet sand behind it, dry sand up the beach.
  Fill(
      scene, scene.Left(), int(shore) - 3, scene.Right(), int(kH),
      [=](float x, float y) { return Clamp01(y - (shore + 2.0f * std::sin(x / 37.0f))); },
      [&scene, cam, shore](float x, float y) {
        // The sand uses the same pixel-to-depth mapping as the floors, so its noise and ripples
        // grow nearer the eye.
        const float depth = cam.DepthAt(std::max(y, cam.horizon + 1.0f), 0.0f);
        const float across = (x - kW * 0.5f) * depth / cam.focal;
        const float n = scene.Noise().Fractal(across * 6.0f, depth * 6.0f, 4) - 0.5f;
        const float ripple = std::sin(depth * 9.0f + scene.Noise().At(across, depth) * 4.0f);
        // Wet sand fades out over 26 px up from the shoreline, and a foam band 4 ± 2 px deep lies
        // right at it.
        const float wet = Clamp01(1.0f - (y - shore) / 26.0f);
        Rgba c = Rgba::Bytes(232, 210, 160).Mix(Rgba::Bytes(176, 150, 110), wet * 0.8f);
        if (y - shore < 4.0f + 2.0f * std::sin(x / 11.0f)) c = Rgba::Bytes(246, 246, 240);
        return c.Shade(n * 0.16f + ripple * 0.03f);
      });
  // Pebbles and shells, small and many, painted into the sand.
  for (int i = 0; i < 90; ++i) {
    // Ninety pebbles placed only across the scene's width, drawing from the scene's shared
    // sequence.
    const float depth = scene.Random().Range(sand.nearDepth, sand.farDepth);
    const float y = cam.Row(0.0f, depth);
    const float x = scene.Random().Range(0.0f, kW);
    const float r = scene.Random().Range(0.02f, 0.05f) * cam.PixelsPerMetre(depth);
    const Rgba tone = scene.Random().Chance(0.5f) ? Rgba::Bytes(150, 140, 130) : Rgba::Bytes(236, 220, 210);
    Fill(scene, int(x - r) - 2, int(y - r) - 2, int(x + r) + 3, int(y + r) + 3,
         Shape::Ellipse(x, y, r, r * 0.6f), [=](float, float py) { return tone.Shade((y - py) / r * 0.2f); });
  }
  // The sand past the scene's edges has its pebbles too, from a sequence
  // of their own, so the scene's own stay as they are.
  Rng more(level.seed * 7u + 3u);
  // The margins are [Left, 0) and [kW, Right), one pebble per 7 px. A 170 px margin gets 24. With
  // no margin both ranges are empty and nothing is drawn, so the scene's shared draws stay the
  // same whatever the picture's width.
  for (const auto& [from, to] :
       {std::pair<float, float>{float(scene.Left()), 0.0f}, {kW, float(scene.Right())}}) {
    for (int i = 0; i < int((to - from) / 7.0f); ++i) {
      const float depth = more.Range(sand.nearDepth, sand.farDepth);
      const float y = cam.Row(0.0f, depth);
      const float x = more.Range(from, to);
      const float r = more.Range(0.02f, 0.05f) * cam.PixelsPerMetre(depth);
      const Rgba tone = more.Chance(0.5f) ? Rgba::Bytes(150, 140, 130) : Rgba::Bytes(236, 220, 210);
      Fill(scene, int(x - r) - 2, int(y - r) - 2, int(x + r) + 3, int(y + r) + 3,
           Shape::Ellipse(x, y, r, r * 0.6f),
           [=](float, float py) { return tone.Shade((y - py) / r * 0.2f); });
    }
  }
  // Two towels on the sand and a windbreak.
  Cloth(scene, cam, 2.6f, 3.9f, -1.55f, -0.75f, Rgba::Bytes(220, 70, 60), Rgba::Bytes(245, 240, 230), false);
  // The towels are painted before the solids, so a windbreak laid over them covers them.
  Cloth(scene, cam, 4.2f, 5.8f, 0.5f, 1.3f, Rgba::Bytes(60, 120, 200), Rgba::Bytes(250, 220, 80), false);
  for (const SeekPictures::Solid& solid : level.solids) {
    const SeekPictures::Box& b = solid.box;
    // A hut is painted through the landscapes. Any other solid is a windbreak.
    if (solid.hut) {
      StiltHut(scene, cam, b);
      continue;
    }
    Fill(scene, b.x, b.y, b.x + b.w, b.y + b.h, [&scene, b](float x, float y) {
      // The windbreak has a 4 px pole every 60 px, 10 px stripes, a fold shading with a 60 px
      // period, and a darkening toward its foot.
      const bool pole = Frac((x - b.x) / 60.0f) * 60.0f < 4.0f;
      if (pole) return Rgba::Bytes(150, 110, 70);
      const bool stripe = Frac((x - b.x) / 20.0f) < 0.5f;
      const float fold = std::sin((x - b.x) / 60.0f * 6.2832f) * 0.12f;
      return (stripe ? Rgba::Bytes(40, 150, 120) : Rgba::Bytes(246, 244, 236))
          .Shade(fold + (scene.Noise().At(x / 5.0f, y / 5.0f) - 0.5f) * 0.08f - (y - b.y) / b.h * 0.1f);
    });
    // The shadow is as wide as the box and sits at its foot.
    scene.Shadow(b.x + b.w * 0.5f, float(b.y + b.h), float(b.w), 0.3f);
  }
  // Two starfish.
  for (const auto& [x, depth] : {std::pair<float, float>{90.0f, 2.3f}, {520.0f, 5.0f}}) {
    // Two starfish at fixed places and depths, each 0.1 m in radius at its depth's scale.
    const float y = cam.Row(0.0f, depth);
    const float r = 0.1f * cam.PixelsPerMetre(depth);
    Fill(scene, int(x - r) - 2, int(y - r) - 2, int(x + r) + 3, int(y + r) + 3,
         Shape::Polygon(Shape::StarPoints(x, y, 5, r, r * 0.42f)),
         [](float, float) { return Rgba::Bytes(226, 120, 70); });
  }
}

void PaintAttic(const Easel& scene, const Level& level) {
  // Surfaces by index: floor, tie beam, shelf, chest, peg rail.
  const Camera& cam = level.camera;
  const Surface& floor = level.surfaces[0];
  const Surface& beam = level.surfaces[1];
  const Surface& shelf = level.surfaces[2];
  // The gable wall stands 0.15 m behind the floor's far depth. The wall runs from the top down to
  // its foot there.
  const float wallDepth = floor.farDepth + 0.15f;
  const float floorRow = cam.Row(0.0f, wallDepth);
  // The gable wall of boards, with a round window.
  Fill(scene, scene.Left(), 0, scene.Right(), int(floorRow) + 1,
       Boards(scene, Rgba::Bytes(170, 128, 84), 30.0f, false));
  // The round window, 40 px in radius, has a night sky and a moon. Its frame is a ring 38 to 48 px
  // out, with a 6 px cross inside 42 px.
  const float wx = 150.0f;
  const float wy = 88.0f;
  Fill(scene, int(wx) - 60, int(wy) - 60, int(wx) + 60, int(wy) + 60, Shape::Circle(wx, wy, 40.0f),
       [](float, float y) {
         return Rgba::Bytes(20, 28, 66).Mix(Rgba::Bytes(50, 64, 110), Clamp01((y - 48.0f) / 80.0f));
       });
  Fill(scene, int(wx) - 2, int(wy) - 40, int(wx) + 40, int(wy) + 2,
       Shape::Circle(wx + 16.0f, wy - 14.0f, 9.0f), [](float, float) { return Rgba::Bytes(244, 240, 210); });
  Fill(
      scene, int(wx) - 60, int(wy) - 60, int(wx) + 60, int(wy) + 60,
      [=](float x, float y) {
        const float d = std::hypot(x - wx, y - wy);
        return (std::fabs(d - 43.0f) < 5.0f ||
                (d < 42.0f && (std::fabs(x - wx) < 3.0f || std::fabs(y - wy) < 3.0f)))
                   ? 1.0f
                   : 0.0f;
      },
      [](float, float) { return Rgba::Bytes(96, 64, 36); });
  // The roof sloping down on both sides, its rafters.
  const auto roof = [](float x, float y) {
    // The roof covers the picture where either slope's value passes 0, with about a pixel of soft
    // edge. At row 260 the left slope reaches x 67 and the right starts at x 560. At row 0 they
    // reach x 168 and start at 456.
    return Clamp01(std::max(60.0f - x * 0.9f + (260.0f - y) * 0.35f, x - 560.0f + (260.0f - y) * 0.4f) /
                   1.0f);
  };
  Fill(scene, scene.Left(), 0, scene.Right(), int(floorRow), roof, [&scene](float x, float y) {
    // Rafters run slanted every 70 px along x + 0.6y and take 22 percent of each period.
    const float rafter = Frac((x + y * 0.6f) / 70.0f);
    const Rgba boards =
        Rgba::Bytes(120, 86, 56).Shade((scene.Noise().Fractal(x / 3.0f, y / 30.0f, 3) - 0.5f) * 0.25f);
    return rafter < 0.22f ? Rgba::Bytes(92, 62, 36).Shade(rafter < 0.03f ? -0.3f : 0.0f) : boards;
  });
  // The floor.
  Fill(scene, scene.Left(), int(floorRow), scene.Right(), int(kH),
       FloorBoards(scene, cam, Rgba::Bytes(150, 110, 70), 0.18f));
  // A dark strip along the wall's foot, over the floor's first rows.
  Fill(scene, scene.Left(), int(floorRow) - 4, scene.Right(), int(floorRow) + 1,
       [](float, float) { return Rgba::Bytes(80, 56, 34); });
  // The tie beam across.
  const float beamRow = cam.Row(beam.height, beam.nearDepth);
  // The beam sits at its height and near depth, 0.2 m thick at that depth's scale, with a lit 3 px
  // top edge and a lighter strip above for its top face.
  const float beamThick = 0.2f * cam.PixelsPerMetre(beam.nearDepth);
  Fill(scene, scene.Left(), int(beamRow), scene.Right(), int(beamRow + beamThick),
       [&scene, beamRow](float x, float y) {
         const float n = scene.Noise().Fractal(x / 40.0f, y / 2.0f, 3) - 0.5f;
         return Rgba::Bytes(124, 84, 48).Shade(n * 0.3f + (y < beamRow + 3.0f ? 0.15f : 0.0f));
       });
  Fill(scene, scene.Left(), int(beamRow - 4.0f), scene.Right(), int(beamRow + 1.0f),
       [](float, float) { return Rgba::Bytes(150, 106, 64); });
  // The peg rail on the wall, a peg for each thing that hangs there.
  const Surface& hooks = level.surfaces[4];
  // The rail's lower edge is the row of hangTop at the rail's depth. Its shadow strip goes first
  // so the rail, 10 px tall above that row, covers its top.
  const float railBottom = cam.Row(hooks.hangTop, hooks.nearDepth);
  const float pegRow = float(SeekPictures::PegRow(hooks, cam));
  Fill(
      scene, hooks.left - 14, int(railBottom) - 2, hooks.right + 14, int(railBottom) + 8,
      [](float, float) { return 1.0f; }, [](float, float) { return Rgba::Bytes(40, 26, 14, 90); });
  Fill(scene, hooks.left - 16, int(railBottom) - 10, hooks.right + 16, int(railBottom) + 1,
       [&scene, railBottom](float x, float y) {
         const float n = scene.Noise().Fractal(x / 30.0f, y / 2.0f, 3) - 0.5f;
         const float edge = y < railBottom - 8.0f ? 0.2f : (y > railBottom - 1.5f ? -0.3f : 0.0f);
         return Rgba::Bytes(132, 90, 52).Shade(n * 0.25f + edge);
       });
  // Each peg a turned knob standing out of the rail, its shadow on the
  // wall below and to the side.
  for (const int peg : SeekPictures::Pegs(hooks)) {
    const float px = float(peg);
    // The knob centre is 4.5 px, its radius, above PegRow, so the knob's lower edge is the row
    // from which things hang.
    const float cy = pegRow - 4.5f;
    Fill(scene, peg - 4, int(cy) - 3, peg + 10, int(pegRow) + 6, Shape::Circle(px + 3.0f, cy + 4.0f, 5.0f),
         [](float, float) { return Rgba::Bytes(40, 26, 14, 110); });
    Fill(scene, peg - 3, int(railBottom) - 4, peg + 4, int(cy) + 1,
         Shape::RoundedRect(px - 2.5f, railBottom - 4.0f, px + 2.5f, cy, 1.0f),
         [](float, float) { return Rgba::Bytes(96, 60, 32); });
    // The knob's highlight is set 1.5 px up and to the left of its centre.
    Fill(scene, peg - 6, int(cy) - 6, peg + 7, int(pegRow) + 2, Shape::Circle(px, cy, 4.5f),
         [px, cy](float x, float y) {
           const float light = Clamp01(1.0f - std::hypot(x - px + 1.5f, y - cy + 1.5f) / 4.5f);
           return Rgba::Bytes(120, 80, 44).Shade(light * 0.45f - 0.1f);
         });
  }
  const float shelfRow = cam.Row(shelf.height, shelf.nearDepth);
  // An old painting above the shelf.
  const float fl = float(shelf.left) + 40.0f;
  // The painting, 110 × 70 px inside an 8 px frame, starts 40 px in from the shelf's left end. Its
  // bottom is 42 px above the shelf's row.
  const float ft = shelfRow - 112.0f;
  Fill(scene, int(fl) - 8, int(ft) - 8, int(fl) + 118, int(ft) + 78, [&scene, fl, ft](float x, float y) {
    if (x < fl || x > fl + 110.0f || y < ft || y > ft + 70.0f)
      return Rgba::Bytes(150, 110, 40).Shade(std::fmod(x + y, 6.0f) < 2.0f ? 0.2f : -0.1f);
    const float t = (y - ft) / 70.0f;
    const float hill = 0.55f + 0.1f * std::sin((x - fl) / 14.0f);
    const Rgba c = t < hill
                       ? Rgba::Bytes(120, 150, 170).Mix(Rgba::Bytes(220, 200, 160), t / hill)
                       : Rgba::Bytes(80, 110, 60).Shade((scene.Noise().At(x / 4.0f, y / 4.0f) - 0.5f) * 0.3f);
    return c.Shade(-0.15f);
  });
  Shelf(scene, float(shelf.left) - 8.0f, float(shelf.right) + 8.0f, shelfRow, 10.0f,
        Rgba::Bytes(140, 98, 58));
  // Books fill the shelf's rightmost 70 px, at the shelf's own scale.
  ShelfRow(scene, float(shelf.right) - 70.0f, float(shelf.right), shelfRow - 1.0f,
           cam.PixelsPerMetre(shelf.nearDepth), Goods::Books);
  // A rug on the floor.
  Cloth(scene, cam, 2.4f, 3.6f, -0.2f, 1.2f, Rgba::Bytes(150, 50, 40), Rgba::Bytes(190, 140, 60), true);
  // Cobwebs in the roof's corners.
  struct Corner {
    // Each web's centre lies 40 px beyond its corner, out of the picture toward the side. Turn
    // mirrors the right-hand one. Only the half reaching in and within 85 px is drawn.
    float cx, cy, turn;
  };
  for (const Corner& corner : {Corner{60.0f, 0.0f, 0.0f}, Corner{570.0f, 0.0f, 1.0f}}) {
    const float cx = corner.cx;
    const float cy = corner.cy;
    const float turn = corner.turn;
    Fill(
        scene, int(cx) - 80, 0, int(cx) + 80, 90,
        [=](float x, float y) {
          const float dx = (turn > 0.5f ? cx - x : x - cx) + 40.0f;
          const float dy = y - cy;
          const float r = std::sqrt(dx * dx + dy * dy);
          const float a = std::atan2(dy, dx);
          if (r > 85.0f || dx < 0.0f) return 0.0f;
          // Spokes every 0.26 radians and rings every 14 px, at 0.35 coverage.
          const bool spoke = std::fabs(Frac(a / 0.26f) - 0.5f) > 0.46f;
          const bool ring = std::fabs(Frac(r / 14.0f) - 0.5f) > 0.44f;
          return spoke || ring ? 0.35f : 0.0f;
        },
        [](float, float) { return Rgba::Bytes(230, 230, 230); });
  }
  // The old chest.
  const Surface& chest = level.surfaces[3];
  const float chestTop = cam.Row(chest.height, chest.nearDepth);
  // The chest runs from its top's row down to the ground row 0.2 m nearer than its surface, its
  // front foot, with dark bands every 26 px.
  const float chestFoot = cam.Row(0.0f, chest.nearDepth - 0.2f);
  Fill(scene, chest.left - 6, int(chestTop), chest.right + 6, int(chestFoot),
       [&scene, chestTop](float x, float y) {
         const Rgba wood =
             Rgba::Bytes(118, 70, 40).Shade((scene.Noise().Fractal(x / 3.0f, y / 25.0f, 3) - 0.5f) * 0.3f);
         const float band = Frac((y - chestTop) / 26.0f);
         return band < 0.15f ? Rgba::Bytes(70, 60, 50) : wood;
       });
  // A 10 px lid edge above the chest. The lamp's Dim comes last of all, so it darkens everything
  // in the attic.
  Fill(scene, chest.left - 6, int(chestTop) - 10, chest.right + 6, int(chestTop) + 1,
       [](float, float) { return Rgba::Bytes(150, 96, 56); });
  // A warm lamp's light in the middle of the room.
  Dim(scene, 330.0f, 330.0f, 560.0f, 0.5f, Rgba::Bytes(30, 18, 10));
}

}  // namespace

// One light for each setting. A value outside the four cases falls through to a default
// SceneLight.
SceneLight SeekSettings::Light(SeekPictures::Setting setting) {
  switch (setting) {
    case SeekPictures::Setting::Kitchen:
      return SceneLight{Rgba::Bytes(255, 246, 228), 0.6f, 0.25f, 0.04f};
    case SeekPictures::Setting::Shed:
      return SceneLight{Rgba::Bytes(250, 236, 210), 0.3f, 0.25f, 0.05f};
    case SeekPictures::Setting::Beach:
      return SceneLight{Rgba::Bytes(255, 252, 240), -0.5f, 0.3f, 0.04f};
    case SeekPictures::Setting::Attic:
      return SceneLight{Rgba::Bytes(250, 226, 190), 0.2f, 0.3f, 0.06f};
  }
  return SceneLight{};
}

// The colour of a drift over an object's foot: the beach and the shed each have their own, and
// every other setting shares one.
Rgba SeekSettings::Drift(SeekPictures::Setting setting) {
  switch (setting) {
    case SeekPictures::Setting::Beach:
      return Rgba::Bytes(228, 206, 156);
    case SeekPictures::Setting::Shed:
      return Rgba::Bytes(214, 184, 130);
    default:
      return Rgba::Bytes(150, 130, 110);
  }
}

// Paints the level's setting into picture, the scene's x 0 at column origin. A setting not listed
// paints nothing.
void SeekSettings::Paint(Scene& picture, const SeekPictures::Level& level, int origin) {
  const Easel scene{picture, origin};
  switch (level.setting) {
    case SeekPictures::Setting::Kitchen:
      PaintKitchen(scene, level);
      break;
    case SeekPictures::Setting::Shed:
      PaintShed(scene, level);
      break;
    case SeekPictures::Setting::Beach:
      PaintBeach(scene, level);
      break;
    case SeekPictures::Setting::Attic:
      PaintAttic(scene, level);
      break;
  }
}

}  // namespace Datagen
