/*
 * Reads the level list and the player's progress in the profile, and runs the level map scene as a
 * state machine on HLF::Control. Each static query loads the list into its own XmlDoc and opens
 * its own HLF::Player, so none of them shares state with the scene. The scene goes from INIT
 * (loading the LEVELSMAP images) to ANIM_START (music and a first-time animation), then
 * ANIM_FINISH (the story check), then ANIM_FINISHED (the day page, or the next day or the end of
 * the game). From the page it goes to BACK_TO_MENU or STARTLEVEL, each of which waits for its
 * screen fade's end message before sending its code. A story page, when one is shown, stands
 * between ANIM_FINISH and ANIM_FINISHED and is closed by the clicks that ProcessMessage passes on.
 */
#include "map/ZentaLevelMap.h"

#include <algorithm>
#include <vector>

#include "app/AppWindow.h"
#include "app/InputCodes.h"
#include "core/Log.h"
#include "core/StringUtils.h"
#include "map/ProfileNumbers.h"
#include "map/WallpaperMask.h"
#include "math/Color.h"
#include "model/ControlFactory.h"
#include "modes/GameMode.h"
#include "modifiers/AudioFader.h"
#include "modifiers/Effect.h"
#include "modifiers/Fader.h"
#include "particles/Emitter.h"
#include "properties/ElementAttributes.h"
#include "render/IRenderSystem.h"
#include "render/RendersManager.h"
#include "shell/Game.h"
#include "shell/MainMenu.h"
#include "shell/Player.h"
#include "sound/ISoundDriver.h"
#include "sound/Music.h"
#include "sound/Sound.h"
#include "sound/SoundSystem.h"
#include "widgets/Button.h"
#include "widgets/StaticImage.h"
#include "xml/XmlDoc.h"
#include "xml/XmlElement.h"

const wchar_t* const ZentaLevelMap::kLevelsFile = L"scripts/game/levels.xml";

namespace {

// The root element's name that each path into the list starts with; GetDaysCount does not use it
// and takes the first element that is not a comment instead.
const wchar_t kRoot[] = L"gamelevels";
const wchar_t kStats[] = L"stats";

void LogLine(const std::wstring& line) {
  LLF::Log::GetInstance().Write(line);
}

// Counted from 1 in names: computed wide, so no index overflows its name.
std::wstring NumberFromOne(int index) {
  return std::to_wstring(static_cast<long long>(index) + 1);
}

std::wstring DayName(int day) {
  return L"day" + NumberFromOne(day);
}

std::wstring LevelName(int level) {
  return L"level" + NumberFromOne(level);
}

bool Contains(const std::wstring& text, const wchar_t* part) {
  return text.find(part) != std::wstring::npos;
}

bool LoadLevels(LLF::XmlDoc& doc) {
  return doc.LoadFromFile(ZentaLevelMap::kLevelsFile);
}

LLF::XmlElement* FindDay(LLF::XmlDoc& doc, int day) {
  if (day < 0) {
    return nullptr;
  }
  // A day is found by its path, so day 0 is gamelevels/day1; a negative index finds nothing.
  return doc.GetRoot()->GetChildByPath(std::wstring(kRoot) + L"/" + DayName(day));
}

// Children that are elements (comments are kept as children) whose name
// holds part.
int CountNamed(LLF::XmlElement& parent, const wchar_t* part) {
  // Matching is by part of the name, so a child named "mylevel" counts too; ApplyGroups and
  // FindLevel's check for repeated names use the same test, so their counts agree with this one.
  int count = 0;
  for (int i = 0; i < parent.GetChildsCount(); ++i) {
    const LLF::XmlElement* child = parent.GetChild(i);
    if (!child->IsComment() && Contains(child->GetName(), part)) {
      ++count;
    }
  }
  return count;
}

std::wstring Where(int day, int level) {
  return std::wstring(ZentaLevelMap::kLevelsFile) + L", " + DayName(day) + L", " + LevelName(level);
}

// The level element whose name the profiles can take: null, with one error
// line, when it is missing or its name is refused. An absent name is left
// to the caller's check of the required attributes.
LLF::XmlElement* FindLevel(LLF::XmlDoc& doc, int day, int level) {
  LLF::XmlElement* dayElement = FindDay(doc, day);
  // The level is found by its exact name, so level 0 is the child named level1 wherever it stands
  // among the others and the comments.
  LLF::XmlElement* element = dayElement && level >= 0 ? dayElement->FindChild(LevelName(level)) : nullptr;
  if (!element || element->IsComment()) {
    LogLine(L"Error: Can't start level " + LLF::ToString(level) + L" in day " + NumberFromOne(day));
    return nullptr;
  }
  const LLF::XmlAttribute* name = element->GetAttribute(std::wstring(L"name"));
  if (!name) {
    return element;
  }
  if (!ZentaLevelMap::IsValidLevelName(name->GetValue())) {
    LogLine(L"Error: " + Where(day, level) + L": the level name \"" + name->GetValue() +
            L"\" can't be a key of the profiles; the level is refused.");
    return nullptr;
  }
  // Only the level elements before this one are compared, so the first of two equal names is
  // accepted and each later one refused: level1 and level3 both named "a" leave level3 refused.
  for (int i = 0; i < dayElement->GetChildsCount(); ++i) {
    LLF::XmlElement* other = dayElement->GetChild(i);
    if (other == element) {
      break;
    }
    if (other->IsComment() || !Contains(other->GetName(), L"level")) {
      continue;
    }
    if (other->GetAttribute(L"name", std::wstring()).GetValue() == name->GetValue()) {
      LogLine(L"Error: " + Where(day, level) + L": the level name \"" + name->GetValue() +
              L"\" repeats the name of " + other->GetName() + L"; the level is refused.");
      return nullptr;
    }
  }
  return element;
}

// One line for the required attributes the element lacks.
void CheckRequired(LLF::XmlElement& element, const std::wstring& where,
                   const std::vector<const wchar_t*>& required) {
  // All the missing names are joined into one line, for example "name, group".
  std::wstring missing;
  for (const wchar_t* attribute : required) {
    if (!element.GetAttribute(std::wstring(attribute))) {
      missing += (missing.empty() ? L"" : L", ") + std::wstring(attribute);
    }
  }
  if (!missing.empty()) {
    LogLine(L"Error: " + std::wstring(ZentaLevelMap::kLevelsFile) + L", " + where +
            L": missing required attribute(s) " + missing + L"; read as empty or 0.");
  }
}

std::wstring StoryKey(int day, bool pre) {
  // Example: day 0 and pre give the key story_day1_prestory.
  return L"story_day" + NumberFromOne(day) + (pre ? L"_prestory" : L"_poststory");
}

// The ranges of the list's numbers. A group past the largest opens as one
// with nothing before it would; a wallpaper the gallery does not have
// awards none.
constexpr HLF::NumberRange kGroupRange{0.0, 999.0};
constexpr HLF::NumberRange kWallpaperRange{-1.0, kWallpaperCount - 1.0, false};
constexpr HLF::NumberRange kDayTimeRange{0.0, 86400.0};
// The stored day: one past the list's days is brought back to the last day
// by the map; past any list it is no day, and the first is taken.
constexpr HLF::NumberRange kStoredDayRange{0.0, 99999.0, false};

}  // namespace

bool ZentaLevelMap::IsValidLevelName(const std::wstring& name) {
  return HLF::Player::IsXmlName(name);
}

std::wstring ZentaLevelMap::DayProgressPath(int day) {
  return L"levels/day_" + LLF::ToString(day);
}

int ZentaLevelMap::GetDaysCount() {
  LLF::XmlDoc doc;
  if (!LoadLevels(doc)) {
    return 0;
  }
  LLF::XmlElement* root = doc.GetRoot();
  // The days are counted under the first element of the root that is not a comment, whatever its
  // name; a list without one has 0 days.
  for (int i = 0; i < root->GetChildsCount(); ++i) {
    LLF::XmlElement* top = root->GetChild(i);
    if (!top->IsComment()) {
      return CountNamed(*top, L"day");
    }
  }
  return 0;
}

int ZentaLevelMap::GetLevelsCount(int day) {
  LLF::XmlDoc doc;
  if (!LoadLevels(doc)) {
    return 0;
  }
  LLF::XmlElement* dayElement = FindDay(doc, day);
  if (!dayElement) {
    LogLine(L"Error: " + std::wstring(kLevelsFile) + L" has no element " + kRoot + L"/" + DayName(day));
    return 0;
  }
  return CountNamed(*dayElement, L"level");
}

LevelInfo ZentaLevelMap::GetLevelInfo(int day, int level) {
  // The default record comes back when the list cannot be read or the level is refused; StartLevel
  // tests the record's level before it acts.
  LevelInfo info;
  LLF::XmlDoc doc;
  if (!LoadLevels(doc)) {
    return info;
  }
  LLF::XmlElement* element = FindLevel(doc, day, level);
  if (!element) {
    return info;
  }
  CheckRequired(*element, std::wstring(kRoot) + L"/" + DayName(day) + L"/" + LevelName(level),
                {L"folder", L"name", L"type", L"musicAsset", L"group"});
  const std::wstring none;
  info.folder = element->GetAttribute(L"folder", none).GetValue();
  // A trailing slash is added so file names can be appended directly: "day1/intro" becomes
  // "day1/intro/", and an empty folder stays empty.
  if (!info.folder.empty() && info.folder.back() != L'/' && info.folder.back() != L'\\') {
    info.folder += L'/';
  }
  info.name = element->GetAttribute(L"name", none).GetValue();
  info.type = element->GetAttribute(L"type", none).GetValue();
  info.mode = element->GetAttribute(L"mode", none).GetValue();
  info.musicAsset = element->GetAttribute(L"musicAsset", none).GetValue();
  info.wallpaper = HLF::ReadNumber(*element, L"wallpaper", kWallpaperRange, -1, kLevelsFile);
  info.level = level;
  info.day = day;
  return info;
}

bool ZentaLevelMap::IsLevelComplete(int day, int level) {
  LLF::XmlDoc doc;
  if (!LoadLevels(doc)) {
    // A list that cannot be read reports the level as complete, and MapFlow::LoadLevelPos then
    // forgets the resume position.
    return true;
  }
  LLF::XmlElement* element = FindLevel(doc, day, level);
  if (!element) {
    return false;
  }
  const std::wstring name = element->GetAttribute(L"name", std::wstring()).GetValue();
  // A level without a name has no key in the profile, so it never counts as complete.
  if (name.empty()) {
    return false;
  }
  // The default stands when the profile lacks the variable, and only the exact text "complete"
  // counts.
  std::wstring value = L"incomplete";
  HLF::Player player;
  player.GetVar(DayProgressPath(day), name, value);
  return value == L"complete";
}

int ZentaLevelMap::GetDayTime(int day) {
  LLF::XmlDoc doc;
  if (!LoadLevels(doc)) {
    LogLine(L"Error: " + std::wstring(kLevelsFile) + L" can't be read; the day has no time.");
    return 0;
  }
  LLF::XmlElement* dayElement = FindDay(doc, day);
  if (!dayElement) {
    LogLine(L"Error: " + std::wstring(kLevelsFile) + L" has no element " + kRoot + L"/" + DayName(day));
    return 0;
  }
  CheckRequired(*dayElement, std::wstring(kRoot) + L"/" + DayName(day), {L"time"});
  return HLF::ReadNumber(*dayElement, L"time", kDayTimeRange, 0, kLevelsFile);
}

int ZentaLevelMap::GetCurrentDay() {
  HLF::Player player;
  int day = 0;
  bool asStored = true;
  // A missing currentDay is written as "0" at once, so after the first reading the profile holds a
  // current day.
  if (!ReadProfileNumber(player, kStats, L"currentDay", kStoredDayRange, 0, day, &asStored)) {
    player.SetVar(kStats, L"currentDay", L"0");
    return 0;
  }
  // The day taken is stored, so the next reading has nothing to say.
  if (!asStored) {
    player.SetVar(kStats, L"currentDay", LLF::ToString(day));
  }
  return day;
}

void ZentaLevelMap::SetCurrentDay(int day) {
  HLF::Player player;
  player.SetVar(kStats, L"currentDay", LLF::ToString(day));
}

bool ZentaLevelMap::GetEasyMode(bool& found) {
  found = true;
  HLF::Player player;
  std::wstring value;
  // Any stored text but "false" reads as on, so "true", "1" and an empty string all turn easy mode
  // on; a missing key is written as "false" and reported through found.
  if (!player.GetVar(kStats, L"easyMode", value)) {
    found = false;
    player.SetVar(kStats, L"easyMode", L"false");
    return false;
  }
  return value != L"false";
}

void ZentaLevelMap::SetEasyMode(bool on) {
  HLF::Player player;
  player.SetVar(kStats, L"easyMode", on ? L"true" : L"false");
}

bool ZentaLevelMap::IsStoryShown(int day, bool pre) {
  HLF::Player player;
  std::wstring value = L"0";
  player.GetVar(kStats, StoryKey(day, pre), value);
  // Only "1" counts as shown, and a missing key reads as "0".
  return value == L"1";
}

void ZentaLevelMap::SetStoryShown(int day, bool pre, bool shown) {
  HLF::Player player;
  player.SetVar(kStats, StoryKey(day, pre), shown ? L"1" : L"0");
  // Unlike the other setters here, this one saves the profiles at once, so the shown mark reaches
  // the disk even when no other save follows.
  player.Save();
}

// --- The scene ---

namespace {

const wchar_t kImagesFile[] = L"scripts/images.xml";
const wchar_t kEffectsFile[] = L"scripts/effects.xml";
const wchar_t kLayoutSection[] = L"levelsmap";
const wchar_t kStoryLoop[] = L"story_loop";

const wchar_t* StateName(int state) {
  static const wchar_t* const kNames[] = {
      L"LM_STATE_INIT",          L"LM_STATE_ANIM_START",          L"LM_STATE_ANIM_FINISH",
      L"LM_STATE_ANIM_FINISHED", L"LM_STATE_BACK_TO_MENU",        L"LM_STATE_BACK_TO_MENU_FINISHED",
      L"LM_STATE_STARTLEVEL",    L"LM_STATE_STARTLEVEL_FINISHED",
  };
  // Indexes 0 to 7 get a name for the log line in DoState; any other state logs nothing.
  return state >= 0 && state < 8 ? kNames[state] : nullptr;
}

void MapLog(const std::wstring& text) {
  LogLine(L"Error: ZentaLevelMap - " + text);
}

LLF::ISoundDriver* Driver() {
  return LLF::SoundSystem::GetInstance().GetCurrentDriver();
}

// The main menu waits hidden in the game layer while the map is shown.
HLF::MainMenu* FindMainMenu(const HLF::Control* map) {
  HLF::Control* layer = map->GetParent();
  for (int i = 0; layer && i < layer->GetChildsCount(); ++i) {
    // The kind is checked before the cast, and the first child of that kind is the one returned.
    if (HLF::Control* child = layer->GetChild(i); child->IsKindOf("MainMenu")) {
      return dynamic_cast<HLF::MainMenu*>(child);
    }
  }
  return nullptr;
}

void SetScreenFadeColor(const LLF::Color& color) {
  if (LLF::IRenderSystem* rs = LLF::RendersManager::GetInstance().GetCurrentRender()) {
    rs->SetFadeColor(color);
  }
}

void ClearToBlack() {
  if (HLF::Game* game = HLF::Game::GetInstance()) {
    game->SetClearSettings(true, LLF::Color(0, 0, 0, 255));
  }
}

// Whether the control or one below it runs an effect that will end by
// itself being stopped; a looping one would keep a page open for ever.
bool RunsEffects(const HLF::Control& control) {
  for (int i = 0; i < control.GetEffectsCount(); ++i) {
    const HLF::Effect* effect = control.GetEffect(i);
    if (effect && !effect->IsStopped() && !effect->IsInfiniteLoop()) {
      return true;
    }
  }
  for (int i = 0; i < control.GetChildsCount(); ++i) {
    if (RunsEffects(*control.GetChild(i))) {
      return true;
    }
  }
  return false;
}

// It walks the same tree with the same test as RunsEffects, so the first click on a story page
// only ends its running effects.
void StopEffects(HLF::Control& control) {
  for (int i = 0; i < control.GetEffectsCount(); ++i) {
    HLF::Effect* effect = control.GetEffect(i);
    if (effect && !effect->IsStopped() && !effect->IsInfiniteLoop()) {
      effect->Stop(false);
    }
  }
  for (int i = 0; i < control.GetChildsCount(); ++i) {
    StopEffects(*control.GetChild(i));
  }
}

}  // namespace

ZentaLevelMap::ZentaLevelMap(LLF::MessageReceiver* receiver) : HLF::Control(L"LevelMap") {
  _tag = L"ZentaLevelMap";
  if (receiver) {
    AddReceiver(receiver);
  }
  SetSize(800, 600);
  HLF::Control* loaded = HLF::ControlFactory::GetInstance().LoadNamedObjectFromXml(
      L"scripts/psystems.xml", L"particlesystems", L"LevelsMapEmitter");
  // An object that is not an Emitter is deleted here and emitter stays null; each later use checks
  // it.
  emitter = dynamic_cast<HLF::Emitter*>(loaded);
  if (!emitter) {
    delete loaded;
    MapLog(L"scripts/psystems.xml has no emitter \"LevelsMapEmitter\"; the map goes without it.");
  }
  // music may be null; FadeMusic and DoState both check it before use.
  music = LLF::SoundSystem::GetInstance().GetMusic(L"map_music");
}

ZentaLevelMap::~ZentaLevelMap() {
  // The emitter joins the page only once the page is built.
  if (emitter && !emitter->GetParent()) {
    delete emitter;
  }
  emitter = nullptr;
  if (music) {
    if (LLF::ISoundDriver* driver = Driver()) {
      driver->StopMusic(music);
    }
  }
  // The story loop is stopped only while a page is up; a map without a page leaves that sound
  // alone.
  if (storyPage) {
    if (LLF::Sound* loop = LLF::SoundSystem::GetInstance().GetSound(kStoryLoop)) {
      if (LLF::ISoundDriver* driver = Driver()) {
        driver->StopSound(loop);
      }
    }
  }
  ReleaseAssets();
}

void ZentaLevelMap::ReleaseAssets() {
  // The flag makes the release happen once, whether DisposeMap or the destructor comes first.
  if (assetsReleased) {
    return;
  }
  assetsReleased = true;
  // The pictures go with the map that loaded them; the next map loads its
  // own.
  mapLoader.UnloadAssets();
  dayLoader.UnloadAssets();
  storyLoader.UnloadAssets();
}

int ZentaLevelMap::CurrentDay() {
  const int day = GetCurrentDay();
  const int days = GetDaysCount();
  // Example: with 5 days and a stored day 7, the warning names day 8 and the last day 5, and index
  // 4 is stored and returned. With no days, the stored value is returned unchanged.
  if (days > 0 && day >= days) {
    LogLine(L"Warning: ZentaLevelMap - the current day " + NumberFromOne(day) +
            L" lies beyond the last day " + LLF::ToString(days) + L"; the last day is taken.");
    SetCurrentDay(days - 1);
    return days - 1;
  }
  return day;
}

void ZentaLevelMap::DoState() {
  if (const wchar_t* name = StateName(_current)) {
    LogLine(std::wstring(L"ZentaLevelMap::DoState() - ") + name);
  }
  switch (_current) {
    case LM_STATE_INIT:
      // The map is not rendered in INIT. mapLoader reports to this map, and its done or failed
      // message moves INIT on to ANIM_START.
      SetRenderable(false);
      mapLoader.AddReceiver(this);
      LoadMapAssets();
      dayComplete = false;
      storyClosing = false;
      break;
    case LM_STATE_ANIM_START: {
      SetScreenFadeColor(LLF::Color(0, 0, 0, 0));
      ClearToBlack();
      std::wstring shown;
      HLF::Player player;
      // startAnimation becomes "true" once a page is built in EnterAnimFinished, so the animation
      // plays until the player first reaches a day page; any text but "false" counts as seen.
      const bool seen = player.GetVar(L"stats", L"startAnimation", shown) && shown != L"false";
      if (!seen && !mapAnimation) {
        mapAnimation = HLF::ControlFactory::GetInstance().LoadNamedObjectFromXml(kLayoutFile, kLayoutSection,
                                                                                 L"mapanimation");
        if (mapAnimation) {
          AddChild(mapAnimation);
        } else {
          MapLog(std::wstring(kLayoutFile) + L" has no \"mapanimation\"; the map goes without it.");
        }
      }
      if (HLF::MainMenu* menu = FindMainMenu(this)) {
        // The menu's music is faded out only while it is audible; the map's music fades in and
        // starts in the same step.
        if (LLF::Music* menuMusic = menu->GetMusic(); menuMusic && menuMusic->GetVolume() > 0.0f) {
          FadeMusic(menuMusic, false);
        }
      }
      if (music) {
        FadeMusic(music, true);
        if (LLF::ISoundDriver* driver = Driver()) {
          driver->PlayMusic(music);
        }
      }
      // Without an animation the story check follows at once; with one, it follows after
      // kAnimationTime.
      ChangeState(LM_STATE_ANIM_FINISH, mapAnimation ? kAnimationTime : 0);
      break;
    }
    case LM_STATE_ANIM_FINISH:
      ClearToBlack();
      // The field is cleared before RemoveChild, so nothing reaches the animation through it while
      // it is removed.
      if (mapAnimation) {
        HLF::Control* animation = mapAnimation;
        mapAnimation = nullptr;
        RemoveChild(animation, true);
      }
      StoryCheck();
      break;
    case LM_STATE_ANIM_FINISHED:
      EnterAnimFinished();
      break;
    case LM_STATE_BACK_TO_MENU:
      // The fader is kept so that OnMessage can match its end message to this state.
      exitFader = ScreenFade(true);
      FadeMusic(music, false);
      ShowColumns(false);
      break;
    case LM_STATE_BACK_TO_MENU_FINISHED:
      if (music) {
        music->SetVolume(0.0f);
      }
      SendCode(LM_MSG_BACK_TO_MENU);
      break;
    case LM_STATE_STARTLEVEL:
      ShowColumns(false);
      exitFader = ScreenFade(true);
      FadeMusic(music, false);
      break;
    case LM_STATE_STARTLEVEL_FINISHED:
      SendCode(LM_MSG_START_LEVEL);
      break;
    default:
      HLF::Control::DoState();
      break;
  }
}

void ZentaLevelMap::StoryCheck() {
  const int days = GetDaysCount();
  if (days == 0) {
    // Nothing to show, and no day to advance to: the menu, not a loop of
    // next days.
    MapLog(std::wstring(kLevelsFile) + L" has no day to show; back to the main menu.");
    ChangeState(LM_STATE_BACK_TO_MENU, 0);
    return;
  }
  const int day = CurrentDay();
  // The day is incomplete as soon as one level is not complete, and the loop stops there. That
  // flag also picks the page: the pre-story while levels remain, the post-story once all are done.
  bool incomplete = false;
  const int levels = GetLevelsCount(day);
  for (int i = 0; i < levels && !incomplete; ++i) {
    incomplete = !IsLevelComplete(day, i);
  }
  // Example: day 2 with every level complete and its post-story not yet shown opens that page; if
  // the page cannot load, dayComplete becomes true and ANIM_FINISHED goes on to the next day.
  if (!IsStoryShown(day, incomplete) && ShowStoryPage(day, incomplete)) {
    return;  // the page's second click leads on
  }
  dayComplete = !incomplete;
  ChangeState(LM_STATE_ANIM_FINISHED, 0);
}

void ZentaLevelMap::EnterAnimFinished() {
  // dayComplete is set by StoryCheck when no level is left, or by a click that closes a post-story
  // page.
  if (dayComplete) {
    NextDayOrGameOver();
    return;
  }
  // A closing story page is removed only now, once the fade started by OnStoryPageClick has had
  // its time.
  if (storyPage && storyClosing) {
    RemoveStoryPage();
  }
  {
    HLF::Player player;
    player.SetVar(L"stats", L"startAnimation", L"true");
  }
  BuildPage();
  // The fade falls away from black to uncover the page just built.
  ScreenFade(false);
  SetAlpha(255);
  ShowColumns(true);
}

void ZentaLevelMap::NextDayOrGameOver() {
  const int days = GetDaysCount();
  const int day = CurrentDay();
  // Example: with 3 days, day index 2 or any later one ends the game, while day 1 moves on to day
  // 2. With 0 days, days - 1 is -1 and any day ends the game.
  if (day >= days - 1) {
    // The game is over: the profile starts again, with its wallpapers. It
    // is emptied where it stands and saved once with them, so the file
    // never holds the fresh profile without what the player has won.
    if (HLF::Game* game = HLF::Game::GetInstance()) {
      const std::wstring name = game->GetCurrentProfileName();
      // The mask is read before the profile is emptied, because the emptying removes
      // stats/wallpapers along with everything else.
      const std::wstring wallpapers = ReadWallpaperMask();
      if (LLF::XmlElement* profile = game->FindProfile(name)) {
        while (profile->GetChildsCount() > 0) {
          profile->RemoveChild(profile->GetChildsCount() - 1);
        }
        profile->SetText(std::wstring());
      } else if (!name.empty()) {
        game->SetCurrentProfile(name);
      }
      WriteWallpaperMask(wallpapers);
      game->SaveConfigs();
    }
    SendCode(LM_MSG_BACK_TO_MENU);
  } else {
    // In this order: the full time is the new day's.
    SetCurrentDay(day + 1);
    GameMode::StoreTimeLeft(-1);
    SendCode(LM_MSG_NEXT_DAY);
  }
  ShowColumns(true);
}

void ZentaLevelMap::RemoveStoryPage() {
  HLF::Control* closing = storyPage;
  // The field is cleared before RemoveChild, and storyClosing drops with it, so ProcessMessage
  // stops treating clicks as page clicks.
  storyPage = nullptr;
  storyClosing = false;
  RemoveChild(closing, true);
  if (LLF::Sound* loop = LLF::SoundSystem::GetInstance().GetSound(kStoryLoop)) {
    if (LLF::ISoundDriver* driver = Driver()) {
      driver->StopSound(loop);
    }
  }
}

bool ZentaLevelMap::ProcessMessage(const LLF::Message& msg) {
  // Any button release from the application window counts as a click on an open story page,
  // wherever it lands; the message still goes on to the base class.
  if (msg.GetSender() == &LLF::AppWindow::GetInstance() && msg.GetCode() == LLF::WMSG_BUTTON_UP &&
      storyPage && !storyClosing) {
    OnStoryPageClick();
  }
  return HLF::Control::ProcessMessage(msg);
}

bool ZentaLevelMap::OnMessage(LLF::Message* msg) {
  if (!msg) {
    return true;
  }
  const LLF::Object* sender = msg->GetSender();
  const int code = msg->GetCode();
  // leaving covers both states after a level was chosen; the level buttons and Play are ignored
  // from then on.
  const bool leaving = _current == LM_STATE_STARTLEVEL || _current == LM_STATE_STARTLEVEL_FINISHED;
  if (code == HLF::BUTTON_MSG_CLICKED) {
    for (size_t i = 0; i < levelButtons.size(); ++i) {
      if (sender == levelButtons[i]) {
        // A level is being started already: a second choice would change
        // the level under the fade.
        if (!leaving) {
          StartLevel(static_cast<int>(i));
        }
        return true;
      }
    }
  }
  if (sender == &mapLoader && (code == HLF::ASSETS_MSG_DONE || code == HLF::ASSETS_MSG_DONE_FAILED)) {
    if (code == HLF::ASSETS_MSG_DONE_FAILED) {
      LogLine(
          L"Warning: ZentaLevelMap - some of the list \"LEVELSMAP\" did not load; the map goes on without "
          L"it.");
    }
    // Only INIT moves on; a done message that arrives in any other state is consumed and changes
    // nothing.
    if (_current == LM_STATE_INIT) {
      ChangeState(LM_STATE_ANIM_START, 0);
    }
    return true;
  }
  if (code == HLF::BUTTON_MSG_CLICKED && backButton && sender == backButton) {
    ChangeState(LM_STATE_BACK_TO_MENU, 0);
    return true;
  }
  if (code == HLF::BUTTON_MSG_CLICKED && playButton && sender == playButton) {
    if (!leaving) {
      const int day = CurrentDay();
      const int levels = GetLevelsCount(day);
      // Play starts the first level of the current day that is not complete, in list order; when
      // every level is complete it does nothing.
      for (int i = 0; i < levels; ++i) {
        if (!IsLevelComplete(day, i)) {
          StartLevel(i);
          break;
        }
      }
    }
    return true;
  }
  // Only the fader from the last ScreenFade(true) is stored; the fades from EnterAnimFinished and
  // from closing a story page are not matched here.
  if (exitFader && sender == exitFader && code == HLF::MOD_MSG_END) {
    exitFader = nullptr;  // deleted by the map once its pass is over
    if (_current == LM_STATE_BACK_TO_MENU) {
      ChangeState(LM_STATE_BACK_TO_MENU_FINISHED, 0);
    } else if (_current == LM_STATE_STARTLEVEL) {
      ChangeState(LM_STATE_STARTLEVEL_FINISHED, 0);
    }
    return true;
  }
  return HLF::Control::OnMessage(msg);
}

void ZentaLevelMap::CreateColumns() {
  struct Column {
    // References to the two members let one loop fill both; a column that already exists is kept,
    // so a second call only fills a gap.
    HLF::StaticImage*& column;
    const wchar_t* name;
    const wchar_t* image;
    float x;
  };
  const Column columns[] = {
      {columnLeft, L"columnLeft", L"menu_column_left", -64.0f},
      {columnRight, L"columnRight", L"menu_column_right", 800.0f},
  };
  for (const Column& c : columns) {
    if (c.column) {
      continue;
    }
    c.column = new HLF::StaticImage(c.name);
    c.column->SetImage(c.image);
    c.column->SetAlpha(255);
    // The left column starts 64 units left of the map's edge and the right one at x 800, the map's
    // width as set in the constructor.
    c.column->SetPosition(c.x, 0.0f);
    AddChild(c.column);
  }
}

void ZentaLevelMap::ShowColumns(bool show) {
  // If either column is missing, both are made (CreateColumns skips the one that exists), so the
  // effects below always have a target. Each call adds a new effect to each column.
  if (!columnLeft || !columnRight) {
    CreateColumns();
  }
  columnLeft->AddAndStartEffect(new HLF::Effect(kEffectsFile, show ? L"ColumnLeftShow" : L"ColumnLeftHide"));
  columnRight->AddAndStartEffect(
      new HLF::Effect(kEffectsFile, show ? L"ColumnRightShow" : L"ColumnRightHide"));
  if (LLF::Sound* stones = LLF::SoundSystem::GetInstance().GetSound(L"stone_columns")) {
    if (LLF::ISoundDriver* driver = Driver()) {
      driver->PlaySound(stones);
    }
  }
}

void ZentaLevelMap::LoadMapAssets() {
  if (!mapLoader.SetListFromFile(kImagesFile, L"LEVELSMAP") || !mapLoader.Start(0)) {
    // Without its list the map still works; it waits for nothing.
    LogLine(L"Warning: ZentaLevelMap - the list \"LEVELSMAP\" of scripts/images.xml can't be loaded.");
    ChangeState(LM_STATE_ANIM_START, 0);
  }
}

void ZentaLevelMap::StartLevel(int index) {
  // A refused level leaves the default record, and the state changes only when the record names a
  // level, so a refused level leaves the map as it is.
  selectedLevel = GetLevelInfo(CurrentDay(), index);
  if (selectedLevel.level != -1) {
    ChangeState(LM_STATE_STARTLEVEL, 0);
  }
}

bool ZentaLevelMap::BuildPage() {
  LLF::FileFaultWatch watch;
  const int day = CurrentDay();
  HLF::ControlFactory& factory = HLF::ControlFactory::GetInstance();
  // The old page and thumbnails are replaced on each build. The emitter is first taken out of the
  // old page with false, so it outlives that page and moves to the new one.
  for (HLF::Control** old : {&page, &thumbnails}) {
    if (*old) {
      if (*old == page && emitter && emitter->GetParent() == page) {
        page->RemoveChild(emitter, false);
      }
      RemoveChild(*old, true);
      *old = nullptr;
    }
  }
  // The button pointers went with the removed page and are cleared before new ones are found.
  levelButtons.clear();
  backButton = nullptr;
  playButton = nullptr;

  page = factory.LoadNamedObjectFromXml(kLayoutFile, kLayoutSection, L"genericBackground");
  if (!page) {
    MapLog(std::wstring(kLayoutFile) + L" has no \"genericBackground\"; the day has no page.");
  } else {
    if (auto* dayNum = dynamic_cast<HLF::StaticImage*>(page->GetChildByName(L"dayNum"))) {
      // The day index picks the image cell: day 0 shows the first cell.
      dayNum->SetCell(day);
    } else {
      MapLog(L"the page has no \"dayNum\".");
    }
    AddChild(page);
    if (emitter) {
      page->AddChild(emitter);
      emitter->Start(0);
      emitter->SendToBack();
    }
    struct Named {
      HLF::Control*& control;
      const wchar_t* name;
    };
    for (const Named& n : {Named{backButton, L"backButton"}, Named{playButton, L"playButton"}}) {
      n.control = page->GetChildByName(n.name);
      if (n.control) {
        n.control->AddReceiver(this);
      } else {
        MapLog(std::wstring(L"the page has no \"") + n.name + L"\".");
      }
    }
  }

  // The day's images are loaded and waited for before the thumbnails that show them are built; the
  // lists are named LEVELSMAP_DAY1, LEVELSMAP_DAY2 and so on.
  dayLoader.UnloadAssets();
  const std::wstring dayList = L"LEVELSMAP_DAY" + NumberFromOne(day);
  if (dayLoader.SetListFromFile(kImagesFile, dayList) && dayLoader.Start(0)) {
    dayLoader.Wait();
  } else {
    LogLine(L"Warning: ZentaLevelMap - the list \"" + dayList + L"\" of scripts/images.xml can't be loaded.");
  }

  // Each day has its own section, for example levelsmap/day1.
  const std::wstring section = std::wstring(kLayoutSection) + L"/" + DayName(day);
  thumbnails = factory.LoadNamedObjectFromXml(kLayoutFile, section, L"maplevelthumbs");
  if (!thumbnails) {
    MapLog(std::wstring(kLayoutFile) + L", section " + section + L" has no \"maplevelthumbs\".");
  } else {
    AddChild(thumbnails);
    for (int i = 0; i < thumbnails->GetChildsCount(); ++i) {
      HLF::Control* thumbnail = thumbnails->GetChild(i);
      // Each thumbnail must hold a Button as its first child. Buttons are numbered by how many
      // were accepted before them, so the day's level n goes with the n-th thumbnail that holds a
      // button.
      HLF::Control* first = thumbnail->GetChildsCount() > 0 ? thumbnail->GetChild(0) : nullptr;
      auto* button = first && first->IsKindOf("Button") ? dynamic_cast<HLF::Button*>(first) : nullptr;
      if (!button) {
        MapLog(L"the thumbnail \"" + thumbnail->GetName() + L"\" of " + DayName(day) +
               L" holds no button first.");
        continue;
      }
      if (IsLevelComplete(day, static_cast<int>(levelButtons.size()))) {
        // A completed level's button is disabled and its text cleared.
        button->SetEnabled(false);
        button->SetText(std::wstring());
      }
      button->AddReceiver(this);
      levelButtons.push_back(button);
    }
  }
  // backButton and playButton may be null here; they join the list anyway, and the loop below
  // skips nulls.
  std::vector<HLF::Control*> pressable(levelButtons.begin(), levelButtons.end());
  pressable.push_back(backButton);
  pressable.push_back(playButton);
  // The page counts as usable only when it exists and DamagedScreenNotice finds at least one of
  // these controls on the screen.
  if (!page || !HLF::DamagedScreenNotice::AnyOnScreen(pressable)) {
    // A page with nothing to press would hold the player for good.
    for (HLF::Control* control : pressable) {
      if (control) {
        control->SetEnabled(false);
      }
    }
    const LLF::FileFaultWatch::Fault fault =
        HLF::DamagedScreenNotice::Blame(watch, kLayoutFile,
                                        page ? L"every button of the map lies off the screen"
                                             : L"the map's page is missing or cannot be built");
    // The notice's action sends LM_MSG_DAMAGED. The build ends here without groups or columns and
    // returns false.
    damagedNotice.Show(fault.file, fault.reason, [this] { SendCode(LM_MSG_DAMAGED); });
    return false;
  }
  ApplyGroups(day, static_cast<int>(levelButtons.size()));
  CreateColumns();
  return true;
}

void ZentaLevelMap::ApplyGroups(int day, int buttonCount) {
  LLF::XmlDoc doc;
  LLF::XmlElement* dayElement = LoadLevels(doc) ? FindDay(doc, day) : nullptr;
  if (!dayElement) {
    return;
  }
  // Only the level elements: a comment between them shifts nothing.
  std::vector<int> groups;
  // groupCount starts at 1 so that group 0 always has a slot, and it grows to one past the largest
  // group read: groups 0, 0, 2 give 3 slots.
  int groupCount = 1;
  for (int i = 0; i < dayElement->GetChildsCount(); ++i) {
    const LLF::XmlElement* child = dayElement->GetChild(i);
    if (child->IsComment() || !Contains(child->GetName(), L"level")) {
      continue;
    }
    const int group = HLF::ReadNumber(*child, L"group", kGroupRange, 0, kLevelsFile);
    groups.push_back(group);
    groupCount = std::max(groupCount, group + 1);
  }
  const int levels = static_cast<int>(groups.size());
  if (buttonCount < levels) {
    MapLog(DayName(day) + L" has " + LLF::ToString(levels) + L" levels but " + LLF::ToString(buttonCount) +
           L" thumbnails; Play still starts the others.");
  }
  // A group is complete when each of its levels is; a group that no level names, like 1 in the
  // example above, stays complete.
  std::vector<bool> complete(groupCount, true);
  for (int i = 0; i < levels; ++i) {
    if (complete[groups[i]] && !IsLevelComplete(day, i)) {
      complete[groups[i]] = false;
    }
  }
  for (int i = 0; i < levels && i < buttonCount; ++i) {
    const int g = groups[i];
    // A thumbnail shows when its group is the first, is done itself, or follows a group that is
    // done. With groups 0, 0, 2, level 2 opens at once, because the empty group 1 counts as
    // complete.
    const bool open = g == 0 || complete[g] || complete[g - 1];
    if (HLF::Control* thumbnail = levelButtons[i]->GetParent()) {
      thumbnail->SetVisible(open);
    }
  }
}

HLF::Fader* ZentaLevelMap::ScreenFade(bool toBlack) {
  // The fader works on this map for kFadeTime: FADE_RISE toward black, FADE_FALL away from it. The
  // pointer is returned so that OnMessage can recognise its end.
  auto* fader = new HLF::Fader(nullptr, nullptr, this,
                               toBlack ? HLF::Fader::FADE_RISE : HLF::Fader::FADE_FALL, kFadeTime, 0);
  AddAndStartModifier(fader, true);
  return fader;
}

void ZentaLevelMap::FadeMusic(LLF::Music* target, bool in) {
  if (!target) {
    return;
  }
  // The volume goes toward 1 or 0 over kFadeTime; a null target, as when map_music is not found,
  // does nothing.
  AddAndStartModifier(new HLF::AudioFader(target, nullptr, nullptr, in ? 1 : 0, kFadeTime, 0), true);
}

void ZentaLevelMap::FadeStoryLoop(bool in) {
  if (LLF::Sound* loop = LLF::SoundSystem::GetInstance().GetSound(kStoryLoop)) {
    AddAndStartModifier(new HLF::AudioFader(loop, nullptr, nullptr, in ? 1 : 0, kFadeTime, 0), true);
  }
}

bool ZentaLevelMap::ShowStoryPage(int day, bool pre) {
  // storyIsPre is set before any early return, but it matters only once a page is up.
  storyIsPre = pre;
  {
    LLF::XmlDoc doc;
    // The document only tests that the story file loads; it is dropped at the end of the block,
    // and the loader and the factory read the file again.
    if (!doc.LoadFromFile(kStoryFile)) {
      return false;
    }
  }
  storyLoader.UnloadAssets();
  const std::wstring dayName = DayName(day);
  // The story images come from a list named after the day, such as "day1"; when that list cannot
  // be started, the page is still built.
  if (storyLoader.SetListFromFile(kStoryFile, dayName) && storyLoader.Start(0)) {
    storyLoader.Wait();
  }
  const wchar_t* pageName = pre ? L"prestory" : L"poststory";
  HLF::Control* shown =
      HLF::ControlFactory::GetInstance().LoadNamedObjectFromXml(kStoryFile, L"game/" + dayName, pageName);
  if (!shown) {
    LogLine(L"Warning: No story page specified for day " + NumberFromOne(day) + L" / " + pageName);
    return false;
  }
  if (page) {
    page->SetVisible(false);
  }
  if (HLF::Control* thumbs = GetChildByName(L"maplevelthumbs")) {
    thumbs->SetVisible(false);
  }
  storyPage = shown;
  AddChild(storyPage);
  // The page is marked shown as soon as it is added, so a later StoryCheck for the same day and
  // kind skips it.
  SetStoryShown(day, pre, true);
  storyClosing = false;
  FadeStoryLoop(true);
  FadeMusic(music, false);
  if (LLF::Sound* loop = LLF::SoundSystem::GetInstance().GetSound(kStoryLoop)) {
    if (LLF::ISoundDriver* driver = Driver()) {
      // Stopping before playing restarts the loop from its beginning if it was still sounding.
      driver->StopSound(loop);
      driver->PlaySound(loop);
    }
  }
  return true;
}

void ZentaLevelMap::OnStoryPageClick() {
  if (!storyPage || storyClosing) {
    return;
  }
  // A first click while effects run only ends them; the page closes on a click when nothing is
  // left running. Looping effects never hold it open.
  if (RunsEffects(*storyPage)) {
    StopEffects(*storyPage);
    return;
  }
  // The fade to black lasts as long as the delay before ANIM_FINISHED, which then removes the page
  // in EnterAnimFinished.
  ScreenFade(true);
  if (!storyIsPre) {
    // Closing a post-story page marks the day done, so ANIM_FINISHED moves to the next day instead
    // of building a page.
    dayComplete = true;
  }
  ChangeState(LM_STATE_ANIM_FINISHED, kFadeTime);
  // From here on, clicks do nothing until the page is removed.
  storyClosing = true;
  // The story loop fades out and the map's music fades back in only when the loop sound exists.
  if (LLF::SoundSystem::GetInstance().GetSound(kStoryLoop)) {
    FadeStoryLoop(false);
    FadeMusic(music, true);
  }
}
