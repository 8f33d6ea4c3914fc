/*
 * Checks a built level's data against the rules the game reads it by, recording each breach as a
 * fault on a DataFolder, which also supplies the documents and pictures. LevelList checks
 * scripts/game/levels.xml as a whole. Level dispatches by type to SeekLevel, MirrorLevel or
 * PairLevel. Each reads the folder's level.xml, and Seek and Mirror also read asset.xml through
 * LevelPictures. Placements are measured against screen layouts read from scripts/game/levui.xml.
 * ExistsInThatCase and LeadsOutside check paths by exact case and by whether they stay inside the
 * data folder. ForEachListedLevel and IsListed walk the level list.
 */
#include "builder/LevelRules.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <utility>

#include "core/StringUtils.h"
#include "image/Image.h"
#include "math/Point.h"
#include "math/Vector2.h"
#include "model/XmlDocEx.h"
#include "modes/GameModeHost.h"
#include "modes/LevelNumbers.h"
#include "modes/LevelWords.h"
#include "modes/seek/GameModeSeek.h"
#include "shell/Player.h"
#include "xml/XmlAttribute.h"
#include "xml/XmlDoc.h"
#include "xml/XmlElement.h"

namespace LevelRules {

namespace {

namespace fs = std::filesystem;
using DataLint::Attribute;
using DataLint::DataFolder;
using DataLint::Elements;
using DataLint::Narrow;
using DataLint::ReadBounded;
using DataLint::ReadInteger;
using DataLint::WithSlash;

const char kLevelsFile[] = "scripts/game/levels.xml";
const char kLevuiFile[] = "scripts/game/levui.xml";

// Narrows the text and wraps it in double quotes for fault messages.
std::string Quoted(const std::wstring& text) {
  return "\"" + Narrow(text) + "\"";
}

// Formats two numbers as "a,b", as in "3,4".
std::string Pair(int a, int b) {
  return std::to_string(a) + "," + std::to_string(b);
}

// Formats an inclusive span, as in "0 to 99".
std::string Span(int from, int to) {
  return std::to_string(from) + " to " + std::to_string(to);
}

// Half-open on both axes, so rectangles that only touch do not overlap: a at x 0 width 10 and b at
// x 10 fail the second test.
bool Overlap(const LLF::Rect& a, const LLF::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Half-open, so a point at x == r.x + r.width lies outside.
bool Inside(const LLF::Rect& r, int x, int y) {
  return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

// The "src" of each image of the level's asset.xml list LEVOBJECTS by its
// name; false, told, when it is not there.
bool LevelPictures(DataFolder& data, const std::string& levelFolder,
                   std::map<std::wstring, std::wstring>& sources) {
  const std::string file = levelFolder + "asset.xml";
  LLF::XmlElement* document = data.Document(file);
  if (!document) return false;
  // The path is taken below the document's root element.
  LLF::XmlElement* list = document->GetChildByPath(L"assets/LEVOBJECTS");
  if (!list) {
    data.Fault(
        file,
        "it has no list game/assets/LEVOBJECTS, which holds the level's pictures (buildlevel writes it)");
    return false;
  }
  // A name listed twice keeps the src of its last entry.
  for (LLF::XmlElement* image : Elements(*list))
    sources[Attribute(*image, L"name")] = Attribute(*image, L"src");
  return true;
}

// The level file's <level> element, or null (told).
LLF::XmlElement* LevelElement(DataFolder& data, const std::string& file) {
  LLF::XmlElement* root = data.Document(file);
  // A null document passes straight through as null; only a wrong root name is told here.
  if (root && root->GetName() != L"level") {
    data.Fault(file, "its root element is <" + Narrow(root->GetName()) + ">; a level file's root is <level>");
    return nullptr;
  }
  return root;
}

// The file of an image of scripts/images.xml, any list; "" when none.
std::string RegistryImage(DataFolder& data, const std::wstring& name) {
  LLF::XmlElement* document = data.Document("scripts/images.xml");
  LLF::XmlElement* assets = document ? document->FindChild(L"assets") : nullptr;
  // Searches every list under assets in order; the first list holding the name wins, and its src
  // becomes an OS path.
  for (LLF::XmlElement* list : assets ? Elements(*assets) : std::vector<LLF::XmlElement*>()) {
    if (LLF::XmlElement* image = HLF::XmlDocEx::FindNamedChild(*list, name)) {
      return LLF::ToOsPath(Attribute(*image, L"src"));
    }
  }
  return std::string();
}

// The control's rectangle at offset, its numbers in the ranges the
// framework reads a control's in; false (told) when one lies outside.
bool RectOf(DataFolder& data, LLF::XmlElement& element, const LLF::Point& offset, LLF::Rect& rect) {
  const std::string where = DataLint::Describe(element);
  LLF::Vector2 pos;
  LLF::Point size;
  // The single & makes both ReadBounded calls run, so a bad pos and a bad size are both told.
  const bool read =
      ReadBounded(data, kLevuiFile, where, element, L"pos", HLF::kPixelRange, LLF::Vector2(), pos) &
      ReadBounded(data, kLevuiFile, where, element, L"size", HLF::kSizeRange, LLF::Point(), size);
  // pos is truncated to int and shifted by offset; with offset (600, 0) and pos (10.7, 20) the
  // rectangle starts at (610, 20).
  rect = {offset.x + static_cast<int>(pos.x), offset.y + static_cast<int>(pos.y), size.x, size.y};
  return read;
}

// What lies over a Seek scene, from the level screen of its uiPos.
struct SeekScreen {
  // A label used in fault messages, with the rectangle it occupies on the screen.
  struct Part {
    std::string what;
    LLF::Rect rect;
  };
  std::vector<Part> parts;  // the list panel, its buttons and the clock
  LLF::Rect panel;
  LLF::Rect playArea;  // the screen beside the panel
  LLF::Point framePos;
  const LLF::Image* frame = nullptr;
  std::string section;
  // The picture the screen's panel_backdrop shows beside the list, from the
  // level's own list; empty when the screen has none.
  std::wstring backdrop;
};

bool ReadSeekScreen(DataFolder& data, bool listLeft, SeekScreen& screen) {
  HLF::XmlDocEx* levui = data.Xml(kLevuiFile);
  screen.section = listLeft ? "level_seek_left" : "level_seek_right";
  LLF::XmlElement* section = levui ? levui->GetSection(L"levui/" + LLF::AnsiToWide(screen.section)) : nullptr;
  // Only a missing section inside a levui that was read is told here.
  if (!section) {
    if (levui) data.Fault(kLevuiFile, "it has no section levui/" + screen.section + ", the Seek screen");
    return false;
  }
  LLF::XmlElement* ui = HLF::XmlDocEx::FindNamedChild(*section, L"level_ui");
  LLF::XmlElement* panel = ui ? HLF::XmlDocEx::FindNamedChild(*ui, L"items_scroll") : nullptr;
  if (!panel) {
    data.Fault(kLevuiFile,
               "levui/" + screen.section + " has no level_ui holding items_scroll, the list panel");
    return false;
  }
  LLF::Rect uiRect;
  // level_ui is placed in section coordinates, and the panel and buttons are offset by its
  // position. The clocks and the frame below are not offset.
  bool read = RectOf(data, *ui, LLF::Point(), uiRect);
  const LLF::Point uiAt(uiRect.x, uiRect.y);
  // RectOf comes before && so it always runs, even when an earlier read has already failed.
  read = RectOf(data, *panel, uiAt, screen.panel) && read;
  screen.parts.push_back({"the list panel", screen.panel});
  for (const auto& [name, what] : {std::pair{L"hint_button", "the Hint button"},
                                   {L"menu_button", "the Menu button"},
                                   {L"map_button", "the Map button"}}) {
    if (LLF::XmlElement* button = HLF::XmlDocEx::FindNamedChild(*ui, name)) {
      LLF::Rect rect;
      read = RectOf(data, *button, uiAt, rect) && read;
      screen.parts.push_back({what, rect});
    }
  }
  for (const auto& [name, what] :
       {std::pair{L"clock_ribbon", "the clock"}, {L"clock_sand", "the clock's sand glass"}}) {
    if (LLF::XmlElement* clock = HLF::XmlDocEx::FindNamedChild(*section, name)) {
      LLF::Rect rect;
      read = RectOf(data, *clock, LLF::Point(), rect) && read;
      screen.parts.push_back({what, rect});
    }
  }
  const int panelRight = screen.panel.x + screen.panel.width;
  // A panel starting at x 0 or left of it means the list is on the left, so the play area runs
  // from its right edge to the screen's right. Otherwise it runs from 0 to the panel's left. A
  // panel at x 0 of width 200 gives x 200 and width kScreenWidth - 200.
  screen.playArea = screen.panel.x <= 0 ? LLF::Rect(panelRight, 0, kScreenWidth - panelRight, kScreenHeight)
                                        : LLF::Rect(0, 0, screen.panel.x, kScreenHeight);
  if (LLF::XmlElement* backdrop = HLF::XmlDocEx::FindNamedChild(*section, L"panel_backdrop")) {
    screen.backdrop = Attribute(*backdrop, L"imageName");
  }
  if (LLF::XmlElement* frame = HLF::XmlDocEx::FindNamedChild(*section, L"frame")) {
    LLF::Rect rect;
    read = RectOf(data, *frame, LLF::Point(), rect) && read;
    screen.framePos = LLF::Point(rect.x, rect.y);
    const std::string src = RegistryImage(data, Attribute(*frame, L"imageName"));
    // The frame's picture is found through scripts/images.xml. When it is not registered, frame
    // stays null and Opaque counts it as covering nothing.
    screen.frame = src.empty() ? nullptr : data.Picture(src);
  }
  // false when any rectangle failed to read, but screen still holds every part gathered, so
  // callers decide how far to trust it.
  return read;
}

// The attribute, when the element has it, is one of the words the game's
// reader knows (modes/LevelWords.h); otherwise a fault naming them.
bool KnownWord(DataFolder& data, const std::string& file, const std::string& where, LLF::XmlElement& element,
               const wchar_t* attribute, const LevelWords::List& words) {
  const std::wstring* text = DataLint::AttributeText(element, attribute);
  // An absent attribute passes, since only words that are present are checked.
  if (!text || LevelWords::Find(words, *text) >= 0) return true;
  data.Fault(file, where + ": " + Narrow(attribute) + "=" + Quoted(*text) +
                       " is none of the words the game takes there: " + Narrow(LevelWords::Text(words)) +
                       " (in that case)");
  return false;
}

bool Opaque(const LLF::Image* picture, int x, int y) {
  // A null picture or any point outside it counts as transparent, so callers can probe at any
  // offset without clipping first.
  if (!picture || x < 0 || y < 0 || x >= static_cast<int>(picture->GetWidth()) ||
      y >= static_cast<int>(picture->GetHeight())) {
    return false;
  }
  LLF::Color c;
  picture->GetPixel(&c, x, y);
  return c.a != 0;
}

std::string Describe(const LLF::Rect& r) {
  // Ends are inclusive: Rect(10, 20, 5, 3) reads "x 10 to 14, y 20 to 22".
  return "x " + Span(r.x, r.x + r.width - 1) + ", y " + Span(r.y, r.y + r.height - 1);
}

}  // namespace

// Walks the path one component at a time and lists each directory, comparing names exactly. A file
// that differs only in case therefore fails even on a case-insensitive file system.
bool ExistsInThatCase(const std::string& base, const std::string& relative) {
  const fs::path path(relative);
  // An absolute path starts at its root; a relative one starts at base, or at the working
  // directory when base is empty.
  fs::path at = path.is_absolute() ? path.root_path() : base.empty() ? fs::path(".") : fs::path(base);
  std::error_code ec;
  for (const fs::path& part : path.relative_path()) {
    if (part == "." || part == "..") {
      // "." and ".." are applied without a lookup, since no listing holds them.
      at /= part;
      continue;
    }
    bool found = false;
    // A directory that cannot be listed sets ec and ends the scan with found false, so the path
    // counts as missing.
    for (fs::directory_iterator it(at, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
      if (it->path().filename() == part) {
        found = true;
        break;
      }
    }
    if (!found) return false;
    at /= part;
  }
  // The last component must be a regular file; a directory of that name does not count.
  return fs::is_regular_file(at, ec);
}

std::string LeadsOutside(const std::string& base, const std::string& relative) {
  const fs::path name(relative);
  if (name.is_absolute()) return "it is an absolute path";
  const fs::path normal = name.lexically_normal();
  // A purely lexical check comes first: "a/../../b" normalizes to "../b" and is told without
  // touching the disk.
  if (!normal.empty() && *normal.begin() == "..") return "its \"..\" leads out of the data folder";
  std::error_code ec;
  const fs::path root = fs::canonical(base.empty() ? "." : base, ec);
  // When the base cannot be resolved nothing can be judged, so "" lets the later read report the
  // problem.
  if (ec) return "";
  // A link that loops or leads nowhere is told where the file is read.
  const fs::path real = fs::weakly_canonical(root / normal, ec);
  if (ec) return "";
  const fs::path inside = real.lexically_relative(root);
  // weakly_canonical follows links that exist. When the resolved path is not under root, its
  // relative form begins with "..", or is empty when the two share no root.
  if (inside.empty() || *inside.begin() == "..") {
    return "a link on the way leads out of the data folder, to " + real.string();
  }
  return "";
}

std::string UndrawnCharacter(DataFolder& data, const std::wstring& text, const std::wstring& fontName,
                             const std::string& what) {
  LLF::XmlElement* fonts = data.Document("scripts/fonts.xml", false);
  LLF::XmlElement* list = fonts ? fonts->GetChildByPath(L"assets/GUI") : nullptr;
  LLF::XmlElement* font = list ? HLF::XmlDocEx::FindNamedChild(*list, fontName) : nullptr;
  // With no font entry or no charset attribute there is nothing to check against, so every text
  // passes.
  if (!font || !font->GetAttribute(std::wstring(L"charset"))) return "";
  const std::wstring charset = Attribute(*font, L"charset");
  for (const wchar_t c : text) {
    // Control characters are no glyphs anyone meant to show.
    if (c < 0x20 || c == L' ' || charset.find(c) != std::wstring::npos) continue;
    char code[16];
    // An e with an acute accent would be written as "U+00E9". Only the first undrawable character
    // is reported.
    std::snprintf(code, sizeof(code), "U+%04X", static_cast<unsigned>(c));
    return what + " " + Quoted(text) + " holds " + Narrow(std::wstring(1, c)) + " (" + code +
           "), which the font " + Narrow(fontName) + " (" + Narrow(Attribute(*font, L"src")) +
           ") that draws it cannot draw, so the player would see nothing there; use the letters of "
           "scripts/fonts.xml's charset";
  }
  return "";
}

// The font of the Seek list's rows, as the level screens set it.
std::wstring SeekListFont(DataFolder& data) {
  LLF::XmlElement* screens = data.Document("scripts/game/levui.xml", false);
  LLF::XmlElement* row = nullptr;
  // Only the left Seek screen is searched, taking the first element named item_00 anywhere beneath
  // it.
  if (LLF::XmlElement* seek = screens ? screens->GetChildByPath(L"level_seek_left") : nullptr) {
    DataLint::ForEachElement(*seek, [&](LLF::XmlElement& element) {
      if (!row && Attribute(element, L"name") == L"item_00") row = &element;
    });
  }
  const std::wstring font = row ? Attribute(*row, L"font") : std::wstring();
  // When no row sets a font, Main16 is assumed.
  return font.empty() ? L"Main16" : font;
}

bool IsKeptName(const std::wstring& name) {
  // Rejects empty names, C0 controls below 0x20, and DEL through 0x9F.
  return !name.empty() && std::none_of(name.begin(), name.end(),
                                       [](wchar_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); });
}

bool ForEachListedLevel(DataFolder& data,
                        const std::function<void(const std::string& day, LLF::XmlElement& level)>& visit) {
  LLF::XmlElement* root = data.Document(kLevelsFile);
  // false when the list cannot be read or its root is not gamelevels, so callers can tell an
  // absent list from one with no match.
  if (!root || root->GetName() != L"gamelevels") return false;
  for (LLF::XmlElement* day : Elements(*root)) {
    for (LLF::XmlElement* level : Elements(*day)) {
      // A level whose folder leads outside the data folder is not visited. A folder that
      // LeadsOutside cannot judge returns "" and is visited.
      if (LeadsOutside(data.Path(), LLF::ToOsPath(Attribute(*level, L"folder"))).empty()) {
        visit(Narrow(day->GetName()), *level);
      }
    }
  }
  return true;
}

void LevelList(DataFolder& data) {
  const auto fault = [&](const std::string& where, const std::string& what) {
    data.Fault(std::string(kLevelsFile) + ": " + where + ": " + what);
  };
  LLF::XmlElement* root = data.Document(kLevelsFile);
  if (!root) return;
  if (root->GetName() != L"gamelevels") {
    data.Fault(kLevelsFile, "its root element is <" + Narrow(root->GetName()) +
                                ">; the level list's root is <gamelevels>, holding <day1>, <day2> ...");
    return;
  }
  std::set<std::wstring> musicLists;
  if (LLF::XmlElement* music = data.Document("scripts/game/levmusic.xml")) {
    if (LLF::XmlElement* lists = music->FindChild(L"assets")) {
      // Collects every list name under assets, so a level's musicAsset can be checked against
      // them.
      for (LLF::XmlElement* list : Elements(*lists)) musicLists.insert(list->GetName());
    }
  }
  const std::vector<std::wstring> types = GameModeHost::TypeNames();
  std::set<int> awardPages;
  std::map<int, std::string> awards;
  int days = 0;
  for (LLF::XmlElement* day : Elements(*root)) {
    const std::string dayName = Narrow(day->GetName());
    ++days;
    // days counts elements, so the third child must be named day3 whatever the names before it
    // were.
    if (day->GetName() != L"day" + LLF::ToString(days)) {
      fault(dayName, "day" + std::to_string(days) + " belongs here (days are numbered from 1 without gaps)");
    }
    int time = 0;
    if (!day->GetAttribute(std::wstring(L"time"))) {
      fault(dayName, "missing required attribute time (the day's seconds)");
    } else if (!ReadInteger(Attribute(*day, L"time"), time) || time <= 0) {
      fault(dayName, "time is no positive number of seconds");
    }
    std::map<std::wstring, std::string> names;
    std::set<int> groups;
    int levelCount = 0;
    for (LLF::XmlElement* level : Elements(*day)) {
      ++levelCount;
      const std::string where = dayName + "/" + Narrow(level->GetName());
      if (level->GetName() != L"level" + LLF::ToString(levelCount)) {
        fault(where, "level" + std::to_string(levelCount) +
                         " belongs here (levels are numbered from 1 without gaps)");
      }
      // Each missing attribute is told, and the checks below still run with its empty value.
      for (const wchar_t* required : {L"folder", L"name", L"type", L"musicAsset", L"group"}) {
        if (!level->GetAttribute(std::wstring(required))) {
          fault(where, "missing required attribute " + Narrow(required) +
                           " (every level has folder, name, type, musicAsset and group)");
        }
      }
      const std::wstring name = Attribute(*level, L"name");
      if (!HLF::Player::IsXmlName(name)) {
        fault(where,
              "the name " + Quoted(name) +
                  " is not a valid level name (a letter A-Z, a-z or _ first, then those or digits 0-9; "
                  "no blank, - or .: it keys the players' progress)");
      } else if (!names.emplace(name, where).second) {
        fault(where, "the name " + Quoted(name) + " repeats a name of its day, that of " + names[name] +
                         " (names differ within a day: they key the players' progress)");
      }
      const std::wstring type = Attribute(*level, L"type");
      if (!GameModeHost::IsTypeRegistered(type)) {
        fault(where, "type=" + Quoted(type) + " is none of the words the game takes there: " +
                         Narrow(LevelWords::Text(types)) + " (in that case)");
      } else if (type == L"seek") {
        KnownWord(data, kLevelsFile, where, *level, L"mode", LevelWords::SeekDisplayModes());
      }
      int group = 0;
      // A missing group reads as "0"; its absence was already told above.
      if (!ReadInteger(level->GetAttribute(L"group", L"0").GetValue(), group) || group < 0) {
        fault(where, "group is no number from 0");
      } else {
        groups.insert(group);
      }
      if (const LLF::XmlAttribute* wallpaper = level->GetAttribute(std::wstring(L"wallpaper"))) {
        int index = 0;
        // -1 is allowed and awards nothing; 0..19 name a wallpaper.
        if (!ReadInteger(wallpaper->GetValue(), index) || index < -1 || index >= 20) {
          fault(where, "wallpaper " + Quoted(wallpaper->GetValue()) + " is not in -1..19");
        } else if (index >= 0) {
          if (!awards.emplace(index, where).second) {
            fault(where, "wallpaper " + std::to_string(index) + " is awarded twice, also by " +
                             awards[index] + " (each wallpaper once)");
          }
          // Four wallpapers to a page: wallpaper 9 lies on page index 2, the third page.
          awardPages.insert(index / 4);
        }
      }
      const std::wstring musicAsset = Attribute(*level, L"musicAsset");
      if (!musicLists.count(musicAsset)) {
        fault(where, "musicAsset " + Quoted(musicAsset) + " names no list of scripts/game/levmusic.xml");
      }
      const std::string levelFolder = WithSlash(LLF::ToOsPath(Attribute(*level, L"folder")));
      if (fs::path(levelFolder).is_absolute()) {
        fault(where, "the folder \"" + levelFolder +
                         "\" is absolute; give it relative to the game's folder (as levels/" + Narrow(name) +
                         "/), so the level is found wherever the game is installed");
        // An absolute folder skips the outside and file checks, since it has already been told.
        continue;
      }
      if (const std::string outside = LeadsOutside(data.Path(), levelFolder); !outside.empty()) {
        fault(where, "the folder \"" + levelFolder + "\" lies outside the data folder (" + outside +
                         "): the game loads the level from there, but a copy of the data folder lacks it; "
                         "move the level into the data folder and name it from there (as levels/" +
                         Narrow(name) + "/)");
        continue;
      }
      for (const char* file : {"level.xml", "asset.xml"}) {
        // One there that can't be read is told with the system's reason.
        if (levelFolder.empty() || (!ExistsInThatCase(data.Path(), levelFolder + file) &&
                                    data.State(levelFolder + file) != DataFolder::FileState::BROKEN)) {
          fault(where, "the folder \"" + levelFolder + "\" lacks " + file +
                           " (names are matched in their exact case)");
        }
      }
    }
    // The map opens group g when g is 0, when g is complete, or when g - 1
    // is; a group without levels counts as complete.
    for (int group : groups) {
      // Groups {0, 2} tell group 2, since no group 1 exists.
      if (group > 0 && !groups.count(group - 1)) {
        fault(dayName, "group " + std::to_string(group) + " follows no group " + std::to_string(group - 1) +
                           ", so its levels are open from the start: the game counts group " +
                           std::to_string(group - 1) +
                           ", which has no levels, as done (number a day's groups 0, 1, 2 ... without gaps)");
      }
    }
  }
  if (days == 0) data.Fault(kLevelsFile, "no day (the list holds day1 and on)");
  // The gallery turns forward only to a page with an unlocked wallpaper.
  if (!awardPages.empty()) {
    // Every page below the highest one used needs an award. Wallpapers 0 and 9 fill pages 0 and 2,
    // so page 1, shown as "gallery page 2", is told.
    for (int page = 0; page < *awardPages.rbegin(); ++page) {
      if (!awardPages.count(page)) {
        data.Fault(kLevelsFile, "gallery page " + std::to_string(page + 1) +
                                    " has no award, so the later awards can never be seen"
                                    " (wallpapers 4 to a page, every page up to the last one used)");
      }
    }
  }
}

void SeekLevel(DataFolder& data, const std::string& levelFolder) {
  const std::string file = levelFolder + "level.xml";
  const auto fault = [&](const std::string& text) { data.Fault(file, text); };
  LLF::XmlElement* root = LevelElement(data, file);
  std::map<std::wstring, std::wstring> sources;
  // Without a level element or the LEVOBJECTS list, no picture can be resolved, so the rest of the
  // checks stop here.
  if (!root || !LevelPictures(data, levelFolder, sources)) return;
  const auto pictureOf = [&](LLF::XmlElement& element) -> std::string {
    const std::wstring id = Attribute(element, L"imgName");
    // Resolves imgName through the level's asset.xml; an unlisted name gives "".
    return sources.count(id) ? LLF::ToOsPath(sources[id]) : std::string();
  };

  KnownWord(data, file, "the level", *root, L"uiPos", LevelWords::SeekListSides());
  KnownWord(data, file, "the level", *root, L"mode", LevelWords::SeekDisplayModes());
  // The game's own rule turns uiPos into a side, so an unknown word lands where the game would put
  // it.
  const bool listLeft = !GameModeSeek::IsListOnRightFor(Attribute(*root, L"uiPos"));
  SeekScreen screen;
  const bool screenRead = ReadSeekScreen(data, listLeft, screen);
  const std::string uiPos = listLeft ? "uiPos=\"left\"" : "uiPos=\"right\"";

  // The backdrop may come from the level's asset.xml or from the shared registry; it is told only
  // when neither has it.
  if (screenRead && !screen.backdrop.empty() && !sources.count(screen.backdrop) &&
      RegistryImage(data, screen.backdrop).empty()) {
    fault(
        "its asset.xml lists no " + Narrow(screen.backdrop) + ", the picture levui/" + screen.section +
        "'s panel_backdrop shows behind the list panel (the scene continued under it; buildlevel seek writes "
        "it), so the game says \"Error: Can't set image " +
        Narrow(screen.backdrop) + "\" and the panel's side turns black under the results");
  }

  // board stays (0, 0) without a background, so objects are then placed from the screen's origin.
  LLF::Point board;
  LLF::XmlElement* background = root->FindChild(L"background");
  if (!background) {
    fault(
        "it has no background: buildlevel makes it from the layer whose name ends in \"_base\" (as "
        "scene_base.png), and a layer named otherwise becomes an object to find; name the background layer "
        "so "
        "and build again");
  } else {
    // As the game reads it: on the board, or the level is refused.
    LLF::Vector2 pos;
    const bool placed = ReadBounded(data, file, "its background", *background, L"pos",
                                    LevelNumbers::kBoardPoint, LLF::Vector2(), pos);
    board = LLF::Point(static_cast<int>(pos.x), static_cast<int>(pos.y));
    const std::string src = pictureOf(*background);
    const std::pair<int, int> size = src.empty() ? std::pair(0, 0) : data.PictureSize(src);
    if (!placed) {
      // Told; where it would cover is not known.
    } else if (size.first == 0) {
      fault("no picture for its background " + Quoted(Attribute(*background, L"imgName")) +
            " (the background's imgName is an image of asset.xml whose file reads)");
    } else if (screenRead) {
      // The drawn background must enclose the play area. An 800 x 600 picture at (10, 0) leaves x
      // 0..9 uncovered when the play area starts at 0.
      const LLF::Rect drawn(board.x, board.y, size.first, size.second);
      const LLF::Rect& area = screen.playArea;
      if (drawn.x > area.x || drawn.y > area.y || drawn.x + drawn.width < area.x + area.width ||
          drawn.y + drawn.height < area.y + area.height) {
        fault("its background " + src + " (" + std::to_string(size.first) + " x " +
              std::to_string(size.second) + " at " + Pair(board.x, board.y) +
              ") leaves part of the play area (" + Describe(area) + " with " + uiPos +
              ") uncovered, which shows black in play; export every layer at " +
              std::to_string(kScreenWidth) + " x " + std::to_string(kScreenHeight));
      }
    }
  }

  struct Object {
    std::wstring name;
    std::string picture;
    LLF::Point at;  // on the screen
    LLF::Point dims;
    bool listed = false;
    // The picture read, looked up once for the pixel walk below; null when
    // it is unusable (picture then empty).
    const LLF::Image* image = nullptr;
  };
  std::vector<Object> objects;
  // Counts objects by their flag text, including flags that are none of the known words.
  std::map<std::wstring, int> classes;
  std::map<std::wstring, std::string> names;  // lower case -> picture
  const std::wstring listFont = SeekListFont(data);
  for (LLF::XmlElement* element : Elements(*root)) {
    if (element->GetName() != L"object") continue;
    Object object;
    object.name = Attribute(*element, L"name");
    object.picture = pictureOf(*element);
    const std::wstring flag = Attribute(*element, L"flag");
    ++classes[flag];
    KnownWord(data, file, "object " + Quoted(object.name), *element, L"flag",
              LevelWords::SeekObjectClasses());
    // Every class but the first, "unplayable", is asked for.
    object.listed = LevelWords::Find(LevelWords::SeekObjectClasses(), flag) > 0;
    const std::string shown =
        "object " + Quoted(object.name) + " (" +
        (object.picture.empty() ? Narrow(Attribute(*element, L"imgName")) : object.picture) + ")";
    if (!IsKeptName(object.name)) {
      fault(shown +
            ": the name is empty or holds a control character, which the players' progress cannot keep; "
            "give it a plain name (the part of the layer's file name after its last \"_\")");
    } else if (object.listed) {
      // Only a listed name is drawn, in the list's font.
      const std::string undrawn = UndrawnCharacter(data, object.name, listFont, shown + ": the name");
      if (!undrawn.empty()) fault(undrawn);
    }
    // Keyed in lower case, so "Key" and "key" clash. Only names that already passed IsKeptName are
    // compared.
    if (IsKeptName(object.name) && !names.emplace(LLF::StrToLower(object.name), object.picture).second) {
      fault("the name " + Quoted(object.name) + " repeats: objects " + names[LLF::StrToLower(object.name)] +
            " and " + object.picture +
            " have it (object names differ, whatever their case); rename one layer");
    }
    const std::pair<int, int> picture =
        object.picture.empty() ? std::pair(0, 0) : data.PictureSize(object.picture);
    // As the game reads them: on the board, or the level is refused.
    LLF::Vector2 pos;
    // The single & runs both reads, so pos and dims faults are both told.
    bool placed = ReadBounded(data, file, shown, *element, L"pos", LevelNumbers::kBoardPoint, LLF::Vector2(),
                              pos, true) &
                  ReadBounded(data, file, shown, *element, L"dims", LevelNumbers::kClickableSize,
                              LLF::Point(), object.dims, true);
    for (const wchar_t* attribute : {L"pos", L"dims"}) {
      // A missing pos or dims is told here and marks the object unplaced.
      if (!element->GetAttribute(std::wstring(attribute))) {
        fault(shown + ": " + Narrow(attribute) + " is missing (the game refuses an object without it)");
        placed = false;
      }
    }
    // The shadow's position is checked only when the object names a shadow picture.
    if (!Attribute(*element, L"shadowImgName").empty()) {
      LLF::Vector2 shadowPos;
      placed = ReadBounded(data, file, shown, *element, L"shadowPos", LevelNumbers::kBoardPoint,
                           LLF::Vector2(), shadowPos, true) &&
               placed;
    }
    // Object positions are relative to the background's board position.
    object.at = LLF::Point(board.x + static_cast<int>(pos.x), board.y + static_cast<int>(pos.y));
    // Clearing picture removes the object from the placement walk below and from Opaque lookups by
    // later objects.
    if (!placed) {
      // Told; where it lies is not known, so its place is not checked.
      object.picture.clear();
    } else if (picture.first == 0) {
      fault(shown + ": no picture for " + Quoted(Attribute(*element, L"imgName")) +
            " (each object's imgName is an image of asset.xml whose file reads)");
      object.picture.clear();
    } else if (object.dims.x <= 0 || object.dims.y <= 0 || object.dims.x > picture.first ||
               object.dims.y > picture.second) {
      fault(shown + ": dims " + Pair(object.dims.x, object.dims.y) +
            " are not within its picture (an object's dims lie within its picture, which is " +
            Pair(picture.first, picture.second) + ")");
      object.picture.clear();
    }
    // Looked up once here, so the pixel walk does not fetch the picture for every pixel.
    if (!object.picture.empty()) object.image = data.Picture(object.picture);
    objects.push_back(object);
  }

  // Where the player can click each object to find, and how much of it shows.
  for (size_t i = 0; screenRead && i < objects.size(); ++i) {
    const Object& object = objects[i];
    if (!object.listed || object.picture.empty()) continue;
    const std::string shown = "object " + Quoted(object.name) + " (" + object.picture + ")";
    const LLF::Rect rect(object.at.x, object.at.y, object.dims.x, object.dims.y);
    const std::string safe = "keep objects to find in the play area " + Describe(screen.playArea) +
                             " (with " + uiPos + "), clear of the clock";
    // An object partly off the screen is told once, and its coverage is not measured.
    if (rect.x < 0 || rect.y < 0 || rect.x + rect.width > kScreenWidth ||
        rect.y + rect.height > kScreenHeight) {
      fault(shown + " at " + Describe(rect) + " reaches off the " + std::to_string(kScreenWidth) + " x " +
            std::to_string(kScreenHeight) + " screen; " + safe);
      continue;
    }
    bool under = false;
    // Only the first overlapping part is told. An object under any part skips the pixel count.
    for (const SeekScreen::Part& part : screen.parts) {
      if (!under && Overlap(rect, part.rect)) {
        under = true;
        fault(shown + " at " + Describe(rect) + " lies under " + part.what + " (" + Describe(part.rect) +
              "), where a click finds nothing; " + safe);
      }
    }
    if (under) continue;
    int own = 0;
    int covered = 0;
    std::set<std::string> by;
    // Walks the opaque pixels of the object's picture within dims, from its top left. A pixel
    // counts as covered by the first of these that is opaque there: a screen part, the frame, or
    // an object later in the list. Later objects are drawn over earlier ones.
    for (int y = 0; y < object.dims.y; ++y) {
      for (int x = 0; x < object.dims.x; ++x) {
        if (!Opaque(object.image, x, y)) continue;
        ++own;
        const int sx = object.at.x + x;
        const int sy = object.at.y + y;
        std::string over;
        for (const SeekScreen::Part& part : screen.parts) {
          if (over.empty() && Inside(part.rect, sx, sy)) over = part.what;
        }
        if (over.empty() && Opaque(screen.frame, sx - screen.framePos.x, sy - screen.framePos.y))
          over = "the frame";
        for (size_t j = i + 1; over.empty() && j < objects.size(); ++j) {
          const Object& other = objects[j];
          if (Opaque(other.image, sx - other.at.x, sy - other.at.y)) {
            over = "object " + Quoted(other.name);
          }
        }
        if (!over.empty()) {
          ++covered;
          by.insert(over);
        }
      }
    }
    // More than half covered is a fault: of 100 own pixels, 51 covered reports 49% shown, while 50
    // covered passes.
    if (own > 0 && covered * 2 > own) {
      std::string coverers;
      for (const std::string& what : by) coverers += (coverers.empty() ? "" : ", ") + what;
      fault(
          shown + " shows " + std::to_string((own - covered) * 100 / own) +
          "% of its own pixels, the rest covered by " + coverers +
          " (objects later in level.xml are drawn over earlier ones); move it or what covers it so at least "
          "half of it shows");
    } else if (own == 0) {
      // An object with no opaque pixel inside its dims can never be clicked.
      fault(shown +
            " has no visible pixel within its dims, so it can never be clicked; give its layer a picture");
    }
  }

  // As the game reads them: a count outside 0..10 is named, and taken at
  // the nearest end as the game takes it.
  const HLF::NumberRange countRange{0.0, static_cast<double>(GameModeSeek::kListLines)};
  int counts[3] = {};
  bool missing = false;
  const wchar_t* countNames[3] = {L"seekEasy", L"seekNormal", L"seekDifficult"};
  for (int i = 0; i < 3; ++i) {
    if (!root->GetAttribute(std::wstring(countNames[i]))) {
      fault(
          Narrow(countNames[i]) +
          " is missing (seekEasy, seekNormal and seekDifficult are whole numbers in 0..10; buildlevel writes "
          "them)");
      missing = true;
    } else if (!ReadBounded(data, file, "the level", *root, countNames[i], countRange, 0, counts[i])) {
      counts[i] = HLF::ReadNumber(*root, countNames[i], countRange, 0);
    }
  }
  // With a count missing, the list total cannot be worked out, so it is not checked.
  if (missing) return;
  int easy = counts[0];
  int normal = counts[1];
  int difficult = counts[2];
  // As the game picks: the priority names, then each count from its class,
  // a class's shortfall passed to the next, the difficult class's to the
  // unknown objects.
  const int asked = easy + normal + difficult;
  // Clamps a count to the objects of that class and returns the shortfall. Easy 4 with 2 easy
  // objects leaves easy 2 and adds 2 to normal.
  const auto take = [&](int& count, const wchar_t* flag) {
    const int taken = std::min(count, classes[flag]);
    const int missing = count - taken;
    count = taken;
    return missing;
  };
  normal += take(easy, L"easy");
  difficult += take(normal, L"normal");
  int unknown = take(difficult, L"difficult");
  // The difficult class's shortfall must come from unknown objects. When there are too few, it is
  // told and capped, so the total below uses what exists.
  if (unknown > classes[L"unknown"]) {
    fault(
        "not enough seekable objects: the counts ask for " + std::to_string(asked) +
        " names, the easy, normal, difficult and unknown objects give " +
        std::to_string(easy + normal + difficult + classes[L"unknown"]) +
        " (the counts seekEasy + seekNormal + seekDifficult are met from those objects;"
        " in play the game says \"Not enough seekable objects in the level\"); add objects or lower a count");
    unknown = classes[L"unknown"];
  }
  const int total = classes[L"priority"] + easy + normal + difficult + unknown;
  // Priority objects always take a place in the list, so they count toward the total along with
  // the met counts.
  if (total != kSeekListLength) {
    fault("the list comes to " + std::to_string(total) + " names, not " + std::to_string(kSeekListLength) +
          " (the priority objects and the counts seekEasy + seekNormal + seekDifficult make exactly " +
          std::to_string(kSeekListLength) + " names); change a count or an object's flag");
  }
}

int MirrorButtonBarTop(DataFolder& data) {
  HLF::XmlDocEx* levui = data.Xml(kLevuiFile);
  LLF::XmlElement* section = levui ? levui->GetSection(L"levui/level_mirror") : nullptr;
  LLF::XmlElement* frame = section ? HLF::XmlDocEx::FindNamedChild(*section, L"frame") : nullptr;
  // The y of level_mirror's frame position, or -1 when there is no frame, which turns the bar
  // checks off.
  return frame ? frame->GetAttribute(L"pos", LLF::Point()).GetIntPair().y : -1;
}

// How many of the region's pixels the difference's picture, drawn over
// the level's picture at (x, y) of a half, changes by more than kSeenStep
// in a colour against the same place of the picture alone: what the other
// half shows there.
int ChangedPixels(const LLF::Image& picture, const LLF::Image& difference, int x, int y) {
  int changed = 0;
  // A picture without alpha (its fourth byte kept but unused) covers whole.
  const bool opaque = difference.GetFormat() == LLF::IMGFORMAT_R8G8B8X8;
  // Clipped to the picture, so a difference near the right or bottom edge only compares the pixels
  // that lie on it.
  const int width =
      std::min(static_cast<int>(difference.GetWidth()), static_cast<int>(picture.GetWidth()) - x);
  const int height =
      std::min(static_cast<int>(difference.GetHeight()), static_cast<int>(picture.GetHeight()) - y);
  for (int dy = 0; dy < height; ++dy) {
    for (int dx = 0; dx < width; ++dx) {
      LLF::Color over;
      LLF::Color under;
      difference.GetPixel(&over, dx, dy);
      picture.GetPixel(&under, x + dx, y + dy);
      const int alpha = opaque ? 255 : over.a;
      int step = 0;
      for (const auto& [o, u] : {std::pair{over.r, under.r}, {over.g, under.g}, {over.b, under.b}}) {
        // Standard alpha blend per channel: o 200 over u 100 at alpha 128 gives 150, a step of 50.
        // The largest channel step decides.
        const int drawn = (o * alpha + u * (255 - alpha)) / 255;
        step = std::max(step, std::abs(drawn - u));
      }
      changed += step > kSeenStep ? 1 : 0;
    }
  }
  return changed;
}

void MirrorLevel(DataFolder& data, const std::string& levelFolder) {
  const std::string file = levelFolder + "level.xml";
  const auto fault = [&](const std::string& text) { data.Fault(file, text); };
  LLF::XmlElement* root = LevelElement(data, file);
  std::map<std::wstring, std::wstring> sources;
  if (!root || !LevelPictures(data, levelFolder, sources)) return;
  // An unknown bar is told once, and the bar checks below are skipped.
  const int bar = MirrorButtonBarTop(data);
  if (bar < 0) fault("scripts/game/levui.xml gives no frame in level_mirror, so the button bar is not known");
  LLF::XmlElement* background = root->FindChild(L"background");
  const LLF::Image* picture = nullptr;
  if (!background || !sources.count(Attribute(*background, L"imgName"))) {
    fault("no background listed in asset.xml (the picture, imgName \"original\" as buildlevel writes it)");
  } else {
    // When picture stays null, the visibility check below is skipped for every difference.
    picture = data.Picture(LLF::ToOsPath(sources[Attribute(*background, L"imgName")]));
  }
  std::vector<std::pair<LLF::Point, LLF::Point>> regions;  // in the coordinates of a half
  int number = 0;
  for (LLF::XmlElement* child : Elements(*root)) {
    if (child->GetName() != L"object") continue;
    // number advances for every object, including ones skipped later, so the numbering matches the
    // order in level.xml.
    const std::string where =
        "difference " + std::to_string(++number) + " (" + Narrow(Attribute(*child, L"imgName")) + ")";
    bool complete = true;
    for (const wchar_t* attribute : {L"imgName", L"pos", L"dims"}) {
      if (!child->GetAttribute(std::wstring(attribute))) {
        fault(where + ": " + Narrow(attribute) +
              " is missing (a difference has imgName, pos and dims; the game skips it)");
        complete = false;
      }
    }
    // As the game reads them: on the board, or the level is refused.
    LLF::Vector2 pos;
    LLF::Point dims;
    // The single & runs both reads. Any failure skips the difference, so it is not counted toward
    // the least number.
    if (!complete || !(ReadBounded(data, file, where, *child, L"pos", LevelNumbers::kBoardPoint,
                                   LLF::Vector2(), pos, true) &
                       ReadBounded(data, file, where, *child, L"dims", LevelNumbers::kBoardSize, LLF::Point(),
                                   dims, true))) {
      continue;
    }
    const int x = static_cast<int>(pos.x);
    const int y = static_cast<int>(pos.y);
    // x below 400 places the difference on the left half. Its coordinates within the half are x -
    // left.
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
    } else if (data.PictureSize(LLF::ToOsPath(sources[id])) != std::pair<int, int>(dims.x, dims.y)) {
      fault(where + ": its picture is not drawn at its region's size " + Pair(dims.x, dims.y));
    } else if (const LLF::Image* drawn = data.Picture(LLF::ToOsPath(sources[id])); drawn && picture) {
      // The difference is compared at its place within the half, so the same point of the picture
      // serves for either half.
      const int changed = ChangedPixels(*picture, *drawn, x - left, y);
      if (changed < kSeenPixels) {
        fault(where + " at " + Pair(x, y) + ": drawn over its half, it changes " + std::to_string(changed) +
              " pixels by more than " + std::to_string(kSeenStep) +
              " of 255 against the other half (a difference changes at least " + std::to_string(kSeenPixels) +
              "), so the player cannot see it; is it painted into the level's picture too? Paint it on one "
              "half only, and clearly");
      }
    }
    const LLF::Point at(x - left, y);
    // Regions are kept in half coordinates, so a left difference at (10, 10) and a right one at
    // (410, 10) count as overlapping.
    for (const auto& [otherAt, otherDims] : regions) {
      if (!(at.x + dims.x <= otherAt.x || otherAt.x + otherDims.x <= at.x || at.y + dims.y <= otherAt.y ||
            otherAt.y + otherDims.y <= at.y)) {
        fault(where + ": it overlaps another difference (on either half; differences lie apart)");
        break;
      }
    }
    // A region is kept even after faults about its half or the bar, so the count below includes
    // it.
    regions.emplace_back(at, dims);
  }
  if (static_cast<int>(regions.size()) < kMirrorLeastDifferences) {
    fault("it has " + std::to_string(regions.size()) + " differences (a Mirror level has at least " +
          std::to_string(kMirrorLeastDifferences) + ")");
  }
}

// An item as its designer knows it: by the number its layers' file names
// gave it (its picture is levobj_image_NNN) and its pane; an item whose
// picture has another name, by its place in the scene.
static std::string PairItemWords(LLF::XmlElement& object, int place) {
  const std::wstring image = Attribute(object, L"imgName");
  const std::wstring prefix = L"levobj_image_";
  const std::wstring pane = Attribute(object, L"pane");
  const std::string onPane = pane == L"left" || pane == L"right" ? " on the " + Narrow(pane) + " pane" : "";
  // Only "levobj_image_" followed by one to six digits counts as an item number. The length cap
  // keeps stoi within range, and "levobj_image_007" reads as item 7.
  if (image.size() > prefix.size() && image.compare(0, prefix.size(), prefix) == 0 &&
      image.find_first_not_of(L"0123456789", prefix.size()) == std::wstring::npos &&
      image.size() - prefix.size() <= 6) {
    return "item " + std::to_string(std::stoi(image.substr(prefix.size()))) + onPane;
  }
  // Any other picture name is described by the object's place among the scene's objects.
  return "object " + std::to_string(place) + " of the scene" + onPane;
}

void PairLevel(DataFolder& data, const std::string& levelFolder) {
  const std::string file = levelFolder + "level.xml";
  const auto fault = [&](const std::string& text) { data.Fault(file, text); };
  LLF::XmlElement* root = LevelElement(data, file);
  if (!root) return;
  const std::string library = LLF::ToOsPath(Attribute(*root, L"assetFile"));
  const std::string export_ = "buildlevel pair FOLDER exportImages writes it as FOLDER/asset.xml";
  LLF::XmlElement* items = nullptr;
  // Each condition is checked only when the one before passes, so only the first problem with
  // assetFile is told, and items stays null.
  if (library.empty()) {
    fault("it has no assetFile, the item library that lists the items' pictures (" + export_ + ")");
  } else if (fs::path(library).is_absolute()) {
    fault("assetFile \"" + library + "\" is absolute; name the item library relative to the game's folder");
  } else if (!ExistsInThatCase(data.Path(), library)) {
    fault("assetFile \"" + library + "\" names no file in that exact case; point it at the item library (" +
          export_ + ")");
  } else if (LLF::XmlElement* document = data.Document(library)) {
    items = document->GetChildByPath(L"assets/pairImages");
    if (!items)
      fault("its item library " + library + " has no list game/assets/pairImages (" + export_ + ")");
  }
  // The frame strip at the bottom of the Pair screen.
  HLF::XmlDocEx* levui = data.Xml(kLevuiFile);
  LLF::XmlElement* section = levui ? levui->GetSection(L"levui/level_pair") : nullptr;
  LLF::XmlElement* frame = section ? HLF::XmlDocEx::FindNamedChild(*section, L"frame") : nullptr;
  LLF::Point framePos;
  if (!frame || !ReadBounded(data, kLevuiFile, "levui/level_pair/frame", *frame, L"pos", HLF::kPixelRange,
                             LLF::Point(), framePos)) {
    // Without a readable frame position, the strip is taken to start at the screen's bottom, so
    // items may reach it.
    framePos.y = kScreenHeight;
  }
  const int strip = framePos.y;
  int scenes = 0;
  std::set<std::wstring> missing;
  for (LLF::XmlElement* scene : Elements(*root)) {
    // Any child whose name contains "scene_" counts as a scene.
    if (scene->GetName().find(L"scene_") == std::wstring::npos) continue;
    ++scenes;
    const std::string sceneName = Narrow(scene->GetName());
    std::multiset<std::wstring> panes[2];
    int number = 0;
    for (LLF::XmlElement* object : Elements(*scene)) {
      if (object->GetName() != L"object") continue;
      ++number;
      const std::wstring name = Attribute(*object, L"name");
      const std::string where = sceneName + ": " + PairItemWords(*object, number) + " (" + Quoted(name) + ")";
      bool complete = true;
      for (const wchar_t* attribute : {L"name", L"dims", L"pane", L"imgName", L"pos"}) {
        if (!object->GetAttribute(std::wstring(attribute))) {
          fault(where + ": missing required attribute " + Narrow(attribute) +
                " (an item has name, dims, pane, imgName and pos)");
          complete = false;
        }
      }
      // An incomplete item is not added to a pane, so it plays no part in the partner check.
      if (!complete) continue;
      if (!IsKeptName(name)) {
        fault(where +
              ": the name is empty or holds a control character, which the players' progress cannot "
              "keep; give it a plain name");
      }
      KnownWord(data, file, where, *object, L"pane", LevelWords::PairPanes());
      // Only the first pane word means left; any other pane value counts as right.
      const bool left = Attribute(*object, L"pane") == LevelWords::PairPanes()[0];
      panes[left ? 0 : 1].insert(name);
      // As the game reads them: on the board, or the scene is dropped.
      LLF::Vector2 pos;
      LLF::Point dims;
      if (!(ReadBounded(data, file, where, *object, L"pos", LevelNumbers::kBoardPoint, LLF::Vector2(), pos,
                        true) &
            ReadBounded(data, file, where, *object, L"dims", LevelNumbers::kBoardSize, LLF::Point(), dims,
                        true))) {
        continue;
      }
      const float paneLeft = left ? 10.0f : 410.0f;
      if (dims.x <= 0 || dims.y <= 0) fault(where + ": dims are not positive");
      // Each pane is 380 wide: a left item at x 10 with width 380 ends at 390 and passes.
      if (!(pos.x >= paneLeft && pos.x + static_cast<float>(dims.x) <= paneLeft + 380.0f)) {
        fault(where + ": it reaches past its pane (a left item lies in x 10..389, a right one in 410..789)");
      }
      if (!(pos.y >= 10.0f && pos.y + static_cast<float>(dims.y) <= static_cast<float>(strip))) {
        fault(where + ": it reaches past y 10.." + std::to_string(strip - 1) +
              ", under the frame (items lie above its strip at the bottom)");
      }
      const std::wstring image = Attribute(*object, L"imgName");
      // The missing set spans all scenes, so each unlisted picture is told once per level.
      if (items && !HLF::XmlDocEx::FindNamedChild(*items, image) && missing.insert(image).second) {
        fault(where + ": its picture " + Quoted(image) + " is not in the item library " + library +
              " that assetFile names; point assetFile at the library that lists it (" + export_ +
              "), or export the items there");
      }
    }
    // True when some name on this pane has no match on the other pane; that unmatched item is what
    // the player looks for.
    const auto unmatched = [&](int pane) {
      return std::any_of(panes[pane].begin(), panes[pane].end(),
                         [&](const std::wstring& name) { return panes[1 - pane].count(name) == 0; });
    };
    if (!unmatched(0) && !unmatched(1)) {
      fault(sceneName +
            ": every item has its partner on the other pane, so the scene has nothing to find and "
            "can never be won; leave one item out of one pane");
    }
  }
  if (scenes == 0) fault("it has no scene (a Pair level holds scene_01 and on)");
}

void Level(DataFolder& data, const std::string& levelFolder, const std::string& type) {
  // An unknown type matches no branch, and nothing is checked.
  if (type == "seek") {
    SeekLevel(data, levelFolder);
  } else if (type == "mirror") {
    MirrorLevel(data, levelFolder);
  } else if (type == "pair") {
    PairLevel(data, levelFolder);
  }
}

bool IsListed(DataFolder& data, const std::string& levelFolder) {
  bool listed = false;
  // Both sides pass through WithSlash, so "levels/a" and "levels/a/" match. The comparison is
  // exact, so case matters.
  const std::string wanted = WithSlash(levelFolder);
  ForEachListedLevel(data, [&](const std::string&, LLF::XmlElement& level) {
    listed = listed || WithSlash(LLF::ToOsPath(Attribute(level, L"folder"))) == wanted;
  });
  return listed;
}

}  // namespace LevelRules
