#pragma once
// The painted part of each Seek setting: walls, floors, shelves, tables,
// windows, sand and sea, laid out by the level's camera and surfaces so that
// what stands on a shelf stands on the painted shelf.
#include "clipart/Scene.h"
#include "families/SeekPictures.h"

namespace Datagen {

class SeekSettings {
 public:
  static SceneLight Light(SeekPictures::Setting setting);
  // The colour of a drift over an object's foot (sand, sawdust, dust).
  static Rgba Drift(SeekPictures::Setting setting);
  // Paints the setting of the level into the scene (everything behind the
  // things that stand in it), the scene's x 0 at the picture's column
  // origin: a picture wider than the scene shows the setting going on
  // past the scene's edges, the scene's part the same as in a picture of
  // its own.
  static void Paint(Scene& scene, const SeekPictures::Level& level, int origin = 0);
};

}  // namespace Datagen
