/*
 * Paints a small fixed night scene of a marsh pool and saves it as a PNG through Staging. The
 * layers go on in order, each over the last: a sky gradient with the moon's glow, water below a
 * horizon row, the moon and its streaks, dark reeds at both edges, and a thin gold frame.
 */
#include "families/TutorialPicture.h"

#include <algorithm>
#include <cmath>

#include "Staging.h"
#include "draw/Raster.h"
#include "draw/Reed.h"
#include "draw/Shape.h"

namespace Datagen {

namespace {

// Row where the sky ends and the water begins. The sky gradient and the water mask are both
// measured from it.
constexpr float kHorizon = 84.0f;
constexpr float kMoonX = 170.0f;
constexpr float kMoonY = 38.0f;
constexpr float kMoonR = 14.0f;

}  // namespace

Raster TutorialPicture::Draw() {
  Raster picture(kWidth, kHeight);
  const float w = float(kWidth);
  const float h = float(kHeight);
  // Sky: night blue, a little lighter toward the horizon, with the moon's
  // glow.
  picture.Paint([](float, float) { return 1.0f; },
                [](float x, float y) {
                  Rgba c =
                      Rgba::Bytes(14, 18, 48).Mix(Rgba::Bytes(40, 52, 104), std::min(1.0f, y / kHorizon));
                  const float d = std::hypot(x - kMoonX, y - kMoonY);
                  // Glow falls linearly from 1 at the moon's centre to 0 at 60 px. It is then
                  // squared and scaled by 0.35, so a pixel 30 px away gets 0.25 × 0.35 ≈ 0.09 of
                  // the gold.
                  const float glow = std::max(0.0f, 1.0f - d / 60.0f);
                  return c.Mix(Rgba::Bytes(236, 192, 104), glow * glow * 0.35f);
                });
  // Water: deep teal, darker toward the viewer, with soft bands.
  picture.Paint([](float, float y) { return std::clamp(y - kHorizon + 0.5f, 0.0f, 1.0f); },
                [&](float, float y) {
                  // t runs from 0 at the horizon to 1 at the bottom row. The mask above, clamp(y −
                  // 84 + 0.5), gives 0.5 on row 84 and full cover from 84.5 down, which softens
                  // the horizon edge.
                  const float t = (y - kHorizon) / (h - kHorizon);
                  const float band = 0.06f * std::sin(y * 1.3f);
                  return Rgba::Bytes(26, 96, 104).Mix(Rgba::Bytes(8, 40, 52), t).Shade(band);
                });
  // The moon and its path of gold streaks on the water.
  picture.Paint(Shape::Circle(kMoonX, kMoonY, kMoonR), Rgba::Bytes(255, 226, 150));
  picture.Paint(Shape::Circle(kMoonX - 4.0f, kMoonY - 3.0f, 4.0f),
                Rgba::Bytes(246, 210, 128).WithAlpha(0.6f));
  for (int i = 0; i < 9; ++i) {
    const float y = kHorizon + 4.0f + float(i) * 5.5f;
    // Streaks narrow with depth, but every third one is widened. i = 0 gives half-width 16 at y
    // 88, i = 1 gives 16.8, and i = 8 gives 10.4 at y 132, while alpha falls from 0.75 to 0.27.
    const float half = 16.0f - float(i) * 1.2f + float(i % 3) * 2.0f;
    picture.Paint(Shape::RoundedRect(kMoonX - half, y - 0.9f, kMoonX + half, y + 0.9f, 0.9f),
                  Rgba::Bytes(246, 210, 128).WithAlpha(0.75f - float(i) * 0.06f));
  }
  // Reeds at both edges.
  const Rgba reed = Rgba::Bytes(6, 16, 24);
  // Each row starts with the x of a reed's base, which stands on the bottom edge h; the next two
  // numbers fill the next two Reed values in order.
  const float left[][3] = {{10, 70, -3}, {18, 86, 2}, {27, 60, 4}, {36, 48, -2}};
  const float right[][3] = {{206, 52, 3}, {216, 78, -2}, {226, 66, -4}, {233, 90, 1}};
  for (const auto* side : {left, right}) {
    for (int i = 0; i < 4; ++i) {
      PaintReed(picture, Reed{{side[i][0], h}, side[i][1], side[i][2], 1.6f, 12.0f}, reed);
    }
  }
  // A thin gold frame.
  picture.Paint(
      [&](float x, float y) {
        // The absolute distance to a rectangle inset 1.5 px, less 0.8, is negative only within 0.8
        // px of that outline, so a band about 1.6 px wide runs along all four sides.
        return Shape::FromDistance(
            std::fabs(Shape::RoundedRectDistance(x, y, 1.5f, 1.5f, w - 1.5f, h - 1.5f, 0.0f)) - 0.8f);
      },
      Rgba::Bytes(236, 192, 104));
  return picture;
}

bool TutorialPicture::Generate(const GeneratorSettings&, Staging& staging, Report& report) {
  return staging.SavePng("images/tutorial_marsh.png", Draw(), report, true);
}

}  // namespace Datagen
