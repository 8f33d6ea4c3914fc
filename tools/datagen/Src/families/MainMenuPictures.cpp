/*
 * Paints the main menu's pictures. The sky-and-water band repeats every kBandPeriod pixels. The
 * lower water has lily pads and reeds, and its top rows fade over the band. Two stone columns are
 * lit from the screen's middle, and there is a parchment scroll and a strip of four button plates.
 * The logo is set in DejaVu Serif Bold. Each noise field and random draw has its own seed offset
 * from kSeed. Generate sets the logo first, so a font that fails stops the run before any file is
 * staged. It then saves the rest in order, stopping at the first failure.
 */
#include "families/MainMenuPictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Report.h"
#include "Staging.h"
#include "draw/Lettering.h"
#include "draw/PlateStrip.h"
#include "draw/Raster.h"
#include "draw/Reed.h"
#include "draw/Rng.h"
#include "draw/Shape.h"
#include "draw/ValueNoise.h"
#include "families/FontFiles.h"

namespace Datagen {

namespace {

constexpr unsigned kSeed = 0x2E47A;
constexpr float kPeriod = float(MainMenuPictures::kBandPeriod);
constexpr float kHorizon = 236.0f;
const Rgba kGold = Rgba::Bytes(240, 198, 110);
const Rgba kGoldDeep = Rgba::Bytes(150, 98, 34);
const Rgba kInk = Rgba::Bytes(30, 14, 6);

float Wrap(float x) {
  const float w = std::fmod(x, kPeriod);
  // fmod keeps the sign of x, so negative values move up one period: with a period of 1024,
  // Wrap(-24) is 1000.
  return w < 0.0f ? w + kPeriod : w;
}

Rgba Gradient(const std::vector<std::pair<float, Rgba>>& stops, float t) {
  // stops must be sorted by position. A t before the first or past the last takes that end's
  // colour; between two stops the colours mix linearly, so t = 0.79 in kSky lies halfway from 0.7
  // to 0.88.
  if (t <= stops.front().first) return stops.front().second;
  for (size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].first) {
      const float span = stops[i].first - stops[i - 1].first;
      return stops[i - 1].second.Mix(stops[i].second, (t - stops[i - 1].first) / span);
    }
  }
  return stops.back().second;
}

// A ridge line that repeats every period: its height above the horizon.
float Ridge(const ValueNoise& noise, float x, float scale, float base, float height) {
  // The noise is read along the single row y = 0.5, making the ridge a one-dimensional profile,
  // and Wrap makes it repeat with the band.
  return base + height * noise.Fractal(Wrap(x) / scale, 0.5f, 4);
}

}  // namespace

Raster MainMenuPictures::Band() {
  // Noise lattices sized so each repeats a whole number of times in the
  // period: the picture at x and at x + 1024 is the same.
  const ValueNoise clouds(kSeed, 8);     // 1024 / 128
  const ValueNoise far(kSeed + 1, 16);   // 1024 / 64
  const ValueNoise near(kSeed + 2, 32);  // 1024 / 32
  const ValueNoise ripples(kSeed + 3, 64);
  static const std::vector<std::pair<float, Rgba>> kSky = {
      {0.0f, Rgba::Bytes(34, 46, 96)},    {0.4f, Rgba::Bytes(84, 92, 150)},
      {0.7f, Rgba::Bytes(190, 132, 150)}, {0.88f, Rgba::Bytes(246, 176, 132)},
      {1.0f, Rgba::Bytes(255, 214, 150)},
  };
  Raster band(kBandWidth, kBandHeight);
  band.Paint(
      [](float, float) { return 1.0f; },
      [&](float x, float y) {
        const float u = Wrap(x);
        if (y <= kHorizon) {
          Rgba c = Gradient(kSky, y / kHorizon);
          // streak peaks at row 150 and falls off over about 70 rows, so clouds catch most light
          // across the middle of the sky.
          const float streak = std::exp(-std::pow((y - 150.0f) / 70.0f, 2.0f));
          // Only noise above 0.5 makes cloud, scaled by 2.6, and the mix below is capped at 0.7 so
          // the sky always shows through.
          const float cloud = std::max(0.0f, clouds.Fractal(u / 128.0f, y / 26.0f, 4) - 0.5f) * 2.6f;
          const Rgba lit = Rgba::Bytes(255, 206, 176).Mix(Rgba::Bytes(120, 90, 140), 1.0f - y / kHorizon);
          c = c.Mix(lit, std::min(0.7f, cloud * (0.35f + streak)));
          // Far hills, blue in the haze; nearer ones darker.
          const float farTop = kHorizon - Ridge(far, u, 64.0f, 8.0f, 46.0f);
          if (y >= farTop) c = c.Mix(Rgba::Bytes(96, 90, 138), 0.85f);
          const float nearTop = kHorizon - Ridge(near, u, 32.0f, 0.0f, 26.0f);
          if (y >= nearTop) c = c.Mix(Rgba::Bytes(54, 52, 86), 0.9f);
          return c;
        }
        // Still water mirroring the glow, broken into lines.
        const float depth = (y - kHorizon) / (float(kBandHeight) - kHorizon);
        // depth runs from 0 at the horizon to 1 at the bottom. The mirror reads the sky gradient
        // backwards, from its horizon colour at t = 1 down to t = 0.4, so the water nearest the
        // horizon reflects the glow.
        const Rgba mirror = Gradient(kSky, 1.0f - depth * 0.6f);
        // Dividing y by 1.6 but u by 16 stretches the single-octave noise into thin horizontal
        // lines.
        const float ripple = ripples.At(u / 16.0f, y / 1.6f);
        return mirror.Mix(Rgba::Bytes(40, 44, 84), 0.35f + depth * 0.35f).Shade((ripple - 0.5f) * 0.16f);
      });
  // Birds far off, each drawn at x and x + 1024 so the copies match.
  Rng rng(kSeed);
  for (int i = 0; i < 9; ++i) {
    const float x = rng.Range(0.0f, kPeriod);
    const float y = rng.Range(40.0f, 140.0f);
    const float span = rng.Range(5.0f, 9.0f);
    // The shifts give a copy wherever one falls inside the band, since the band may be wider than
    // one period; copies more than 20 pixels outside are skipped.
    for (const float shift : {0.0f, kPeriod, -kPeriod, 2.0f * kPeriod}) {
      const float bx = x + shift;
      if (bx < -20.0f || bx > float(kBandWidth) + 20.0f) continue;
      const Rgba ink = Rgba::Bytes(40, 36, 64, 200);
      band.PaintIn(int(bx - span - 2), int(y - span), int(bx + span + 2), int(y + span),
                   Shape::Tapered({bx - span, y - span * 0.4f}, {bx, y}, 0.9f, 0.6f), ink);
      band.PaintIn(int(bx - span - 2), int(y - span), int(bx + span + 2), int(y + span),
                   Shape::Tapered({bx, y}, {bx + span, y - span * 0.4f}, 0.6f, 0.9f), ink);
    }
  }
  return band;
}

Raster MainMenuPictures::LowerBackground() {
  const ValueNoise ripples(kSeed + 4, 64);
  const ValueNoise mist(kSeed + 5, 16);
  const float w = float(kBottomWidth);
  const float h = float(kBottomHeight);
  Raster picture(kBottomWidth, kBottomHeight);
  picture.Paint([](float, float) { return 1.0f; },
                [&](float x, float y) {
                  const float t = y / h;
                  Rgba water = Rgba::Bytes(70, 70, 118).Mix(Rgba::Bytes(12, 16, 36), std::pow(t, 0.8f));
                  // The ripples' vertical scale grows from 2 to 8 down the picture, so they widen
                  // towards the bottom.
                  const float ripple = ripples.Fractal(x / 40.0f, y / (2.0f + 6.0f * t), 3);
                  water = water.Shade((ripple - 0.5f) * 0.2f);
                  // The glow of the sky on the water, strongest far off.
                  const float glow = std::exp(-std::pow((x - w * 0.5f) / 260.0f, 2.0f)) * (1.0f - t);
                  water = water.Mix(Rgba::Bytes(236, 170, 136), glow * 0.3f);
                  // Mist over the join with the band.
                  const float haze = std::clamp(1.0f - (y - 60.0f) / 140.0f, 0.0f, 1.0f);
                  const float drift = mist.Fractal(x / 50.0f, y / 20.0f, 3);
                  return water.Mix(Rgba::Bytes(214, 186, 196), haze * (0.4f + 0.4f * drift));
                });
  // Lily pads on the water, smaller far off.
  Rng rng(kSeed + 9);
  for (int i = 0; i < 26; ++i) {
    const float y = rng.Range(250.0f, 500.0f);
    const float x = rng.Range(0.0f, w);
    // Pads grow with y: the radius is about 6.7 at y = 250 and about 24.6 at 500, and each ellipse
    // is 0.32 as tall as it is wide.
    const float r = 6.0f + (y - 240.0f) / 14.0f;
    picture.PaintIn(int(x - r - 2), int(y - r), int(x + r + 2), int(y + r),
                    Shape::Ellipse(x, y, r, r * 0.32f), Rgba::Bytes(36, 74, 56, 230));
  }
  // Reeds in dark clumps at both sides, taller towards the edges.
  const Rgba reed = Rgba::Bytes(10, 14, 22);
  // The reeds keep drawing from the same rng as the pads, so changing the pads' count or draws
  // changes every reed.
  for (int i = 0; i < 150; ++i) {
    const bool left = i % 2 == 0;
    // Raising a uniform draw to 1.6 crowds values towards 0, so most reeds stand near the
    // picture's edge; i alternates the side.
    const float edge = std::pow(rng.Upto(1.0f), 1.6f) * 250.0f;
    const float x = left ? edge : w - edge;
    const float ground = h + 10.0f;
    // Height falls with distance from the edge: 395 to 485 at the edge itself, 120 to 210 at 250
    // pixels in.
    const float height = 120.0f + (250.0f - edge) * 1.1f + rng.Upto(90.0f);
    const float lean = rng.Range(-30.0f, 30.0f) + (left ? 10.0f : -10.0f);
    PaintReed(picture, Reed{{x, ground}, height, lean, 3.0f, rng.Int() % 3 == 0 ? 30.0f : 0.0f}, reed);
  }
  // Darker towards the bottom, where the welcome line stands.
  picture.Paint(
      [](float, float) { return 1.0f; },
      [&](float, float y) {
        return Rgba::Bytes(0, 0, 8).WithAlpha(std::clamp((y - 360.0f) / 150.0f, 0.0f, 1.0f) * 0.55f);
      });
  // The band shows through the top rows.
  picture.MultiplyAlpha([](float, float y) { return SmoothStep(0.0f, float(kRampRows), y); });
  return picture;
}

Raster MainMenuPictures::Column(bool left) {
  const ValueNoise stone(kSeed + 6, 64);
  const float w = float(kColumnWidth);
  const float h = float(kColumnHeight);
  Raster picture(kColumnWidth, kColumnHeight);
  // The shaft: round shading lit from the screen's middle, blocks every
  // 100 pixels, weathered grain.
  picture.Paint([](float, float) { return 1.0f; },
                [&](float x, float y) {
                  const float across = x / w;
                  // Each column is brighter on the side facing the screen's middle: the right side
                  // for the left column, the left side for the right.
                  const float lightSide = left ? across : 1.0f - across;
                  const float round = std::sin(across * 3.14159f);
                  const float grain = stone.Fractal(x / 7.0f, y / 11.0f, 4);
                  Rgba c = Rgba::Bytes(150, 140, 122).Shade(-0.55f + 0.45f * round + 0.25f * lightSide);
                  c = c.Shade((grain - 0.5f) * 0.35f);
                  // The 40-row offset puts the joints at rows 60, 160, 260 and so on, each 2 rows
                  // thick.
                  const float joint = std::fmod(y + 40.0f, 100.0f);
                  if (joint < 2.0f) c = c.Shade(-0.35f);
                  // Fluting: shallow vertical grooves.
                  const float flute = std::cos(across * 3.14159f * 8.0f);
                  // The cosine runs through four full waves across the shaft, giving alternating
                  // light and dark strips.
                  return c.Shade(flute * 0.05f);
                });
  // Capital and base: wider bands with a lit top edge.
  for (const float top : {0.0f, h - 46.0f}) {
    picture.Paint(Shape::RoundedRect(0, top, w, top + 46.0f, 3), [&](float x, float y) {
      // Capital and base darken downwards and carry a dark 2-row line every 15 rows from their
      // top.
      const float v = (y - top) / 46.0f;
      const float grain = stone.Fractal(x / 5.0f, y / 5.0f, 3);
      Rgba c = Rgba::Bytes(172, 162, 142).Shade(-0.25f - v * 0.25f + (grain - 0.5f) * 0.3f);
      if (std::fmod(y - top, 15.0f) < 2.0f) c = c.Shade(-0.3f);
      return c;
    });
  }
  // Moss creeping up from the base.
  const ValueNoise moss(kSeed + 8, 32);
  picture.Paint([](float, float) { return 1.0f; },
                [&](float x, float y) {
                  // Moss reaches no higher than 180 rows above the bottom and thickens downwards;
                  // only noise above 0.55 grows it, and its alpha stays at or below 0.8.
                  const float reach = std::clamp((y - (h - 180.0f)) / 180.0f, 0.0f, 1.0f);
                  const float patch = std::max(0.0f, moss.Fractal(x / 9.0f, y / 9.0f, 3) - 0.55f) * 3.0f;
                  return Rgba::Bytes(70, 96, 48).WithAlpha(std::min(0.8f, patch * reach));
                });
  return picture;
}

Raster MainMenuPictures::Scroll() {
  const ValueNoise fibre(kSeed + 10, 64);
  const float w = float(kScrollWidth);
  const float h = float(kScrollHeight);
  const float roller = 26.0f;
  Raster picture(kScrollWidth, kScrollHeight);
  // The shadow the sheet casts.
  Mask shadow(kScrollWidth, kScrollHeight);
  shadow.Add(Shape::RoundedRect(18, roller * 0.5f + 4, w - 12, h - roller * 0.5f + 2, 6));
  shadow.Blur(5);
  picture.Paint(shadow, 0, 0, Rgba::Bytes(0, 0, 0, 120));
  // The parchment, darker and browner at its edges.
  const float left = 14.0f;
  const float right = w - 14.0f;
  picture.Paint(Shape::RoundedRect(left, roller * 0.5f, right, h - roller * 0.5f, 4), [&](float x, float y) {
    // Within 40 pixels of either side the parchment browns, fully at the very edge; 20 pixels in
    // gives edge 0.5.
    const float dx = std::min(x - left, right - x) / 40.0f;
    const float edge = 1.0f - std::clamp(dx, 0.0f, 1.0f);
    const float grain = fibre.Fractal(x / 12.0f, y / 5.0f, 4);
    const float blotch = fibre.Fractal(x / 60.0f + 9.0f, y / 60.0f, 3);
    Rgba c = Rgba::Bytes(240, 222, 178).Mix(Rgba::Bytes(188, 142, 84), edge * 0.8f);
    c = c.Shade((grain - 0.5f) * 0.14f - std::max(0.0f, blotch - 0.6f) * 0.4f);
    return c;
  });
  // A thin red-brown rule inside the sheet.
  picture.Paint(
      [&](float x, float y) {
        // The rule is 1.6 pixels wide, 12 pixels inside the sheet's sides, with its top and bottom
        // roller + 8 from the picture's ends.
        return Shape::FromDistance(std::fabs(Shape::RoundedRectDistance(x, y, left + 12, roller + 8,
                                                                        right - 12, h - roller - 8, 3)) -
                                   0.8f);
      },
      Rgba::Bytes(140, 60, 36, 200));
  // The rollers: wooden cylinders with gold knobs at their ends.
  for (const float cy : {roller * 0.5f + 2.0f, h - roller * 0.5f - 2.0f}) {
    // Each roller's corner radius of half its thickness rounds its ends, and round shades it as a
    // cylinder, brightest along its middle.
    picture.Paint(Shape::RoundedRect(6, cy - roller * 0.5f, w - 6, cy + roller * 0.5f, roller * 0.5f),
                  [&](float x, float y) {
                    const float v = (y - (cy - roller * 0.5f)) / roller;
                    const float round = std::sin(v * 3.14159f);
                    const float grain = fibre.At(x / 3.0f, y * 2.0f);
                    return Rgba::Bytes(120, 70, 34).Shade(-0.6f + 0.7f * round + (grain - 0.5f) * 0.2f);
                  });
    for (const float cx : {8.0f, w - 8.0f}) {
      picture.Paint(Shape::Circle(cx, cy, 9.0f), [&](float x, float y) {
        const float d = std::hypot(x - cx + 3.0f, y - cy + 3.0f) / 12.0f;
        return kGold.Mix(kGoldDeep, std::clamp(d, 0.0f, 1.0f));
      });
    }
  }
  return picture;
}

Raster MainMenuPictures::ScrollButton() {
  const int w = kButtonWidth;
  const int h = kButtonHeight;
  const ValueNoise noise(kSeed + 11);
  struct Look {
    Rgba top, bottom, trim;
    float shift;
  };
  // One look per cell, in the strip's order; the second is darker at its top than at its bottom,
  // and it is the only one shifted, down by 1 pixel.
  const Look looks[4] = {
      {Rgba::Bytes(150, 40, 36), Rgba::Bytes(84, 16, 18), kGold, 0.0f},
      {Rgba::Bytes(84, 18, 18), Rgba::Bytes(120, 30, 28), kGoldDeep, 1.0f},
      {Rgba::Bytes(190, 62, 50), Rgba::Bytes(110, 26, 24), Rgba::Bytes(255, 230, 160), 0.0f},
      {Rgba::Bytes(132, 118, 104), Rgba::Bytes(98, 88, 78), Rgba::Bytes(170, 156, 130), 0.0f},
  };
  return PlateStrip::Draw(w, h, 4, 10.0f, [&](int cell) {
    const Look& look = looks[cell];
    const float left = float(cell * w) + 3.0f;
    const float right = float((cell + 1) * w) - 3.0f;
    const float top = 3.0f + look.shift;
    const float bottom = float(h) - 4.0f + look.shift;
    // Each plate is inset 3 pixels at the sides and top and 4 at the bottom; its shadow rectangle
    // is the same moved 1 right and 2 down.
    return PlateStrip::Cell{{left, top, right, bottom},
                            {left + 1, top + 2, right + 1, bottom + 2},
                            Rgba::Bytes(60, 30, 10, 110),
                            [&noise, look, top, bottom](float x, float y) {
                              // look, top and bottom are captured by value because they are this
                              // call's locals; only noise is shared by reference.
                              const float v = (y - top) / (bottom - top);
                              const float light = std::exp(-std::pow((v - 0.25f) * 3.4f, 2.0f)) * 0.2f;
                              return look.top.Mix(look.bottom, v)
                                  .Shade(light + (noise.Fractal(x / 6.0f, y / 2.0f, 2) - 0.5f) * 0.06f);
                            },
                            {{1.2f, 1.2f, look.trim}, {5.0f, 0.5f, look.trim.WithAlpha(0.55f)}}};
  });
}

namespace {

// The game's name, as large as fits, gold over a dark outline and a soft
// shadow; "Zenta" beneath between two rules.
bool Logo(const GeneratorSettings& settings, Raster& picture, Report& report) {
  Lettering serif;
  if (!FontFiles::Open(settings, "DejaVuSerif-Bold.ttf", serif, report)) return false;
  const int margin = 10;
  const auto place = [&](const std::wstring& text, int size, int spacing, int baseline, int maxWidth,
                         const Rgba& upper, const Rgba& lower) {
    Lettering::Line line = serif.Set(text, size, spacing, margin);
    // The size drops one point at a time until the text, margins left out, fits maxWidth, but not
    // below 8; a text still too wide at 8 is set at 8 anyway.
    while (line.mask.Width() - 2 * margin > maxWidth && size > 8) {
      --size;
      line = serif.Set(text, size, spacing, margin);
    }
    const int left = (MainMenuPictures::kLogoWidth - line.mask.Width()) / 2;
    const int top = baseline - line.baseline;
    Mask shade = line.mask;
    shade.Dilate(3);
    shade = shade.Shifted(2, 3);
    shade.Blur(3);
    picture.Paint(shade, left, top, Rgba::Bytes(0, 0, 0, 170));
    Mask edge = line.mask;
    edge.Dilate(2);
    picture.Paint(edge, left, top, kInk);
    const float textTop = float(top + margin);
    const float textHeight = float(std::max(1, line.mask.Height() - 2 * margin));
    picture.Paint(line.mask, left, top, [&](float, float y) {
      const float t = std::clamp((y - textTop) / textHeight, 0.0f, 1.0f);
      // A bright band across the upper third, as polished metal.
      const float shine = std::exp(-std::pow((t - 0.3f) * 5.0f, 2.0f)) * 0.35f;
      return upper.Mix(lower, t).Shade(shine);
    });
    return line.mask.Width() - 2 * margin;
  };
  place(L"The Quillmarsh", 40, 1, 62, 456, Rgba::Bytes(255, 236, 178), kGold.Mix(kGoldDeep, 0.5f));
  const int zentaWidth = place(L"Zenta", 24, 4, 104, 200, Rgba::Bytes(255, 246, 220), kGold);
  for (const float side : {-1.0f, 1.0f}) {
    // The rules run along row 95, from 14 to 96 pixels beyond half the subtitle's width on each
    // side of x = 240: a 100-pixel subtitle puts the right rule from 304 to 386 and the left from
    // 176 to 94.
    const float inner = 240.0f + side * (float(zentaWidth) * 0.5f + 14.0f);
    const float outer = 240.0f + side * (float(zentaWidth) * 0.5f + 96.0f);
    // A thicker dark stroke under a thinner gold one, both narrowing outwards, gives the gold an
    // outline.
    picture.Paint(Shape::Tapered({inner, 95}, {outer, 95}, 2.2f, 0.4f), kInk);
    picture.Paint(Shape::Tapered({inner, 95}, {outer, 95}, 1.3f, 0.2f), kGold);
  }
  return true;
}

}  // namespace

bool MainMenuPictures::Generate(const GeneratorSettings& settings, Staging& staging, Report& report) {
  Raster logo(kLogoWidth, kLogoHeight);
  if (!Logo(settings, logo, report)) return false;
  return staging.SavePng("images/mainmenu/bg_top.png", Band(), report, true) &&
         staging.SavePng("images/mainmenu/bg_bottom.png", LowerBackground(), report) &&
         staging.SavePng("images/mainmenu/column_left.png", Column(true), report, true) &&
         staging.SavePng("images/mainmenu/column_right.png", Column(false), report, true) &&
         staging.SavePng("images/mainmenu/scroll.png", Scroll(), report) &&
         staging.SavePng("images/mainmenu/logo.png", logo, report) &&
         staging.SavePng("images/mainmenu/scroll_button.png", ScrollButton(), report);
}

}  // namespace Datagen
