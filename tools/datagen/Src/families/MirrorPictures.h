#pragma once
// The pictures and sounds of the Mirror levels:
// - per level ("levels/d1_mirror", "levels/d2_mirror", "levels/d3_mirror",
//   "levels/d4_mirror"): "original.png", 400 x 600, a scene of a painted
//   landscape (a farm, a village garden, a beach with its boardwalk, a
//   snowy cabin) with clip-art houses, trees, animals and things standing
//   where they belong (birds on the fence or the wall, a teapot on the
//   table, a boat on the water, a hat on the snowman); one
//   "diff_<i>.png" per difference: the part of the scene around an item as
//   the other half shows it (the item added, gone, in other colours, moved
//   along or turned round), drawn over its half; and the level's
//   "level.xml" and "asset.xml";
// - "images/levels/mirror/difference.png", 64 x 64: the ring that
//   highlights a find; "frame_strip.png", 800 x 64: the opaque strip the
//   level's buttons stand on; "timer_block.png", 160 x 48: the panel of the
//   time;
// - "images/gui/cursor_mirror.png", 32 x 32: the mirrored cursor;
// - "sounds/mirror_difference_found.wav", "sounds/mirror_sides_anim.wav".
#include <utility>
#include <vector>

#include "AssetFamily.h"
#include "draw/Raster.h"

namespace Datagen {

class MirrorPictures : public AssetFamily {
 public:
  enum class Theme { Farm, Village, Shore, Snow };
  enum class Change { Add, Remove, Recolour, Move, Turn };
  struct Item {
    const char* id;  // in the object list
    int size;        // drawn to fit size x size
    float x;         // its middle
    float foot;      // where it stands
  };
  struct Difference {
    Item item;      // as both halves but this one show it (Add: not at all)
    Change change;  // what this half shows instead
    bool right;     // on the right half
    float dx;       // how far a Move takes it
  };
  struct Level {
    const char* folder;
    unsigned seed;
    Theme theme;
    std::vector<Item> items;  // the same on both halves
    std::vector<Difference> differences;
  };

  static constexpr int kHalfWidth = 400;
  static constexpr int kHeight = 600;
  static constexpr int kScreenWidth = 800;

  std::string Name() const override { return "the Mirror level pictures"; }
  bool Generate(const GeneratorSettings& settings, Staging& staging, Report& report) override;

  // The levels, their differences in the order of level.xml.
  static const std::vector<Level>& Levels();
  // The picture both halves show; with images, each difference's picture
  // and its corner in the half, in the level's order.
  static Raster DrawHalf(const Level& level, std::vector<Raster>* images,
                         std::vector<std::pair<int, int>>* corners);
  // The half widened to the screen: itself in the middle, where the halves
  // join at the end of a level, each side its edge reflected.
  static Raster Widen(const Raster& half);
  static Raster DrawRing();
  static Raster DrawFrameStrip();
  static Raster DrawTimerBlock();
  static Raster DrawCursor();
};

}  // namespace Datagen
