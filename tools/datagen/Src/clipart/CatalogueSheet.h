#pragma once
// "datagen --catalogue FOLDER": every object and scenery drawing of the
// lists rendered at 56 pixels into FOLDER as <id>.png, for a person to look
// at (ImageMagick's montage lays them out with their names) when drawings
// are chosen.
#include <ostream>
#include <string>
#include <vector>

namespace Datagen {

class CatalogueSheet {
 public:
  // 0 when every drawing was written, 1 when one failed, 2 on bad usage.
  static int Main(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
};

}  // namespace Datagen
