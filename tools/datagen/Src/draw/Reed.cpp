#include "draw/Reed.h"

#include <algorithm>

namespace Datagen {

namespace {

// The blade's middle at t (0 foot, 1 top): the lean grows with the square
// of the height, so the blade bends rather than tilts.
Point2 Along(const Reed& reed, float t) {
  return {reed.foot.x + reed.lean * t * t, reed.foot.y - reed.height * t};
}

}  // namespace

void PaintReed(Raster& picture, const Reed& reed, const Rgba& colour, const Rgba& headColour) {
  constexpr int kSegments = 6;
  constexpr float kTip = 0.4f;
  Point2 from = reed.foot;
  float width = reed.width;
  for (int i = 1; i <= kSegments; ++i) {
    const float t = float(i) / kSegments;
    const Point2 to = Along(reed, t);
    const float next = std::max(kTip, reed.width + (kTip - reed.width) * t);
    const float pad = width + 2.0f;
    picture.PaintIn(int(std::min(from.x, to.x) - pad), int(to.y - pad), int(std::max(from.x, to.x) + pad) + 1,
                    int(from.y + pad) + 1, Shape::Tapered(from, to, width, next), colour);
    from = to;
    width = next;
  }
  if (reed.head > 0.0f) {
    const float t = 0.8f;
    const Point2 at = Along(reed, t);
    // Along the blade's slope there.
    const float slope = 2.0f * reed.lean * t / reed.height;
    const float half = reed.head * 0.5f;
    const Point2 low{at.x - slope * half, at.y + half};
    const Point2 high{at.x + slope * half, at.y - half};
    const float thick = std::max(1.5f, reed.head * 0.14f);
    const float pad = thick + 2.0f;
    picture.PaintIn(int(std::min(low.x, high.x) - pad), int(high.y - pad),
                    int(std::max(low.x, high.x) + pad) + 1, int(low.y + pad) + 1,
                    Shape::Tapered(low, high, thick, thick * 0.85f), headColour);
  }
}

}  // namespace Datagen
