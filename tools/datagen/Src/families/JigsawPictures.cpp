#include "families/JigsawPictures.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Report.h"
#include "Staging.h"
#include "clipart/Painting.h"
#include "draw/BoardFrame.h"
#include "draw/Raster.h"
#include "draw/Shape.h"
#include "draw/ValueNoise.h"

namespace Datagen {

namespace {

Raster Background(unsigned seed) {
  const ValueNoise noise(seed);
  Raster table(800, 600);
  table.Paint([](float, float) { return 1.0f; },
              [&](float x, float y) {
                // Planks with a grain along them.
                const float grain = noise.Fractal(x / 90.0f, y / 5.0f, 5);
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
    return staging.SaveJpg(
               "levels/d1_jigsaw/picture.jpg",
               Painting::Board(kPictureWidth, kPictureHeight, 4, 3, 0x1A5C01, ThemeName::SummerLake,
                               {"fir", "fir", "fir", "fir"},
                               {"balloon", "aeroplane", "butterfly", "paper_plane", "house_red", "lighthouse",
                                "sailing_boat", "cabin", "horse", "sheep", "tractor", "dog"}),
               report) &&
           staging.SaveJpg(
               "levels/d2_jigsaw/picture.jpg",
               Painting::Board(kPictureWidth, kPictureHeight, 5, 4, 0x2B7E02, ThemeName::WarmEvening,
                               {"fruit_tree", "fir", "fir"},
                               {"balloon",     "aeroplane",  "bee",          "rocket",      "dragonfly",
                                "house_green", "fir",        "house_yellow", "fruit_tree",  "hut",
                                "pig",         "rooster",    "bicycle",      "wheelbarrow", "cat",
                                "pumpkin",     "flower_pot", "basket",       "tulips",      "rabbit"}),
               report) &&
           staging.SaveJpg(
               "levels/d4_jigsaw/picture.jpg",
               Painting::Board(
                   kPictureWidth, kPictureHeight, 6, 4, 0x4D4A01, ThemeName::DawnHarbour,
                   {"palm", "house_red", "palm", "house_green"},
                   {"seagull",    "balloon",      "aeroplane", "pigeon",       "paper_plane", "dragonfly",
                    "lighthouse", "house_yellow", "tent",      "sailing_boat", "cabin",       "palm",
                    "bicycle",    "wagon",        "suitcase",  "dog",          "walrus",      "anchor",
                    "bucket",     "beach_ball",   "umbrella",  "sunglasses",   "ice_cream",   "puffin"}),
               report) &&
           staging.SaveJpg("levels/d4_jigsaw2/picture.jpg",
                           Painting::Board(kPictureWidth, kPictureHeight, 6, 5, 0x4D4A02, ThemeName::Harvest,
                                           {"oak", "fruit_tree", "oak", "fir", "fruit_tree"},
                                           {"crow",      "balloon",   "owl",     "bee",     "butterfly",
                                            "dragonfly", "house_red", "oak",     "tent",    "fruit_tree",
                                            "cabin",     "tractor",   "horse",   "turkey",  "wheelbarrow",
                                            "pig",       "lorry",     "rooster", "pumpkin", "basket",
                                            "corn",      "sheep",     "cheese",  "apple",   "leaf",
                                            "toadstool", "grapes",    "pie",     "bread",   "carrot"}),
                           report) &&
           staging.SavePng("images/jigsaw/background.png", Background(0x7AB1E), report, true) &&
           staging.SavePng("images/jigsaw/frame.png",
                           BoardFrame::Paint(kWindowLeft, kWindowTop, kWindowRight, kWindowBottom), report);
  } catch (const std::exception& e) {
    report.Error(std::string("the Jigsaw pictures: ") + e.what());
    return false;
  }
}

}  // namespace Datagen
