#pragma once
// The pictures and files of the Pair levels:
// - "images/levels/pair/background.png", 800 x 600, opaque: two cupboards
//   (the panes, x 10..390 and 410..790, y 10..526) whose parchment backs
//   hold four wooden shelves, on a wooden ground; the strip from y 536
//   under the level's frame;
// - "images/levels/pair/items/<id>.png": the items, clip-art objects drawn
//   to fit 56 x 56, and "images/levels/pair/items/asset.xml", their list
//   "pairImages";
// - per level ("levels/d1_pair" to "levels/d4_pair"): "items/<id>.png" and
//   "items/asset.xml" (its "pairImages", which the level's assetFile
//   names): the level's items, each at its real size among the others
//   of its scene (ItemSizes); "level.xml", each scene a set of objects standing on the
//   shelves of both cupboards, every one on both but one on each side, and
//   "asset.xml".
#include <map>
#include <string>
#include <vector>

#include "AssetFamily.h"
#include "draw/Lettering.h"
#include "draw/Raster.h"

namespace Datagen {

class PairPictures : public AssetFamily {
 public:
  static constexpr int kItemSize = 60;
  // The longest side of a level's smallest and largest items: a shelf is
  // 118 pixels high.
  static constexpr int kSmallestItem = 26;
  static constexpr int kLargestItem = 104;
  // The tops of the shelves the items stand on, from the top.
  static constexpr int kShelves[4] = {132, 250, 368, 480};

  struct Level {
    const char* folder;
    unsigned seed;
    // Per scene the objects of both panes; the first is missing on the
    // left pane, the second on the right.
    std::vector<std::vector<const char*>> scenes;
  };

  std::string Name() const override { return "the Pair level pictures"; }
  bool Generate(const GeneratorSettings& settings, Staging& staging, Report& report) override;

  static const std::vector<Level>& Levels();
  // The longest side of each item of the level, in pixels: its catalogue
  // size to a power (1 when the sizes fit the shelves as they are) times a
  // scale, both the same for every item of its scene.
  static std::map<std::string, int> ItemSizes(const Level& level);
  // The village shop both panes show alike, its sign lettered in face.
  static Raster DrawBackground(const Lettering& face);
};

}  // namespace Datagen
