#include "builder/LevelRules.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "core/StringUtils.h"
#include "image/Image.h"
#include "image/ImagesManager.h"
#include "math/Point.h"
#include "math/Vector2.h"
#include "model/XmlDocEx.h"
#include "modes/LevelNumbers.h"
#include "shell/Player.h"
#include "xml/XmlAttribute.h"
#include "xml/XmlDoc.h"
#include "xml/XmlElement.h"

namespace LevelRules {

namespace {

namespace fs = std::filesystem;

std::string Narrow(const std::wstring& text) {
  return LLF::WideToAnsi(text);
}

std::wstring Attribute(LLF::XmlElement& element, const wchar_t* name) {
  return element.GetAttribute(name, std::wstring()).GetValue();
}

// A decimal integer of at most nine digits, optionally negative.
bool ReadInteger(const std::wstring& text, int& value) {
  const size_t start = !text.empty() && text[0] == L'-' ? 1 : 0;
  if (text.size() <= start || text.size() > 9) return false;
  for (size_t i = start; i < text.size(); ++i) {
    if (text[i] < L'0' || text[i] > L'9') return false;
  }
  value = std::stoi(Narrow(text));
  return true;
}

std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

bool Load(LLF::XmlDoc& doc, const std::string& file) {
  return doc.LoadFromFile(LLF::FromOsPath(file));
}

// The width and height of a picture: a PNG's from its header, any other
// through the images manager; (0, 0) when it cannot be read.
std::pair<int, int> PictureSize(const std::string& file) {
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) return {0, 0};
  unsigned char header[24] = {};
  const size_t read = std::fread(header, 1, sizeof(header), in);
  std::fclose(in);
  if (read == sizeof(header) && std::memcmp(header + 1, "PNG", 3) == 0 &&
      std::memcmp(header + 12, "IHDR", 4) == 0) {
    const auto at = [&](int i) {
      return header[i] << 24 | header[i + 1] << 16 | header[i + 2] << 8 | header[i + 3];
    };
    return {at(16), at(20)};
  }
  std::unique_ptr<LLF::Image> picture(
      LLF::ImagesManager::GetInstance().LoadImage(LLF::FromOsPath(file), L"", true, true));
  if (!picture) return {0, 0};
  return {static_cast<int>(picture->GetWidth()), static_cast<int>(picture->GetHeight())};
}

// The "src" of each image of the level's asset.xml list LEVOBJECTS by its
// name; false when the file or the list does not read.
bool LevelPictures(const std::string& dataFolder, const std::string& levelFolder,
                   std::map<std::wstring, std::wstring>& sources) {
  HLF::XmlDocEx assets;
  if (!Load(assets, dataFolder + levelFolder + "asset.xml")) return false;
  LLF::XmlElement* list = assets.GetRoot()->GetChildByPath(L"game/assets/LEVOBJECTS");
  if (!list) return false;
  for (int i = 0; i < list->GetChildsCount(); ++i) {
    LLF::XmlElement* image = list->GetChild(i);
    if (!image->IsComment()) sources[Attribute(*image, L"name")] = Attribute(*image, L"src");
  }
  return true;
}

}  // namespace

bool ExistsInThatCase(const std::string& base, const std::string& relative) {
  const fs::path path(relative);
  fs::path at = path.is_absolute() ? path.root_path() : base.empty() ? fs::path(".") : fs::path(base);
  for (const fs::path& part : path.relative_path()) {
    if (part == "." || part == "..") {
      at /= part;
      continue;
    }
    std::error_code ec;
    bool found = false;
    for (const auto& entry : fs::directory_iterator(at, ec)) {
      if (entry.path().filename() == part) {
        found = true;
        break;
      }
    }
    if (!found) return false;
    at /= part;
  }
  return fs::is_regular_file(at);
}

bool ForEachListedLevel(const std::string& dataFolder,
                        const std::function<void(const std::string& day, LLF::XmlElement& level)>& visit) {
  LLF::XmlDoc levels;
  if (!Load(levels, dataFolder + "scripts/game/levels.xml")) return false;
  LLF::XmlElement* root = levels.GetRoot()->FindChild(L"gamelevels");
  if (!root) return false;
  for (int d = 0; d < root->GetChildsCount(); ++d) {
    LLF::XmlElement* day = root->GetChild(d);
    for (int l = 0; !day->IsComment() && l < day->GetChildsCount(); ++l) {
      if (!day->GetChild(l)->IsComment()) visit(Narrow(day->GetName()), *day->GetChild(l));
    }
  }
  return true;
}

std::vector<std::string> LevelListFaults(const std::string& dataFolder) {
  std::vector<std::string> faults;
  auto fault = [&](const std::string& where, const std::string& what) {
    faults.push_back(where + ": " + what);
  };
  LLF::XmlDoc levels;
  LLF::XmlDoc music;
  if (!Load(levels, dataFolder + "scripts/game/levels.xml")) {
    return {"scripts/game/levels.xml does not read as XML"};
  }
  std::set<std::wstring> musicLists;
  if (Load(music, dataFolder + "scripts/game/levmusic.xml")) {
    if (LLF::XmlElement* lists = music.GetRoot()->GetChildByPath(L"game/assets")) {
      for (int i = 0; i < lists->GetChildsCount(); ++i) {
        if (!lists->GetChild(i)->IsComment()) musicLists.insert(lists->GetChild(i)->GetName());
      }
    }
  } else {
    fault("scripts/game/levmusic.xml", "does not read as XML");
  }
  LLF::XmlElement* root = levels.GetRoot()->FindChild(L"gamelevels");
  if (!root) return {"scripts/game/levels.xml has no gamelevels (the level list's root)"};

  const std::set<std::wstring> types = {L"jigsaw", L"puzzle", L"mirror", L"pair", L"seek"};
  std::set<int> awardPages;
  std::set<int> awards;
  int days = 0;
  for (int d = 0; d < root->GetChildsCount(); ++d) {
    LLF::XmlElement* day = root->GetChild(d);
    if (day->IsComment()) continue;
    const std::string dayName = Narrow(day->GetName());
    ++days;
    if (day->GetName() != L"day" + LLF::ToString(days)) {
      fault(dayName, "day" + std::to_string(days) + " belongs here (days are numbered from 1 without gaps)");
    }
    int time = 0;
    if (!day->GetAttribute(std::wstring(L"time"))) {
      fault(dayName, "missing required attribute time (the day's seconds)");
    } else if (!ReadInteger(Attribute(*day, L"time"), time) || time <= 0) {
      fault(dayName, "time is no positive number of seconds");
    }
    std::set<std::wstring> names;
    std::set<int> groups;
    int levelCount = 0;
    for (int l = 0; l < day->GetChildsCount(); ++l) {
      LLF::XmlElement* level = day->GetChild(l);
      if (level->IsComment()) continue;
      ++levelCount;
      const std::string where = dayName + "/" + Narrow(level->GetName());
      if (level->GetName() != L"level" + LLF::ToString(levelCount)) {
        fault(where, "level" + std::to_string(levelCount) +
                         " belongs here (levels are numbered from 1 without gaps)");
      }
      for (const wchar_t* required : {L"folder", L"name", L"type", L"musicAsset", L"group"}) {
        if (!level->GetAttribute(std::wstring(required))) {
          fault(where, "missing required attribute " + Narrow(required) +
                           " (every level has folder, name, type, musicAsset and group)");
        }
      }
      const std::wstring name = Attribute(*level, L"name");
      if (!HLF::Player::IsXmlName(name)) {
        fault(where,
              "the name \"" + Narrow(name) +
                  "\" is not a valid level name (a letter A-Z, a-z or _ first, then those or digits 0-9; "
                  "no blank, - or .)");
      } else if (!names.insert(name).second) {
        fault(where,
              "the name \"" + Narrow(name) + "\" repeats a name of its day (names differ within a day)");
      }
      const std::wstring type = Attribute(*level, L"type");
      if (!types.count(type)) {
        fault(where, "unknown type \"" + Narrow(type) + "\" (jigsaw, puzzle, mirror, pair or seek)");
      }
      int group = 0;
      if (!ReadInteger(level->GetAttribute(L"group", L"0").GetValue(), group) || group < 0) {
        fault(where, "group is no number from 0");
      } else {
        groups.insert(group);
      }
      if (const LLF::XmlAttribute* wallpaper = level->GetAttribute(std::wstring(L"wallpaper"))) {
        int index = 0;
        if (!ReadInteger(wallpaper->GetValue(), index) || index < -1 || index >= 20) {
          fault(where, "wallpaper \"" + Narrow(wallpaper->GetValue()) + "\" is not in -1..19");
        } else if (index >= 0) {
          if (!awards.insert(index).second) {
            fault(where, "wallpaper " + std::to_string(index) + " is awarded twice (each wallpaper once)");
          }
          awardPages.insert(index / 4);
        }
      }
      const std::wstring musicAsset = Attribute(*level, L"musicAsset");
      if (!musicLists.count(musicAsset)) {
        fault(where, "musicAsset \"" + Narrow(musicAsset) + "\" names no list of scripts/game/levmusic.xml");
      }
      const std::string levelFolder = WithSlash(LLF::ToOsPath(Attribute(*level, L"folder")));
      for (const char* file : {"level.xml", "asset.xml"}) {
        if (levelFolder.empty() || !ExistsInThatCase(dataFolder, levelFolder + file)) {
          fault(where, "the folder \"" + levelFolder + "\" lacks " + file +
                           " (names are matched in their exact case)");
        }
      }
    }
    for (int group : groups) {
      if (group > 0 && !groups.count(group - 1)) {
        fault(dayName, "group " + std::to_string(group) + " follows no group " + std::to_string(group - 1) +
                           ", so its levels never open (a day's groups run 0, 1, 2 ... without gaps)");
      }
    }
  }
  if (days == 0) fault("scripts/game/levels.xml", "no day (the list holds day1 and on)");
  // The gallery turns forward only to a page with an unlocked wallpaper.
  if (!awardPages.empty()) {
    for (int page = 0; page < *awardPages.rbegin(); ++page) {
      if (!awardPages.count(page)) {
        fault("scripts/game/levels.xml", "gallery page " + std::to_string(page + 1) +
                                             " has no award, so the later awards can never be seen"
                                             " (wallpapers 4 to a page, every page up to the last one used)");
      }
    }
  }
  return faults;
}

std::vector<std::string> SeekLevelFaults(const std::string& dataFolder, const std::string& levelFolder) {
  std::vector<std::string> faults;
  const auto fault = [&](const std::string& text) { faults.push_back(levelFolder + "level.xml: " + text); };
  LLF::XmlDoc doc;
  LLF::XmlElement* root =
      Load(doc, dataFolder + levelFolder + "level.xml") ? doc.GetRoot()->FindChild(L"level") : nullptr;
  std::map<std::wstring, std::wstring> sources;
  if (!root || !LevelPictures(dataFolder, levelFolder, sources)) {
    fault("it or its asset.xml does not read (asset.xml lists the pictures in game/assets/LEVOBJECTS)");
    return faults;
  }
  std::map<std::wstring, int> classes;
  std::set<std::wstring> names;
  for (int i = 0; i < root->GetChildsCount(); ++i) {
    LLF::XmlElement* object = root->GetChild(i);
    if (object->IsComment() || object->GetName() != L"object") continue;
    const std::wstring name = Attribute(*object, L"name");
    if (!names.insert(LLF::StrToLower(name)).second) {
      fault("the name \"" + Narrow(name) + "\" repeats (object names differ, whatever their case)");
    }
    ++classes[Attribute(*object, L"flag")];
    const std::wstring id = Attribute(*object, L"imgName");
    const std::pair<int, int> picture =
        sources.count(id) ? PictureSize(dataFolder + LLF::ToOsPath(sources[id])) : std::pair<int, int>(0, 0);
    const LLF::Point dims = object->GetAttribute(L"dims", LLF::Point()).GetIntPair();
    if (picture.first == 0) {
      fault("\"" + Narrow(name) + "\": no picture for \"" + Narrow(id) +
            "\" (each object's imgName is an image of asset.xml whose file reads)");
    } else if (dims.x <= 0 || dims.y <= 0 || dims.x > picture.first || dims.y > picture.second) {
      fault("\"" + Narrow(name) + "\": dims " + std::to_string(dims.x) + "," + std::to_string(dims.y) +
            " are not within its picture (an object's dims lie within its picture, which is " +
            std::to_string(picture.first) + "," + std::to_string(picture.second) + ")");
    }
  }
  int easy = root->GetAttribute(L"seekEasy", -1).GetInt();
  int normal = root->GetAttribute(L"seekNormal", -1).GetInt();
  int difficult = root->GetAttribute(L"seekDifficult", -1).GetInt();
  if (easy < 0 || normal < 0 || difficult < 0) {
    fault("a count is missing (seekEasy, seekNormal and seekDifficult are numbers from 0)");
    return faults;
  }
  // The game takes a count past the list's lines as the list's length.
  easy = std::min(easy, kSeekListLength);
  normal = std::min(normal, kSeekListLength);
  difficult = std::min(difficult, kSeekListLength);
  // As the game picks: the priority names, then each count from its class,
  // a class's shortfall passed to the next, the difficult class's to the
  // unknown objects.
  const int asked = easy + normal + difficult;
  const auto take = [&](int& count, const wchar_t* flag) {
    const int taken = std::min(count, classes[flag]);
    const int missing = count - taken;
    count = taken;
    return missing;
  };
  normal += take(easy, L"easy");
  difficult += take(normal, L"normal");
  int unknown = take(difficult, L"difficult");
  if (unknown > classes[L"unknown"]) {
    fault("not enough seekable objects: the counts ask for " + std::to_string(asked) +
          " names, the easy, normal, difficult and unknown objects give " +
          std::to_string(easy + normal + difficult + classes[L"unknown"]) +
          " (the counts seekEasy + seekNormal + seekDifficult are met from those objects;"
          " in play the game says \"Not enough seekable objects in the level\")");
    unknown = classes[L"unknown"];
  }
  const int total = classes[L"priority"] + easy + normal + difficult + unknown;
  if (total != kSeekListLength) {
    fault("the list comes to " + std::to_string(total) + " names, not " + std::to_string(kSeekListLength) +
          " (the priority objects and the counts seekEasy + seekNormal + seekDifficult make exactly " +
          std::to_string(kSeekListLength) + " names)");
  }
  return faults;
}

int MirrorButtonBarTop(const std::string& dataFolder) {
  HLF::XmlDocEx levui;
  if (!Load(levui, dataFolder + "scripts/game/levui.xml")) return -1;
  LLF::XmlElement* section = levui.GetSection(L"levui/level_mirror");
  LLF::XmlElement* frame = section ? HLF::XmlDocEx::FindNamedChild(*section, L"frame") : nullptr;
  return frame ? frame->GetAttribute(L"pos", LLF::Point()).GetIntPair().y : -1;
}

std::vector<std::string> MirrorLevelFaults(const std::string& dataFolder, const std::string& levelFolder) {
  std::vector<std::string> faults;
  const auto fault = [&](const std::string& text) { faults.push_back(levelFolder + "level.xml: " + text); };
  HLF::XmlDocEx level;
  LLF::XmlElement* root =
      Load(level, dataFolder + levelFolder + "level.xml") ? level.GetDocumentElement() : nullptr;
  std::map<std::wstring, std::wstring> sources;
  if (!root || root->GetName() != L"level" || !LevelPictures(dataFolder, levelFolder, sources)) {
    fault("it or its asset.xml does not read (asset.xml lists the pictures in game/assets/LEVOBJECTS)");
    return faults;
  }
  const int bar = MirrorButtonBarTop(dataFolder);
  if (bar < 0) fault("scripts/game/levui.xml gives no frame in level_mirror, so the button bar is not known");
  LLF::XmlElement* background = root->FindChild(L"background");
  if (!background || !sources.count(Attribute(*background, L"imgName"))) {
    fault("no background listed in asset.xml (the picture, imgName \"original\" as buildlevel writes it)");
  }
  std::vector<std::pair<LLF::Point, LLF::Point>> regions;  // in the coordinates of a half
  int number = 0;
  for (int i = 0; i < root->GetChildsCount(); ++i) {
    LLF::XmlElement* child = root->GetChild(i);
    if (child->IsComment() || child->GetName() != L"object") continue;
    const std::string where =
        "difference " + std::to_string(++number) + " (" + Narrow(Attribute(*child, L"imgName")) + ")";
    const LLF::Vector2 pos = child->GetAttribute(L"pos", LLF::Vector2()).GetFloatPair();
    const LLF::Point dims = child->GetAttribute(L"dims", LLF::Point()).GetIntPair();
    // As the game reads them: on the board, or the level is refused.
    const HLF::ValueRange& board = LevelNumbers::kBoardPoint;
    const HLF::ValueRange& sizes = LevelNumbers::kBoardSize;
    if (!(pos.x >= board[0].low && pos.x <= board[0].high && pos.y >= board[1].low &&
          pos.y <= board[1].high) ||
        dims.x > sizes[0].high || dims.y > sizes[1].high) {
      fault(where +
            ": it does not lie on the board (pos x 0..799 and y 0..599, dims at most 800,600; the game "
            "refuses the level)");
      continue;
    }
    const int x = static_cast<int>(pos.x);
    const int y = static_cast<int>(pos.y);
    const int left = x < 400 ? 0 : 400;
    if (dims.x <= 0 || dims.y <= 0) {
      fault(where + ": dims are not positive");
      continue;
    }
    if (x < left || x + dims.x >= left + 400) {
      fault(where +
            ": it reaches past its half (a left difference lies in x 0..399, a right one in 400..799)");
    }
    if (y < 0 || (bar >= 0 && y + dims.y >= bar)) {
      fault(where + ": it reaches y " + std::to_string(y + dims.y) + ", under the button bar at y " +
            std::to_string(bar) + " (every difference lies above the bar, where a click can find it)");
    }
    const std::wstring id = Attribute(*child, L"imgName");
    if (!sources.count(id)) {
      fault(where + ": not listed in asset.xml (each difference's imgName is an image there)");
    } else if (PictureSize(dataFolder + LLF::ToOsPath(sources[id])) != std::pair<int, int>(dims.x, dims.y)) {
      fault(where + ": its picture is not drawn at its region's size " + std::to_string(dims.x) + "," +
            std::to_string(dims.y));
    }
    const LLF::Point at(x - left, y);
    for (const auto& [otherAt, otherDims] : regions) {
      if (!(at.x + dims.x <= otherAt.x || otherAt.x + otherDims.x <= at.x || at.y + dims.y <= otherAt.y ||
            otherAt.y + otherDims.y <= at.y)) {
        fault(where + ": it overlaps another difference (on either half; differences lie apart)");
        break;
      }
    }
    regions.emplace_back(at, dims);
  }
  if (static_cast<int>(regions.size()) < kMirrorLeastDifferences) {
    fault("it has " + std::to_string(regions.size()) + " differences (a Mirror level has at least " +
          std::to_string(kMirrorLeastDifferences) + ")");
  }
  return faults;
}

std::vector<std::string> BuiltLevelWarnings(const std::string& dataFolder, const std::string& levelFolder,
                                            const std::string& type) {
  std::vector<std::string> warnings;
  if (type == "seek") {
    warnings = SeekLevelFaults(dataFolder, levelFolder);
  } else if (type == "mirror") {
    warnings = MirrorLevelFaults(dataFolder, levelFolder);
  }
  bool listed = false;
  const std::string wanted = WithSlash(levelFolder);
  ForEachListedLevel(dataFolder, [&](const std::string&, LLF::XmlElement& level) {
    listed = listed || WithSlash(LLF::ToOsPath(Attribute(level, L"folder"))) == wanted;
  });
  if (!listed) {
    warnings.push_back(levelFolder +
                       ": no level of scripts/game/levels.xml names this folder yet, so the map "
                       "does not offer it (add a level element with folder=\"" +
                       levelFolder + "\" and its thumbnail in scripts/dialogs/levelsmap.xml)");
  }
  return warnings;
}

}  // namespace LevelRules
