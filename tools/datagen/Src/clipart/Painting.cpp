/*
 * Builds whole painted pictures from a fixed set of themes. Theme picks a palette and a light from
 * a table indexed by ThemeName. Landscape creates a Scene from a theme and paints it back to
 * front: sky, then stars, sun or moon, far and near hills, an optional pond and the ground, each
 * layer over the last. It also reports where the ground starts. Put then stands one catalog
 * drawing in such a scene, sized, placed and lit from the scene, so drawings put later cover
 * earlier ones.
 */
#include "clipart/Painting.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <string>

#include "clipart/ClipArt.h"
#include "clipart/ObjectCatalog.h"
#include "draw/Shape.h"

namespace Datagen {

// Returns a copy of the table entry. Fields a theme leaves out keep PaintingTheme's defaults:
// clouds and sun on, stars and water off, water colours empty.
PaintingTheme Painting::Theme(ThemeName name) {
  // In the order of ThemeName.
  static const PaintingTheme kThemes[] = {
      // A summer day by the lake.
      {.skyTop = Rgba::Bytes(70, 128, 204),
       .skyLow = Rgba::Bytes(222, 234, 242),
       .hillsFar = Rgba::Bytes(124, 144, 180),
       .hillsNear = Rgba::Bytes(90, 140, 74),
       .groundFar = Rgba::Bytes(132, 174, 80),
       .groundNear = Rgba::Bytes(76, 126, 46),
       .horizon = 0.42f,
       .water = true,
       .waterDeep = Rgba::Bytes(50, 96, 150),
       .waterShallow = Rgba::Bytes(150, 196, 222),
       .light = SceneLight{Rgba::Bytes(255, 250, 236), 0.6f, 0.3f, 0.05f}},
      // A warm evening.
      {.skyTop = Rgba::Bytes(60, 60, 130),
       .skyLow = Rgba::Bytes(252, 176, 110),
       .hillsFar = Rgba::Bytes(120, 90, 130),
       .hillsNear = Rgba::Bytes(96, 100, 60),
       .groundFar = Rgba::Bytes(150, 140, 70),
       .groundNear = Rgba::Bytes(90, 84, 40),
       .horizon = 0.5f,
       .light = SceneLight{Rgba::Bytes(255, 214, 170), -0.7f, 0.35f, 0.08f}},
      // Autumn.
      {.skyTop = Rgba::Bytes(96, 150, 210),
       .skyLow = Rgba::Bytes(240, 222, 190),
       .hillsFar = Rgba::Bytes(150, 120, 140),
       .hillsNear = Rgba::Bytes(170, 110, 50),
       .groundFar = Rgba::Bytes(190, 150, 70),
       .groundNear = Rgba::Bytes(130, 90, 40),
       .horizon = 0.46f,
       .water = true,
       .waterDeep = Rgba::Bytes(60, 90, 120),
       .waterShallow = Rgba::Bytes(170, 190, 200),
       .light = SceneLight{Rgba::Bytes(255, 236, 206), 0.5f, 0.3f, 0.06f}},
      // A moonlit night.
      {.skyTop = Rgba::Bytes(8, 14, 40),
       .skyLow = Rgba::Bytes(40, 56, 104),
       .clouds = false,
       .sun = false,
       .stars = true,
       .hillsFar = Rgba::Bytes(30, 40, 74),
       .hillsNear = Rgba::Bytes(24, 50, 44),
       .groundFar = Rgba::Bytes(40, 66, 54),
       .groundNear = Rgba::Bytes(20, 36, 30),
       .horizon = 0.48f,
       .water = true,
       .waterDeep = Rgba::Bytes(14, 24, 54),
       .waterShallow = Rgba::Bytes(60, 80, 130),
       .light = SceneLight{Rgba::Bytes(130, 146, 200), 0.5f, 0.3f, 0.08f}},
      // Winter.
      {.skyTop = Rgba::Bytes(120, 160, 210),
       .skyLow = Rgba::Bytes(236, 240, 248),
       .hillsFar = Rgba::Bytes(170, 184, 210),
       .hillsNear = Rgba::Bytes(210, 220, 232),
       .groundFar = Rgba::Bytes(240, 244, 250),
       .groundNear = Rgba::Bytes(206, 216, 232),
       .horizon = 0.44f,
       .water = true,
       .waterDeep = Rgba::Bytes(90, 130, 170),
       .waterShallow = Rgba::Bytes(190, 214, 236),
       .light = SceneLight{Rgba::Bytes(246, 250, 255), -0.5f, 0.3f, 0.05f}},
      // Spring by the sea.
      {.skyTop = Rgba::Bytes(90, 160, 226),
       .skyLow = Rgba::Bytes(230, 240, 236),
       .hillsFar = Rgba::Bytes(110, 160, 190),
       .hillsNear = Rgba::Bytes(120, 170, 90),
       .groundFar = Rgba::Bytes(214, 200, 150),
       .groundNear = Rgba::Bytes(190, 170, 110),
       .horizon = 0.4f,
       .water = true,
       .waterDeep = Rgba::Bytes(30, 100, 150),
       .waterShallow = Rgba::Bytes(110, 190, 210),
       .light = SceneLight{Rgba::Bytes(255, 252, 240), -0.6f, 0.3f, 0.05f}},
      // A harbour at dawn: a rose sky over the sea, sand in front.
      {.skyTop = Rgba::Bytes(96, 104, 170),
       .skyLow = Rgba::Bytes(250, 196, 166),
       .hillsFar = Rgba::Bytes(150, 134, 168),
       .hillsNear = Rgba::Bytes(112, 146, 118),
       .groundFar = Rgba::Bytes(226, 204, 160),
       .groundNear = Rgba::Bytes(198, 168, 116),
       .horizon = 0.4f,
       .water = true,
       .waterDeep = Rgba::Bytes(58, 96, 150),
       .waterShallow = Rgba::Bytes(236, 184, 170),
       .light = SceneLight{Rgba::Bytes(255, 236, 222), -0.6f, 0.3f, 0.06f}},
      // Harvest time: golden fields under a high sky, no water.
      {.skyTop = Rgba::Bytes(104, 156, 214),
       .skyLow = Rgba::Bytes(246, 232, 196),
       .hillsFar = Rgba::Bytes(168, 150, 128),
       .hillsNear = Rgba::Bytes(150, 142, 62),
       .groundFar = Rgba::Bytes(220, 184, 84),
       .groundNear = Rgba::Bytes(168, 126, 48),
       .horizon = 0.4f,
       .light = SceneLight{Rgba::Bytes(255, 242, 212), 0.5f, 0.3f, 0.05f}},
      // A spring garden after rain: a fresh sky, a pond, young green.
      {.skyTop = Rgba::Bytes(120, 150, 200),
       .skyLow = Rgba::Bytes(232, 226, 236),
       .hillsFar = Rgba::Bytes(150, 160, 196),
       .hillsNear = Rgba::Bytes(118, 170, 104),
       .groundFar = Rgba::Bytes(164, 206, 106),
       .groundNear = Rgba::Bytes(92, 150, 70),
       .horizon = 0.47f,
       .water = true,
       .waterDeep = Rgba::Bytes(70, 120, 156),
       .waterShallow = Rgba::Bytes(190, 214, 226),
       .light = SceneLight{Rgba::Bytes(250, 252, 246), 0.4f, 0.25f, 0.06f}},
      // A tropical island: a deep blue sky, a turquoise lagoon, warm sand.
      {.skyTop = Rgba::Bytes(40, 120, 210),
       .skyLow = Rgba::Bytes(250, 228, 184),
       .hillsFar = Rgba::Bytes(196, 170, 128),
       .hillsNear = Rgba::Bytes(96, 156, 84),
       .groundFar = Rgba::Bytes(240, 210, 146),
       .groundNear = Rgba::Bytes(214, 176, 108),
       .horizon = 0.36f,
       .water = true,
       .waterDeep = Rgba::Bytes(20, 118, 160),
       .waterShallow = Rgba::Bytes(96, 214, 210),
       .light = SceneLight{Rgba::Bytes(255, 248, 230), 0.6f, 0.35f, 0.04f}},
  };
  // Ties the table's length to ThemeName::Count, so adding a theme to one and not the other fails
  // to compile. The order of entries must still match the enum by hand, and name must not be
  // Count, which would index past the table.
  static_assert(std::size(kThemes) == size_t(ThemeName::Count));
  return kThemes[size_t(name)];
}

Scene Painting::Landscape(int width, int height, unsigned seed, const PaintingTheme& theme,
                          float* groundTop) {
  // The scene's noise and random sequence both come from seed, and every random choice below draws
  // from scene.Random(), so the order of these steps decides which numbers each step gets.
  Scene scene(width, height, seed, theme.light);
  const float w = float(width);
  const float h = float(height);
  const float horizon = h * theme.horizon;
  // Both the sky's paint and its gradient run 10% of the height past the horizon, so sky lies
  // under the hills wherever their ridges dip below the horizon.
  scene.PaintSky(horizon + h * 0.1f, theme.skyTop, theme.skyLow, theme.clouds);
  if (theme.stars) {
    // One star per 2500 square pixels, all above the horizon: 800 by 600 gives 192.
    for (int i = 0; i < int(w * h / 2500.0f); ++i) {
      const float x = scene.Random().Upto(w);
      const float y = scene.Random().Upto(horizon);
      const float r = scene.Random().Range(0.6f, 1.4f);
      scene.Picture().PaintIn(int(x) - 2, int(y) - 2, int(x) + 3, int(y) + 3, Shape::Circle(x, y, r),
                              Rgba::Bytes(250, 248, 220, 220));
    }
  }
  if (theme.sun) {
    // The sun stands 60 to 85% across the picture and 25 to 45% of the way down to the horizon.
    const float sx = w * scene.Random().Range(0.6f, 0.85f);
    const float sy = horizon * scene.Random().Range(0.25f, 0.45f);
    const float r = h * 0.05f;
    // A soft glow goes down first, half opaque at the centre and fading straight to nothing at
    // four radii. At 600 pixels high, the radius is 30 and the glow reaches 120 pixels out.
    scene.Picture().PaintIn(
        int(sx - r * 4), int(sy - r * 4), int(sx + r * 4), int(sy + r * 4),
        [=](float x, float y) { return Clamp01(1.0f - std::hypot(x - sx, y - sy) / (r * 4.0f)) * 0.5f; },
        Rgba::Bytes(255, 240, 190));
    scene.Picture().PaintIn(int(sx - r) - 2, int(sy - r) - 2, int(sx + r) + 3, int(sy + r) + 3,
                            Shape::Circle(sx, sy, r), Rgba::Bytes(255, 248, 210));
  } else if (theme.stars) {
    // The moon appears only without a sun and with stars. It has a fixed place and takes nothing
    // from the random sequence.
    const float mx = w * 0.78f;
    const float my = horizon * 0.3f;
    const float r = h * 0.045f;
    scene.Picture().PaintIn(int(mx - r) - 2, int(my - r) - 2, int(mx + r) + 3, int(my + r) + 3,
                            Shape::Circle(mx, my, r), Rgba::Bytes(244, 240, 214));
  }
  // Far hills go first, then near ones over their lower part. The near range sits lower (3% below
  // the horizon against 4% above), rises half as high, has a shorter period and has more texture.
  scene.PaintHills(horizon - h * 0.04f, h * 0.1f, theme.hillsFar, w * 0.14f, 0.15f);
  scene.PaintHills(horizon + h * 0.03f, h * 0.05f, theme.hillsNear, w * 0.1f, 0.25f);
  float top = horizon + h * 0.07f;
  if (theme.water) {
    // The pond is centred 4% below the ground's top, with a half-width of three quarters of the
    // width, so it runs past both edges. The ground then starts 8% lower and covers the pond's
    // bottom. At 600 high with horizon 0.42: top 294, pond rows 285 to 351, ground from 342.
    scene.PaintPond(w * 0.5f, top + h * 0.04f, w * 0.75f, h * 0.055f, theme.waterDeep, theme.waterShallow);
    top += h * 0.08f;
  }
  scene.PaintGround(top, theme.groundFar, theme.groundNear, 0.3f);
  if (groundTop) *groundTop = top;
  return scene;
}

void Painting::Put(Scene& scene, const Feature& feature) {
  const float side = float(std::min(scene.Width(), scene.Height()));
  // The drawing's square box is feature.size of the picture's smaller side, at least 8 pixels: 800
  // by 600 gives 60 at size 0.1 and 8 at size 0.01.
  const int size = std::max(8, int(feature.size * side));
  // Get throws std::runtime_error for an id it does not know, before anything is painted.
  // Otherwise the drawing is fitted to the box and then lit by the scene's light.
  Raster drawing = scene.Lit(ClipArt::Fit(ObjectCatalog::Get(feature.id).file, size, size));
  if (feature.flip) drawing = drawing.Flipped();
  const float x = feature.x * float(scene.Width());
  const float foot = feature.foot * float(scene.Height());
  // x is the drawing's middle and foot its bottom edge, both as fractions of the picture; when on,
  // the shadow has strength 0.3.
  scene.Stand(drawing, x, foot, feature.shadow ? 0.3f : 0.0f);
}

}  // namespace Datagen
