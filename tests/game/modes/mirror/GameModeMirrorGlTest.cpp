// The Mirror level d1_mirror drawn by the hardware render system on a real
// OpenGL context: each difference on its own half, two finds highlighted on both halves, the mirrored cursor
// on the other half, the frame strip with its buttons; the level's wide
// picture and the results over it; every frame of the end; the dialogs that
// stop the clock covering the board. With QM_SHOT_DIR set, the frames are
// written there as PNG files.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameAtMenu.h"
#include "GlScreen.h"
#include "MirrorLevelFixture.h"
#include "core/StringUtils.h"
#include "dialogs/Dialog.h"
#include "image/Image.h"
#include "image/ImagesManager.h"
#include "model/Control.h"
#include "render/IRenderSystem.h"
#include "render/ImageDrawParams.h"
#include "widgets/Button.h"
#include "widgets/StaticImage.h"

namespace QmTest {
namespace {

LLF::Color Pixel(const LLF::Image& shot, int x, int y) {
  LLF::Color c;
  shot.GetPixel(&c, x, y);
  return c;
}

// Pixels of the box that differ (by more than a little) between two shots,
// or between two boxes of one shot.
int Differing(const LLF::Image& a, int ax, int ay, const LLF::Image& b, int bx, int by, int w, int h) {
  int count = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const LLF::Color p = Pixel(a, ax + x, ay + y);
      const LLF::Color q = Pixel(b, bx + x, by + y);
      count += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30 ? 1 : 0;
    }
  }
  return count;
}

// The mean difference, channel by channel, of the 4 x 4 block of a at
// (ax, ay) from that of b at (bx, by) with b's colours scaled by bScale.
std::array<int, 3> BlockDifference(const LLF::Image& a, int ax, int ay, const LLF::Image& b, int bx, int by,
                                   float bScale) {
  std::array<int, 3> d = {0, 0, 0};
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 4; ++i) {
      const LLF::Color p = Pixel(a, ax + i, ay + j);
      const LLF::Color q = Pixel(b, bx + i, by + j);
      d[0] += p.r - static_cast<int>(q.r * bScale);
      d[1] += p.g - static_cast<int>(q.g * bScale);
      d[2] += p.b - static_cast<int>(q.b * bScale);
    }
  }
  for (int& channel : d) channel /= 16;
  return d;
}

// The same over 4 x 4 blocks by their mean colours, counted in pixels: a
// picture moved by a fraction of a pixel (its fine grass texture shifts)
// still matches itself. b's colours may be scaled first (a dimmed copy).
int DifferingBlocks(const LLF::Image& a, int ax, int ay, const LLF::Image& b, int bx, int by, int w, int h,
                    float bScale = 1.0f) {
  int count = 0;
  for (int y = 0; y + 4 <= h; y += 4) {
    for (int x = 0; x + 4 <= w; x += 4) {
      const std::array<int, 3> d = BlockDifference(a, ax + x, ay + y, b, bx + x, by + y, bScale);
      count += std::abs(d[0]) + std::abs(d[1]) + std::abs(d[2]) > 30 ? 16 : 0;
    }
  }
  return count;
}

// Bright, warm pixels (the highlight's ring) in the box.
int Ring(const LLF::Image& shot, int x0, int y0, int w, int h) {
  int count = 0;
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) {
      const LLF::Color c = Pixel(shot, x, y);
      count += c.r > 235 && c.g > 215 && c.b > 120 ? 1 : 0;
    }
  }
  return count;
}

// Columns of the box nearly all black.
int DarkColumns(const LLF::Image& shot, int x0, int y0, int w, int h) {
  int columns = 0;
  for (int x = x0; x < x0 + w; ++x) {
    int dark = 0;
    for (int y = y0; y < y0 + h; ++y) {
      const LLF::Color c = Pixel(shot, x, y);
      dark += c.r + c.g + c.b < 12 ? 1 : 0;
    }
    columns += dark * 10 > h * 9 ? 1 : 0;
  }
  return columns;
}

int Dark(const LLF::Image& shot, int x0, int y0, int w, int h) {
  int count = 0;
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) {
      const LLF::Color c = Pixel(shot, x, y);
      count += c.r + c.g + c.b < 12 ? 1 : 0;
    }
  }
  return count;
}

// The Mirror levels in the real shell, drawn on a real OpenGL context.
class GameModeMirrorGlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(screen.IsReady());
    ASSERT_TRUE(level.Ready());
  }
  // The game's whole tree drawn.
  std::unique_ptr<LLF::Image> Draw() {
    return screen.Frame([&](LLF::IRenderSystem* rs) { level.Game().GetRootControl().Render(rs, nullptr); });
  }

  GlScreen screen;
  MirrorLevelFixture level;
};

TEST_F(GameModeMirrorGlTest, TheBoardTheHighlightsTheCursorAndTheResults) {
  // The menu's pictures (the sweep's among them) are in, as when a player
  // starts a level.
  ASSERT_TRUE(level.Game().FramesUntil(
      [] { return LLF::ImagesManager::GetInstance().FindResource(L"gradient_fade") != nullptr; }, 200));
  GameModeMirror* mode = level.Start("d1_mirror");
  ASSERT_NE(mode, nullptr);
  // The screen's opening fade over, the clock not yet running: the sweep
  // waits off the screen.
  level.Run(2000);
  ASSERT_EQ(mode->GetGradientCountdown(), 1500u);
  std::unique_ptr<LLF::Image> waiting = Draw();
  ASSERT_TRUE(waiting);
  SaveShot(*waiting, "mirror_waiting.png");
  level.Run(2500);

  // The level's differences as it loaded them: regions, their middles and
  // their mirror places, and the highlight's box (the region's middle, at
  // least 48 x 48).
  struct Region {
    int x, y, w, h;
    int MidX() const { return x + w / 2; }
    int MidY() const { return y + h / 2; }
    int Mirror() const { return x < 400 ? x + 400 : x - 400; }
  };
  std::vector<Region> regions;
  for (const MirrorDifference& d : mode->GetBoard().GetDifferences()) {
    regions.push_back(Region{static_cast<int>(d.x), static_cast<int>(d.y), d.w, d.h});
  }
  ASSERT_GE(regions.size(), 5u);
  const auto highlight = [](const Region& r, int x) {
    const int w = std::max(r.w, 48);
    const int h = std::max(r.h, 48);
    return Region{x + r.w / 2 - w / 2, r.y + r.h / 2 - h / 2, w, h};
  };

  // Before any find, once the opening sweep has crossed: each difference
  // is drawn on its own half only.
  level.Run(1500);
  ASSERT_EQ(mode->GetGradientCountdown(), 0u);
  // The pointer on the strip: its mirrored twin off the picture too.
  level.MoveMouse(700, 580);
  std::unique_ptr<LLF::Image> start = Draw();
  ASSERT_TRUE(start);
  SaveShot(*start, "mirror_start.png");
  for (const Region& r : regions) {
    EXPECT_GT(Differing(*start, r.x, r.y, *start, r.Mirror(), r.y, r.w, r.h), r.w * r.h / 10)
        << "the difference at " << r.x << "," << r.y;
  }
  // Elsewhere the halves are alike: a band of 60 rows clear of every
  // difference.
  int band = -1;
  for (int y = 0; y + 60 < 530 && band < 0; y += 10) {
    if (std::none_of(regions.begin(), regions.end(),
                     [&](const Region& r) { return r.y < y + 60 && y < r.y + r.h; })) {
      band = y;
    }
  }
  ASSERT_GE(band, 0);
  EXPECT_LT(Differing(*start, 20, band, *start, 420, band, 340, 60), 20);
  EXPECT_LT(Differing(*waiting, 20, band, *waiting, 420, band, 340, 60), 20) << "no light over one half";

  // Two finds, one on each half's picture, clicked on the other half.
  const size_t onLeft =
      std::find_if(regions.begin(), regions.end(), [](const Region& r) { return r.x < 400; }) -
      regions.begin();
  const size_t onRight =
      std::find_if(regions.begin(), regions.end(), [](const Region& r) { return r.x >= 400; }) -
      regions.begin();
  ASSERT_LT(onLeft, regions.size());
  ASSERT_LT(onRight, regions.size());
  const Region& left = regions[onLeft];
  const Region& right = regions[onRight];
  level.Click(left.MidX() + 400, left.MidY());
  level.Click(right.MidX() - 400, right.MidY());
  EXPECT_EQ(mode->GetBoard().LeftCount(), static_cast<int>(regions.size()) - 2);
  level.Run(1200);
  level.MoveMouse(450, 300);
  std::unique_ptr<LLF::Image> play = Draw();
  ASSERT_TRUE(play);
  SaveShot(*play, "mirror_play.png");
  // The rings: 64 x 64 pictures shown at the highlight's size, centred on
  // the regions, on both halves; none for what is not found.
  const auto ringsAdded = [&](const Region& box) {
    return Ring(*play, box.x, box.y, box.w, box.h) - Ring(*start, box.x, box.y, box.w, box.h);
  };
  for (const Region* r : {&left, &right}) {
    EXPECT_GT(ringsAdded(highlight(*r, r->x)), 60)
        << "highlight where " << r->x << "," << r->y << " is drawn";
    EXPECT_GT(ringsAdded(highlight(*r, r->Mirror())), 60) << "and at its mirror place";
  }
  for (size_t i = 0; i < regions.size(); ++i) {
    if (i == onLeft || i == onRight) continue;
    EXPECT_LT(std::abs(ringsAdded(highlight(regions[i], regions[i].x))), 10)
        << "no highlight for what is not found";
  }
  // The mirrored cursor at (50, 300), not at the mouse's own place.
  EXPECT_GT(Differing(*play, 50, 300, *start, 50, 300, 20, 28), 60);
  EXPECT_LT(Differing(*play, 450, 300, *start, 450, 300, 20, 28), 10);
  // The frame strip from y 536 with its buttons, and the timer block.
  const LLF::Color strip = Pixel(*play, 560, 590);
  EXPECT_TRUE(strip.b > strip.r && strip.r < 60) << "the strip's night blue";
  EXPECT_GT(Differing(*play, 16, 550, *play, 420, 550, 120, 36), 500) << "a button on the strip";

  // The rest found: the halves give way to the level's wide picture (how,
  // frame by frame: TheEndGoesFromTheHalvesToTheJoinedPicture...).
  for (size_t i = 0; i < regions.size(); ++i) {
    if (i != onLeft && i != onRight) level.Click(regions[i].MidX(), regions[i].MidY());
  }
  ASSERT_TRUE(
      level.Game().FramesUntil([&] { return mode->GetState() == GameModeMirror::GMM_STATE_ZOOMIMG; }, 150));
  std::unique_ptr<LLF::Image> joined = Draw();
  ASSERT_TRUE(joined);
  SaveShot(*joined, "mirror_joined.png");
  // One picture over the whole screen, without a black column.
  EXPECT_EQ(DarkColumns(*joined, 0, 0, 800, 530), 0) << "a black column";
  EXPECT_LT(Dark(*joined, 205, 0, 390, 530), 100);

  // The results open over the wide picture.
  ASSERT_TRUE(level.Game().FramesUntil(
      [&] { return mode->GetState() == GameModeMirror::GMM_STATE_SHOWRESULTS; }, 50));
  level.Run(3000, 50);
  std::unique_ptr<LLF::Image> results = Draw();
  ASSERT_TRUE(results);
  SaveShot(*results, "mirror_results.png");
  // The dialog dims what lies behind it by half.
  EXPECT_LT(DifferingBlocks(*results, 0, 0, *joined, 0, 0, 180, 500, 128.0f / 255.0f), 2000)
      << "the level's picture behind the results, as the halves joined into it";
  EXPECT_LT(DifferingBlocks(*results, 620, 0, *joined, 620, 0, 180, 500, 128.0f / 255.0f), 2000)
      << "the level's picture behind the results, as the halves joined into it";
  EXPECT_GT(Differing(*results, 200, 110, *results, 0, 110, 190, 380), 20000) << "the results dialog";
  level.Release();
}

// Pixels of the picture area (above the strip), outside the masks, that
// lack something of the reference (in 4 x 4 blocks by their mean colours)
// dimmed by the factor that suits the frame best: a fade through black
// dims a picture and sparkles over it only add light, while another
// picture laid over it takes some of its colours away. The factor is
// returned too.
int ApartFromDimmed(const LLF::Image& frame, const LLF::Image& reference, const std::vector<LLF::Rect>& masks,
                    float* factor = nullptr) {
  const auto masked = [&](int x, int y) {
    return std::any_of(masks.begin(), masks.end(), [&](const LLF::Rect& r) {
      return x + 4 > r.x && x < r.x + r.width && y + 4 > r.y && y < r.y + r.height;
    });
  };
  constexpr int kHeight = 528;
  double fr = 0.0;
  double rr = 0.0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < 800; ++x) {
      if (masked(x & ~3, y & ~3)) continue;
      const LLF::Color f = Pixel(frame, x, y);
      const LLF::Color r = Pixel(reference, x, y);
      fr += f.r * r.r + f.g * r.g + f.b * r.b;
      rr += r.r * r.r + r.g * r.g + r.b * r.b;
    }
  }
  const float k = rr > 0.0 ? static_cast<float>(std::min(1.0, fr / rr)) : 0.0f;
  if (factor) *factor = k;
  int apart = 0;
  for (int y = 0; y + 4 <= kHeight; y += 4) {
    for (int x = 0; x < 800; x += 4) {
      if (masked(x, y)) continue;
      const std::array<int, 3> d = BlockDifference(frame, x, y, reference, x, y, k);
      apart += std::min({d[0], d[1], d[2]}) < -16 ? 16 : 0;
    }
  }
  return apart;
}

// From the last find to the results (to the zoom, for a level without a
// wide picture), every frame is the two halves or the joined picture, each
// maybe dimmed, never the two at once: no object shows doubled. The halves
// are the level's picture at x 0 and 400; the joined picture is its wide
// picture, or the picture alone at x 200.
TEST_F(GameModeMirrorGlTest, TheEndGoesFromTheHalvesToTheJoinedPictureWithoutAFrameOfBoth) {
  for (const std::string name : {"d1_mirror", "t_mirror"}) {
    SCOPED_TRACE(name);
    GameModeMirror* mode = level.StartRunning(name);
    ASSERT_NE(mode, nullptr);
    MirrorModeManager& board = mode->GetBoard();
    const auto drawn = [&](const std::vector<std::pair<LLF::Image*, float>>& parts) {
      return screen.Frame([&](LLF::IRenderSystem* rs) {
        for (const auto& [image, x] : parts) {
          HLF::ImageDrawParams params;
          params.position = LLF::Vector2(x, 0.0f);
          rs->DrawImage(image, params);
        }
      });
    };
    LLF::Image* half = board.GetLeftSide()->GetImage();
    ASSERT_NE(half, nullptr);
    const bool wide = board.GetWideBackdrop() != nullptr;
    EXPECT_EQ(wide, name == "d1_mirror");
    std::unique_ptr<LLF::Image> halves = drawn({{half, 0.0f}, {half, 400.0f}});
    std::unique_ptr<LLF::Image> joined =
        wide ? drawn({{board.GetWideBackdrop()->GetImage(), 0.0f}}) : drawn({{half, 200.0f}});
    ASSERT_TRUE(halves && joined);

    // The highlights of every difference on both halves, the score's label
    // and the find's particles over the last one.
    std::vector<LLF::Rect> masks;
    std::vector<LLF::Point> middles;
    for (const MirrorDifference& d : board.GetDifferences()) {
      const int w = std::max(d.w, 48) + 24;
      const int h = std::max(d.h, 48) + 24;
      const int mx = static_cast<int>(d.x) + d.w / 2;
      const int my = static_cast<int>(d.y) + d.h / 2;
      masks.push_back(LLF::Rect(mx - w / 2, my - h / 2, w, h));
      masks.push_back(LLF::Rect((mx < 400 ? mx + 400 : mx - 400) - w / 2, my - h / 2, w, h));
      // The difference's picture, drawn from its corner at its own size
      // (a written level's dims may differ from it).
      if (d.image) {
        masks.push_back(LLF::Rect(static_cast<int>(d.x) - 12, static_cast<int>(d.y) - 12,
                                  static_cast<int>(d.image->GetWidth()) + 24,
                                  static_cast<int>(d.image->GetHeight()) + 24));
      }
      middles.push_back(LLF::Point(mx, my));
    }
    ASSERT_FALSE(middles.empty());
    masks.push_back(LLF::Rect(middles.back().x - 70, middles.back().y - 110, 140, 180));
    // The mirrored cursor on the strip, out of the way.
    level.MoveMouse(700, 580);
    for (size_t i = 0; i + 1 < middles.size(); ++i) level.Click(middles[i].x, middles[i].y);
    level.Run(1500, 50);

    level.Click(middles.back().x, middles.back().y);
    ASSERT_TRUE(mode->IsResultStored());
    int frames = 0;
    float firstFactor = 0.0f;
    float lastFactor = 0.0f;
    int lastApart = 0;
    int worst = 0;
    int worstState = 0;
    std::unique_ptr<LLF::Image> worstFrame;
    const int end = wide ? GameModeMirror::GMM_STATE_SHOWRESULTS : GameModeMirror::GMM_STATE_ZOOMIMG;
    for (; mode->GetState() < end && frames < 400; ++frames) {
      std::unique_ptr<LLF::Image> frame = Draw();
      ASSERT_TRUE(frame);
      float kh = 0.0f;
      float kj = 0.0f;
      const int apartH = ApartFromDimmed(*frame, *halves, masks, &kh);
      const int apartJ = ApartFromDimmed(*frame, *joined, masks, &kj);
      if (frames == 0) firstFactor = kh;
      lastFactor = kj;
      lastApart = apartJ;
      if (std::min(apartH, apartJ) > worst) {
        worst = std::min(apartH, apartJ);
        worstState = mode->GetState();
        worstFrame = std::move(frame);
      }
      level.Run(50, 50);
    }
    EXPECT_GT(frames, 100);
    EXPECT_GT(firstFactor, 0.95f) << "the halves in full at the last find";
    EXPECT_LT(worst, 3000) << "a frame of both, in state " << worstState;
    if (worstFrame) SaveShot(*worstFrame, ("mirror_end_worst_" + name + ".png").c_str());
    // The joined picture in full once the halves have gone.
    std::unique_ptr<LLF::Image> last = Draw();
    ASSERT_TRUE(last);
    SaveShot(*last, ("mirror_end_joined_" + name + ".png").c_str());
    EXPECT_GT(lastFactor, 0.95f) << "the joined picture in full before the results";
    EXPECT_LT(lastApart, 3000);
    level.Release();
  }
}

// Pixels outside the rectangle (and a margin round it) that stand apart
// from the colour most of them have: what can still be seen of the screen
// there.
int SeenAround(const LLF::Image& shot, const LLF::Rect& r) {
  const auto outside = [&](int x, int y) {
    return x < r.x - 2 || y < r.y - 2 || x >= r.x + r.width + 2 || y >= r.y + r.height + 2;
  };
  const LLF::Color first = Pixel(shot, 0, 0);
  int seen = 0;
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      if (!outside(x, y)) continue;
      const LLF::Color c = Pixel(shot, x, y);
      seen += std::abs(c.r - first.r) + std::abs(c.g - first.g) + std::abs(c.b - first.b) > 6 ? 1 : 0;
    }
  }
  return seen;
}

// Every dialog that stops the clock over the board covers the whole
// screen round it, so the picture cannot be studied while the clock
// stands; closed, it gives the board back as it was.
TEST_F(GameModeMirrorGlTest, DialogsThatStopTheClockHideTheBoard) {
  ASSERT_TRUE(SetTips(true));
  GameModeMirror* mode = level.StartRunning("d1_mirror");
  ASSERT_NE(mode, nullptr);
  level.MoveMouse(700, 580);
  level.Run(1500);
  std::unique_ptr<LLF::Image> board = Draw();
  ASSERT_TRUE(board);
  ASSERT_GT(SeenAround(*board, LLF::Rect(200, 180, 400, 250)), 200000) << "the picture before";

  struct Opener {
    std::string name;
    std::function<HLF::Dialog*()> open;
  };
  std::vector<Opener> openers = {
      {"the game menu",
       [&] {
         mode->ShowGameMenu();
         return mode->GetGameMenu();
       }},
      {"the hint's confirmation", [&]() -> HLF::Dialog* {
         auto* hint = dynamic_cast<HLF::Button*>(mode->GetFrame()->FindChild(L"hint_button"));
         if (!hint) return nullptr;
         hint->OnClick(LLF::Message());
         return mode->GetHintConfirmDialog();
       }}};
  for (int index = 0; index < GameMode::HELP_MESSAGES_COUNT; ++index) {
    if (index == GameMode::HELP_TIME_OUT) continue;
    openers.push_back(
        {GameMode::HelpMessageName(index) ? LLF::WideToAnsi(GameMode::HelpMessageName(index)) : "",
         [&, index] {
           mode->ShowHelpMessage(index);
           return mode->GetMessageDialog();
         }});
  }
  // Last: its OK ends the level.
  openers.push_back({"the time-out", [&] {
                       mode->ShowHelpMessage(GameMode::HELP_TIME_OUT);
                       return mode->GetMessageDialog();
                     }});
  for (const Opener& opener : openers) {
    SCOPED_TRACE(opener.name);
    HLF::Dialog* dialog = opener.open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(mode->IsPaused());
    const LLF::Rect rect = dialog->GetAbsoluteRect();
    level.Run(400, 50);
    std::unique_ptr<LLF::Image> covered = Draw();
    ASSERT_TRUE(covered);
    SaveShot(*covered, ("mirror_covered_" + std::to_string(&opener - openers.data()) + ".png").c_str());
    EXPECT_LT(SeenAround(*covered, rect), 50) << "the board shows round the dialog";
    EXPECT_GT(Differing(*covered, rect.x + 20, rect.y + 40, *board, rect.x + 20, rect.y + 40, rect.width - 40,
                        rect.height - 80),
              rect.width * rect.height / 8)
        << "the dialog itself";
    if (&opener == &openers.back()) break;
    // The hint is declined: it would cost time and show particles.
    if (dialog->GetChildByName(L"CancelButton")) {
      dialog->OnCancel();
    } else {
      dialog->OnOk();
    }
    level.Run(400, 50);
    ASSERT_FALSE(mode->IsPaused());
    std::unique_ptr<LLF::Image> back = Draw();
    ASSERT_TRUE(back);
    EXPECT_LT(DifferingBlocks(*back, 0, 0, *board, 0, 0, 800, 530), 800) << "the board back as it was";
  }
  level.Release();
}

}  // namespace
}  // namespace QmTest
