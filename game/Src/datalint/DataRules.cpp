#include "datalint/DataRules.h"

#include <filesystem>

#include "datalint/LintGame.h"

namespace DataLint {

std::vector<std::string> CheckFolder(const std::string& folder) {
  // The data's relative names (includes, sources) resolve from the folder,
  // as in the game.
  std::error_code ec;
  const std::filesystem::path previous = std::filesystem::current_path(ec);
  std::filesystem::current_path(folder, ec);
  if (ec) return {folder + ": the folder cannot be entered (" + ec.message() + ")"};
  DataFolder data(folder);
  FileRules(data);
  EveryLevel(data);
  ScreenRules(data);
  {
    LintGame game(data.Path());
    if (game.Start()) {
      // Before the registries' lists load: every level's list has the same
      // name, LEVOBJECTS.
      if (game.PrepareLevels()) {
        LevelLoads(data);
      } else {
        data.Fault(data.Path() +
                   ": the menu's lists (fonts, pictures, sounds) do not load, so no level is loaded as the "
                   "game loads it; the faults of the registries below tell why");
      }
      GameRules(data);
    } else {
      data.Fault(data.Path() +
                 ": the game does not start on this folder (its log.txt tells why), so the "
                 "registries and layouts are not checked");
    }
  }
  std::filesystem::current_path(previous, ec);
  return data.Faults();
}

}  // namespace DataLint
