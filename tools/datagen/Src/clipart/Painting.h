#pragma once
// Whole pictures in the levels' style: a painted landscape of a theme (its
// sky, hills, water and ground, its light) with clip-art scenery standing
// in it.
#include <vector>

#include "clipart/Scene.h"

namespace Datagen {

struct PaintingTheme {
  Rgba skyTop, skyLow;
  bool clouds = true;
  bool sun = true;
  bool stars = false;
  Rgba hillsFar, hillsNear;
  Rgba groundFar, groundNear;
  float horizon = 0.45f;             // of the height: where the hills stand
  bool water = false;                // a lake between the hills and the ground
  Rgba waterDeep{}, waterShallow{};  // unused without water
  SceneLight light;
};

// The painter's set of themes.
enum class ThemeName {
  SummerLake,
  WarmEvening,
  Autumn,
  MoonlitNight,
  Winter,
  SpringBySea,
  DawnHarbour,
  Harvest,
  SpringGarden,
  TropicalIsland,
  Count
};

struct Feature {
  const char* id;  // in the object list or the scenery
  float size;      // of the picture's smaller side
  float x, foot;   // its middle and where it stands, in fractions of the picture
  bool flip = false;
  bool shadow = true;  // false for what flies
};

class Painting {
 public:
  static PaintingTheme Theme(ThemeName name);
  // The landscape of the theme at width x height; the ground's top in
  // pixels is where things may stand.
  static Scene Landscape(int width, int height, unsigned seed, const PaintingTheme& theme, float* groundTop);
  // A drawing standing in the scene, lit and with its shadow.
  static void Put(Scene& scene, const Feature& feature);
};

}  // namespace Datagen
