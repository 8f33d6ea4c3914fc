#pragma once
// A reed as the marsh pictures paint it: a blade tapering from its foot,
// bending towards its lean as it rises, and on some a cattail head.
#include "draw/Raster.h"
#include "draw/Shape.h"

namespace Datagen {

struct Reed {
  Point2 foot;
  float height = 100.0f;
  float lean = 0.0f;   // pixels the top stands right of the foot (left when negative)
  float width = 2.5f;  // half-width at the foot; the top is 0.4
  float head = 0.0f;   // length of a cattail head four fifths up; 0 for none
};

void PaintReed(Raster& picture, const Reed& reed, const Rgba& colour, const Rgba& headColour);
inline void PaintReed(Raster& picture, const Reed& reed, const Rgba& colour) {
  PaintReed(picture, reed, colour, colour);
}

}  // namespace Datagen
