#include "families/WallpaperPictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Report.h"
#include "Staging.h"
#include "clipart/Painting.h"
#include "draw/Raster.h"
#include "draw/Shape.h"
#include "draw/ValueNoise.h"

namespace Datagen {

namespace {

constexpr unsigned kSeed = 0x3A11;

// What may stand in a wallpaper: along the hills, on the ground, in the air.
const std::vector<const char*> kScenery = {"house_red",  "house_green", "house_yellow", "cabin", "hut",
                                           "lighthouse", "fir",         "fruit_tree",   "palm",  "tent"};
const std::vector<const char*> kGround = {
    "horse",  "sheep",       "pig",      "dog",        "cat",        "rabbit",   "rooster",    "elephant",
    "lion",   "tiger",       "kangaroo", "penguin",    "swan",       "flamingo", "owl",        "frog",
    "turkey", "walrus",      "bicycle",  "tractor",    "car",        "bus",      "motorbike",  "lorry",
    "wagon",  "wheelbarrow", "sledge",   "beach_ball", "teddy_bear", "pumpkin",  "flower_pot", "tulips",
    "basket", "umbrella",    "chair",    "mailbox",    "toy_train",  "drum",     "guitar",     "harp"};
const std::vector<const char*> kAir = {"balloon",   "aeroplane", "paper_plane",
                                       "butterfly", "dragonfly", "bee"};

const char* Pick(Rng& rng, const std::vector<const char*>& list) {
  return list[rng.Index(list.size())];
}

}  // namespace

std::string WallpaperPictures::TwoDigits(int number) {
  return (number < 10 ? "0" : "") + std::to_string(number);
}

Raster WallpaperPictures::Picture(int number) {
  float groundTop = 0.0f;
  const unsigned seed = kSeed + unsigned(number) * 131u;
  Scene scene = Painting::Landscape(kWideWidth, kWideHeight, seed, Painting::Theme(number - 1), &groundTop);
  const float top = groundTop / float(kWideHeight);
  // Scenery along the hills, a few things in the air and on the ground,
  // nearer ones lower and larger; none in the upper left, where the large
  // view's buttons are not, but the eye starts.
  const int scenery = 2 + number % 3;
  for (int i = 0; i < scenery; ++i) {
    const float x = (float(i) + scene.Random().Range(0.2f, 0.8f)) / float(scenery);
    Painting::Put(
        scene, Feature{Pick(scene.Random(), kScenery), scene.Random().Range(0.22f, 0.32f), x, top - 0.005f});
  }
  for (int i = 0; i < 1 + number % 2; ++i) {
    Painting::Put(scene, Feature{Pick(scene.Random(), kAir), scene.Random().Range(0.08f, 0.12f),
                                 scene.Random().Range(0.15f, 0.85f), scene.Random().Range(0.12f, top - 0.15f),
                                 i % 2 == 1, false});
  }
  const int things = 4 + number % 3;
  for (int i = 0; i < things; ++i) {
    const float depth = scene.Random().Range(0.15f, 1.0f);
    const float foot = top + (0.96f - top) * depth;
    const float x = (float(i) + scene.Random().Range(0.15f, 0.85f)) / float(things);
    Painting::Put(scene, Feature{Pick(scene.Random(), kGround), 0.14f + 0.16f * depth, x, foot,
                                 scene.Random().Int() % 2 == 0});
  }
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
