#pragma once
// The Seek levels, pictures and files:
// - per level ("levels/d1_seek", "levels/d2_seek", "levels/d3_seek_grey",
//   "levels/d3_seek_dark"):
//   "scene.png" (630 x 600), a scene built of a painted landscape, clip-art
//   houses, trees and a clutter of objects that are never asked for, with
//   grass, reeds, stones, planks and bushes in front; one "obj_<id>.png" per
//   object to find, rendered from the clip art at 34 to 64 px, some turned,
//   lit like the scene and cut where the scene's foreground stands in front
//   of it (so a click on the grass over it is no find); and the level's
//   "level.xml" and "asset.xml";
// - "levels/d3_seek_grey/alpha.png" (630 x 600; clear over the sky band,
//   its red byte carrying the same alpha), "sky.png" (1824 x 160 clouds)
//   and "sky_grey.png", and "bird.png" (the bird that crosses the sky);
// - "images/seek/light.png" (512 x 512, dark enough to hide the scene, with
//   a clear centre), "images/seek/list_panel.png" (170 x 600) and
//   "images/seek/frame.png" (630 x 600, a border clear inside).
#include <string>
#include <vector>

#include "AssetFamily.h"

namespace Datagen {

class Raster;

class SeekPictures : public AssetFamily {
 public:
  // What stands in front of an object in its scene.
  enum class Cover { None, Grass, Reeds, Stone, Plank, Bush };
  struct Hidden {
    const char* id;    // in the object list
    const char* flag;  // its class in the level file
    int box;           // rendered to fit box x box
    float degrees;     // turned by
    Cover cover;
  };
  enum class Theme { Farm, Lake, Night, Meadow };
  struct Level {
    const char* folder;  // "levels/d2_seek"
    unsigned seed;
    Theme theme;
    bool listLeft;
    const char* mode;  // the level file's display mode
    std::vector<Hidden> hidden;
    std::vector<const char*> clutter;  // drawn into the scene, never asked for
  };

  static constexpr int kSceneWidth = 630;
  static constexpr int kSceneHeight = 600;

  static const std::vector<Level>& Levels();

  std::string Name() const override { return "the Seek level pictures"; }
  bool Generate(const GeneratorSettings& settings, Staging& staging, Report& report) override;
};

}  // namespace Datagen
