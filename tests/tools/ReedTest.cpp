// The one reed painter every marsh picture uses: a blade even along its
// length, and its head where and as wide as asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "draw/Raster.h"
#include "draw/Reed.h"

namespace QmTest {
namespace {

using Datagen::Raster;
using Datagen::Reed;
using Datagen::Rgba;

// A bending blade in a half-transparent ink: no pixel of it is more opaque
// than the ink, though the blade is painted in pieces that overlap.
TEST(ReedTest, ATranslucentBladeIsEvenAlongItsLength) {
  Raster picture(60, 100);
  PaintReed(picture, Reed{.foot = {20.0f, 90.0f}, .height = 70.0f, .lean = 14.0f, .width = 2.5f, .tip = 0.8f},
            Rgba::Bytes(0, 0, 0).WithAlpha(0.5f));
  int rows = 0;
  for (int y = 22; y < 90; ++y) {
    float densest = 0.0f;
    for (int x = 0; x < picture.Width(); ++x) densest = std::max(densest, picture.At(x, y).a);
    EXPECT_LE(densest, 0.5f + 1e-4f) << "row " << y;
    rows += densest > 0.35f ? 1 : 0;
  }
  EXPECT_GE(rows, 60) << "the blade is painted along its length";
}

// The head stands with its middle at headAt of the blade, as wide as
// headWidth asks (or in proportion to its length), in its own colour.
TEST(ReedTest, TheHeadStandsWhereAndAsWideAsAsked) {
  struct Case {
    float headAt;
    float headWidth;
    int middleRow;  // foot 190 less headAt of 160
    int width;      // widest run of head colour, in pixels
  };
  for (const Case c : {Case{0.8f, 0.0f, 62, 3}, Case{0.5f, 4.0f, 110, 8}}) {
    Raster picture(40, 200);
    const Reed reed{.foot = {20.0f, 190.0f},
                    .height = 160.0f,
                    .width = 1.0f,
                    .head = 12.0f,
                    .tip = 0.5f,
                    .headAt = c.headAt,
                    .headWidth = c.headWidth};
    PaintReed(picture, reed, Rgba::Bytes(0, 255, 0), Rgba::Bytes(255, 0, 0));
    int top = picture.Height();
    int bottom = -1;
    int widest = 0;
    for (int y = 0; y < picture.Height(); ++y) {
      int run = 0;
      for (int x = 0; x < picture.Width(); ++x) {
        const Rgba p = picture.At(x, y);
        run += p.a > 0.5f && p.r > 0.5f ? 1 : 0;
      }
      if (run == 0) continue;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
      widest = std::max(widest, run);
    }
    ASSERT_GE(bottom, 0) << "a head at " << c.headAt;
    EXPECT_NEAR((top + bottom) / 2, c.middleRow, 2) << "a head at " << c.headAt;
    EXPECT_NEAR(widest, c.width, 1) << "a head at " << c.headAt;
  }
}

}  // namespace
}  // namespace QmTest
