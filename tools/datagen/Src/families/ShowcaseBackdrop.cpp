/*
 * Draws a fixed night scene over water into one raster and saves it as a PNG. The layers are sky
 * with moon, stars and cloud, two hill ridges, water mirroring the sky function, dark banks with
 * reeds, and a vignette; each paints over those before it. The noise and the random generator get
 * constant seeds on every call. The one Rng is drawn from in turn by the sky, water and banks, so
 * changing how many values one layer takes alters every later layer.
 */
#include "families/ShowcaseBackdrop.h"

#include <algorithm>
#include <cmath>

#include "Staging.h"
#include "draw/Raster.h"
#include "draw/Reed.h"
#include "draw/Rng.h"
#include "draw/Shape.h"
#include "draw/ValueNoise.h"

namespace Datagen {

namespace {

constexpr unsigned kSeed = 0xB0665;
constexpr float kHorizon = 392.0f;
constexpr float kMoonX = 604.0f;
constexpr float kMoonY = 128.0f;
constexpr float kMoonR = 30.0f;

Rgba Gradient(const std::vector<std::pair<float, Rgba>>& stops, float t) {
  if (t <= stops.front().first) return stops.front().second;
  for (size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].first) {
      const float span = stops[i].first - stops[i - 1].first;
      return stops[i - 1].second.Mix(stops[i].second, (t - stops[i - 1].first) / span);
    }
  }
  return stops.back().second;
}

Rgba Sky(float x, float y) {
  static const std::vector<std::pair<float, Rgba>> kStops = {
      {0.0f, Rgba::Bytes(16, 20, 52)},    {0.35f, Rgba::Bytes(44, 50, 104)},
      {0.62f, Rgba::Bytes(118, 86, 140)}, {0.84f, Rgba::Bytes(222, 132, 128)},
      {1.0f, Rgba::Bytes(250, 196, 132)},
  };
  // y / kHorizon runs from 0 at the top to 1 on the horizon row, where the warm last stop is
  // reached.
  Rgba c = Gradient(kStops, y / kHorizon);
  // The moon's glow.
  const float d = std::hypot(x - kMoonX, y - kMoonY);
  // The glow is 0.35 at the moon's centre and about 0.13 at 90 px away.
  const float glow = std::exp(-d / 90.0f) * 0.35f;
  return c.Mix(Rgba::Bytes(255, 240, 214), glow);
}

void PaintSky(Raster& art, const ValueNoise& noise, Rng& rng) {
  art.PaintIn(
      0, 0, ShowcaseBackdrop::kWidth, int(kHorizon) + 1, [](float, float) { return 1.0f; },
      [&](float x, float y) {
        Rgba c = Sky(x, y);
        // Thin streaks of cloud lit from below near the horizon.
        const float band = std::exp(-std::pow((y - 300.0f) / 55.0f, 2.0f));
        // Only noise above 0.52 makes cloud, the Gaussian band centred on y = 300 keeps it near
        // the horizon, and the mix is capped at 0.55.
        const float cloud = std::max(0.0f, noise.Fractal(x / 160.0f, y / 18.0f, 4) - 0.52f) * 2.4f;
        return c.Mix(Rgba::Bytes(255, 190, 160), std::min(0.55f, cloud * band));
      });
  // Stars in the dark upper sky, fewer toward the horizon.
  for (int i = 0; i < 90; ++i) {
    const float x = rng.Range(0.0f, float(ShowcaseBackdrop::kWidth));
    const float y = rng.Upto(1.0f);
    // Squaring y crowds the stars toward the top, and sy stays between 0 and 230.
    const float sy = y * y * 230.0f;
    const float r = 0.6f + rng.Upto(0.9f);
    // At sy = 230 a star keeps about 12% of its brightness.
    const float a = (0.35f + rng.Upto(0.6f)) * (1.0f - sy / 260.0f);
    // Stars within 66 px (2.2 radii) of the moon's centre are skipped after their random values
    // were drawn.
    if (std::hypot(x - kMoonX, sy - kMoonY) < kMoonR * 2.2f) continue;
    art.PaintIn(int(x) - 3, int(sy) - 3, int(x) + 4, int(sy) + 4, Shape::Circle(x, sy, r),
                Rgba::Bytes(255, 250, 235).WithAlpha(a));
  }
  // The moon, with faint shading.
  art.PaintIn(int(kMoonX - kMoonR) - 2, int(kMoonY - kMoonR) - 2, int(kMoonX + kMoonR) + 3,
              int(kMoonY + kMoonR) + 3, Shape::Circle(kMoonX, kMoonY, kMoonR), [&](float x, float y) {
                const float spots = noise.Fractal(x / 9.0f, y / 9.0f, 3);
                return Rgba::Bytes(255, 246, 222).Shade(-(spots - 0.4f) * 0.25f);
              });
}

// The offset both shifts x and picks the second noise coordinate, so ridges with different offsets
// get unrelated profiles.
float Ridge(const ValueNoise& noise, float x, float base, float height, float scale, float offset) {
  return base - noise.Fractal(x / scale + offset, offset, 5) * height;
}

void PaintHills(Raster& art, const ValueNoise& noise) {
  const int w = ShowcaseBackdrop::kWidth;
  // Far hills in haze, then nearer and darker ones.
  art.PaintIn(
      0, 250, w, int(kHorizon) + 1,
      [&](float x, float y) { return Shape::FromDistance(Ridge(noise, x, 392, 120, 230, 3.1f) - y); },
      [&](float, float y) {
        return Rgba::Bytes(92, 74, 124).Mix(Rgba::Bytes(150, 102, 128), (y - 290.0f) / 100.0f);
      });
  art.PaintIn(
      0, 300, w, int(kHorizon) + 1,
      [&](float x, float y) { return Shape::FromDistance(Ridge(noise, x, 398, 70, 140, 7.7f) - y); },
      [&](float, float y) {
        return Rgba::Bytes(44, 40, 82).Mix(Rgba::Bytes(70, 56, 96), (y - 330.0f) / 60.0f);
      });
}

void PaintWater(Raster& art, const ValueNoise& noise, Rng& rng) {
  const int w = ShowcaseBackdrop::kWidth;
  const int h = ShowcaseBackdrop::kHeight;
  art.PaintIn(
      0, int(kHorizon), w, h, [](float, float) { return 1.0f; },
      [&](float x, float y) {
        // The sky mirrored and darkened, with ripples that shift the mirror.
        const float depth = (y - kHorizon) / float(h - kHorizon);
        // The ripple amplitude grows from ±2.7 px at the horizon to ±11.7 px at the bottom.
        const float ripple = (noise.At(x / 60.0f, y / 3.0f) - 0.5f) * 18.0f * (0.3f + depth);
        // Each water row samples the sky mirrored about the horizon and stretched 1.4 times, so 50
        // px below the horizon reads the sky 70 px above it, before the ripple. The clamp keeps
        // the sample off rows above the top.
        const float mirrored = std::max(0.0f, kHorizon - (y - kHorizon) * 1.4f + ripple);
        // The darkening rises from 0.25 at the horizon to 0.8 at the bottom.
        Rgba c = Sky(x, mirrored).Mix(Rgba::Bytes(14, 18, 44), 0.25f + depth * 0.55f);
        // The moon's path on the water.
        const float path = std::exp(-std::pow((x - kMoonX) / (14.0f + depth * 60.0f), 2.0f));
        const float glitter = std::max(0.0f, noise.At(x / 7.0f, y / 1.6f) - 0.45f) * 2.0f;
        return c.Mix(Rgba::Bytes(255, 236, 200), path * glitter * 0.8f);
      });
  // Long flat ripple lines catching the light.
  for (int i = 0; i < 38; ++i) {
    // The 1.6 power gathers the lines near the horizon; y runs from 6 px below the horizon to 4 px
    // above the bottom.
    const float y = kHorizon + 6.0f + std::pow(rng.Upto(1.0f), 1.6f) * float(h - kHorizon - 10);
    const float depth = (y - kHorizon) / float(h - kHorizon);
    const float x = rng.Range(-40.0f, float(w));
    const float length = 30.0f + rng.Upto(120.0f) * (0.4f + depth);
    const float thick = 0.5f + depth * 1.2f;
    art.PaintIn(int(x) - 2, int(y) - 3, int(x + length) + 3, int(y) + 4,
                Shape::Tapered({x, y}, {x + length, y}, thick * 0.3f, thick),
                Rgba::Bytes(255, 214, 190).WithAlpha(0.18f + 0.2f * (1.0f - depth)));
  }
  // A soft line of mist on the horizon.
  art.PaintIn(
      0, int(kHorizon) - 14, w, int(kHorizon) + 14, [](float, float) { return 1.0f; },
      [&](float x, float y) {
        const float mist = std::exp(-std::pow((y - kHorizon) / 6.0f, 2.0f));
        return Rgba::Bytes(250, 200, 170).WithAlpha(mist * (0.25f + 0.2f * noise.At(x / 40.0f, 0.5f)));
      });
}

void PaintBanks(Raster& art, const ValueNoise& noise, Rng& rng) {
  const int w = ShowcaseBackdrop::kWidth;
  const int h = ShowcaseBackdrop::kHeight;
  const Rgba bank = Rgba::Bytes(10, 14, 30);
  // Muddy banks rising at both sides.
  art.PaintIn(
      0, 430, w, h,
      [&](float x, float y) {
        const float left = 520.0f - 140.0f * std::pow(std::max(0.0f, 1.0f - x / 300.0f), 1.5f);
        const float right = 540.0f - 110.0f * std::pow(std::max(0.0f, (x - 560.0f) / 240.0f), 1.4f);
        // std::min takes whichever bank is higher on screen, and each bank lies flat, at 520 or
        // 540, toward the middle.
        const float top = std::min(left, right) + (noise.At(x / 25.0f, 9.0f) - 0.5f) * 10.0f;
        return Shape::FromDistance(top - y);
      },
      bank);
  // Reeds in two layers: a dim one behind, a dark one in front.
  for (int layer = 0; layer < 2; ++layer) {
    const Rgba colour = layer == 0 ? Rgba::Bytes(30, 32, 58) : bank;
    const int count = layer == 0 ? 70 : 60;
    for (int i = 0; i < count; ++i) {
      // Clumps at the sides, a few in the middle.
      float u = rng.Upto(1.0f);
      // Reed positions fall in two ranges, u from 0 to 0.42 and from 0.64 to 1, each crowded
      // toward the picture edge by the 1.8 power.
      u = u < 0.5f ? std::pow(u * 2.0f, 1.8f) * 0.42f : 1.0f - std::pow((u - 0.5f) * 2.0f, 1.8f) * 0.36f;
      const float x = u * float(w);
      // side is 0 at the picture edge and 1 at the inner end of each range, so random extra height
      // reaches 168 px at the edges but only 28 px at the inner ends.
      const float side = std::min(u / 0.42f, (1.0f - u) / 0.36f);
      const float footY = float(h) - rng.Upto(70.0f) - (layer == 0 ? 40.0f : 0.0f);
      const float height = (layer == 0 ? 120.0f : 150.0f) + rng.Upto(140.0f) * (1.2f - std::min(1.0f, side));
      const float lean = rng.Range(-0.18f, 0.18f);
      // Where rng.Int() % 5 == 0, about one reed in five gets 26 for the last Reed field instead
      // of 0.
      PaintReed(
          art,
          Reed{{x, footY}, height, lean * height, 2.4f + height / 110.0f, rng.Int() % 5 == 0 ? 26.0f : 0.0f},
          colour, Rgba::Bytes(40, 22, 20));
    }
  }
}

}  // namespace

Raster ShowcaseBackdrop::Draw() {
  const ValueNoise noise(kSeed);
  Rng rng(kSeed + 1);
  Raster art(kWidth, kHeight);
  PaintSky(art, noise, rng);
  PaintHills(art, noise);
  PaintWater(art, noise, rng);
  PaintBanks(art, noise, rng);
  // A gentle vignette keeps the eye in the middle.
  art.Paint(
      [](float, float) { return 1.0f; },
      [](float x, float y) {
        const float dx = (x - kWidth * 0.5f) / (kWidth * 0.5f);
        const float dy = (y - kHeight * 0.45f) / (kHeight * 0.55f);
        // The darkening starts where dx² + dy² passes 0.5 and is capped at 0.4; at the middle of a
        // side edge (dx = 1, dy = 0) it is 0.225.
        return Rgba::Bytes(4, 4, 16).WithAlpha(std::clamp((dx * dx + dy * dy - 0.5f) * 0.45f, 0.0f, 0.4f));
      });
  return art;
}

bool ShowcaseBackdrop::Generate(const GeneratorSettings&, Staging& staging, Report& report) {
  return staging.SavePng("images/showcase_bg.png", Draw(), report, true);
}

}  // namespace Datagen
