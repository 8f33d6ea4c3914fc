/*
 * Checks and copies the fonts the generator reads. Open passes a name through three gates in
 * order: it must be in the build's input list, be a regular file in the settings' font folder, and
 * then open as a Lettering. It reports the first gate that fails. Locate runs Open on a throwaway
 * face only to learn the path. Generate copies each font of kFonts into fonts/ and stops at the
 * first that fails.
 */
#include "families/FontFiles.h"

#include <filesystem>

#include "GeneratorSettings.h"
#include "Report.h"
#include "Staging.h"
#include "draw/Lettering.h"

#ifndef DATAGEN_FONT_INPUTS
#error "the build names the fonts the generator reads (DATAGEN_FONT_INPUTS)"
#endif

namespace Datagen {

bool FontFiles::IsBuildInput(const std::string& name) {
  // "A.ttf,B.ttf,...": the build's list, joined.
  const std::string inputs = std::string(",") + DATAGEN_FONT_INPUTS + ",";
  return !name.empty() && name.find(',') == std::string::npos &&
         inputs.find("," + name + ",") != std::string::npos;
}

bool FontFiles::Open(const GeneratorSettings& settings, const char* name, Lettering& face, Report& report) {
  if (!IsBuildInput(name)) {
    report.Error("font file " + std::string(name) +
                 " is not an input of the build; name it in QM_DATAGEN_FONT_NAMES (tools/CMakeLists.txt)");
    return false;
  }
  const std::filesystem::path file = settings.fontFolder / name;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    report.Error("font file " + std::string(name) + " not found in " + settings.fontFolder.string() +
                 " (install the Debian package fonts-dejavu-core, or name the folder with --fonts)");
    return false;
  }
  std::string reason;
  if (!face.Open(file.string(), reason)) {
    report.Error("font file " + file.string() + " cannot be used: " + reason);
    return false;
  }
  return true;
}

bool FontFiles::Locate(const GeneratorSettings& settings, const char* name, std::string& path,
                       Report& report) {
  Lettering probe;
  if (!Open(settings, name, probe, report)) return false;
  path = (settings.fontFolder / name).string();
  return true;
}

bool FontFiles::Generate(const GeneratorSettings& settings, Staging& staging, Report& report) {
  for (const char* name : kFonts) {
    std::string path;
    if (!Locate(settings, name, path, report) || !staging.Copy(std::string("fonts/") + name, path, report)) {
      return false;
    }
  }
  return true;
}

}  // namespace Datagen
