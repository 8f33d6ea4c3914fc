/*
 * Paints the Jigsaw levels' pictures. Each board picture not marked turned is painted by
 * BoardPictures and saved as JPEG. Then the wooden table background and the gilded frame around
 * the board's window are saved as PNG. An exception from the painting is caught and reported as an
 * error, and the family returns false.
 */
#include "families/JigsawPictures.h"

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
                // Planks with a grain along them.
                const float grain = noise.Fractal(x / 90.0f, y / 5.0f, 5);
                // The distance of y from the middle of its 75-row plank exceeds 36.5 only within a
                // row of a plank's edge, for example y = 74.8 gives 37.3, so a 2-row seam every 75
                // rows is darkened by 0.25.
                const float seam = std::fabs(std::fmod(y, 75.0f) - 37.5f) > 36.5f ? 0.25f : 0.0f;
                return Rgba::Bytes(116, 72, 40).Mix(Rgba::Bytes(150, 98, 56), grain).Shade(-seam);
              });
  // The board's tray, the counters' panel and the buttons' strip.
  table.Paint(
      Shape::RoundedRect(JigsawPictures::kWindowLeft - 4.0f, JigsawPictures::kWindowTop - 4.0f,
                         JigsawPictures::kWindowRight + 4.0f, JigsawPictures::kWindowBottom + 4.0f, 8),
      [&](float x, float y) {
        return Rgba::Bytes(30, 26, 30).Shade((noise.Fractal(x / 20.0f, y / 20.0f, 3) - 0.5f) * 0.2f);
      });
  // The counters' panel, a light card that the next paint traces with a thin brown outline.
  table.Paint(Shape::RoundedRect(706, 96, 794, 420, 10), [&](float x, float y) {
    return Rgba::Bytes(232, 214, 172).Shade((noise.Fractal(x / 25.0f + 9.0f, y / 25.0f, 4) - 0.5f) * 0.3f);
  });
  table.Paint(
      [](float x, float y) {
        return Shape::FromDistance(std::fabs(Shape::RoundedRectDistance(x, y, 706, 96, 794, 420, 10)) - 1.2f);
      },
      Rgba::Bytes(150, 110, 50));
  table.Paint(Shape::RoundedRect(24, 548, 560, 596, 10), Rgba::Bytes(60, 38, 22, 150));
  return table;
}

}  // namespace

bool JigsawPictures::Generate(const GeneratorSettings&, Staging& staging, Report& report) {
  try {
    for (const BoardPicture& board : BoardPictures::All()) {
      if (board.turned) continue;
      if (!staging.SaveJpg(board.file, BoardPictures::Paint(board), report)) return false;
    }
    return staging.SavePng("images/jigsaw/background.png", Background(0x7AB1E), report, true) &&
           staging.SavePng("images/jigsaw/frame.png",
                           BoardFrame::Paint(kWindowLeft, kWindowTop, kWindowRight, kWindowBottom), report);
  } catch (const std::exception& e) {
    report.Error(std::string("the Jigsaw pictures: ") + e.what());
    return false;
  }
}

}  // namespace Datagen
