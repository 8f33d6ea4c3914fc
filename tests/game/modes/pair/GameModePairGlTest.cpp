// The Pair level d2_pair drawn by the hardware render system on a real
// OpenGL context: the first scene's two panes with their items (the pane
// showing where an item's picture is clear), the frame strip with the scene
// number; then the second scene sliding in from above. With QM_SHOT_DIR set, the frames are
// written there as PNG files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "GlScreen.h"
#include "PairLevelFixture.h"
#include "core/StringUtils.h"
#include "image/Image.h"
#include "image/ImagesManager.h"
#include "model/Control.h"
#include "modes/pair/PairModeScene.h"
#include "render/IRenderSystem.h"
#include "widgets/StaticImage.h"

namespace QmTest {
namespace {

void Save(const LLF::Image& shot, const char* name) {
  if (const char* dir = std::getenv("QM_SHOT_DIR")) {
    LLF::ImagesManager::GetInstance().SaveImage(const_cast<LLF::Image*>(&shot),
                                                LLF::FromOsPath(std::string(dir) + "/" + name));
  }
}

LLF::Color Pixel(const LLF::Image& shot, int x, int y) {
  LLF::Color c;
  shot.GetPixel(&c, x, y);
  return c;
}

bool Near(const LLF::Color& a, const LLF::Color& b) {
  return std::abs(a.r - b.r) < 24 && std::abs(a.g - b.g) < 24 && std::abs(a.b - b.b) < 24;
}

// A pixel of the item's picture, in the item: the opaque one nearest its
// middle (opaque: true) or the first clear one of its middle row.
bool PointOf(HLF::StaticImage& item, bool opaque, LLF::Point& point) {
  LLF::Image* image = item.GetImage();
  if (!image) return false;
  const int w = static_cast<int>(image->GetWidth());
  const int h = static_cast<int>(image->GetHeight());
  int best = -1;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      LLF::Color c;
      image->GetPixel(&c, x, y);
      if (opaque ? c.a < 255 : (c.a != 0 || y != h / 2)) continue;
      const int d = opaque ? (x - w / 2) * (x - w / 2) + (y - h / 2) * (y - h / 2) : x;
      if (best < 0 || d < best) {
        best = d;
        point = LLF::Point(x, y);
      }
    }
  }
  return best >= 0;
}

// The panes' parchment: light and warm.
bool Parchment(const LLF::Color& c) {
  return c.r > 200 && c.g > 180 && c.b > 140 && c.r >= c.b;
}

TEST(GameModePairGlTest, TheScenesPanesIconsAndTheSlide) {
  GlScreen screen;
  ASSERT_TRUE(screen.IsReady());
  PairLevelFixture level;
  ASSERT_TRUE(level.Ready());
  GameModePair* mode = level.StartRunning("d2_pair");
  ASSERT_NE(mode, nullptr);
  ASSERT_EQ(mode->GetBoard().GetScenes().size(), 3u);
  const auto draw = [&] {
    return screen.Frame([&](LLF::IRenderSystem* rs) { level.Game().GetRootControl().Render(rs, nullptr); });
  };
  level.Run(1500);
  std::unique_ptr<LLF::Image> start = draw();
  ASSERT_TRUE(start);
  Save(*start, "pair_scene1.png");

  // Scene 1: each pane's odd item shows its own picture where it is
  // opaque, and the pane where it is clear.
  PairModeScene* scene = mode->GetBoard().GetCurrentScene();
  ASSERT_NE(scene, nullptr);
  LLF::Point clicks[2];
  int n = 0;
  for (const std::wstring& name : {scene->GetMissingLeft(), scene->GetMissingRight()}) {
    SCOPED_TRACE(LLF::WideToAnsi(name));
    auto* item = dynamic_cast<HLF::StaticImage*>(scene->FindChild(name));
    ASSERT_NE(item, nullptr);
    const int x = static_cast<int>(item->GetPosition().x);
    const int y = static_cast<int>(item->GetPosition().y);
    LLF::Point solid;
    LLF::Point clear;
    ASSERT_TRUE(PointOf(*item, true, solid));
    ASSERT_TRUE(PointOf(*item, false, clear));
    LLF::Color own;
    item->GetImage()->GetPixel(&own, solid.x, solid.y);
    EXPECT_TRUE(Near(Pixel(*start, x + solid.x, y + solid.y), own)) << "the item's own colour";
    EXPECT_TRUE(Parchment(Pixel(*start, x + clear.x, y + clear.y))) << "the pane where it is clear";
    clicks[n++] = LLF::Point(x + solid.x, y + solid.y);
  }
  EXPECT_TRUE(Parchment(Pixel(*start, 30, 30)));
  EXPECT_TRUE(Parchment(Pixel(*start, 430, 200)));
  const LLF::Color gap = Pixel(*start, 400, 300);
  EXPECT_FALSE(Parchment(gap)) << "the wood between the panes";
  const LLF::Color strip = Pixel(*start, 560, 590);
  EXPECT_TRUE(strip.b > strip.r && strip.r < 60) << "the frame strip";
  // One clock, the timer block on the strip, while the level's clock is
  // shown: nothing stands over the top of the right pane.
  ASSERT_TRUE(mode->GetClockRibbon()->IsVisible());
  for (const auto& [x, y] : {std::pair{430, 30}, {770, 30}, {775, 80}}) {
    EXPECT_TRUE(Parchment(Pixel(*start, x, y))) << "the right pane at " << x << "," << y;
  }
  const LLF::Color rim = Pixel(*start, 720, 590);
  EXPECT_TRUE(rim.r > 180 && rim.g > 130 && rim.b < 110) << "the timer block's rim on the strip";

  // Both found: the next scene slides in from above.
  level.Click(clicks[0].x, clicks[0].y);
  level.Click(clicks[1].x, clicks[1].y);
  ASSERT_EQ(mode->GetBoard().GetCurrentIndex(), 1);
  level.Run(450, 50);
  std::unique_ptr<LLF::Image> slide = draw();
  ASSERT_TRUE(slide);
  Save(*slide, "pair_slide.png");
  const float y = mode->GetBoard().GetScenes()[1]->GetPosition().y;
  ASSERT_LT(y, -20.0f);
  ASSERT_GT(y, -500.0f);
  // Above the counter at the foot of the new scene's pane, and the wood
  // below the pane.
  EXPECT_TRUE(Parchment(Pixel(*slide, 30, static_cast<int>(y) + 455))) << "the new scene's pane coming in";
  EXPECT_FALSE(Parchment(Pixel(*slide, 30, static_cast<int>(y) + 530))) << "its wood below the pane";
  level.Run(1000, 50);
  std::unique_ptr<LLF::Image> second = draw();
  ASSERT_TRUE(second);
  Save(*second, "pair_scene2.png");
  EXPECT_EQ(mode->GetBoard().GetCurrentScene(), mode->GetBoard().GetScenes()[1]);
  EXPECT_TRUE(Parchment(Pixel(*second, 30, 30)));

  // Scenes 2 and 3 found: the results open over the level, as the other
  // modes' do (the dialog dims what lies behind it by half).
  for (int s = 1; s < 3; ++s) {
    PairModeScene* current = mode->GetBoard().GetCurrentScene();
    ASSERT_NE(current, nullptr);
    for (const std::wstring& name : {current->GetMissingLeft(), current->GetMissingRight()}) {
      auto* item = dynamic_cast<HLF::StaticImage*>(current->FindChild(name));
      ASSERT_NE(item, nullptr);
      LLF::Point solid;
      ASSERT_TRUE(PointOf(*item, true, solid));
      level.Click(static_cast<int>(item->GetPosition().x) + solid.x,
                  static_cast<int>(item->GetPosition().y) + solid.y);
    }
    level.Run(1500, 50);
  }
  ASSERT_TRUE(
      level.Game().FramesUntil([&] { return mode->GetState() == GameModePair::GMP_STATE_SHOWRESULTS; }, 50));
  level.Run(3000, 50);
  std::unique_ptr<LLF::Image> results = draw();
  ASSERT_TRUE(results);
  Save(*results, "pair_results.png");
  for (const auto& [x, y] : {std::pair{30, 30}, {770, 30}, {30, 500}, {770, 500}}) {
    LLF::Color behind = Pixel(*second, x, y);
    behind.r = static_cast<uint8_t>(behind.r * 128 / 255);
    behind.g = static_cast<uint8_t>(behind.g * 128 / 255);
    behind.b = static_cast<uint8_t>(behind.b * 128 / 255);
    EXPECT_TRUE(Near(Pixel(*results, x, y), behind)) << "the level behind the results at " << x << "," << y;
  }
  level.Release();
}

}  // namespace
}  // namespace QmTest
