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
