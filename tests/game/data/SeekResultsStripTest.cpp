// The shipped Seek levels at their results, drawn by the hardware render
// system on a real OpenGL context: the list panel and the scene's frame
// have faded away, and the strip the panel stood over goes on from the
// scene as one picture: no step at the join, no piece of the scene shown a
// second time (shifted or mirrored), grey with a grey scene and dark with a
// dark one, where the light that follows the cursor shows it as it shows
// the scene. With QM_SHOT_DIR set, the frames are written there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GameAtMenu.h"
#include "GlScreen.h"
#include "HeadlessVoyage.h"
#include "SeekScreen.h"
#include "core/StringUtils.h"
#include "image/Image.h"
#include "modes/seek/GameModeSeek.h"
#include "ui/StatsDialog.h"

namespace QmTest {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kPanel = 170;

// A frame's pixels as plain numbers.
class Shot {
 public:
  explicit Shot(const LLF::Image& image) : _pixels(size_t(kWidth) * kHeight * 3) {
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        LLF::Color c;
        image.GetPixel(&c, x, y);
        float* p = &_pixels[(size_t(y) * kWidth + x) * 3];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
      }
    }
  }
  const float* At(int x, int y) const { return &_pixels[(size_t(y) * kWidth + x) * 3]; }
  float Luma(int x, int y) const {
    const float* p = At(x, y);
    return 0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2];
  }
  // The summed channel difference of two pixels.
  float Step(int x1, int y1, int x2, int y2) const {
    const float* a = At(x1, y1);
    const float* b = At(x2, y2);
    return std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2]);
  }
  float MeanLuma(int x0, int y0, int w, int h) const {
    double sum = 0.0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) sum += Luma(x, y);
    return float(sum / (double(w) * h));
  }

 private:
  std::vector<float> _pixels;
};

struct Rect {
  int x, y, w, h;
  bool Holds(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// How far a column pair steps apart, as a mean over the rows outside the
// dialog.
float ColumnStep(const Shot& shot, int x, const Rect& dialog) {
  double sum = 0.0;
  int n = 0;
  for (int y = 0; y < kHeight; ++y) {
    if (dialog.Holds(x, y) || dialog.Holds(x + 1, y)) continue;
    sum += shot.Step(x, y, x + 1, y);
    ++n;
  }
  return n ? float(sum / n) : 0.0f;
}

// The frame's brightness halved, as a glance takes it in (each pixel the
// mean of four), with the sums that give any block's mean and spread.
class Glance {
 public:
  static constexpr int kW = kWidth / 2;
  static constexpr int kH = kHeight / 2;
  static constexpr int kBlock = 8;

  explicit Glance(const Shot& shot)
      : _luma(size_t(kW) * kH), _sums(size_t(kW + 1) * (kH + 1)), _squares(size_t(kW + 1) * (kH + 1)) {
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        _luma[size_t(y) * kW + x] = (shot.Luma(2 * x, 2 * y) + shot.Luma(2 * x + 1, 2 * y) +
                                     shot.Luma(2 * x, 2 * y + 1) + shot.Luma(2 * x + 1, 2 * y + 1)) /
                                    4.0f;
      }
    }
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const double l = At(x, y);
        const size_t i = size_t(y + 1) * (kW + 1) + (x + 1);
        _sums[i] = l + _sums[i - 1] + _sums[i - (kW + 1)] - _sums[i - (kW + 1) - 1];
        _squares[i] = l * l + _squares[i - 1] + _squares[i - (kW + 1)] - _squares[i - (kW + 1) - 1];
      }
    }
  }
  float At(int x, int y) const { return _luma[size_t(y) * kW + x]; }
  float Mean(int bx, int by) const { return float(Box(_sums, bx, by) / (kBlock * kBlock)); }
  // How much the brightness of the block at (bx, by) spreads.
  float Spread(int bx, int by) const {
    const double n = kBlock * kBlock;
    const double mean = Box(_sums, bx, by) / n;
    return float(std::sqrt(std::max(0.0, Box(_squares, bx, by) / n - mean * mean)));
  }
  // How unlike the block at (bx, by) is the most like it of other's
  // blocks at about its height (give or take two rows), upright or
  // mirrored, whose left column lies in from..to but not within a block of
  // bx: the mean difference of the two, each set to a mean of 0 and a
  // spread of 1, so that a block shown again brighter or darker is still
  // itself (0 the same; blocks of unlike things are about 1 apart). Blocks
  // skip() names, and those whose spread is far from this one's, are left
  // out; 1e9 when none is left.
  template <class Skip>
  float Closest(int bx, int by, const Glance& other, int from, int to, Skip skip) const {
    constexpr float n = float(kBlock * kBlock);
    const float mean = Mean(bx, by);
    const float spread = Spread(bx, by);
    float closest = 1e9f;
    for (int sy = std::max(0, by - 2); sy <= std::min(kH - kBlock, by + 2); ++sy) {
      for (int sx = std::max(0, from); sx <= std::min(kW - kBlock, to); ++sx) {
        if (std::abs(sx - bx) < kBlock || skip(sx, sy)) continue;
        const float otherSpread = other.Spread(sx, sy);
        if (otherSpread < spread * 0.5f || otherSpread > spread * 2.0f) continue;
        const float otherMean = other.Mean(sx, sy);
        for (const bool mirrored : {false, true}) {
          const float limit = closest * n;
          float total = 0.0f;
          for (int y = 0; y < kBlock && total < limit; ++y) {
            for (int x = 0; x < kBlock; ++x) {
              const int tx = mirrored ? sx + kBlock - 1 - x : sx + x;
              total += std::fabs((At(bx + x, by + y) - mean) / spread -
                                 (other.At(tx, sy + y) - otherMean) / otherSpread);
            }
          }
          closest = std::min(closest, total / n);
        }
      }
    }
    return closest;
  }

 private:
  static double Box(const std::vector<double>& sums, int bx, int by) {
    const auto at = [&](int x, int y) { return sums[size_t(y) * (kW + 1) + x]; };
    return at(bx + kBlock, by + kBlock) - at(bx, by + kBlock) - at(bx + kBlock, by) + at(bx, by);
  }

  std::vector<float> _luma;
  std::vector<double> _sums;
  std::vector<double> _squares;
};

// Within this unlikeness a block is the other shown again; within the
// looser one the two belong to one pattern (tiles, boards, a shoreline)
// that may run on.
constexpr float kCopy = 0.2f;
constexpr float kPattern = 0.3f;

// The closest the strip comes to showing a piece of the scene again. A
// piece is a block that holds detail and stands once in the scene as play
// shows it (no block along its rows looks like it: a pattern that runs on,
// tiles or boards or the horizon, goes on into the strip by right); at the
// results its block is compared with each block of the strip, shifted
// along it or mirrored, that stands once in the strip. Blocks the dialog
// covers are left out; 1e9 when no piece is shown again at all.
float ClosestCopy(const Shot& play, const Shot& results, const Rect& scene, const Rect& strip,
                  const Rect& dialog) {
  const Glance before(play);
  const Glance after(results);
  constexpr int b = Glance::kBlock;
  const auto covered = [&](int x, int y) {
    return dialog.Holds(2 * x, 2 * y) || dialog.Holds(2 * (x + b) - 1, 2 * y) ||
           dialog.Holds(2 * x, 2 * (y + b) - 1) || dialog.Holds(2 * (x + b) - 1, 2 * (y + b) - 1);
  };
  const auto open = [](int, int) { return false; };
  const int sceneFrom = scene.x / 2;
  const int sceneTo = (scene.x + scene.w) / 2 - b;
  const int stripFrom = strip.x / 2;
  const int stripTo = (strip.x + strip.w) / 2 - b;
  // The strip's blocks that stand once in it.
  std::vector<bool> once(size_t(Glance::kW) * Glance::kH, false);
  for (int sy = 0; sy + b <= Glance::kH; ++sy) {
    for (int sx = stripFrom; sx <= stripTo; ++sx) {
      once[size_t(sy) * Glance::kW + sx] =
          after.Spread(sx, sy) >= 12.0f && after.Closest(sx, sy, after, stripFrom, stripTo, open) >= kPattern;
    }
  }
  float closest = 1e9f;
  for (int by = 0; by + b <= Glance::kH; by += 4) {
    for (int bx = sceneFrom; bx <= sceneTo; bx += 4) {
      if (covered(bx, by) || before.Spread(bx, by) < 12.0f) continue;
      if (before.Closest(bx, by, before, sceneFrom, sceneTo, open) < kPattern) continue;
      const auto notOnce = [&](int x, int y) { return !once[size_t(y) * Glance::kW + x]; };
      closest = std::min(closest, after.Closest(bx, by, after, stripFrom, stripTo, notOnce));
    }
  }
  return closest;
}

// The results dialog's box on the screen, with its shadow round it.
Rect DialogRect(const GameModeSeek& mode) {
  StatsDialog* dialog = mode.GetStatsDialog();
  const LLF::Vector2 at = dialog->GetAbsolutePosition();
  const LLF::Point size = dialog->GetSize();
  return Rect{int(at.x) - 12, int(at.y) - 12, size.x + 24, size.y + 24};
}

using SeekResultsStripTest = SeekGlTest;

// Beside the results the strip under the panel and the scene meet without
// a step at the join (a step no larger than the scene's and the strip's
// own from column to column near it), and no piece of the scene (a block
// with detail that stands once in it, as play shows it) stands in the
// strip again, shifted along it or mirrored, however much darker.
TEST_F(SeekResultsStripTest, TheStripGoesOnFromTheSceneWithoutASeamOrACopy) {
  ASSERT_TRUE(SetTips(false));
  const struct {
    const wchar_t* level;
    const wchar_t* mode;  // as the level list gives it
  } levels[] = {{L"d1_seek", L""}, {L"d2_seek", L""}, {L"d3_seek_grey", L""}, {L"d3_seek_dark", L"dark"}};
  for (const auto& level : levels) {
    const std::string name = LLF::WideToAnsi(level.level);
    SCOPED_TRACE(name);
    GameModeSeek* mode = seek.Open(level.level, level.mode);
    ASSERT_NE(mode, nullptr);
    const bool left = !mode->IsListOnRight();
    // The strip's column next to the scene.
    const int join = left ? kPanel - 1 : kWidth - kPanel;
    // The light, in the dark, on the join: the strip shows where it shines.
    seek.MoveMouse(join, 300);
    std::unique_ptr<LLF::Image> image = seek.Shot(name + "_play.png");
    ASSERT_TRUE(image);
    const Shot play(*image);
    ASSERT_TRUE(seek.Results());
    seek.MoveMouse(join, 300);
    image = seek.Shot(name + "_results_strip.png");
    ASSERT_TRUE(image);
    const Shot shot(*image);
    const Rect dialog = DialogRect(*mode);
    const Rect strip = left ? Rect{0, 0, kPanel, kHeight} : Rect{kWidth - kPanel, 0, kPanel, kHeight};
    const Rect scene =
        left ? Rect{kPanel, 0, kWidth - kPanel, kHeight} : Rect{0, 0, kWidth - kPanel, kHeight};

    // The join: the pair of columns either side of it, against the pairs
    // nearby on each side.
    const int seamX = left ? join : join - 1;
    const float seam = ColumnStep(shot, seamX, dialog);
    std::vector<float> near;
    for (int d = 2; d <= 24; ++d) {
      near.push_back(ColumnStep(shot, seamX - d, dialog));
      near.push_back(ColumnStep(shot, seamX + d, dialog));
    }
    std::sort(near.begin(), near.end());
    const float usual = near[near.size() * 3 / 4];
    EXPECT_LE(seam, std::max(2.0f * usual, usual + 6.0f))
        << "a step at the join: " << seam << " against " << usual << " nearby";

    EXPECT_GT(ClosestCopy(play, shot, scene, strip, dialog), kCopy)
        << "a piece of the scene stands in the strip";
  }
}

// A grey scene's strip is grey; in a dark scene the strip lies dark away
// from the light, as dark as the scene beside it, and under the light it
// shows as the scene beside it does.
TEST_F(SeekResultsStripTest, TheStripTakesTheScenesGreyAndDarkness) {
  ASSERT_TRUE(SetTips(false));
  GameModeSeek* mode = seek.Open(L"d3_seek_grey", L"");
  ASSERT_NE(mode, nullptr);
  ASSERT_TRUE(seek.Results());
  ASSERT_EQ(mode->GetDisplayMode(), GameModeSeek::DISPLAY_GREY);
  std::unique_ptr<LLF::Image> image = seek.Shot("d3_seek_grey_results_grey.png");
  ASSERT_TRUE(image);
  {
    const Shot shot(*image);
    int coloured = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kPanel; ++x) {
        const float* p = shot.At(x, y);
        coloured += std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 6.0f ? 1 : 0;
      }
    }
    EXPECT_LT(coloured, kPanel * kHeight / 100) << "coloured pixels in the grey strip";
  }

  mode = seek.Open(L"d3_seek_dark", L"dark");
  ASSERT_NE(mode, nullptr);
  ASSERT_TRUE(seek.Results());
  ASSERT_TRUE(mode->IsListOnRight());
  const int join = kWidth - kPanel;  // the strip's first column
  // The light far off in the scene's bottom left corner: the strip and the
  // scene's part beside it lie in the dark alike.
  seek.MoveMouse(40, 560);
  image = seek.Shot("d3_seek_dark_results_away.png");
  ASSERT_TRUE(image);
  {
    const Shot shot(*image);
    const float strip = shot.MeanLuma(join, 0, kPanel, kHeight);
    const float beside = shot.MeanLuma(join - kPanel, 0, kPanel, kHeight);
    EXPECT_LE(strip, beside + 4.0f) << "the strip is lit in the dark";
  }
  // The light on the join shows the strip as it shows the scene.
  seek.MoveMouse(join, 420);
  image = seek.Shot("d3_seek_dark_results_lit.png");
  ASSERT_TRUE(image);
  {
    const Shot shot(*image);
    const float strip = shot.MeanLuma(join + 10, 380, 40, 80);
    const float beside = shot.MeanLuma(join - 50, 380, 40, 80);
    EXPECT_GT(strip, 30.0f) << "the light shows nothing of the strip";
    EXPECT_GT(strip, beside * 0.5f) << "the light shows the strip much darker than the scene";
  }
}

}  // namespace
}  // namespace QmTest
