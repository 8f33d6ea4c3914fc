#pragma once
// The pictures of the level map and its story pages:
// - "images/levelsmap/page.png" (800 x 600, opaque): the marsh drawn on a
//   parchment map, with a river, pools, reeds, a compass and a frame;
// - "images/levelsmap/daynum.png": the day ribbon, one cell of 240 x 64 per
//   day of the level list ("Day 1", "Day 2", ...);
// - "images/levelsmap/button.png": the map's button, four cells of 160 x 48
//   (normal, pressed, under the mouse, disabled), stained wood;
// - "images/levelsmap/anim_title.png", "anim_heron.png", "anim_boat.png":
//   the opening animation's title (resting over no water of the page) and
//   the two drawings that move in (a painted grey heron; the boat small
//   enough to row on the page's river);
// - "images/levelsmap/d<day>_map.png" (800 x 520): what each day's page adds
//   to the shared one around its thumbnails;
// - "images/levelsmap/d<day>_l<level>.png": one thumbnail card per level
//   of the level list, four cells of 150 x 110; each card shows the mode's
//   name and a small sign of it over a number badge (the button's caption
//   writes the number), and the disabled cell is greyed and ticked;
// - "images/story/parchment.png" (800 x 600, opaque): a parchment sheet
//   on a dark ground, for the story pages' text;
// - "images/story/place<day>.png" and "place<day>_end.png" (440 x 180):
//   the day's place as its opening page shows it, and how the day ends on
//   its closing page (the last one home at sunset, the voyage over).
#include "AssetFamily.h"

namespace Datagen {

class MapPictures : public AssetFamily {
 public:
  static constexpr int kCardWidth = 150;
  static constexpr int kCardHeight = 110;
  // The compass rose of the page: its middle; its star reaches 40 px out.
  static constexpr float kCompassX = 676.0f;
  static constexpr float kCompassY = 80.0f;
  // The boat's picture, and the row of its keel in it.
  static constexpr int kBoatWidth = 130;
  static constexpr int kBoatHeight = 72;
  static constexpr int kBoatKeel = 66;

  std::string Name() const override { return "the level map and story pictures"; }
  bool Generate(const GeneratorSettings& settings, Staging& staging, Report& report) override;
};

}  // namespace Datagen
