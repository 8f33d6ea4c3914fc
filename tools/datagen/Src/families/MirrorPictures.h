#pragma once
// The pictures and sounds of the Mirror levels:
// - per level ("levels/d1_mirror", "levels/d2_mirror", "levels/d3_mirror",
//   "levels/d4_mirror"): "wide.png", 800 x 600, one place painted whole (a
//   farmyard, a beach, a village garden at evening, a cabin in the snow)
//   with drawings of the library standing in it at their real size for
//   where they stand; "original.png", 400 x 600, its middle (x 200 to 599),
//   the picture both halves show, so that the halves join into the wide
//   picture at the end of the level; one "diff_<i>.png" per difference: the
//   part of the half around a thing as the other half shows it (the thing
//   added, gone, in other colours or moved elsewhere), drawn over its half;
//   and the level's "level.xml" and "asset.xml";
// - "images/levels/mirror/difference.png", 64 x 64: the ring that
//   highlights a find; "frame_strip.png", 800 x 64: the opaque strip the
//   level's buttons stand on; "timer_block.png", 160 x 48: the panel of the
//   time;
// - "images/gui/cursor_mirror.png", 32 x 32: the mirrored cursor;
// - "sounds/mirror_difference_found.wav", "sounds/mirror_sides_anim.wav".
#include <string>
#include <vector>

#include "AssetFamily.h"
#include "clipart/Landscape.h"
#include "draw/Raster.h"

namespace Datagen {

class MirrorPictures : public AssetFamily {
 public:
  enum class Change { Add, Remove, Recolour, Move };
  // A drawing of the object list standing in a scene: its longest side its
  // catalogue size times the scene's pixels per metre where it stands.
  struct Thing {
    const char* id;
    float x;     // its middle, in the wide picture
    float foot;  // where it stands
    // Where the ground under it lies when it stands higher (on a table, a
    // post, in the air): its size follows that depth; 0: on the ground.
    float depth = 0.0f;
    bool flip = false;
    bool shadow = true;
  };
  struct Difference {
    Thing thing;       // as the half without the change shows it (Add: as the other shows it)
    Change change;     // what the half with the change shows
    bool right;        // the half with the change
    float toX = 0.0f;  // where a Move takes its middle
  };
  class Stage;
  struct Level {
    const char* folder;
    unsigned seed;
    float eye, camera;
    SceneLight light;
    Rgba haze;
    std::vector<Difference> differences;  // in the order of level.xml
    void (*back)(Land::Canvas&);          // what no difference reaches: painted once
    void (*front)(Stage&);                // the things, the differences and what stands before them
  };
  // A box of the half, right and bottom exclusive.
  struct Region {
    int left, top, right, bottom;
  };
  struct Made {
    Raster wide{1, 1};             // the place whole: what the halves join into
    Raster half{1, 1};             // its middle, which both halves show
    std::vector<Land::Box> boxes;  // every drawing standing in the wide picture
    std::vector<Raster> images;    // each difference as its half shows it, over its region
    std::vector<Region> regions;   // in the half's pixels
    std::vector<Region> reach;     // what each difference changes at all, in the wide picture's pixels
  };

  static constexpr int kHalfWidth = 400;
  static constexpr int kHeight = 600;
  static constexpr int kWideWidth = 800;
  // Where the half lies in the wide picture.
  static constexpr int kHalfLeft = 200;
  // Differences stay above the frame's strip (from y 536) with room to spare.
  static constexpr int kLowest = 525;
  // A difference is seen: drawn over its half it changes at least this many
  // pixels by more than kSeenStep of 255 in a channel.
  static constexpr int kSeenPixels = 300;
  static constexpr int kSeenStep = 48;

  std::string Name() const override { return "the Mirror level pictures"; }
  bool Generate(const GeneratorSettings& settings, Staging& staging, Report& report) override;

  static const std::vector<Level>& Levels();
  // The level's pictures.
  static Made Make(const Level& level);
  // What keeps the level's pictures from being played, or "": a difference
  // that is not seen, reaches out of its half or under the strip, or meets
  // another.
  static std::string Fault(const Level& level, const Made& made);
  // Pixels of b's box at (bx, by) of a's size that differ from a by more
  // than step of 255 in a channel.
  static int Changed(const Raster& a, const Raster& b, int bx, int by, int step);
  static Raster DrawRing();
  static Raster DrawFrameStrip();
  static Raster DrawTimerBlock();
  static Raster DrawCursor();
};

// A level's scene being painted in one of its states: the picture both
// halves share, or the one that shows one difference.
class MirrorPictures::Stage {
 public:
  // shown: the difference this picture shows, -1 for none.
  Stage(Land::Canvas& canvas, const Level& level, int shown) : c(canvas), _level(level), _shown(shown) {}

  // A thing both halves show.
  void Put(const Thing& thing) { Draw(thing, false); }
  // The level's difference of the thing id, as this picture shows it.
  void Differ(const char* id);

  Land::Canvas& c;

 private:
  void Draw(const Thing& thing, bool recoloured);

  const Level& _level;
  int _shown;
};

}  // namespace Datagen
