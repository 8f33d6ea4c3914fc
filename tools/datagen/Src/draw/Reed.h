#pragma once
// A reed as the marsh pictures paint it: a blade tapering from its foot,
// bending towards its lean as it rises, and on some a cattail head.
#include <functional>

#include "draw/Raster.h"
#include "draw/Shape.h"

namespace Datagen {

struct Reed {
  Point2 foot;
  float height = 100.0f;
  float lean = 0.0f;       // pixels the top stands right of the foot (left when negative)
  float width = 2.5f;      // half-width at the foot
  float head = 0.0f;       // length of a cattail head; 0 for none
  float tip = 0.4f;        // half-width at the top
  float headAt = 0.8f;     // how far up the blade the head's middle stands (0 foot, 1 top)
  float headWidth = 0.0f;  // half-width of the head at its lower end; 0 for one in proportion to its length
};

// Where a reed is painted: a shape in a colour, looked for in the box
// (left, top inclusive; right, bottom exclusive). A picture's PaintIn, or
// a scene's foreground that also records what the reed covers.
using ReedBrush =
    std::function<void(int left, int top, int right, int bottom, const Raster::Coverage&, const Rgba&)>;

// The blade in one stroke (a translucent colour is even along it), then
// the head over it.
void PaintReed(const ReedBrush& brush, const Reed& reed, const Rgba& colour, const Rgba& headColour);
void PaintReed(Raster& picture, const Reed& reed, const Rgba& colour, const Rgba& headColour);
inline void PaintReed(Raster& picture, const Reed& reed, const Rgba& colour) {
  PaintReed(picture, reed, colour, colour);
}

}  // namespace Datagen
