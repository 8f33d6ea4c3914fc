#include "builder/LevelBuilder.h"

#include <filesystem>
#include <string>
#include <vector>

#include "builder/LevelRules.h"
#include "builder/MirrorLevelBuilder.h"
#include "builder/PairLevelBuilder.h"
#include "builder/SeekLevelBuilder.h"
#include "core/Log.h"
#include "core/OSUtils.h"
#include "core/StringUtils.h"
#include "datalint/DataFolder.h"
#include "devtools/Console.h"

LevelBuilder::Words LevelBuilder::ReadWords(const std::wstring& line) {
  Words words;
  const int count = HLF::Console::GetParamCount(line);
  if (count <= 1) {
    words.usage = true;
    return words;
  }
  if (count == 2) {
    words.type = L"seek";
    words.folder = HLF::Console::GetParam(line, 2);
  } else {
    words.type = HLF::Console::GetParam(line, 2);
    for (const wchar_t* type : {L"seek", L"mirror", L"pair"}) {
      if (words.type != type && LLF::StrToLower(words.type) == type) words.miscased = type;
    }
    if (words.type != L"mirror" && words.type != L"pair") words.type = L"seek";
    words.folder = HLF::Console::GetParam(line, 3);
    if (count >= 4) words.option = HLF::Console::GetParam(line, 4);
  }
  if (words.folder.empty() || (words.folder.back() != L'/' && words.folder.back() != L'\\')) {
    words.folder += L'/';
  }
  return words;
}

int LevelBuilder::MergeDistance(const std::wstring& option) {
  if (option.empty()) return MirrorLevelBuilder::kDefaultMergeDistance;
  size_t i = 0;
  const bool negative = option[0] == L'-';
  if (option[0] == L'-' || option[0] == L'+') i = 1;
  long long value = 0;
  for (; i < option.size() && option[i] >= L'0' && option[i] <= L'9'; ++i) {
    // Beyond the frame's size every distance merges alike.
    if (value < 100000) value = value * 10 + (option[i] - L'0');
  }
  return int(negative ? -value : value);
}

void LevelBuilder::BuildLevel(const std::wstring& line) {
  const Words words = ReadWords(line);
  LLF::Log& log = LLF::Log::GetInstance();
  if (words.usage) {
    log.Write(L"Command buildlevel use: buildlevel level_type layers_folder_path");
    return;
  }
  // "Mirror" would otherwise build a Seek level and fail on its layers.
  if (!words.miscased.empty()) {
    log.Write(L"Error: Level type words are lower case: " + words.miscased + L". Nothing has been built.");
    return;
  }
  // Every path the level's files name starts with the folder as typed, and
  // an absolute one is found on no other machine.
  if (std::filesystem::path(LLF::ToOsPath(words.folder)).is_absolute()) {
    log.Write(L"Error: Folder \"" + words.folder +
              L"\" is absolute; give it relative to the game's folder (as levels/my_level), so the level's "
              L"files name paths that ship. Nothing has been built.");
    return;
  }
  std::vector<std::wstring> files;
  for (const std::wstring& file : LLF::OS_FindFiles(words.folder + L"*.*")) {
    // What a run killed while writing left behind: a picture's or a file's
    // temporary, no layer. This run writes its own over it.
    if (file.rfind(L'~', 0) == 0 || (file.size() > 4 && file.compare(file.size() - 4, 4, L".tmp") == 0)) {
      log.Write(L"Warning: \"" + file + L"\" is a temporary file of an earlier run. Skipped.");
      continue;
    }
    files.push_back(file);
  }
  // A mistyped folder would otherwise be made, holding an empty level.
  if (files.empty()) {
    log.Write(L"Error: Folder \"" + words.folder + L"\" holds no files. Nothing has been built.");
    return;
  }
  // A level is built when its level.xml is new: the builders never write
  // over one.
  const std::string levelFolder = LLF::ToOsPath(words.folder);
  const bool hadLevel = LevelRules::ExistsInThatCase("", levelFolder + "level.xml");
  bool built = false;
  if (words.type == L"mirror") {
    MirrorLevelBuilder::Build(words.folder, files, MergeDistance(words.option));
    built = true;
  } else if (words.type == L"pair") {
    built = PairLevelBuilder::Build(words.folder, files, words.option);
  } else {
    built = SeekLevelBuilder::Build(words.folder, files);
  }
  if (!built || hadLevel || !LevelRules::ExistsInThatCase("", levelFolder + "level.xml")) {
    return;
  }
  // What the player would meet, told now, by the rules the ship gate keeps.
  DataLint::DataFolder data("");
  LevelRules::Level(data, levelFolder, LLF::WideToAnsi(words.type));
  for (const std::string& fault : data.Faults()) log.Write(L"Error: " + LLF::AnsiToWide(fault));
  if (!LevelRules::IsListed(data, levelFolder)) {
    log.Write(
        L"Warning: " + LLF::AnsiToWide(levelFolder) +
        L": no level of scripts/game/levels.xml names this folder yet, so the map does not offer it (add a "
        L"level element with folder=\"" +
        LLF::AnsiToWide(levelFolder) + L"\" and its thumbnail in scripts/dialogs/levelsmap.xml)");
  }
  const size_t faults = data.Faults().size();
  if (faults > 0) {
    log.Write(L"Error: Level has been written, but it breaks " + std::to_wstring(faults) +
              (faults == 1 ? L" rule" : L" rules") +
              L" (above), which a player would meet; fix them, then run datalint before it ships.");
  } else {
    log.Write(L"Level has been created!");
  }
}
