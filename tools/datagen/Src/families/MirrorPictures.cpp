/*
 * Builds four spot-the-difference levels as pictures, plus their level files, interface images and
 * sounds. For each level, Make paints the level's back once and copies it. It then runs the
 * level's front over that copy once with no difference shown, giving the wide picture, and once
 * more for each difference with only that difference shown. It finds the pixels each picture
 * changes, crops those patches from the left half, and Fault checks them before anything is
 * written. Stage::Differ is where each front function decides, per difference, whether and how to
 * draw a thing. Indexes into Level::differences line up with made.reach, made.regions and
 * made.images.
 */
#include "families/MirrorPictures.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "Report.h"
#include "Staging.h"
#include "clipart/ClipArt.h"
#include "clipart/ObjectCatalog.h"
#include "clipart/XmlText.h"
#include "draw/Shape.h"
#include "synth/Waveform.h"

namespace Datagen {

namespace {

using namespace Land;
using C = MirrorPictures::Change;
using Thing = MirrorPictures::Thing;
using Stage = MirrorPictures::Stage;

// Seed handed to the sides waveform, the one sound here that calls AddNoise.
constexpr unsigned kSoundSeed = 0x3199;

// Builds a SceneLight from a byte colour and its side. fromLeft is signed: Snowman shifts its
// shadow by -fromLeft, and House and StoneWall compare its sign with the wall's side.
SceneLight Light(int r, int g, int b, float fromLeft, float contrast = 0.3f, float haze = 0.05f) {
  return SceneLight{Rgba::Bytes(r, g, b), fromLeft, contrast, haze};
}

// The same thing in other colours: each colour turned to its opposite on
// the colour wheel, its lightness kept, so greys and outlines stay.
Raster Recoloured(const Raster& drawing) {
  // Starts from a fresh raster of the same size and blends each recoloured pixel into it.
  Raster turned(drawing.Width(), drawing.Height());
  for (int y = 0; y < drawing.Height(); ++y) {
    for (int x = 0; x < drawing.Width(); ++x) {
      const Rgba c = drawing.At(x, y);
      // Fully transparent pixels are skipped and left as they are in the new raster.
      if (c.a <= 0.0f) continue;
      // max+min is twice the HSL lightness, so sum − c reflects each channel about it. For
      // example, (0.8, 0.2, 0.2) has sum 1.0 and becomes (0.2, 0.8, 0.8), while a grey (0.5, 0.5,
      // 0.5) stays the same.
      const float sum = std::max({c.r, c.g, c.b}) + std::min({c.r, c.g, c.b});
      turned.Blend(x, y, Rgba{sum - c.r, sum - c.g, sum - c.b, c.a});
    }
  }
  return turned;
}

// Draws the picture shifted by (−left, −top), so the picture's pixel (left, top) lands at (0, 0)
// of a width×height raster.
Raster Crop(const Raster& picture, int left, int top, int width, int height) {
  Raster part(width, height);
  part.Draw(picture, -left, -top);
  return part;
}

// A dry-stone wall across the ground from x0 to x1, its foot at foot,
// metres high, its stones in courses that shrink with the wall's height.
void StoneWall(Canvas& c, float x0, float x1, float foot, float metres, const Rgba& stone) {
  // s is taken as pixels per metre at this foot, so the wall's top is metres·s above it. Each
  // course is 0.2·s pixels tall but never under 3; for example, s = 40 gives 8-pixel courses.
  const float s = c.Scale(foot);
  const float top = foot - metres * s;
  const float course = std::max(3.0f, 0.2f * s);
  const float fromLeft = c.scene.Light().fromLeft;
  const ValueNoise& noise = c.Noise();
  const Rgba colour = c.Far(stone, foot);
  // The shadow is centred under the wall and runs 10 px past each end.
  c.scene.Shadow((x0 + x1) * 0.5f, foot + 2.0f, x1 - x0 + 20.0f, 0.25f);
  c.Picture().PaintIn(
      int(x0) - 2, int(top) - 4, int(x1) + 3, int(foot) + 2,
      Shape::RoundedRect(x0, top, x1, foot, course * 0.4f), [=, &noise](float x, float y) {
        // Course number counted down from the wall's top; it picks the stagger and the stone
        // length for that row.
        const int row = int((y - top) / course);
        // Rows are offset by 0, 0.7 and 1.4 courses in turn, so vertical joints never line up in
        // neighbouring rows.
        const float shift = float(row % 3) * course * 0.7f;
        // Every row gets its own stone length from noise sampled at the row number, so stones in a
        // row share one length.
        const float length = course * (1.4f + 0.6f * noise.At(float(row) * 3.1f, 0.5f));
        // The 1000·length term keeps fmod's argument positive for pixels left of x0, the paint box
        // starting 2 px before it, so u stays in [0, length).
        const float u = std::fmod(x - x0 + shift + 1000.0f * length, length);
        const float v = std::fmod(y - top, course);
        // Distance in pixels to the nearest joint. Vertical distances count 1.6 times, which makes
        // the horizontal beds thinner than the vertical joints.
        const float joint = std::min({u, length - u, v * 1.6f, (course - v) * 1.6f});
        const float n = noise.Fractal(x / 5.0f, y / 4.0f + 70.0f, 3) - 0.5f;
        // The stone index along the row, floor((x − x0 + shift)/length), matches the cells used
        // for u, so each stone gets one flat tone offset.
        const float tone =
            noise.At(std::floor((x - x0 + shift) / length) * 1.7f, float(row) * 2.3f + 40.0f) - 0.5f;
        // Brightens the top of each course by up to 0.06 and darkens its bottom by the same
        // amount.
        const float lit = (v / course - 0.5f) * -0.12f;
        // Pixels within 1.5 px of a joint are darkened, by up to 0.45 right on the joint.
        return colour.Shade(n * 0.3f + tone * 0.3f + lit - Clamp01(1.0f - joint / 1.5f) * 0.45f);
      });
  // The coping along its top, lit from the light's side.
  c.Picture().PaintIn(
      int(x0) - 3, int(top) - course, int(x1) + 4, int(top + course * 0.5f) + 2,
      Shape::RoundedRect(x0 - 2.0f, top - course * 0.6f, x1 + 2.0f, top + course * 0.4f, course * 0.4f),
      [=, &noise](float x, float y) {
        // The last term is +0.05·fromLeft at x0 and −0.05·fromLeft at x1, so the coping is lighter
        // toward the light's side.
        const float n = noise.Fractal(x / 4.0f, y / 3.0f + 90.0f, 3) - 0.5f;
        return colour.Shade(0.12f + n * 0.25f + (x - (x0 + x1) * 0.5f) / (x1 - x0) * -fromLeft * 0.1f);
      });
}

// Colours for House, each passed through c.Far at the house's foot. The fields after trim have
// defaults, so a brace list may stop early: {wall, roof, trim, true} gives a board-walled house
// with no snow, dark windows and depth 0.85.
struct HouseLook {
  Rgba wall, roof, trim;
  bool boards = false;  // walls of boards (a barn, a cabin), not plaster
  float snow = 0.0f;    // snow lying on the roof
  bool lit = false;     // lamps lit behind its windows
  float deep = 0.85f;   // how far its side runs back, in widths of its gable
};

// A house seen from its gable end, width metres across it, its walls walls
// metres tall, its foot at (x, foot); its side wall and the slope of its
// roof run back on the side given (1 right, -1 left).
void House(Canvas& c, float x, float foot, float width, float walls, const HouseLook& look, float side) {
  // w and h are the gable's width and wall height in pixels, and the roof rises 0.45·w above the
  // eaves. The side runs run pixels sideways (signed by side) and 0.1·w up the picture at its far
  // end.
  const float s = c.Scale(foot);
  const float w = width * s, h = walls * s, rise = w * 0.45f;
  const float run = w * look.deep * side, lift = -w * 0.1f;
  const float left = x - w * 0.5f, right = x + w * 0.5f, eave = foot - h, apex = eave - rise;
  // The gable corner where the side wall and roof slope begin.
  const float edge = side > 0.0f ? right : left;
  const float fromLeft = c.scene.Light().fromLeft;
  const ValueNoise& noise = c.Noise();
  const Rgba wall = c.Far(look.wall, foot), roof = c.Far(look.roof, foot), trim = c.Far(look.trim, foot);
  // Board width in pixels, at least 2. It is also used for plaster walls, but only to place seams,
  // which then count for nothing.
  const float board = std::max(2.0f, 0.22f * s);
  // Makes a shading function for a wall colour. Board walls get stronger noise and a seam that
  // darkens each pixel within 1 px of a board edge.
  const auto walling = [=, &noise](const Rgba& colour) {
    return [=, &noise](float px, float py) {
      const float n = noise.Fractal(px / 4.0f, py / 4.0f + 30.0f, 3) - 0.5f;
      // The 1000·board offset keeps fmod's argument positive for pixels left of the gable.
      const float u = std::fmod(px - left + 1000.0f * board, board);
      const float seam = look.boards ? Clamp01(1.0f - std::min(u, board - u)) : 0.0f;
      return colour.Shade(n * (look.boards ? 0.25f : 0.12f) - seam * 0.3f);
    };
  };
  c.scene.Shadow(x + run * 0.5f, foot + 2.0f, w + std::fabs(run) + 10.0f, 0.3f);
  // The side wall, turned from the light or toward it.
  const float sideShade = side * fromLeft > 0.0f ? -0.3f : 0.05f;
  const std::vector<Point2> sideWall = {
      {edge, foot}, {edge + run, foot + lift}, {edge + run, eave + lift}, {edge, eave}};
  c.Picture().PaintIn(int(std::min(edge, edge + run)) - 2, int(eave + lift) - 2,
                      int(std::max(edge, edge + run)) + 3, int(foot) + 3, Shape::Polygon(sideWall),
                      [=](float px, float py) { return walling(wall.Shade(sideShade))(px, py); });
  // Windows along the side wall.
  for (const float t : {0.3f, 0.7f}) {
    // Two windows, 30% and 70% of the way back, each raised by the same share of lift so they
    // follow the wall's slant.
    const float wx = edge + run * t, wy = eave + lift * t + h * 0.3f;
    // Window half-width follows |run|, so a house with deep = 0 gets zero-width windows.
    const float ww = std::fabs(run) * 0.12f, wh = h * 0.32f;
    // Lit houses get warm glass, the others dark glass.
    const Rgba glass = look.lit ? Rgba::Bytes(255, 206, 120) : Rgba::Bytes(60, 74, 96);
    // Each window is a trim frame 1.5 px larger all round, then the glass inside it.
    c.Picture().PaintIn(int(wx - ww) - 3, int(wy - 3), int(wx + ww) + 4, int(wy + wh) + 4,
                        Shape::RoundedRect(wx - ww - 1.5f, wy - 1.5f, wx + ww + 1.5f, wy + wh + 1.5f, 1.0f),
                        trim.Shade(sideShade));
    c.Picture().PaintIn(int(wx - ww) - 2, int(wy) - 2, int(wx + ww) + 3, int(wy + wh) + 3,
                        Shape::RoundedRect(wx - ww, wy, wx + ww, wy + wh, 0.5f), c.Far(glass, foot));
  }
  // The slope of the roof, in rows of tiles or shingles, snow over them.
  const Point2 low{edge, eave}, high{x, apex};
  // Length of the roof's edge from the eave corner to the apex, used to measure distance along
  // that edge.
  const float slope = std::hypot(high.x - low.x, high.y - low.y);
  const float tile = std::max(2.0f, 0.3f * s);
  // The slope overhangs the eave by 0.06·w sideways and 0.04·w down. Its top is raised 1 px so it
  // meets the gable's peak without a gap.
  const std::vector<Point2> roofSide = {{high.x, high.y - 1.0f},
                                        {low.x + side * w * 0.06f, low.y + w * 0.04f},
                                        {low.x + run + side * w * 0.06f, low.y + lift + w * 0.04f},
                                        {high.x + run, high.y + lift - 1.0f}};
  c.Picture().PaintIn(
      int(std::min(left, left + run)) - 4, int(apex + std::min(0.0f, lift)) - 4,
      int(std::max(right, right + run)) + 5, int(eave + w * 0.05f) + 4, Shape::Polygon(roofSide),
      [=, &noise](float px, float py) {
        // Projection of the pixel onto the eave-to-apex direction, in pixels, so tile rows run
        // across the slope.
        const float along = ((px - low.x) * (high.x - low.x) + (py - low.y) * (high.y - low.y)) / slope;
        // Position within the current tile row, 0 to 1; the 1000·tile offset keeps it positive.
        const float row = std::fmod(along + 1000.0f * tile, tile) / tile;
        const float n = noise.Fractal(px / 3.0f, py / 3.0f + 60.0f, 3) - 0.5f;
        // The last quarter of each row darkens by up to 0.3, giving the edge of the next row of
        // tiles.
        Rgba colour = roof.Shade(n * 0.2f - SmoothStep(0.75f, 1.0f, row) * 0.3f + 0.05f);
        const float drift = SmoothStep(0.35f, 0.6f, noise.Fractal(px / 9.0f, py / 5.0f + 80.0f, 3));
        // With snow at 0 the roof colour is unchanged. Otherwise snow covers between 60% and 100%
        // of the colour, patchy by drift.
        return colour.Mix(c.Far(Rgba::Bytes(246, 248, 255), foot), look.snow * (0.6f + 0.4f * drift));
      });
  // The gable end, its boards or plaster lit by the light's side.
  const std::vector<Point2> gable = {{left, foot}, {right, foot}, {right, eave}, {x, apex}, {left, eave}};
  // Same sign test as sideShade with the opposite result, so exactly one of the gable and side
  // wall faces the light.
  const float gableShade = side * fromLeft > 0.0f ? 0.06f : -0.18f;
  c.Picture().PaintIn(int(left) - 2, int(apex) - 2, int(right) + 3, int(foot) + 3, Shape::Polygon(gable),
                      [=](float px, float py) { return walling(wall.Shade(gableShade))(px, py); });
  // The bargeboards along the gable's edges.
  const float barge = std::max(1.0f, w * 0.025f);
  // Two boards, each from an overhanging eave corner up to just above the apex.
  for (const Point2 end :
       {Point2{left - w * 0.06f, eave + w * 0.04f}, Point2{right + w * 0.06f, eave + w * 0.04f}}) {
    c.Picture().PaintIn(int(std::min(end.x, x)) - 4, int(apex) - 4, int(std::max(end.x, x)) + 5,
                        int(end.y) + 5, Shape::Tapered(end, {x, apex - barge}, barge, barge),
                        trim.Shade(-0.1f));
  }
  // A door and two windows in the gable, a small one under its peak.
  const Rgba glass = c.Far(look.lit ? Rgba::Bytes(255, 206, 120) : Rgba::Bytes(60, 74, 96), foot);
  // The door is 0.2·w wide and 0.62·h tall, standing on the foot. It gets a 2-px trim frame and is
  // filled with the roof colour darkened by 0.35.
  const float dw = w * 0.1f, dh = h * 0.62f;
  c.Picture().PaintIn(int(x - dw) - 4, int(foot - dh) - 4, int(x + dw) + 5, int(foot) + 2,
                      Shape::RoundedRect(x - dw - 2.0f, foot - dh - 2.0f, x + dw + 2.0f, foot, 1.0f), trim);
  c.Picture().PaintIn(int(x - dw) - 2, int(foot - dh) - 2, int(x + dw) + 3, int(foot) + 2,
                      Shape::RoundedRect(x - dw, foot - dh, x + dw, foot, 1.0f),
                      c.Far(look.roof.Shade(-0.35f), foot));
  // Paints a framed window of half-size ww×wh centred at (wx, wy). Pixels within 0.8 px of either
  // centre line become glazing bars. The glass is 0.15 lighter at its top and 0.15 darker at its
  // bottom.
  const auto window = [&](float wx, float wy, float ww, float wh) {
    c.Picture().PaintIn(
        int(wx - ww) - 4, int(wy - wh) - 4, int(wx + ww) + 5, int(wy + wh) + 5,
        Shape::RoundedRect(wx - ww - 2.0f, wy - wh - 2.0f, wx + ww + 2.0f, wy + wh + 2.0f, 1.0f), trim);
    c.Picture().PaintIn(int(wx - ww) - 2, int(wy - wh) - 2, int(wx + ww) + 3, int(wy + wh) + 3,
                        Shape::RoundedRect(wx - ww, wy - wh, wx + ww, wy + wh, 0.5f),
                        [=](float px, float py) {
                          const bool bar = std::fabs(px - wx) < 0.8f || std::fabs(py - wy) < 0.8f;
                          return bar ? trim : glass.Shade((wy - py) / wh * 0.15f);
                        });
  };
  // Two windows either side of the door at 0.55·h up, and a small one a third of the way up the
  // gable's triangle.
  window(x - w * 0.3f, foot - h * 0.55f, w * 0.08f, h * 0.16f);
  window(x + w * 0.3f, foot - h * 0.55f, w * 0.08f, h * 0.16f);
  window(x, eave - rise * 0.35f, w * 0.06f, rise * 0.16f);
}

// A snowman of three balls of snow, metres tall, its foot at foot: coal
// eyes and buttons, a carrot nose, a scarf. Returns where its head's top is.
float Snowman(Canvas& c, float x, float foot, float metres) {
  // h is the snowman's height in pixels at its foot.
  const float s = c.Scale(foot);
  const float h = metres * s;
  const float fromLeft = c.scene.Light().fromLeft;
  const Rgba snow = Rgba::Bytes(248, 250, 255);
  const Rgba shade = Rgba::Bytes(176, 190, 220);
  // The shadow falls to the side away from the light, by 0.12·h·fromLeft.
  c.scene.Shadow(x - fromLeft * h * 0.12f, foot, h * 0.75f, 0.3f);
  struct Ball {
    float cy, r;
  };
  // Ball centres sit at 0.2, 0.53 and 0.82 of h above the foot. The head's radius of 0.12·h puts
  // its top at 0.94·h, the factor kSnowmanHead also uses.
  const Ball balls[] = {
      {foot - h * 0.2f, h * 0.22f}, {foot - h * 0.53f, h * 0.16f}, {foot - h * 0.82f, h * 0.12f}};
  for (const Ball& b : balls) {
    const float cy = b.cy, r = b.r;
    c.Picture().PaintIn(int(x - r) - 3, int(cy - r) - 3, int(x + r) + 4, int(cy + r) + 4,
                        Shape::Circle(x, cy, r), [=](float px, float py) {
                          // Signed distance across the ball toward the side away from the light
                          // and downward, in radii. SmoothStep turns it into a blend from snow to
                          // blue shade.
                          const float d = ((px - x) * -fromLeft + (py - cy) * 0.8f) / r;
                          return snow.Mix(shade, SmoothStep(-0.2f, 1.1f, d));
                        });
  }
  const Rgba coal = Rgba::Bytes(34, 30, 34);
  const float head = balls[2].cy, hr = balls[2].r;
  // Eyes sit 0.35 head-radii either side of centre and 0.2 above it, each at least 1.2 px across.
  for (const float side : {-0.35f, 0.35f}) {
    const float ex = x + side * hr, ey = head - hr * 0.2f, er = std::max(1.2f, hr * 0.1f);
    c.Picture().PaintIn(int(ex - er) - 2, int(ey - er) - 2, int(ex + er) + 3, int(ey + er) + 3,
                        Shape::Circle(ex, ey, er), coal);
  }
  // Three buttons at 35%, 55% and 75% of 0.9 of the middle ball's diameter, measured down from its
  // top.
  for (const float at : {0.35f, 0.55f, 0.75f}) {
    const float by = balls[1].cy - balls[1].r + at * balls[1].r * 2.0f * 0.9f,
                br = std::max(1.4f, hr * 0.12f);
    c.Picture().PaintIn(int(x - br) - 2, int(by - br) - 2, int(x + br) + 3, int(by + br) + 3,
                        Shape::Circle(x, by, br), coal);
  }
  // The nose is a triangle from the head's centre line, reaching one head-radius to the right.
  const float ny = head + hr * 0.1f;
  c.Picture().PaintIn(
      int(x) - 2, int(ny - hr * 0.2f) - 2, int(x + hr * 1.1f) + 3, int(ny + hr * 0.2f) + 3,
      Shape::Polygon({{x, ny - hr * 0.14f}, {x + hr * 1.0f, ny + hr * 0.02f}, {x, ny + hr * 0.14f}}),
      Rgba::Bytes(236, 120, 36));
  // The scarf round its neck, one end hanging.
  const Rgba wool = Rgba::Bytes(200, 40, 50);
  // The neck is 0.95 head-radii below the head's centre, near where the head meets the middle
  // ball.
  const float neck = head + hr * 0.95f;
  // The scarf's band is faintly striped by a sine along x.
  c.Picture().PaintIn(
      int(x - hr * 1.1f) - 2, int(neck - hr * 0.3f) - 2, int(x + hr * 1.1f) + 3, int(neck + hr * 0.3f) + 3,
      Shape::RoundedRect(x - hr * 1.0f, neck - hr * 0.22f, x + hr * 1.0f, neck + hr * 0.22f, hr * 0.2f),
      [=](float px, float) { return wool.Shade(std::sin(px * 0.9f) * 0.08f); });
  // The hanging end drops one head-radius from the neck, right of centre.
  c.Picture().PaintIn(int(x + hr * 0.2f) - 2, int(neck) - 2, int(x + hr * 0.8f) + 3,
                      int(neck + hr * 1.1f) + 3,
                      Shape::RoundedRect(x + hr * 0.3f, neck, x + hr * 0.7f, neck + hr * 1.0f, hr * 0.1f),
                      wool.Shade(-0.12f));
  // Top of the head: foot − 0.94·h.
  return head - hr;
}

// ---- day 1: a farmyard in summer -------------------------------------------

constexpr float kFarmEye = 205.0f;
// The camera factor used with kFarmEye to turn metres at a foot into pixels for the fence-top
// constants. For example, (352 − 205)/2 gives 73.5 px per metre at the fence.
constexpr float kFarmCamera = 2.0f;
// The fence across the yard: its posts' feet, their number, their height.
constexpr float kFarmFenceFoot = 352.0f;
constexpr float kFarmFenceLeft = 215.0f;
constexpr float kFarmFenceRight = 809.0f;
constexpr int kFarmFencePosts = 14;
constexpr float kFarmFenceMetres = 1.1f;

// Posts are evenly spaced from kFarmFenceLeft to kFarmFenceRight. Post 0 is at 215, post 13 at
// 809, about 45.7 px apart.
float FarmPost(int i) {
  return kFarmFenceLeft + (kFarmFenceRight - kFarmFenceLeft) * float(i) / float(kFarmFencePosts - 1);
}
// A bird on the top of post i.
Thing OnFarmPost(const char* id, int i) {
  // The thing stands on the post's top but is sized and hazed as if at the fence's foot. The top
  // is 352 − 1.1·147/2 ≈ 271.2, and neither flip nor shadow is set.
  return {id,
          FarmPost(i),
          kFarmFenceFoot - kFarmFenceMetres * (kFarmFenceFoot - kFarmEye) / kFarmCamera,
          kFarmFenceFoot,
          false,
          false};
}

// Paints the farm's fixed backdrop. Make runs it once per level and copies the result for every
// picture.
void FarmBack(Canvas& c) {
  const Point2 sun{120.0f, 70.0f};
  PaintSky(c,
           {Rgba::Bytes(64, 120, 200), Rgba::Bytes(130, 176, 226), Rgba::Bytes(226, 234, 236), sun,
            Rgba::Bytes(255, 246, 214, 200), 150.0f},
           c.eye + 4.0f);
  PaintClouds(c, {10.0f, c.eye - 30.0f, 0.5f, 0.9f, Rgba::Bytes(255, 255, 255), Rgba::Bytes(150, 162, 190),
                  sun, 5.0f, 1.0f, 2.4f});
  PaintSun(c, sun.x, sun.y, 15.0f, Rgba::Bytes(255, 250, 232));
  PaintRange(c, {c.eye + 3.0f, 70.0f, 170.0f, 0.5f, Rgba::Bytes(112, 128, 164), 0.35f, 0.4f, 0.0f, 3.0f});
  PaintRange(c, {c.eye + 6.0f, 26.0f, 120.0f, 0.0f, Rgba::Bytes(84, 124, 70), 0.2f, 0.3f, 0.0f, 8.0f});
  PaintWood(c, {0.0f, c.width, Flat(c.eye + 8.0f), 12.0f, Rgba::Bytes(56, 92, 50), false, 0.15f});
  PaintGround(c, Flat(c.eye + 8.0f), c.eye + 8.0f, Rgba::Bytes(150, 184, 90), Rgba::Bytes(92, 146, 58), 0.3f);
  // The pond beyond the yard, reeds at its far end.
  PaintWater(c, {244.0f, 282.0f, Rgba::Bytes(70, 110, 140), 0.7f, 0.5f, [](float x, float y) {
                   // Water mask: an ellipse centred at (420, 264) with radii 100 and 14. It is
                   // full inside, falling to 0 over the outer 1/12 of the radius.
                   return Clamp01((1.0f - std::hypot((x - 420.0f) / 100.0f, (y - 264.0f) / 14.0f)) * 12.0f);
                 }});
  PaintReeds(c, 500.0f, 530.0f, 270.0f, 24.0f, 10, Rgba::Bytes(110, 130, 60));
  // The farmhouse on the left, the barn on the right, the track from the
  // front to the house's door.
  House(c, 130.0f, 230.0f, 7.0f, 5.0f,
        {Rgba::Bytes(236, 228, 210), Rgba::Bytes(170, 80, 60), Rgba::Bytes(250, 250, 246)}, -1.0f);
  // The barn: board walls, facing the same way as the farmhouse.
  House(c, 690.0f, 226.0f, 8.0f, 4.5f,
        {Rgba::Bytes(168, 52, 40), Rgba::Bytes(90, 84, 84), Rgba::Bytes(240, 236, 226), true}, -1.0f);
  // The track ends at (120, 232), by the farmhouse's door at x 130, foot 230.
  PaintPath(c, {{300.0f, c.height + 10.0f}, {250.0f, 430.0f}, {175.0f, 300.0f}, {120.0f, 232.0f}}, 2.4f,
            Rgba::Bytes(196, 176, 136));
  PaintBale(c, 40.0f, 292.0f, 1.4f);
  // Uses the same fence constants as FarmPost and OnFarmPost, so birds land on posts that are
  // drawn.
  PaintFence(c, {kFarmFenceLeft, kFarmFenceFoot}, {kFarmFenceRight, kFarmFenceFoot}, kFarmFenceMetres,
             kFarmFencePosts, Rgba::Bytes(130, 96, 64));
}

// Run once for every picture of the level. Each id passed to Differ must be among this level's
// differences, or Differ throws. A difference never passed to Differ is never drawn, and Fault
// reports it as changing nothing.
void FarmFront(Stage& s) {
  Canvas& c = s.c;
  // Beyond the fence.
  s.Differ("tractor");
  s.Put({"pig", 95.0f, 345.0f});
  s.Put({"horse", 490.0f, 292.0f, 0.0f, true});
  s.Put({"sheep", 560.0f, 322.0f});
  // On the fence's posts.
  s.Differ("rooster");
  s.Differ("crow");
  // In the yard.
  s.Differ("dog");
  s.Differ("rabbit");
  s.Put({"wheelbarrow", 178.0f, 250.0f, 0.0f, true});
  // Painted after the animals and differences, so it can cover what lies behind it.
  PaintTree(c, TreeKind::Broad, 720.0f, 470.0f, 300.0f, {Rgba::Bytes(70, 120, 50)});
  // Grass and flowers beside the track, none on it.
  PaintGrass(c, 470.0f, c.height, 30, kGrass, 450.0f, c.width);
  PaintFlowers(c, 420.0f, c.height, 110, kMeadowFlowers, 420.0f, c.width);
  PaintFlowers(c, 330.0f, c.height, 30, kMeadowFlowers, 0.0f, 80.0f);
  PaintVignette(c, 0.2f);
}

// ---- day 2: a beach on a summer's day --------------------------------------

constexpr float kBeachEye = 236.0f;
constexpr float kBeachCamera = 2.0f;

// The sand's edge wavers by 12 px and rises toward the right. x 0 gives 342, and x 800 gives about
// 307.
float BeachShore(float x) {
  return 330.0f + 12.0f * std::sin(x / 70.0f) - 0.03f * (x - 400.0f);
}

// Paints the beach's fixed backdrop: sea, far shore, lighthouse and boat, sand, jetty, a hut and a
// towel.
void BeachBack(Canvas& c) {
  const Point2 sun{640.0f, 70.0f};
  PaintSky(c,
           {Rgba::Bytes(40, 110, 206), Rgba::Bytes(110, 170, 230), Rgba::Bytes(224, 238, 244), sun,
            Rgba::Bytes(255, 250, 226, 220), 170.0f},
           c.eye + 2.0f);
  PaintClouds(c, {20.0f, c.eye - 40.0f, 0.4f, 0.8f, Rgba::Bytes(255, 255, 255), Rgba::Bytes(160, 180, 210),
                  sun, 12.0f, 1.0f, 2.6f});
  PaintSun(c, sun.x, sun.y, 15.0f, Rgba::Bytes(255, 252, 236));
  PaintRange(c, {c.eye + 1.0f, 20.0f, 220.0f, 0.2f, Rgba::Bytes(110, 136, 150), 0.5f, 0.3f, 0.0f, 5.0f});
  PaintWater(c, {c.eye, 380.0f, Rgba::Bytes(36, 110, 160), 0.55f, 0.5f, {}});
  // Glitter on the water below the sun's x.
  PaintGlitter(c, sun.x, c.eye, 380.0f, Rgba::Bytes(255, 250, 230), 50.0f);
  // The lighthouse on its rocks far off to the right, a boat at sea.
  PaintRocks(c, 70.0f, 248.0f, 90.0f, 7, Rgba::Bytes(110, 104, 100));
  Place(c, {"lighthouse", 16.0f, 70.0f, 244.0f, Stand::Ground, false, 0.0f, 1.0f, 0.0f, 0.0f, 246.0f});
  Place(c, {"sailing_boat", 8.0f, 350.0f, 252.0f, Stand::Water, false, 0.0f, 1.0f, 18.0f, 1.0f});
  // The sand follows BeachShore, and the surf is drawn along the same edge.
  PaintGround(c, BeachShore, 310.0f, Rgba::Bytes(226, 206, 160), Rgba::Bytes(242, 224, 182), 0.2f);
  PaintSurf(c, BeachShore, 3, 7.0f, 0.8f);
  // The jetty running out from the front on the left, the bathing huts on
  // the right.
  PaintJetty(c, -70.0f, 120.0f, 146.0f, 184.0f, 300.0f);
  // A small hut two metres wide with board walls, its side running right.
  House(c, 665.0f, 332.0f, 2.0f, 2.0f,
        {Rgba::Bytes(70, 140, 200), Rgba::Bytes(236, 236, 230), Rgba::Bytes(250, 250, 246), true}, 1.0f);
  // A towel spread on the sand.
  const auto towel = [](float x, float y, bool stripe) {
    const float u = (x - 330.0f) * 0.98f + (y - 452.0f) * 0.2f;
    const float v = -(x - 330.0f) * 0.2f + (y - 452.0f) * 0.98f;
    const float inside = Clamp01(58.0f - std::fabs(u)) * Clamp01(16.0f - std::fabs(v));
    return stripe ? inside * (std::fmod(u + 80.0f, 16.0f) < 8.0f ? 1.0f : 0.0f) : inside;
  };
  // The plain towel first, then its stripes over it, both inside the box 260..400 by 420..490.
  c.Picture().PaintIn(
      260, 420, 400, 490, [&](float x, float y) { return towel(x, y, false); }, Rgba::Bytes(250, 246, 236));
  c.Picture().PaintIn(
      260, 420, 400, 490, [&](float x, float y) { return towel(x, y, true); }, Rgba::Bytes(230, 150, 40));
}

// Run for every picture of the beach level. It mixes fixed items with the six difference ids.
void BeachFront(Stage& s) {
  Canvas& c = s.c;
  s.Differ("dolphin");
  s.Put({"beach_set", 470.0f, 352.0f});
  s.Put({"suitcase", 720.0f, 400.0f});
  s.Differ("beach_bag");
  s.Differ("umbrella");
  s.Differ("seagull");
  s.Differ("beach_ball");
  s.Differ("bucket");
  s.Put({"watermelon", 480.0f, 524.0f});
  PaintLitter(c, 360.0f, c.height, 40, {Rgba::Bytes(250, 240, 230), Rgba::Bytes(240, 190, 180)}, 0.04f);
  PaintGrass(c, 520.0f, c.height, 14, Rgba::Bytes(150, 160, 90), 640.0f, c.width);
  PaintVignette(c, 0.2f);
}

// ---- day 3: a village garden at evening ------------------------------------

constexpr float kVillageEye = 215.0f;
// A smaller camera factor than the other levels, so metres at a given foot cover more pixels. That
// holds as long as Scale follows the same (foot − eye)/camera rule as the fence-top constants.
constexpr float kVillageCamera = 1.5f;
// The garden wall: its foot, height and the gateway in it; the piers at the
// gate stand higher.
constexpr float kWallFoot = 380.0f;
constexpr float kWallMetres = 0.7f;
constexpr float kPierMetres = 0.9f;
constexpr float kGateLeft = 340.0f;
constexpr float kGateRight = 460.0f;

// The y of a point `metres` above the wall's foot, at the wall's scale. 0.7 gives 380 −
// 0.7·165/1.5 = 303; the piers' 0.9 gives 281.
constexpr float VillageRow(float metres) {
  return kWallFoot - metres * (kWallFoot - kVillageEye) / kVillageCamera;
}

// Paints the evening village backdrop: two lit houses, the lane between them, a birch and the
// garden wall with its gate.
void VillageBack(Canvas& c) {
  const Point2 sun{470.0f, 180.0f};
  PaintSky(c,
           {Rgba::Bytes(50, 58, 128), Rgba::Bytes(176, 118, 150), Rgba::Bytes(255, 190, 120), sun,
            Rgba::Bytes(255, 214, 150, 230), 120.0f},
           c.eye + 4.0f);
  PaintClouds(c, {12.0f, c.eye - 50.0f, 0.45f, 0.9f, Rgba::Bytes(255, 190, 150), Rgba::Bytes(100, 70, 120),
                  sun, 7.0f, 1.0f, 3.2f});
  PaintSun(c, sun.x, sun.y, 14.0f, Rgba::Bytes(255, 236, 190));
  PaintRange(c, {c.eye + 4.0f, 45.0f, 200.0f, 0.3f, Rgba::Bytes(110, 84, 124), 0.35f, 0.3f, 0.0f, 6.0f});
  PaintWood(c, {0.0f, c.width, Flat(c.eye + 6.0f), 14.0f, Rgba::Bytes(70, 80, 56), false, 0.2f});
  PaintGround(c, Flat(c.eye + 6.0f), c.eye + 6.0f, Rgba::Bytes(130, 140, 70), Rgba::Bytes(80, 110, 48), 0.3f);
  // The houses along the lane, their lamps lit.
  House(c, 300.0f, 240.0f, 7.0f, 5.0f,
        {Rgba::Bytes(236, 206, 140), Rgba::Bytes(150, 70, 56), Rgba::Bytes(250, 244, 232), false, 0.0f, true},
        -1.0f);
  House(c, 540.0f, 236.0f, 7.0f, 4.5f,
        {Rgba::Bytes(150, 170, 160), Rgba::Bytes(80, 76, 90), Rgba::Bytes(240, 236, 226), true, 0.0f, true},
        1.0f);
  // The lane runs up to (410, 240), between the two houses.
  PaintPath(c, {{400.0f, c.height + 10.0f}, {392.0f, 420.0f}, {404.0f, 300.0f}, {410.0f, 240.0f}}, 1.1f,
            Rgba::Bytes(190, 176, 150));
  PaintTree(c, TreeKind::Birch, 70.0f, 420.0f, 330.0f, {Rgba::Bytes(120, 140, 60)});
  // The wall across the garden, the gate's piers, flowers along its foot.
  StoneWall(c, -10.0f, kGateLeft, kWallFoot, kWallMetres, Rgba::Bytes(176, 160, 138));
  StoneWall(c, kGateRight, 810.0f, kWallFoot, kWallMetres, Rgba::Bytes(176, 160, 138));
  StoneWall(c, kGateLeft - 24.0f, kGateLeft + 6.0f, kWallFoot + 2.0f, kPierMetres,
            Rgba::Bytes(186, 170, 146));
  StoneWall(c, kGateRight - 6.0f, kGateRight + 24.0f, kWallFoot + 2.0f, kPierMetres,
            Rgba::Bytes(186, 170, 146));
  // Flowers stop 30 px short of each pier.
  PaintFlowers(c, kWallFoot - 2.0f, kWallFoot + 14.0f, 90,
               {Rgba::Bytes(240, 90, 120), Rgba::Bytes(250, 220, 90), Rgba::Bytes(170, 120, 220)}, 0.0f,
               kGateLeft - 30.0f);
  PaintFlowers(c, kWallFoot - 2.0f, kWallFoot + 14.0f, 90,
               {Rgba::Bytes(240, 90, 120), Rgba::Bytes(250, 220, 90), Rgba::Bytes(250, 250, 245)},
               kGateRight + 30.0f, c.width);
}

// Run for every picture of the village level.
void VillageFront(Stage& s) {
  Canvas& c = s.c;
  // On the wall and its piers.
  s.Put({"lantern", kGateLeft - 9.0f, VillageRow(kPierMetres) + 2.0f, kWallFoot, false, false});
  s.Differ("mailbox");
  s.Differ("owl");
  s.Differ("flower_pot");
  // On the lawn.
  s.Put({"tulips", 640.0f, 420.0f});
  s.Differ("pigeon");
  s.Differ("cat");
  s.Differ("pumpkin");
  s.Differ("basket");
  s.Put({"chair", 110.0f, 430.0f});
  s.Put({"daffodil", 232.0f, 522.0f});
  PaintTree(c, TreeKind::Broad, 740.0f, 560.0f, 360.0f, {Rgba::Bytes(60, 96, 44)});
  PaintVignette(c, 0.3f, Rgba::Bytes(40, 10, 30));
}

// ---- day 4: a cabin in the snow --------------------------------------------

constexpr float kSnowEye = 205.0f;
constexpr float kSnowCamera = 2.2f;
// The snowman: where it stands, how tall it is, where its head's top is.
constexpr float kSnowmanX = 270.0f;
constexpr float kSnowmanFoot = 445.0f;
constexpr float kSnowmanMetres = 1.5f;
// The snowman's head top, matching Snowman's return when Scale(foot) is (foot − eye)/camera: 445 −
// 0.94·1.5·240/2.2 ≈ 291.2.
constexpr float kSnowmanHead =
    kSnowmanFoot - 0.94f * kSnowmanMetres * (kSnowmanFoot - kSnowEye) / kSnowCamera;
// The fence on the right: its posts' feet, their height and places.
constexpr float kSnowFenceFoot = 400.0f;
constexpr float kSnowFenceMetres = 1.0f;
// Posts are 45 px apart from 470; posts 0 to 8 span 470..830, the nine posts SnowBack's fence
// draws.
constexpr float SnowPost(int i) {
  return 470.0f + 45.0f * float(i);
}
// The post tops: 400 − 195/2.2 ≈ 311.4.
constexpr float kSnowPostTop = kSnowFenceFoot - kSnowFenceMetres * (kSnowFenceFoot - kSnowEye) / kSnowCamera;

// Paints the snowy backdrop: firs, the trodden path, the snow-roofed cabin, the fence and the
// snowman.
void SnowBack(Canvas& c) {
  const Point2 sun{620.0f, 110.0f};
  PaintSky(c,
           {Rgba::Bytes(96, 136, 200), Rgba::Bytes(176, 196, 228), Rgba::Bytes(250, 228, 216), sun,
            Rgba::Bytes(255, 234, 214, 200), 120.0f},
           c.eye + 4.0f);
  PaintClouds(c, {8.0f, c.eye - 70.0f, 0.4f, 0.8f, Rgba::Bytes(255, 244, 240), Rgba::Bytes(150, 156, 196),
                  sun, 9.0f});
  PaintSun(c, sun.x, sun.y, 13.0f, Rgba::Bytes(255, 246, 232));
  PaintRange(c, {c.eye + 2.0f, 120.0f, 150.0f, 1.0f, Rgba::Bytes(110, 120, 160), 0.3f, 0.5f, 0.55f, 2.0f});
  PaintWood(c, {0.0f, c.width, Flat(c.eye + 10.0f), 16.0f, Rgba::Bytes(50, 70, 80), true, 0.2f});
  PaintGround(c, Flat(c.eye + 10.0f), c.eye + 10.0f, Rgba::Bytes(226, 232, 244), Rgba::Bytes(246, 248, 255),
              0.1f);
  // The frozen pond beyond the garden.
  PaintWater(c, {262.0f, 298.0f, Rgba::Bytes(190, 206, 226), 0.4f, 0.15f, [](float x, float y) {
                   return Clamp01((1.0f - std::hypot((x - 640.0f) / 120.0f, (y - 280.0f) / 15.0f)) * 12.0f);
                 }});
  // The cabin, its path trodden through the snow, firs round it.
  for (const float x : {40.0f, 120.0f, 180.0f, 690.0f, 760.0f}) {
    // Firs farther from x 400 stand lower. x 40 has its foot at 254 + 14.4 = 268.4.
    const float foot = 254.0f + std::fabs(x - 400.0f) * 0.04f;
    PaintTree(c, TreeKind::Fir, x, foot, 7.0f * c.Scale(foot),
              {Rgba::Bytes(40, 80, 60), Rgba::Bytes(80, 60, 40), {}, 0.7f});
  }
  PaintPath(c, {{330.0f, c.height + 10.0f}, {350.0f, 420.0f}, {390.0f, 300.0f}, {400.0f, 248.0f}}, 1.0f,
            Rgba::Bytes(204, 210, 230), 0.1f);
  // Board walls, snow 0.85 on the roof, lamps lit, and a side half a gable deep.
  House(c, 400.0f, 248.0f, 6.0f, 3.0f,
        {Rgba::Bytes(140, 96, 60), Rgba::Bytes(90, 70, 60), Rgba::Bytes(230, 220, 200), true, 0.85f, true,
         0.5f},
        -1.0f);
  PaintDrift(c, 400.0f, 248.0f, 120.0f, 6.0f);
  PaintFence(c, {SnowPost(0), kSnowFenceFoot}, {SnowPost(8), kSnowFenceFoot}, kSnowFenceMetres, 9,
             Rgba::Bytes(120, 90, 64));
  // Its return is not used; the top hat's place comes from kSnowmanHead instead.
  Snowman(c, kSnowmanX, kSnowmanFoot, kSnowmanMetres);
}

// Every item in this front is a difference, with snow and a vignette over them.
void SnowFront(Stage& s) {
  Canvas& c = s.c;
  s.Differ("barrel");
  s.Differ("lantern");
  s.Differ("sledge");
  s.Differ("top_hat");
  s.Differ("boot");
  s.Differ("wagon");
  s.Differ("teddy_bear");
  PaintSnowfall(c, 90);
  PaintVignette(c, 0.22f, Rgba::Bytes(20, 20, 50));
}

}  // namespace

// Draws one thing on the stage's canvas. Its size is the object's metres times the scale at its
// depth, and never under 8 px. Depth is thing.depth when positive, otherwise its foot. Recolouring
// comes before lighting, so the new colours are lit like the rest. A box is only recorded when the
// canvas has a box list.
void MirrorPictures::Stage::Draw(const Thing& thing, bool recoloured) {
  const CatalogObject& object = ObjectCatalog::Get(thing.id);
  const float depth = thing.depth > 0.0f ? thing.depth : thing.foot;
  const int size = std::max(8, int(std::lround(object.metres * c.Scale(depth))));
  Raster drawing = ClipArt::Fit(object.file, size, size);
  if (recoloured) drawing = Recoloured(drawing);
  drawing = c.scene.Lit(drawing);
  if (thing.flip) drawing = drawing.Flipped();
  drawing = Tinted(drawing, c.haze, c.HazeAt(depth));
  // Things with shadow get one of strength 0.3; things without it are boxed as Stand::Air.
  const Corner corner = c.scene.Stand(drawing, thing.x, thing.foot, thing.shadow ? 0.3f : 0.0f);
  if (c.boxes) {
    c.boxes->push_back({object.file, corner.x, corner.y, drawing.Width(), drawing.Height(),
                        thing.shadow ? Stand::Ground : Stand::Air, depth, object.metres});
  }
}

// Finds the first difference with this id. It is the changed one only when its index equals
// _shown, and _shown is −1 for the shared picture.
void MirrorPictures::Stage::Differ(const char* id) {
  for (size_t k = 0; k < _level.differences.size(); ++k) {
    const Difference& d = _level.differences[k];
    if (std::string(d.thing.id) != id) continue;
    const bool changed = int(k) == _shown;
    Thing thing = d.thing;
    switch (d.change) {
      // Add draws the thing only in its own picture, and Remove draws it in every picture but its
      // own.
      case Change::Add:
        if (changed) Draw(thing, false);
        break;
      case Change::Remove:
        if (!changed) Draw(thing, false);
        break;
      // Recolour draws it in every picture, with its colours turned only in its own.
      case Change::Recolour:
        Draw(thing, changed);
        break;
      // Move draws it at its usual x, except in its own picture, where it sits at toX.
      case Change::Move:
        if (changed) thing.x = d.toX;
        Draw(thing, false);
        break;
    }
    return;
  }
  throw std::runtime_error(std::string(_level.folder) + " has no difference of " + id);
}

// Built on the first call and kept. Each level gives a folder, a seed, eye and camera, its light
// and haze colour, and its differences. Each difference lists the thing, the change and a right
// flag, which Generate uses to move the patch's x by kHalfWidth; Move entries add a target x. The
// order of differences is the order of the diff_k files.
const std::vector<MirrorPictures::Level>& MirrorPictures::Levels() {
  static const std::vector<Level> levels = {
      {"levels/d1_mirror",
       1101u,
       kFarmEye,
       kFarmCamera,
       Light(255, 250, 236, 0.55f),
       Rgba::Bytes(210, 224, 236),
       {{OnFarmPost("crow", 3), C::Add, true},
        {{"tractor", 280.0f, 250.0f, 0.0f, true}, C::Recolour, true},
        {{"dog", 470.0f, 410.0f}, C::Move, false, 330.0f},
        {OnFarmPost("rooster", 7), C::Remove, false},
        {{"rabbit", 280.0f, 504.0f}, C::Add, true}},
       FarmBack,
       FarmFront},
      {"levels/d2_mirror",
       2202u,
       kBeachEye,
       kBeachCamera,
       Light(255, 252, 240, -0.5f),
       Rgba::Bytes(214, 230, 240),
       {{{"seagull", 500.0f, 470.0f}, C::Add, true},
        {{"beach_ball", 330.0f, 474.0f}, C::Move, false, 250.0f},
        {{"umbrella", 290.0f, 412.0f}, C::Recolour, false},
        {{"dolphin", 520.0f, 296.0f, 0.0f, false, false}, C::Add, true},
        {{"beach_bag", 570.0f, 408.0f}, C::Remove, true},
        {{"bucket", 420.0f, 506.0f}, C::Add, false}},
       BeachBack,
       BeachFront},
      {"levels/d3_mirror",
       3303u,
       kVillageEye,
       kVillageCamera,
       Light(255, 218, 180, -0.4f, 0.35f, 0.08f),
       Rgba::Bytes(220, 170, 160),
       {{{"owl", 250.0f, VillageRow(kWallMetres) + 2.0f, kWallFoot, false, false}, C::Add, false},
        {{"flower_pot", 290.0f, VillageRow(kWallMetres) + 2.0f, kWallFoot, false, false}, C::Recolour, true},
        {{"mailbox", kGateRight + 9.0f, VillageRow(kPierMetres) + 2.0f, kWallFoot, false, false},
         C::Remove,
         false},
        {{"pigeon", 540.0f, 415.0f, 0.0f, true}, C::Add, true},
        {{"cat", 260.0f, 470.0f}, C::Move, false, 360.0f},
        {{"pumpkin", 560.0f, 505.0f}, C::Remove, true},
        {{"basket", 460.0f, 500.0f}, C::Recolour, true}},
       VillageBack,
       VillageFront},
      {"levels/d4_mirror",
       4404u,
       kSnowEye,
       kSnowCamera,
       Light(240, 244, 255, -0.5f, 0.25f, 0.06f),
       Rgba::Bytes(222, 226, 240),
       {{{"top_hat", kSnowmanX, kSnowmanHead + 3.0f, kSnowmanFoot, false, false}, C::Remove, true},
        {{"barrel", 478.0f, 300.0f}, C::Add, false},
        {{"wagon", 480.0f, 470.0f}, C::Recolour, false},
        {{"lantern", SnowPost(2), kSnowPostTop + 2.0f, kSnowFenceFoot, false, false}, C::Remove, true},
        {{"sledge", 432.0f, 360.0f}, C::Move, false, 522.0f},
        {{"boot", 330.0f, 486.0f}, C::Add, true},
        {{"teddy_bear", 230.0f, 500.0f}, C::Remove, false}},
       SnowBack,
       SnowFront},
  };
  return levels;
}

// Counts pixels of a whose largest channel difference from b, offset by (bx, by), is above
// step/255. For step 24 that is a gap over about 0.094. a must fit inside b at that offset.
int MirrorPictures::Changed(const Raster& a, const Raster& b, int bx, int by, int step) {
  int count = 0;
  const float limit = float(step) / 255.0f;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      const Rgba p = a.At(x, y);
      const Rgba q = b.At(bx + x, by + y);
      count += std::max({std::fabs(p.r - q.r), std::fabs(p.g - q.g), std::fabs(p.b - q.b)}) > limit ? 1 : 0;
    }
  }
  return count;
}

// Makes every picture of a level, plus each difference's patch and its bounds.
MirrorPictures::Made MirrorPictures::Make(const Level& level) {
  Made made;
  Canvas canvas(kWideWidth, kHeight, level.seed, level.eye, level.camera, level.light, level.haze,
                &made.boxes);
  // A coverage of 1 everywhere fills the canvas with the haze colour, opaque, before the back is
  // painted.
  canvas.Picture().Paint([](float, float) { return 1.0f; }, level.haze.WithAlpha(1.0f));
  level.back(canvas);
  // Every picture of the level goes on from here, the differences' each.
  const Canvas backdrop = canvas;
  const auto paint = [&](int shown) {
    Canvas scene = backdrop;
    // Only the shared picture records boxes, so the per-difference pictures add none.
    scene.boxes = shown < 0 ? &made.boxes : nullptr;
    Stage stage(scene, level, shown);
    level.front(stage);
    return scene.Picture();
  };
  made.wide = paint(-1);
  // The half picture is the wide one's columns from kHalfLeft, kHalfWidth wide.
  made.half = Crop(made.wide, kHalfLeft, 0, kHalfWidth, kHeight);
  for (size_t k = 0; k < level.differences.size(); ++k) {
    const Raster shown = paint(int(k));
    // Where this picture differs at all from the shared one.
    int left = kWideWidth, top = kHeight, right = -1, bottom = -1;
    // Bounding box of pixels where some channel differs by 1.5/255 or more. If none do, left stays
    // kWideWidth and right stays −1, so reach has right ≤ left.
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWideWidth; ++x) {
        const Rgba p = made.wide.At(x, y);
        const Rgba q = shown.At(x, y);
        if (std::max({std::fabs(p.r - q.r), std::fabs(p.g - q.g), std::fabs(p.b - q.b)}) < 1.5f / 255.0f)
          continue;
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
      }
    }
    // In wide-picture pixels, with right and bottom one past the last changed pixel.
    made.reach.push_back(Region{left, top, right + 1, bottom + 1});
    // In half-picture pixels, padded 2 px before and 2 after the changed pixels (the +3 is one
    // past). It is clamped so the crop stays within the half and above kLowest.
    const Region region{
        std::clamp(left - kHalfLeft - 2, 0, kHalfWidth - 2), std::clamp(top - 2, 0, kLowest - 1),
        std::clamp(right - kHalfLeft + 3, 1, kHalfWidth - 1), std::clamp(bottom + 3, 1, kLowest)};
    // max(1, …) keeps the crop at least 1×1 when the clamps squeeze the region to nothing.
    Raster image = Crop(shown, kHalfLeft + region.left, region.top, std::max(1, region.right - region.left),
                        std::max(1, region.bottom - region.top));
    made.images.push_back(std::move(image));
    made.regions.push_back(region);
  }
  return made;
}

// Returns the first problem found, or an empty string when every difference passes. It needs
// Make's output for this same level, since reach, regions and images are read at each difference's
// index.
std::string MirrorPictures::Fault(const Level& level, const Made& made) {
  for (size_t k = 0; k < made.regions.size(); ++k) {
    const std::string what =
        std::string(level.folder) + ": the difference of " + level.differences[k].thing.id;
    const Region& reach = made.reach[k];
    const Region& region = made.regions[k];
    // A difference that changes no pixel at all.
    if (reach.right <= reach.left) return what + " changes nothing";
    // The changed pixels must lie within the half's columns, ending at least one column inside its
    // right edge, and not reach below kLowest.
    if (reach.left < kHalfLeft || reach.right > kHalfLeft + kHalfWidth - 1 || reach.bottom > kLowest) {
      return what + " reaches out of its half or under the strip (x " + std::to_string(reach.left) + ".." +
             std::to_string(reach.right - 1) + ", y " + std::to_string(reach.top) + ".." +
             std::to_string(reach.bottom - 1) + " of the wide picture)";
    }
    // Regions are half-open. Two regions that only share an edge do not meet, and each pair is
    // tested once, the later one against the earlier.
    for (size_t j = 0; j < k; ++j) {
      const Region& other = made.regions[j];
      if (region.left < other.right && other.left < region.right && region.top < other.bottom &&
          other.top < region.bottom) {
        return what + " meets the difference of " + level.differences[j].thing.id;
      }
    }
    // Compares the patch against the shared half at the same place, so only pixels that clearly
    // differ count.
    const int seen = Changed(made.images[k], made.half, region.left, region.top, kSeenStep);
    if (seen < kSeenPixels) return what + " changes only " + std::to_string(seen) + " pixels clearly";
  }
  return std::string();
}

// A 64×64 marker: a wide, faint glow ring round (32, 32), a bright ring over it, and a thinner
// ring inside.
Raster MirrorPictures::DrawRing() {
  Raster ring(64, 64);
  ring.Paint(Shape::Ring(32, 32, 27, 5), Rgba::Bytes(255, 230, 120, 110));
  ring.Paint(Shape::Ring(32, 32, 27, 2.6f), Rgba::Bytes(255, 248, 200));
  ring.Paint(Shape::Ring(32, 32, 22, 0.8f), Rgba::Bytes(255, 210, 90, 200));
  return ring;
}

// An 800×64 strip darkening from top to bottom, with a gold line along the top and a fainter one
// just under it.
Raster MirrorPictures::DrawFrameStrip() {
  Raster strip(800, 64);
  strip.Paint([](float, float) { return 1.0f; },
              [](float, float y) {
                return Rgba::Bytes(44, 40, 70).Mix(Rgba::Bytes(20, 18, 36), Clamp01(y / 64.0f));
              });
  strip.Paint(Shape::RoundedRect(0, 0, 800, 3, 0.0f), Rgba::Bytes(214, 164, 76));
  strip.Paint(Shape::RoundedRect(0, 5, 800, 6, 0.0f), Rgba::Bytes(236, 196, 110, 150));
  return strip;
}

// A 160×48 block: a gold rounded rectangle, with a dark blue gradient inset 3 px from its edges.
Raster MirrorPictures::DrawTimerBlock() {
  Raster block(160, 48);
  block.Paint(Shape::RoundedRect(1, 1, 159, 47, 10), Rgba::Bytes(214, 164, 76));
  block.Paint(Shape::RoundedRect(4, 4, 156, 44, 8), [](float, float y) {
    return Rgba::Bytes(34, 44, 88).Mix(Rgba::Bytes(14, 18, 44), Clamp01(y / 48.0f));
  });
  return block;
}

// A 32×32 arrow: a dark outline polygon, then a lighter, smaller polygon inside it.
Raster MirrorPictures::DrawCursor() {
  Raster cursor(32, 32);
  const std::vector<Point2> arrow = {{2, 2}, {2, 24}, {8, 19}, {13, 29}, {17, 27}, {12, 17}, {20, 17}};
  cursor.Paint(Shape::Polygon(arrow), Rgba::Bytes(20, 40, 70, 200));
  const std::vector<Point2> inner = {{4, 6},         {4, 20},  {8.5f, 16}, {13.5f, 26},
                                     {14.5f, 25.5f}, {10, 15}, {16, 15}};
  cursor.Paint(Shape::Polygon(inner), Rgba::Bytes(180, 230, 255, 170));
  return cursor;
}

// Writes every level, then the shared images and sounds. `call && ok` runs each save even after an
// earlier one failed. An exception from any level (an unknown difference id, a Fault message or
// anything thrown inside) stops all levels, reports it and returns false. The shared images and
// sounds are then not written, though earlier levels' files stay written.
bool MirrorPictures::Generate(const GeneratorSettings&, Staging& staging, Report& report) {
  bool ok = true;
  try {
    for (const Level& level : Levels()) {
      const std::string folder = std::string(level.folder) + "/";
      const Made made = Make(level);
      const std::string fault = Fault(level, made);
      if (!fault.empty()) throw std::runtime_error(fault);
      ok = staging.SavePng(folder + "original.png", made.half, report, true) && ok;
      ok = staging.SavePng(folder + "wide.png", made.wide, report, true) && ok;
      XmlText levelFile;
      // The background names both the half and the wide picture; its dims are fixed at 400,600.
      levelFile.Open("level", {{"type", "mirror"}});
      levelFile.Empty(
          "background",
          {{"imgName", "original"}, {"wideImgName", "wide"}, {"pos", "0,0"}, {"dims", "400,600"}});
      XmlText assets;
      assets.Open("game");
      assets.Open("assets");
      assets.Open("LEVOBJECTS");
      assets.Empty("image",
                   {{"name", "original"}, {"src", folder + "original.png"}, {"cells", "1"}, {"loops", "1"}});
      assets.Empty("image", {{"name", "wide"}, {"src", folder + "wide.png"}, {"cells", "1"}, {"loops", "1"}});
      for (size_t i = 0; i < made.images.size(); ++i) {
        const std::string id = "diff_" + std::to_string(i);
        const Region& region = made.regions[i];
        // Patches are cut from the left half. A difference marked right is placed kHalfWidth
        // further across in the level file, with the same top.
        const int x = region.left + (level.differences[i].right ? kHalfWidth : 0);
        ok = staging.SavePng(folder + id + ".png", made.images[i], report) && ok;
        // The level lists one object for each difference, named as its PNG and asset entry are,
        // with the patch's size as its dims.
        levelFile.Empty("object", {{"imgName", id},
                                   {"pos", XmlText::Pair(x, region.top)},
                                   {"dims", XmlText::Pair(made.images[i].Width(), made.images[i].Height())}});
        assets.Empty("image", {{"name", id}, {"src", folder + id + ".png"}, {"cells", "1"}, {"loops", "1"}});
      }
      ok = staging.Write(folder + "level.xml", levelFile.Text(), report) && ok;
      ok = staging.Write(folder + "asset.xml", assets.Text(), report) && ok;
    }
  } catch (const std::exception& e) {
    report.Error(std::string("the Mirror scenes: ") + e.what());
    return false;
  }
  ok = staging.SavePng("images/levels/mirror/difference.png", DrawRing(), report) && ok;
  ok = staging.SavePng("images/levels/mirror/frame_strip.png", DrawFrameStrip(), report) && ok;
  ok = staging.SavePng("images/levels/mirror/timer_block.png", DrawTimerBlock(), report) && ok;
  ok = staging.SavePng("images/gui/cursor_mirror.png", DrawCursor(), report) && ok;

  // Two rising blips, the second starting 0.09 s in and higher.
  Waveform found(0.5);
  found.AddBlip(0.0, 0.25, 880.0, 990.0, 0.004, 0.1, 0.6, 0.2);
  found.AddBlip(0.09, 0.35, 1320.0, 1480.0, 0.004, 0.14, 0.6, 0.2);
  found.Normalise(0.6);
  // Noise under three tones that start 0.4 s apart and stop earlier each time, so they stack and
  // then drop away.
  Waveform sides(2.2, kSoundSeed);
  sides.AddNoise(0.0, 2.0, 0.92, 0.5);
  sides.AddTone(0.0, 2.1, 262.0, 0.3, 0.6, 0.8);
  sides.AddTone(0.4, 1.7, 392.0, 0.25, 0.5, 0.8);
  sides.AddTone(0.8, 1.3, 523.0, 0.2, 0.4, 0.8);
  sides.Normalise(0.6);
  // The fades come after Normalise, so the peaks are set before the last 0.02 s tapers.
  found.FadeOut(0.02);
  sides.FadeOut(0.02);
  ok = staging.SaveWav("sounds/mirror_difference_found.wav", found, report) && ok;
  ok = staging.SaveWav("sounds/mirror_sides_anim.wav", sides, report) && ok;
  return ok;
}

}  // namespace Datagen
