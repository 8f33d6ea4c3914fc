#include "families/MapPictures.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <string>
#include <vector>

#include "GeneratorSettings.h"
#include "Report.h"
#include "Staging.h"
#include "clipart/Buildings.h"
#include "clipart/Landscape.h"
#include "clipart/Scene.h"
#include "core/StringUtils.h"
#include "draw/Lettering.h"
#include "draw/PlateStrip.h"
#include "draw/Raster.h"
#include "draw/Reed.h"
#include "draw/Rng.h"
#include "draw/Shape.h"
#include "draw/ValueNoise.h"
#include "families/FontFiles.h"
#include "xml/XmlDoc.h"
#include "xml/XmlElement.h"

namespace Datagen {

namespace {

constexpr unsigned kSeed = 0x3A9D12;
const Rgba kInk = Rgba::Bytes(72, 44, 22);
// The stone columns stand over the outer 64 pixels of the day page.
constexpr float kColumnWidth = 64.0f;
const Rgba kGold = Rgba::Bytes(236, 192, 104);
const Rgba kWater = Rgba::Bytes(92, 142, 140);

struct Faces {
  Lettering bold;
  Lettering regular;
};

// Text centred on (cx, baseline) with an optional dark outline.
void PaintText(Raster& picture, const Lettering& face, const std::wstring& text, int size, float cx,
               int baseline, const Rgba& colour, int outline = 0, const Rgba& edge = Rgba::Bytes(30, 18, 8)) {
  const Lettering::Line line = face.Set(text, size, 1, 6);
  const int left = int(std::lround(cx)) - line.mask.Width() / 2;
  const int top = baseline - line.baseline;
  if (outline > 0) {
    Mask rim = line.mask;
    rim.Dilate(outline);
    picture.Paint(rim, left, top, edge);
  }
  picture.Paint(line.mask, left, top, colour);
}

Rgba Parchment(const ValueNoise& noise, float x, float y, float w, float h) {
  const float stain = noise.Fractal(x / 40.0f, y / 40.0f, 5);
  const float dx = (x - w / 2) / (w / 2);
  const float dy = (y - h / 2) / (h / 2);
  const float edge = std::min(1.0f, 0.5f * (dx * dx + dy * dy));
  return Rgba::Bytes(238, 222, 180).Shade(-(stain - 0.45f) * 0.3f - edge * 0.35f);
}

void Reeds(Raster& picture, Rng& rng, float x, float y, int count, const Rgba& colour) {
  for (int i = 0; i < count; ++i) {
    // A braced list draws its numbers in the order written.
    const Reed reed{.foot = {x + rng.Range(-14.0f, 14.0f), y},
                    .height = 14.0f + rng.Upto(16.0f),
                    .lean = rng.Range(-5.0f, 5.0f),
                    .width = 1.2f,
                    .tip = 0.3f};
    PaintReed(picture, reed, colour);
  }
}

// The river's middle at t (0 where it enters on the left, 1 where it
// leaves on the right), and its half width there.
Point2 RiverAt(float t) {
  return Point2{-20.0f + 840.0f * t, 120.0f + 380.0f * t + 60.0f * std::sin(t * 9.0f)};
}
float RiverHalfWidth(float t) {
  return 11.0f + 9.0f * t;
}

Raster Page() {
  const ValueNoise noise(kSeed);
  Rng rng(kSeed);
  Raster page(800, 600);
  page.Paint([](float, float) { return 1.0f; },
             [&](float x, float y) { return Parchment(noise, x, y, 800, 600); });
  // A river winding from the top left to the bottom right, and pools.
  for (int i = 0; i < 80; ++i) {
    const float t0 = i / 80.0f;
    const float t1 = (i + 1) / 80.0f;
    page.Paint(Shape::Tapered(RiverAt(t0), RiverAt(t1), RiverHalfWidth(t0), RiverHalfWidth(t1)),
               kWater.WithAlpha(0.55f));
  }
  // No pool under the opening's title where it comes to rest (y 36 to 166).
  const float pools[][3] = {{150, 470, 46}, {640, 200, 36}, {340, 404, 30}, {600, 430, 34}};
  for (const auto& p : pools) {
    page.Paint(Shape::Ellipse(p[0], p[1], p[2] * 1.5f, p[2]), kWater.WithAlpha(0.45f));
    page.Paint(
        [&](float x, float y) {
          const float d = std::hypot((x - p[0]) / 1.5f, y - p[1]) - p[2];
          return Shape::FromDistance(std::fabs(d) - 0.8f);
        },
        kInk.WithAlpha(0.5f));
    Reeds(page, rng, p[0] - p[2], p[1] + 4, 6, kInk.WithAlpha(0.7f));
    Reeds(page, rng, p[0] + p[2] * 1.2f, p[1] + 6, 5, kInk.WithAlpha(0.7f));
  }
  // Reeds scattered over the land; those that would stand in the river
  // where the opening's boat rows are moved onto its bank.
  for (int i = 0; i < 24; ++i) {
    const float x = rng.Range(40.0f, 760.0f);
    float y = rng.Range(110.0f, 500.0f);
    const float t = (x + 20.0f) / 840.0f;
    const float river = RiverAt(t).y;
    if (std::fabs(y - river) < RiverHalfWidth(t) + 34.0f) y = river + RiverHalfWidth(t) + 34.0f;
    Reeds(page, rng, x, y, 3, kInk.WithAlpha(0.45f));
  }
  // A compass in the top right corner, clear of the stone column that
  // stands over the page's outer 64 pixels on each side.
  const float cx = MapPictures::kCompassX;
  const float cy = MapPictures::kCompassY;
  page.Paint(Shape::Ring(cx, cy, 30, 1.2f), kInk.WithAlpha(0.8f));
  page.Paint(Shape::Polygon(Shape::StarPoints(cx, cy, 4, 40, 8)), kInk.WithAlpha(0.75f));
  page.Paint(Shape::Polygon(Shape::StarPoints(cx, cy, 4, 20, 5)), Rgba::Bytes(176, 62, 40, 220));
  // A double frame, inside the columns at the sides.
  for (const float inset : {10.0f, 18.0f}) {
    const float side = kColumnWidth + inset - 2.0f;
    page.Paint(
        [inset, side](float x, float y) {
          return Shape::FromDistance(
              std::fabs(Shape::RoundedRectDistance(x, y, side, inset, 800 - side, 600 - inset, 6)) -
              (inset < 12 ? 1.6f : 0.7f));
        },
        kInk.WithAlpha(0.85f));
  }
  return page;
}

// What each day's page adds to the shared one, over a clear ground: day 1
// the sun rising over the quiet water, day 2 the fisher's hut and its
// lantern, day 3 the mist and the heron's nest, day 4 the village at home
// under the moon and the lighthouse that guides the boat. All of it inside
// the frame and beside the places where the day's thumbnails stand; the
// picture ends above the page's buttons, so that they take their clicks
// (the day's thumbnails stand in it).
Raster DayPicture(int day) {
  Raster picture(800, 520);
  // Cattails by a fixed pattern: the drawing draws no random numbers.
  const auto cattails = [&picture](float x, float y, int count) {
    for (int i = 0; i < count; ++i) {
      const Reed reed{.foot = {x + i * 11.0f, y},
                      .height = 24.0f + float((i * 7) % 5) * 5.0f,
                      .lean = float((i * 3) % 5) - 2.0f,
                      .width = 1.3f,
                      .head = 7.0f,
                      .tip = 0.5f,
                      .headWidth = 2.6f};
      PaintReed(picture, reed, kInk.WithAlpha(0.8f), Rgba::Bytes(110, 66, 36));
    }
  };
  if (day == 1) {
    // The sun half risen between the lower thumbnails.
    const float cx = 400;
    const float cy = 506;
    for (int i = 1; i < 6; ++i) {
      const float a = 3.14159265f + float(i) * 3.14159265f / 6.0f;
      picture.Paint(Shape::Tapered({cx + 42 * std::cos(a), cy + 42 * std::sin(a)},
                                   {cx + 70 * std::cos(a), cy + 70 * std::sin(a)}, 3.0f, 0.8f),
                    kGold.WithAlpha(0.85f));
    }
    const Raster::Coverage sun = Shape::Circle(cx, cy, 32);
    picture.PaintIn(
        int(cx) - 40, int(cy) - 40, int(cx) + 41, 514,
        [&](float x, float y) { return y < 512.0f ? sun(x, y) : 0.0f; }, Rgba::Bytes(240, 172, 72));
    picture.Paint(Shape::Tapered({cx - 90, 512}, {cx + 90, 512}, 1.4f, 1.4f), kInk.WithAlpha(0.7f));
    cattails(96.0f, 490.0f, 10);
    cattails(620.0f, 494.0f, 9);
  } else if (day == 2) {
    // The hut on its stilts, in the top left corner.
    const float x = 92;
    const float y = 150;
    for (const float px : {x + 10, x + 40, x + 70, x + 100}) {
      picture.Paint(Shape::Tapered({px, y + 70}, {px, y + 110}, 2.5f, 2.0f), kInk);
    }
    picture.Paint(Shape::RoundedRect(x, y + 20, x + 110, y + 72, 2), Rgba::Bytes(150, 104, 62));
    picture.Paint(Shape::Polygon({{x - 12, y + 24}, {x + 55, y - 16}, {x + 122, y + 24}}),
                  Rgba::Bytes(122, 70, 40));
    picture.Paint(Shape::RoundedRect(x + 44, y + 40, x + 66, y + 72, 2), kInk.WithAlpha(0.9f));
    // The lantern on its post, and its glow on the water.
    const float lx = 668;
    const float ly = 170;
    picture.Paint(
        [&](float px, float py) {
          return std::max(0.0f, 1.0f - std::hypot(px - lx, py - ly) / 60.0f) * 0.6f;
        },
        Rgba::Bytes(255, 214, 120));
    picture.Paint(Shape::Tapered({lx - 26, ly - 20}, {lx - 26, ly + 100}, 3.0f, 3.0f), kInk);
    picture.Paint(Shape::Tapered({lx - 26, ly - 20}, {lx, ly - 20}, 2.0f, 2.0f), kInk);
    picture.Paint(Shape::RoundedRect(lx - 9, ly - 14, lx + 9, ly + 12, 3), Rgba::Bytes(255, 196, 80));
    picture.Paint(Shape::Ring(lx, ly - 1, 12, 1.0f), kInk.WithAlpha(0.8f));
    cattails(330.0f, 496.0f, 14);
  } else if (day == 3) {
    // Mist lying in bands over the marsh.
    const ValueNoise noise(kSeed + 50);
    picture.PaintIn(
        80, 90, 720, 512, [](float, float) { return 1.0f; },
        [&](float px, float py) {
          const float band =
              0.5f + 0.5f * std::sin(py / 26.0f + noise.Fractal(px / 90.0f, py / 60.0f, 3) * 4.0f);
          const float edge = std::min({px - 80.0f, 720.0f - px, py - 90.0f, 512.0f - py}) / 40.0f;
          return Rgba::Bytes(236, 240, 236).WithAlpha(0.42f * band * std::clamp(edge, 0.0f, 1.0f));
        });
    // The heron's nest of twigs.
    const float nx = 400;
    const float ny = 478;
    picture.Paint(Shape::Ellipse(nx, ny, 46, 16), Rgba::Bytes(110, 76, 44));
    for (int i = 0; i < 14; ++i) {
      const float a = (float((i * 5) % 9) - 4.0f) * 0.1f;
      const float x0 = nx - 48.0f + float(i) * 5.0f;
      const float y0 = ny - 10.0f + float((i * 7) % 19);
      picture.Paint(Shape::Tapered({x0, y0}, {x0 + 40 * std::cos(a), y0 + 40 * std::sin(a)}, 1.6f, 1.0f),
                    kInk.WithAlpha(0.9f));
    }
    for (const float ex : {nx - 14, nx + 2, nx + 18}) {
      picture.Paint(Shape::Ellipse(ex, ny - 12, 8, 6), Rgba::Bytes(236, 232, 214));
    }
  } else {
    // The moon and a few stars in the gaps between the upper thumbnails.
    const float mx = 276;
    const float my = 176;
    const Raster::Coverage disc = Shape::Circle(mx, my, 18);
    const Raster::Coverage shade = Shape::Circle(mx + 9, my - 5, 16);
    picture.Paint([&](float x, float y) { return std::min(disc(x, y), 1.0f - shade(x, y)); },
                  Rgba::Bytes(246, 226, 150));
    for (const auto& [x, y] :
         {std::pair{512.0f, 150.0f}, std::pair{540.0f, 200.0f}, std::pair{500.0f, 240.0f},
          std::pair{262.0f, 240.0f}, std::pair{300.0f, 120.0f}}) {
      picture.Paint(Shape::Polygon(Shape::StarPoints(x, y, 4, 7, 2)), kGold);
    }
    // Home: three houses on the shore with their windows lit.
    for (int i = 0; i < 3; ++i) {
      const float hx = 250.0f + float(i) * 34.0f;
      const float base = 496.0f - float(i % 2) * 10.0f;
      picture.Paint(Shape::RoundedRect(hx, base - 34, hx + 28, base, 1.5f), Rgba::Bytes(150, 104, 62));
      picture.Paint(Shape::Polygon({{hx - 5, base - 32}, {hx + 14, base - 52}, {hx + 33, base - 32}}),
                    Rgba::Bytes(122, 70, 40));
      picture.Paint(Shape::RoundedRect(hx + 9, base - 25, hx + 19, base - 15, 1), Rgba::Bytes(255, 210, 110));
    }
    cattails(360.0f, 508.0f, 6);
    // The lighthouse on its rock, its beams over the water.
    const float lx = 662;
    const float top = 352;
    const float foot = 496;
    for (const float side : {-1.0f, 1.0f}) {
      picture.Paint(Shape::Polygon({{lx, top + 6}, {lx + side * 56, top - 8}, {lx + side * 56, top + 24}}),
                    Rgba::Bytes(255, 226, 130, 110));
    }
    picture.Paint(Shape::Ellipse(lx, foot, 40, 10), Rgba::Bytes(110, 100, 90));
    picture.Paint(Shape::Polygon({{lx - 16, foot}, {lx - 9, top + 18}, {lx + 9, top + 18}, {lx + 16, foot}}),
                  Rgba::Bytes(236, 226, 204));
    for (const float band : {foot - 40.0f, foot - 86.0f}) {
      picture.Paint(
          Shape::Polygon({{lx - 15, band}, {lx - 13, band - 18}, {lx + 13, band - 18}, {lx + 15, band}}),
          Rgba::Bytes(176, 62, 40));
    }
    picture.Paint(Shape::RoundedRect(lx - 11, top, lx + 11, top + 18, 2), Rgba::Bytes(255, 214, 110));
    picture.Paint(Shape::Polygon({{lx - 14, top}, {lx, top - 14}, {lx + 14, top}}), kInk);
  }
  return picture;
}

// The day ribbon, one cell per day of the level list.
Raster DayNumbers(const Faces& faces, int days) {
  Raster strip(240 * days, 64);
  for (int cell = 0; cell < days; ++cell) {
    const float left = cell * 240.0f;
    std::vector<Point2> ribbon = {{left + 4, 14},   {left + 30, 8},   {left + 210, 8},  {left + 236, 14},
                                  {left + 222, 32}, {left + 236, 50}, {left + 210, 56}, {left + 30, 56},
                                  {left + 4, 50},   {left + 18, 32}};
    strip.Paint(Shape::Polygon(ribbon), [&](float, float y) {
      return Rgba::Bytes(150, 48, 36).Mix(Rgba::Bytes(96, 26, 20), (y - 8) / 48.0f);
    });
    PaintText(strip, faces.bold, L"Day " + LLF::ToString(cell + 1), 24, left + 120, 42, kGold, 1);
  }
  return strip;
}

Raster MapButton() {
  const int w = 160;
  const int h = 48;
  const ValueNoise noise(kSeed + 3);
  const Rgba tops[4] = {Rgba::Bytes(128, 84, 44), Rgba::Bytes(84, 52, 26), Rgba::Bytes(164, 112, 60),
                        Rgba::Bytes(110, 106, 100)};
  return PlateStrip::Draw(w, h, 4, 10.0f, [&](int cell) {
    const float left = cell * w + 3.0f;
    const float right = (cell + 1) * w - 3.0f;
    const float shift = cell == 1 ? 1.0f : 0.0f;
    const Rgba top = tops[cell];
    return PlateStrip::Cell{{left, 3 + shift, right, h - 4.0f + shift},
                            {left, 5 + shift, right, h - 1.0f},
                            Rgba::Bytes(0, 0, 0, 100),
                            [&noise, top, h](float x, float y) {
                              const float grain = noise.Fractal(x / 30.0f, y / 2.0f, 3) - 0.5f;
                              return top.Shade(grain * 0.25f - (y / h) * 0.2f);
                            },
                            {{1.5f, 1.0f, cell == 3 ? Rgba::Bytes(160, 156, 150) : kGold}}};
  });
}

Raster AnimationTitle(const Faces& faces) {
  Raster title(640, 130);
  PaintText(title, faces.bold, L"The Quillmarsh", 44, 320, 64, kGold, 3);
  PaintText(title, faces.regular, L"Zenta's voyage begins", 20, 320, 112, Rgba::Bytes(250, 236, 204), 2);
  return title;
}

// A grey heron standing in the shallows, facing left: painted, lit from
// the left, its feathers laid in strokes (the boat's flat colours, not the
// map's ink).
Raster Heron() {
  Raster heron(220, 260);
  const Rgba back = Rgba::Bytes(124, 136, 150);
  const Rgba wing = Rgba::Bytes(96, 108, 124);
  const Rgba pale = Rgba::Bytes(232, 232, 226);
  const Rgba black = Rgba::Bytes(36, 36, 42);
  const Rgba leg = Rgba::Bytes(176, 146, 84);
  const Rgba bill = Rgba::Bytes(232, 182, 64);
  // Lit from the upper left: a colour a little lighter towards it.
  const auto lit = [](const Rgba& colour, float cx, float cy, float reach) {
    return [=](float x, float y) {
      return colour.Shade(std::clamp(-((x - cx) + (y - cy)) / reach, -1.0f, 1.0f) * 0.18f);
    };
  };
  // The legs, the far one darker, and the toes spread on the mud.
  const Point2 hips{128, 146};
  const struct {
    Point2 knee, foot;
    float shade;
  } legs[] = {{{138, 196}, {140, 248}, -0.25f}, {{122, 194}, {114, 250}, 0.0f}};
  for (const auto& l : legs) {
    const Rgba c = leg.Shade(l.shade);
    heron.Paint(Shape::Tapered(hips, l.knee, 3.4f, 2.4f), c);
    heron.Paint(Shape::Tapered(l.knee, l.foot, 2.4f, 2.0f), c);
    for (const float dx : {-14.0f, -4.0f, 10.0f}) {
      heron.Paint(Shape::Tapered(l.foot, {l.foot.x + dx, l.foot.y + 4}, 1.6f, 0.8f), c);
    }
  }
  // The body: a long drop tipped down to the tail, pale underneath.
  heron.Paint(Shape::Tapered({108, 120}, {192, 146}, 24.0f, 5.0f), lit(back, 130, 110, 70));
  heron.Paint(Shape::Tapered({104, 132}, {150, 144}, 11.0f, 5.0f), lit(pale, 110, 130, 60));
  // The folded wing laid over it in long feathers, black at the tips.
  for (int i = 0; i < 7; ++i) {
    const float t = float(i) / 6.0f;
    const Point2 a{112.0f + 8.0f * t, 104.0f + 12.0f * t};
    const Point2 b{176.0f + 14.0f * t, 126.0f + 16.0f * t};
    heron.Paint(Shape::Tapered(a, b, 5.5f, 2.0f), wing.Shade(0.12f - t * 0.22f));
  }
  heron.Paint(Shape::Tapered({170, 128}, {204, 150}, 4.0f, 1.0f), black);
  heron.Paint(Shape::Tapered({164, 136}, {198, 156}, 3.6f, 0.8f), black.Shade(0.15f));
  // Plumes hanging from the breast.
  for (const float dx : {0.0f, 6.0f, 12.0f}) {
    heron.Paint(Shape::Tapered({88 + dx, 118}, {96 + dx * 1.4f, 146}, 2.6f, 0.5f), pale.Shade(-0.12f));
  }
  // The neck in an S, pale with a dark streak down its front.
  const Point2 neck[] = {{92, 118}, {78, 92}, {82, 70}, {92, 56}, {84, 40}};
  const float width[] = {11.0f, 8.0f, 7.0f, 6.5f, 7.0f};
  for (int i = 0; i < 4; ++i) {
    heron.Paint(Shape::Tapered(neck[i], neck[i + 1], width[i], width[i + 1]), lit(pale, 80, 70, 50));
  }
  for (int i = 0; i < 6; ++i) {
    const float y = 66.0f + float(i) * 7.0f;
    heron.Paint(Shape::Tapered({78.0f + float(i) * 0.6f, y}, {79.0f + float(i) * 0.6f, y + 3.5f}, 1.3f, 0.8f),
                black.Shade(0.2f));
  }
  // The head: white, a black stripe from the eye back into a plume.
  heron.Paint(Shape::Ellipse(80, 38, 12, 9), lit(pale, 74, 32, 20));
  heron.Paint(Shape::Tapered({80, 33}, {104, 28}, 3.4f, 2.2f), black);
  heron.Paint(Shape::Tapered({102, 28}, {130, 36}, 2.0f, 0.5f), black);
  heron.Paint(Shape::Tapered({100, 30}, {124, 42}, 1.6f, 0.4f), black.Shade(0.1f));
  // The dagger of a bill, and the yellow eye.
  heron.Paint(Shape::Polygon({{70, 34}, {16, 42}, {70, 43}}), lit(bill, 40, 38, 30));
  heron.Paint(Shape::Tapered({68, 41}, {20, 42}, 0.6f, 0.3f), bill.Shade(-0.35f));
  heron.Paint(Shape::Circle(75, 36, 2.6f), Rgba::Bytes(250, 214, 60));
  heron.Paint(Shape::Circle(74.6f, 36, 1.2f), black);
  return heron;
}

// The boat of the opening, small enough to row on the river: its keel, the
// lowest row of the hull, is what stands in the water.
Raster Boat() {
  Raster boat(MapPictures::kBoatWidth, MapPictures::kBoatHeight);
  const float keel = MapPictures::kBoatKeel;
  boat.Paint(Shape::Polygon({{6, keel - 14}, {124, keel - 14}, {104, keel}, {26, keel}}),
             Rgba::Bytes(110, 64, 30));
  boat.Paint(Shape::Tapered({30, keel - 10}, {100, keel - 10}, 1.2f, 1.2f), Rgba::Bytes(150, 98, 52));
  boat.Paint(Shape::Tapered({65, keel - 14}, {65, 4}, 1.8f, 1.1f), kInk);
  boat.Paint(Shape::Polygon({{68, 6}, {108, keel - 18}, {68, keel - 18}}), Rgba::Bytes(236, 226, 196));
  boat.Paint(Shape::Polygon({{62, 12}, {62, keel - 18}, {30, keel - 18}}), Rgba::Bytes(214, 196, 160));
  return boat;
}

// The mode's sign, inside a 60 x 44 box centred at (cx, cy).
void ModeSign(Raster& card, const std::wstring& type, float cx, float cy, const Rgba& c) {
  if (type == L"jigsaw") {
    card.Paint(Shape::RoundedRect(cx - 18, cy - 14, cx + 14, cy + 18, 3), c);
    card.Paint(Shape::Circle(cx + 19, cy + 2, 7), c);
    card.Paint(Shape::Circle(cx - 2, cy - 19, 7), c);
  } else if (type == L"puzzle") {
    for (int i = 0; i < 4; ++i) {
      const float x = cx - 20 + (i % 2) * 21;
      const float y = cy - 20 + (i / 2) * 21;
      card.Paint(Shape::RoundedRect(x, y, x + 18, y + 18, 3), c.Shade(i == 1 ? 0.3f : 0.0f));
    }
  } else if (type == L"mirror") {
    card.Paint(Shape::Polygon({{cx - 4, cy - 20}, {cx - 4, cy + 20}, {cx - 28, cy + 20}}), c);
    card.Paint(Shape::Polygon({{cx + 4, cy - 20}, {cx + 4, cy + 20}, {cx + 28, cy + 20}}), c.Shade(0.35f));
  } else if (type == L"pair") {
    card.Paint(Shape::Circle(cx - 13, cy, 13), c);
    card.Paint(Shape::Circle(cx + 13, cy, 13), c.Shade(0.35f));
  } else {
    card.Paint(Shape::Ring(cx - 5, cy - 5, 14, 3.5f), c);
    card.Paint(Shape::Tapered({cx + 6, cy + 6}, {cx + 20, cy + 20}, 4, 3), c);
  }
}

std::wstring ModeName(const std::wstring& type) {
  if (type.empty()) return L"Level";
  std::wstring name = type;
  name[0] = static_cast<wchar_t>(std::towupper(name[0]));
  return name;
}

Raster Card(const Faces& faces, const std::wstring& type) {
  const int w = MapPictures::kCardWidth;
  const int h = MapPictures::kCardHeight;
  Raster strip(w * 4, h);
  const ValueNoise noise(kSeed + 9);
  for (int cell = 0; cell < 4; ++cell) {
    const float left = cell * w + 4.0f;
    const float right = (cell + 1) * w - 4.0f;
    const float shift = cell == 1 ? 2.0f : 0.0f;
    const bool disabled = cell == 3;
    const Rgba face = disabled ? Rgba::Bytes(178, 174, 166) : Rgba::Bytes(246, 234, 202);
    const float light = cell == 2 ? 0.12f : (cell == 1 ? -0.1f : 0.0f);
    const Rgba trim = disabled ? Rgba::Bytes(120, 118, 112) : (cell == 2 ? Rgba::Bytes(214, 150, 40) : kInk);
    PlateStrip::Paint(strip,
                      {{left, 4 + shift, right, h - 6.0f + shift},
                       {left + 2, 8, right + 2, h - 1.0f},
                       Rgba::Bytes(0, 0, 0, 90),
                       [&](float x, float y) {
                         return face.Shade(light + (noise.Fractal(x / 12.0f, y / 12.0f, 3) - 0.5f) * 0.12f);
                       },
                       {{2.0f, 1.2f, trim}}},
                      10.0f);
    const float cx = (left + right) / 2;
    const Rgba ink = disabled ? Rgba::Bytes(126, 124, 120) : kInk;
    PaintText(strip, faces.bold, ModeName(type), 15, cx, 26 + int(shift), ink);
    ModeSign(strip, type, cx, 52 + shift, disabled ? Rgba::Bytes(140, 138, 132) : Rgba::Bytes(52, 112, 116));
    // The badge the button writes the level's number on.
    strip.Paint(Shape::Circle(cx, 88 + shift, 12),
                disabled ? Rgba::Bytes(150, 148, 142) : Rgba::Bytes(150, 48, 36));
    if (disabled) {
      strip.Paint(Shape::Tapered({cx - 26, 56}, {cx - 8, 76}, 5, 4), Rgba::Bytes(70, 130, 60));
      strip.Paint(Shape::Tapered({cx - 8, 76}, {cx + 30, 30}, 4, 5), Rgba::Bytes(70, 130, 60));
    }
  }
  return strip;
}

Raster StoryParchment() {
  const ValueNoise noise(kSeed + 21);
  Raster sheet(800, 600);
  sheet.Paint([](float, float) { return 1.0f; },
              [](float x, float y) {
                const float d = std::hypot(x - 400, y - 300) / 500.0f;
                return Rgba::Bytes(30, 22, 16).Mix(Rgba::Bytes(8, 6, 4), std::min(1.0f, d));
              });
  // Wide enough for a picture of the day's place and lines set large.
  const float l = 44;
  const float t = 34;
  const float r = 756;
  const float b = 566;
  Mask shadow(800, 600);
  shadow.Add(Shape::RoundedRect(l, t, r, b, 8));
  shadow = shadow.Shifted(6, 10);
  shadow.Blur(10);
  sheet.Paint(shadow, 0, 0, Rgba::Bytes(0, 0, 0, 200));
  sheet.Paint(Shape::RoundedRect(l, t, r, b, 8),
              [&](float x, float y) { return Parchment(noise, x - l, y - t, r - l, b - t); });
  // The rolls at the top and the bottom.
  for (const float y : {t, b}) {
    sheet.Paint(Shape::RoundedRect(l - 18, y - 14, r + 18, y + 14, 14), [&](float, float py) {
      const float v = (py - (y - 14)) / 28.0f;
      return Rgba::Bytes(196, 160, 104).Shade(0.25f - std::fabs(v - 0.35f) * 0.8f);
    });
  }
  sheet.Paint(
      [&](float x, float y) {
        return Shape::FromDistance(
            std::fabs(Shape::RoundedRectDistance(x, y, l + 24, t + 30, r - 24, b - 30, 4)) - 0.8f);
      },
      kInk.WithAlpha(0.6f));
  return sheet;
}

constexpr int kStoryWidth = 440;
constexpr int kStoryHeight = 180;

// A story picture with its thin ink frame, as it hangs on the page.
Raster Framed(Land::Canvas& c) {
  Raster framed = c.Picture();
  const float w = c.width;
  const float h = c.height;
  framed.Paint(
      [&](float x, float y) {
        return Shape::FromDistance(
            std::fabs(Shape::RoundedRectDistance(x, y, 1.5f, 1.5f, w - 1.5f, h - 1.5f, 2)) - 1.2f);
      },
      kInk.WithAlpha(0.85f));
  return framed;
}

// The light, the air and the sky of a story picture.
struct StoryLook {
  SceneLight light;
  Rgba haze;
  Land::Sky sky;
};
constexpr float kStoryEye = 92.0f;

// A story picture's canvas with its sky painted.
Land::Canvas StoryCanvas(const StoryLook& look, unsigned seed) {
  Land::Canvas c(kStoryWidth, kStoryHeight, seed, kStoryEye, 2.5f, look.light, look.haze, nullptr);
  c.Picture().Paint([](float, float) { return 1.0f; }, look.haze.WithAlpha(1.0f));
  Land::PaintSky(c, look.sky, kStoryEye + 2.0f);
  return c;
}

// The dead tree where the rivers meet, the heron's nest in its top.
void HeronTree(Land::Canvas& c, const Rgba& bark, const Rgba& nest, const Rgba& twig) {
  Land::Limb(c, {330.0f, 156.0f}, {326.0f, 40.0f}, 5.0f, 2.5f, bark);
  Land::Limb(c, {327.0f, 70.0f}, {290.0f, 44.0f}, 2.4f, 1.0f, bark);
  Land::Limb(c, {327.0f, 60.0f}, {362.0f, 36.0f}, 2.2f, 1.0f, bark);
  c.Picture().Paint(Shape::Ellipse(326.0f, 40.0f, 16.0f, 6.0f), nest);
  for (int i = 0; i < 10; ++i) {
    const float a = float(i) * 0.7f;
    Land::Limb(c, {326.0f - 15.0f * std::cos(a), 40.0f + 3.0f * std::sin(a)},
               {326.0f + 15.0f * std::cos(a + 0.4f), 38.0f - 2.0f * std::sin(a)}, 0.6f, 0.6f, twig);
  }
}

// The place of a day's story, as a small landscape framed on the page: the
// marsh at dawn, the fisher's hut under its lantern, the mist where the
// rivers meet, the lighthouse across wide water. The day's opening page
// shows it.
Raster StoryPlace(int day) {
  using namespace Land;
  constexpr int kW = kStoryWidth;
  constexpr int kH = kStoryHeight;
  constexpr float kEye = kStoryEye;
  const StoryLook looks[4] = {
      {{Rgba::Bytes(255, 214, 180), -0.6f, 0.3f, 0.06f},
       Rgba::Bytes(236, 196, 170),
       {Rgba::Bytes(120, 126, 176),
        Rgba::Bytes(236, 170, 160),
        Rgba::Bytes(255, 214, 150),
        {150.0f, 88.0f},
        Rgba::Bytes(255, 226, 170, 220),
        70.0f}},
      {{Rgba::Bytes(200, 170, 200), 0.5f, 0.3f, 0.08f},
       Rgba::Bytes(120, 100, 130),
       {Rgba::Bytes(30, 34, 76), Rgba::Bytes(92, 70, 120), Rgba::Bytes(200, 120, 110), {-400.0f, -400.0f}}},
      {{Rgba::Bytes(214, 218, 220), 0.3f, 0.2f, 0.1f},
       Rgba::Bytes(196, 202, 204),
       {Rgba::Bytes(150, 160, 168),
        Rgba::Bytes(186, 192, 196),
        Rgba::Bytes(210, 214, 214),
        {-400.0f, -400.0f}}},
      {{Rgba::Bytes(255, 250, 236), 0.6f, 0.3f, 0.05f},
       Rgba::Bytes(204, 222, 236),
       {Rgba::Bytes(70, 120, 190),
        Rgba::Bytes(140, 180, 224),
        Rgba::Bytes(210, 228, 240),
        {-400.0f, -400.0f}}},
  };
  const StoryLook& look = looks[std::clamp(day, 1, 4) - 1];
  Canvas c = StoryCanvas(look, kSeed + 700u + unsigned(day) * 17u);
  const Rgba reed = Rgba::Bytes(70, 84, 44);
  if (day == 1) {
    // Dawn over the marsh: the sun on the water, reeds on both banks, a
    // sail slipping in.
    PaintClouds(c, {6.0f, kEye - 16.0f, 0.3f, 0.6f, Rgba::Bytes(255, 206, 180), Rgba::Bytes(150, 110, 140),
                    look.sky.sun, 2.0f});
    PaintSun(c, look.sky.sun.x, look.sky.sun.y, 10.0f, Rgba::Bytes(255, 240, 204));
    PaintRange(c, {kEye + 1.0f, 12.0f, 120.0f, 0.1f, Rgba::Bytes(120, 110, 130), 0.5f, 0.4f});
    PaintWater(c, {kEye, float(kH), Rgba::Bytes(80, 90, 120), 0.85f, 0.6f, {}});
    PaintGlitter(c, look.sky.sun.x, kEye, float(kH), Rgba::Bytes(255, 220, 170), 20.0f);
    Place(c, {"sailing_boat", 6.0f, 270.0f, 122.0f, Stand::Water, false, 0.0f, 1.2f, 30.0f, 2.0f});
    PaintReeds(c, -10.0f, 110.0f, 176.0f, 110.0f, 26, reed);
    PaintReeds(c, 360.0f, 450.0f, 172.0f, 96.0f, 20, reed);
  } else if (day == 2) {
    // Evening: the fisher's hut on its stilts, its lantern on a post.
    PaintStars(c, kEye - 20.0f, 60, 0.0f);
    PaintWood(c, {0.0f, float(kW), Flat(kEye + 4.0f), 12.0f, Rgba::Bytes(34, 36, 50)});
    PaintWater(c, {kEye + 4.0f, float(kH), Rgba::Bytes(30, 34, 60), 0.8f, 0.6f, {}});
    PaintGround(
        c, [](float x) { return 140.0f - 22.0f * std::exp(-std::pow((x - 150.0f) / 90.0f, 2.0f)); }, 118.0f,
        Rgba::Bytes(54, 62, 44), Rgba::Bytes(32, 40, 26), 0.3f);
    PaintStiltHut(c, 140.0f, 128.0f, 4.0f);
    PaintGlow(c, 312.0f, 96.0f, 40.0f, Rgba::Bytes(255, 200, 110), 0.6f);
    Limb(c, {300.0f, 150.0f}, {300.0f, 88.0f}, 2.0f, 1.6f, Rgba::Bytes(40, 30, 24));
    Limb(c, {300.0f, 89.0f}, {314.0f, 89.0f}, 1.4f, 1.4f, Rgba::Bytes(40, 30, 24));
    c.Picture().Paint(Shape::RoundedRect(308.0f, 91.0f, 320.0f, 106.0f, 2.0f), Rgba::Bytes(255, 206, 96));
    PaintGlitter(c, 312.0f, kEye + 6.0f, float(kH), Rgba::Bytes(255, 200, 120), 10.0f);
    PaintReeds(c, 240.0f, 440.0f, 178.0f, 80.0f, 30, Rgba::Bytes(40, 50, 34));
  } else if (day == 3) {
    // Where the rivers meet: dark firs in the mist, a dead tree with the
    // heron's nest.
    PaintWood(c, {0.0f, float(kW), Flat(kEye + 2.0f), 26.0f, Rgba::Bytes(110, 124, 120), true});
    PaintMist(c, kEye - 6.0f, 20.0f, Rgba::Bytes(220, 224, 224), 0.7f);
    PaintWater(c, {kEye + 2.0f, float(kH), Rgba::Bytes(120, 134, 134), 0.8f, 0.4f, {}});
    PaintGround(
        c, [](float x) { return 150.0f + 12.0f * std::sin(x / 60.0f); }, 138.0f, Rgba::Bytes(104, 112, 96),
        Rgba::Bytes(70, 80, 60), 0.3f);
    HeronTree(c, Rgba::Bytes(70, 62, 56), Rgba::Bytes(96, 78, 60), Rgba::Bytes(70, 54, 40));
    PaintMist(c, 120.0f, 40.0f, Rgba::Bytes(226, 230, 230), 0.6f);
    PaintReeds(c, -10.0f, 120.0f, 178.0f, 70.0f, 20, Rgba::Bytes(80, 90, 70));
  } else {
    // Wide water at last, the lighthouse on the far shore.
    PaintClouds(c, {8.0f,
                    kEye - 20.0f,
                    0.35f,
                    0.7f,
                    Rgba::Bytes(255, 255, 255),
                    Rgba::Bytes(170, 184, 206),
                    {300.0f, -200.0f},
                    3.0f});
    PaintRange(c, {kEye + 1.0f, 10.0f, 140.0f, 0.1f, Rgba::Bytes(110, 140, 120), 0.5f, 0.3f});
    PaintWater(c, {kEye, float(kH), Rgba::Bytes(50, 100, 140), 0.8f, 0.8f, {}});
    PaintRocks(c, 340.0f, kEye + 8.0f, 80.0f, 7, Rgba::Bytes(110, 104, 100));
    Place(c, {"lighthouse", 22.0f, 340.0f, kEye + 5.0f, Stand::Ground, false, 0.0f, 1.0f, 0.0f, 0.0f,
              kEye + 8.0f});
    Place(c, {"sailing_boat", 6.0f, 150.0f, 118.0f, Stand::Water, true, 0.0f, 1.2f, 30.0f, 2.0f});
    Fly(c, "animals/birds/seagull_nicu_buculei_01.svg", 12.0f, 230.0f, 40.0f, 0.1f);
  }
  PaintVignette(c, 0.3f);
  return Framed(c);
}

// How each day ends, on its closing page: the first night on the quiet
// water, the lantern far off; the second night at the fisher's hut under
// the moon, the heron flying off upriver into the mist; the mist lifted
// from the heron's tree, the lighthouse showing far away; and home at
// sunset, the boat tied at the jetty and the heron flying into the sun.
Raster StoryEnd(int day) {
  using namespace Land;
  constexpr float kEye = kStoryEye;
  const StoryLook looks[4] = {
      {{Rgba::Bytes(120, 132, 190), -0.4f, 0.3f, 0.08f},
       Rgba::Bytes(34, 42, 84),
       {Rgba::Bytes(10, 14, 40),
        Rgba::Bytes(26, 34, 80),
        Rgba::Bytes(64, 66, 116),
        {330.0f, 34.0f},
        Rgba::Bytes(150, 160, 210, 120),
        50.0f}},
      {{Rgba::Bytes(140, 150, 196), 0.5f, 0.3f, 0.08f},
       Rgba::Bytes(70, 80, 116),
       {Rgba::Bytes(16, 22, 56),
        Rgba::Bytes(44, 56, 104),
        Rgba::Bytes(100, 110, 150),
        {300.0f, 46.0f},
        Rgba::Bytes(190, 200, 230, 150),
        70.0f}},
      {{Rgba::Bytes(255, 238, 206), 0.6f, 0.3f, 0.05f},
       Rgba::Bytes(214, 220, 226),
       {Rgba::Bytes(80, 132, 196),
        Rgba::Bytes(150, 188, 220),
        Rgba::Bytes(226, 232, 226),
        {80.0f, 30.0f},
        Rgba::Bytes(255, 244, 214, 150),
        90.0f}},
      {{Rgba::Bytes(255, 200, 160), -0.7f, 0.35f, 0.08f},
       Rgba::Bytes(220, 150, 130),
       {Rgba::Bytes(64, 60, 124),
        Rgba::Bytes(214, 120, 120),
        Rgba::Bytes(255, 190, 120),
        {330.0f, 78.0f},
        Rgba::Bytes(255, 214, 150, 230),
        80.0f}},
  };
  const StoryLook& look = looks[std::clamp(day, 1, 4) - 1];
  Canvas c = StoryCanvas(look, kSeed + 900u + unsigned(day) * 17u);
  const float kH = float(kStoryHeight);
  const Rgba post = Rgba::Bytes(40, 30, 24);
  if (day == 1) {
    // Night on the quiet water: the boat tied to its post among the reeds,
    // and far to the east a lantern lit on the water.
    PaintStars(c, kEye - 8.0f, 90, 0.0f);
    PaintMoon(c, look.sky.sun.x, look.sky.sun.y, 9.0f);
    PaintRange(c, {kEye + 1.0f, 10.0f, 120.0f, 0.1f, Rgba::Bytes(30, 34, 60), 0.3f, 0.3f});
    PaintGlow(c, 404.0f, kEye - 2.0f, 5.0f, Rgba::Bytes(255, 200, 110), 0.9f);
    PaintWater(c, {kEye, kH, Rgba::Bytes(16, 22, 50), 0.85f, 0.5f, {}});
    PaintGlitter(c, look.sky.sun.x, kEye, kH, Rgba::Bytes(200, 210, 240), 14.0f);
    PaintGlitter(c, 404.0f, kEye, kH, Rgba::Bytes(255, 196, 110), 5.0f);
    Limb(c, {184.0f, 130.0f}, {184.0f, 100.0f}, 1.3f, 1.1f, post);
    Place(c, {"sailing_boat", 6.0f, 152.0f, 124.0f, Stand::Water, false, 0.0f, 1.2f, 18.0f, 1.5f});
    Limb(c, {184.0f, 103.0f}, {168.0f, 120.0f}, 0.4f, 0.4f, Rgba::Bytes(120, 110, 90));
    PaintReeds(c, -10.0f, 120.0f, 178.0f, 100.0f, 24, Rgba::Bytes(20, 28, 24));
    PaintReeds(c, 300.0f, 450.0f, 176.0f, 80.0f, 16, Rgba::Bytes(20, 28, 24));
  } else if (day == 2) {
    // The second night: the hut's door lit, the lantern on its post, and
    // upriver the mist lying under the moon, the heron flying into it.
    PaintStars(c, kEye - 20.0f, 40, 0.0f);
    PaintMoon(c, look.sky.sun.x, look.sky.sun.y, 12.0f);
    PaintRange(c, {kEye + 1.0f, 22.0f, 90.0f, 0.4f, Rgba::Bytes(40, 50, 84), 0.4f, 0.6f});
    PaintMist(c, kEye - 2.0f, 14.0f, Rgba::Bytes(200, 210, 230), 0.55f);
    PaintWater(c, {kEye, kH, Rgba::Bytes(20, 26, 56), 0.8f, 0.5f, {}});
    PaintGlitter(c, look.sky.sun.x, kEye, kH, Rgba::Bytes(210, 220, 250), 12.0f);
    PaintGround(
        c, [](float x) { return 132.0f + 16.0f * SmoothStep(60.0f, 180.0f, x); }, 128.0f,
        Rgba::Bytes(30, 38, 34), Rgba::Bytes(18, 24, 20), 0.3f);
    PaintStiltHut(c, 70.0f, 136.0f, 4.0f);
    PaintGlow(c, 74.0f, 104.0f, 8.0f, Rgba::Bytes(255, 190, 100), 0.7f);
    Limb(c, {150.0f, 150.0f}, {150.0f, 94.0f}, 1.8f, 1.5f, post);
    Limb(c, {150.0f, 95.0f}, {162.0f, 95.0f}, 1.2f, 1.2f, post);
    PaintGlow(c, 161.0f, 104.0f, 14.0f, Rgba::Bytes(255, 196, 100), 0.6f);
    c.Picture().Paint(Shape::RoundedRect(156.0f, 97.0f, 166.0f, 110.0f, 2.0f), Rgba::Bytes(255, 206, 96));
    Fly(c, "animals/birds/seagull_contour_nicu_buc_01.svg", 9.0f, 330.0f, 70.0f, 0.3f, true);
    PaintReeds(c, 200.0f, 450.0f, 178.0f, 70.0f, 26, Rgba::Bytes(14, 20, 18));
  } else if (day == 3) {
    // The mist lifted: the heron's tree and nest clear in the sun, the
    // firs green, and far down the water the lighthouse that shows the way.
    PaintClouds(c, {6.0f, kEye - 24.0f, 0.3f, 0.8f, Rgba::Bytes(255, 255, 250), Rgba::Bytes(176, 188, 206),
                    look.sky.sun, 4.0f});
    PaintRange(c, {kEye + 1.0f, 14.0f, 130.0f, 0.2f, Rgba::Bytes(120, 150, 160), 0.5f, 0.2f});
    PaintWood(c, {0.0f, 240.0f, Flat(kEye + 2.0f), 26.0f, Rgba::Bytes(44, 84, 56), true});
    Place(c, {"lighthouse", 22.0f, 372.0f, kEye + 1.0f, Stand::Ground, false, 0.0f, 1.0f, 0.0f, 0.0f,
              kEye + 1.5f});
    PaintWater(c, {kEye + 2.0f, kH, Rgba::Bytes(60, 110, 140), 0.75f, 0.5f, {}});
    PaintGround(
        c, [](float x) { return 150.0f + 12.0f * std::sin(x / 60.0f); }, 138.0f, Rgba::Bytes(110, 140, 70),
        Rgba::Bytes(70, 110, 44), 0.3f);
    HeronTree(c, Rgba::Bytes(84, 70, 58), Rgba::Bytes(120, 94, 64), Rgba::Bytes(90, 68, 44));
    // The old map's last frame, caught among the twigs and shining.
    c.Picture().Paint(Shape::RoundedRect(318.0f, 26.0f, 334.0f, 37.0f, 1.0f), Rgba::Bytes(214, 170, 80));
    c.Picture().Paint(Shape::RoundedRect(320.5f, 28.5f, 331.5f, 34.5f, 0.5f), Rgba::Bytes(236, 222, 180));
    PaintGrass(c, 150.0f, 180.0f, 40, Rgba::Bytes(90, 130, 50));
    PaintReeds(c, -10.0f, 110.0f, 178.0f, 70.0f, 18, Rgba::Bytes(70, 100, 50));
  } else {
    // Home at sunset: the houses on the shore with their windows lit, the
    // lighthouse on the point, the boat tied at the jetty and the heron
    // flying into the sun.
    PaintClouds(c, {6.0f, kEye - 20.0f, 0.35f, 0.7f, Rgba::Bytes(255, 190, 150), Rgba::Bytes(120, 80, 120),
                    look.sky.sun, 5.0f});
    PaintSun(c, look.sky.sun.x, look.sky.sun.y, 11.0f, Rgba::Bytes(255, 236, 190));
    PaintRange(c, {kEye + 1.0f, 8.0f, 140.0f, 0.1f, Rgba::Bytes(110, 70, 96), 0.4f, 0.3f});
    // The shore of home on the left, running away from the eye.
    const ValueNoise& noise = c.Noise();
    const auto shore = [&noise](float y) {
      return 232.0f - (y - kEye) * 1.2f + (noise.Fractal(y / 9.0f, 3.0f, 3) - 0.5f) * 14.0f;
    };
    PaintGround(c, Flat(kEye + 3.0f), kEye + 3.0f, Rgba::Bytes(120, 100, 70), Rgba::Bytes(84, 84, 46), 0.25f);
    // A strip of sand where the land meets the water.
    c.Picture().PaintIn(
        0, int(kEye) + 3, 260, int(kH),
        [shore](float x, float y) {
          const float edge = shore(y);
          return SmoothStep(edge - 4.0f - (y - kEye) * 0.12f, edge - 2.0f, x) * Clamp01(edge + 1.0f - x);
        },
        c.Far(Rgba::Bytes(226, 184, 140), kEye + 20.0f));
    PaintTree(c, TreeKind::Broad, 88.0f, 110.0f, 70.0f, {Rgba::Bytes(70, 84, 44), kWood});
    PaintTree(c, TreeKind::Poplar, 200.0f, 100.0f, 56.0f, {Rgba::Bytes(64, 80, 44), kWood});
    const Rgba tiles = Rgba::Bytes(160, 70, 50);
    struct Home {
      float x, foot, width, walls, ridge;
      Rgba wall;
    };
    const Home homes[] = {{170.0f, kEye + 10.0f, 6.5f, 5.0f, 8.4f, Rgba::Bytes(200, 210, 214)},
                          {128.0f, kEye + 16.0f, 6.0f, 4.2f, 7.6f, Rgba::Bytes(226, 190, 140)},
                          {50.0f, kEye + 26.0f, 7.0f, 4.6f, 8.0f, Rgba::Bytes(236, 226, 204)}};
    float seed = 0.0f;
    for (const Home& home : homes) {
      PaintHouse(
          c, {home.x, home.foot, home.width, 8.0f, home.walls, home.ridge, false, home.wall, tiles,
              Rgba::Bytes(240, 234, 222), Rgba::Bytes(90, 60, 40), true, true, true, 220.0f, seed += 3.0f});
    }
    PaintRocks(c, 392.0f, kEye + 6.0f, 60.0f, 6, Rgba::Bytes(90, 76, 80));
    Place(c, {"lighthouse", 18.0f, 392.0f, kEye + 3.0f, Stand::Ground, false, 0.0f, 1.0f, 0.0f, 0.0f,
              kEye + 6.0f});
    PaintWater(c, {kEye + 3.0f, kH, Rgba::Bytes(90, 60, 90), 0.85f, 0.6f, [shore](float x, float y) {
                     return Clamp01(x - shore(y) + 0.5f) * Clamp01(y - kEye - 2.5f);
                   }});
    PaintGlitter(c, look.sky.sun.x, kEye + 3.0f, kH, Rgba::Bytes(255, 214, 160), 18.0f);
    PaintJetty(c, 150.0f, 210.0f, 236.0f, 250.0f, 118.0f);
    PaintReeds(c, 90.0f, 170.0f, 178.0f, 50.0f, 14, Rgba::Bytes(70, 70, 40));
    Place(c, {"sailing_boat", 5.0f, 290.0f, 122.0f, Stand::Water, false, 0.0f, 1.2f, 16.0f, 1.5f});
    Fly(c, "animals/birds/seagull_contour_nicu_buc_01.svg", 8.0f, 312.0f, 70.0f, 0.35f);
  }
  PaintVignette(c, 0.3f);
  return Framed(c);
}

}  // namespace

bool MapPictures::Generate(const GeneratorSettings& settings, Staging& staging, Report& report) {
  Faces faces;
  if (!FontFiles::Open(settings, "DejaVuSans-Bold.ttf", faces.bold, report) ||
      !FontFiles::Open(settings, "DejaVuSans.ttf", faces.regular, report)) {
    return false;
  }
  // The level list: a ribbon cell and a page picture per day, a card per
  // level showing its mode.
  const std::filesystem::path levelsFile = settings.dataFolder / "scripts/game/levels.xml";
  LLF::XmlDoc levels;
  if (!levels.LoadFromFile(LLF::FromOsPath(levelsFile.string()))) {
    report.Error("cannot read " + levelsFile.string() + " for the map's thumbnails");
    return false;
  }
  LLF::XmlElement* root = levels.GetRoot()->FindChild(L"gamelevels");
  std::vector<LLF::XmlElement*> days;
  for (int d = 0; root && d < root->GetChildsCount(); ++d) {
    if (!root->GetChild(d)->IsComment()) days.push_back(root->GetChild(d));
  }
  if (days.empty()) {
    report.Error(levelsFile.string() + " lists no day for the map");
    return false;
  }
  if (!staging.SavePng("images/levelsmap/page.png", Page(), report, true) ||
      !staging.SavePng("images/levelsmap/daynum.png", DayNumbers(faces, int(days.size())), report) ||
      !staging.SavePng("images/levelsmap/button.png", MapButton(), report) ||
      !staging.SavePng("images/levelsmap/anim_title.png", AnimationTitle(faces), report) ||
      !staging.SavePng("images/levelsmap/anim_heron.png", Heron(), report) ||
      !staging.SavePng("images/levelsmap/anim_boat.png", Boat(), report) ||
      !staging.SavePng("images/story/parchment.png", StoryParchment(), report, true)) {
    return false;
  }
  int day = 0;
  for (LLF::XmlElement* dayElement : days) {
    ++day;
    int level = 0;
    for (int l = 0; l < dayElement->GetChildsCount(); ++l) {
      LLF::XmlElement* levelElement = dayElement->GetChild(l);
      if (levelElement->IsComment()) continue;
      ++level;
      const std::wstring type = levelElement->GetAttribute(L"type", std::wstring()).GetValue();
      const std::string file =
          "images/levelsmap/d" + std::to_string(day) + "_l" + std::to_string(level) + ".png";
      if (!staging.SavePng(file, Card(faces, type), report)) return false;
    }
    if (!staging.SavePng("images/levelsmap/d" + std::to_string(day) + "_map.png", DayPicture(day), report) ||
        !staging.SavePng("images/story/place" + std::to_string(day) + ".png", StoryPlace(day), report) ||
        !staging.SavePng("images/story/place" + std::to_string(day) + "_end.png", StoryEnd(day), report)) {
      return false;
    }
  }
  return true;
}

}  // namespace Datagen
