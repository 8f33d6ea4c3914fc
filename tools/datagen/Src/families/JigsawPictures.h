#pragma once
// The Jigsaw levels' pictures:
// - "levels/d1_jigsaw/picture.jpg" (4 x 3 pieces) and "levels/d2_jigsaw"
//   (5 x 4), 640 x 480, the size of the frame's window, and
//   "levels/d4_jigsaw" (6 x 4) and "levels/d4_jigsaw2" (6 x 5), 642 x 480,
//   so that six columns are whole pixels wide: each a landscape of its own
//   (a summer lake, a village at sunset, a harbour at dawn, harvest time)
//   with clip-art houses, trees, animals and things, one of them in every
//   piece, so no two pieces look alike, and its left and right edges
//   unlike, so a board shifted by columns never looks whole; written
//   through the framework's JPEG codec;
// - "images/jigsaw/background.png" (800 x 600, opaque): the level's wooden
//   table with a dark tray under the board, a side panel for the counters
//   and a strip for the buttons;
// - "images/jigsaw/frame.png" (800 x 600): a gilded rim around the board's
//   window; transparent inside the rim and outside it, so the board, the
//   buttons and the counters take their own clicks.
#include "AssetFamily.h"

namespace Datagen {

class JigsawPictures : public AssetFamily {
 public:
  // The board's window inside the frame (left, top inclusive; right,
  // bottom exclusive).
  static constexpr int kWindowLeft = 40;
  static constexpr int kWindowTop = 40;
  static constexpr int kWindowRight = 688;
  static constexpr int kWindowBottom = 528;

  std::string Name() const override { return "the Jigsaw pictures"; }
  bool Generate(const GeneratorSettings& settings, Staging& staging, Report& report) override;
};

}  // namespace Datagen
