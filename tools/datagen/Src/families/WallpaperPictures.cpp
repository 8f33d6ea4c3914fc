#include "families/WallpaperPictures.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <vector>

#include "Report.h"
#include "Staging.h"
#include "clipart/ClipArt.h"
#include "clipart/ObjectCatalog.h"
#include "clipart/Painting.h"
#include "draw/Raster.h"
#include "draw/Shape.h"

namespace Datagen {

namespace {

constexpr unsigned kSeed = 0x3A11;
constexpr float kW = float(WallpaperPictures::kWideWidth);
constexpr float kH = float(WallpaperPictures::kWideHeight);

enum class Water { None, Lake, Sea };
enum class Weather { Clear, Rain, Snow };

// The painted setting a wallpaper's drawings stand in.
struct Setting {
  int theme;  // Painting::Theme
  Water water = Water::None;
  Weather weather = Weather::Clear;
  bool storm = false;     // a low grey sky over everything
  bool path = false;      // a path winding from the foot of the picture to pathEnd
  float pathEnd = 0.5f;   // where the path meets the horizon, of the width
  float horizon = -1.0f;  // of the height; the theme's when negative
  float shore = 0.0f;     // Sea: where the near shore starts, of the height
};

enum class Stand { Ground, Water, Air, Rock };  // Rock: on a rocky islet in the water

// A drawing of the library placed by hand: fitted to a square box of size
// pixels, its middle at x and its foot at foot (pixels of the 960 x 600
// picture), turned by degrees.
struct Placed {
  const char* drawing;  // an id of the object list or the scenery, or a file of the library
  float size;
  float x;
  float foot;
  Stand stand = Stand::Ground;
  bool flip = false;
  float degrees = 0.0f;
};

struct Composition {
  const char* title;
  Setting setting;
  std::vector<Placed> drawings;  // back to front
};

// Twenty scenes, each composed on its own: one subject, a few things that
// belong with it, and room to breathe at the edges.
const std::vector<Composition>& Compositions() {
  using S = Stand;
  static const std::vector<Composition> all = {
      {"Harbour at dusk",
       {1, Water::Sea, Weather::Clear, false, false, 0.5f, 0.5f, 0.8f},
       {{"buildings/lighthouse_matthew_gates_.svg", 210, 820, 350, S::Rock},
        {"transportation/boating/boat_jarno_vasamaa1.svg", 90, 200, 335, S::Water},
        {"transportation/boating/boat_jarno_vasamaa_.svg", 230, 480, 420, S::Water},
        {"seagull", 44, 640, 150, S::Air, true},
        {"buildings/homes/home5.svg", 150, 130, 575}}},
      {"A village street",
       {0, Water::None, Weather::Clear, false, true, 0.53f, 0.47f},
       {{"buildings/school_country__abiclipa_01.svg", 230, 760, 330},
        {"house_yellow", 210, 200, 380},
        {"buildings/homes/home3.svg", 170, 390, 345},
        {"house_red", 130, 610, 330},
        {"fir", 190, 850, 400},
        {"cat", 70, 560, 550, S::Ground, true}}},
      {"An orchard in autumn",
       {2, Water::None, Weather::Clear, false, false, 0.5f, 0.45f},
       {{"plants/trees/evergreen/tree_02.svg", 180, 800, 330},
        {"plants/trees/cartoon_tree_01.svg", 220, 560, 380},
        {"fruit_tree", 330, 230, 500},
        {"wheelbarrow", 90, 470, 520, S::Ground, true},
        {"basket", 56, 345, 540},
        {"pumpkin", 60, 700, 555}}},
      {"A snowy lake",
       {4, Water::Lake, Weather::Snow, false, false, 0.5f, 0.44f},
       {{"buildings/homes/home0.svg", 170, 270, 420},
        {"plants/trees/evergreen/tree_02.svg", 210, 80, 440},
        {"fir", 260, 810, 470},
        {"recreation/holiday/snowman_01.svg", 140, 620, 530},
        {"sledge", 70, 450, 545}}},
      {"A lighthouse in a storm",
       {3, Water::Sea, Weather::Rain, true, false, 0.5f, 0.46f, 0.86f},
       {{"buildings/lighthouse_matthew_gates_.svg", 330, 720, 470, S::Rock},
        {"transportation/boating/sailboat_illustration.svg", 120, 250, 420, S::Water, false, -12.0f},
        {"seagull", 40, 430, 170, S::Air}}},
      {"Moonrise over the pond",
       {3, Water::Lake, Weather::Clear, false, false, 0.5f, 0.5f},
       {{"fir", 260, 150, 460},
        {"rabbit", 60, 420, 520, S::Ground, true},
        {"cabin", 170, 640, 430},
        {"owl", 90, 860, 560}}},
      {"A day at the beach",
       {5, Water::Sea, Weather::Clear, false, false, 0.5f, 0.42f, 0.62f},
       {{"transportation/boating/boat_jarno_vasamaa1.svg", 90, 300, 330, S::Water, true},
        {"dolphin", 70, 130, 345, S::Water},
        {"palm", 320, 820, 530},
        {"umbrella", 160, 560, 520},
        {"beach_ball", 54, 360, 545}}},
      {"A farm in summer",
       {0, Water::None, Weather::Clear, false, true, 0.3f, 0.45f},
       {{"buildings/homes/home6.svg", 180, 260, 320},
        {"fruit_tree", 180, 460, 340},
        {"horse", 150, 640, 460, S::Ground, true},
        {"sheep", 80, 830, 500},
        {"rooster", 70, 140, 540}}},
      {"The castle on the hill",
       {1, Water::None, Weather::Clear, false, true, 0.62f, 0.52f},
       {{"buildings/ch_teau-fort_01.svg", 230, 620, 330},
        {"balloon", 80, 220, 170, S::Air},
        {"horse", 140, 240, 520},
        {"plants/trees/evergreen/plain_tree_01.svg", 180, 880, 480}}},
      {"A tropical shore",
       {5, Water::Sea, Weather::Clear, false, false, 0.5f, 0.48f, 0.7f},
       {{"buildings/homes/home4.svg", 170, 640, 470},
        {"palm", 300, 150, 520},
        {"transportation/boating/sailboat_illustration.svg", 110, 380, 370, S::Water},
        {"flamingo", 110, 850, 545, S::Ground, true}}},
      {"Camp by the lake",
       {1, Water::Lake, Weather::Clear, false, false, 0.5f, 0.48f},
       {{"tent", 150, 430, 460},
        {"fir", 250, 150, 470},
        {"bicycle", 110, 660, 500, S::Ground, true},
        {"guitar", 80, 560, 530}}},
      {"A balloon over the valley",
       {0, Water::Lake, Weather::Clear, false, false, 0.5f, 0.58f},
       {{"balloon", 130, 300, 230, S::Air},
        {"aeroplane", 60, 620, 120, S::Air, true},
        {"house_green", 80, 640, 384},
        {"fir", 120, 820, 388},
        {"sheep", 90, 200, 550, S::Ground, true}}},
      {"A winter village",
       {4, Water::None, Weather::Snow, false, true, 0.5f, 0.45f},
       {{"buildings/homes/home9.svg", 160, 220, 340},
        {"buildings/homes/home0.svg", 150, 720, 345},
        {"plants/trees/christmas_tree_mo_01.svg", 170, 480, 400},
        {"sledge", 80, 300, 540, S::Ground, true},
        {"recreation/holiday/snowman_01.svg", 120, 800, 545}}},
      {"A meadow in spring",
       {0, Water::None, Weather::Clear, false, false, 0.5f, 0.5f},
       {{"plants/trees/cartoon_tree_01.svg", 300, 700, 470},
        {"tulips", 90, 250, 520},
        {"rabbit", 70, 460, 530, S::Ground, true},
        {"butterfly", 44, 330, 320, S::Air},
        {"bee", 28, 560, 360, S::Air}}},
      {"A seaside town",
       {5, Water::Sea, Weather::Clear, false, false, 0.5f, 0.46f, 0.7f},
       {{"house_yellow", 170, 690, 440},
        {"buildings/homes/home5.svg", 120, 860, 430},
        {"transportation/boating/boat_jarno_vasamaa_.svg", 180, 300, 390, S::Water},
        {"seagull", 40, 520, 190, S::Air},
        {"bicycle", 90, 520, 545}}},
      {"Swans at sunset",
       {1, Water::Lake, Weather::Clear, false, false, 0.5f, 0.5f},
       {{"house_green", 80, 200, 336},
        {"swan", 100, 400, 392, S::Water},
        {"plants/trees/evergreen/tree_02.svg", 220, 840, 450},
        {"frog", 50, 620, 520}}},
      {"A starry night",
       {3, Water::None, Weather::Clear, false, true, 0.4f, 0.55f},
       {{"buildings/school_country__abiclipa_01.svg", 220, 560, 360},
        {"plants/trees/evergreen/plain_tree_01.svg", 160, 780, 370},
        {"owl", 90, 160, 550},
        {"cat", 74, 360, 556}}},
      {"An autumn afternoon",
       {2, Water::Lake, Weather::Clear, false, false, 0.5f, 0.45f},
       {{"house_red", 90, 660, 298},
        {"plants/trees/cartoon_tree_01.svg", 260, 170, 490},
        {"tractor", 130, 700, 520, S::Ground, true},
        {"pumpkin", 64, 400, 545}}},
      {"A rainy harbour",
       {4, Water::Sea, Weather::Rain, true, false, 0.5f, 0.45f, 0.78f},
       {{"buildings/homes/home9.svg", 140, 160, 560},
        {"transportation/boating/boat_jarno_vasamaa_.svg", 190, 560, 410, S::Water, true},
        {"buildings/lighthouse_matthew_gates_.svg", 150, 860, 335, S::Rock}}},
      {"A summer evening in the garden",
       {1, Water::None, Weather::Clear, false, false, 0.5f, 0.5f},
       {{"house_green", 200, 300, 380},
        {"fruit_tree", 220, 720, 420},
        {"flower_pot", 70, 140, 540},
        {"wagon", 90, 520, 545, S::Ground, true},
        {"butterfly", 40, 590, 250, S::Air, true}}},
  };
  return all;
}

std::string FileOf(const char* drawing) {
  const std::string name = drawing;
  if (name.find('/') != std::string::npos) return name;
  return ObjectCatalog::Get(name).file;
}

Raster Flipped(const Raster& drawing) {
  Raster flipped(drawing.Width(), drawing.Height());
  for (int y = 0; y < drawing.Height(); ++y) {
    for (int x = 0; x < drawing.Width(); ++x) flipped.Blend(x, y, drawing.At(drawing.Width() - 1 - x, y));
  }
  return flipped;
}

// The drawing upside down, faded and tinted like the water it lies on,
// down to rows below its foot (where the water ends).
Raster Reflection(const Raster& drawing, const Rgba& water, int rows) {
  Raster mirrored(drawing.Width(), std::clamp(rows, 1, std::max(1, drawing.Height())));
  const float h = float(std::max(1, drawing.Height()));
  for (int y = 0; y < mirrored.Height(); ++y) {
    const float fade = 0.45f * (1.0f - float(y) / h);
    for (int x = 0; x < drawing.Width(); ++x) {
      Rgba c = drawing.At(x, drawing.Height() - 1 - y);
      if (c.a <= 0.0f) continue;
      c = c.Mix(water.WithAlpha(c.a), 0.45f);
      mirrored.Blend(x, y, c.WithAlpha(c.a * fade));
    }
  }
  return mirrored;
}

// The open sea from the horizon to the shore, lighter towards the horizon,
// with long flat ripples.
void PaintSea(Scene& scene, float top, float shore, const PaintingTheme& theme) {
  const ValueNoise& noise = scene.Noise();
  scene.Picture().PaintIn(
      0, int(top), scene.Width(), int(shore) + 2, [=](float, float y) { return Clamp01(y - top + 0.5f); },
      [=, &noise](float x, float y) {
        const float depth = Clamp01((y - top) / std::max(1.0f, shore - top));
        const float ripple = noise.Fractal(x / 90.0f, y / (1.5f + 4.0f * depth), 3) - 0.5f;
        const Rgba base = theme.waterShallow.Mix(theme.waterDeep, std::sqrt(depth));
        // The sky's light along the horizon.
        const float glint = std::exp(-(y - top) / 14.0f) * 0.35f;
        return base.Shade(ripple * 0.22f).Mix(theme.skyLow, glint);
      });
}

// A path of packed earth from the middle of the picture's foot to the
// horizon, narrowing and bending as it goes.
void PaintPath(Scene& scene, float groundTop, float end, const PaintingTheme& theme) {
  const float h = kH;
  const Rgba near = theme.groundNear.Mix(Rgba::Bytes(200, 176, 128), 0.55f);
  const Rgba far = theme.groundFar.Mix(Rgba::Bytes(214, 194, 150), 0.45f);
  const ValueNoise& noise = scene.Noise();
  scene.Picture().PaintIn(
      0, int(groundTop), scene.Width(), scene.Height(),
      [=](float x, float y) {
        const float t = Clamp01((y - groundTop) / (h - groundTop));
        const float middle = kW * (end + (0.5f - end) * t * t) + 40.0f * std::sin(t * 3.0f) * t;
        const float half = 6.0f + 150.0f * t * t;
        return Clamp01(half - std::fabs(x - middle) + 0.5f) * Clamp01((y - groundTop) * 0.3f);
      },
      [=, &noise](float x, float y) {
        const float t = Clamp01((y - groundTop) / (h - groundTop));
        return far.Mix(near, t).Shade((noise.Fractal(x / 6.0f, y / 3.0f, 3) - 0.5f) * 0.25f);
      });
}

// Heavy clouds rolling over the sky, down to the horizon.
void PaintStorm(Scene& scene, float horizon) {
  const ValueNoise& noise = scene.Noise();
  scene.Picture().PaintIn(
      0, 0, scene.Width(), int(horizon) + 1, [](float, float) { return 1.0f; },
      [&noise, horizon](float x, float y) {
        const float cloud = noise.Fractal(x / 140.0f + 3.0f, y / 36.0f, 5);
        const float low = Clamp01(1.0f - y / horizon);
        return Rgba::Bytes(28, 32, 42)
            .Mix(Rgba::Bytes(120, 128, 140), Clamp01((cloud - 0.3f) * 1.8f))
            .WithAlpha(0.8f * std::sqrt(low));
      });
}

void PaintWeather(Scene& scene, Weather weather) {
  Raster& picture = scene.Picture();
  Rng& rng = scene.Random();
  if (weather == Weather::Rain) {
    for (int i = 0; i < 900; ++i) {
      const float x = rng.Range(-40.0f, kW);
      const float y = rng.Range(-20.0f, kH);
      const float length = rng.Range(10.0f, 22.0f);
      picture.PaintIn(int(x) - 2, int(y) - 2, int(x + length * 0.3f) + 3, int(y + length) + 3,
                      Shape::Tapered({x, y}, {x + length * 0.25f, y + length}, 0.5f, 0.7f),
                      Rgba::Bytes(210, 220, 236, 70));
    }
  } else if (weather == Weather::Snow) {
    for (int i = 0; i < 500; ++i) {
      const float x = rng.Upto(kW);
      const float y = rng.Upto(kH);
      const float r = rng.Range(0.8f, 2.4f);
      picture.PaintIn(int(x - r) - 1, int(y - r) - 1, int(x + r) + 2, int(y + r) + 2, Shape::Circle(x, y, r),
                      Rgba::Bytes(255, 255, 255, 200));
    }
  }
}

void Place(Scene& scene, const Placed& placed, const PaintingTheme& theme, float waterBottom,
           std::vector<WallpaperPictures::Box>* boxes) {
  const int size = int(placed.size);
  Raster drawing = scene.Lit(ClipArt::Fit(FileOf(placed.drawing), size, size, placed.degrees));
  if (placed.flip) drawing = Flipped(drawing);
  const float shadow = placed.stand == Stand::Ground ? 0.3f : 0.0f;
  if (placed.stand == Stand::Rock) {
    // Boulders heaped round its foot, the largest in the middle.
    const float half = std::max(float(drawing.Width()) * 1.3f, placed.size * 0.38f);
    const Rgba rock = theme.hillsFar.Mix(Rgba::Bytes(96, 90, 84), 0.6f);
    Rng& rng = scene.Random();
    for (int i = 0; i < 9; ++i) {
      const float t = (float(i) + 0.5f) / 9.0f * 2.0f - 1.0f;
      const float rx = half * (0.42f - 0.22f * std::fabs(t)) * rng.Range(0.8f, 1.1f);
      const float ry = rx * rng.Range(0.45f, 0.6f);
      scene.Stone(placed.x + t * half * 0.8f, placed.foot + 6.0f - ry * 0.5f + std::fabs(t) * 8.0f, rx, ry,
                  rock.Shade(rng.Range(-0.15f, 0.1f)));
    }
  }
  if (placed.stand == Stand::Water) {
    // The hull sits a little in the water, its picture mirrored below.
    const Raster reflection = Reflection(drawing, theme.waterDeep, int(waterBottom - placed.foot) + 2);
    scene.Bake(reflection, int(std::lround(placed.x - drawing.Width() * 0.5f)),
               int(std::lround(placed.foot)) - 2);
  }
  const Corner corner = scene.Stand(drawing, placed.x, placed.foot, shadow);
  if (boxes)
    boxes->push_back({FileOf(placed.drawing), corner.x, corner.y, drawing.Width(), drawing.Height()});
}

}  // namespace

std::string WallpaperPictures::TwoDigits(int number) {
  return (number < 10 ? "0" : "") + std::to_string(number);
}

std::string WallpaperPictures::Title(int number) {
  return Compositions().at(size_t(number - 1)).title;
}

Raster WallpaperPictures::Picture(int number, std::vector<Box>* boxes) {
  const Composition& composition = Compositions().at(size_t(number - 1));
  const Setting& setting = composition.setting;
  PaintingTheme theme = Painting::Theme(setting.theme);
  if (setting.horizon > 0.0f) theme.horizon = setting.horizon;
  if (setting.storm) {
    theme.sun = false;
    theme.skyTop = Rgba::Bytes(46, 52, 66);
    theme.skyLow = Rgba::Bytes(120, 128, 140);
    theme.light.ambient = Rgba::Bytes(170, 180, 196);
  }
  theme.water = setting.water == Water::Lake;
  Scene scene(kWideWidth, kWideHeight, kSeed + unsigned(number) * 131u, theme.light);
  float groundTop = 0.0f;
  if (setting.water == Water::Sea) {
    // Sky, far hills low on the horizon, the sea, and the near shore.
    const float horizon = kH * theme.horizon;
    scene.PaintSky(horizon + kH * 0.02f, theme.skyTop, theme.skyLow, theme.clouds && !setting.storm);
    scene.PaintHills(horizon - kH * 0.01f, kH * 0.04f, theme.hillsFar, kW * 0.2f, 0.12f);
    const float shore = kH * setting.shore;
    PaintSea(scene, horizon, shore, theme);
    scene.PaintGround(shore, theme.groundFar, theme.groundNear, 0.3f);
    groundTop = shore;
  } else {
    Scene painted =
        Painting::Landscape(kWideWidth, kWideHeight, kSeed + unsigned(number) * 131u, theme, &groundTop);
    scene = std::move(painted);
  }
  if (setting.storm) PaintStorm(scene, kH * theme.horizon);
  if (setting.path) PaintPath(scene, groundTop, setting.pathEnd, theme);
  for (const Placed& placed : composition.drawings) Place(scene, placed, theme, groundTop, boxes);
  PaintWeather(scene, setting.weather);
  return scene.Picture();
}

bool WallpaperPictures::Generate(const GeneratorSettings&, Staging& staging, Report& report) {
  try {
    for (int number = 1; number <= kCount; ++number) {
      const Raster picture = Picture(number);
      const std::string nn = TwoDigits(number);
      if (!staging.SaveJpg("images/wallpapers/wallpaper_" + nn + "_wide.jpg", picture, report) ||
          !staging.SaveJpg("images/wallpapers/wall_" + nn + "_thumb.jpg", picture.Reduced(kThumbFactor),
                           report) ||
          !staging.SaveJpg("images/wallpapers/thumb_wlp_" + nn + "_wide.jpg", picture.Reduced(kAwardFactor),
                           report)) {
        return false;
      }
    }
  } catch (const std::exception& e) {
    report.Error(std::string("the wallpapers: ") + e.what());
    return false;
  }
  return true;
}

}  // namespace Datagen
