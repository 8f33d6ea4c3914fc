#include "families/BoardPictures.h"

#include <cmath>
#include <stdexcept>
#include <string>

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
  PaintRange(c, {c.eye + 2.0f, 95.0f, 150.0f, 0.8f, Rgba::Bytes(110, 124, 160), 0.3f, 0.4f, 0.35f, 4.0f});
  PaintRange(c, {c.eye + 6.0f, 40.0f, 110.0f, 0.2f, Rgba::Bytes(70, 110, 70), 0.15f, 0.3f, 0.0f, 9.0f});
  PaintWood(c, {0.0f, w, Flat(c.eye + 8.0f), 12.0f, Rgba::Bytes(50, 86, 52), true});
  const auto shore = [w](float x) { return 330.0f - 90.0f * x / w + 10.0f * std::sin(x / 47.0f); };
  PaintWater(c, {c.eye + 6.0f, 340.0f, Rgba::Bytes(60, 110, 150), 0.7f, 0.6f, {}});
  Place(c, {"sailing_boat", 7.0f, 250.0f, 248.0f, Stand::Water, false, 0.0f, 1.0f, 30.0f, 2.0f});
  PaintGround(c, shore, 230.0f, Rgba::Bytes(140, 176, 84), Rgba::Bytes(80, 130, 50), 0.3f);
  PaintReeds(c, 160.0f, 300.0f, 320.0f, 40.0f, 30, Rgba::Bytes(110, 130, 60));
  PaintPath(c, {{300.0f, h + 10.0f}, {380.0f, 380.0f}, {470.0f, 300.0f}, {520.0f, 262.0f}}, 2.5f,
            Rgba::Bytes(196, 176, 136));
  Place(c, {"house_red", 7.0f, 540.0f, 262.0f});
  Place(c, {"fir", 9.0f, 600.0f, 258.0f});
  PaintFence(c, {250.0f, h + 10.0f}, {450.0f, 292.0f}, 1.1f, 12, Rgba::Bytes(130, 96, 64));
  PaintJetty(c, 40.0f, 150.0f, 190.0f, 214.0f, 300.0f);
  Place(c, {"dog", 0.6f, 130.0f, 440.0f, Stand::Ground, true});
  Place(c, {"sheep", 1.0f, 560.0f, 380.0f, Stand::Ground, true});
  PaintGrass(c, 300.0f, h, 90, kGrass, 250.0f);
  PaintFlowers(c, 320.0f, h, 300, kMeadowFlowers, 300.0f);
  PaintTree(c, TreeKind::Broad, 630.0f, 500.0f, 380.0f, {Rgba::Bytes(60, 110, 44)});
  Fly(c, "seagull", 20.0f, 140.0f, 90.0f, 0.1f);
  PaintVignette(c, 0.25f);
}

// A village at sunset: the road runs from the foot of the picture up to the
// houses on the hill, poplars along it, a fence and a field beside it.
void EveningVillage(Canvas& c) {
  const float w = c.width, h = c.height;
  const Point2 sun{w * 0.28f, c.eye - 30.0f};
  PaintSky(c,
           {Rgba::Bytes(50, 50, 120), Rgba::Bytes(180, 110, 140), Rgba::Bytes(255, 184, 110), sun,
            Rgba::Bytes(255, 210, 150, 240), 110.0f},
           c.eye + 4.0f);
  PaintClouds(c, {10.0f, c.eye - 40.0f, 0.5f, 0.8f, Rgba::Bytes(255, 190, 150), Rgba::Bytes(100, 70, 120),
                  sun, 7.0f, 1.0f, 3.5f});
  SideWash(c, 0.0f, c.eye + 4.0f, Rgba::Bytes(50, 40, 110), 0.0f, 0.5f);
  PaintSun(c, sun.x, sun.y, 16.0f, Rgba::Bytes(255, 236, 190));
  PaintRange(c, {c.eye + 4.0f, 60.0f, 200.0f, 0.4f, Rgba::Bytes(110, 80, 120), 0.35f, 0.3f, 0.0f, 6.0f});
  PaintRange(c, {c.eye + 10.0f, 30.0f, 120.0f, 0.0f, Rgba::Bytes(96, 100, 56), 0.2f, 0.3f, 0.0f, 11.0f});
  PaintGround(c, Flat(c.eye + 10.0f), c.eye + 10.0f, Rgba::Bytes(160, 140, 70), Rgba::Bytes(96, 86, 40),
              0.3f);
  PaintRows(
      c, [](float x, float y) { return Clamp01(y - 250.0f) * Clamp01(x - 380.0f - (480.0f - y) * 0.9f); },
      250.0f, h, 430.0f, 3.0f, Rgba::Bytes(210, 170, 80), Rgba::Bytes(170, 130, 60));
  PaintPath(c, {{200.0f, h + 10.0f}, {260.0f, 380.0f}, {340.0f, 290.0f}, {330.0f, c.eye + 12.0f}}, 4.0f,
            Rgba::Bytes(200, 170, 130));
  Place(c, {"house_green", 7.0f, 420.0f, 262.0f});
  Place(c, {"house_yellow", 7.5f, 230.0f, 268.0f, Stand::Ground, true});
  for (int i = 0; i < 5; ++i) {
    // A row of poplars along the far edge of the field.
    const float y = 262.0f + float(i) * 7.0f;
    const float x = 470.0f + float(i) * 38.0f;
    Poplar(c, x, y, 16.0f * c.Scale(y), {Rgba::Bytes(70, 90, 36)});
  }
  PaintFence(c, {-20.0f, 420.0f}, {250.0f, 300.0f}, 1.2f, 9, Rgba::Bytes(120, 90, 60));
  Place(c, {"pig", 0.9f, 110.0f, 460.0f});
  Place(c, {"rooster", 0.5f, 330.0f, 450.0f, Stand::Ground, true});
  Place(c, {"wheelbarrow", 0.8f, 120.0f, 360.0f, Stand::Ground, true});
  Sunlight(c, sun.x, c.eye + 40.0f, 260.0f, Rgba::Bytes(255, 200, 130), 0.35f, c.eye + 10.0f);
  PaintGrass(c, 320.0f, h, 80, Rgba::Bytes(120, 110, 50), 0.0f, 250.0f);
  Fly(c, "crow", 14.0f, 500.0f, 80.0f, 0.1f, true);
  PaintVignette(c, 0.3f, Rgba::Bytes(40, 10, 30));
}

// A harbour at dawn: the lighthouse on its rocks, a quay of planks running
// out past the boats, the beach in front.
void DawnHarbour(Canvas& c) {
  const float w = c.width, h = c.height;
  const Point2 sun{w * 0.62f, c.eye - 24.0f};
  PaintSky(c,
           {Rgba::Bytes(80, 90, 160), Rgba::Bytes(200, 150, 170), Rgba::Bytes(255, 200, 160), sun,
            Rgba::Bytes(255, 214, 170, 240), 200.0f},
           c.eye + 2.0f);
  PaintClouds(c, {10.0f, c.eye - 30.0f, 0.5f, 0.9f, Rgba::Bytes(255, 210, 190), Rgba::Bytes(120, 100, 150),
                  sun, 13.0f, 1.0f, 3.0f});
  // A bank of dawn cumulus drifting across the middle of the sky.
  PaintClouds(c, {40.0f, 190.0f, 0.55f, 1.6f, Rgba::Bytes(255, 226, 206), Rgba::Bytes(96, 74, 130), sun,
                  29.0f, 1.0f, 1.0f});
  SideWash(c, 0.0f, c.eye + 2.0f, Rgba::Bytes(60, 50, 120), 0.5f, 0.0f);
  PaintSun(c, sun.x, sun.y, 14.0f, Rgba::Bytes(255, 240, 210));
  PaintRange(c, {c.eye + 1.0f, 50.0f, 160.0f, 0.5f, Rgba::Bytes(130, 110, 150), 0.4f, 0.3f, 0.0f, 2.0f});
  PaintWater(c, {c.eye, h, Rgba::Bytes(70, 80, 130), 0.75f, 0.7f, {}});
  PaintGlitter(c, sun.x, c.eye, h, Rgba::Bytes(255, 220, 180), 40.0f);
  PaintRocks(c, 90.0f, 262.0f, 190.0f, 11, Rgba::Bytes(90, 80, 90));
  Place(c, {"lighthouse", 16.0f, 110.0f, 256.0f, Stand::Ground, false, 0.0f, 1.0f, 0.0f, 0.0f, 262.0f});
  // Boats riding at their moorings off the quay, and one further out.
  Place(c, {"sailing_boat", 6.0f, 376.0f, 252.0f, Stand::Water, true, 0.0f, 1.0f, 30.0f, 1.0f});
  Place(c, {"sailing_boat", 7.0f, 168.0f, 268.0f, Stand::Water, false, 0.0f, 1.0f, 34.0f, 1.0f});
  Place(c, {"sailing_boat", 6.0f, 282.0f, 258.0f, Stand::Water, true, 0.0f, 1.0f, 30.0f, 1.0f});
  const auto beach = [w](float x) { return 380.0f + 40.0f * x / w + 8.0f * std::sin(x / 60.0f); };
  PaintGround(c, beach, 378.0f, Rgba::Bytes(226, 204, 160), Rgba::Bytes(204, 176, 124), 0.2f);
  PaintSurf(c, beach, 3, 7.0f, 0.8f);
  Sunlight(c, sun.x, h, 300.0f, Rgba::Bytes(255, 214, 170), 0.35f, 370.0f);
  PaintJetty(c, 300.0f, 420.0f, 470.0f, 500.0f, 250.0f);
  Place(c, {"seagull", 0.5f, 478.0f, 256.0f, Stand::Ground, true, 0.0f, 1.0f, 0.0f, 0.0f, 258.0f});
  Place(c, {"anchor", 0.9f, 220.0f, 450.0f});
  Place(c, {"bucket", 0.35f, 560.0f, 460.0f});
  PaintLitter(c, 400.0f, h, 40, {Rgba::Bytes(250, 240, 230), Rgba::Bytes(240, 190, 180)}, 0.05f);
  PaintTree(c, TreeKind::Palm, 600.0f, 470.0f, 330.0f, {Rgba::Bytes(60, 110, 60), Rgba::Bytes(130, 100, 80)});
  Fly(c, "seagull", 16.0f, 260.0f, 70.0f, 0.1f, true);
  Fly(c, "balloon", 40.0f, 430.0f, 110.0f, 0.2f);
  PaintVignette(c, 0.25f);
}

// Harvest time seen from a rise: fields in plots, a farm, a lane winding
// down through them past bales and a fence, an oak on the right.
void HarvestFields(Canvas& c) {
  const float w = c.width, h = c.height;
  const Point2 sun{w * 0.15f, 50.0f};
  PaintSky(c,
           {Rgba::Bytes(70, 130, 210), Rgba::Bytes(150, 190, 230), Rgba::Bytes(246, 230, 196), sun,
            Rgba::Bytes(255, 240, 200, 200), 140.0f},
           c.eye + 4.0f);
  PaintClouds(c, {6.0f, c.eye - 16.0f, 0.5f, 0.9f, Rgba::Bytes(255, 252, 244), Rgba::Bytes(160, 166, 196),
                  sun, 17.0f, 1.0f, 2.0f});
  // Fair-weather cumulus sailing over the fields.
  PaintClouds(c, {30.0f, c.eye - 12.0f, 0.6f, 1.5f, Rgba::Bytes(255, 253, 246), Rgba::Bytes(130, 140, 180),
                  sun, 41.0f, 1.0f, 1.0f});
  SideWash(c, 0.0f, c.eye + 4.0f, Rgba::Bytes(40, 90, 180), 0.0f, 0.45f);
  PaintRange(c, {c.eye + 4.0f, 50.0f, 170.0f, 0.2f, Rgba::Bytes(130, 140, 160), 0.4f, 0.4f, 0.0f, 3.0f});
  PaintWood(c, {0.0f, w, Flat(c.eye + 6.0f), 9.0f, Rgba::Bytes(80, 100, 50), false, 0.3f});
  PaintPatchwork(c, c.eye + 4.0f);
  Place(c, {"house_red", 7.0f, 250.0f, 200.0f});
  // A hedgerow of field trees along the far lane, each its own height.
  for (const float along : {30.0f, 88.0f, 146.0f, 196.0f, 320.0f, 378.0f}) {
    const float x = along + c.R(-12.0f, 12.0f);
    const float foot = 204.0f + x * 0.03f;
    PaintTree(c, TreeKind::Broad, x, foot, c.R(9.0f, 16.0f) * c.Scale(foot),
              {Rgba::Bytes(70, 110, 50).Shade(c.R(-0.15f, 0.1f)), Rgba::Bytes(80, 64, 44), {}, 0.0f, 0.3f});
  }
  // A brook winding down through the fields between its green banks.
  const std::vector<Point2> brook = {{360.0f, h + 10.0f}, {420.0f, 400.0f}, {380.0f, 320.0f},
                                     {470.0f, 250.0f},    {430.0f, 200.0f}, {480.0f, 178.0f}};
  PaintPath(c, brook, 4.5f, Rgba::Bytes(70, 110, 50), 0.0f, 1.0f);
  PaintPath(c, brook, 2.5f, Rgba::Bytes(110, 150, 200), 0.1f, 0.5f);
  Place(c, {"tractor", 2.8f, 380.0f, 240.0f, Stand::Ground, true});
  CloudShadows(c, c.eye + 8.0f, h, 0.35f, 5.0f);
  PaintPath(c, {{120.0f, h + 10.0f}, {230.0f, 380.0f}, {330.0f, 270.0f}, {270.0f, 204.0f}}, 3.0f,
            Rgba::Bytes(200, 176, 130));
  PaintBale(c, 500.0f, 320.0f, 1.5f);
  PaintBale(c, 540.0f, 350.0f, 1.5f);
  PaintBale(c, 490.0f, 400.0f, 1.5f);
  PaintFence(c, {-20.0f, 330.0f}, {200.0f, 300.0f}, 1.2f, 7, Rgba::Bytes(120, 88, 58));
  PaintFence(c, {290.0f, 290.0f}, {660.0f, 250.0f}, 1.2f, 9, Rgba::Bytes(120, 88, 58));
  Place(c, {"horse", 1.7f, 80.0f, 400.0f, Stand::Ground, true});
  Place(c, {"sheep", 1.0f, 330.0f, 450.0f});
  Place(c, {"pumpkin", 0.4f, 520.0f, 460.0f});
  PaintGrass(c, 380.0f, h, 60, kGrass);
  PaintTree(c, TreeKind::Broad, 600.0f, 440.0f, 330.0f,
            {Rgba::Bytes(90, 120, 40), Rgba::Bytes(96, 70, 46), Rgba::Bytes(220, 60, 30)});
  Fly(c, "balloon", 44.0f, 380.0f, 70.0f, 0.15f);
  Fly(c, "crow", 12.0f, 120.0f, 120.0f, 0.1f);
  PaintVignette(c, 0.22f);
}

// Spring by the sea: a lighthouse on the headland, a sandy cove below it,
// a palm leaning over the beach.
void SpringSea(Canvas& c) {
  const float w = c.width, h = c.height;
  const Point2 sun{w * 0.75f, 60.0f};
  PaintSky(c,
           {Rgba::Bytes(50, 120, 210), Rgba::Bytes(130, 186, 232), Rgba::Bytes(226, 240, 240), sun,
            Rgba::Bytes(255, 250, 230, 200), 120.0f},
           c.eye + 2.0f);
  PaintClouds(c, {10.0f, c.eye - 10.0f, 0.5f, 0.8f, Rgba::Bytes(255, 255, 255), Rgba::Bytes(160, 176, 204),
                  sun, 5.0f, 1.0f, 2.5f});
  PaintSun(c, sun.x, sun.y, 15.0f, Rgba::Bytes(255, 252, 236));
  PaintWater(c, {c.eye, h, Rgba::Bytes(40, 130, 170), 0.4f, 0.8f, {}});
  const auto head = [](float x) {
    return 180.0f + std::max(0.0f, x - 240.0f) * 0.08f + 0.002f * x * x * 0.0f;
  };
  // The headland: grass on its top, a cliff of layered rock where it
  // falls to the sea, a path along its top to the lighthouse.
  const ValueNoise& noise = c.Noise();
  const auto edge = [](float y) { return 250.0f + (y - 180.0f) * 0.3f; };
  const auto foot = [](float x) { return 236.0f + (x - 250.0f) * 0.04f; };
  c.Picture().PaintIn(
      240, 170, int(w), int(h),
      [=](float x, float y) { return Clamp01(y - head(x) + 0.5f) * Clamp01(x - edge(y)); },
      [=, &noise](float x, float y) {
        const float n = noise.Fractal(x / 5.0f, y / 3.0f, 3) - 0.5f;
        const float patch = noise.Fractal(x / 60.0f, y / 20.0f + 4.0f, 3) - 0.5f;
        const float brink =
            198.0f + (x - 250.0f) * 0.16f + (noise.Fractal(x / 25.0f, 2.0f, 2) - 0.5f) * 10.0f;
        const float cliff = SmoothStep(brink, brink + 5.0f, y);
        const Rgba grass = Rgba::Bytes(110, 160, 80).Shade(n * 0.35f + patch * 0.3f - (y - 180.0f) / 400.0f);
        const float layer = std::sin(y * 0.7f + noise.Fractal(x / 20.0f, y / 30.0f, 2) * 6.0f);
        const Rgba rock = Rgba::Bytes(176, 156, 128)
                              .Shade(layer * 0.08f + n * 0.25f - 0.15f * Clamp01((x - 260.0f) / 200.0f) -
                                     0.2f * Clamp01((y - foot(x)) / 60.0f));
        return grass.Mix(rock, cliff);
      });
  PaintPath(c, {{w + 10.0f, 226.0f}, {470.0f, 206.0f}, {400.0f, 194.0f}}, 1.0f, Rgba::Bytes(196, 180, 150),
            0.25f, 1.5f);
  PaintRocks(c, 262.0f, 196.0f, 60.0f, 5, Rgba::Bytes(120, 110, 100));
  Place(c, {"lighthouse", 16.0f, 390.0f, 192.0f, Stand::Ground, false, 0.0f, 1.0f, 0.0f, 0.0f, 200.0f});
  Place(c, {"house_yellow", 6.0f, 440.0f, 196.0f, Stand::Ground, false, 0.0f, 3.0f, 0.0f, 0.0f, 204.0f});
  Place(c, {"sailing_boat", 6.0f, 130.0f, 200.0f, Stand::Water, false, 0.0f, 1.0f, 20.0f, 1.0f});
  const auto beach = [](float x) { return 360.0f - 0.15f * x + 8.0f * std::sin(x / 40.0f); };
  PaintGround(c, beach, 280.0f, Rgba::Bytes(226, 210, 160), Rgba::Bytes(200, 176, 120), 0.2f);
  PaintSurf(c, beach, 3, 7.0f, 0.8f);
  Place(c, {"umbrella", 1.4f, 200.0f, 420.0f});
  Place(c, {"beach_ball", 0.4f, 330.0f, 440.0f});
  PaintTree(c, TreeKind::Palm, 60.0f, 470.0f, 360.0f, {Rgba::Bytes(60, 120, 60), Rgba::Bytes(140, 112, 80)});
  Fly(c, "seagull", 18.0f, 220.0f, 70.0f, 0.1f);
  PaintVignette(c, 0.2f);
}

// A spring garden after rain: a path of flags winds past the pond to the
// cottage, fruit trees in blossom, tulips along the beds.
void SpringGarden(Canvas& c) {
  const float w = c.width, h = c.height;
  const Point2 sun{w * 0.2f, 50.0f};
  PaintSky(c,
           {Rgba::Bytes(70, 120, 196), Rgba::Bytes(160, 186, 226), Rgba::Bytes(236, 232, 226), sun,
            Rgba::Bytes(255, 246, 214, 240), 190.0f},
           c.eye + 4.0f);
  PaintClouds(c, {6.0f, c.eye - 10.0f, 0.55f, 0.8f, Rgba::Bytes(255, 255, 255), Rgba::Bytes(150, 160, 190),
                  sun, 23.0f, 1.0f, 2.0f});
  PaintSun(c, sun.x, sun.y, 14.0f, Rgba::Bytes(255, 252, 236));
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
    return Clamp01((x - 250.0f - (480.0f - y) * 0.35f) * 0.5f) * Clamp01(y - 346.0f - (x - 300.0f) * -0.05f);
  };
  c.Picture().PaintIn(240, 340, int(w), int(h), bed, [&c](float x, float y) {
    return c.Far(Rgba::Bytes(104, 74, 52).Shade((c.Noise().Fractal(x / 5.0f, y / 3.0f, 3) - 0.5f) * 0.4f), y);
  });
  TulipRows(c, bed, 350.0f, h + 6.0f,
            {Rgba::Bytes(230, 50, 70), Rgba::Bytes(250, 210, 60), Rgba::Bytes(250, 120, 60),
             Rgba::Bytes(236, 90, 150)});
  Place(c, {"rabbit", 0.4f, 390.0f, 430.0f, Stand::Ground, true});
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
  PaintRange(c, {c.eye + 2.0f, 130.0f, 140.0f, 1.0f, Rgba::Bytes(110, 120, 160), 0.3f, 0.5f, 0.55f, 2.0f});
  PaintWood(c, {0.0f, w, Flat(c.eye + 10.0f), 16.0f, Rgba::Bytes(50, 70, 80), true, 0.2f});
  PaintWater(c, {c.eye + 8.0f, 300.0f, Rgba::Bytes(196, 210, 228), 0.45f, 0.15f, {}});
  const auto bank = [](float x) { return 290.0f - 40.0f * std::sin(x / 150.0f); };
  PaintGround(c, bank, 240.0f, Rgba::Bytes(230, 236, 246), Rgba::Bytes(246, 248, 255), 0.1f);
  PaintPath(c, {{300.0f, h + 10.0f}, {260.0f, 380.0f}, {180.0f, 300.0f}, {140.0f, 262.0f}}, 1.5f,
            Rgba::Bytes(200, 206, 226), 0.1f);
  Place(c, {"cabin", 5.0f, 120.0f, 262.0f});
  PaintDrift(c, 120.0f, 262.0f, 70.0f, 14.0f);
  for (const float x : {330.0f, 380.0f, 440.0f})
    PaintTree(c, TreeKind::Fir, x, 300.0f + (x - 330.0f) * 0.2f, 8.0f * c.Scale(300.0f),
              {Rgba::Bytes(40, 80, 60), Rgba::Bytes(80, 60, 40), {}, 0.7f});
  Place(c, {"recreation/holiday/snowman_01.svg", 1.7f, 380.0f, 420.0f});
  PaintDrift(c, 380.0f, 420.0f, 50.0f);
  Place(c, {"sledge", 0.45f, 160.0f, 440.0f, Stand::Ground, true, 0.0f, 4.0f});
  Place(c, {"penguin", 0.7f, 260.0f, 290.0f});
  PaintSnowfall(c, 120);
  PaintVignette(c, 0.25f, Rgba::Bytes(20, 20, 50));
}

// A tropical lagoon: a far island, the reef's turquoise, a hut on stilts,
// the beach curving round in front under a palm.
void TropicalLagoon(Canvas& c) {
  const float w = c.width, h = c.height;
  const Point2 sun{w * 0.25f, 50.0f};
  PaintSky(c,
           {Rgba::Bytes(30, 110, 210), Rgba::Bytes(100, 176, 232), Rgba::Bytes(220, 240, 244), sun,
            Rgba::Bytes(255, 250, 226, 240), 200.0f},
           c.eye + 2.0f);
  PaintClouds(c, {30.0f, c.eye - 8.0f, 0.45f, 0.7f, Rgba::Bytes(255, 255, 255), Rgba::Bytes(170, 190, 214),
                  sun, 31.0f});
  // A bank of cumulus piled over the far island.
  PaintClouds(c, {c.eye - 90.0f, c.eye - 2.0f, 0.62f, 1.3f, Rgba::Bytes(255, 252, 246),
                  Rgba::Bytes(150, 170, 200), sun, 37.0f, 1.0f, 1.4f});
  SideWash(c, 0.0f, c.eye, Rgba::Bytes(20, 70, 170), 0.0f, 0.55f);
  PaintSun(c, sun.x, sun.y, 15.0f, Rgba::Bytes(255, 252, 236));
  // The far island: a wooded hump, palms standing out against the cloud.
  const Rgba island = Rgba::Bytes(60, 110, 76).Mix(c.haze, 0.45f);
  c.Picture().PaintIn(260, int(c.eye) - 40, int(w), int(c.eye) + 2,
                      Shape::Ellipse(380.0f, c.eye + 2.0f, 130.0f, 30.0f), island);
  for (const float x : {300.0f, 338.0f, 352.0f, 420.0f, 470.0f})
    PaintTree(c, TreeKind::Palm, x,
              c.eye + 2.0f - 30.0f * std::sqrt(Clamp01(1.0f - std::pow((x - 380.0f) / 130.0f, 2.0f))), 20.0f,
              {island.Shade(-0.1f), island.Shade(-0.1f)});
  PaintWater(c, {c.eye, h, Rgba::Bytes(30, 170, 196), 0.35f, 0.7f, {}});
  const auto shore = [w](float x) {
    return 330.0f + 70.0f * std::pow(x / w - 0.45f, 2.0f) * 4.0f - 40.0f * x / w;
  };
  // The shallows over the sand: turquoise widening where the beach runs
  // out, dark heads of coral and weed scattered in the deeper water.
  const ValueNoise& noise = c.Noise();
  c.Picture().PaintIn(
      0, int(c.eye) + 20, int(w), int(h),
      [&](float x, float y) {
        const float reach = 60.0f + 50.0f * std::sin(x / 90.0f + 1.0f) + 0.15f * x;
        return SmoothStep(shore(x) - reach, shore(x) - 6.0f, y) * 0.75f;
      },
      Rgba::Bytes(130, 226, 214));
  c.Picture().PaintIn(
      0, int(c.eye) + 20, int(w), int(h),
      [&](float x, float y) {
        const float n = noise.Fractal(x / (50.0f + (y - c.eye)), (y - c.eye) / 14.0f + 3.0f, 3);
        return SmoothStep(0.55f, 0.7f, n) * 0.55f * Clamp01((shore(x) - 30.0f - y) / 30.0f) *
               Clamp01((y - c.eye - 12.0f) / 20.0f);
      },
      Rgba::Bytes(20, 90, 110));
  Place(c, {"sailing_boat", 6.0f, 120.0f, 214.0f, Stand::Water, true, 0.0f, 1.0f, 20.0f, 1.0f});
  PaintGround(c, shore, 280.0f, Rgba::Bytes(236, 220, 180), Rgba::Bytes(244, 230, 192), 0.18f);
  PaintSurf(c, shore, 3, 7.0f, 0.8f);
  Sunlight(c, 0.0f, h, 260.0f, Rgba::Bytes(255, 230, 170), 0.4f, 280.0f);
  PaintStiltHut(c, 372.0f, 352.0f, 4.0f);
  // Footprints from the front of the beach up to the hut's ladder, smaller
  // and flatter as they go.
  const Rgba print = Rgba::Bytes(236, 220, 180).Shade(-0.2f);
  for (int i = 0; i < 18; ++i) {
    const float t = float(i) / 17.0f;
    const float x = 30.0f + 320.0f * t + 30.0f * std::sin(t * 3.0f);
    const float y = 478.0f - 116.0f * t;
    const float px = x + (i % 2 ? 1.0f : -1.0f) * (6.0f - 3.0f * t);
    c.Picture().PaintIn(int(px) - 8, int(y) - 8, int(px) + 8, int(y) + 8,
                        Shape::Ellipse(px, y, 3.6f - 1.6f * t, 5.0f - 2.8f * t), print);
  }
  // A striped towel spread beside the trail, and a bucket left by it.
  const auto towel = [](float x, float y, bool stripe) {
    const float u = (x - 138.0f) * 0.97f + (y - 446.0f) * 0.26f;
    const float v = -(x - 138.0f) * 0.26f + (y - 446.0f) * 0.97f;
    const float inside = Clamp01(34.0f - std::fabs(u)) * Clamp01(13.0f - std::fabs(v));
    return stripe ? inside * (std::fmod(u + 40.0f, 12.0f) < 6.0f ? 1.0f : 0.0f) : inside;
  };
  c.Picture().PaintIn(
      96, 420, 184, 474, [&](float x, float y) { return towel(x, y, false); }, Rgba::Bytes(250, 246, 236));
  c.Picture().PaintIn(
      96, 420, 184, 474, [&](float x, float y) { return towel(x, y, true); }, Rgba::Bytes(214, 60, 60));
  Place(c, {"bucket", 0.3f, 226.0f, 458.0f});
  Place(c, {"flamingo", 1.2f, 300.0f, 252.0f, Stand::Water, true, 0.0f, 1.0f, 30.0f, 3.0f});
  Place(c, {"pineapple", 0.35f, 300.0f, 420.0f});
  Place(c, {"beach_ball", 0.4f, 380.0f, 450.0f});
  PaintTree(c, TreeKind::Palm, 430.0f, 440.0f, 380.0f, {Rgba::Bytes(50, 120, 54), Rgba::Bytes(150, 120, 86)});
  Fly(c, "seagull", 16.0f, 260.0f, 100.0f, 0.1f);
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
    {"d2_jigsaw", 0x2B7E02, 220.0f, 5.0f, Light(255, 214, 170, -0.7f, 0.35f, 0.08f),
     Rgba::Bytes(220, 160, 150), EveningVillage},
    {"d4_jigsaw", 0x4D4A01, 210.0f, 5.0f, Light(255, 236, 222, -0.6f, 0.3f, 0.06f),
     Rgba::Bytes(220, 170, 170), DawnHarbour},
    {"d4_jigsaw2", 0x4D4A02, 170.0f, 12.0f, Light(255, 242, 212, 0.5f), Rgba::Bytes(226, 220, 200),
     HarvestFields},
    {"d1_puzzle", 0x3C0D11, 170.0f, 6.0f, Light(255, 252, 240, -0.6f), Rgba::Bytes(200, 222, 236), SpringSea},
    {"d2_puzzle", 0x3C0D22, 170.0f, 5.0f, Light(250, 252, 246, 0.4f, 0.25f, 0.06f),
     Rgba::Bytes(214, 224, 234), SpringGarden},
    {"d3_puzzle", 0x3C0D33, 200.0f, 4.0f, Light(246, 250, 255, -0.5f), Rgba::Bytes(222, 222, 238),
     WinterValley},
    {"d4_puzzle", 0x3C0D44, 180.0f, 5.0f, Light(255, 248, 230, 0.6f, 0.35f, 0.04f),
     Rgba::Bytes(200, 230, 236), TropicalLagoon},
};

}  // namespace

const std::vector<BoardPicture>& BoardPictures::All() {
  static const std::vector<BoardPicture> all = {
      {"d1_jigsaw", "levels/d1_jigsaw/picture.jpg", 640, 480, 4, 3, false},
      {"d2_jigsaw", "levels/d2_jigsaw/picture.jpg", 640, 480, 5, 4, false},
      {"d4_jigsaw", "levels/d4_jigsaw/picture.jpg", 640, 480, 6, 4, false},
      {"d4_jigsaw2", "levels/d4_jigsaw2/picture.jpg", 640, 480, 6, 5, false},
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
