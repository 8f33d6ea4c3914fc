#pragma once
// Houses painted into a landscape in its own hand, where the library's
// drawings of houses are cartoons with black outlines: a box of plastered
// walls under a pitched roof, seen through the canvas' eye, so that its
// side and roof run towards the vanishing point and it stands at the size
// its depth gives it, lit by the scene's light and faded by the air.
#include "clipart/Landscape.h"

namespace Datagen::Land {

struct House {
  float x;                                 // the middle of the face towards the eye, in pixels
  float foot;                              // where that face stands on the ground, in pixels
  float width;                             // metres across, as the eye sees it
  float length;                            // metres away from the eye
  float walls;                             // metres up to the eaves
  float ridge;                             // metres up to the ridge
  bool gableFront;                         // the ridge runs away from the eye, a gable faces it
  Rgba wall;                               // plaster or wash
  Rgba roof;                               // tiles, slate or thatch
  Rgba trim = Rgba::Bytes(238, 232, 218);  // window frames
  Rgba door = Rgba::Bytes(96, 62, 40);
  bool lit = false;  // its windows lit from inside (evening, rain)
  bool chimney = true;
  bool doorToEye = true;  // the door on the face towards the eye, else on the side seen
  float vanish = -1.0f;   // the vanishing point's x; the picture's middle when below 0
  float seed = 0.0f;      // varies the plaster and the tiles
};

// Paints the house; returns the box it covers, for keeping other things
// clear of it.
Box PaintHouse(Canvas& c, const House& house);

}  // namespace Datagen::Land
