// What stands under a Seek level's list panel, as the level builder and the
// data generator cut it from a screen-wide picture of the scene: the
// picture's own pixels there, the scene going on where the picture is
// clear; and a level built with `buildlevel seek` has it, so it plays
// without an error in the log.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BuilderInputs.h"
#include "BuilderTestSupport.h"
#include "BuiltLevelFixture.h"
#include "HeadlessVoyage.h"
#include "core/StringUtils.h"
#include "image/Image.h"
#include "image/ImagesManager.h"
#include "modes/seek/GameModeSeek.h"
#include "pictures/PanelBackdrop.h"
#include "widgets/StaticImage.h"

namespace QmTest {
namespace {

using PanelBackdrop::Pixels;

constexpr int kHeight = 300;

const uint8_t* At(const Pixels& p, int x, int y) {
  return &p.rgba[(size_t(y) * size_t(p.width) + size_t(x)) * 4];
}

// A screen-wide picture kHeight high: down its rows a brown, a cream and a
// green band, with a grain across; clear from column clearFrom on (to the
// right when clearRight, else up to it), and a red mark on its row 5.
Pixels Canvas(int clearFrom, bool clearRight, int markX) {
  Pixels p;
  p.width = PanelBackdrop::kScreenWidth;
  p.height = kHeight;
  p.rgba.resize(size_t(p.width) * p.height * 4);
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      uint8_t* q = &p.rgba[(size_t(y) * p.width + x) * 4];
      const int band = y * 3 / kHeight;
      const int grain = (x * 7 + y * 13) % 9;
      q[0] = uint8_t((band == 0 ? 120 : band == 1 ? 230 : 70) + grain);
      q[1] = uint8_t((band == 0 ? 80 : band == 1 ? 214 : 140) + grain);
      q[2] = uint8_t((band == 0 ? 40 : band == 1 ? 170 : 60) + grain);
      q[3] = (clearRight ? x >= clearFrom : x < clearFrom) ? 0 : 255;
      if (y >= 5 && y < 10 && x >= markX && x < markX + 5) q[0] = 255, q[1] = 0, q[2] = 0;
    }
  }
  return p;
}

// The backdrop is the picture's own under the panel where it is painted;
// where the picture is clear there, the scene beside the panel goes on:
// the strip's column at the join is the scene's edge column, each row
// keeps the colour of the scene's edge, and a mark standing in the scene
// away from the edge is not repeated. On either side of the screen.
TEST(PanelBackdropTest, TheStripIsThePicturesOwnOrTheSceneGoingOn) {
  const struct {
    bool listLeft;
    bool painted;  // under the panel too
  } cases[] = {{false, true}, {true, true}, {false, false}, {true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.listLeft ? "list left" : "list right") +
                 (c.painted ? ", painted" : ", clear"));
    const int panelLeft = c.listLeft ? 0 : PanelBackdrop::kScreenWidth - PanelBackdrop::kWidth;
    // The scene's edge column, and a mark 40 columns into the scene.
    const int edge = c.listLeft ? PanelBackdrop::kWidth : panelLeft - 1;
    const int mark = c.listLeft ? edge + 40 : edge - 44;
    const Pixels canvas = c.painted
                              ? Canvas(PanelBackdrop::kScreenWidth, true, mark)
                              : Canvas(c.listLeft ? PanelBackdrop::kWidth : panelLeft, !c.listLeft, mark);
    const Pixels strip = PanelBackdrop::UnderPanel(canvas, c.listLeft);
    ASSERT_EQ(strip.width, PanelBackdrop::kWidth);
    ASSERT_EQ(strip.height, kHeight);
    int red = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < strip.width; ++x) {
        const uint8_t* s = At(strip, x, y);
        ASSERT_EQ(s[3], 255) << x << "," << y;
        if (c.painted) {
          const uint8_t* own = At(canvas, panelLeft + x, y);
          ASSERT_TRUE(s[0] == own[0] && s[1] == own[1] && s[2] == own[2]) << x << "," << y;
        }
        red += s[0] > 200 && s[1] < 60 ? 1 : 0;
      }
      if (c.painted) continue;
      // Next to the scene: its edge column.
      const uint8_t* next = At(strip, c.listLeft ? strip.width - 1 : 0, y);
      const uint8_t* from = At(canvas, edge, y);
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(next[k], from[k], 2) << "row " << y;
      // Farther on, amid its band, the band's colour, softened and a little
      // darker (the grain is the scene's own, at most 8 levels).
      const uint8_t* far = At(strip, c.listLeft ? 0 : strip.width - 1, y);
      if (std::abs(y % (kHeight / 3) - kHeight / 6) < 6) {
        for (int k = 0; k < 3; ++k) {
          EXPECT_LE(far[k], from[k] + 9) << "row " << y;
          EXPECT_GE(far[k], from[k] * 0.75 - 9) << "row " << y;
        }
      }
    }
    EXPECT_EQ(red, 0) << "the scene's mark shows in the strip";
  }
  // Not a screen-wide picture: nothing.
  Pixels narrow;
  narrow.width = 630;
  narrow.height = 10;
  narrow.rgba.assign(size_t(630) * 10 * 4, 255);
  EXPECT_EQ(PanelBackdrop::UnderPanel(narrow, false).width, 0);
}

using BuiltSeekBackdropTest = BuiltLevelFixture;

// A Seek level built from the designer's layers has the picture the level
// screen shows under the list panel: the background layer's own columns
// 630 to 799, listed in the level's assets; it plays without an error in
// the log and shows that picture there.
TEST_F(BuiltSeekBackdropTest, ABuiltSeekLevelHasItsPanelBackdropAndPlaysWithoutAnError) {
  const std::string folder = Folder("seek");
  // The layers go when they are cut: the background's kept aside.
  const std::string base = start.Program() + "/Layer_base_copy.png";
  std::filesystem::copy_file(folder + "Layer_base.png", base);
  ASSERT_TRUE(Execute(L"buildlevel seek levels/built/seek"));
  ASSERT_EQ(HeadlessVoyage::LogCount(L"Level has been created!"), 1);

  const int errorsBefore = HeadlessVoyage::LogCount(L"Error");
  auto* seek = dynamic_cast<GameModeSeek*>(Start(L"seek", L"seek"));
  ASSERT_NE(seek, nullptr);
  EXPECT_EQ(HeadlessVoyage::LogCount(L"Can't set image"), 0);
  EXPECT_EQ(HeadlessVoyage::LogCount(L"Error"), errorsBefore) << "the level logged an error";
  auto* shown = dynamic_cast<HLF::StaticImage*>(seek->GetPanelBackdrop());
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->GetImage() && shown->GetImage()->GetWidth() == 170u) << "no picture under the panel";

  const std::vector<Element> assets = ReadChildren(folder + "asset.xml", L"assets/LEVOBJECTS");
  bool listed = false;
  for (const Element& asset : assets) {
    if (asset.Get(L"name") != L"seek_panel_backdrop") continue;
    listed = true;
    EXPECT_EQ(asset.Get(L"src"), L"levels/built/seek/panel_backdrop.png");
  }
  EXPECT_TRUE(listed) << "the level's assets do not list seek_panel_backdrop";

  LLF::ImagesManager& images = LLF::ImagesManager::GetInstance();
  std::unique_ptr<LLF::Image> backdrop(
      images.LoadImage(LLF::FromOsPath(folder + "panel_backdrop.png"), L"", true, true));
  std::unique_ptr<LLF::Image> layer(images.LoadImage(LLF::FromOsPath(base), L"", true, true));
  ASSERT_TRUE(backdrop && layer);
  ASSERT_EQ(backdrop->GetWidth(), 170u);
  ASSERT_EQ(backdrop->GetHeight(), 600u);
  int differ = 0;
  for (int y = 0; y < 600; y += 3) {
    for (int x = 0; x < 170; ++x) {
      LLF::Color a;
      LLF::Color b;
      backdrop->GetPixel(&a, x, y);
      layer->GetPixel(&b, 630 + x, y);
      differ += a.r != b.r || a.g != b.g || a.b != b.b ? 1 : 0;
    }
  }
  EXPECT_EQ(differ, 0) << "the backdrop is not the layer's own under the panel";
}

}  // namespace
}  // namespace QmTest
