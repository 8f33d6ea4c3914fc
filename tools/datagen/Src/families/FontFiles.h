#pragma once
// The fonts of the data folder, copied from the system's DejaVu fonts
// (Debian's fonts-dejavu-core): "fonts/DejaVuSans.ttf" and
// "fonts/DejaVuSans-Bold.ttf". A missing or unreadable one fails the run.
//
// Every font the generator reads, copied or set into a picture, is an input
// of the build, which runs the generator again when one changes; the build
// names them (QM_DATAGEN_FONT_NAMES in tools/CMakeLists.txt) and a font it
// does not name is refused here, so a new one cannot be read unnoticed.
#include <array>
#include <string>

#include "AssetFamily.h"

namespace Datagen {

class Lettering;

class FontFiles : public AssetFamily {
 public:
  static constexpr std::array<const char*, 3> kFonts = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf",
                                                        "DejaVuSerif.ttf"};

  std::string Name() const override { return "the fonts"; }
  bool Generate(const GeneratorSettings& settings, Staging& staging, Report& report) override;

  // Whether the build names the font file as one of its inputs.
  static bool IsBuildInput(const std::string& name);
  // The named font in the settings' font folder, checked to be a TrueType
  // file the build names; false with an error line naming the folder and
  // what to do.
  static bool Locate(const GeneratorSettings& settings, const char* name, std::string& path, Report& report);
  // The same font opened for setting text.
  static bool Open(const GeneratorSettings& settings, const char* name, Lettering& face, Report& report);
};

}  // namespace Datagen
