/*
 * Checks the screens, effects, particle systems, pictures and texts that the play modes, map,
 * story and gallery look up by name or rely on, and reports each gap through the folder's Fault.
 * ScreenRules runs the groups in a fixed order, and EveryLevel runs the level list's rule and then
 * each listed level's own rules. The helpers Section, Need, ImageList and ListedPicture report
 * what is missing and return null. Need is silent when its parent is null, so a chain of lookups
 * reports only its first missing link. All the groups read the same DataFolder, so they share its
 * parsed documents, its pictures and its growing list of faults.
 */
#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <set>

#include "builder/LevelRules.h"
#include "core/StringUtils.h"
#include "datalint/DataRules.h"
#include "flow/ZentaMainMenu.h"
#include "image/Image.h"
#include "math/Point.h"
#include "math/Rect.h"
#include "math/Vector2.h"
#include "model/XmlDocEx.h"
#include "modes/GameMode.h"
#include "modes/LevelWords.h"
#include "modes/jigsaw/JigsawModeManager.h"
#include "modes/puzzle/PuzzleModeManager.h"
#include "properties/AttributeLookups.h"
#include "xml/XmlAttribute.h"
#include "xml/XmlElement.h"

namespace DataLint {

namespace {

// Paths relative to the data folder, used both to fetch a document and as the file that each fault
// names.
const char kLevui[] = "scripts/game/levui.xml";
const char kEffects[] = "scripts/effects.xml";
const char kImages[] = "scripts/images.xml";
const char kSounds[] = "scripts/sounds.xml";
const char kStrings[] = "scripts/strings.xml";
const char kParticles[] = "scripts/psystems.xml";

// Only the exact text "true" loops. Any other value, or a missing attribute, counts as an effect
// that ends.
bool Loops(LLF::XmlElement& effect) {
  return Attribute(effect, L"infiniteLoop") == L"true";
}

// False when text is shorter than end. For example, "MirrorLevelHint" ends with "Hint" and "Found"
// does not.
bool EndsWith(const std::wstring& text, const std::wstring& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The section of the file at path, or null (told).
LLF::XmlElement* Section(DataFolder& data, const char* file, const std::wstring& path,
                         const std::string& what) {
  // A document that does not come back ends the check here with no fault of its own, so one broken
  // file does not also report each of its sections.
  HLF::XmlDocEx* doc = data.Xml(file);
  if (!doc) return nullptr;
  LLF::XmlElement* section = doc->GetSection(path);
  if (!section) data.Fault(file, "it has no section " + Narrow(path) + " (" + what + ")");
  return section;
}

// The first element below parent named name, or null (told as missing from
// where, for what).
LLF::XmlElement* Need(DataFolder& data, const char* file, LLF::XmlElement* parent, const std::wstring& name,
                      const std::string& where, const std::string& what) {
  // A null parent was already reported, or its document did not read, so nothing more is said.
  // This keeps chained calls like Need(Need(...)) to one fault per gap.
  if (!parent) return nullptr;
  LLF::XmlElement* found = HLF::XmlDocEx::FindNamedChild(*parent, name);
  if (!found) {
    // An empty what drops the parenthesis, as for AwardScreen's WallPreview and Continue.
    data.Fault(file, where + " has no element named \"" + Narrow(name) + "\"" +
                         (what.empty() ? "" : " (" + what + ")"));
  }
  return found;
}

// Each named effect exists, ends by itself and has modifiers: what waits for
// its end would wait for ever.
void EndingEffects(DataFolder& data, std::initializer_list<const wchar_t*> names, const std::string& why) {
  // effects may be null. Need then returns null without a fault for every name, and the loop
  // checks nothing.
  LLF::XmlElement* effects = data.Document(kEffects);
  for (const wchar_t* name : names) {
    LLF::XmlElement* effect = Need(data, kEffects, effects, name, "it", why);
    if (!effect) continue;
    // Either reason is reported, and the message picks its words by Loops: a looping effect "loops
    // for ever", and one with no child element "has no modifier".
    if (Loops(*effect) || Elements(*effect).empty()) {
      data.Fault(kEffects, "the effect \"" + Narrow(name) + "\" " +
                               (Loops(*effect) ? "loops for ever" : "has no modifier, so it ends at once") +
                               ", yet " + why + " waits for its end; give it modifiers that end");
    }
  }
}

// Each effect an element below root starts (its startEffectName) is in
// effects and does not loop, as what waits for its end (told) would wait
// for ever; starter names who starts them.
void StartedEffectsEnd(DataFolder& data, LLF::XmlElement* root, LLF::XmlElement* effects,
                       const std::string& starter, const std::string& waiting) {
  if (!root || !effects) return;
  // Only elements with a startEffectName count. The starter is given as Need's reason, so a
  // missing effect names who starts it.
  ForEachElement(*root, [&](LLF::XmlElement& element) {
    const std::wstring name = Attribute(element, L"startEffectName");
    if (name.empty()) return;
    LLF::XmlElement* effect = Need(data, kEffects, effects, name, "it", starter + " starts it");
    // Only a loop is reported here. An effect without modifiers passes this check, unlike in
    // EndingEffects.
    if (effect && Loops(*effect)) {
      data.Fault(kEffects, "the effect \"" + Narrow(name) + "\" loops for ever, yet " + waiting);
    }
  });
}

// The list of scripts/images.xml, or null (told).
LLF::XmlElement* ImageList(DataFolder& data, const std::wstring& list) {
  // A fault is reported only when images.xml reads but lacks the list. When the document is
  // missing, this returns null without a fault.
  LLF::XmlElement* document = data.Document(kImages);
  LLF::XmlElement* found = document ? document->GetChildByPath(L"assets/" + list) : nullptr;
  if (document && !found) data.Fault(kImages, "it has no image list assets/" + Narrow(list));
  return found;
}

// The picture of the image named in the list, or null (told).
const LLF::Image* ListedPicture(DataFolder& data, LLF::XmlElement* list, const std::wstring& name,
                                const std::string& what) {
  if (!list) return nullptr;
  // Searches the list for the named image, reporting its absence against images.xml with the
  // list's name.
  LLF::XmlElement* image = HLF::XmlDocEx::FindNamedChild(*list, name);
  if (!image) {
    data.Fault(kImages, "the list " + Narrow(list->GetName()) + " has no image \"" + Narrow(name) + "\" (" +
                            what + ")");
    return nullptr;
  }
  // The src is turned into an OS path before it is read. A picture that does not read is reported
  // against images.xml, naming both the image and the path.
  const std::string src = LLF::ToOsPath(Attribute(*image, L"src"));
  const LLF::Image* picture = data.Picture(src);
  if (!picture)
    data.Fault(kImages, "the image \"" + Narrow(name) + "\" (" + what + "): " + src + " does not read");
  return picture;
}

// Each child of psystems.xml is a particle system named by its name attribute. Every system must
// let clicks through, and systems are grouped by how their name ends.
void Particles(DataFolder& data) {
  LLF::XmlElement* systems = data.Document(kParticles);
  if (!systems) return;
  int hints = 0;
  for (LLF::XmlElement* emitter : Elements(*systems)) {
    const std::wstring name = Attribute(*emitter, L"name");
    const std::string where = "the particle system \"" + Narrow(name) + "\"";
    // A missing attribute reads false, so a system without actionsInvisible is reported.
    if (!emitter->GetAttribute(L"actionsInvisible", false).GetBool()) {
      data.Fault(kParticles,
                 where + " is not actionsInvisible=\"true\", so it takes the clicks meant for the board");
    }
    LLF::XmlElement* particle = emitter->FindChild(L"particle");
    // autoDetach counts only when a <particle> child exists and says true. A missing lifeTime
    // reads 0, which means the system never ends.
    const bool autoDetach = particle && particle->GetAttribute(L"autoDetach", false).GetBool();
    const bool ends = emitter->GetAttribute(L"lifeTime", 0.0f).GetFloat() > 0.0f;
    // The branches are exclusive. A "Hint" system must end and keep its particle, a "Found" or
    // "WrongMove" one must end and detach, and any other name is checked only for clicks.
    if (EndsWith(name, L"Hint")) {
      ++hints;
      if (!ends || autoDetach) {
        data.Fault(kParticles, where +
                                   " must end by itself (lifeTime above 0) and keep its particle attached "
                                   "(no autoDetach): the hint button waits for its end");
      }
    } else if ((EndsWith(name, L"Found") || EndsWith(name, L"WrongMove")) && (!ends || !autoDetach)) {
      data.Fault(kParticles, where +
                                 " must end by itself (lifeTime above 0) with autoDetach=\"true\": nothing "
                                 "else removes it");
    }
  }
  // hints counts every system whose name ends in "Hint". Having none gives a single fault for the
  // file.
  if (hints == 0) data.Fault(kParticles, "it has no hint particle system (a name ending in \"Hint\")");
}

void PlayModeNames(DataFolder& data) {
  // The list grows to 1 + 6 x 4 = 25 names, such as "LevelJigsawClockShow" and
  // "LevelSeekRightClockSandHide".
  std::vector<std::wstring> needed = {L"LevelNumShow"};
  for (const wchar_t* prefix :
       {L"LevelJigsaw", L"LevelPuzzle", L"LevelMirror", L"LevelPair", L"LevelSeekLeft", L"LevelSeekRight"}) {
    for (const wchar_t* effect : {L"ClockShow", L"ClockHide", L"ClockSandShow", L"ClockSandHide"}) {
      needed.push_back(std::wstring(prefix) + effect);
    }
  }
  LLF::XmlElement* effects = data.Document(kEffects);
  for (const std::wstring& name : needed) Need(data, kEffects, effects, name, "it", "a play mode starts it");

  // When levui is null, FindChild is skipped and each Need below gets null, so a missing levels
  // screen file gives no faults for its sections.
  LLF::XmlElement* levui = Section(data, kLevui, L"levui", "the level screens");
  Need(data, kLevui, levui, L"level_number_label", "levui", "the level's number");
  for (const wchar_t* name : {L"level_jigsaw", L"level_puzzle", L"level_mirror", L"level_pair",
                              L"level_seek_left", L"level_seek_right"}) {
    LLF::XmlElement* section = levui ? levui->FindChild(name) : nullptr;
    const std::string where = "levui/" + Narrow(name);
    // A missing section is reported once here, and the Need calls under it stay silent because
    // their parent is null.
    if (levui && !section) data.Fault(kLevui, "it has no section " + where + " (a level screen)");
    LLF::XmlElement* ribbon = Need(data, kLevui, section, L"clock_ribbon", where, "the clock");
    Need(data, kLevui, ribbon, L"clock_time_label", where + "/clock_ribbon", "the clock's time");
    Need(data, kLevui, section, L"clock_sand", where, "the clock's sand glass");
  }
  const char* messagesFile = "scripts/dialogs/dlg_gamemsg.xml";
  if (LLF::XmlElement* messages = data.Document(messagesFile)) {
    // Every help message index is checked except the time-out one, which lives in dlg_timeout.xml
    // and is checked just below.
    for (int index = 0; index < GameMode::HELP_MESSAGES_COUNT; ++index) {
      if (index == GameMode::HELP_TIME_OUT) continue;
      Need(data, messagesFile, messages, GameMode::HelpMessageName(index), "it", "a play mode shows it");
    }
  }
  const char* timeOutFile = "scripts/dialogs/dlg_timeout.xml";
  if (HLF::XmlDocEx* timeOut = data.Xml(timeOutFile)) {
    LLF::XmlElement* dialog = timeOut->GetSection(L"messagedlg");
    // The messagedlg section must exist and carry name="TimeOutDlg". Any other name is reported
    // just as a missing section is.
    if (!dialog || Attribute(*dialog, L"name") != L"TimeOutDlg") {
      data.Fault(timeOutFile,
                 "it has no <messagedlg name=\"TimeOutDlg\">, the dialog shown when a day's time runs out");
    }
  }
}

// "x 80 to 239, y 528 to 575".
std::string RectText(const LLF::Rect& r) {
  // The ends are inclusive. A rect at x 80 with width 160 prints "x 80 to 239".
  return "x " + std::to_string(r.x) + " to " + std::to_string(r.x + r.width - 1) + ", y " +
         std::to_string(r.y) + " to " + std::to_string(r.y + r.height - 1);
}

// The rectangles are half-open. One at x 0 with width 10 and one at x 10 touch but do not overlap,
// and a rect of zero width or height overlaps nothing.
bool Overlap(const LLF::Rect& a, const LLF::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// An attribute of a control element as the factory reads it: its own, or
// else its style's (scripts/styles.xml); null when neither has it.
const std::wstring* StyledText(DataFolder& data, LLF::XmlElement& element, const wchar_t* name) {
  // The element's own value wins. The style is consulted only when the element lacks the
  // attribute.
  if (const std::wstring* own = DataLint::AttributeText(element, name)) return own;
  const std::wstring style = Attribute(element, L"style");
  // styles.xml is fetched only when the element names a style, and only its <styles> list is
  // searched.
  LLF::XmlElement* styles = style.empty() ? nullptr : data.Document("scripts/styles.xml", false);
  LLF::XmlElement* list = styles ? styles->FindChild(L"styles") : nullptr;
  for (LLF::XmlElement* candidate : list ? Elements(*list) : std::vector<LLF::XmlElement*>()) {
    // The first style whose styleName matches decides. If that style lacks the attribute, the
    // answer is null even when a later style has it.
    if (Attribute(*candidate, L"styleName") == style) return DataLint::AttributeText(*candidate, name);
  }
  return nullptr;
}

// The control's rectangle on the screen (its pos and size, or its style's,
// read in the factory's ranges) at offset; false, told, when one does not
// read.
bool ControlRect(DataFolder& data, const std::string& file, const std::string& where,
                 LLF::XmlElement& element, const LLF::Point& offset, LLF::Rect& rect) {
  // The style's values read as the element's own would.
  LLF::XmlElement values(element.GetName());
  // The copy carries only pos and size, whether from the element or its style, so the bounded
  // reads see the values that the factory would use.
  for (const wchar_t* name : {L"pos", L"size"}) {
    if (const std::wstring* text = StyledText(data, element, name)) values.AddAttribute(name, *text);
  }
  const std::string place = where + ": " + Describe(element);
  LLF::Vector2 pos;
  LLF::Point size;
  // A bitwise & runs both reads, so a bad pos does not hide a bad size: each gives its own fault.
  const bool read =
      DataLint::ReadBounded(data, file, place, values, L"pos", HLF::kPixelRange, LLF::Vector2(), pos) &
      DataLint::ReadBounded(data, file, place, values, L"size", HLF::kSizeRange, LLF::Point(), size);
  // The position is truncated to whole pixels and shifted by offset, which is the parent's
  // top-left for a nested control.
  rect = LLF::Rect(offset.x + static_cast<int>(pos.x), offset.y + static_cast<int>(pos.y), size.x, size.y);
  return read;
}

void MapAndStory(DataFolder& data) {
  const char* mapFile = "scripts/dialogs/levelsmap.xml";
  const char* storyFile = "scripts/dialogs/story.xml";
  LLF::XmlElement* days = data.Document("scripts/game/levels.xml");
  HLF::XmlDocEx* map = data.Xml(mapFile);
  // The map checks run only when levels.xml has a <gamelevels> root and the map document reads.
  // The page picture and story checks below run either way.
  if (days && map && days->GetName() == L"gamelevels") {
    // The page's Play and Back buttons, under the day's thumbnails.
    std::vector<std::pair<LLF::Rect, std::string>> pageButtons;
    LLF::XmlElement* sections = map->GetSection(L"levelsmap");
    LLF::XmlElement* page =
        sections ? HLF::XmlDocEx::FindNamedChild(*sections, L"genericBackground") : nullptr;
    LLF::Rect pageRect;
    // The buttons are read only when the page's own rect reads, and they are placed at the page's
    // position, since their pos is relative to it.
    if (page && ControlRect(data, mapFile, "levelsmap", *page, LLF::Point(), pageRect)) {
      for (const auto& [name, what] :
           {std::pair{L"backButton", "the Back button"}, std::pair{L"playButton", "the Play button"}}) {
        LLF::XmlElement* button = HLF::XmlDocEx::FindNamedChild(*page, name);
        LLF::Rect rect;
        if (button && ControlRect(data, mapFile, "levelsmap/genericBackground", *button,
                                  LLF::Point(pageRect.x, pageRect.y), rect)) {
          pageButtons.emplace_back(rect, what);
        }
      }
    }
    int dayCount = 0;
    // This maps each thumbnail picture to the first day that showed it. When emplace fails on a
    // repeat, the fault names that earlier day.
    std::map<std::wstring, std::string> dayPictures;
    for (LLF::XmlElement* dayElement : Elements(*days)) {
      // Days are numbered from 1 in list order, so the first child of levels.xml pairs with
      // levelsmap/day1.
      const std::wstring day = L"day" + LLF::ToString(++dayCount);
      const std::string where = "levelsmap/" + Narrow(day);
      // The level count is the number of child elements of the day in levels.xml. It is compared
      // with the thumbnails below.
      const int levelCount = static_cast<int>(Elements(*dayElement).size());
      LLF::XmlElement* section = map->GetSection(L"levelsmap/" + day);
      if (!section) {
        data.Fault(mapFile, "it has no section " + where + " for " + Narrow(day) + " of the level list");
        continue;
      }
      LLF::XmlElement* thumbs =
          Need(data, mapFile, section, L"maplevelthumbs", where, "the day's thumbnails");
      if (!thumbs) continue;
      const std::wstring picture = Attribute(*thumbs, L"imageName");
      if (picture.empty()) {
        data.Fault(mapFile,
                   where +
                       "/maplevelthumbs has no imageName: each day's thumbnails stand in a picture of "
                       "the day's own");
      } else if (!dayPictures.emplace(picture, where).second) {
        data.Fault(mapFile, where + "/maplevelthumbs shows " + Narrow(picture) + ", the picture of " +
                                dayPictures[picture] + " too; give each day a picture of its own");
      }
      const std::vector<LLF::XmlElement*> containers = Elements(*thumbs);
      LLF::Rect dayPicture;
      // Thumbnails stand relative to the day picture. If its rect does not read, no thumbnail of
      // the day is placed or checked.
      const bool dayPictureRead = ControlRect(data, mapFile, where, *thumbs, LLF::Point(), dayPicture);
      std::vector<std::pair<LLF::Rect, std::string>> placed;
      for (LLF::XmlElement* child : containers) {
        LLF::Rect box;
        if (!dayPictureRead ||
            !ControlRect(data, mapFile, where, *child, LLF::Point(dayPicture.x, dayPicture.y), box)) {
          continue;
        }
        const std::string thumb = where + ": " + Describe(*child) + " (" + RectText(box) + ")";
        // Right and bottom are exclusive ends. A box at x 600 with width 120 ends at 720 and
        // passes, while width 121 does not.
        if (!(box.x >= 80 && box.x + box.width <= 720 && box.y >= 20 && box.y + box.height <= 580)) {
          data.Fault(mapFile,
                     thumb + " leaves the frame (a thumbnail lies within x 80 to 720 and y 20 to 580)");
        }
        // A thumbnail over a button is not also checked against the day picture, so it gets one of
        // these two faults, not both.
        bool overButton = false;
        for (const auto& [button, what] : pageButtons) {
          if (Overlap(box, button)) {
            overButton = true;
            data.Fault(mapFile, thumb + " lies over " + what + " (" + RectText(button) +
                                    "): it is drawn over the button, but a click there presses the button; "
                                    "move it clear of the buttons");
          }
        }
        if (!overButton && (box.x < dayPicture.x || box.y < dayPicture.y ||
                            box.x + box.width > dayPicture.x + dayPicture.width ||
                            box.y + box.height > dayPicture.y + dayPicture.height)) {
          data.Fault(mapFile, thumb + " reaches past the day's picture maplevelthumbs (" +
                                  RectText(dayPicture) +
                                  "), and its part outside takes no click; keep it inside");
        }
        // Each box is compared only with the earlier ones, so every overlapping pair is reported
        // once, from the later thumbnail.
        for (const auto& [other, name] : placed) {
          if (Overlap(box, other)) {
            data.Fault(mapFile, thumb + " overlaps " + name +
                                    ": where they meet a click starts only the later one; move them apart");
          }
        }
        // The box is added after the checks, so it is never compared with itself.
        placed.emplace_back(box, Describe(*child) + " (" + RectText(box) + ")");
        const std::vector<LLF::XmlElement*> inside = Elements(*child);
        // The first child must be a <button> element. An empty container fails the same way.
        if (inside.empty() || inside[0]->GetName() != L"button") {
          data.Fault(mapFile,
                     where + ": " + Describe(*child) + " holds no button first (the level's button)");
        }
      }
      // The count compares containers, not the ones that read, so a thumbnail with a bad rect
      // still counts toward the level count.
      if (static_cast<int>(containers.size()) != levelCount) {
        data.Fault(mapFile, where + " has " + std::to_string(containers.size()) + " thumbnails for the " +
                                std::to_string(levelCount) + " levels of " + Narrow(day) +
                                " (one per level, in level order)");
      }
    }
  }
  // The page under the columns (its outer 64 pixels at each side) holds none
  // of the frame's or the compass's dark ink: they would be cut.
  if (const LLF::Image* page = data.Picture("images/levelsmap/page.png")) {
    // This counts dark pixels in rows 30 to 569 (or fewer on a shorter picture), within the two
    // 64-pixel strips at the sides. Blue is not tested.
    int cut = 0;
    for (int y = 30; y < 570 && y < static_cast<int>(page->GetHeight()); ++y) {
      // After column 63 the scan jumps to 736, so an 800-wide picture is read at columns 0 to 63
      // and 736 to 799. A picture at most 64 wide is read across its whole width.
      for (int x = 0; x < static_cast<int>(page->GetWidth()); x = x == 63 ? 736 : x + 1) {
        LLF::Color c;
        page->GetPixel(&c, x, y);
        // Dark means red below 100 and green below 75. For example, (90, 70, 200) counts, and (90,
        // 80, 0) does not.
        cut += c.r < 100 && c.g < 75 ? 1 : 0;
      }
    }
    if (cut > 0) {
      data.Fault("images/levelsmap/page.png",
                 std::to_string(cut) +
                     " pixels of dark ink lie under the stone columns (x 0 to 63 "
                     "and 736 to 799), where they are cut");
    }
  }
  LLF::XmlElement* story = data.Document(storyFile);
  LLF::XmlElement* effects = data.Document(kEffects);
  // Runs even when the level list did not read. A null story or effects document makes this a
  // no-op.
  StartedEffectsEnd(data, story, effects, "a story page", "a story page only closes once its effects end");

  // Every day opens and closes with a page of its own.
  LLF::XmlElement* game = story ? (story->GetName() == L"game" ? story : nullptr) : nullptr;
  if (days && game && days->GetName() == L"gamelevels") {
    int day = 0;
    // The pages are matched to days by position, just as the map does: the n-th day of levels.xml
    // uses dayN in the story.
    for (size_t d = 0; d < Elements(*days).size(); ++d) {
      const std::wstring dayName = L"day" + LLF::ToString(++day);
      // assets/dayN lists the pictures that this day's pages may use. Without it, every named
      // picture on both pages is reported.
      LLF::XmlElement* assets = game->GetChildByPath(L"assets/" + dayName);
      LLF::XmlElement* pages = game->FindChild(dayName);
      for (const wchar_t* pageName : {L"prestory", L"poststory"}) {
        const std::string page = Narrow(dayName) + "/" + Narrow(pageName);
        LLF::XmlElement* shown = pages ? HLF::XmlDocEx::FindNamedChild(*pages, pageName) : nullptr;
        if (!shown) {
          data.Fault(storyFile, page +
                                    ": no page (every day of the level list opens with a prestory and closes "
                                    "with a poststory page)");
          continue;
        }
        int texts = 0;
        bool title = false;
        // Every element visited is checked. A named picture must be in the day's assets, and each
        // label with text counts, noting whether one of them is named title.
        ForEachElement(*shown, [&](LLF::XmlElement& element) {
          const std::wstring image = Attribute(element, L"imageName");
          if (!image.empty() && (!assets || !HLF::XmlDocEx::FindNamedChild(*assets, image))) {
            data.Fault(storyFile,
                       page + ": the picture " + Narrow(image) + " is not in assets/" + Narrow(dayName));
          }
          if (element.GetName() == L"label" && !Attribute(element, L"text").empty()) {
            ++texts;
            title = title || Attribute(element, L"name") == L"title";
          }
        });
        // texts includes the title, so at least two are needed. A page with only a title label has
        // texts 1 and is reported.
        if (!title || texts < 2) data.Fault(storyFile, page + ": no title and line of text");
      }
    }
  }
}

void Gallery(DataFolder& data) {
  // The list grows to 5 + 4 x 4 x 2 = 37 names, such as "GalleryPreview2ShowUpHidden".
  std::vector<std::wstring> names = {L"GalleryPageNumShow", L"GalleryPageNumHide", L"GalleryRibbonShow",
                                     L"GalleryRibbonHide", L"GalleryRibbonHideFast"};
  for (int i = 1; i <= 4; ++i) {
    for (const wchar_t* motion : {L"ShowUp", L"ShowDown", L"HideUp", L"HideDown"}) {
      for (const wchar_t* hidden : {L"", L"Hidden"})
        names.push_back(L"GalleryPreview" + LLF::ToString(i) + motion + hidden);
    }
  }
  LLF::XmlElement* effects = data.Document(kEffects);
  for (const std::wstring& name : names) {
    // Preview 4's hide effects turn the page when they end.
    if (name.find(L"Preview4Hide") != std::wstring::npos) {
      EndingEffects(data, {name.c_str()}, "the gallery's page turn");
    } else {
      Need(data, kEffects, effects, name, "it", "the gallery starts it");
    }
  }
  EndingEffects(data, {L"AwardHide"}, "the award screen");

  // The ANSI form of the gallery file's name is used both to fetch the document and in the faults.
  const std::string galleryFile = LLF::WideToAnsi(ZentaMainMenu::kGalleryFile);
  LLF::XmlElement* section = Section(data, galleryFile.c_str(), L"gallery", "the gallery");
  // The section is found at the path "gallery", yet its element name is compared with
  // kGallerySection. A mismatch is reported.
  if (section && section->GetName() != ZentaMainMenu::kGallerySection) {
    data.Fault(galleryFile, "its gallery section is <" + Narrow(section->GetName()) + ">, not <gallery>");
  }
  for (const wchar_t* name : {L"page_num_label", L"ribbon", L"NextButton", L"PrevButton", L"CloseButton",
                              L"ribbon_wide", L"SetAsWallpaperButton", L"Close2Button"}) {
    Need(data, galleryFile.c_str(), section, name, "gallery", "the gallery finds it by name");
  }
  for (int i = 1; i <= 4; ++i) {
    LLF::XmlElement* preview =
        Need(data, galleryFile.c_str(), section, L"preview" + LLF::ToString(i), "gallery", "a thumbnail");
    if (!preview) continue;
    const std::string where = "gallery/preview" + std::to_string(i);
    // Preview i must show thumbnail i from the first page, since building that page does not set
    // it.
    if (Attribute(*preview, L"imageName") != ZentaMainMenu::ThumbnailId(i)) {
      data.Fault(galleryFile, where + " shows no " + Narrow(ZentaMainMenu::ThumbnailId(i)) +
                                  " (building the first page does not set the thumbnails)");
    }
    const std::vector<LLF::XmlElement*> inside = Elements(*preview);
    // Only the first child is tested, and its imageName must be gallery_thumb_frame exactly.
    if (inside.empty() || Attribute(*inside[0], L"imageName") != L"gallery_thumb_frame") {
      data.Fault(galleryFile, where + " holds no gallery_thumb_frame first (the thumbnail's frame)");
    }
  }
  LLF::XmlElement* award =
      Need(data, galleryFile.c_str(), section, L"AwardScreen", "gallery", "the award screen");
  Need(data, galleryFile.c_str(), award, L"WallPreview", "gallery/AwardScreen", "");
  Need(data, galleryFile.c_str(), award, L"Continue", "gallery/AwardScreen", "");
  StartedEffectsEnd(data, award, effects, "the award screen",
                    "the award screen takes its closing click only once its effects have ended");
  LLF::XmlElement* sounds = data.Document(kSounds);
  // A missing MAIN list is reported only when sounds.xml reads. Each Need below then stays silent
  // on a null parent.
  LLF::XmlElement* main = sounds ? sounds->GetChildByPath(L"assets/MAIN") : nullptr;
  if (sounds && !main) data.Fault(kSounds, "it has no sound list assets/MAIN");
  for (const wchar_t* sound : {L"gallery_img_show", L"gallery_img_hide", L"gallery_img_open_big",
                               L"button_click", L"award_earned"}) {
    Need(data, kSounds, main, sound, "assets/MAIN", "the gallery plays it");
  }
  LLF::XmlElement* strings = data.Document(kStrings);
  Need(data, kStrings, strings ? strings->FindChild(L"vars") : nullptr, L"gallery_page_num", "vars",
       "the gallery's page number");

  // The GALLERY list is only required to exist. The thumbnail list is also searched for each
  // wallpaper below.
  LLF::XmlElement* thumbs = ImageList(data, L"WALLPAPERS_THUMBS");
  ImageList(data, L"GALLERY");
  // A file missing in that exact case is reported and not measured. Otherwise PictureSize gives
  // (width, height), which must equal the expected pair exactly.
  const auto expectSize = [&](const std::string& file, int width, int height) {
    if (!LevelRules::ExistsInThatCase(data.Path(), file)) {
      data.Fault(file, "the file is missing (the gallery shows it)");
      return;
    }
    const std::pair<int, int> size = data.PictureSize(file);
    if (size != std::pair(width, height)) {
      data.Fault(file, "it is " + std::to_string(size.first) + " x " + std::to_string(size.second) +
                           ", not " + std::to_string(width) + " x " + std::to_string(height) +
                           " as the gallery draws it");
    }
  };
  // There are twenty wallpapers, named with two digits: n 7 gives "07", as in
  // wallpaper_07_wide.jpg.
  for (int n = 1; n <= 20; ++n) {
    const std::string nn = (n < 10 ? "0" : "") + std::to_string(n);
    // Each thumbnail's size is checked at the path its src gives, and only when the list holds it.
    if (LLF::XmlElement* thumb = Need(data, kImages, thumbs, ZentaMainMenu::ThumbnailId(n),
                                      "assets/WALLPAPERS_THUMBS", "a wallpaper's thumbnail")) {
      expectSize(LLF::ToOsPath(Attribute(*thumb, L"src")), 320, 200);
    }
    expectSize("images/wallpapers/wallpaper_" + nn + "_wide.jpg", 960, 600);
    expectSize("images/wallpapers/thumb_wlp_" + nn + "_wide.jpg", 240, 150);
  }
}

// A board screen (Jigsaw, Puzzle): the named controls of its "level_ui",
// the three counters, the hint button hidden, a frame that checks its
// pixels, over the whole screen and taking no mouse.
LLF::XmlElement* BoardScreen(DataFolder& data, const wchar_t* name,
                             std::initializer_list<const wchar_t*> controls) {
  // The path is, for example, "levui/level_jigsaw", which also names the place in each fault.
  const std::wstring path = L"levui/" + std::wstring(name);
  const std::string where = Narrow(path);
  LLF::XmlElement* section = Section(data, kLevui, path, "a level screen");
  LLF::XmlElement* ui = Need(data, kLevui, section, L"level_ui", where, "the level's controls");
  for (const wchar_t* control : controls)
    Need(data, kLevui, ui, control, where + "/level_ui", "the mode finds it");
  LLF::XmlElement* counters = Need(data, kLevui, ui, L"items_scroll", where + "/level_ui", "the counters");
  for (const wchar_t* counter : {L"correct_num", L"incorrect_num", L"total_num"}) {
    Need(data, kLevui, counters, counter, where + "/level_ui/items_scroll", "a counter");
  }
  // A missing hint_button is not reported here. visible defaults to true, so a button with no
  // visible attribute is reported.
  if (LLF::XmlElement* hint = ui ? HLF::XmlDocEx::FindNamedChild(*ui, L"hint_button") : nullptr) {
    if (hint->GetAttribute(L"visible", true).GetBool()) {
      data.Fault(kLevui,
                 where +
                     "/level_ui/hint_button is visible; a hint here would only cost the bonus, so keep it "
                     "visible=\"false\"");
    }
  }
  // The frame is returned so the caller can read its picture and position. A null return means the
  // board checks are skipped.
  LLF::XmlElement* frame = Need(data, kLevui, section, L"frame", where, "the board's frame");
  if (!frame) return nullptr;
  if (!frame->GetAttribute(L"doAlphaPixelCheck", false).GetBool()) {
    data.Fault(kLevui,
               where + "/frame has no doAlphaPixelCheck=\"true\", so it takes the clicks on the board");
  }
  // The hover goes to the topmost rectangle under the mouse, whatever its
  // pixels: a frame over a whole board must take no mouse.
  if (frame->GetAttribute(L"size", LLF::Vector2(0, 0)).GetFloatPair() != LLF::Vector2(800, 600) ||
      !frame->GetAttribute(L"actionsInvisible", false).GetBool()) {
    data.Fault(kLevui, where +
                           "/frame is not 800,600 with actionsInvisible=\"true\", so no piece under it is "
                           "ever hovered");
  }
  return frame;
}

// Each level of the type in the level list: its level element and picture.
void ForEachBoardLevel(DataFolder& data, const std::wstring& type,
                       const std::function<void(const std::string& file, LLF::XmlElement& board,
                                                const LLF::Image& picture)>& check) {
  // Only entries of the given type are checked. Their level.xml sits in the entry's folder, with a
  // slash added.
  LevelRules::ForEachListedLevel(data, [&](const std::string&, LLF::XmlElement& level) {
    if (Attribute(level, L"type") != type) return;
    const std::string file = WithSlash(LLF::ToOsPath(Attribute(level, L"folder"))) + "level.xml";
    if (!data.Parses(file)) return;  // the level list tells of a missing one
    LLF::XmlElement* board = data.Document(file);
    // A file whose root is not <level> is left to other rules and gets no board check.
    if (!board || board->GetName() != L"level") return;
    const std::string image = LLF::ToOsPath(Attribute(*board, L"imageFile"));
    // The picture is read only when the file exists in that exact case, so a case mismatch counts
    // as no picture.
    const LLF::Image* picture =
        LevelRules::ExistsInThatCase(data.Path(), image) ? data.Picture(image) : nullptr;
    if (!picture) {
      // One there that can't be read is told with the system's reason.
      if (data.State(image) != DataFolder::FileState::BROKEN) {
        data.Fault(file, "its imageFile \"" + image + "\" names no picture that reads (in that exact case)");
      }
      return;
    }
    // check runs only with a parsed <level> element and a picture that read.
    check(file, *board, *picture);
  });
}

// "106.67", "120".
std::string Fraction(double value) {
  // Rounds to two places, then trims trailing zeros and the point. 320/3 gives "106.67", and
  // 120.00 becomes "120." and then "120".
  char text[32];
  std::snprintf(text, sizeof(text), "%.2f", value);
  std::string shown = text;
  while (shown.back() == '0') shown.pop_back();
  if (shown.back() == '.') shown.pop_back();
  return shown;
}

// A board level's grid as its mode reads it: the element's attributes
// those the mode reads (a misspelt one named), each count there and a
// whole number within range, the picture at least a pixel a piece and cut
// by the grid into whole pieces (the board shows a line between pieces cut
// at a fraction of a pixel). names: the attributes of the columns and the
// rows (one for both on a square grid). False when the grid is not read.
bool BoardGrid(DataFolder& data, const std::string& file, LLF::XmlElement& board, const LLF::Image& picture,
               const LevelWords::List& attributes, const std::vector<const wchar_t*>& names,
               const HLF::NumberRange& range, int mostPieces) {
  // Every attribute that the mode does not read is reported, with the nearest known name as a
  // suggestion when NearestName finds one.
  const std::set<std::wstring> known(attributes.begin(), attributes.end());
  for (int i = 0; i < board.GetAttributesCount(); ++i) {
    const LLF::XmlAttribute* attribute = board.GetAttribute(i);
    if (!attribute || known.count(attribute->GetName())) continue;
    const std::wstring nearest = HLF::NearestName(attribute->GetName(), known);
    data.Fault(file, "<level>: " + Narrow(attribute->GetName()) + "=\"" + Narrow(attribute->GetValue()) +
                         "\" is read by nothing" +
                         (nearest.empty() ? "" : " (did you mean " + Narrow(nearest) + "?)") +
                         "; the element takes " + Narrow(LevelWords::Text(attributes)));
  }
  // counts[1] stays 0 and is unused on a square grid, where rows takes counts[0].
  int counts[2] = {};
  bool read = true;
  for (size_t i = 0; i < names.size(); ++i) {
    // Each name is read even after one fails, so every missing or bad count gets its own fault
    // before the return.
    if (!board.GetAttribute(std::wstring(names[i]))) {
      data.Fault(file, "<level>: " + Narrow(names[i]) + " is missing (a whole number in " +
                           Narrow(HLF::RangesText(range, HLF::NumberParts<int>::kForm)) +
                           "; the game refuses the level without it)");
      read = false;
    } else if (!DataLint::ReadBounded(data, file, "<level>", board, names[i], range, 0, counts[i], true)) {
      read = false;
    }
  }
  if (!read) return false;
  const int cols = counts[0];
  // With a single name such as colsRows, the grid is square and rows equals cols.
  const int rows = names.size() > 1 ? counts[1] : counts[0];
  std::string grid;
  for (size_t i = 0; i < names.size(); ++i) {
    grid += (i ? " and " : "") + Narrow(names[i]) + "=\"" + std::to_string(counts[i]) + "\"";
  }
  // Each side is at most range's end, so their product fits an int.
  if (cols * rows < 2 || cols * rows > mostPieces) {
    data.Fault(file, "its grid of " + grid + " makes " + std::to_string(cols * rows) + " piece" +
                         (cols * rows == 1 ? "" : "s") + "; a board needs 2 to " +
                         std::to_string(mostPieces) + " pieces");
    return false;
  }
  const int width = static_cast<int>(picture.GetWidth());
  const int height = static_cast<int>(picture.GetHeight());
  const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
  const std::string image = Narrow(Attribute(board, L"imageFile"));
  // Each piece needs a pixel, so a 5-pixel-wide picture cannot hold 6 columns. The level is not
  // read further.
  if (width < cols || height < rows) {
    data.Fault(file, "its picture " + image + " (" + size + ") is smaller than its grid of " + grid +
                         " (a piece has a pixel at least); the game refuses the level");
    return false;
  }
  // This is a fault, yet the grid still counts as read and true is returned, so the frame check
  // still runs.
  if (width % cols != 0 || height % rows != 0) {
    const auto near = [](int length, int parts) {
      // This gives the nearest sizes the count divides. A width of 640 with 6 columns gives down
      // 636, so "636 or 642". An even cut prints the length alone.
      const int down = length / parts * parts;
      return down == length ? std::to_string(length)
                            : std::to_string(down) + " or " + std::to_string(down + parts);
    };
    data.Fault(file,
               "its picture " + image + " (" + size + ") is not cut into whole pieces by " + grid + " (" +
                   Fraction(static_cast<double>(width) / cols) + " x " +
                   Fraction(static_cast<double>(height) / rows) +
                   " pixels each), so lines show between the pieces on the board; give the picture a size "
                   "the grid divides (a width of " +
                   near(width, cols) + ", a height of " + near(height, rows) + ")");
  }
  return true;
}

// Every pixel of the frame (at framePos) over a board of width x height at
// the boards' origin (44, 44) is clear.
void BoardClearOfFrame(DataFolder& data, const std::string& file, const LLF::Image* frame,
                       const LLF::Vector2& framePos, int width, int height) {
  if (!frame) return;
  // Board pixel 44,44 is taken into the frame picture's own coordinates. A frame at 20,20 puts the
  // board at pixel 24,24 of the picture.
  const int left = 44 - static_cast<int>(framePos.x);
  const int top = 44 - static_cast<int>(framePos.y);
  // A board that leaves the frame picture gives one fault and no pixel scan, which also keeps
  // GetPixel inside the picture.
  if (!(left >= 0 && top >= 0 && left + width <= static_cast<int>(frame->GetWidth()) &&
        top + height <= static_cast<int>(frame->GetHeight()))) {
    data.Fault(file, "its picture (" + std::to_string(width) + " x " + std::to_string(height) +
                         " at 44,44) reaches past the frame's clear window; make it smaller");
    return;
  }
  int covered = 0;
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) {
      LLF::Color c;
      frame->GetPixel(&c, x, y);
      // Any alpha above 0 counts as covering, even a faint one.
      covered += c.a != 0 ? 1 : 0;
    }
  }
  if (covered > 0) {
    data.Fault(file, std::to_string(covered) + " pixels of the frame lie over its picture (" +
                         std::to_string(width) + " x " + std::to_string(height) +
                         " at 44,44); make the picture fit the frame's window");
  }
}

void Jigsaw(DataFolder& data) {
  LLF::XmlElement* frameElement =
      BoardScreen(data, L"level_jigsaw", {L"menu_button", L"map_button", L"hint_button"});
  // The section is looked up again for the label, so the label is checked even when the frame is
  // missing.
  LLF::XmlElement* section = data.Xml(kLevui) ? data.Xml(kLevui)->GetSection(L"levui/level_jigsaw") : nullptr;
  if (LLF::XmlElement* label = Need(data, kLevui, section, L"clickscore_effect_label", "levui/level_jigsaw",
                                    "the score of a move")) {
    if (!label->GetAttribute(L"actionsInvisible", false).GetBool()) {
      data.Fault(kLevui,
                 "levui/level_jigsaw/clickscore_effect_label is not actionsInvisible=\"true\", so it takes "
                 "clicks meant for the board");
    }
  }
  // What follows needs the frame element: its picture, its position and the levels' boards.
  if (!frameElement) return;
  LLF::XmlElement* list = ImageList(data, L"LEVEL_JIGSAW");
  // A null list was already reported by ImageList. ListedPicture then returns null silently.
  if (list)
    Need(data, kImages, list, L"ljs_background", "assets/LEVEL_JIGSAW", "the Jigsaw screen's background");
  const LLF::Image* frame =
      ListedPicture(data, list, Attribute(*frameElement, L"imageName"), "the Jigsaw frame");
  if (frame) {
    // Counts the fully opaque pixels across the whole frame picture and compares the count with
    // 10000.
    int rim = 0;
    for (unsigned y = 0; y < frame->GetHeight(); ++y) {
      for (unsigned x = 0; x < frame->GetWidth(); ++x) {
        LLF::Color c;
        frame->GetPixel(&c, static_cast<int>(x), static_cast<int>(y));
        rim += c.a == 255 ? 1 : 0;
      }
    }
    if (rim <= 10000)
      data.Fault(kImages, "the Jigsaw frame's picture has no opaque rim (10000 pixels or more)");
  }
  LLF::Vector2 framePos;
  if (!DataLint::ReadBounded(data, kLevui, "levui/level_jigsaw/frame", *frameElement, L"pos",
                             HLF::kPixelRange, LLF::Vector2(), framePos)) {
    // The levels' grids are still checked, and only BoardClearOfFrame is skipped, as it returns on
    // a null frame.
    frame = nullptr;  // where it stands is not known
  }
  ForEachBoardLevel(data, L"jigsaw",
                    [&](const std::string& file, LLF::XmlElement& board, const LLF::Image& picture) {
                      // Columns and rows each lie in 1 to kMaxPieces, and their product must lie
                      // in 2 to kMaxPieces.
                      constexpr int kMost = JigsawModeManager::kMaxPieces;
                      BoardGrid(data, file, board, picture, LevelWords::JigsawLevelAttributes(),
                                {L"cols", L"rows"}, HLF::NumberRange{1.0, static_cast<double>(kMost)}, kMost);
                      BoardClearOfFrame(data, file, frame, framePos, static_cast<int>(picture.GetWidth()),
                                        static_cast<int>(picture.GetHeight()));
                    });
}

void Puzzle(DataFolder& data) {
  LLF::XmlElement* effects = data.Document(kEffects);
  // Four effects are checked, for 0, 90, 180 and 270 degrees. The last must turn from 270 to 360.
  for (int quarter = 0; quarter < 360; quarter += 90) {
    const std::wstring name = L"LevelPuzzleRotatePiece" + LLF::ToString(quarter);
    LLF::XmlElement* effect = Need(data, kEffects, effects, name, "it", "a piece's quarter turn");
    if (!effect) continue;
    int rotators = 0;
    // sound starts false for a looping effect. Each modifier must then be a FIXED rotator over
    // exactly this quarter, lasting above 0 and at most 0.5 s.
    bool sound = !effect->GetAttribute(L"infiniteLoop", false).GetBool();
    for (LLF::XmlElement* modifier : Elements(*effect)) {
      ++rotators;
      const float duration = modifier->GetAttribute(L"duration", 0.0f).GetFloat();
      sound = sound && modifier->GetName() == L"rotator" && Attribute(*modifier, L"type") == L"FIXED" &&
              modifier->GetAttribute(L"startAngle", -1.0f).GetFloat() == static_cast<float>(quarter) &&
              modifier->GetAttribute(L"endAngle", -1.0f).GetFloat() == static_cast<float>(quarter + 90) &&
              duration > 0.0f && duration <= 0.5f;
    }
    // Exactly one modifier is allowed. None, or a second even if correct, is reported with the
    // same message.
    if (!sound || rotators != 1) {
      data.Fault(kEffects,
                 "the effect \"" + Narrow(name) + "\" is not one FIXED rotator from " +
                     std::to_string(quarter) + " to " + std::to_string(quarter + 90) +
                     " degrees of at most 0.5 s that ends (a piece is upright only at exactly 0 or 360)");
    }
  }
  for (const wchar_t* name : {L"LevelPuzzlePieceMouseEnter", L"LevelPuzzlePieceMouseLeave"}) {
    Need(data, kEffects, effects, name, "it", "a piece under the mouse");
  }
  LLF::XmlElement* sounds = data.Document(kSounds);
  LLF::XmlElement* main = sounds ? sounds->GetChildByPath(L"assets/MAIN") : nullptr;
  for (const wchar_t* name : {L"rotation_rotate", L"rotation_over", L"game_level_won"}) {
    Need(data, kSounds, main, name, "assets/MAIN", "the Puzzle mode plays it");
  }
  LLF::XmlElement* frameElement = BoardScreen(data, L"level_puzzle", {L"menu_button", L"map_button"});
  // A missing frame stops the picture and level checks. The effect and sound checks above have
  // already run.
  if (!frameElement) return;
  LLF::XmlElement* list = ImageList(data, L"LEVEL_PUZZLE");
  const LLF::Image* frame =
      ListedPicture(data, list, Attribute(*frameElement, L"imageName"), "the Puzzle frame");
  Need(data, kImages, list, L"lpz_background", "assets/LEVEL_PUZZLE", "the Puzzle screen's background");
  LLF::Vector2 framePos;
  if (!DataLint::ReadBounded(data, kLevui, "levui/level_puzzle/frame", *frameElement, L"pos",
                             HLF::kPixelRange, LLF::Vector2(), framePos)) {
    frame = nullptr;  // where it stands is not known
  }
  ForEachBoardLevel(
      data, L"puzzle", [&](const std::string& file, LLF::XmlElement& board, const LLF::Image& picture) {
        const int width = static_cast<int>(picture.GetWidth());
        constexpr int kMost = PuzzleModeManager::kMaxColsRows;
        // A single colsRows sets both sides within kMinColsRows to kMaxColsRows, so at most kMost
        // x kMost pieces.
        BoardGrid(data, file, board, picture, LevelWords::PuzzleLevelAttributes(), {L"colsRows"},
                  HLF::NumberRange{static_cast<double>(PuzzleModeManager::kMinColsRows),
                                   static_cast<double>(kMost)},
                  kMost * kMost);
        // A non-square picture is reported, and the frame check below still uses width for both
        // sides.
        if (width != static_cast<int>(picture.GetHeight())) {
          data.Fault(file, "its picture (" + std::to_string(width) + " x " +
                               std::to_string(picture.GetHeight()) +
                               ") is not square, so the pieces would not meet");
        }
        BoardClearOfFrame(data, file, frame, framePos, width, width);
      });
}

// A spot-the-difference screen (Mirror, Pair): a frame that checks its
// pixels standing at least at minStrip, the counter label and the buttons,
// the timer block with its time label and a click-score label that lets
// clicks through.
void SpotScreen(DataFolder& data, const wchar_t* name, const wchar_t* counterLabel, int minStrip) {
  const std::wstring path = L"levui/" + std::wstring(name);
  const std::string where = Narrow(path);
  LLF::XmlElement* section = Section(data, kLevui, path, "a level screen");
  if (LLF::XmlElement* frame = Need(data, kLevui, section, L"frame", where, "the board's frame")) {
    if (!frame->GetAttribute(L"doAlphaPixelCheck", false).GetBool()) {
      data.Fault(kLevui,
                 where + "/frame has no doAlphaPixelCheck=\"true\", so it takes the clicks on the board");
    }
    // A missing pos reads 0,0, so its y of 0 is reported whenever minStrip is above 0.
    const int strip = frame->GetAttribute(L"pos", LLF::Point()).GetIntPair().y;
    if (strip < minStrip) {
      data.Fault(kLevui, where + "/frame stands at y " + std::to_string(strip) +
                             ", over the levels' pictures (at y " + std::to_string(minStrip) + " or below)");
    }
  }
  // The mode's counter label comes first, then the three buttons. Each must be a child of the
  // section.
  for (const wchar_t* control : {counterLabel, L"menu_button", L"map_button", L"hint_button"}) {
    Need(data, kLevui, section, control, where, "the mode finds it");
  }
  LLF::XmlElement* timer = Need(data, kLevui, section, L"timer_block", where, "the clock");
  Need(data, kLevui, timer, L"time_label", where + "/timer_block", "the time");
  LLF::XmlElement* score =
      Need(data, kLevui, section, L"clickscore_effect_label", where, "the score of a find");
  if (score && !score->GetAttribute(L"actionsInvisible", false).GetBool()) {
    data.Fault(kLevui,
               where +
                   "/clickscore_effect_label is not actionsInvisible=\"true\", so it takes clicks meant "
                   "for the board");
  }
}

void Mirror(DataFolder& data) {
  // The Mirror frame must stand at y 500 or below, and the Pair frame at 526 or below.
  SpotScreen(data, L"level_mirror", L"diff_left_count_label", 500);
  EndingEffects(data,
                {L"LevelMirrorTimerBlockShow", L"LevelMirrorDiffLabelHide", L"LevelMirrorDiffLabelShow",
                 L"LevelMirrorClickScoreShow"},
                "the Mirror mode");
  // Each of these four particle systems must exist by name in psystems.xml.
  LLF::XmlElement* particles = data.Document(kParticles);
  for (const wchar_t* name :
       {L"MirrorLevelHint", L"MirrorLevelFound", L"MirrorLevelWrongMove", L"MirrorLevelComplete"}) {
    Need(data, kParticles, particles, name, "it", "the Mirror mode shows it");
  }
  // "cursor_mirror" is looked up before a level's lists load.
  Need(data, kImages, ImageList(data, L"GUI"), L"cursor_mirror", "assets/GUI", "the Mirror cursor");
  Need(data, kImages, ImageList(data, L"LEVEL_MIRROR"), L"lm_difference", "assets/LEVEL_MIRROR",
       "a found difference");
}

void Pair(DataFolder& data) {
  // Pair counts its scenes with scene_number where Mirror uses diff_left_count_label.
  SpotScreen(data, L"level_pair", L"scene_number", 526);
  // Items let clicks through, the next scene waits and the label's number
  // changes until these end.
  EndingEffects(data,
                {L"LevelPairTimerBlockShow", L"LevelPairCorrectItem", L"LevelPairIncorrectItem",
                 L"LevelPairMoveSceneDown", L"LevelPairMoveSceneDown2", L"LevelPairSceneNumHide",
                 L"LevelPairSceneNumShow"},
                "the Pair mode");
  if (LLF::XmlElement* effects = data.Document(kEffects)) {
    // The mover's start and end, joined with one space, must equal the text exactly. "0, 0 0,600"
    // fails because of its space.
    for (const auto& [name, path] :
         {std::pair{L"LevelPairMoveSceneDown", L"0,0 0,600"}, {L"LevelPairMoveSceneDown2", L"0,-600 0,0"}}) {
      LLF::XmlElement* effect = HLF::XmlDocEx::FindNamedChild(*effects, name);
      LLF::XmlElement* mover = effect ? effect->FindChild(L"mover") : nullptr;
      // A missing effect is skipped here, as EndingEffects has already reported it. A missing
      // <mover> child is reported.
      if (effect &&
          (!mover ||
           Attribute(*mover, L"startPosition") + L" " + Attribute(*mover, L"endPosition") != path)) {
        data.Fault(kEffects, "the effect \"" + Narrow(name) + "\" does not move a scene from " +
                                 Narrow(path) + " (startPosition endPosition), so the scenes would not meet");
      }
    }
  }
  Need(data, kParticles, data.Document(kParticles), L"PairLevelHint", "it", "the Pair mode's hint");
  Need(data, kImages, ImageList(data, L"LEVEL_PAIR"), L"lp_background", "assets/LEVEL_PAIR",
       "the scenes' background");
  bool sceneVariable = false;
  if (LLF::XmlElement* strings = data.Document(kStrings)) {
    // Any element visited with the name lp_scene_num counts, whatever its element name or value.
    ForEachElement(*strings, [&](LLF::XmlElement& var) {
      sceneVariable = sceneVariable || Attribute(var, L"name") == L"lp_scene_num";
    });
    if (!sceneVariable) data.Fault(kStrings, "it has no variable lp_scene_num (the Pair scene's number)");
  }
}

// One goal message serves every Seek level, whatever its list shows (the
// objects' names, or their silhouettes): it may not speak of one kind only.
void SeekGoal(DataFolder& data) {
  // The kind comes from the list entry's mode, or else from the level file. "silhouette" counts as
  // silhouettes, and every other mode, even an empty one, counts as names.
  std::set<std::string> kinds;
  LevelRules::ForEachListedLevel(data, [&](const std::string&, LLF::XmlElement& entry) {
    if (Attribute(entry, L"type") != L"seek") return;
    std::wstring mode = Attribute(entry, L"mode");
    if (mode.empty()) {
      const std::string file = WithSlash(LLF::ToOsPath(Attribute(entry, L"folder"))) + "level.xml";
      LLF::XmlElement* level = data.Parses(file) ? data.Document(file) : nullptr;
      // A level whose file does not parse adds no kind.
      if (!level) return;
      mode = Attribute(*level, L"mode");
    }
    kinds.insert(mode == L"silhouette" ? "silhouettes" : "names");
  });
  // The wording is checked only when both kinds appear among the Seek levels.
  if (kinds.size() < 2) return;
  std::string message;
  if (LLF::XmlElement* strings = data.Document(kStrings)) {
    ForEachElement(*strings, [&](LLF::XmlElement& var) {
      const std::wstring name = Attribute(var, L"name");
      if (name == L"msg_seek_goal_title" || name == L"msg_seek_goal") {
        // Both values are lowercased and joined with spaces. The search is by substring, so
        // "names" or "nameless" matches "name".
        message += Narrow(LLF::StrToLower(Attribute(var, L"value"))) + " ";
      }
    });
  }
  // Each word found gives its own fault, so a message with both "name" and "shape" is reported
  // twice.
  for (const char* word : {"name", "word", "silhouette", "shape", "outline"}) {
    if (message.find(word) != std::string::npos) {
      data.Fault(kStrings,
                 "the Seek goal message (msg_seek_goal_title, msg_seek_goal) speaks of \"" +
                     std::string(word) +
                     "\", yet Seek lists show names in some levels and silhouettes in others; word it "
                     "for both");
    }
  }
}

}  // namespace

void ScreenRules(DataFolder& data) {
  // Each group reads the folder on its own. A fault in one group does not stop the next, and all
  // faults add up in data.
  Particles(data);
  PlayModeNames(data);
  MapAndStory(data);
  Gallery(data);
  Jigsaw(data);
  Puzzle(data);
  Mirror(data);
  Pair(data);
  SeekGoal(data);
}

void EveryLevel(DataFolder& data) {
  // The level list's rule runs first, then each listed level's own rules, for levels whose files
  // are there.
  LevelRules::LevelList(data);
  LevelRules::ForEachListedLevel(data, [&](const std::string&, LLF::XmlElement& level) {
    const std::string folder = WithSlash(LLF::ToOsPath(Attribute(level, L"folder")));
    // A level without its files is told by the list's rule.
    if (folder.empty() || !LevelRules::ExistsInThatCase(data.Path(), folder + "level.xml")) return;
    // The level's type is passed narrowed. Its folder has a slash added, so the rules can append
    // file names.
    LevelRules::Level(data, folder, Narrow(Attribute(level, L"type")));
  });
}

}  // namespace DataLint
