// Each listed level loaded as the game loads it: the level list's own
// reader gives its record, the play mode of its type loads it (its lists,
// its level file, its screen), and every error or warning line that
// loading writes is a fault. So what the gate passes is what the game
// plays; the level rules (builder/LevelRules) add the rules of design the
// loaders do not keep.
#include <cwchar>
#include <regex>
#include <string>
#include <vector>

#include "builder/LevelRules.h"
#include "core/StringUtils.h"
#include "datalint/DataRules.h"
#include "map/ZentaLevelMap.h"
#include "modes/GameModeHost.h"
#include "shell/Game.h"

namespace DataLint {

namespace {

bool StartsWith(const std::wstring& text, const std::wstring& start) {
  return text.compare(0, start.size(), start) == 0;
}

// The line without its "Error: " or "Warning: " and the class that wrote
// it ("JigsawModeManager - "), or empty for a line that tells no fault.
std::wstring FaultText(const std::wstring& line) {
  for (const wchar_t* kind : {L"Error: ", L"Warning: "}) {
    const size_t at = line.find(kind);
    if (at == std::wstring::npos) continue;
    std::wstring text = line.substr(at + std::wcslen(kind));
    const size_t dash = text.find(L" - ");
    if (dash != std::wstring::npos && text.find(L' ') == dash) text.erase(0, dash + 3);
    return text;
  }
  return std::wstring();
}

// Whether a fault of the rules already names what the line names in file:
// an attribute with its value ("the attribute "pos" holds "1e10,0"", or
// pos="1e10,0" as written), an attribute that is missing, or the whole
// line as the game writes it.
bool ToldAlready(const DataFolder& data, const std::string& file, const std::string& line,
                 const std::string& whole) {
  static const std::regex holds("the attribute \"(\\w+)\" holds \"([^\"]*)\"");
  static const std::regex written("(\\w+)=\"([^\"]*)\"");
  static const std::regex missing("the attribute \"(\\w+)\" is missing");
  std::vector<std::string> keys;
  for (const std::regex* form : {&holds, &written}) {
    for (std::sregex_iterator it(line.begin(), line.end(), *form), end; it != end; ++it) {
      keys.push_back((*it)[1].str() + "=\"" + (*it)[2].str() + "\"");
    }
  }
  for (std::sregex_iterator it(line.begin(), line.end(), missing), end; it != end; ++it) {
    keys.push_back((*it)[1].str() + " is missing");
  }
  for (const std::string& fault : data.Faults()) {
    if (fault.find(file) == std::string::npos) continue;
    // A rule that quotes the game's own line.
    if (fault.find(whole) != std::string::npos) return true;
    for (const std::string& key : keys) {
      if (fault.find(key) != std::string::npos) return true;
    }
  }
  return false;
}

}  // namespace

void LevelLoads(DataFolder& data) {
  if (!HLF::Game::GetInstance()) return;
  const int days = ZentaLevelMap::GetDaysCount();
  for (int day = 0; day < days; ++day) {
    const int levels = ZentaLevelMap::GetLevelsCount(day);
    for (int level = 0; level < levels; ++level) {
      const std::string where =
          "scripts/game/levels.xml: day" + std::to_string(day + 1) + "/level" + std::to_string(level + 1);
      // The list's faults are the level list's rules to tell; a level whose
      // files lie outside the folder, are missing, do not parse or name no
      // known mode is not loaded.
      LevelInfo info;
      {
        LogLines quiet;
        info = ZentaLevelMap::GetLevelInfo(day, level);
      }
      if (info.level < 0 || !GameModeHost::IsTypeRegistered(info.type)) continue;
      const std::string folder = Narrow(info.folder);
      const std::string levelFile = LLF::ToOsPath(info.folder) + "level.xml";
      const std::string assetFile = LLF::ToOsPath(info.folder) + "asset.xml";
      if (!LevelRules::LeadsOutside(data.Path(), LLF::ToOsPath(info.folder)).empty() ||
          !LevelRules::ExistsInThatCase(data.Path(), levelFile) ||
          !LevelRules::ExistsInThatCase(data.Path(), assetFile) || !data.Parses(levelFile) ||
          !data.Parses(assetFile)) {
        continue;
      }
      std::vector<std::wstring> lines;
      bool loaded = false;
      {
        LogLines log;
        GameModeHost host;
        loaded = host.StartLevel(info, nullptr);
        host.Release();
        lines = LogLines::Taken();
      }
      int told = 0;
      for (const std::wstring& line : lines) {
        const std::wstring text = FaultText(line);
        // The host's closing line follows the reason, told before it.
        if (text.empty() || StartsWith(text, L"Can't load level \"")) continue;
        const std::string said = Narrow(text);
        ++told;
        if (ToldAlready(data, levelFile, said, Narrow(line))) continue;
        data.Fault(said.rfind(folder, 0) == 0
                       ? said
                       : levelFile + ": loading " + where + " (\"" + Narrow(info.name) +
                             "\") as the game does, it says \"" + Narrow(line) + "\"");
      }
      if (!loaded && told == 0) {
        data.Fault(levelFile + ": the game does not load " + where + " (\"" + Narrow(info.name) +
                   "\"), and its log says no more");
      }
    }
  }
}

}  // namespace DataLint
