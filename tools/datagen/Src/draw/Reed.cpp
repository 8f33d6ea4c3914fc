#include "draw/Reed.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Datagen {

namespace {

// The blade's middle at t (0 foot, 1 top): the lean grows with the square
// of the height, so the blade bends rather than tilts.
Point2 Along(const Reed& reed, float t) {
  return {reed.foot.x + reed.lean * t * t, reed.foot.y - reed.height * t};
}

}  // namespace

void PaintReed(const ReedBrush& brush, const Reed& reed, const Rgba& colour, const Rgba& headColour) {
  constexpr int kSegments = 6;
  struct Piece {
    float top, bottom;  // the rows it may cover
    Raster::Coverage shape;
  };
  std::array<Piece, kSegments> pieces;
  const float pad = std::max(reed.width, reed.tip) + 2.0f;
  Point2 from = reed.foot;
  float width = reed.width;
  float left = from.x;
  float right = from.x;
  for (int i = 1; i <= kSegments; ++i) {
    const float t = float(i) / kSegments;
    const Point2 to = Along(reed, t);
    const float next = reed.width + (reed.tip - reed.width) * t;
    pieces[size_t(i - 1)] = Piece{to.y - pad, from.y + pad, Shape::Tapered(from, to, width, next)};
    left = std::min(left, to.x);
    right = std::max(right, to.x);
    from = to;
    width = next;
  }
  // Each pixel covered once, as far as the nearest piece covers it: where
  // pieces meet, a translucent blade shows no darker knot.
  brush(
      int(std::floor(left - pad)), int(std::floor(reed.foot.y - reed.height - pad)), int(right + pad) + 1,
      int(reed.foot.y + pad) + 1,
      [pieces](float x, float y) {
        float c = 0.0f;
        for (const Piece& piece : pieces) {
          if (y >= piece.top && y <= piece.bottom) c = std::max(c, piece.shape(x, y));
        }
        return c;
      },
      colour);
  if (reed.head > 0.0f) {
    const float t = reed.headAt;
    const Point2 at = Along(reed, t);
    // Along the blade's slope there.
    const float slope = 2.0f * reed.lean * t / reed.height;
    const float half = reed.head * 0.5f;
    const Point2 low{at.x - slope * half, at.y + half};
    const Point2 high{at.x + slope * half, at.y - half};
    const float thick = reed.headWidth > 0.0f ? reed.headWidth : std::max(1.5f, reed.head * 0.14f);
    const float headPad = thick + 2.0f;
    brush(int(std::floor(std::min(low.x, high.x) - headPad)), int(std::floor(high.y - headPad)),
          int(std::max(low.x, high.x) + headPad) + 1, int(low.y + headPad) + 1,
          Shape::Tapered(low, high, thick, thick * 0.85f), headColour);
  }
}

void PaintReed(Raster& picture, const Reed& reed, const Rgba& colour, const Rgba& headColour) {
  PaintReed([&picture](int left, int top, int right, int bottom, const Raster::Coverage& coverage,
                       const Rgba& c) { picture.PaintIn(left, top, right, bottom, coverage, c); },
            reed, colour, headColour);
}

}  // namespace Datagen
