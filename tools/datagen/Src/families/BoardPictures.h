#pragma once
// The pictures of the Jigsaw and Puzzle boards, one scene each, in the
// order the levels come: what level, file and grid each belongs to, and the
// painter that makes it. A board is cut into a grid, so every picture is a
// place seen as a whole (a horizon, depth, things at the size their depth
// gives them), with roads, shores, fences, roofs and large things running
// across the cuts, so that each piece's place follows from what continues
// into its neighbours. Every piece holds a thing of its own (no plain sky,
// sea, grass or sand), no horizon or shore lies along a cut, where it
// would tell nothing, and a Jigsaw's left and right edges show different
// things, so a board shifted by columns never looks whole. The grid divides
// the picture into whole pixels. A Puzzle's pieces are turned, so each also
// shows its upright way: sky above, ground below.
#include <string>
#include <vector>

#include "draw/Raster.h"

namespace Datagen {

struct BoardPicture {
  const char* level;  // "d1_jigsaw"
  const char* file;   // "levels/d1_jigsaw/picture.jpg"
  int width, height;
  int cols, rows;
  bool turned;  // a Puzzle's: its pieces are turned, not moved
};

class BoardPictures {
 public:
  static const std::vector<BoardPicture>& All();
  static Raster Paint(const BoardPicture& board);
};

}  // namespace Datagen
