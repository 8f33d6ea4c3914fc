/*
 * Generate first paints and saves every board picture marked turned, stopping at the first save
 * that fails, then saves the slate background and the frame around the board's window. Any
 * exception becomes a report error and a false result. Background builds the 800 x 600 table in
 * layers, each painted over the last: cloudy slate, a dark tray reaching 4 pixels past the window
 * on every side, the counters' card with its rim, and a see-through strip at the foot.
 */
#include "families/PuzzlePictures.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Report.h"
#include "Staging.h"
#include "draw/BoardFrame.h"
#include "draw/Raster.h"
#include "draw/Shape.h"
#include "draw/ValueNoise.h"
#include "families/BoardPictures.h"

namespace Datagen {

namespace {

Raster Background(unsigned seed) {
  const ValueNoise noise(seed);
  Raster table(800, 600);
  table.Paint([](float, float) { return 1.0f; },
              [&](float x, float y) {
                // Slate with a soft cloudy grain.
                const float grain = noise.Fractal(x / 70.0f, y / 40.0f, 5);
                return Rgba::Bytes(52, 70, 80).Mix(Rgba::Bytes(84, 106, 114), grain);
              });
  table.Paint(
      Shape::RoundedRect(PuzzlePictures::kWindowLeft - 4.0f, PuzzlePictures::kWindowTop - 4.0f,
                         PuzzlePictures::kWindowRight + 4.0f, PuzzlePictures::kWindowBottom + 4.0f, 8),
      Rgba::Bytes(22, 26, 30));
  // The counters' panel, a pale card with a thin rim.
  table.Paint(Shape::RoundedRect(590, 96, 762, 420, 12), [&](float x, float y) {
    // The x offset of 9 takes the card's grain from a different patch of the same noise than the
    // slate, at a finer scale (25 rather than 70 by 40).
    return Rgba::Bytes(222, 230, 226).Shade((noise.Fractal(x / 25.0f + 9.0f, y / 25.0f, 4) - 0.5f) * 0.2f);
  });
  table.Paint(
      [](float x, float y) {
        // The absolute distance to the card's edge minus 1.2 is below zero only within 1.2 pixels
        // of that edge on either side, so the rim is a line about 2.4 pixels wide that straddles
        // the border.
        return Shape::FromDistance(std::fabs(Shape::RoundedRectDistance(x, y, 590, 96, 762, 420, 12)) - 1.2f);
      },
      Rgba::Bytes(196, 160, 90));
  // Alpha 150 darkens the slate under the button strip while still letting it show through.
  table.Paint(Shape::RoundedRect(24, 548, 560, 596, 10), Rgba::Bytes(20, 30, 36, 150));
  return table;
}

}  // namespace

bool PuzzlePictures::Generate(const GeneratorSettings&, Staging& staging, Report& report) {
  try {
    for (const BoardPicture& board : BoardPictures::All()) {
      // Boards not marked turned are skipped here.
      if (!board.turned) continue;
      if (!staging.SavePng(board.file, BoardPictures::Paint(board), report, true)) return false;
    }
    // Because of the &&, the frame is not saved if saving the background fails.
    return staging.SavePng("images/puzzle/background.png", Background(0x51A7E), report, true) &&
           staging.SavePng("images/puzzle/frame.png",
                           BoardFrame::Paint(kWindowLeft, kWindowTop, kWindowRight, kWindowBottom), report);
  } catch (const std::exception& e) {
    report.Error(std::string("the Puzzle pictures: ") + e.what());
    return false;
  }
}

}  // namespace Datagen
