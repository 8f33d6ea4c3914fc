#pragma once
// The pictures and files of the Pair levels:
// - "images/levels/pair/background.png", 800 x 600, opaque: the game's own
//   shop (lp_background), which a level of a designer shows unless it names
//   its own: two panes (x 10..390 and 410..790, y 10..526), each the same
//   wall of a shop seen face on, on a wooden ground; the strip from y 536
//   under the level's frame;
// - "images/levels/pair/items/<id>.png": the items, clip-art objects drawn
//   to fit 56 x 56, and "images/levels/pair/items/asset.xml", their list
//   "pairImages";
// - per level ("levels/d1_pair" to "levels/d4_pair"): "shop.png", the
//   level's own shop (its name on the sign, its wall, wood and window),
//   which the level's "asset.xml" names lp_background; "items/<id>.png"
//   and "items/asset.xml" (its "pairImages", which the level's assetFile
//   names): the level's items, each at its size (ItemSize); "level.xml",
//   each scene a set of items standing on the shelves and the counter of
//   both panes or hanging from the hooks of the pegboard, every one on both
//   but one on each side.
//
// A pane's wall, in pane coordinates (the pane's corner at 10 or 410, 10):
// the sign across the top, a window at the top right with a pegboard under
// it, a shelving unit of three shelves on the left and the counter along
// the foot. Nothing stands over the sign or the window: what stands on a
// shelf stays under the shelf above it, and what hangs from a hook of the
// pegboard ends above the counter.
#include <map>
#include <string>
#include <vector>

#include "AssetFamily.h"
#include "draw/Lettering.h"
#include "draw/PixelBox.h"
#include "draw/Raster.h"

namespace Datagen {

class PairPictures : public AssetFamily {
 public:
  static constexpr int kItemSize = 60;
  static constexpr int kPaneWidth = 380;
  static constexpr int kPaneHeight = 516;
  static constexpr int kPaneTop = 10;
  static constexpr int kPaneLeft[2] = {10, 410};

  // A box in pane coordinates.
  using Box = PixelBox;
  // A shelf or the counter: its top row, where things stand (their foot a
  // few rows into its top face), between left and right, no higher than
  // ceiling (the shelf above, the sign, the rail).
  struct Ledge {
    int top;
    int left;
    int right;
    int ceiling;
  };
  // How far a thing's foot stands into its ledge's top face.
  static constexpr int kSink = 3;
  static const std::vector<Ledge>& Ledges();
  // The pegboard beside the shelving unit, under the window, and its hooks
  // (x, the row a thing hangs from): what hangs there hangs from a hook,
  // its top pixels just under it, and ends above the counter.
  struct Hook {
    int x;
    int y;
  };
  static const std::vector<Hook>& Hooks();
  static constexpr int kBoardLeft = 212;
  static constexpr int kBoardRight = 372;
  static constexpr int kBoardTop = 146;
  static constexpr int kBoardBottom = 444;
  // The sign and the window: nothing stands over them.
  static const std::vector<Box>& KeepClear();

  struct Level {
    const char* folder;
    unsigned seed;
    int shop;  // its shop's look, an index of the shops
    // Per scene the items of both panes; the first is missing on the left
    // pane, the second on the right.
    std::vector<std::vector<const char*>> scenes;
  };

  std::string Name() const override { return "the Pair level pictures"; }
  bool Generate(const GeneratorSettings& settings, Staging& staging, Report& report) override;

  static const std::vector<Level>& Levels();
  // The longest side of an item, in pixels: its real size, the proportions
  // of small and large things evened out a little (to the power 0.7), so
  // that a cherry can still be picked out beside a guitar.
  static int ItemSize(const std::string& id);
  // The longest side of each item of the level, in pixels.
  static std::map<std::string, int> ItemSizes(const Level& level);
  // The shop of look shop (an index of the shops), its sign lettered in
  // face.
  static Raster DrawShop(int shop, const Lettering& face);
};

}  // namespace Datagen
