#pragma once
// Drawings of the Open Clip Art Library as Debian installs it (package
// openclipart-svg, public domain), rendered with librsvg into the
// generator's pictures. The files are read where the package put them and
// never copied into the data folder or the repository.
//
// A drawing is rendered to fit a box, turned about its middle, and trimmed
// to its visible pixels. It is drawn at four times its size and box-filtered
// down, into a buffer of our own at a fixed scale, so the bytes depend only
// on the file and librsvg and cairo; a file that sets text (which would take
// the system's fonts) or links a bitmap is refused. Each drawing is parsed
// once and each (file, box, turn) rendered once per run.
#include <string>

#include "draw/Raster.h"

namespace Datagen {

class ClipArt {
 public:
  // Where openclipart-svg installs the library.
  static constexpr const char* kLibraryFolder = "/usr/share/openclipart/svg";

  // The drawing of file (relative to the library folder) fitted to a box
  // of width x height after a turn of degrees (clockwise); false with the
  // reason when the file is missing, unreadable, refused or empty.
  static bool Render(const std::string& file, int width, int height, float degrees, Raster& picture,
                     std::string& reason);
  // The same, failing loudly: for drawings of the committed lists, which the
  // generator's run checks beforehand (Check).
  static Raster Fit(const std::string& file, int width, int height, float degrees = 0.0f);
  // The column a drawing hangs from a hook or a peg by: the one of its
  // topmost pixels (alpha from one half) nearest their middle, so that
  // the hook goes through the drawing, not a gap between two tips.
  static int HangingColumn(const Raster& drawing);
  // Whether file renders; the reason when it does not.
  static bool Check(const std::string& file, std::string& reason);
  // Forgets what was rendered (the tests' runs stay independent).
  static void Forget();
};

}  // namespace Datagen
