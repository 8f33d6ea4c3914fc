/*
 * Paints twenty landscape wallpapers from code and saves each one at three sizes. Each scene is a
 * function that paints onto a Canvas from back to front: sky, clouds and distant ranges first,
 * then ground, water, buildings and clip-art objects, then near detail, weather and a vignette, so
 * later calls cover earlier ones. A static table pairs each scene with its title, horizon row,
 * camera height, light and haze colour. Picture looks up an entry by its 1-based number, builds a
 * Canvas seeded from that number, fills it with the haze colour and runs the scene. Generate walks
 * the numbers and writes three JPEGs per picture.
 */
#include "families/WallpaperPictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

#include "Report.h"
#include "Staging.h"
#include "clipart/Buildings.h"
#include "clipart/ClipArt.h"
#include "clipart/Landscape.h"
#include "clipart/ObjectCatalog.h"
#include "clipart/Scene.h"
#include "draw/Raster.h"
#include "draw/Reed.h"
#include "draw/Shape.h"

namespace Datagen {

namespace {

using namespace Land;

// Base of each picture's random seed. Picture adds 131 per picture number, so each scene draws
// from its own sequence, and extra c.R calls in one scene leave the others unchanged.
constexpr unsigned kSeed = 0x3A11;
// Float copies of the wide picture size. Scenes use them as right and bottom bounds for painting
// and for culling.
constexpr float kW = float(WallpaperPictures::kWideWidth);
constexpr float kH = float(WallpaperPictures::kWideHeight);

// ---- the twenty scenes ---------------------------------------------------

SceneLight Light(int r, int g, int b, float fromLeft, float contrast = 0.3f, float haze = 0.05f) {
  // Packs a light colour and the light's left/right bias into a SceneLight. Contrast and haze
  // default to 0.3 and 0.05 unless a composition passes its own.
  return SceneLight{Rgba::Bytes(r, g, b), fromLeft, contrast, haze};
}

// Pictures run in the order of their draws: the sky first, and the jetty before the gull and lamp
// that stand on it. Moving a call lower makes it cover what was painted before it.
void Harbour(Canvas& c) {
  const Point2 sun{330.0f, 262.0f};
  PaintSky(c,
           {Rgba::Bytes(46, 50, 112), Rgba::Bytes(168, 104, 140), Rgba::Bytes(255, 178, 112), sun,
            Rgba::Bytes(255, 214, 150, 230), 90.0f},
           c.eye + 2.0f);
  PaintClouds(c, {20.0f, c.eye - 20.0f, 0.42f, 1.1f, Rgba::Bytes(255, 186, 150), Rgba::Bytes(96, 70, 118),
                  sun, 3.0f});
  PaintSun(c, sun.x, sun.y, 17.0f, Rgba::Bytes(255, 236, 196));
  PaintRange(c, {c.eye + 1.0f, 26.0f, 180.0f, 0.2f, Rgba::Bytes(104, 74, 110), 0.45f, 0.2f, 0.0f, 4.0f});
  PaintWater(c, {c.eye, kH, Rgba::Bytes(64, 46, 92), 0.85f, 0.8f, {}});
  PaintGlitter(c, sun.x, c.eye, kH, Rgba::Bytes(255, 216, 160), 40.0f);
  // A rocky islet with its lighthouse, far out to the right.
  PaintRocks(c, 800.0f, 328.0f, 130.0f, 9, Rgba::Bytes(80, 64, 76));
  // The last field repeats the rocks' row 328, which differs from the drawn foot 322. The tower is
  // drawn 6 px up on the rocks while keeping the rocks' row as its final value.
  Place(c, {"lighthouse", 22.0f, 800.0f, 322.0f, Stand::Ground, false, 0.0f, 1.0f, 0.0f, 0.0f, 328.0f});
  Place(c, {"transportation/boating/boat_jarno_vasamaa1.svg", 24.0f, 140.0f, 312.0f, Stand::Water, false,
            0.0f, 1.5f, 26.0f, 1.0f});
  Place(c, {"sailing_boat", 8.0f, 575.0f, 392.0f, Stand::Water, true, 0.0f, 1.0f, 80.0f, 4.0f});
  PaintJetty(c, -80.0f, 250.0f, 236.0f, 290.0f, 420.0f);
  // A gull on the jetty's last post, a lamp on its planks, another gull over the water.
  Place(c, {"seagull", 0.5f, 282.0f, 425.0f, Stand::Ground, true, 0.0f, 1.0f, 0.0f, 0.0f, 432.0f});
  Place(c, {"lantern", 0.45f, 96.0f, 545.0f});
  Fly(c, "animals/birds/seagull_nicu_buculei_01.svg", 26.0f, 640.0f, 150.0f, 0.2f);
  PaintVignette(c, 0.35f);
}

void Village(Canvas& c) {
  const Point2 sun{150.0f, 80.0f};
  PaintSky(c,
           {Rgba::Bytes(78, 138, 210), Rgba::Bytes(150, 190, 230), Rgba::Bytes(226, 236, 240), sun,
            Rgba::Bytes(255, 246, 220, 140), 120.0f},
           c.eye + 20.0f);
  PaintClouds(c, {10.0f, c.eye - 10.0f, 0.42f, 1.0f, Rgba::Bytes(255, 255, 252), Rgba::Bytes(168, 178, 200),
                  sun, 5.0f});
  PaintRange(c, {c.eye + 12.0f, 46.0f, 220.0f, 0.15f, Rgba::Bytes(112, 140, 172), 0.45f, 0.4f, 0.0f, 3.0f});
  PaintRange(c, {c.eye + 18.0f, 22.0f, 140.0f, 0.0f, Rgba::Bytes(92, 128, 76), 0.25f, 0.3f, 0.0f, 8.0f});
  PaintWood(c, {0.0f, kW, Flat(c.eye + 18.0f), 13.0f, Rgba::Bytes(58, 96, 54)});
  PaintGround(c, Flat(c.eye + 16.0f), c.eye + 16.0f, Rgba::Bytes(128, 158, 88), Rgba::Bytes(88, 128, 52),
              0.3f);
  // The path's points run from the picture's foot up to the horizon row eye + 16, where the street
  // vanishes. Its last x, 536, is the street line the houses below are set against.
  PaintPath(c, {{470.0f, 610.0f}, {496.0f, 430.0f}, {528.0f, 310.0f}, {536.0f, c.eye + 16.0f}}, 4.5f,
            Rgba::Bytes(184, 170, 146), 0.35f);
  // Houses along the street, far to near, their gables to the eye and
  // their doors on the street.
  const float street = 536.0f;
  // Turns a sideways offset in ground units into a picture x at the row of a house's foot, using
  // c.Scale at that row. Negative sides fall left of the street and positive sides fall right, and
  // the same offset spreads wider for nearer feet.
  const auto at = [&c, street](float metres, float foot) { return street + metres * c.Scale(foot); };
  struct Home {
    float side, foot, width, length, walls, ridge;
    bool gable;
    Rgba wall, roof;
  };
  const Rgba tiles = Rgba::Bytes(170, 74, 52);
  const Rgba slate = Rgba::Bytes(92, 96, 110);
  // Listed roughly far to near by foot row, so nearer houses are painted over farther ones. The
  // one house without a gable is last; PaintHouse gets !gable for it, which differs from the other
  // five.
  const Home homes[] = {
      {-8.0f, 292.0f, 6.0f, 9.0f, 4.2f, 7.6f, true, Rgba::Bytes(236, 214, 190), tiles},
      {7.5f, 300.0f, 6.5f, 9.0f, 4.0f, 7.4f, true, Rgba::Bytes(214, 222, 228), slate},
      {-8.5f, 318.0f, 6.5f, 10.0f, 5.0f, 8.6f, true, Rgba::Bytes(244, 240, 228), slate},
      {8.0f, 330.0f, 6.0f, 8.0f, 4.2f, 7.8f, true, Rgba::Bytes(232, 196, 150), tiles},
      {-9.0f, 392.0f, 7.0f, 11.0f, 5.2f, 9.2f, true, Rgba::Bytes(240, 222, 160), tiles},
      {8.5f, 372.0f, 9.0f, 7.0f, 4.6f, 8.4f, false, Rgba::Bytes(228, 172, 150), Rgba::Bytes(120, 84, 70)},
  };
  int n = 0;
  for (const Home& home : homes) {
    // The last value grows by 7 for each house (7, 14, … 42), so no two houses get the same one.
    PaintHouse(c, {at(home.side, home.foot), home.foot, home.width, home.length, home.walls, home.ridge,
                   home.gable, home.wall, home.roof, Rgba::Bytes(240, 236, 226), Rgba::Bytes(70, 96, 80),
                   false, true, !home.gable, street, float(++n) * 7.0f});
  }
  PaintFlowers(c, 380.0f, 600.0f, 500,
               {Rgba::Bytes(230, 70, 90), Rgba::Bytes(250, 210, 80), Rgba::Bytes(250, 250, 250)}, 0.0f,
               250.0f);
  PaintFlowers(c, 370.0f, 600.0f, 400,
               {Rgba::Bytes(200, 90, 200), Rgba::Bytes(250, 150, 60), Rgba::Bytes(250, 250, 250)}, 740.0f,
               960.0f);
  PaintFence(c, {300.0f, 600.0f}, {470.0f, 296.0f}, 1.0f, 11, Rgba::Bytes(236, 232, 222));
  PaintFence(c, {680.0f, 600.0f}, {582.0f, 300.0f}, 1.0f, 10, Rgba::Bytes(236, 232, 222));
  Place(c, {"bicycle", 1.0f, 415.0f, 470.0f, Stand::Ground, true});
  // The mailbox on its post at the gate, the cat on the path before it.
  const float gate = 505.0f;
  // The post is 1.05 units tall at the gate's row. Its top, gate − post, is where the mailbox
  // below is set, 2 px lower so the two overlap.
  const float post = 1.05f * c.Scale(gate);
  Limb(c, {655.0f, gate}, {655.0f, gate - post}, 0.05f * c.Scale(gate), 0.045f * c.Scale(gate),
       Rgba::Bytes(110, 82, 56));
  Place(c,
        {"mailbox", 0.45f, 655.0f, gate - post + 2.0f, Stand::Ground, false, 0.0f, 3.0f, 0.0f, 0.0f, gate});
  Place(c, {"cat", 0.35f, 590.0f, 560.0f, Stand::Ground, true});
  PaintTree(c, TreeKind::Broad, 1010.0f, 640.0f, 500.0f, {Rgba::Bytes(70, 122, 48)});
  PaintVignette(c, 0.25f);
}

void Orchard(Canvas& c) {
  const Point2 sun{110.0f, 120.0f};
  PaintSky(c,
           {Rgba::Bytes(90, 140, 200), Rgba::Bytes(196, 192, 200), Rgba::Bytes(250, 226, 182), sun,
            Rgba::Bytes(255, 230, 170, 170), 110.0f},
           c.eye + 10.0f);
  PaintClouds(c, {20.0f, c.eye - 20.0f, 0.32f, 1.2f, Rgba::Bytes(255, 240, 220), Rgba::Bytes(170, 150, 160),
                  sun, 2.0f});
  PaintRange(c, {c.eye + 6.0f, 60.0f, 260.0f, 0.3f, Rgba::Bytes(140, 118, 140), 0.45f, 0.4f, 0.0f, 5.0f});
  PaintRange(c, {c.eye + 12.0f, 22.0f, 160.0f, 0.0f, Rgba::Bytes(160, 130, 60), 0.2f, 0.3f, 0.0f, 9.0f});
  PaintGround(c, Flat(c.eye + 10.0f), c.eye + 10.0f, Rgba::Bytes(176, 160, 80), Rgba::Bytes(118, 116, 44),
              0.35f);
  Place(c, {"house_red", 6.5f, 490.0f, c.eye + 16.0f});
  const float vx = 470.0f;
  const TreeLook look{Rgba::Bytes(124, 140, 52), Rgba::Bytes(96, 70, 46), Rgba::Bytes(210, 44, 30)};
  // Rows of trees recede by depth z = 96, 87, … 15 (ten rows of four), painted far to near. y and
  // x follow the usual ground projection, offset ∝ kFocal / z, so a tree at z 48 lies twice as far
  // from the horizon and from vx as one at z 96.
  for (float z = 96.0f; z > 9.0f; z -= 9.0f) {
    for (const float side : {-13.0f, -5.5f, 5.5f, 13.0f}) {
      const float y = c.eye + c.camera * kFocal / z;
      const float x = vx + side * kFocal / z;
      // Trees whose centre falls more than 300 px beyond either edge are skipped. Their crowns
      // could not reach the picture, and skipping them also skips their c.R draw, which changes
      // every later random value in this scene.
      if (x < -300.0f || x > kW + 300.0f) continue;
      TreeLook far = look;
      // Each row gets the haze of its own row, so farther rows fade more into the air.
      far.haze = c.HazeAt(y);
      PaintTree(c, TreeKind::Broad, x + c.R(-0.3f, 0.3f) * kFocal / z, y, 4.2f * kFocal / z, far);
      // Fallen fruit under each tree is scattered over a strip about two units either side of its
      // trunk and a little deep, scaled like the tree by kFocal / z.
      PaintLitter(c, y - 4.0f, y + 12.0f * kFocal / z / 60.0f, 8, {Rgba::Bytes(200, 40, 30)}, 0.05f,
                  x - 2.0f * kFocal / z, x + 2.0f * kFocal / z);
    }
  }
  PaintLitter(c, 430.0f, 600.0f, 260,
              {Rgba::Bytes(220, 140, 40), Rgba::Bytes(200, 80, 30), Rgba::Bytes(230, 190, 60)}, 0.035f);
  PaintGrass(c, 460.0f, 620.0f, 60, Rgba::Bytes(140, 140, 60));
  Place(c, {"wheelbarrow", 0.75f, 430.0f, 505.0f, Stand::Ground, true});
  Place(c, {"basket", 0.4f, 560.0f, 522.0f});
  PaintVignette(c, 0.3f, Rgba::Bytes(40, 20, 10));
}

void SnowyLake(Canvas& c) {
  const Point2 sun{790.0f, 250.0f};
  PaintSky(c,
           {Rgba::Bytes(104, 136, 198), Rgba::Bytes(196, 188, 214), Rgba::Bytes(252, 214, 200), sun,
            Rgba::Bytes(255, 214, 190, 200), 90.0f},
           c.eye + 4.0f);
  PaintClouds(c, {20.0f, c.eye - 60.0f, 0.3f, 1.0f, Rgba::Bytes(255, 232, 226), Rgba::Bytes(150, 150, 184),
                  sun, 6.0f});
  PaintSun(c, sun.x, sun.y, 14.0f, Rgba::Bytes(255, 240, 226));
  PaintRange(c, {c.eye + 2.0f, 150.0f, 200.0f, 1.0f, Rgba::Bytes(118, 128, 160), 0.35f, 0.5f, 0.55f, 2.0f});
  PaintRange(c, {c.eye + 6.0f, 60.0f, 150.0f, 0.6f, Rgba::Bytes(88, 98, 128), 0.2f, 0.45f, 0.35f, 7.0f});
  PaintWood(c, {0.0f, kW, Flat(c.eye + 12.0f), 18.0f, Rgba::Bytes(56, 74, 80), true});
  PaintWater(c, {c.eye + 10.0f, 412.0f, Rgba::Bytes(196, 210, 228), 0.45f, 0.15f, {}});
  // Snow bank line: row 392 plus two sine waves of 10 and 6 px. The water above stops at 412, so
  // the bank's wavy top covers the straight water edge.
  const auto bank = [](float x) { return 392.0f + 10.0f * std::sin(x / 90.0f) + 6.0f * std::sin(x / 37.0f); };
  PaintGround(c, bank, 380.0f, Rgba::Bytes(232, 236, 246), Rgba::Bytes(246, 248, 255), 0.1f);
  Place(c, {"buildings/homes/home9.svg", 5.0f, 230.0f, 412.0f, Stand::Ground, false, 0.0f, 3.0f, 0.0f, 0.0f,
            0.0f, 0.14f});
  // Snow drifts are painted after the house and snowman at the same points, so they bury their
  // feet.
  PaintDrift(c, 230.0f, 412.0f, 210.0f, 60.0f);
  PaintTree(c, TreeKind::Fir, 60.0f, 470.0f, 260.0f, {Rgba::Bytes(40, 70, 56), kWood, {}, 0.85f});
  Place(c, {"recreation/holiday/snowman_01.svg", 1.6f, 640.0f, 500.0f});
  PaintDrift(c, 640.0f, 500.0f, 90.0f);
  Place(c, {"sledge", 0.45f, 520.0f, 522.0f, Stand::Ground, true, 0.0f, 4.0f});
  PaintTree(c, TreeKind::Fir, 905.0f, 640.0f, 520.0f, {Rgba::Bytes(36, 66, 52), kWood, {}, 0.9f});
  PaintSnowfall(c, 220);
  PaintVignette(c, 0.25f, Rgba::Bytes(30, 30, 70));
}

void Storm(Canvas& c) {
  const Point2 gap{300.0f, 190.0f};
  PaintSky(c,
           {Rgba::Bytes(34, 38, 50), Rgba::Bytes(70, 78, 92), Rgba::Bytes(128, 136, 146), gap,
            Rgba::Bytes(206, 214, 224, 110), 120.0f},
           c.eye + 2.0f);
  PaintClouds(c, {0.0f, c.eye, 0.85f, 1.4f, Rgba::Bytes(150, 158, 172), Rgba::Bytes(36, 40, 52), gap, 1.0f,
                  1.0f, 2.5f});
  PaintClouds(c, {0.0f, c.eye * 0.6f, 0.6f, 0.8f, Rgba::Bytes(90, 96, 110), Rgba::Bytes(24, 26, 36), gap,
                  8.0f, 0.8f, 2.0f});
  PaintWater(c, {c.eye, kH, Rgba::Bytes(36, 56, 66), 0.35f, 1.6f, {}});
  // Foam on the crests, in streaks that widen nearer.
  const ValueNoise& noise = c.Noise();
  const float eye = c.eye;
  c.Picture().PaintIn(
      0, int(eye), int(kW), int(kH),
      [=, &noise](float x, float y) {
        // near is 0 at the horizon and 1 at the bottom. Noise is stretched 40 to 200 px across and
        // 1 to 6 px down, so streaks grow longer and thicker nearer. Only noise above about
        // 0.62–0.7 shows, at an opacity rising from 0.3 to 0.65.
        const float near = Clamp01((y - eye) / (kH - eye));
        const float n = noise.Fractal(x / (40.0f + 160.0f * near) + 50.0f, y / (1.0f + 5.0f * near), 4);
        return SmoothStep(0.62f, 0.7f, n) * (0.3f + 0.35f * near);
      },
      Rgba::Bytes(214, 224, 230));
  // The headland: a wedge of dark rock rising from the sea on the right,
  // grass along its top.
  const auto top = [&noise](float x) {
    // Headland top row: 330 in open sea, rising by 44 px between x 590 and 740, with noise adding
    // up to ±7 px.
    return 330.0f - 44.0f * SmoothStep(590.0f, 740.0f, x) +
           (noise.Fractal(x / 30.0f, 70.0f, 3) - 0.5f) * 14.0f;
  };
  const auto face = [&noise](float y) {
    // x of the cliff face for row y: 600 at row 320, moving 1.1 px right for each row lower, with
    // up to ±15 px of noise. The rock lies right of this line.
    return 600.0f + (y - 320.0f) * 1.1f + (noise.Fractal(y / 20.0f, 80.0f, 3) - 0.5f) * 30.0f;
  };
  c.Picture().PaintIn(
      560, 270, int(kW), int(kH),
      [=](float x, float y) { return Clamp01(y - top(x) + 0.5f) * Clamp01(x - face(y) + 0.5f); },
      [=, &noise](float x, float y) {
        const float strata = noise.Fractal(x / 40.0f, y / 6.0f + 90.0f, 4) - 0.5f;
        // lit is 0 at the face and 1 at 60 px in. The outer 60 px are darkened by up to 0.15 on
        // top of the noise strata.
        const float lit = Clamp01((x - face(y)) / 60.0f);
        return Rgba::Bytes(60, 58, 60).Shade(strata * 0.35f + (1.0f - lit) * 0.15f);
      });
  c.Picture().PaintIn(
      560, 270, int(kW), 360,
      [=](float x, float y) {
        return Clamp01(y - top(x) + 0.5f) * Clamp01(top(x) + 9.0f + 4.0f * std::sin(x / 7.0f) - y) *
               Clamp01(x - face(y) + 0.5f);
      },
      Rgba::Bytes(72, 94, 60));
  // Spray where the waves break against the rock.
  for (int i = 0; i < 60; ++i) {
    const float y = c.R(340.0f, 600.0f);
    const float x = face(y) + c.R(-30.0f, 10.0f);
    // Puffs sit on the face, 30 px left to 10 px right of it, lifted up to 30 px. Their size grows
    // with depth: at row 600 it is multiplied by 1.4, at row 340 by about 0.53.
    PaintGlow(c, x, y - c.R(0.0f, 30.0f), c.R(4.0f, 16.0f) * (0.4f + (y - 300.0f) / 300.0f),
              Rgba::Bytes(232, 238, 242), 0.5f);
  }
  const float depth = 360.0f;
  // The tower stands 6 px below the headland's top at x 830, so its foot is buried in the grass.
  const float lighthouseFoot = top(830.0f) + 6.0f;
  Place(c,
        {"lighthouse", 22.0f, 830.0f, lighthouseFoot, Stand::Ground, false, 0.0f, 1.0f, 0.0f, 0.0f, depth});
  // The lamp's beam sweeping out over the sea.
  const Point2 lamp{826.0f, lighthouseFoot - 0.9f * 22.0f * c.Scale(depth)};
  c.Picture().PaintIn(
      0, 0, 830, 300,
      [=](float x, float y) {
        const float dx = lamp.x - x;
        // dx is the distance left of the lamp. The beam's centre line drops 0.08 px per pixel
        // leftwards, and its half-width grows 6 + 0.1·dx. At dx 400 it is centred 32 px below the
        // lamp and 46 px wide each side. Strength peaks at 0.35 and fades to 0 at 900 px.
        const float dy = (y - lamp.y) - dx * 0.08f;
        return Clamp01(1.0f - std::fabs(dy) / (6.0f + dx * 0.1f)) * 0.35f * Clamp01(1.0f - dx / 900.0f);
      },
      Rgba::Bytes(255, 246, 200));
  PaintGlow(c, lamp.x, lamp.y, 10.0f, Rgba::Bytes(255, 240, 190), 0.8f);
  Place(c, {"transportation/boating/sailboat_illustration.svg", 9.0f, 300.0f, 330.0f, Stand::Water, false,
            -18.0f, 1.2f, 0.0f, 3.0f});
  Fly(c, "animals/birds/seagull_nicu_buculei_01.svg", 30.0f, 470.0f, 150.0f, 0.1f, true, 8.0f);
  // A grassy bank in the near left, bent by the wind.
  const auto dune = [](float x) { return 500.0f + x * 0.22f; };
  PaintGround(c, dune, 500.0f, Rgba::Bytes(70, 84, 58), Rgba::Bytes(52, 64, 44), 0.4f);
  for (int i = 0; i < 90; ++i) {
    const float x = c.R(-20.0f, 500.0f);
    const float y = dune(x) + c.R(0.0f, 40.0f);
    c.scene.GrassTuft(x, y, c.R(10.0f, 30.0f), c.R(20.0f, 50.0f),
                      Rgba::Bytes(90, 106, 70).Shade(c.R(-0.2f, 0.1f)));
  }
  // Drawn after everything else but the vignette, so it streaks across the headland, boats and
  // bank alike.
  PaintRain(c, 1300, 0.35f, Rgba::Bytes(200, 210, 226, 60));
  PaintVignette(c, 0.45f);
}

void Moonrise(Canvas& c) {
  const Point2 moon{640.0f, 200.0f};
  PaintSky(c,
           {Rgba::Bytes(6, 10, 32), Rgba::Bytes(22, 32, 72), Rgba::Bytes(58, 70, 118), moon,
            Rgba::Bytes(150, 160, 214, 140), 110.0f},
           c.eye + 2.0f);
  PaintStars(c, c.eye, 420, 0.0f);
  PaintClouds(c, {40.0f, c.eye - 40.0f, 0.25f, 0.9f, Rgba::Bytes(120, 128, 170), Rgba::Bytes(28, 34, 64),
                  moon, 12.0f, 0.8f});
  PaintMoon(c, moon.x, moon.y, 26.0f);
  PaintRange(c, {c.eye + 6.0f, 45.0f, 200.0f, 0.2f, Rgba::Bytes(20, 28, 50), 0.25f, 0.3f, 0.0f, 6.0f});
  PaintWood(c, {0.0f, kW, Flat(c.eye + 14.0f), 24.0f, Rgba::Bytes(14, 24, 30)});
  Place(c, {"cabin", 5.0f, 300.0f, c.eye + 15.0f});
  PaintGlow(c, 300.0f, c.eye + 4.0f, 6.0f, Rgba::Bytes(255, 200, 120), 0.8f);
  const auto bank = [](float x) { return 500.0f + 36.0f * std::sin(x / 170.0f + 0.6f); };
  // The water's own mask bounds it between the far shore row eye + 14 and the near bank curve,
  // each with a half-pixel soft edge. This leaves room for the ground painted later.
  PaintWater(c, {c.eye + 14.0f, 540.0f, Rgba::Bytes(18, 28, 58), 0.8f, 0.5f,
                 [bank, top = c.eye + 14.0f](float x, float y) {
                   return Clamp01(y - top + 0.5f) * Clamp01(bank(x) - y + 0.5f);
                 }});
  PaintGlitter(c, moon.x, c.eye + 14.0f, 500.0f, Rgba::Bytes(230, 230, 200), 24.0f);
  // Lily pads near the banks.
  for (int i = 0; i < 18; ++i) {
    // Pads fall half in each stretch of water, x 140–420 or 700–900, then 8 to 50 px above the
    // bank so they sit on the pond. Each is a flat ellipse a third as tall as wide.
    const float x = c.R(0.0f, 1.0f) < 0.5f ? c.R(140.0f, 420.0f) : c.R(700.0f, 900.0f);
    const float y = bank(x) - c.R(8.0f, 50.0f);
    const float r = c.Scale(y) * 0.3f;
    // PaintIn's box is the pad's extent padded by 2 px left/top and 3 px right/bottom, so the soft
    // edge is never cut off by the box.
    c.Picture().PaintIn(int(x - r) - 2, int(y - r) - 2, int(x + r) + 3, int(y + r) + 3,
                        Shape::Ellipse(x, y, r, r * 0.3f), Rgba::Bytes(30, 66, 44));
  }
  PaintGround(c, bank, 460.0f, Rgba::Bytes(22, 40, 34), Rgba::Bytes(12, 22, 18), 0.3f);
  Place(c, {"rabbit", 0.4f, 560.0f, 552.0f});
  PaintReeds(c, -10.0f, 190.0f, 520.0f, 250.0f, 40, Rgba::Bytes(30, 52, 40));
  PaintReeds(c, 820.0f, 970.0f, 500.0f, 210.0f, 30, Rgba::Bytes(30, 52, 40));
  PaintTree(c, TreeKind::Broad, -80.0f, 660.0f, 760.0f, {Rgba::Bytes(24, 40, 34), Rgba::Bytes(30, 26, 26)});
  Limb(c, {-10.0f, 200.0f}, {250.0f, 222.0f}, 9.0f, 3.0f, Rgba::Bytes(34, 30, 30));
  // The owl hangs 30 px above the branch's right end at row 222, so it appears to sit on the limb
  // drawn just before.
  Fly(c, "owl", 64.0f, 190.0f, 222.0f - 30.0f, 0.0f);
  for (int i = 0; i < 22; ++i) {
    // Fireflies: 22 small bright glows scattered over the lower half.
    PaintGlow(c, c.R(20.0f, 940.0f), c.R(380.0f, 580.0f), c.R(1.2f, 2.2f), Rgba::Bytes(230, 250, 140), 0.9f);
  }
  PaintVignette(c, 0.4f, Rgba::Bytes(0, 0, 10));
}

void Beach(Canvas& c) {
  const Point2 sun{820.0f, 70.0f};
  PaintSky(c,
           {Rgba::Bytes(56, 126, 208), Rgba::Bytes(118, 178, 230), Rgba::Bytes(214, 234, 242), sun,
            Rgba::Bytes(255, 250, 232, 160), 100.0f},
           c.eye + 2.0f);
  PaintClouds(c, {40.0f, c.eye - 10.0f, 0.34f, 0.9f, Rgba::Bytes(255, 255, 255), Rgba::Bytes(170, 184, 206),
                  sun, 14.0f});
  PaintSun(c, sun.x, sun.y, 18.0f, Rgba::Bytes(255, 252, 236));
  PaintRange(c, {c.eye + 1.0f, 22.0f, 120.0f, 0.1f, Rgba::Bytes(100, 140, 150), 0.5f, 0.1f, 0.0f, 12.0f});
  const auto shore = [](float x) {
    return 372.0f + 12.0f * std::sin(x / 130.0f + 1.0f) + 5.0f * std::sin(x / 41.0f);
  };
  PaintWater(c, {c.eye, 400.0f, Rgba::Bytes(54, 172, 190), 0.35f, 0.8f, {}});
  Place(c, {"transportation/boating/sailboat_illustration.svg", 9.0f, 300.0f, 264.0f, Stand::Water, false,
            0.0f, 1.0f, 10.0f, 1.0f});
  PaintGround(c, shore, 360.0f, Rgba::Bytes(222, 204, 164), Rgba::Bytes(238, 220, 178), 0.2f);
  // Wet sand: full strength on the shore line fading to 0 over 16 px inland, at 0.55 opacity. It
  // is painted after the dry sand, so it darkens only its upper strip.
  c.Picture().PaintIn(
      0, 350, int(kW), 420,
      [=](float x, float y) {
        return Clamp01(y - shore(x) + 0.5f) * Clamp01(1.0f - (y - shore(x)) / 16.0f) * 0.55f;
      },
      Rgba::Bytes(176, 150, 112));
  PaintSurf(c, shore, 3, 9.0f, 0.9f);
  PaintLitter(c, 400.0f, 600.0f, 60, {Rgba::Bytes(250, 240, 230), Rgba::Bytes(240, 190, 180)}, 0.04f);
  // Footprints from the foot of the picture down to the water's edge.
  for (int i = 0; i < 26; ++i) {
    const float t = float(i) / 25.0f;
    // 26 prints, t from 0 to 1, climb from row 610 to 8 px below the shoreline at x 420. They
    // wander sideways along a sine and step ±0.12 units apart for left and right feet.
    const float y = 610.0f - t * (610.0f - shore(420.0f) - 8.0f);
    // Print sizes follow c.Scale at each row, so farther prints shrink.
    const float s = c.Scale(y);
    const float x = 300.0f + 140.0f * t + 40.0f * std::sin(t * 4.0f) + (i % 2 == 0 ? -0.12f : 0.12f) * s;
    c.Picture().PaintIn(int(x - 0.1f * s) - 2, int(y - 0.05f * s) - 2, int(x + 0.1f * s) + 3,
                        int(y + 0.05f * s) + 3, Shape::Ellipse(x, y, 0.06f * s, 0.03f * s),
                        Rgba::Bytes(150, 126, 90, 110));
  }
  // A parasol planted in the sand, a towel in its shade.
  const float foot = 470.0f;
  // One scale at the parasol's foot row sizes the shadow, towel, pole and canopy, so they stay in
  // proportion if foot moves.
  const float s = c.Scale(foot);
  const float px = 640.0f;
  c.scene.Shadow(px + 0.6f * s, foot + 0.1f * s, 2.6f * s, 0.35f);
  c.Picture().PaintIn(int(px - 1.6f * s), int(foot - 0.3f * s), int(px + 1.2f * s), int(foot + 0.5f * s),
                      Shape::Polygon({{px - 1.3f * s, foot - 0.05f * s},
                                      {px + 0.5f * s, foot - 0.15f * s},
                                      {px + 0.8f * s, foot + 0.35f * s},
                                      {px - 1.4f * s, foot + 0.4f * s}}),
                      [=](float x, float) {
                        // Stripes are 0.25 units wide. Left of px the index is negative and an odd
                        // one gives −1 from %, which still counts as not even, so the red/white
                        // pattern continues across the pole.
                        return (int(std::floor((x - px) / (0.25f * s))) % 2 == 0)
                                   ? Rgba::Bytes(230, 70, 60)
                                   : Rgba::Bytes(250, 246, 236);
                      });
  const float top = foot - 2.3f * s;
  // The pole runs from just below the foot up to the canopy top, leaning slightly left.
  Limb(c, {px, foot + 2.0f}, {px - 0.08f * s, top}, 0.03f * s, 0.025f * s, Rgba::Bytes(230, 226, 216));
  // Copied by value so the canopy's colour callback can read the light's left bias after this
  // function has returned.
  const SceneLight light = c.scene.Light();
  c.Picture().PaintIn(
      int(px - 1.4f * s), int(top - 0.2f * s), int(px + 1.4f * s), int(top + 0.6f * s),
      [=](float x, float y) {
        // A low dome, scalloped along its rim.
        const float u = (x - px) / (1.25f * s);
        // u runs −1 to 1 across the canopy. The crown is a parabola from 0.02 units above top at
        // the centre down to 0.40 below top at the rim. The rim has three scallops per side, each
        // up to 0.05 units deep. The last factor thins the cover toward the tips.
        const float rim = top + 0.42f * s - 0.05f * s * std::fabs(std::sin(u * 3.0f * kPi));
        const float crown = top + 0.42f * s * u * u - 0.02f * s;
        return Clamp01(y - crown + 0.5f) * Clamp01(rim - y + 0.5f) *
               Clamp01((1.0f - std::fabs(u)) * s * 0.5f);
      },
      [=](float x, float y) {
        const float u = (x - px) / (1.25f * s);
        // Six panels across: floor((u + 1)·3) gives 0 to 5, alternating blue and white.
        const int panel = int(std::floor((u + 1.0f) * 3.0f));
        const Rgba cloth = panel % 2 == 0 ? Rgba::Bytes(40, 120, 200) : Rgba::Bytes(250, 246, 236);
        // Shading varies linearly across u by the light's fromLeft, and darkens by up to 0.1 more
        // toward the rim.
        return cloth.Shade(-u * light.fromLeft * 0.15f - Clamp01((y - top) / (0.4f * s)) * 0.1f);
      });
  Place(c, {"beach_ball", 0.4f, 430.0f, 522.0f});
  PaintTree(c, TreeKind::Palm, 70.0f, 640.0f, 560.0f, {Rgba::Bytes(58, 118, 52), Rgba::Bytes(140, 112, 80)});
  PaintGrass(c, 520.0f, 620.0f, 40, Rgba::Bytes(150, 160, 90), 800.0f, 980.0f);
  Fly(c, "animals/birds/seagull_nicu_buculei_01.svg", 22.0f, 560.0f, 120.0f, 0.1f);
  PaintVignette(c, 0.2f);
}

void Farm(Canvas& c) {
  const Point2 sun{800.0f, 70.0f};
  PaintSky(c,
           {Rgba::Bytes(62, 128, 210), Rgba::Bytes(140, 186, 232), Rgba::Bytes(222, 234, 240), sun,
            Rgba::Bytes(255, 250, 230, 140), 110.0f},
           c.eye + 10.0f);
  PaintClouds(c, {20.0f, c.eye - 10.0f, 0.46f, 1.4f, Rgba::Bytes(255, 255, 255), Rgba::Bytes(160, 172, 196),
                  sun, 21.0f, 1.0f, 1.8f});
  PaintRange(c, {c.eye + 6.0f, 36.0f, 200.0f, 0.1f, Rgba::Bytes(112, 140, 170), 0.5f, 0.4f, 0.0f, 13.0f});
  PaintRange(c, {c.eye + 12.0f, 16.0f, 120.0f, 0.0f, Rgba::Bytes(100, 140, 70), 0.25f, 0.3f, 0.0f, 15.0f});
  PaintWood(c, {0.0f, kW, Flat(c.eye + 14.0f), 11.0f, Rgba::Bytes(60, 100, 50), false, 0.3f});
  PaintGround(c, Flat(c.eye + 12.0f), c.eye + 12.0f, Rgba::Bytes(150, 170, 80), Rgba::Bytes(100, 140, 50),
              0.3f);
  PaintRows(
      c,
      [](float x, float y) {
        // Corn field: rows 282 to 372, bounded on the right by a slanted edge x < 500 + 0.8·(y −
        // 280), which moves 72 px right by row 370.
        return Clamp01(y - 282.0f) * Clamp01(372.0f - y) * Clamp01(500.0f - x + (y - 280.0f) * 0.8f);
      },
      280.0f, 374.0f, 180.0f, 3.0f, Rgba::Bytes(226, 196, 96), Rgba::Bytes(196, 164, 74));
  PaintRows(
      c, [](float x, float y) { return Clamp01(y - 278.0f) * Clamp01(330.0f - y) * Clamp01(x - 580.0f); },
      276.0f, 332.0f, 800.0f, 3.0f, Rgba::Bytes(130, 170, 70), Rgba::Bytes(100, 140, 54));
  Place(c, {"buildings/grain_elevator_ganson.svg", 16.0f, 330.0f, 296.0f, Stand::Ground, false, 0.0f, 1.0f,
            0.0f, 0.0f, 0.0f, 0.06f});
  Place(c, {"buildings/perspectival_house_01.svg", 5.0f, 200.0f, 298.0f});
  // 22 bushes, every 14 px from x 120 to 414, each up to 3 px below row 300 and hazed as at row
  // 300.
  for (float x = 120.0f; x < 420.0f; x += 14.0f)
    c.scene.Bush(x, 300.0f + c.R(0.0f, 3.0f), 22.0f, 12.0f, c.Far(Rgba::Bytes(70, 110, 50), 300.0f));
  Place(c, {"tractor", 2.8f, 700.0f, 310.0f, Stand::Ground, true});
  PaintBale(c, 590.0f, 352.0f, 1.5f);
  PaintBale(c, 780.0f, 362.0f, 1.5f);
  PaintBale(c, 870.0f, 344.0f, 1.5f);
  PaintPath(c, {{640.0f, 610.0f}, {520.0f, 440.0f}, {330.0f, 330.0f}, {250.0f, 300.0f}}, 3.0f,
            Rgba::Bytes(190, 170, 130));
  // The pasture's fence, with a gap where the track goes through.
  PaintFence(c, {-30.0f, 430.0f}, {450.0f, 421.0f}, 1.2f, 7, kWood);
  PaintFence(c, {560.0f, 419.0f}, {990.0f, 410.0f}, 1.2f, 6, kWood);
  // Sits on the fence rail: the fence's row 417 less its height of 1.2 units, plus 2 px so the
  // feet overlap the rail. The fence's row is passed as the last field.
  Place(c, {"rooster", 0.5f, 646.0f, 417.0f - 1.2f * c.Scale(417.0f) + 2.0f, Stand::Ground, false, 0.0f, 1.0f,
            0.0f, 0.0f, 417.0f});
  Place(c, {"horse", 1.7f, 380.0f, 475.0f, Stand::Ground, true});
  Place(c, {"animals/mammals/vacca_pezzata_rossa_val_01.svg", 1.5f, 760.0f, 510.0f});
  PaintGrass(c, 440.0f, 620.0f, 120, kGrass);
  PaintFlowers(c, 440.0f, 620.0f, 500, {Rgba::Bytes(250, 220, 60), Rgba::Bytes(255, 255, 255)});
  PaintTree(c, TreeKind::Broad, -60.0f, 640.0f, 560.0f, {Rgba::Bytes(66, 116, 46)});
  PaintVignette(c, 0.22f);
}

void Castle(Canvas& c) {
  const Point2 sun{150.0f, 150.0f};
  PaintSky(c,
           {Rgba::Bytes(70, 110, 180), Rgba::Bytes(170, 172, 204), Rgba::Bytes(252, 212, 170), sun,
            Rgba::Bytes(255, 226, 170, 180), 110.0f},
           c.eye + 4.0f);
  PaintClouds(c, {20.0f, c.eye - 30.0f, 0.38f, 1.2f, Rgba::Bytes(255, 236, 214), Rgba::Bytes(150, 136, 168),
                  sun, 25.0f});
  PaintRange(c, {c.eye + 2.0f, 120.0f, 170.0f, 0.9f, Rgba::Bytes(116, 118, 150), 0.4f, 0.5f, 0.35f, 17.0f});
  const auto hill = [](float x) {
    // A hump peaking at row 200 over x 620 and sinking back toward row 330 on either side. The
    // castle below is set 8 px into it at hill(620) + 8 = 208.
    return 330.0f - 130.0f * std::exp(-std::pow((x - 620.0f) / 180.0f, 2.0f));
  };
  PaintGround(c, hill, 190.0f, Rgba::Bytes(120, 150, 70), Rgba::Bytes(80, 120, 40), 0.3f, 344.0f);
  // Groves on the hill's flanks, the higher the smaller.
  for (int i = 0; i < 16; ++i) {
    // Even i goes to the left flank and odd i to the right. i % 4 == 1 picks only odd i (1, 5, 9,
    // 13), so all four poplars stand on the right flank.
    const float x = i % 2 == 0 ? c.R(380.0f, 540.0f) : c.R(700.0f, 880.0f);
    const float y = hill(x) + c.R(8.0f, 50.0f);
    // Tree height scales with (y − 190) / 100: full size at row 290, half at 240. Trees nearer the
    // summit come out smaller.
    PaintTree(c, i % 4 == 1 ? TreeKind::Poplar : TreeKind::Broad, x, y,
              c.R(26.0f, 40.0f) * (y - 190.0f) / 100.0f, {Rgba::Bytes(64, 104, 48), kWood, {}, 0.0f, 0.25f});
  }
  // The path ends at 614, 206, just under the castle's foot at 620, 208, so it climbs straight to
  // the gate.
  PaintPath(c, {{420.0f, 610.0f}, {520.0f, 470.0f}, {470.0f, 380.0f}, {560.0f, 290.0f}, {614.0f, 206.0f}},
            2.5f, Rgba::Bytes(196, 178, 140), 0.25f, 3.0f);
  Place(c, {"buildings/ch_teau-fort_01.svg", 18.0f, 620.0f, hill(620.0f) + 8.0f, Stand::Ground, false, 0.0f,
            1.0f, 0.0f, 0.0f, 344.0f});
  Fly(c, "balloon", 70.0f, 210.0f, 150.0f, 0.2f);
  Fly(c, "animals/birds/stormo_di_uccelli_archit_01.svg", 34.0f, 800.0f, 100.0f, 0.3f);
  Place(c, {"horse", 1.7f, 250.0f, 452.0f});
  PaintGrass(c, 420.0f, 620.0f, 100, kGrass);
  PaintFlowers(c, 420.0f, 620.0f, 700, kMeadowFlowers);
  PaintTree(c, TreeKind::Broad, 980.0f, 650.0f, 540.0f, {Rgba::Bytes(70, 112, 44)});
  PaintVignette(c, 0.28f);
}

void Tropics(Canvas& c) {
  const Point2 sun{200.0f, 60.0f};
  PaintSky(c,
           {Rgba::Bytes(40, 120, 210), Rgba::Bytes(110, 180, 232), Rgba::Bytes(220, 240, 244), sun,
            Rgba::Bytes(255, 252, 236, 150), 110.0f},
           c.eye + 2.0f);
  PaintClouds(c, {90.0f, c.eye - 10.0f, 0.3f, 0.8f, Rgba::Bytes(255, 255, 255), Rgba::Bytes(176, 196, 214),
                  sun, 31.0f});
  PaintSun(c, sun.x, sun.y, 18.0f, Rgba::Bytes(255, 252, 236));
  // A far island with its palms.
  c.Picture().PaintIn(520, int(c.eye) - 30, 880, int(c.eye) + 2,
                      Shape::Ellipse(700.0f, c.eye + 2.0f, 150.0f, 20.0f),
                      c.Far(Rgba::Bytes(70, 120, 80), c.eye + 1.0f));
  for (int i = 0; i < 5; ++i) {
    // Five palms 36 px apart with ±8 px jitter. The middle one stands highest at eye − 8 and the
    // outer two reach the horizon row, following the island's curve.
    PaintTree(c, TreeKind::Palm, 620.0f + float(i) * 36.0f + c.R(-8.0f, 8.0f),
              c.eye - 8.0f + std::fabs(float(i) - 2.0f) * 4.0f, c.R(36.0f, 50.0f),
              {Rgba::Bytes(60, 110, 70), Rgba::Bytes(110, 100, 80), {}, 0.0f, 0.55f});
  }
  PaintWater(c, {c.eye, 505.0f, Rgba::Bytes(30, 170, 196), 0.35f, 0.7f, {}});
  // Shallows grow lighter toward the shore: 0 at row 340, rising to 0.6 by row 470.
  c.Picture().PaintIn(
      0, 340, int(kW), 505, [](float, float y) { return SmoothStep(340.0f, 470.0f, y) * 0.6f; },
      Rgba::Bytes(120, 222, 210));
  Place(c, {"transportation/boating/sailboat_illustration.svg", 9.0f, 470.0f, 292.0f, Stand::Water, true,
            0.0f, 1.0f, 12.0f, 1.0f});
  Place(c, {"buildings/homes/home4.svg", 5.0f, 620.0f, 372.0f, Stand::Water, false, 0.0f, 1.2f, 60.0f, 4.0f});
  Place(c, {"flamingo", 1.2f, 300.0f, 440.0f, Stand::Water, true, 0.0f, 1.0f, 50.0f, 4.0f});
  const auto shore = [](float x) { return 480.0f - 18.0f * std::sin(x / 200.0f + 0.3f); };
  PaintGround(c, shore, 455.0f, Rgba::Bytes(236, 220, 180), Rgba::Bytes(244, 230, 192), 0.18f);
  PaintSurf(c, shore, 3, 8.0f, 0.8f);
  PaintLitter(c, 480.0f, 600.0f, 50, {Rgba::Bytes(250, 240, 230), Rgba::Bytes(240, 180, 170)}, 0.04f);
  PaintTree(c, TreeKind::Palm, 890.0f, 640.0f, 580.0f, {Rgba::Bytes(50, 120, 54), Rgba::Bytes(150, 120, 86)});
  PaintVignette(c, 0.2f);
}

void Camp(Canvas& c) {
  const Point2 glow{720.0f, 300.0f};
  PaintSky(c,
           {Rgba::Bytes(26, 28, 74), Rgba::Bytes(108, 70, 124), Rgba::Bytes(250, 150, 100), glow,
            Rgba::Bytes(255, 180, 110, 200), 120.0f},
           c.eye + 4.0f);
  PaintStars(c, 160.0f, 90, 0.0f);
  PaintClouds(c, {120.0f, c.eye - 40.0f, 0.3f, 1.0f, Rgba::Bytes(255, 170, 130), Rgba::Bytes(80, 50, 100),
                  glow, 35.0f, 0.9f, 4.0f});
  PaintRange(c, {c.eye + 2.0f, 120.0f, 160.0f, 1.0f, Rgba::Bytes(62, 50, 92), 0.25f, 0.35f, 0.0f, 19.0f});
  PaintWood(c, {0.0f, kW, Flat(c.eye + 8.0f), 20.0f, Rgba::Bytes(30, 28, 48), true});
  PaintWater(c, {c.eye + 6.0f, 420.0f, Rgba::Bytes(50, 40, 80), 0.85f, 0.4f, {}});
  const auto bank = [](float x) { return 410.0f + 10.0f * std::sin(x / 100.0f); };
  PaintGround(c, bank, 398.0f, Rgba::Bytes(70, 66, 50), Rgba::Bytes(40, 38, 30), 0.35f);
  PaintTree(c, TreeKind::Fir, 200.0f, 470.0f, 300.0f, {Rgba::Bytes(34, 52, 44), Rgba::Bytes(60, 44, 34)});
  Place(c, {"tent", 2.4f, 430.0f, 452.0f, Stand::Ground, false, 0.0f, 3.0f, 0.0f, 0.0f, 0.0f, 0.07f});
  Place(c, {"bicycle", 1.0f, 270.0f, 490.0f, Stand::Ground, true});
  // The fire: a ring of stones, a log to sit on, warm light all round.
  PaintGlow(c, 620.0f, 480.0f, 110.0f, Rgba::Bytes(255, 150, 60), 0.35f);
  PaintRocks(c, 620.0f, 528.0f, 130.0f, 7, Rgba::Bytes(110, 96, 86));
  Place(c, {"recreation/party/fire_valessio_soares_de_.svg", 0.8f, 620.0f, 524.0f, Stand::Ground, false, 0.0f,
            1.0f});
  PaintGlow(c, 620.0f, 500.0f, 40.0f, Rgba::Bytes(255, 200, 100), 0.45f);
  Limb(c, {700.0f, 560.0f}, {860.0f, 540.0f}, 16.0f, 13.0f, Rgba::Bytes(110, 74, 48));
  Place(c, {"guitar", 1.0f, 770.0f, 548.0f, Stand::Ground, false, 24.0f});
  PaintTree(c, TreeKind::Fir, 60.0f, 600.0f, 560.0f, {Rgba::Bytes(30, 48, 40), Rgba::Bytes(60, 44, 34)});
  PaintGrass(c, 420.0f, 620.0f, 60, Rgba::Bytes(70, 80, 50));
  PaintVignette(c, 0.5f, Rgba::Bytes(10, 4, 20));
}

void Valley(Canvas& c) {
  // Set before anything is painted, so every later call in this scene reads the longer visibility.
  c.visibility = 9000.0f;
  const Point2 sun{760.0f, 60.0f};
  PaintSky(c,
           {Rgba::Bytes(64, 126, 206), Rgba::Bytes(150, 190, 230), Rgba::Bytes(222, 232, 238), sun,
            Rgba::Bytes(255, 250, 230, 140), 100.0f},
           c.eye + 4.0f);
  PaintClouds(c, {10.0f, c.eye - 10.0f, 0.4f, 1.3f, Rgba::Bytes(255, 255, 255), Rgba::Bytes(170, 182, 204),
                  sun, 41.0f, 1.0f, 2.0f});
  PaintRange(c, {c.eye + 2.0f, 70.0f, 180.0f, 0.8f, Rgba::Bytes(120, 136, 176), 0.5f, 0.4f, 0.35f, 23.0f});
  PaintPatchwork(c, c.eye + 2.0f);
  PaintPath(c,
            {{120.0f, 620.0f},
             {330.0f, 480.0f},
             {250.0f, 360.0f},
             {420.0f, 260.0f},
             {400.0f, 200.0f},
             {460.0f, c.eye + 4.0f}},
            26.0f, Rgba::Bytes(110, 156, 196), 0.1f);
  for (int i = 0; i < 9; ++i) {
    // Rows step i²·5.5 below eye + 14: 0, 5.5, 22, … 352. The gaps widen nearer, as rows evenly
    // spaced on the ground would.
    const float y = c.eye + 14.0f + float(i * i) * 5.5f;
    const float x0 = c.R(0.0f, 700.0f);
    // Wood depth grows with its row's scale, with a 2 px floor so the farthest strips still show.
    PaintWood(c, {x0, x0 + c.R(60.0f, 260.0f), Flat(y), 12.0f * c.Scale(y) * 0.6f + 2.0f,
                  c.Far(Rgba::Bytes(54, 92, 48), y)});
  }
  // Roofs of a village along the river.
  for (int i = 0; i < 14; ++i) {
    const float y = c.R(330.0f, 380.0f);
    const float x = c.R(470.0f, 600.0f);
    // Each roof is a trapezoid 10 units wide at its row's scale, 0.35 of that tall, coloured with
    // a random shade and hazed by row.
    const float w = 10.0f * c.Scale(y);
    c.Picture().PaintIn(int(x - w) - 2, int(y - w) - 2, int(x + w) + 3, int(y + 2) + 3,
                        Shape::Polygon({{x - w * 0.5f, y},
                                        {x - w * 0.3f, y - w * 0.35f},
                                        {x + w * 0.3f, y - w * 0.35f},
                                        {x + w * 0.5f, y}}),
                        c.Far(Rgba::Bytes(190, 80, 60).Shade(c.R(-0.2f, 0.1f)), y));
  }
  // Low mist over the patchwork in the air's own haze colour, under the flying objects placed
  // after it.
  PaintMist(c, c.eye + 20.0f, 30.0f, c.haze, 0.5f);
  Fly(c, "balloon", 230.0f, 270.0f, 260.0f, 0.0f);
  Fly(c, "animals/birds/stormo_di_uccelli_archit_01.svg", 46.0f, 700.0f, 120.0f, 0.25f);
  Fly(c, "aeroplane", 30.0f, 860.0f, 60.0f, 0.4f, true);
  PaintVignette(c, 0.2f);
}

void WinterVillage(Canvas& c) {
  const Point2 glow{480.0f, 300.0f};
  PaintSky(c,
           {Rgba::Bytes(28, 38, 88), Rgba::Bytes(92, 100, 160), Rgba::Bytes(232, 172, 170), glow,
            Rgba::Bytes(255, 190, 170, 150), 140.0f},
           c.eye + 4.0f);
  PaintStars(c, 140.0f, 70, 0.0f);
  PaintRange(c, {c.eye + 4.0f, 40.0f, 160.0f, 0.2f, Rgba::Bytes(150, 160, 200), 0.4f, 0.3f, 0.8f, 29.0f});
  PaintWood(c, {0.0f, kW, Flat(c.eye + 8.0f), 14.0f, Rgba::Bytes(60, 70, 100), true, 0.2f});
  PaintGround(c, Flat(c.eye + 6.0f), c.eye + 6.0f, Rgba::Bytes(196, 200, 232), Rgba::Bytes(214, 218, 242),
              0.08f);
  PaintPath(c, {{520.0f, 610.0f}, {500.0f, 420.0f}, {470.0f, c.eye + 8.0f}}, 3.5f, Rgba::Bytes(176, 180, 212),
            0.1f);
  Place(c, {"buildings/school_country__abiclipa_01.svg", 12.0f, 580.0f, 302.0f});
  PaintGlow(c, 580.0f, 285.0f, 8.0f, Rgba::Bytes(255, 200, 120), 0.6f);
  Place(c, {"buildings/homes/home9.svg", 5.5f, 770.0f, 352.0f, Stand::Ground, false, 0.0f, 3.0f, 0.0f, 0.0f,
            0.0f, 0.14f});
  PaintDrift(c, 770.0f, 352.0f, 120.0f, 34.0f);
  PaintGlow(c, 770.0f, 320.0f, 14.0f, Rgba::Bytes(255, 190, 110), 0.5f);
  Place(c, {"buildings/homes/home0.svg", 7.0f, 220.0f, 366.0f, Stand::Ground, false, 0.0f, 3.0f, 0.0f, 0.0f,
            0.0f, 0.06f});
  PaintDrift(c, 220.0f, 366.0f, 180.0f, 50.0f);
  PaintGlow(c, 220.0f, 320.0f, 20.0f, Rgba::Bytes(255, 190, 110), 0.5f);
  PaintGlow(c, 410.0f, 360.0f, 70.0f, Rgba::Bytes(255, 200, 120), 0.35f);
  Place(c, {"plants/trees/christmas_tree_mo_01.svg", 4.0f, 410.0f, 412.0f});
  PaintDrift(c, 410.0f, 412.0f, 90.0f);
  for (const Point2 lamp : {Point2{330.0f, 440.0f}, Point2{650.0f, 400.0f}}) {
    // Each lamp is sized from its foot row. The post is 3.2 units tall, with a small bright core
    // and a wide faint halo both centred 0.1 units above the post.
    const float s = c.Scale(lamp.y);
    Limb(c, lamp, {lamp.x, lamp.y - 3.2f * s}, 0.07f * s, 0.05f * s, Rgba::Bytes(40, 40, 50));
    PaintGlow(c, lamp.x, lamp.y - 3.3f * s, 0.25f * s, Rgba::Bytes(255, 220, 150), 0.9f);
    PaintGlow(c, lamp.x, lamp.y - 3.3f * s, 1.2f * s, Rgba::Bytes(255, 200, 130), 0.25f);
  }
  Place(c, {"recreation/holiday/snowman_01.svg", 1.6f, 150.0f, 520.0f});
  PaintDrift(c, 150.0f, 520.0f, 80.0f);
  Place(c, {"sledge", 0.45f, 640.0f, 545.0f, Stand::Ground, true, 0.0f, 4.0f});
  PaintSnowfall(c, 450);
  PaintVignette(c, 0.35f, Rgba::Bytes(10, 10, 40));
}

void Meadow(Canvas& c) {
  const Point2 sun{150.0f, 80.0f};
  PaintSky(c,
           {Rgba::Bytes(70, 140, 220), Rgba::Bytes(140, 190, 236), Rgba::Bytes(220, 236, 244), sun,
            Rgba::Bytes(255, 252, 236, 150), 110.0f},
           c.eye + 10.0f);
  PaintClouds(c, {10.0f, c.eye - 20.0f, 0.44f, 1.3f, Rgba::Bytes(255, 255, 255), Rgba::Bytes(170, 184, 206),
                  sun, 47.0f, 1.0f, 1.8f});
  PaintRange(c, {c.eye + 4.0f, 50.0f, 220.0f, 0.1f, Rgba::Bytes(120, 160, 190), 0.5f, 0.4f, 0.0f, 37.0f});
  PaintRange(c, {c.eye + 12.0f, 28.0f, 140.0f, 0.0f, Rgba::Bytes(110, 160, 80), 0.25f, 0.2f, 0.0f, 43.0f});
  PaintGround(c, Flat(c.eye + 12.0f), c.eye + 12.0f, Rgba::Bytes(130, 180, 80), Rgba::Bytes(80, 140, 40),
              0.3f);
  Place(c, {"house_green", 7.0f, 560.0f, c.eye + 16.0f});
  for (int i = 0; i < 5; ++i) {
    PaintTree(c, TreeKind::Poplar, 730.0f + float(i) * 26.0f, c.eye + 16.0f, c.R(70.0f, 90.0f),
              {Rgba::Bytes(70, 120, 50), kWood, {}, 0.0f, 0.3f});
  }
  // 3000 flowers from just below the horizon to the bottom.
  PaintFlowers(c, c.eye + 20.0f, 620.0f, 3000, kMeadowFlowers);
  PaintGrass(c, 400.0f, 620.0f, 160, kGrass);
  Place(c, {"sheep", 0.9f, 300.0f, 420.0f});
  Place(c, {"rabbit", 0.35f, 520.0f, 520.0f, Stand::Ground, true});
  PaintTree(c, TreeKind::Broad, 880.0f, 600.0f, 520.0f,
            {Rgba::Bytes(244, 196, 214), Rgba::Bytes(90, 66, 50)});
  // Blossom litter under the pink tree only, x 640 to 960.
  PaintLitter(c, 520.0f, 600.0f, 80, {Rgba::Bytes(250, 210, 226)}, 0.03f, 640.0f, 960.0f);
  Fly(c, "butterfly", 34.0f, 420.0f, 380.0f, 0.0f);
  Fly(c, "bee", 20.0f, 640.0f, 430.0f, 0.0f, true);
  PaintVignette(c, 0.2f);
}

void Picnic(Canvas& c) {
  const Point2 sun{700.0f, 80.0f};
  PaintSky(c,
           {Rgba::Bytes(66, 130, 208), Rgba::Bytes(150, 192, 232), Rgba::Bytes(226, 236, 238), sun,
            Rgba::Bytes(255, 248, 226, 140), 110.0f},
           c.eye + 6.0f);
  PaintClouds(c, {10.0f, c.eye - 20.0f, 0.42f, 1.1f, Rgba::Bytes(255, 255, 255), Rgba::Bytes(168, 180, 204),
                  sun, 53.0f});
  PaintRange(c, {c.eye + 4.0f, 40.0f, 200.0f, 0.1f, Rgba::Bytes(116, 146, 176), 0.5f, 0.4f, 0.0f, 59.0f});
  PaintRange(c, {c.eye + 10.0f, 20.0f, 120.0f, 0.0f, Rgba::Bytes(96, 140, 70), 0.25f, 0.2f, 0.0f, 61.0f});
  PaintWood(c, {0.0f, kW, Flat(c.eye + 12.0f), 14.0f, Rgba::Bytes(60, 100, 50)});
  PaintGround(c, Flat(c.eye + 10.0f), c.eye + 10.0f, Rgba::Bytes(130, 170, 76), Rgba::Bytes(84, 134, 46),
              0.3f);
  // The river comes from the far left and bends past the near right.
  const Canvas* canvas = &c;
  const auto middle = [](float y) {
    // River centre x for row y: 430 at the far rows, swinging out to 1050 between rows 300 and
    // 560, with a 30 px wiggle. At the bottom rows it lies past the right edge.
    return 430.0f + 620.0f * SmoothStep(300.0f, 560.0f, y) + 30.0f * std::sin(y / 40.0f);
  };
  const auto inside = [=](float x, float y) {
    // Inside the river within 2.6 units of its centre at each row, with a half-pixel soft edge,
    // and only from 12 rows below the horizon.
    return Clamp01(2.6f * canvas->Scale(y) - std::fabs(x - middle(y)) + 0.5f) *
           Clamp01(y - canvas->eye - 12.0f);
  };
  for (const float y : {308.0f, 322.0f, 345.0f}) {
    // Three trees on the far bank, 5 units right of the river's centre at rows 308, 322 and 345,
    // sized and hazed by row.
    PaintTree(c, TreeKind::Broad, middle(y) + 5.0f * c.Scale(y), y, 9.0f * c.Scale(y),
              {Rgba::Bytes(110, 150, 70), kWood, {}, 0.0f, c.HazeAt(y)});
  }
  PaintWater(c, {c.eye + 12.0f, kH, Rgba::Bytes(70, 120, 140), 0.7f, 0.5f, inside});
  // A bank of earth along the water's edge, wider nearer.
  c.Picture().PaintIn(
      0, int(c.eye) + 12, int(kW), int(kH),
      [=](float x, float y) {
        const float half = 2.6f * canvas->Scale(y);
        // d is the distance from the river's edge, on either side. Earth is full at the edge and
        // fades out over 0.12 units or 1 px, whichever is more, at 0.7 opacity.
        const float d = std::fabs(std::fabs(x - middle(y)) - half);
        return Clamp01(1.0f - d / std::max(1.0f, 0.12f * canvas->Scale(y))) * 0.7f;
      },
      Rgba::Bytes(96, 104, 60));
  // A point counts as water if the point 4 px below it is inside the river. This is set after the
  // water and bank are painted, so only later calls on the canvas see it.
  c.water = [inside](float x, float y) { return inside(x, y + 4.0f) > 0.0f; };
  PaintReeds(c, 560.0f, 640.0f, 430.0f, 90.0f, 16, Rgba::Bytes(90, 130, 60));
  Place(c, {"unsorted/Anatra.svg", 0.5f, 540.0f, 452.0f, Stand::Ground, true});
  // The picnic: a chequered cloth on the grass, a basket and a pie on it.
  const float fy = 500.0f;
  const float s = c.Scale(fy);
  c.Picture().PaintIn(150, 420, 560, 560,
                      Shape::Polygon({{200.0f, fy - 0.9f * s * 0.35f},
                                      {440.0f, fy - 0.9f * s * 0.35f},
                                      {500.0f, fy + 0.9f * s * 0.35f},
                                      {160.0f, fy + 0.9f * s * 0.35f}}),
                      [=](float x, float y) {
                        // Checks are 22 px wide, sheared 0.02 px per row, and 9 px tall. A
                        // negative odd sum gives −1 from %, which still counts as odd, so the
                        // pattern runs unbroken over the cloth's left half.
                        const int u = int(std::floor((x - 330.0f) / 22.0f - (y - fy) * 0.02f));
                        const int v = int(std::floor((y - fy) / 9.0f));
                        return ((u + v) % 2 == 0) ? Rgba::Bytes(210, 50, 50) : Rgba::Bytes(248, 244, 236);
                      });
  Place(c, {"basket", 0.45f, 270.0f, 492.0f});
  Place(c, {"pie", 0.12f, 380.0f, 505.0f, Stand::Ground, false, 0.0f, 4.0f});
  Place(c, {"dog", 0.6f, 560.0f, 548.0f, Stand::Ground, true});
  PaintTree(c, TreeKind::Broad, -40.0f, 620.0f, 600.0f, {Rgba::Bytes(80, 130, 56)});
  PaintGrass(c, 520.0f, 620.0f, 70, kGrass);
  PaintFlowers(c, 420.0f, 620.0f, 400, {Rgba::Bytes(255, 255, 255), Rgba::Bytes(250, 220, 60)});
  PaintVignette(c, 0.22f);
}

void Swans(Canvas& c) {
  const Point2 sun{560.0f, 286.0f};
  PaintSky(c,
           {Rgba::Bytes(40, 40, 100), Rgba::Bytes(200, 100, 112), Rgba::Bytes(255, 184, 96), sun,
            Rgba::Bytes(255, 214, 140, 240), 80.0f},
           c.eye + 4.0f);
  PaintClouds(c, {40.0f, c.eye - 30.0f, 0.4f, 1.1f, Rgba::Bytes(255, 190, 130), Rgba::Bytes(110, 60, 100),
                  sun, 67.0f, 1.0f, 4.5f});
  PaintSun(c, sun.x, sun.y, 22.0f, Rgba::Bytes(255, 232, 180));
  PaintRange(c, {c.eye + 4.0f, 30.0f, 200.0f, 0.2f, Rgba::Bytes(90, 50, 80), 0.3f, 0.2f, 0.0f, 71.0f});
  PaintWood(c, {0.0f, kW, Flat(c.eye + 8.0f), 22.0f, Rgba::Bytes(50, 30, 50), false, 0.1f});
  PaintWater(c, {c.eye + 6.0f, kH, Rgba::Bytes(80, 50, 80), 0.85f, 0.5f, {}});
  PaintGlitter(c, sun.x, c.eye + 6.0f, kH, Rgba::Bytes(255, 206, 130), 36.0f);
  Place(c, {"animals/birds/cigni_bianchi_e_neri_arc_01.svg", 1.1f, 340.0f, 402.0f, Stand::Water, false, 0.0f,
            4.0f, 24.0f, 2.0f});
  Place(c, {"animals/birds/cigno_architetto_frances_01.svg", 0.8f, 650.0f, 470.0f, Stand::Water, true, 0.0f,
            3.0f, 30.0f, 3.0f});
  PaintReeds(c, -10.0f, 200.0f, 600.0f, 330.0f, 50, Rgba::Bytes(50, 40, 40));
  PaintReeds(c, 800.0f, 970.0f, 600.0f, 280.0f, 40, Rgba::Bytes(50, 40, 40));
  Fly(c, "dragonfly", 34.0f, 210.0f, 300.0f, 0.0f);
  PaintVignette(c, 0.4f, Rgba::Bytes(30, 10, 30));
}

void StarryNight(Canvas& c) {
  // No sun: the glow point and colour are left empty and the glow radius is 1.
  PaintSky(c, {Rgba::Bytes(4, 6, 24), Rgba::Bytes(16, 24, 62), Rgba::Bytes(48, 60, 104), {}, {}, 1.0f},
           c.eye + 4.0f);
  PaintStars(c, c.eye, 800, 0.8f);
  // A falling star.
  c.Picture().PaintIn(600, 60, 800, 140, Shape::Tapered({620.0f, 70.0f}, {760.0f, 120.0f}, 0.3f, 1.4f),
                      Rgba::Bytes(255, 250, 230, 200));
  const auto hill = [](float x) { return 380.0f - 60.0f * std::exp(-std::pow((x - 560.0f) / 260.0f, 2.0f)); };
  PaintRange(c, {c.eye + 4.0f, 30.0f, 200.0f, 0.1f, Rgba::Bytes(16, 22, 40), 0.15f, 0.1f, 0.0f, 73.0f});
  PaintGround(c, hill, 318.0f, Rgba::Bytes(22, 34, 40), Rgba::Bytes(14, 22, 24), 0.3f, 430.0f);
  PaintPath(c, {{300.0f, 620.0f}, {420.0f, 460.0f}, {520.0f, 380.0f}, {560.0f, 326.0f}}, 2.0f,
            Rgba::Bytes(60, 62, 70));
  // Two warm glows behind the cabin and the red house, 20 px above their feet, painted before the
  // buildings so they light the air around them.
  for (const Point2 house : {Point2{480.0f, 332.0f}, Point2{640.0f, 334.0f}}) {
    PaintGlow(c, house.x, house.y - 20.0f, 20.0f, Rgba::Bytes(255, 190, 110), 0.25f);
  }
  Place(c, {"buildings/school_country__abiclipa_01.svg", 13.0f, 560.0f, 326.0f, Stand::Ground, false, 0.0f,
            1.0f, 0.0f, 0.0f, 332.0f});
  // These three buildings share 332 as their final field, so they sit on one line of the hill even
  // though their drawn feet differ by up to 8 px.
  Place(c, {"cabin", 5.0f, 482.0f, 332.0f, Stand::Ground, false, 0.0f, 3.0f, 0.0f, 0.0f, 332.0f, 0.06f});
  Place(c, {"house_red", 6.0f, 646.0f, 334.0f, Stand::Ground, false, 0.0f, 3.0f, 0.0f, 0.0f, 332.0f});
  for (const Point2 window : {Point2{482.0f, 322.0f}, Point2{560.0f, 290.0f}, Point2{650.0f, 320.0f}}) {
    PaintGlow(c, window.x, window.y, 4.0f, Rgba::Bytes(255, 210, 130), 0.9f);
  }
  // A dry-stone wall across the foot of the picture, a cat on it watching the sky.
  for (float x = -20.0f; x < kW + 20.0f;) {
    const float w = c.R(30.0f, 56.0f);
    for (int row = 0; row < 3; ++row) {
      const float y = 560.0f - float(row) * 22.0f + c.R(-3.0f, 3.0f);
      c.scene.Stone(x + c.R(-6.0f, 6.0f) + float(row % 2) * w * 0.5f, y, w * 0.55f, 13.0f,
                    Rgba::Bytes(70, 74, 90));
    }
    x += w;
  }
  Place(c, {"cat", 0.5f, 760.0f, 518.0f, Stand::Ground, true, 0.0f, 1.0f, 0.0f, 0.0f, 600.0f});
  PaintVignette(c, 0.35f, Rgba::Bytes(0, 0, 8));
}

void Harvest(Canvas& c) {
  const Point2 sun{820.0f, 140.0f};
  PaintSky(c,
           {Rgba::Bytes(84, 130, 196), Rgba::Bytes(200, 190, 194), Rgba::Bytes(252, 218, 170), sun,
            Rgba::Bytes(255, 222, 160, 190), 120.0f},
           c.eye + 8.0f);
  PaintClouds(c, {20.0f, c.eye - 30.0f, 0.36f, 1.2f, Rgba::Bytes(255, 236, 210), Rgba::Bytes(160, 140, 150),
                  sun, 79.0f});
  PaintRange(c, {c.eye + 6.0f, 40.0f, 220.0f, 0.2f, Rgba::Bytes(140, 120, 130), 0.45f, 0.4f, 0.0f, 83.0f});
  PaintGround(c, Flat(c.eye + 10.0f), c.eye + 10.0f, Rgba::Bytes(190, 160, 80), Rgba::Bytes(140, 110, 50),
              0.3f);
  // The edge of a wood in its autumn colours behind the field.
  const std::vector<Rgba> autumn = {Rgba::Bytes(220, 120, 40), Rgba::Bytes(190, 64, 30),
                                    Rgba::Bytes(232, 190, 60), Rgba::Bytes(120, 120, 50),
                                    Rgba::Bytes(200, 150, 50)};
  for (int i = 0; i < 30; ++i) {
    const float y = c.eye + 18.0f + c.R(0.0f, 14.0f);
    const float x = c.R(-20.0f, kW + 20.0f);
    // Leaves a gap at x 640–760 around the red house at 700, so no tree hides it.
    if (x > 640.0f && x < 760.0f) continue;
    PaintTree(c, i % 5 == 3 ? TreeKind::Poplar : TreeKind::Broad, x, y, 12.0f * c.Scale(y) * c.R(0.8f, 1.2f),
              {autumn[c.Random().Index(autumn.size())], kWood, {}, 0.0f, c.HazeAt(y)});
  }
  Place(c, {"house_red", 6.5f, 700.0f, c.eye + 30.0f});
  PaintRows(
      c, [eye = c.eye](float, float y) { return Clamp01(y - eye - 34.0f); }, c.eye + 34.0f, kH, 460.0f, 2.2f,
      Rgba::Bytes(222, 190, 104), Rgba::Bytes(170, 136, 66));
  for (const Point2 bale :
       {Point2{250.0f, 360.0f}, Point2{560.0f, 350.0f}, Point2{820.0f, 380.0f}, Point2{130.0f, 420.0f}}) {
    PaintBale(c, bale.x, bale.y, 1.5f);
  }
  Place(c, {"tractor", 2.8f, 420.0f, 396.0f, Stand::Ground, true});
  PaintFence(c, {600.0f, 620.0f}, {990.0f, 480.0f}, 1.2f, 5, kWood);
  // Perches on the fence: at x 790 the fence from (600, 620) to (990, 480) lies at 620 −
  // 190·140/390 ≈ 552. The crow is raised by the fence's 1.2 units, plus 2 px.
  Place(c, {"crow", 0.45f, 790.0f, 552.0f - 1.2f * c.Scale(552.0f) + 2.0f, Stand::Ground, true, 0.0f, 1.0f,
            0.0f, 0.0f, 552.0f});
  PaintLitter(c, 480.0f, 600.0f, 200, autumn, 0.035f);
  PaintTree(c, TreeKind::Broad, -50.0f, 640.0f, 600.0f, {Rgba::Bytes(214, 110, 40), Rgba::Bytes(80, 56, 40)});
  PaintVignette(c, 0.3f, Rgba::Bytes(40, 20, 10));
}

void RainyHarbour(Canvas& c) {
  PaintSky(c,
           {Rgba::Bytes(86, 94, 106), Rgba::Bytes(130, 138, 148), Rgba::Bytes(170, 176, 182), {}, {}, 1.0f},
           c.eye + 4.0f);
  // Cloud light comes from far above the picture at x 480 with y −300, so no bright gap shows in
  // the overcast.
  PaintClouds(c, {0.0f,
                  c.eye,
                  0.8f,
                  1.3f,
                  Rgba::Bytes(170, 176, 186),
                  Rgba::Bytes(70, 76, 88),
                  {480.0f, -300.0f},
                  89.0f,
                  1.0f,
                  2.5f});
  PaintRange(c, {c.eye + 2.0f, 34.0f, 180.0f, 0.2f, Rgba::Bytes(96, 106, 116), 0.55f, 0.3f, 0.0f, 97.0f});
  PaintWater(c, {c.eye, kH, Rgba::Bytes(56, 72, 80), 0.6f, 0.6f, {}});
  // The breakwater far out to the right, its lighthouse at the end.
  c.Picture().PaintIn(600, int(c.eye) - 4, int(kW), int(c.eye) + 12,
                      Shape::RoundedRect(640.0f, c.eye + 2.0f, 960.0f, c.eye + 8.0f, 2.0f),
                      c.Far(Rgba::Bytes(70, 70, 74), c.eye + 8.0f));
  Place(c, {"lighthouse", 16.0f, 680.0f, c.eye + 5.0f, Stand::Ground, false, 0.0f, 1.0f, 0.0f, 0.0f,
            c.eye + 8.0f});
  // The quay: its paving on the left, its wall of blocks down to the water.
  const float eye = c.eye;
  // x of the quay's edge for row y: 330 at row 292, moving 0.62 px right per row lower, so about
  // 521 at row 600. The paving lies left of it.
  const auto edge = [](float y) { return 330.0f + (y - 292.0f) * 0.62f; };
  const Canvas* canvas = &c;
  const ValueNoise& noise = c.Noise();
  c.Picture().PaintIn(
      0, int(eye) + 10, 500, int(kH),
      [=](float x, float y) {
        // Covers from the left up to half a unit past the edge, which leaves a strip for the quay
        // wall's face, and only below row 292.
        return Clamp01(edge(y) + 0.5f * canvas->Scale(y) - x + 0.5f) * Clamp01(y - 292.0f);
      },
      [=, &noise](float x, float y) {
        if (x > edge(y)) {
          // Right of the edge is the wall face. Joints come every 1/1.2 units of ground distance:
          // block is near 0.5 at a joint, and SmoothStep(0.44, 0.5) darkens those by up to 0.3.
          const float block = std::fabs(std::fmod(canvas->Distance(y) * 1.2f, 1.0f) - 0.5f);
          return canvas->Far(Rgba::Bytes(90, 86, 84).Shade(-SmoothStep(0.44f, 0.5f, block) * 0.3f), y);
        }
        // Wet paving, the sky's grey glinting in its puddles.
        const float s = canvas->Scale(y) + 1.0f;
        const float puddle =
            SmoothStep(0.66f, 0.7f, noise.Fractal(x / (1.5f * s) + 60.0f, y / (0.4f * s), 2));
        const float slab = std::fabs(std::fmod(canvas->Distance(y) * 0.8f, 1.0f) - 0.5f);
        const float n = noise.Fractal(x / 5.0f, y / 3.0f, 3) - 0.5f;
        return canvas->Far(Rgba::Bytes(104, 100, 98)
                               .Shade(n * 0.25f - SmoothStep(0.45f, 0.5f, slab) * 0.2f)
                               .Mix(Rgba::Bytes(132, 138, 148), puddle * 0.35f),
                           y);
      });
  // The harbour's houses in a row along the back of the quay, their long
  // sides to the water, the row running away from the eye.
  const float vanish = edge(eye);
  struct Front {
    float near, length, walls, ridge;
    Rgba wall, roof;
  };
  // Listed from far to near by ground distance, 110 down to 30, so each nearer house is painted
  // over the one behind it.
  const Front row[] = {
      {110.0f, 9.0f, 5.6f, 9.4f, Rgba::Bytes(214, 206, 186), Rgba::Bytes(84, 88, 98)},
      {86.0f, 8.0f, 5.0f, 8.6f, Rgba::Bytes(176, 92, 76), Rgba::Bytes(96, 92, 96)},
      {68.0f, 8.0f, 5.8f, 9.6f, Rgba::Bytes(222, 214, 190), Rgba::Bytes(110, 70, 56)},
      {54.0f, 7.0f, 5.2f, 8.8f, Rgba::Bytes(120, 146, 150), Rgba::Bytes(84, 88, 98)},
      {42.0f, 8.0f, 5.6f, 9.2f, Rgba::Bytes(226, 190, 120), Rgba::Bytes(110, 70, 56)},
      {30.0f, 8.5f, 6.0f, 9.8f, Rgba::Bytes(236, 232, 220), Rgba::Bytes(84, 88, 98)},
  };
  int n = 0;
  for (const Front& home : row) {
    // The foot row comes from the house's distance by the same projection as the orchard: the
    // horizon plus camera·kFocal / near.
    const float foot = eye + c.camera * kFocal / home.near;
    PaintHouse(c, {vanish - 10.0f * c.Scale(foot), foot, 6.0f, home.length, home.walls, home.ridge, true,
                   home.wall, home.roof, Rgba::Bytes(232, 228, 218), Rgba::Bytes(60, 70, 84), true, true,
                   false, vanish, float(++n) * 5.0f});
  }
  // Bollards along the quay's edge.
  for (const float y : {380.0f, 450.0f, 560.0f}) {
    const float s = c.Scale(y);
    // Bollards stand 0.4 units in from the edge at rows 380, 450 and 560. Each is a rounded post
    // 0.3 units wide and 0.55 tall, hazed by row.
    const float x = edge(y) - 0.4f * s;
    c.Picture().PaintIn(int(x - 0.2f * s) - 2, int(y - 0.6f * s) - 2, int(x + 0.2f * s) + 3, int(y) + 3,
                        Shape::RoundedRect(x - 0.15f * s, y - 0.55f * s, x + 0.15f * s, y, 0.08f * s),
                        c.Far(Rgba::Bytes(40, 40, 44), y));
  }
  // The gull sits on top of the bollard at row 450, at its x and 0.55 units up, with the bollard's
  // row as its final field.
  Place(c, {"seagull", 0.5f, edge(450.0f) - 0.4f * c.Scale(450.0f), 450.0f - 0.55f * c.Scale(450.0f),
            Stand::Ground, false, 0.0f, 1.0f, 0.0f, 0.0f, 450.0f});
  Place(c, {"sailing_boat", 6.0f, 560.0f, 332.0f, Stand::Water, true, 0.0f, 1.0f, 40.0f, 2.0f});
  for (const float x : {200.0f, 420.0f}) {
    // x picks the lamp: 200 makes a lamp at row 440 on the paving, and 420 makes one at row 360
    // set a unit in from the quay edge.
    const float y = x < 300.0f ? 440.0f : 360.0f;
    const float s = c.Scale(y);
    const float lx = x < 300.0f ? 200.0f : edge(y) - 1.0f * s;
    Limb(c, {lx, y}, {lx, y - 3.5f * s}, 0.06f * s, 0.05f * s, c.Far(Rgba::Bytes(30, 30, 36), y));
    PaintGlow(c, lx, y - 3.6f * s, 0.2f * s, Rgba::Bytes(255, 220, 150), 0.9f);
    PaintGlow(c, lx, y - 3.6f * s, 1.0f * s, Rgba::Bytes(255, 200, 130), 0.25f);
    // Its light running down the wet stones towards the eye.
    c.Picture().PaintIn(
        int(lx - s) - 2, int(y), int(lx + s) + 3, int(std::min(kH, y + 3.0f * s)),
        [=](float px, float py) {
          // down runs from 0 at the lamp's foot to 1 at 3 units below. The glint widens with down
          // and fades linearly to 0, peaking at 0.3 at the foot. The box is cut off at the
          // picture's bottom.
          const float down = (py - y) / (3.0f * s);
          return 0.3f * std::exp(-std::fabs(px - lx) / (0.12f * s * (1.0f + down))) * (1.0f - down);
        },
        Rgba::Bytes(255, 206, 140));
  }
  // Crates stacked by the cottage, waiting for a boat.
  for (const Point2 crate :
       {Point2{250.0f, 452.0f}, Point2{296.0f, 456.0f}, Point2{272.0f, 452.0f - 0.8f * c.Scale(452.0f)}}) {
    // Any crate with a y of 420 or less is sized at row 452, where the stack stands, so a lifted
    // crate keeps the same size as those under it.
    const float s = c.Scale(crate.y > 420.0f ? crate.y : 452.0f);
    const float half = 0.4f * s;
    const Rgba wood = c.Far(Rgba::Bytes(120, 90, 60), crate.y);
    c.scene.Shadow(crate.x, crate.y, 2.2f * half, 0.25f);
    c.scene.Plank(crate.x - half, crate.y - 2.0f * half, crate.x + half, crate.y, wood);
    // A darker band across the middle of each crate, from 0.9 to 1.1 half-heights up.
    c.scene.Plank(crate.x - half, crate.y - 1.1f * half, crate.x + half, crate.y - 0.9f * half,
                  wood.Shade(-0.2f));
  }
  PaintRain(c, 1500, 0.15f, Rgba::Bytes(210, 216, 226, 70));
  PaintVignette(c, 0.35f);
}

void Garden(Canvas& c) {
  const Point2 sun{820.0f, 250.0f};
  PaintSky(c,
           {Rgba::Bytes(70, 80, 150), Rgba::Bytes(220, 150, 156), Rgba::Bytes(255, 202, 144), sun,
            Rgba::Bytes(255, 220, 160, 220), 110.0f},
           c.eye + 4.0f);
  PaintClouds(c, {20.0f, c.eye - 40.0f, 0.35f, 1.1f, Rgba::Bytes(255, 200, 160), Rgba::Bytes(120, 80, 120),
                  sun, 101.0f, 1.0f, 4.0f});
  PaintSun(c, sun.x, sun.y, 20.0f, Rgba::Bytes(255, 236, 190));
  PaintRange(c, {c.eye + 4.0f, 30.0f, 200.0f, 0.1f, Rgba::Bytes(150, 110, 130), 0.4f, 0.3f, 0.0f, 103.0f});
  PaintWood(c, {0.0f, kW, Flat(c.eye + 10.0f), 20.0f, Rgba::Bytes(90, 100, 60)});
  PaintGround(c, Flat(c.eye + 8.0f), c.eye + 8.0f, Rgba::Bytes(130, 150, 70), Rgba::Bytes(80, 120, 40),
              0.25f);
  Place(c, {"buildings/homes/home6.svg", 6.0f, 300.0f, 352.0f, Stand::Ground, false, 0.0f, 3.0f, 0.0f, 0.0f,
            0.0f, 0.08f});
  for (float x = -20.0f; x < kW + 20.0f; x += c.R(30.0f, 50.0f)) {
    // No bushes between x 200 and 400, around the house at 300. The random step still advances
    // there, so the draws stay the same either way.
    if (x > 200.0f && x < 400.0f) continue;
    c.scene.Bush(x, 360.0f, c.R(40.0f, 70.0f), c.R(30.0f, 50.0f), Rgba::Bytes(70, 104, 50));
  }
  PaintFence(c, {-20.0f, 366.0f}, {980.0f, 360.0f}, 1.0f, 24, Rgba::Bytes(240, 236, 226));
  PaintFlowers(c, 368.0f, 400.0f, 900,
               {Rgba::Bytes(230, 70, 90), Rgba::Bytes(250, 200, 70), Rgba::Bytes(200, 100, 210),
                Rgba::Bytes(255, 255, 255)});
  // Stepping stones across the lawn to the cottage's gate.
  for (int i = 0; i < 9; ++i) {
    const float t = float(i) / 8.0f;
    // Nine stones, t from 0 to 1, climb from row 600 to 380, drifting left and wavering along a
    // sine. Each is 0.28 by 0.09 units at its own row's scale.
    const float y = 600.0f - t * (600.0f - 380.0f);
    const float x = 360.0f - 60.0f * t + 18.0f * std::sin(t * 5.0f);
    const float st = c.Scale(y);
    c.scene.Stone(x, y, 0.28f * st, 0.09f * st, c.Far(Rgba::Bytes(150, 144, 136), y));
  }
  PaintFlowers(c, 540.0f, 620.0f, 500,
               {Rgba::Bytes(240, 90, 120), Rgba::Bytes(250, 210, 90), Rgba::Bytes(255, 255, 255)}, 0.0f,
               260.0f);
  // A table beside the chair, a teapot on it.
  const float fy = 500.0f;
  const float s = c.Scale(fy);
  const float tx = 600.0f;
  // The tabletop is 0.72 units above the floor row. A centre post and two splayed legs meet 0.1
  // units up, and an elliptical top goes over them.
  const float top = fy - 0.72f * s;
  c.scene.Shadow(tx, fy, 0.9f * s, 0.3f);
  Limb(c, {tx, fy}, {tx, top}, 0.04f * s, 0.04f * s, Rgba::Bytes(240, 236, 226));
  Limb(c, {tx - 0.25f * s, fy + 2.0f}, {tx, fy - 0.1f * s}, 0.03f * s, 0.03f * s, Rgba::Bytes(240, 236, 226));
  Limb(c, {tx + 0.25f * s, fy + 2.0f}, {tx, fy - 0.1f * s}, 0.03f * s, 0.03f * s, Rgba::Bytes(240, 236, 226));
  c.Picture().PaintIn(int(tx - 0.5f * s) - 2, int(top - 0.2f * s) - 2, int(tx + 0.5f * s) + 3,
                      int(top + 0.2f * s) + 3, Shape::Ellipse(tx, top, 0.42f * s, 0.12f * s),
                      Rgba::Bytes(250, 246, 236));
  Place(c,
        {"teapot", 0.25f, tx + 0.05f * s, top + 0.02f * s, Stand::Ground, false, 0.0f, 2.0f, 0.0f, 0.0f, fy});
  Place(c, {"chair", 0.9f, 470.0f, 490.0f, Stand::Ground, true});
  Place(c, {"dog", 0.6f, 200.0f, 520.0f});
  PaintTree(c, TreeKind::Broad, 900.0f, 620.0f, 540.0f,
            {Rgba::Bytes(70, 110, 40), kWood, Rgba::Bytes(240, 140, 40)});
  Limb(c, {860.0f, 300.0f}, {700.0f, 260.0f}, 8.0f, 3.0f, kWood);
  // A string hangs from the branch at row 268 down to 300, above the lantern drawn at row 318 and
  // its glow at 322.
  Limb(c, {730.0f, 268.0f}, {730.0f, 300.0f}, 0.8f, 0.8f, Rgba::Bytes(60, 50, 40));
  Fly(c, "lantern", 40.0f, 730.0f, 318.0f, 0.0f);
  PaintGlow(c, 730.0f, 322.0f, 22.0f, Rgba::Bytes(255, 210, 130), 0.5f);
  PaintGrass(c, 420.0f, 620.0f, 60, kGrass);
  PaintVignette(c, 0.35f, Rgba::Bytes(30, 10, 30));
}

}  // namespace

namespace {

// One wallpaper's setup. eye is the horizon row that Horizon returns, and camera is the height
// used in the scenes' ground projections. light and haze go to the Canvas, and haze also fills the
// ground under every layer. paint draws the scene.
struct Composition {
  const char* title;
  float eye;
  float camera;
  SceneLight light;
  Rgba haze;
  void (*paint)(Canvas&);
};

// Built once on first call. Picture numbers are 1-based, so entry number − 1 is used; the list
// holds twenty entries in wallpaper order.
const std::vector<Composition>& Compositions() {
  static const std::vector<Composition> all = {
      {"Harbour at dusk", 300.0f, 3.5f, Light(255, 206, 176, -0.7f, 0.35f, 0.08f), Rgba::Bytes(200, 140, 150),
       Harbour},
      {"A village street", 250.0f, 4.0f, Light(255, 250, 236, 0.6f), Rgba::Bytes(206, 222, 236), Village},
      {"An orchard in autumn", 270.0f, 2.5f, Light(255, 228, 186, 0.7f), Rgba::Bytes(232, 212, 176), Orchard},
      {"A snowy lake", 290.0f, 3.0f, Light(236, 240, 255, -0.5f), Rgba::Bytes(222, 222, 238), SnowyLake},
      {"A lighthouse in a storm", 250.0f, 12.0f, Light(170, 178, 196, 0.5f, 0.3f, 0.08f),
       Rgba::Bytes(118, 126, 138), Storm},
      {"Moonrise over the pond", 330.0f, 2.5f, Light(130, 146, 200, -0.4f, 0.35f, 0.08f),
       Rgba::Bytes(40, 52, 90), Moonrise},
      {"A day at the beach", 250.0f, 3.0f, Light(255, 250, 240, 0.6f), Rgba::Bytes(200, 222, 236), Beach},
      {"A farm in summer", 260.0f, 3.0f, Light(255, 248, 230, -0.5f), Rgba::Bytes(206, 220, 232), Farm},
      {"The castle on the hill", 320.0f, 2.5f, Light(255, 236, 206, 0.5f), Rgba::Bytes(222, 210, 204),
       Castle},
      {"A tropical lagoon", 280.0f, 2.5f, Light(255, 250, 236, 0.6f), Rgba::Bytes(200, 230, 236), Tropics},
      {"Camp by the lake", 300.0f, 1.8f, Light(230, 186, 196, -0.6f, 0.35f, 0.08f),
       Rgba::Bytes(150, 120, 150), Camp},
      {"A balloon over the valley", 170.0f, 120.0f, Light(255, 248, 230, -0.5f), Rgba::Bytes(200, 214, 230),
       Valley},
      {"A winter village at dusk", 280.0f, 3.5f, Light(206, 210, 240, 0.5f, 0.3f, 0.08f),
       Rgba::Bytes(150, 160, 200), WinterVillage},
      {"A meadow in spring", 320.0f, 1.6f, Light(255, 252, 240, 0.6f), Rgba::Bytes(210, 226, 240), Meadow},
      {"A picnic by the river", 290.0f, 2.2f, Light(255, 248, 226, -0.6f), Rgba::Bytes(214, 224, 234),
       Picnic},
      {"Swans at sunset", 300.0f, 2.0f, Light(255, 200, 170, 0.7f, 0.35f, 0.08f), Rgba::Bytes(220, 150, 140),
       Swans},
      {"A starry night", 318.0f, 1.5f, Light(110, 126, 180, 0.4f, 0.3f, 0.1f), Rgba::Bytes(30, 40, 80),
       StarryNight},
      {"Harvest time", 280.0f, 3.0f, Light(255, 228, 186, -0.6f), Rgba::Bytes(232, 214, 186), Harvest},
      {"A rainy harbour", 280.0f, 5.0f, Light(170, 178, 192, 0.4f), Rgba::Bytes(140, 148, 158), RainyHarbour},
      {"A summer evening in the garden", 300.0f, 1.7f, Light(255, 214, 176, -0.7f, 0.35f, 0.08f),
       Rgba::Bytes(230, 190, 170), Garden},
  };
  return all;
}

}  // namespace

std::string WallpaperPictures::TwoDigits(int number) {
  // Pads single digits to two: 7 gives "07" and 12 stays "12". Files of pictures 1 to 9 then sort
  // before 10.
  return (number < 10 ? "0" : "") + std::to_string(number);
}

std::string WallpaperPictures::Title(int number) {
  // at throws std::out_of_range for a number outside the table, including 0, rather than reading
  // past the list.
  return Compositions().at(size_t(number - 1)).title;
}

float WallpaperPictures::Horizon(int number) {
  return Compositions().at(size_t(number - 1)).eye;
}

Raster WallpaperPictures::Picture(int number, std::vector<Box>* boxes) {
  const Composition& composition = Compositions().at(size_t(number - 1));
  // The seed is kSeed + 131·number, so the same number always paints the same picture. Boxes are
  // handed to the Canvas, which scenes reach through Place and related calls.
  Canvas canvas(kWideWidth, kWideHeight, kSeed + unsigned(number) * 131u, composition.eye, composition.camera,
                composition.light, composition.haze, boxes);
  // A ground of the air's colour under everything, so that no seam
  // between two painted layers shows through to nothing.
  canvas.Picture().Paint([](float, float) { return 1.0f; }, composition.haze.WithAlpha(1.0f));
  // Runs the scene's painting function on the prepared canvas. Its calls go on in order over the
  // haze ground.
  composition.paint(canvas);
  return canvas.Picture();
}

bool WallpaperPictures::Generate(const GeneratorSettings&, Staging& staging, Report& report) {
  try {
    for (int number = 1; number <= kCount; ++number) {
      // Each picture is painted once and then reduced twice, so the three files are the same scene
      // at three sizes.
      const Raster picture = Picture(number);
      const std::string nn = TwoDigits(number);
      // The || stops at the first failed save: the remaining files for that number are skipped and
      // Generate returns false at once, leaving earlier pictures saved.
      if (!staging.SaveJpg("images/wallpapers/wallpaper_" + nn + "_wide.jpg", picture, report) ||
          !staging.SaveJpg("images/wallpapers/wall_" + nn + "_thumb.jpg", picture.Reduced(kThumbFactor),
                           report) ||
          !staging.SaveJpg("images/wallpapers/thumb_wlp_" + nn + "_wide.jpg", picture.Reduced(kAwardFactor),
                           report)) {
        return false;
      }
    }
  } catch (const std::exception& e) {
    // Turns a throw from painting or from at() into a report error naming the wallpapers, and
    // returns false instead of letting it escape.
    report.Error(std::string("the wallpapers: ") + e.what());
    return false;
  }
  return true;
}

}  // namespace Datagen
