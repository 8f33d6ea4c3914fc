// The Jigsaw and Puzzle pictures as a player solves them: by looking. The
// board is seen coarsely, as an eye sees it across a cut (the average of
// 8 x 8 pixel blocks along each side of a piece), so the grain of a painted
// sky that runs on across every cut, which no eye can use, does not count.
// A piece's true neighbour counts as found only when its side matches the
// piece's clearly better than the side of any other piece does; a Puzzle's
// tile must also match its neighbours worse when turned than upright.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "draw/Raster.h"
#include "families/BoardPictures.h"
#include "families/WallpaperPictures.h"

namespace QmTest {
namespace {

using Datagen::BoardPicture;
using Datagen::BoardPictures;
using Datagen::Raster;

constexpr int kBlock = 8;
// How much better the true neighbour must match than the next best.
constexpr float kMargin = 1.35f;

using Colour = std::array<float, 3>;

// A piece: its pixels, straight RGB, rows top-down.
struct Piece {
  int width = 0, height = 0;
  std::vector<Colour> pixels;
  const Colour& At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  // The piece turned a quarter clockwise.
  Piece Turned() const {
    Piece t{height, width, std::vector<Colour>(pixels.size())};
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        t.pixels[size_t(x) * size_t(t.width) + size_t(height - 1 - y)] = At(x, y);
    return t;
  }
};

enum Side { kTop, kRight, kBottom, kLeft };

// The blocks along one side, just inside the cut, in the order of the cut
// (left to right, top to bottom).
std::vector<Colour> Strip(const Piece& p, Side side) {
  const bool across = side == kTop || side == kBottom;
  const int length = across ? p.width : p.height;
  std::vector<Colour> blocks;
  for (int b = 0; b + kBlock <= length; b += kBlock) {
    Colour sum{};
    for (int i = 0; i < kBlock; ++i) {
      for (int d = 0; d < kBlock; ++d) {
        const int x = across ? b + i : (side == kLeft ? d : p.width - 1 - d);
        const int y = across ? (side == kTop ? d : p.height - 1 - d) : b + i;
        for (int c = 0; c < 3; ++c) sum[c] += p.At(x, y)[c];
      }
    }
    for (float& v : sum) v /= float(kBlock * kBlock);
    blocks.push_back(sum);
  }
  return blocks;
}

float Mismatch(const std::vector<Colour>& a, const std::vector<Colour>& b) {
  float sum = 0.0f;
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    float d = 0.0f;
    for (int c = 0; c < 3; ++c) d += (a[i][c] - b[i][c]) * (a[i][c] - b[i][c]);
    sum += std::sqrt(d);
  }
  return sum / float(std::max<size_t>(1, n));
}

std::vector<Piece> Cut(const Raster& picture, int cols, int rows) {
  std::vector<Piece> pieces;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const int x0 = picture.Width() * c / cols, x1 = picture.Width() * (c + 1) / cols;
      const int y0 = picture.Height() * r / rows, y1 = picture.Height() * (r + 1) / rows;
      Piece p{x1 - x0, y1 - y0, {}};
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
          const Datagen::Rgba px = picture.At(x, y);
          p.pixels.push_back({px.r, px.g, px.b});
        }
      }
      pieces.push_back(std::move(p));
    }
  }
  return pieces;
}

// The share of the pieces' true neighbours an eye finds: for every piece
// and every side with a neighbour, the neighbour's facing side matches
// clearly better than the facing side of any other piece.
float FoundNeighbours(const Raster& picture, int cols, int rows) {
  const std::vector<Piece> pieces = Cut(picture, cols, rows);
  std::vector<std::array<std::vector<Colour>, 4>> strips;
  for (const Piece& p : pieces)
    strips.push_back({Strip(p, kTop), Strip(p, kRight), Strip(p, kBottom), Strip(p, kLeft)});
  int found = 0, total = 0;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const size_t self = size_t(r * cols + c);
      const int dc[] = {0, 1, 0, -1};
      const int dr[] = {-1, 0, 1, 0};
      for (int side = 0; side < 4; ++side) {
        const int nc = c + dc[side], nr = r + dr[side];
        if (nc < 0 || nc >= cols || nr < 0 || nr >= rows) continue;
        const size_t truth = size_t(nr * cols + nc);
        const int facing = (side + 2) % 4;
        const float own = Mismatch(strips[self][size_t(side)], strips[truth][size_t(facing)]);
        float best = std::numeric_limits<float>::max();
        for (size_t other = 0; other < pieces.size(); ++other) {
          if (other == self || other == truth) continue;
          best = std::min(best, Mismatch(strips[self][size_t(side)], strips[other][size_t(facing)]));
        }
        ++total;
        if (own * kMargin < best) ++found;
      }
    }
  }
  return total == 0 ? 0.0f : float(found) / float(total);
}

// The share of a Puzzle's tiles that match their upright neighbours worse
// turned a quarter, a half or three quarters than upright.
float UprightTiles(const Raster& picture, int n) {
  const std::vector<Piece> pieces = Cut(picture, n, n);
  int upright = 0;
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) {
      const auto against = [&](const Piece& tile) {
        float sum = 0.0f;
        const int dc[] = {0, 1, 0, -1};
        const int dr[] = {-1, 0, 1, 0};
        for (int side = 0; side < 4; ++side) {
          const int nc = c + dc[side], nr = r + dr[side];
          if (nc < 0 || nc >= n || nr < 0 || nr >= n) continue;
          sum += Mismatch(Strip(tile, Side(side)), Strip(pieces[size_t(nr * n + nc)], Side((side + 2) % 4)));
        }
        return sum;
      };
      Piece tile = pieces[size_t(r * n + c)];
      const float own = against(tile);
      bool clear = true;
      for (int turn = 1; turn < 4; ++turn) {
        tile = tile.Turned();
        clear = clear && own * kMargin < against(tile);
      }
      if (clear) ++upright;
    }
  }
  return float(upright) / float(n * n);
}

TEST(BoardPicturesTest, AnEyeFindsEachPiecesNeighboursAcrossItsCuts) {
  float sum = 0.0f;
  std::set<std::string> files;
  for (const BoardPicture& board : BoardPictures::All()) {
    SCOPED_TRACE(board.level);
    EXPECT_TRUE(files.insert(board.file).second);
    const Raster picture = BoardPictures::Paint(board);
    ASSERT_EQ(picture.Width(), board.width);
    ASSERT_EQ(picture.Height(), board.height);
    const float found = FoundNeighbours(picture, board.cols, board.rows);
    std::printf("%-10s %dx%d neighbours found %.2f", board.level, board.cols, board.rows, found);
    if (board.turned) {
      const float upright = UprightTiles(picture, board.cols);
      std::printf(", tiles upright %.2f", upright);
      EXPECT_EQ(upright, 1.0f) << "a turned tile matches as well as an upright one";
    }
    std::printf("\n");
    EXPECT_GE(found, 0.75f);
    sum += found;
  }
  const float mean = sum / float(BoardPictures::All().size());
  // The wallpapers, painted for looking at rather than for cutting, cut as
  // a board of 6 x 4: the boards must be found well above them.
  float wallpapers = 0.0f;
  for (int n = 1; n <= Datagen::WallpaperPictures::kCount; ++n)
    wallpapers += FoundNeighbours(Datagen::WallpaperPictures::Picture(n), 6, 4);
  wallpapers /= float(Datagen::WallpaperPictures::kCount);
  std::printf("boards' mean %.2f, wallpapers' mean %.2f\n", mean, wallpapers);
  EXPECT_GE(mean, 0.8f);
  EXPECT_GE(mean, wallpapers + 0.1f) << "the boards are not found clearly better than the wallpapers";
}

// The measure itself: it finds every neighbour of a picture whose colour
// runs on across the cuts and changes all the way, and none of a flat one, where every
// piece matches every other equally.
TEST(BoardPicturesTest, TheMeasureTellsAJoinedPictureFromAFlatOne) {
  Raster joined(240, 240);
  joined.Paint([](float, float) { return 1.0f; },
               [](float x, float y) {
                 return Datagen::Rgba{x / 240.0f, y / 240.0f, 0.5f, 1.0f};
               });
  EXPECT_EQ(FoundNeighbours(joined, 3, 3), 1.0f);
  EXPECT_EQ(UprightTiles(joined, 3), 1.0f);
  Raster flat(240, 240);
  flat.Paint([](float, float) { return 1.0f; }, Datagen::Rgba::Bytes(90, 140, 200));
  EXPECT_EQ(FoundNeighbours(flat, 3, 3), 0.0f);
  EXPECT_EQ(UprightTiles(flat, 3), 0.0f);
}

}  // namespace
}  // namespace QmTest
