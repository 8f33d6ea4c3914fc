// datalint [FOLDER]: checks a data folder (the program's own by default) by
// every data rule, the ship gate of a level designer's work. One sentence
// per fault, then the count; exit status 1 when any rule is broken.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Application.h"
#include "core/OSUtils.h"
#include "core/StringUtils.h"
#include "datalint/DataRules.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))) {
    std::printf(
        "Usage: datalint [FOLDER]\nChecks the data folder (the program's own folder by default) by every "
        "data rule: one line per fault, then the count. Exit status 1 when any rule is broken.\n");
    return argc == 2 ? 0 : 2;
  }
  std::error_code ec;
  const std::string chosen =
      argc == 2 ? std::string(argv[1]) : LLF::ToOsPath(LLF::ExtractFolder(LLF::OS_GetExePath()));
  const fs::path folder = fs::absolute(chosen, ec);
  if (ec || !fs::is_directory(folder / "scripts", ec)) {
    std::printf("datalint: %s is no data folder (it holds no scripts/ folder)\n", chosen.c_str());
    return 1;
  }
  // The game it starts keeps its settings, profiles and log in a folder of
  // its own, so the designer's are never touched, and plays no sound.
  std::string user = (fs::temp_directory_path(ec) / "datalint-XXXXXX").string();
  if (!mkdtemp(user.data())) {
    std::printf("datalint: no temporary folder can be made\n");
    return 1;
  }
  setenv("XDG_DATA_HOME", user.c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  LLF::Application::SetCOMInitialized(false);

  const std::vector<std::string> faults = DataLint::CheckFolder(folder.string() + "/");
  for (const std::string& line : faults) std::printf("%s\n", line.c_str());
  std::printf("datalint: %zu fault%s in %s\n", faults.size(), faults.size() == 1 ? "" : "s", folder.c_str());
  fs::remove_all(user, ec);
  return faults.empty() ? 0 : 1;
}
