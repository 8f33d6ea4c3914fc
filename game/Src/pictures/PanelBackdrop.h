#pragma once
// What stands under a Seek level's list panel, seen when the panel fades
// away under the results: the level's scene going on past its edge. Both
// the data generator (for the shipped levels, whose settings it paints
// across the whole screen) and the level builder (for a designer's, whose
// background layer is the whole screen) cut it from a screen-wide picture
// of the scene, so that it goes on from the scene as painted: nothing of
// the scene repeated, no seam. Where that picture is clear under the panel
// (a canvas painted only beside it), the scene's edge is drawn out into it.
// The picture is in the scene's colours; the game greys or darkens it with
// the scene.
#include <cstdint>
#include <vector>

namespace PanelBackdrop {

// The list panel's width, and the screen's.
constexpr int kWidth = 170;
constexpr int kScreenWidth = 800;

// An RGBA picture, four bytes a pixel, rows top-down.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

// The backdrop, width wide and as high as the scene, going on from the
// scene's column edge: to its right when rightwards (the backdrop's first
// column comes next to that column), else to its left (its last column
// does). The scene's transparent pixels count as the black the game draws
// it over. Empty when the scene or the width is empty or edge lies outside
// the scene.
Pixels Continue(const Pixels& scene, int edge, bool rightwards, int width = kWidth);

// The backdrop under the panel of a screen-wide picture (kScreenWidth wide):
// its columns 630 to 799, or 0 to 169 with the list on the left, laid over
// the scene beside the panel going on (Continue), so that where the
// picture is clear the scene still goes on. Opaque. Empty when the picture
// is not screen-wide.
Pixels UnderPanel(const Pixels& screen, bool listLeft);

}  // namespace PanelBackdrop
