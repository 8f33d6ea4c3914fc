#include "families/MirrorPictures.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "Report.h"
#include "Staging.h"
#include "clipart/ClipArt.h"
#include "clipart/ObjectCatalog.h"
#include "clipart/Scene.h"
#include "clipart/XmlText.h"
#include "draw/Shape.h"
#include "draw/ValueNoise.h"
#include "synth/Waveform.h"

namespace Datagen {

namespace {

constexpr unsigned kSoundSeed = 0x3199;
// Differences stay above the frame's strip (from y 536) with room to spare.
constexpr int kLowest = 525;

struct Region {
  int left, top, right, bottom;  // right, bottom exclusive
};

// The lit drawing of an item in the state a half shows it.
Raster ItemDrawing(const Scene& scene, const MirrorPictures::Item& item, bool flipped, bool recoloured) {
  const Raster drawing = scene.Lit(ClipArt::Fit(ObjectCatalog::Get(item.id).file, item.size, item.size));
  Raster shown(drawing.Width(), drawing.Height());
  for (int y = 0; y < drawing.Height(); ++y) {
    for (int x = 0; x < drawing.Width(); ++x) {
      Rgba c = drawing.At(flipped ? drawing.Width() - 1 - x : x, y);
      if (c.a <= 0.0f) continue;
      // Another colour of the same thing: the channels turned round.
      if (recoloured) c = Rgba{c.b, c.r, c.g, c.a};
      shown.Blend(x, y, c);
    }
  }
  return shown;
}

// Where an item's drawing stands: centred on x, its foot on foot.
Region Place(const Raster& drawing, float x, float foot) {
  const int left = int(std::lround(x - drawing.Width() * 0.5f));
  const int top = int(std::lround(foot)) - drawing.Height();
  return Region{left, top, left + drawing.Width(), top + drawing.Height()};
}

void DrawItem(Raster& picture, const Raster& drawing, const Region& at, int originX, int originY) {
  // A soft shadow under it, then the drawing.
  const float cx = (at.left + at.right) * 0.5f - originX;
  const float foot = float(at.bottom - originY);
  const float rx = (at.right - at.left) * 0.4f;
  const float ry = std::max(2.0f, rx * 0.18f);
  picture.PaintIn(
      int(cx - rx) - 2, int(foot - ry) - 2, int(cx + rx) + 3, int(foot + ry) + 3,
      [=](float x, float y) { return Clamp01(1.0f - std::hypot((x - cx) / rx, (y - foot) / ry)) * 0.3f; },
      Rgba::Bytes(20, 24, 10));
  picture.Draw(drawing, at.left - originX, at.top - originY);
}

// The painted ground of a Mirror half and what is built into it (a fence,
// a table or a wall), by theme.
void PaintBackdrop(Scene& scene, MirrorPictures::Theme theme) {
  Raster& picture = scene.Picture();
  const auto bake = [&](const char* id, int size, float x, float foot) {
    const Raster drawing = scene.Lit(ClipArt::Fit(ObjectCatalog::Get(id).file, size, size));
    DrawItem(picture, drawing, Place(drawing, x, foot), 0, 0);
  };
  const auto wood = [&](float left, float top, float right, float bottom, const Rgba& colour) {
    picture.PaintIn(int(left) - 2, int(top) - 2, int(right) + 3, int(bottom) + 3,
                    Shape::RoundedRect(left, top, right, bottom, 1.5f), [&, colour](float x, float y) {
                      const float grain = scene.Noise().Fractal(x / 3.0f, y / 30.0f + 20.0f, 3) - 0.5f;
                      return colour.Shade(grain * 0.3f);
                    });
  };
  if (theme == MirrorPictures::Theme::Farm) {
    scene.PaintSky(200.0f, Rgba::Bytes(70, 128, 204), Rgba::Bytes(220, 232, 240), true);
    scene.PaintHills(150.0f, 40.0f, Rgba::Bytes(124, 144, 176), 90.0f, 0.15f);
    scene.PaintHills(190.0f, 22.0f, Rgba::Bytes(90, 136, 74), 70.0f, 0.25f);
    scene.PaintPond(200.0f, 218.0f, 260.0f, 26.0f, Rgba::Bytes(56, 100, 150), Rgba::Bytes(150, 190, 220));
    scene.PaintGround(246.0f, Rgba::Bytes(128, 172, 78), Rgba::Bytes(74, 124, 46), 0.35f);
    bake("fir", 80, 340.0f, 250.0f);
    bake("fir", 66, 382.0f, 256.0f);
    bake("house_green", 150, 92.0f, 300.0f);
    bake("fruit_tree", 110, 255.0f, 304.0f);
    // The fence the birds sit on: rails and pickets, its top at y 330.
    for (float x = 6.0f; x < 400.0f; x += 26.0f) wood(x, 330.0f, x + 9.0f, 378.0f, Rgba::Bytes(160, 116, 70));
    wood(0.0f, 340.0f, 400.0f, 346.0f, Rgba::Bytes(140, 100, 60));
    wood(0.0f, 360.0f, 400.0f, 366.0f, Rgba::Bytes(140, 100, 60));
    // The table in front, its top at y 452.
    wood(30.0f, 452.0f, 210.0f, 462.0f, Rgba::Bytes(130, 84, 46));
    wood(42.0f, 460.0f, 52.0f, 510.0f, Rgba::Bytes(110, 70, 38));
    wood(188.0f, 460.0f, 198.0f, 510.0f, Rgba::Bytes(110, 70, 38));
  } else if (theme == MirrorPictures::Theme::Shore) {
    scene.PaintSky(214.0f, Rgba::Bytes(76, 146, 218), Rgba::Bytes(234, 240, 236), true);
    // The sea to the horizon, the sand in front of it.
    scene.PaintPond(200.0f, 254.0f, 430.0f, 54.0f, Rgba::Bytes(36, 104, 166), Rgba::Bytes(128, 198, 220));
    scene.PaintGround(296.0f, Rgba::Bytes(238, 216, 164), Rgba::Bytes(212, 184, 124), 0.3f);
    bake("lighthouse", 190, 352.0f, 300.0f);
    bake("house_yellow", 128, 72.0f, 322.0f);
    // The boardwalk across the beach, its top at y 420, on posts.
    wood(0.0f, 420.0f, 400.0f, 432.0f, Rgba::Bytes(168, 122, 74));
    for (float x = 20.0f; x < 400.0f; x += 90.0f)
      wood(x, 430.0f, x + 10.0f, 470.0f, Rgba::Bytes(124, 86, 50));
  } else if (theme == MirrorPictures::Theme::Snow) {
    scene.PaintSky(200.0f, Rgba::Bytes(92, 122, 182), Rgba::Bytes(228, 234, 246), true);
    scene.PaintHills(150.0f, 40.0f, Rgba::Bytes(170, 184, 212), 90.0f, 0.15f);
    scene.PaintHills(192.0f, 22.0f, Rgba::Bytes(226, 232, 244), 70.0f, 0.2f);
    // The frozen pond, then the snow.
    scene.PaintPond(260.0f, 222.0f, 130.0f, 20.0f, Rgba::Bytes(150, 182, 214), Rgba::Bytes(222, 236, 248));
    scene.PaintGround(244.0f, Rgba::Bytes(242, 246, 252), Rgba::Bytes(206, 216, 234), 0.25f);
    bake("fir", 60, 196.0f, 250.0f);
    bake("fir", 92, 336.0f, 262.0f);
    bake("fir", 72, 384.0f, 270.0f);
    // The cabin's drawing stands on a tuft of grass: under snow here, its
    // shading kept.
    const Raster cabin = scene.Lit(ClipArt::Fit(ObjectCatalog::Get("cabin").file, 160, 160));
    Raster snowed(cabin.Width(), cabin.Height());
    for (int y = 0; y < cabin.Height(); ++y) {
      for (int x = 0; x < cabin.Width(); ++x) {
        Rgba c = cabin.At(x, y);
        if (c.a <= 0.0f) continue;
        if (c.g > c.r + 0.08f && c.g > c.b + 0.04f) {
          const float light = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
          c = Rgba::Bytes(246, 248, 252)
                  .Mix(Rgba::Bytes(190, 202, 226), Clamp01(1.0f - light * 1.5f))
                  .WithAlpha(c.a);
        }
        snowed.Blend(x, y, c);
      }
    }
    DrawItem(picture, snowed, Place(snowed, 92.0f, 300.0f), 0, 0);
    // The fence along the garden, its top at y 336, from the middle on.
    for (float x = 190.0f; x < 400.0f; x += 24.0f) {
      wood(x, 336.0f, x + 8.0f, 380.0f, Rgba::Bytes(136, 98, 64));
    }
    wood(184.0f, 346.0f, 400.0f, 352.0f, Rgba::Bytes(118, 84, 54));
    wood(184.0f, 364.0f, 400.0f, 370.0f, Rgba::Bytes(118, 84, 54));
    // The snowman: two balls of snow, coal eyes and buttons; its hat is
    // an item of the level.
    const Rgba snow = Rgba::Bytes(246, 248, 252);
    const Rgba rim = Rgba::Bytes(170, 182, 206);
    struct Ball {
      float cx, cy, r;
    };
    for (const Ball& ball : {Ball{100.0f, 452.0f, 34.0f}, Ball{100.0f, 398.0f, 24.0f}}) {
      const float cx = ball.cx;
      const float cy = ball.cy;
      const float r = ball.r;
      picture.PaintIn(int(cx - r) - 3, int(cy - r) - 3, int(cx + r) + 4, int(cy + r) + 4,
                      Shape::Circle(cx, cy, r + 1.2f), rim);
      picture.PaintIn(int(cx - r) - 2, int(cy - r) - 2, int(cx + r) + 3, int(cy + r) + 3,
                      Shape::Circle(cx, cy, r), [&, cx, cy, r](float x, float y) {
                        return snow.Shade(-0.18f * Clamp01((x - cx + y - cy) / (2 * r)));
                      });
    }
    for (const auto& [x, y] : {std::pair{92.0f, 392.0f}, std::pair{108.0f, 392.0f}, std::pair{100.0f, 440.0f},
                               std::pair{100.0f, 456.0f}}) {
      picture.PaintIn(int(x) - 4, int(y) - 4, int(x) + 5, int(y) + 5, Shape::Circle(x, y, 2.6f),
                      Rgba::Bytes(34, 30, 30));
    }
    picture.PaintIn(98, 398, 122, 406, Shape::Polygon({{100, 399}, {118, 402}, {100, 405}}),
                    Rgba::Bytes(232, 120, 40));
  } else {
    scene.PaintSky(190.0f, Rgba::Bytes(60, 70, 140), Rgba::Bytes(250, 180, 120), true);
    scene.PaintHills(160.0f, 36.0f, Rgba::Bytes(110, 90, 130), 90.0f, 0.15f);
    scene.PaintGround(204.0f, Rgba::Bytes(120, 140, 70), Rgba::Bytes(70, 96, 44), 0.35f);
    bake("house_red", 150, 96.0f, 262.0f);
    bake("house_yellow", 140, 300.0f, 254.0f);
    bake("fir", 70, 196.0f, 250.0f);
    // A low stone wall across the garden, its top at y 360.
    picture.PaintIn(
        0, 356, 400, 400, Shape::RoundedRect(-4.0f, 360.0f, 404.0f, 396.0f, 3.0f), [&](float x, float y) {
          const float n = scene.Noise().Fractal(x / 6.0f, y / 6.0f + 70.0f, 4) - 0.5f;
          const float joint = std::fabs(std::fmod(x + (int(y / 12.0f) % 2) * 14.0f, 28.0f) - 14.0f) > 13.0f ||
                                      std::fabs(std::fmod(y - 360.0f, 12.0f) - 6.0f) > 5.2f
                                  ? 0.3f
                                  : 0.0f;
          return Rgba::Bytes(170, 160, 140).Shade(n * 0.35f - joint);
        });
    // A path of flagstones and a bench, its seat at y 470.
    picture.PaintIn(150, 396, 290, 600, Shape::Polygon({{200, 396}, {250, 396}, {290, 600}, {150, 600}}),
                    [&](float x, float y) {
                      const float n = scene.Noise().Fractal(x / 5.0f, y / 5.0f + 9.0f, 3) - 0.5f;
                      return Rgba::Bytes(190, 176, 150).Shade(n * 0.3f);
                    });
    wood(250.0f, 470.0f, 390.0f, 480.0f, Rgba::Bytes(120, 80, 44));
    wood(262.0f, 478.0f, 272.0f, 520.0f, Rgba::Bytes(100, 66, 36));
    wood(368.0f, 478.0f, 378.0f, 520.0f, Rgba::Bytes(100, 66, 36));
    wood(250.0f, 440.0f, 390.0f, 448.0f, Rgba::Bytes(120, 80, 44));
  }
}

SceneLight LightOf(MirrorPictures::Theme theme) {
  switch (theme) {
    case MirrorPictures::Theme::Farm:
      return SceneLight{Rgba::Bytes(255, 250, 236), 0.6f, 0.3f, 0.05f};
    case MirrorPictures::Theme::Shore:
      return SceneLight{Rgba::Bytes(255, 252, 240), -0.5f, 0.3f, 0.05f};
    case MirrorPictures::Theme::Snow:
      return SceneLight{Rgba::Bytes(240, 244, 255), 0.5f, 0.25f, 0.06f};
    default:
      return SceneLight{Rgba::Bytes(255, 214, 170), -0.6f, 0.35f, 0.08f};
  }
}

}  // namespace

const std::vector<MirrorPictures::Level>& MirrorPictures::Levels() {
  using C = Change;
  static const std::vector<Level> levels = {
      {"levels/d1_mirror",
       1101u,
       Theme::Farm,
       {{"sheep", 50, 330.0f, 430.0f},
        {"cake", 40, 160.0f, 453.0f},
        {"rooster", 44, 40.0f, 330.0f},
        {"pig", 48, 250.0f, 412.0f},
        {"tulips", 36, 215.0f, 332.0f},
        {"tulips", 32, 330.0f, 334.0f},
        {"wheelbarrow", 54, 300.0f, 300.0f},
        {"watermelon", 30, 125.0f, 453.0f},
        {"rabbit", 34, 30.0f, 500.0f},
        {"horse", 48, 372.0f, 302.0f}},
       {{{"crow", 36, 150.0f, 332.0f}, C::Add, true, 0.0f},
        {{"balloon", 56, 300.0f, 110.0f}, C::Recolour, false, 0.0f},
        {{"dog", 50, 300.0f, 515.0f}, C::Move, true, 36.0f},
        {{"teapot", 44, 82.0f, 453.0f}, C::Remove, false, 0.0f},
        {{"sailing_boat", 46, 200.0f, 232.0f}, C::Turn, true, 0.0f}}},
      {"levels/d3_mirror",
       3303u,
       Theme::Village,
       {{"bicycle", 60, 330.0f, 432.0f},
        {"flower_pot", 40, 340.0f, 361.0f},
        {"flower_pot", 34, 160.0f, 361.0f},
        {"cat", 46, 40.0f, 520.0f},
        {"dog", 50, 360.0f, 330.0f},
        {"lantern", 30, 370.0f, 471.0f},
        {"tulips", 40, 130.0f, 525.0f},
        {"broom", 50, 160.0f, 300.0f},
        {"daffodil", 34, 310.0f, 530.0f}},
       {{{"owl", 42, 60.0f, 361.0f}, C::Add, false, 0.0f},
        {{"pigeon", 38, 250.0f, 361.0f}, C::Recolour, true, 0.0f},
        {{"wheelbarrow", 56, 110.0f, 450.0f}, C::Move, false, -40.0f},
        {{"pumpkin", 40, 200.0f, 522.0f}, C::Remove, true, 0.0f},
        {{"mailbox", 46, 40.0f, 300.0f}, C::Turn, false, 0.0f},
        {{"balloon", 50, 230.0f, 90.0f}, C::Add, true, 0.0f},
        {{"basket", 40, 290.0f, 471.0f}, C::Recolour, false, 0.0f}}},
      {"levels/d2_mirror",
       2202u,
       Theme::Shore,
       {{"sailing_boat", 62, 186.0f, 262.0f},
        {"umbrella", 78, 196.0f, 421.0f},
        {"beach_ball", 34, 120.0f, 508.0f},
        {"bucket", 34, 40.0f, 514.0f},
        {"suitcase", 42, 356.0f, 508.0f},
        {"dog", 50, 262.0f, 516.0f}},
       {{{"seagull", 36, 330.0f, 421.0f}, C::Add, true, 0.0f},
        {{"balloon", 54, 290.0f, 120.0f}, C::Recolour, false, 0.0f},
        {{"ice_cream", 32, 130.0f, 421.0f}, C::Remove, true, 0.0f},
        {{"bicycle", 62, 50.0f, 421.0f}, C::Move, false, 30.0f},
        {{"rubber_duck", 30, 250.0f, 284.0f}, C::Turn, true, 0.0f},
        {{"sunglasses", 32, 190.0f, 514.0f}, C::Recolour, false, 0.0f}}},
      {"levels/d4_mirror",
       4404u,
       Theme::Snow,
       {{"sledge", 70, 292.0f, 512.0f},
        {"ice_skate", 34, 34.0f, 522.0f},
        {"owl", 40, 250.0f, 337.0f},
        {"dog", 52, 200.0f, 470.0f},
        {"lantern", 30, 342.0f, 337.0f}},
       {{{"top_hat", 34, 100.0f, 377.0f}, C::Recolour, true, 0.0f},
        {{"crow", 34, 380.0f, 337.0f}, C::Add, false, 0.0f},
        {{"rabbit", 36, 370.0f, 450.0f}, C::Turn, true, 0.0f},
        {{"bells", 28, 210.0f, 337.0f}, C::Remove, false, 0.0f},
        {{"balloon", 50, 80.0f, 96.0f}, C::Add, true, 0.0f},
        {{"teddy_bear", 38, 176.0f, 522.0f}, C::Move, false, -30.0f},
        {{"penguin", 40, 240.0f, 240.0f}, C::Recolour, true, 0.0f}}},
  };
  return levels;
}

Raster MirrorPictures::DrawHalf(const Level& level, std::vector<Raster>* images,
                                std::vector<std::pair<int, int>>* corners) {
  Scene scene(kHalfWidth, kHeight, level.seed, LightOf(level.theme));
  PaintBackdrop(scene, level.theme);
  Raster backdrop = scene.Picture();
  // What both halves share: the backdrop, the fixed items and every
  // difference in the state the other half shows.
  const auto baseDrawing = [&](const Difference& d) { return ItemDrawing(scene, d.item, false, false); };
  Raster base = backdrop;
  for (const Item& item : level.items) {
    const Raster drawing = ItemDrawing(scene, item, false, false);
    DrawItem(base, drawing, Place(drawing, item.x, item.foot), 0, 0);
  }
  for (const Difference& d : level.differences) {
    if (d.change == Change::Add) continue;
    const Raster drawing = baseDrawing(d);
    DrawItem(base, drawing, Place(drawing, d.item.x, d.item.foot), 0, 0);
  }
  for (size_t k = 0; k < level.differences.size() && images; ++k) {
    const Difference& d = level.differences[k];
    const Raster before = baseDrawing(d);
    const Region was = Place(before, d.item.x, d.item.foot);
    const bool shown = d.change != Change::Remove;
    const Raster after = ItemDrawing(scene, d.item, d.change == Change::Turn, d.change == Change::Recolour);
    const Region now = Place(after, d.item.x + (d.change == Change::Move ? d.dx : 0.0f), d.item.foot);
    Region box = d.change == Change::Add ? now : was;
    if (shown) {
      box = Region{std::min(box.left, now.left), std::min(box.top, now.top), std::max(box.right, now.right),
                   std::max(box.bottom, now.bottom)};
    }
    // Two pixels round it, and the shadow under the foot.
    box = Region{std::max(0, box.left - 2), std::max(0, box.top - 2), std::min(kHalfWidth, box.right + 2),
                 std::min(kLowest, box.bottom + 4)};
    // The half as this difference shows it, over the region: the backdrop,
    // every other item, and this one changed.
    Raster patch(box.right - box.left, box.bottom - box.top);
    patch.Draw(backdrop, -box.left, -box.top);
    for (const Item& item : level.items) {
      const Raster drawing = ItemDrawing(scene, item, false, false);
      DrawItem(patch, drawing, Place(drawing, item.x, item.foot), box.left, box.top);
    }
    for (size_t j = 0; j < level.differences.size(); ++j) {
      const Difference& other = level.differences[j];
      if (j == k) {
        if (shown) DrawItem(patch, after, now, box.left, box.top);
      } else if (other.change != Change::Add) {
        const Raster drawing = baseDrawing(other);
        DrawItem(patch, drawing, Place(drawing, other.item.x, other.item.foot), box.left, box.top);
      }
    }
    images->push_back(patch);
    corners->emplace_back(box.left, box.top);
  }
  return base;
}

Raster MirrorPictures::Widen(const Raster& half) {
  const int margin = (kScreenWidth - half.Width()) / 2;
  Raster wide(kScreenWidth, half.Height());
  wide.Paint(
      [](float, float) { return 1.0f; },
      [&](float fx, float fy) {
        const int x = int(fx);
        const int y = int(fy);
        if (x >= margin && x < margin + half.Width()) return half.At(x - margin, y);
        // Reflected about the half's edge, darker toward the screen's.
        const int out = x < margin ? margin - x : x - margin - half.Width() + 1;
        const int source = x < margin ? out - 1 : half.Width() - out;
        return half.At(std::clamp(source, 0, half.Width() - 1), y).Shade(-0.45f * float(out) / float(margin));
      });
  return wide;
}

Raster MirrorPictures::DrawRing() {
  Raster ring(64, 64);
  ring.Paint(Shape::Ring(32, 32, 27, 5), Rgba::Bytes(255, 230, 120, 110));
  ring.Paint(Shape::Ring(32, 32, 27, 2.6f), Rgba::Bytes(255, 248, 200));
  ring.Paint(Shape::Ring(32, 32, 22, 0.8f), Rgba::Bytes(255, 210, 90, 200));
  return ring;
}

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

Raster MirrorPictures::DrawTimerBlock() {
  Raster block(160, 48);
  block.Paint(Shape::RoundedRect(1, 1, 159, 47, 10), Rgba::Bytes(214, 164, 76));
  block.Paint(Shape::RoundedRect(4, 4, 156, 44, 8), [](float, float y) {
    return Rgba::Bytes(34, 44, 88).Mix(Rgba::Bytes(14, 18, 44), Clamp01(y / 48.0f));
  });
  return block;
}

Raster MirrorPictures::DrawCursor() {
  Raster cursor(32, 32);
  const std::vector<Point2> arrow = {{2, 2}, {2, 24}, {8, 19}, {13, 29}, {17, 27}, {12, 17}, {20, 17}};
  cursor.Paint(Shape::Polygon(arrow), Rgba::Bytes(20, 40, 70, 200));
  const std::vector<Point2> inner = {{4, 6},         {4, 20},  {8.5f, 16}, {13.5f, 26},
                                     {14.5f, 25.5f}, {10, 15}, {16, 15}};
  cursor.Paint(Shape::Polygon(inner), Rgba::Bytes(180, 230, 255, 170));
  return cursor;
}

bool MirrorPictures::Generate(const GeneratorSettings&, Staging& staging, Report& report) {
  bool ok = true;
  try {
    for (const Level& level : Levels()) {
      const std::string folder = std::string(level.folder) + "/";
      std::vector<Raster> images;
      std::vector<std::pair<int, int>> corners;
      const Raster half = DrawHalf(level, &images, &corners);
      ok = staging.SavePng(folder + "original.png", half, report, true) && ok;
      ok = staging.SavePng(folder + "wide.png", Widen(half), report, true) && ok;
      XmlText levelFile;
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
      for (size_t i = 0; i < images.size(); ++i) {
        const std::string id = "diff_" + std::to_string(i);
        const int x = corners[i].first + (level.differences[i].right ? kHalfWidth : 0);
        ok = staging.SavePng(folder + id + ".png", images[i], report) && ok;
        levelFile.Empty("object", {{"imgName", id},
                                   {"pos", XmlText::Pair(x, corners[i].second)},
                                   {"dims", XmlText::Pair(images[i].Width(), images[i].Height())}});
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

  Waveform found(0.5);
  found.AddBlip(0.0, 0.25, 880.0, 990.0, 0.004, 0.1, 0.6, 0.2);
  found.AddBlip(0.09, 0.35, 1320.0, 1480.0, 0.004, 0.14, 0.6, 0.2);
  found.Normalise(0.6);
  Waveform sides(2.2, kSoundSeed);
  sides.AddNoise(0.0, 2.0, 0.92, 0.5);
  sides.AddTone(0.0, 2.1, 262.0, 0.3, 0.6, 0.8);
  sides.AddTone(0.4, 1.7, 392.0, 0.25, 0.5, 0.8);
  sides.AddTone(0.8, 1.3, 523.0, 0.2, 0.4, 0.8);
  sides.Normalise(0.6);
  found.FadeOut(0.02);
  sides.FadeOut(0.02);
  ok = staging.SaveWav("sounds/mirror_difference_found.wav", found, report) && ok;
  ok = staging.SaveWav("sounds/mirror_sides_anim.wav", sides, report) && ok;
  return ok;
}

}  // namespace Datagen
