#include "families/PuzzlePictures.h"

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
    return Rgba::Bytes(222, 230, 226).Shade((noise.Fractal(x / 25.0f + 9.0f, y / 25.0f, 4) - 0.5f) * 0.2f);
  });
  table.Paint(
      [](float x, float y) {
        return Shape::FromDistance(std::fabs(Shape::RoundedRectDistance(x, y, 590, 96, 762, 420, 12)) - 1.2f);
      },
      Rgba::Bytes(196, 160, 90));
  table.Paint(Shape::RoundedRect(24, 548, 560, 596, 10), Rgba::Bytes(20, 30, 36, 150));
  return table;
}

// A spring garden after rain: a fresh sky, a pond, young green.
PaintingTheme SpringGarden() {
  PaintingTheme t = Painting::Theme(0);
  t.skyTop = Rgba::Bytes(120, 150, 200);
  t.skyLow = Rgba::Bytes(232, 226, 236);
  t.hillsFar = Rgba::Bytes(150, 160, 196);
  t.hillsNear = Rgba::Bytes(118, 170, 104);
  t.groundFar = Rgba::Bytes(164, 206, 106);
  t.groundNear = Rgba::Bytes(92, 150, 70);
  t.horizon = 0.47f;
  t.waterDeep = Rgba::Bytes(70, 120, 156);
  t.waterShallow = Rgba::Bytes(190, 214, 226);
  t.light = SceneLight{Rgba::Bytes(250, 252, 246), 0.4f, 0.25f, 0.06f};
  return t;
}

// A tropical island: a deep blue sky, a turquoise lagoon, warm sand.
PaintingTheme Island() {
  PaintingTheme t = Painting::Theme(5);
  t.skyTop = Rgba::Bytes(40, 120, 210);
  t.skyLow = Rgba::Bytes(250, 228, 184);
  t.hillsFar = Rgba::Bytes(196, 170, 128);
  t.hillsNear = Rgba::Bytes(96, 156, 84);
  t.groundFar = Rgba::Bytes(240, 210, 146);
  t.groundNear = Rgba::Bytes(214, 176, 108);
  t.waterDeep = Rgba::Bytes(20, 118, 160);
  t.waterShallow = Rgba::Bytes(96, 214, 210);
  t.horizon = 0.36f;
  t.light = SceneLight{Rgba::Bytes(255, 248, 230), 0.6f, 0.35f, 0.04f};
  return t;
}

}  // namespace

bool PuzzlePictures::Generate(const GeneratorSettings&, Staging& staging, Report& report) {
  try {
    return staging.SavePng(
               "levels/d1_puzzle/picture.png",
               Painting::Board(kPictureSize, kPictureSize, 3, 3, 0x3C0D11, 5, {"palm", "fir", "palm"},
                               {"balloon", "seagull", "aeroplane", "lighthouse", "sailing_boat",
                                "house_yellow", "penguin", "umbrella", "beach_ball"}),
               report, true) &&
           staging.SavePng(
               "levels/d3_puzzle/picture.png",
               Painting::Board(
                   kPictureSize, kPictureSize, 4, 4, 0x3C0D33, 4, {"fir", "fir", "fir", "fir"},
                   {"balloon", "aeroplane", "paper_plane", "rocket", "igloo", "fir", "cabin", "tent",
                    "penguin", "sledge", "walrus", "ice_skate", "teddy_bear", "boot", "lantern", "top_hat"}),
               report, true) &&
           staging.SavePng("levels/d2_puzzle/picture.png",
                           Painting::Board(kPictureSize, kPictureSize, 4, 4, 0x3C0D22, SpringGarden(),
                                           {"fruit_tree", "oak", "fruit_tree"},
                                           {"butterfly", "bee", "balloon", "dragonfly", "house_green",
                                            "fruit_tree", "cabin", "oak", "rabbit", "frog", "dog",
                                            "wheelbarrow", "tulips", "daffodil", "flower_pot", "ladybird"}),
                           report, true) &&
           staging.SavePng(
               "levels/d4_puzzle/picture.png",
               Painting::Board(
                   kPictureSize, kPictureSize, 5, 5, 0x3C0D44, Island(), {"palm", "palm", "palm", "palm"},
                   {"seagull",    "balloon",  "aeroplane",    "butterfly", "rocket",   "palm",      "cabin",
                    "lighthouse", "tent",     "sailing_boat", "elephant",  "kangaroo", "lion",      "tiger",
                    "flamingo",   "lizard",   "armadillo",    "scorpion",  "cactus",   "pineapple", "banana",
                    "watermelon", "sombrero", "sunglasses",   "beach_ball"}),
               report, true) &&
           staging.SavePng("images/puzzle/background.png", Background(0x51A7E), report, true) &&
           staging.SavePng("images/puzzle/frame.png",
                           BoardFrame::Paint(kWindowLeft, kWindowTop, kWindowRight, kWindowBottom), report);
  } catch (const std::exception& e) {
    report.Error(std::string("the Puzzle pictures: ") + e.what());
    return false;
  }
}

}  // namespace Datagen
