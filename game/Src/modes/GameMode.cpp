/*
 * Runs the part of a level that every game mode shares: loading, the clock, help dialogs, hints,
 * scoring, the win and the way out. BeginLevelLoad loads the level's asset lists and then calls
 * LoadLevel, which builds the clock and the level number label, restores the statistics and
 * schedules the clock's show and hide cycle through DoState. Update counts the clock down each
 * frame, but only while the holds bitmask is zero; each dialog, fade, award or results screen sets
 * its own bit and clears it when it ends. Progress goes to the current profile through short-lived
 * HLF::Player objects, and SaveProfiles writes it to disk. The way out runs StartExitFade, then
 * OnExitFadeEnd, which sends GM_MSG_TO_MAP or GM_MSG_TO_MENU.
 */
#include "modes/GameMode.h"

#include <algorithm>
#include <climits>
#include <string>

#include "core/FileFaults.h"
#include "core/Log.h"
#include "core/StringUtils.h"
#include "dialogs/Dialog.h"
#include "image/Image.h"
#include "image/ImagesManager.h"
#include "map/MapFlow.h"
#include "map/ProfileNumbers.h"
#include "map/WallpaperMask.h"
#include "map/ZentaLevelMap.h"
#include "model/ControlFactory.h"
#include "model/XmlDocEx.h"
#include "modifiers/AudioFader.h"
#include "modifiers/Effect.h"
#include "modifiers/Fader.h"
#include "particles/Emitter.h"
#include "render/IRenderSystem.h"
#include "render/ImageDrawParams.h"
#include "render/RendersManager.h"
#include "shell/Game.h"
#include "shell/Player.h"
#include "sound/ISoundDriver.h"
#include "sound/SoundSystem.h"
#include "ui/StatsDialog.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/StaticImage.h"
#include "xml/XmlElement.h"

namespace {

// Profile element that holds the run-wide values: time left, score and the help-message mask.
const wchar_t kStats[] = L"stats";
const wchar_t kTimeLeft[] = L"timeLeft";
const wchar_t kHintsShown[] = L"hintsShown";
// One '0'/'1' character per help message index, so the stored mask must be at least
// HELP_MESSAGES_COUNT characters long.
constexpr size_t kHintsShownLength = 30;
// GetDayFullTime multiplies the day's seconds by this in easy mode: a day of 900 s gives 2,700,000
// ms.
constexpr long long kEasyFactor = 3;

const wchar_t kLevUiFile[] = L"scripts/game/levui.xml";
const wchar_t kImagesFile[] = L"scripts/images.xml";
const wchar_t kLevMusicFile[] = L"scripts/game/levmusic.xml";
const wchar_t kEffectsFile[] = L"scripts/effects.xml";
const wchar_t kParticlesFile[] = L"scripts/psystems.xml";
const wchar_t kGameMenuFile[] = L"scripts/dialogs/dlg_gamemenu.xml";
const wchar_t kHintConfirmFile[] = L"scripts/dialogs/dlg_hintconfirm.xml";
const wchar_t kMessagesFile[] = L"scripts/dialogs/dlg_gamemsg.xml";
const wchar_t kTimeOutFile[] = L"scripts/dialogs/dlg_timeout.xml";
const wchar_t kTimeOutName[] = L"TimeOutDlg";
const wchar_t kClickScoreLabel[] = L"clickscore_effect_label";
const wchar_t kScore[] = L"score";
const wchar_t kGalleryFile[] = L"scripts/dialogs/gallery.xml";
const wchar_t kAwardThumbId[] = L"wall_thumb";
// MeetGoal adds this to levelScore when the level was won without a hint.
constexpr int kNoHintBonus = 1000;
// FindPoints gives 10 points for each second left of this window: a find 12000 ms after the
// previous one scores (30000 - 12000) * 10 / 1000 = 180, and one after 30 s or more scores 0.
constexpr int kFindScoreWindowMs = 30000;

// Indexed by the help message index that ShowHelpMessage takes. The time-out entry is
// kTimeOutName, and OnMessage compares a closing message dialog's name with it to tell a time-out
// from other messages.
const wchar_t* const kHelpMessageNames[GameMode::HELP_MESSAGES_COUNT] = {
    L"SeekLevelGoalMsgDlg",
    L"MirrorLevelGoalMsgDlg",
    L"HintButtonUseMsgDlg",
    L"TimePenaltyMsgDlg",
    L"TimeWatchOutMsgDlg",
    L"HintImpossibleMsgDlg",
    kTimeOutName,
    L"PairLevelGoalMsgDlg",
    L"PairLevelTimePenaltyMsgDlg",
    L"PuzzleLevelGoalMsgDlg",
    L"JigsawLevelGoalMsgDlg",
};

// Once per run of the program, across levels.
bool s_warningShown = false;
// Set only when the hint tip dialog really opened, so a refused tip is offered again on the next
// second.
bool s_hintTipShown = false;
// Seconds counted since the last "time_out" sound in the final minute; ResetRunFlags sets it back
// to 0.
int s_timeOutTicks = 0;

// The stored score: whole, not negative, within an int.
constexpr HLF::NumberRange kStoredScoreRange{0.0, static_cast<double>(INT_MAX)};

void WriteLog(const std::wstring& line) {
  LLF::Log::GetInstance().Write(line);
}

// A null object never matches, so a pointer field cleared to nullptr no longer claims any message.
bool From(const LLF::Message& msg, const LLF::Object* object) {
  return object && msg.GetSender() == object;
}

// An effect of the effects file on the control, started; a missing one is
// skipped.
void StartEffect(HLF::Control* target, const std::wstring& name, LLF::MessageReceiver* receiver) {
  // Controls that failed to load, such as a missing clock part, are skipped here so callers need
  // no check.
  if (!target) {
    return;
  }
  auto* effect = new HLF::Effect();
  // Effects are looked up by name in effects.xml, so a name missing there only loses the
  // animation.
  if (!effect->LoadFromFile(kEffectsFile, name)) {
    delete effect;
    return;
  }
  // ShowClock and HideClock pass the mode here so the ribbon's effect reports back; the sand's
  // effect has no receiver.
  if (receiver) {
    effect->AddReceiver(receiver);
  }
  target->AddAndStartEffect(effect);
}

// Takes ownership of control. Anything that is not a Dialog, a null included, is deleted and
// logged, and the nullptr returned is refused again by OpenDialog.
HLF::Dialog* LoadDialog(HLF::Control* control, const std::wstring& file, const std::wstring& name) {
  auto* dialog = dynamic_cast<HLF::Dialog*>(control);
  if (!dialog) {
    delete control;
    WriteLog(L"Error: GameMode - can't create the dialog \"" + name + L"\" of " + file + L".");
  }
  return dialog;
}

}  // namespace

GameMode::GameMode() = default;

// Teardown order matters: stray labels and running faders are dealt with before the dialogs leave
// the tree, and the assets are unloaded last, after every control that may draw them is gone.
GameMode::~GameMode() {
  // The buttons were the mode's level screen, gone with the mode's own
  // part; taking the dialogs below out of the tree sends messages that must
  // not meet them.
  menuButton = hintButton = mapButton = nullptr;
  if (HLF::Control* layer = GameLayer()) {
    // Every score label still flying: they would swallow clicks on later
    // scenes.
    for (int i = layer->GetChildsCount() - 1; i >= 0; --i) {
      HLF::Control* child = layer->GetChild(i);
      if (child && child->GetName() == kClickScoreLabel) {
        layer->DeleteChild(i, true);
      }
    }
  }
  // A screen fade still running must not report to a dead mode.
  for (HLF::Fader* fader : {exitFader, openingFader}) {
    // Only a fader still on the layer's modifier list is touched; one that has ended was deleted
    // by the layer, and its pointer must not be used.
    if (fader && LayerRuns(fader)) {
      fader->RemoveReceiver(this);
    }
  }
  // Each dialog stops reporting to the mode before it is disposed, so its removal cannot call back
  // into a half-destroyed mode.
  for (HLF::Dialog** dialog : {&gameMenu, &hintConfirmDialog, &messageDialog}) {
    if (*dialog) {
      (*dialog)->RemoveReceiver(this);
    }
    Dispose(*dialog);
  }
  RemoveHintEmitter();
  Dispose(levelNumberLabel);
  if (statsDialog) {
    statsDialog->RemoveReceiver(this);
  }
  // Results still open when the level goes (the window closed under them).
  Dispose(statsDialog);
  Dispose(awardScreen);
  // The thumbnail came from ImagesManager::LoadImage in ShowAward, so it goes back through
  // FreeImage.
  if (awardThumb) {
    LLF::ImagesManager::GetInstance().FreeImage(awardThumb);
    awardThumb = nullptr;
  }
  Dispose(clockRibbon);
  Dispose(clockSand);
  assetsLoader.UnloadAssets();
}

// Null when no game instance exists; every caller checks for that.
HLF::Control* GameMode::GameLayer() {
  HLF::Game* game = HLF::Game::GetInstance();
  return game ? game->GetGameLayer() : nullptr;
}

// Linear search of the layer's modifiers. False for a null modifier or a missing layer, which
// Update and the destructor use to tell a finished or dropped fader from a running one.
bool GameMode::LayerRuns(const HLF::Modifier* modifier) {
  HLF::Control* layer = GameLayer();
  for (int i = 0; modifier && layer && i < layer->GetModifiersCount(); ++i) {
    if (layer->GetModifier(i) == modifier) {
      return true;
    }
  }
  return false;
}

// Returns the root "level" element of the level's level.xml, or nullptr after logging. Order: the
// asset lists are loaded and waited for, then music and award and key are set, then the base
// LoadLevel runs, and only then is the level document read.
LLF::XmlElement* GameMode::BeginLevelLoad(const LevelInfo& info, const std::wstring& imagesList,
                                          const std::wstring& modeName, HLF::XmlDocEx& doc) {
  const std::wstring assetFile = info.folder + L"asset.xml";
  // The LEVOBJECTS list of the level folder's asset.xml is required; the two lists added below are
  // not checked.
  if (!assetsLoader.SetListFromFile(assetFile, L"LEVOBJECTS")) {
    WriteLog(L"Error: " + modeName + L" - can't read the list LEVOBJECTS of " + assetFile + L".");
    LLF::FileFaultWatch::Report(assetFile, L"it holds no list LEVOBJECTS of the level's pictures");
    return nullptr;
  }
  assetsLoader.AddListFromFile(kImagesFile, imagesList);
  assetsLoader.AddListFromFile(kLevMusicFile, info.musicAsset);
  // Waiting here means the pictures and "level_music" are loaded before the music is looked up and
  // the level's controls are built.
  if (assetsLoader.Start(0)) {
    assetsLoader.Wait();
  }
  music = LLF::SoundSystem::GetInstance().GetMusic(L"level_music");
  StartMusic();
  SetAwardIndex(info.wallpaper);
  // LoadLevel copies info.name into levelKey only when the key is empty, so the key set here takes
  // precedence.
  SetLevelKey(info.name);

  // The qualified call always runs the base LoadLevel, even when a mode overrides it, so the clock
  // and label are built before the mode parses its level.
  if (!GameMode::LoadLevel(info)) {
    return nullptr;
  }
  const std::wstring levelFile = info.folder + L"level.xml";
  if (!doc.LoadFromFile(levelFile)) {
    WriteLog(L"Error: " + modeName + L" - can't read " + levelFile + L".");
    return nullptr;
  }
  LLF::XmlElement* level = doc.GetDocumentElement();
  // A level.xml whose root is named anything but "level" is reported as damaged, just like one
  // that cannot be read.
  if (!level || level->GetName() != L"level") {
    WriteLog(L"Error: " + modeName + L" - " + levelFile + L" has no element \"level\".");
    LLF::FileFaultWatch::Report(levelFile, L"it holds no level");
    return nullptr;
  }
  return level;
}

// Runs every frame. The clock, the scores and the find intervals advance only while holds is zero;
// the state machine keeps running under holds, so the clock's show and hide timing goes on.
void GameMode::Update(unsigned dt) {
  // An opening fade taken off the layer without ending must not keep the
  // board from play.
  if ((holds & HOLD_OPENING) != 0 && !LayerRuns(openingFader)) {
    openingFader = nullptr;
    Release(HOLD_OPENING);
  }
  if (holds != 0) {
    HLF::StateMachine::Update(dt);
    return;
  }
  // Compared as long long so a dt above INT_MAX cannot wrap. With remainingMs 400 and dt 500 the
  // time-out is asked for every frame, without moving the clock, until HOLD_TIME_OUT stops Update
  // here.
  if (static_cast<long long>(remainingMs) <= static_cast<long long>(dt)) {
    // The clock stays where it is: the dialog shows the last second.
    ShowHelpMessage(HELP_TIME_OUT);
    return;
  }
  // Counts down to 0 and never below it; DrawGradientFade stops drawing at 0.
  gradientCountdown = gradientCountdown > dt ? gradientCountdown - dt : 0;
  const int secondsBefore = remainingMs / 1000;
  remainingMs -= static_cast<int>(dt);
  // OnSecond fires when the whole-second count changes: 5020 ms minus 30 ms gives 4990, and 5
  // differs from 4. A large dt still gives only one call.
  if (remainingMs / 1000 != secondsBefore) {
    OnSecond();
  }
  msSinceClick += dt;
  // Clamped so the int step passed to AddScores is never negative for a very large dt.
  const int step = dt > INT_MAX ? INT_MAX : static_cast<int>(dt);
  elapsedMs = AddScores(elapsedMs, step);
  sinceLastFindMs = AddScores(sinceLastFindMs, step);
  HLF::StateMachine::Update(dt);
}

void GameMode::OnSecond() {
  UpdateClockLabel();
  // The flag is set from the result, so a warning refused by a hold or by tips being off is tried
  // again each second.
  if (remainingMs <= kWarningAtMs && !s_warningShown) {
    s_warningShown = ShowHelpMessage(HELP_TIME_WATCH_OUT);
  }
  // The hint tip is only for modes with a hint button: not pair, jigsaw or puzzle, and only until
  // the first find.
  if (elapsedMs >= kTipAfterMs && !s_hintTipShown && !foundOnce && !IsKindOf("GameModePair") &&
      !IsKindOf("GameModeJigsaw") && !IsKindOf("GameModePuzzle")) {
    s_hintTipShown = ShowHelpMessage(HELP_HINT_BUTTON);
  }
  // The counter is a file-wide static, so a count started in one level carries into the next until
  // ResetRunFlags or a sound resets it.
  if (remainingMs <= 60000) {
    ++s_timeOutTicks;
    // Every second in the last five, every third in the last thirty, every
    // sixth in the last minute.
    if ((remainingMs <= 5000 && s_timeOutTicks > 0) || (remainingMs <= 30000 && s_timeOutTicks > 2) ||
        s_timeOutTicks > 5) {
      PlaySound(L"time_out");
      s_timeOutTicks = 0;
    }
  }
}

// The clock cycle: SHOWCLOCK 1500 ms after LoadLevel, then HIDECLOCK 7500 ms later when nothing
// holds, then SETINVISIBLE 2500 ms later, then SHOWCLOCK again 117500 ms later, giving one showing
// every 127500 ms. Under a hold at show time, STARTTIMER comes 2500 ms later, releases
// HOLD_CLOCK_START and hides 5000 ms after that.
void GameMode::DoState() {
  LLF::Log& log = LLF::Log::GetInstance();
  switch (_current) {
    case GM_STATE_SHOWCLOCK:
      log.Write(L"GameMode::DoState() - GM_STATE_SHOWCLOCK");
      // The clock's cycle ends with the goal: a change it still had pending
      // (a win early in the level) neither shows nor starts the clock.
      if (IsGoalMet()) {
        break;
      }
      if (clockRibbon) {
        clockRibbon->SetVisible(true);
      }
      if (clockSand) {
        clockSand->SetVisible(true);
      }
      ShowClock();
      if (holds == 0) {
        ChangeState(GM_STATE_HIDECLOCK, 7500);
      } else {
        ChangeState(GM_STATE_STARTTIMER, 2500);
      }
      break;
    case GM_STATE_STARTTIMER:
      log.Write(L"GameMode::DoState() - GM_STATE_STARTTIMER");
      if (IsGoalMet()) {
        break;
      }
      // The clock runs once nothing else holds the level.
      Release(HOLD_CLOCK_START);
      ChangeState(GM_STATE_HIDECLOCK, 5000);
      break;
    case GM_STATE_HIDECLOCK:
      log.Write(L"GameMode::DoState() - GM_STATE_HIDECLOCK");
      // With keepClock set, no later state is scheduled, so the clock stays on screen and the
      // cycle ends here.
      if (!keepClock && !IsGoalMet()) {
        HideClock();
        ChangeState(GM_STATE_SETINVISIBLE, 2500);
      }
      break;
    case GM_STATE_SETINVISIBLE:
      log.Write(L"GameMode::DoState() - GM_STATE_SETINVISIBLE");
      if (IsGoalMet()) {
        break;
      }
      if (clockRibbon) {
        clockRibbon->SetVisible(false);
      }
      if (clockSand) {
        clockSand->SetVisible(false);
      }
      // With clockOnce set, the clock is shown only the first time.
      if (!clockOnce) {
        ChangeState(GM_STATE_SHOWCLOCK, 117500);
      }
      break;
    case GM_STATE_SHOWWIN:
      log.Write(L"GameMode::DoState() - GM_STATE_SHOWWIN");
      // ShowAward has already set awardIndex to -1, so a FinishWin reached through Win does not
      // show the award again and, with awardClosed set, waits afterAwardMs.
      if (awardScreen && awardScreen->IsVisible()) {
        awardScreen->SetVisible(false);
      }
      Release(HOLD_AWARD);
      Win();
      break;
    case GM_STATE_QUIT:
      log.Write(L"GameMode::DoState() - GM_STATE_QUIT");
      // The menu is closed first so its hold and receiver are gone before the scene is left.
      CloseGameMenu();
      SendCode(GM_MSG_TO_MAP);
      break;
    default:
      HLF::StateMachine::DoState();
      break;
  }
}

// Can be called again for the same mode: the earlier clock parts and label are disposed before
// they are loaded anew. False, logged, when the layout lacks a part.
bool GameMode::LoadLevel(const LevelInfo& info) {
  HLF::ControlFactory& factory = HLF::ControlFactory::GetInstance();
  Dispose(clockRibbon);
  Dispose(clockSand);
  Dispose(levelNumberLabel);
  // The clock parts come from the mode's uiSection; the number label always comes from section
  // "levui".
  clockRibbon = factory.LoadNamedObjectFromXml(kLevUiFile, uiSection, L"clock_ribbon");
  clockSand = factory.LoadNamedObjectFromXml(kLevUiFile, uiSection, L"clock_sand");
  if (!clockRibbon || !clockSand) {
    WriteLog(L"Error: GameMode - the section " + uiSection + L" of " + kLevUiFile +
             L" has no \"clock_ribbon\" or \"clock_sand\".");
    return false;
  }
  // Hidden until GM_STATE_SHOWCLOCK shows them and runs their effects.
  clockRibbon->SetVisible(false);
  clockSand->SetVisible(false);
  levelNumberLabel = factory.LoadNamedObjectFromXml(kLevUiFile, L"levui", L"level_number_label");
  if (!levelNumberLabel) {
    WriteLog(std::wstring(L"Error: GameMode - the section levui of ") + kLevUiFile +
             L" has no \"level_number_label\".");
    return false;
  }
  levelInfo = info;
  if (levelKey.empty()) {
    levelKey = info.name;
  }
  // A new level may store its result once again; FinishWin and MeetGoal check this flag.
  resultStored = false;
  awardIndex = info.wallpaper;
  if (auto* label = dynamic_cast<HLF::Label*>(levelNumberLabel)) {
    // The layout's own text, a space and the number LevelNumber gives.
    label->SetText(label->GetFullText() + L" " + LLF::ToString(LevelNumber()));
  }
  totalScore = 0;
  // Statistics are restored before the clock is read, so both come from the same profile.
  RestoreStatistics();
  remainingMs = ReadTimeLeft();
  UpdateClockLabel();
  ChangeState(GM_STATE_SHOWCLOCK, 1500);
  // gradientCountdown becomes 1500: the sweep waits 500 ms and then crosses the screen in 1000 ms.
  StartGradientFade(500);
  return true;
}

// Counts levels across days from 1. For day 2 (0-based) and level 3, with days 0 and 1 holding 5
// and 6 levels, the result is 4 + 5 + 6 = 15. A negative day in levelInfo falls back to the
// profile's current day.
int GameMode::LevelNumber() const {
  int number = levelInfo.level + 1;
  const int day = levelInfo.day >= 0 ? levelInfo.day : ZentaLevelMap::GetCurrentDay();
  for (int d = 0; d < day; ++d) {
    number += ZentaLevelMap::GetLevelsCount(d);
  }
  return number;
}

// Writes the statistics and the time left to the profile and then puts all the profiles on disk.
void GameMode::SaveProgress() {
  StoreStatistics();
  StoreTimeLeft(remainingMs);
  SaveProfiles();
}

// Binds each profile attribute to its member: value refers to the field itself, fresh is its value
// when nothing is stored, and most is its upper bound. fastestFind starts at kNoFindYetMs rather
// than 0, since that is what HasFind tests for.
std::array<GameMode::Statistic, 6> GameMode::Statistics() {
  return {{
      {L"levelTime", elapsedMs, 0, kMaxStatisticMs},
      {L"fastestFind", fastestFindMs, kNoFindYetMs, kMaxStatisticMs},
      {L"longestFind", longestFindMs, 0, kMaxStatisticMs},
      {L"sinceLastFind", sinceLastFindMs, 0, kMaxStatisticMs},
      {L"hintsUsed", hintsUsed, 0, kMaxHints},
      {L"levelScore", levelScore, 0, kMaxLevelScore},
  }};
}

void GameMode::StoreStatistics() {
  // Without a level key there is no path to write under, so nothing is stored.
  if (levelKey.empty()) {
    return;
  }
  HLF::Player player;
  const std::wstring path = LevelProgressPath();
  for (const Statistic& statistic : Statistics()) {
    player.SetVar(path, statistic.attribute, LLF::ToString(statistic.value));
  }
}

void GameMode::RestoreStatistics() {
  HLF::Player player;
  const std::wstring path = LevelProgressPath();
  for (const Statistic& statistic : Statistics()) {
    // Each field is first reset to its fresh value, so a level without a key, or an attribute that
    // cannot be read, starts clean rather than carrying the previous level's numbers.
    statistic.value = statistic.fresh;
    if (!levelKey.empty()) {
      ReadProfileNumber(player, path, statistic.attribute,
                        HLF::NumberRange{0.0, static_cast<double>(statistic.most)}, statistic.fresh,
                        statistic.value);
    }
  }
}

// The first find sets both extremes to its interval: an interval of 8000 ms gives fastest 8000 and
// longest 8000. Later finds widen them, and the interval restarts at 0.
void GameMode::RecordFindInterval() {
  const int since = sinceLastFindMs;
  if (!HasFind()) {
    fastestFindMs = since;
    longestFindMs = since;
  } else {
    // Compared unsigned: a wrapped interval reads as a long one.
    if (static_cast<unsigned>(since) < static_cast<unsigned>(fastestFindMs)) {
      fastestFindMs = since;
    }
    if (static_cast<unsigned>(since) > static_cast<unsigned>(longestFindMs)) {
      longestFindMs = since;
    }
  }
  sinceLastFindMs = 0;
}

void GameMode::ForgetFinds(const std::wstring& reason) {
  WriteLog(L"Warning: GameMode - " + reason + L"; the level \"" + levelKey +
           L"\" starts its score and finds afresh (time and hints stay).");
  levelScore = 0;
  fastestFindMs = kNoFindYetMs;
  longestFindMs = 0;
  sinceLastFindMs = 0;
}

void GameMode::SaveProfiles() {
  if (HLF::Game* game = HLF::Game::GetInstance()) {
    game->SaveConfigs();
  }
}

// Only the ribbon's effect reports to the mode; the sand's effect runs without a receiver.
void GameMode::ShowClock() {
  StartEffect(clockRibbon, clockEffectPrefix + L"ClockShow", this);
  StartEffect(clockSand, clockEffectPrefix + L"ClockSandShow", nullptr);
}

void GameMode::HideClock() {
  StartEffect(clockRibbon, clockEffectPrefix + L"ClockHide", this);
  StartEffect(clockSand, clockEffectPrefix + L"ClockSandHide", nullptr);
}

// A 200 ms fade on each clock part that exists, with no receiver.
void GameMode::FadeClockOut() {
  for (HLF::Control* control : {clockRibbon, clockSand}) {
    if (control) {
      control->AddAndStartModifier(new HLF::Fader(control, nullptr, nullptr, HLF::Fader::FADE_FALL, 200, 0));
    }
  }
}

void GameMode::ShowLevelNumber() {
  HLF::Control* layer = GameLayer();
  if (!levelNumberLabel || !layer) {
    return;
  }
  // The label is added to the layer only once, so calling this again only replays its effect.
  if (!levelNumberLabel->GetParent()) {
    layer->AddChild(levelNumberLabel);
  }
  StartEffect(levelNumberLabel, L"LevelNumShow", nullptr);
}

// A 1000 ms fade from black that reports to the mode. HOLD_OPENING is released on its MOD_MSG_END,
// or in Update if the fader leaves the layer without one.
void GameMode::FadeInLevel() {
  if (HLF::Control* layer = GameLayer()) {
    openingFader = new HLF::Fader(nullptr, nullptr, this, HLF::Fader::FADE_FALL, 1000, 0);
    layer->AddAndStartModifier(openingFader, true);
    // A click on a board not yet seen would act on what the player has not
    // looked at.
    Hold(HOLD_OPENING);
  }
  // The loading frame must not reach Update as one large dt that would take clock time.
  if (HLF::Game* game = HLF::Game::GetInstance()) {
    game->ResetFrameTime();
  }
}

// Takes ownership of dialog: on failure it is deleted and false returned. On success the mode
// receives its messages, it is shown on the game layer, and reason is held until the matching
// message releases it.
bool GameMode::OpenDialog(HLF::Dialog* dialog, unsigned reason) {
  HLF::Control* layer = GameLayer();
  if (!dialog || !layer) {
    delete dialog;
    return false;
  }
  dialog->AddReceiver(this);
  layer->AddChild(dialog);
  Hold(reason);
  return true;
}

void GameMode::CloseGameMenu() {
  if (gameMenu) {
    gameMenu->RemoveReceiver(this);
    Dispose(gameMenu);
  }
  // Released even when no menu is open, so a stale HOLD_MENU bit is cleared too.
  Release(HOLD_MENU);
}

bool GameMode::ShowGameMenu() {
  // Returns true in every case. A second menu is never opened, and none opens while a hold other
  // than clock start, opening or menu is set.
  if (gameMenu || !CanPlay()) {
    return true;
  }
  HLF::Dialog* dialog =
      LoadDialog(HLF::ControlFactory::GetInstance().LoadObjectFromXml(kGameMenuFile, L"dialog"),
                 kGameMenuFile, L"dialog");
  if (!OpenDialog(dialog, HOLD_MENU)) {
    return true;
  }
  gameMenu = dialog;
  if (HLF::Control* button = gameMenu->GetChildByName(L"MainMenuButton")) {
    button->AddReceiver(this);
  }
  return true;
}

bool GameMode::AreTipsOn() {
  HLF::Game* game = HLF::Game::GetInstance();
  LLF::XmlElement* config = game ? game->GetConfigDoc()->GetRoot()->GetChildByPath(L"config") : nullptr;
  LLF::XmlElement* help = config ? config->GetChildByPath(L"game/help") : nullptr;
  const LLF::XmlAttribute* showTips = help ? help->GetAttribute(std::wstring(L"showTips")) : nullptr;
  // A missing config, section or attribute counts as tips on; an attribute that is present counts
  // only when it is exactly "true".
  return !showTips || showTips->GetValue() == L"true";
}

// True when the dialog opened or the message had been shown before; false when it was refused or
// failed to load. OnSecond uses the result to decide whether to ask again.
bool GameMode::ShowHelpMessage(int index) {
  if (index < 0 || index >= HELP_MESSAGES_COUNT) {
    WriteLog(L"Error: GameMode - there is no help message " + LLF::ToString(index) + L".");
    return false;
  }
  // Refused while any of kLastingHolds is set, the time-out included, so no message stacks on such
  // a screen.
  if ((holds & kLastingHolds) != 0) {
    return false;
  }
  // Only the time-out ignores the tips setting and an open game menu.
  if (index != HELP_TIME_OUT && (!AreTipsOn() || gameMenu)) {
    return false;
  }
  HLF::Player player;
  bool found = false;
  std::wstring shown = ReadProfileMask(player, kStats, kHintsShown, kHintsShownLength, found);
  // A mask that cannot be read is replaced by 30 '0' characters, and that replacement is written
  // back.
  if (!found) {
    shown.assign(kHintsShownLength, L'0');
    player.SetVar(kStats, kHintsShown, shown);
  }
  // The time-out and the refused hint show every time: their characters
  // are never set, so a "1" there (an edited profile) is not a memory and
  // must not swallow them; a time-out without its dialog would be asked
  // for again every frame while play went on.
  const bool everyTime = index == HELP_HINT_IMPOSSIBLE || index == HELP_TIME_OUT;
  if (!everyTime && shown[index] == L'1') {
    return true;
  }
  if (!everyTime) {
    shown[index] = L'1';
    player.SetVar(kStats, kHintsShown, shown);
  }
  // Only one message dialog at a time: a new one replaces the old, which stops reporting before it
  // is disposed.
  if (messageDialog) {
    messageDialog->RemoveReceiver(this);
    Dispose(messageDialog);
  }
  HLF::ControlFactory& factory = HLF::ControlFactory::GetInstance();
  HLF::Dialog* dialog = nullptr;
  if (index == HELP_TIME_OUT) {
    dialog = LoadDialog(factory.LoadObjectFromXml(kTimeOutFile, L"messagedlg"), kTimeOutFile, kTimeOutName);
    PlaySound(L"time_over");
  } else {
    dialog = LoadDialog(factory.LoadNamedObjectFromXml(kMessagesFile, L"game", kHelpMessageNames[index]),
                        kMessagesFile, kHelpMessageNames[index]);
  }
  // The time-out gets its own hold bit, so SaveOnClose and FinishWin can tell it from an ordinary
  // message.
  const unsigned reason = index == HELP_TIME_OUT ? HOLD_TIME_OUT : HOLD_MESSAGE;
  if (!OpenDialog(dialog, reason)) {
    if (index == HELP_TIME_OUT) {
      // Without its dialog the time-out must still end the level, or the
      // clock would ask again every frame.
      Hold(HOLD_TIME_OUT);
      RestartDay();
    }
    return false;
  }
  messageDialog = dialog;
  return true;
}

// A clock already under kPenaltyFloorMs is left as it is. A penalty larger than the time left sets
// the clock to the floor rather than taking it below.
void GameMode::DecreaseTime(int ms, bool silent) {
  if (remainingMs < kPenaltyFloorMs) {
    return;
  }
  if (remainingMs < ms) {
    remainingMs = kPenaltyFloorMs;
  } else {
    remainingMs -= ms;
  }
  if (clockRibbon) {
    UpdateClockLabel();
  }
  if (!silent) {
    PlaySound(L"time_decreased");
  }
}

// Clicks less than kFastClickGapMs apart form a run; msSinceClick grows in Update. When a run
// reaches kFastClicksCharged, the penalty message shows, kFastClickPriceMs is taken off the clock
// and counting starts again from zero.
void GameMode::CountFastClick() {
  if (fastClickCount == 0) {
    msSinceClick = 0;
    fastClickCount = 1;
  } else if (msSinceClick > kFastClickGapMs) {
    fastClickCount = 1;
    msSinceClick = 0;
  } else {
    ++fastClickCount;
    msSinceClick = 0;
    if (fastClickCount >= kFastClicksCharged) {
      ShowHelpMessage(HELP_TIME_PENALTY);
      DecreaseTime(kFastClickPriceMs, false);
      fastClickCount = 0;
    }
  }
}

// The hint's price is taken silently, since "game_hint_button" already sounds.
void GameMode::UseHint() {
  PlaySound(L"game_hint_button");
  DecreaseTime(kHintPriceMs, true);
}

void GameMode::StartMusic() {
  if (!music) {
    return;
  }
  if (manager) {
    // The fade-in runs on the manager control, so it stops with the manager; the music starts
    // playing even when there is no manager.
    manager->AddAndStartModifier(new HLF::AudioFader(music, nullptr, nullptr, 1, 1000, 0), true);
  }
  if (LLF::ISoundDriver* driver = LLF::SoundSystem::GetInstance().GetCurrentDriver()) {
    driver->PlayMusic(music);
  }
}

void GameMode::FadeMusic(unsigned ms) {
  if (music && manager) {
    manager->AddAndStartModifier(new HLF::AudioFader(music, nullptr, nullptr, 0, ms, 0), true);
  }
}

// Two faders on the manager: the first takes the music from 100 to percent over 1000 ms, and the
// second, given holdMs as its last argument, brings it back to 100. OpenResults uses 4000 ms and
// 20 percent.
void GameMode::DuckMusic(unsigned holdMs, float percent) {
  if (!music || !manager) {
    return;
  }
  auto* down = new HLF::AudioFader(music, nullptr, nullptr, 2, 1000, 0);
  down->SetFadeRange(100.0f, percent);
  manager->AddAndStartModifier(down, true);
  auto* up = new HLF::AudioFader(music, nullptr, nullptr, 2, 1000, holdMs);
  up->SetFadeRange(percent, 100.0f);
  manager->AddAndStartModifier(up, true);
}

void GameMode::StartGradientFade(unsigned delayMs) {
  // The extra 1000 ms is the sweep itself; any countdown above 1000 only delays it.
  gradientCountdown = delayMs + 1000;
  if (!gradientImage) {
    gradientImage = LLF::ImagesManager::GetInstance().FindResource(L"gradient_fade");
  }
}

// Holds at -800 while the countdown is above 1000 ms, then moves from -800 to 800 over the last
// second: a countdown of 500 gives (1 - 0.5) * 1600 - 800 = 0.
float GameMode::GetGradientX() const {
  if (gradientCountdown > 1000) {
    return -800.0f;
  }
  return (1.0f - static_cast<float>(gradientCountdown) / 1000.0f) * 1600.0f - 800.0f;
}

void GameMode::DrawGradientFade(LLF::IRenderSystem* rs) {
  if (gradientCountdown == 0 || !gradientImage || !rs || gradientImage->GetCellWidth() == 0 ||
      gradientImage->GetCellHeight() == 0) {
    return;
  }
  HLF::ImageDrawParams params;
  params.position = LLF::Vector2(GetGradientX(), 0.0f);
  // Half a cell's width is scaled to 800 and its full height to 600, so the image spans 1600
  // pixels and sweeps from fully off the left to fully off the right.
  params.scale = LLF::Vector2(800.0f / (static_cast<float>(gradientImage->GetCellWidth()) * 0.5f),
                              600.0f / static_cast<float>(gradientImage->GetCellHeight()));
  params.alpha = 255;
  rs->DrawImage(gradientImage, params);
}

// Minutes and zero-padded seconds, with no hours: 125400 ms gives "2:05", 3723000 gives "62:03",
// and negatives give "0:00".
std::wstring GameMode::FormatClock(int ms) {
  const int seconds = ms < 0 ? 0 : ms / 1000;
  const int within = seconds % 60;
  return LLF::ToString(seconds / 60) + L":" + (within < 10 ? L"0" : L"") + LLF::ToString(within);
}

// Returns the text even when the ribbon has no "clock_time_label" child.
std::wstring GameMode::UpdateClockLabel() {
  const std::wstring text = FormatClock(remainingMs);
  auto* label =
      dynamic_cast<HLF::Label*>(clockRibbon ? clockRibbon->GetChildByName(L"clock_time_label") : nullptr);
  if (label) {
    label->SetText(text);
  }
  return text;
}

void GameMode::ConnectButtons() {
  for (HLF::Control* button : {menuButton, mapButton, hintButton}) {
    if (button) {
      button->AddReceiver(this);
    }
  }
}

HLF::Emitter* GameMode::StartParticles(const std::wstring& suffix, const LLF::Vector2& position,
                                       HLF::Control* parent) {
  // The emitter's name is the mode's particlePrefix followed by the suffix, such as "Hint",
  // "Found" or "WrongMove".
  const std::wstring name = particlePrefix + suffix;
  HLF::Control* control =
      HLF::ControlFactory::GetInstance().LoadNamedObjectFromXml(kParticlesFile, L"particlesystems", name);
  auto* emitter = dynamic_cast<HLF::Emitter*>(control);
  if (!parent) {
    parent = GameLayer();
  }
  // Without an emitter or a parent the loaded control is deleted, and nullptr tells callers to
  // skip Start.
  if (!emitter || !parent) {
    delete control;
    WriteLog(L"Error: GameMode - can't create the emitter \"" + name + L"\" of " + kParticlesFile + L".");
    return nullptr;
  }
  emitter->SetPosition(position);
  parent->AddChild(emitter);
  return emitter;
}

void GameMode::RemoveHintEmitter() {
  if (hintEmitter) {
    hintEmitter->RemoveReceiver(this);
    Dispose(hintEmitter);
  }
}

void GameMode::ShowHintParticles(const LLF::Vector2& position, HLF::Control* parent) {
  // Only one hint emitter at a time; OnMessage removes it when it sends EMITTER_MSG_FINISHED, and
  // OnHintButton refuses a hint while it exists.
  RemoveHintEmitter();
  hintEmitter = StartParticles(L"Hint", position, parent);
  if (hintEmitter) {
    hintEmitter->AddReceiver(this);
    hintEmitter->Start(0);
  }
}

void GameMode::ShowFoundParticles(const LLF::Vector2& position, HLF::Control* parent) {
  if (HLF::Emitter* emitter = StartParticles(L"Found", position, parent)) {
    emitter->Start(0);
    // Loading the emitter must not cost the player clock time.
    if (HLF::Game* game = HLF::Game::GetInstance()) {
      game->ResetFrameTime();
    }
  }
}

void GameMode::ShowWrongMoveParticles(const LLF::Vector2& position, HLF::Control* parent) {
  // The sound plays even when the emitter fails to load.
  PlaySound(L"wrong_move");
  if (HLF::Emitter* emitter = StartParticles(L"WrongMove", position, parent)) {
    emitter->Start(0);
    if (HLF::Game* game = HLF::Game::GetInstance()) {
      game->ResetFrameTime();
    }
  }
}

bool GameMode::CanPlay() {
  // The clock start, the opening fade and the game menu do not block input; every other hold bit
  // does. With only HOLD_MENU set this is true.
  return (holds & ~(HOLD_CLOCK_START | HOLD_OPENING | HOLD_MENU)) == 0;
}

void GameMode::OnHintButton() {
  // A hint still showing refuses a second one; too little time left shows the refusal message
  // instead of the confirmation.
  if (hintEmitter) {
    return;
  }
  if (remainingMs < kHintNeedsMs) {
    ShowHelpMessage(HELP_HINT_IMPOSSIBLE);
    return;
  }
  HLF::Dialog* dialog =
      LoadDialog(HLF::ControlFactory::GetInstance().LoadObjectFromXml(kHintConfirmFile, L"dialog"),
                 kHintConfirmFile, L"dialog");
  if (OpenDialog(dialog, HOLD_HINT)) {
    hintConfirmDialog = dialog;
  }
}

// Fades to black over 1000 ms and reports to the mode. HOLD_EXIT is set either way, and OnMessage
// acts on the fader's end only while that bit is set.
void GameMode::StartExitFade() {
  exitFader = new HLF::Fader(nullptr, nullptr, this, HLF::Fader::FADE_RISE, 1000, 0);
  if (HLF::Control* layer = GameLayer()) {
    layer->AddAndStartModifier(exitFader, true);
  } else {
    delete exitFader;
    exitFader = nullptr;
  }
  FadeMusic(1000);
  Hold(HOLD_EXIT);
}

void GameMode::OnMapButton() {
  SaveProgress();
  StoreTimeLeft(remainingMs);
  StartExitFade();
  backToMap = true;
  // Leaving for the map clears the resume position, so the main menu will not send the player back
  // into this level.
  MapFlow::SaveLevelPos(-1, -1);
}

void GameMode::OnMainMenuButton() {
  CloseGameMenu();
  SaveProgress();
  StoreTimeLeft(remainingMs);
  StartExitFade();
  backToMap = false;
  // Leaving for the main menu keeps this day and level as the resume position.
  MapFlow::SaveLevelPos(ZentaLevelMap::GetCurrentDay(), levelInfo.level);
}

// Starts the day afresh in the profile: the day's level states are removed, the clock is set to
// the day's full time, and the resume position is cleared. dayRestarted keeps the exit from
// writing this level's progress back over it.
void GameMode::StoreDayRestart() {
  const int day = ZentaLevelMap::GetCurrentDay();
  HLF::Player player;
  if (LLF::XmlElement* profile = player.GetProfile()) {
    if (LLF::XmlElement* levels = profile->GetChildByPath(L"levels")) {
      levels->RemoveChild(L"day_" + LLF::ToString(day));
    }
  }
  remainingMs = StoreTimeLeft(-1);
  MapFlow::SaveLevelPos(-1, -1);
  dayRestarted = true;
}

void GameMode::SaveTimeLeft() {
  StoreTimeLeft(remainingMs);
  SaveProfiles();
}

void GameMode::RestartDay() {
  StoreDayRestart();
  StartExitFade();
  backToMap = true;
}

// Keeps the profile right when the level ends without its exit fade. After a time-out the day
// restart is stored, once only. Otherwise the resume position depends on whether the result was
// stored, and the progress is saved.
void GameMode::SaveOnClose() {
  if ((holds & HOLD_TIME_OUT) != 0) {
    // The time is out, its dialog answered or not: the day starts afresh,
    // and this level's progress is not written back over it.
    if (!dayRestarted) {
      StoreDayRestart();
    }
    SaveTimeLeft();
    return;
  }
  // An exit that is fading has chosen the resume position already.
  if ((holds & HOLD_EXIT) == 0) {
    if (resultStored) {
      MapFlow::SaveLevelPos(-1, -1);
    } else {
      MapFlow::SaveLevelPos(ZentaLevelMap::GetCurrentDay(), levelInfo.level);
    }
  }
  SaveProgress();
}

void GameMode::OnExitFadeEnd() {
  // A restarted day saves only the time, so the cleared day keeps no state from this level.
  if (dayRestarted) {
    // The day starts afresh: this level's progress is not written back.
    SaveTimeLeft();
  } else {
    SaveProgress();
    StoreTimeLeft(remainingMs);
  }
  if (music) {
    if (LLF::ISoundDriver* driver = LLF::SoundSystem::GetInstance().GetCurrentDriver()) {
      driver->StopMusic(music);
    }
  }
  if (LLF::IRenderSystem* rs = LLF::RendersManager::GetInstance().GetCurrentRender()) {
    // The render's fade colour is set back to transparent so the next scene does not start black.
    rs->SetFadeColor(LLF::Color(0, 0, 0, 0));
  }
  // The fader is deleted by the layer once this message returns.
  exitFader = nullptr;
  // backToMap was set by the button, restart or exit that started the fade.
  SendCode(backToMap ? GM_MSG_TO_MAP : GM_MSG_TO_MENU);
}

// Messages are matched by sender, and every message is consumed, the unmatched ones included. The
// button clicks act only while IsPlaying.
bool GameMode::OnMessage(LLF::Message* msg) {
  if (!msg) {
    return true;
  }
  const int code = msg->GetCode();
  if (From(*msg, hintEmitter)) {
    if (code == HLF::EMITTER_MSG_FINISHED) {
      RemoveHintEmitter();
    }
    return true;
  }
  if (From(*msg, hintButton) && code == HLF::BUTTON_MSG_CLICKED && IsPlaying()) {
    OnHintButton();
    return true;
  }
  if (From(*msg, mapButton) && code == HLF::BUTTON_MSG_CLICKED && IsPlaying()) {
    OnMapButton();
    return true;
  }
  if (From(*msg, menuButton) && code == HLF::BUTTON_MSG_CLICKED && IsPlaying()) {
    ShowGameMenu();
    return true;
  }
  if (From(*msg, openingFader) && code == HLF::MOD_MSG_END) {
    // The fader is deleted by the layer once this message returns.
    openingFader = nullptr;
    Release(HOLD_OPENING);
    return true;
  }
  if (From(*msg, exitFader) && code == HLF::MOD_MSG_END && (holds & HOLD_EXIT) != 0) {
    OnExitFadeEnd();
    return true;
  }
  if (From(*msg, gameMenu) && code == HLF::DIALOG_MSG_RESULT) {
    // The dialog closes itself.
    gameMenu = nullptr;
    Release(HOLD_MENU);
    return true;
  }
  if (From(*msg, messageDialog) && code == HLF::DIALOG_MSG_RESULT) {
    // The name is read before the pointer is cleared. A time-out answered restarts the day; any
    // other message releases HOLD_MESSAGE.
    const bool timeOut = messageDialog->GetName() == kTimeOutName;
    messageDialog = nullptr;
    if (timeOut) {
      RestartDay();
    } else {
      Release(HOLD_MESSAGE);
    }
    return true;
  }
  if (gameMenu && code == HLF::BUTTON_MSG_CLICKED &&
      From(*msg, gameMenu->GetChildByName(L"MainMenuButton"))) {
    OnMainMenuButton();
    return true;
  }
  if (From(*msg, hintConfirmDialog) && code == HLF::DIALOG_MSG_RESULT) {
    hintConfirmDialog = nullptr;
    // A hint confirmed after the goal has nothing left to show nor to cost.
    if (msg->GetParam() == HLF::DIALOG_RESULT_OK && !IsGoalMet()) {
      // The hint counts, and costs time, only on an OK result; HOLD_HINT is released in every
      // case.
      hintsUsed = AddScores(hintsUsed, 1);
      UseHint();
    }
    Release(HOLD_HINT);
    return true;
  }
  // Either a click on the screen or its Continue button continues. awardClosed keeps a second
  // click from hiding it twice.
  if (awardScreen && !awardClosed && (code == HLF::CTRL_MSG_CLICK || code == HLF::BUTTON_MSG_CLICKED) &&
      (From(*msg, awardScreen) || From(*msg, awardScreen->GetChildByName(L"Continue")))) {
    OnAwardContinue();
    return true;
  }
  return true;
}

void GameMode::PlaySound(const std::wstring& id) {
  // A sound or driver that is missing plays nothing, and nothing is logged.
  LLF::SoundSystem& system = LLF::SoundSystem::GetInstance();
  LLF::Sound* sound = system.GetSound(id);
  LLF::ISoundDriver* driver = system.GetCurrentDriver();
  if (sound && driver) {
    driver->PlaySound(sound);
  }
}

// Clears the file-wide flags that otherwise last for the whole run.
void GameMode::ResetRunFlags() {
  s_warningShown = false;
  s_hintTipShown = false;
  s_timeOutTicks = 0;
}

const wchar_t* GameMode::HelpMessageName(int index) {
  // Out-of-range indexes give an empty name rather than reading past the array.
  return index >= 0 && index < HELP_MESSAGES_COUNT ? kHelpMessageNames[index] : L"";
}

int GameMode::GetDayFullTime() {
  const int seconds = ZentaLevelMap::GetDayTime(ZentaLevelMap::GetCurrentDay());
  bool found = false;
  const bool easy = ZentaLevelMap::GetEasyMode(found);
  // Computed in long long: 900 s in easy mode gives 900 * 1000 * 3 = 2,700,000 ms. Negative
  // seconds count as 0, and results above INT_MAX are clamped.
  long long ms = static_cast<long long>(seconds < 0 ? 0 : seconds) * 1000 * (easy ? kEasyFactor : 1);
  return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

// -1 means the day's full time, and any other negative value is stored as 0. Returns the value
// written, which callers take as the new clock.
int GameMode::StoreTimeLeft(int ms) {
  if (ms == -1) {
    ms = GetDayFullTime();
  } else if (ms < 0) {
    ms = 0;
  }
  HLF::Player player;
  player.SetVar(kStats, kTimeLeft, LLF::ToString(ms));
  return ms;
}

int GameMode::ReadTimeLeft() {
  HLF::Player player;
  // No day's clock holds more than the day's full time, which is also what
  // a time that is none gives.
  const int full = GetDayFullTime();
  int ms = full;
  bool asStored = true;
  if (!ReadProfileNumber(player, kStats, kTimeLeft, HLF::NumberRange{0.0, static_cast<double>(full), false},
                         full, ms, &asStored)) {
    // A stored time that cannot be read is replaced by the day's full time, and that time is
    // written.
    return StoreTimeLeft(-1);
  }
  // What the clock runs on is what the profile holds.
  return asStored ? ms : StoreTimeLeft(ms);
}

int GameMode::ReadScore() {
  HLF::Player player;
  int score = 0;
  // An unreadable or out-of-range score is replaced by 0, and 0 is written.
  if (!ReadProfileNumber(player, kStats, kScore, kStoredScoreRange, 0, score)) {
    player.SetVar(kStats, kScore, L"0");
    return 0;
  }
  return score;
}

void GameMode::WriteScore(int total) {
  HLF::Player player;
  player.SetVar(kStats, kScore, LLF::ToString(total < 0 ? 0 : total));
}

void GameMode::SetLevelComplete(bool complete) {
  HLF::Player player;
  // Written to the same levels/day_<day> element that DayProgressPath names. IsLevelComplete
  // accepts exactly "complete", so "incomplete" reads as not done.
  player.SetVar(L"levels/day_" + LLF::ToString(ZentaLevelMap::GetCurrentDay()), levelKey,
                complete ? L"complete" : L"incomplete");
}

int GameMode::FindPoints(int ms) {
  const long long points = (static_cast<long long>(kFindScoreWindowMs) - ms) * 10 / 1000;
  return points > 0 ? static_cast<int>(points) : 0;
}

std::wstring GameMode::ProgressPath(const std::wstring& levelName) {
  return ZentaLevelMap::DayProgressPath(ZentaLevelMap::GetCurrentDay()) + L"/" + levelName;
}

// The points come from the interval before RecordFindInterval sets it back to 0, so the two calls
// must stay in this order.
int GameMode::ScoreFind(const LLF::Vector2& at, HLF::Control* parent, int (*pointsOf)(int ms)) {
  const int points = pointsOf(sinceLastFindMs);
  levelScore = AddScores(levelScore, points);
  RecordFindInterval();
  foundOnce = true;
  ShowClickScore(points, at, parent);
  return points;
}

void GameMode::ShowClickScore(int points, const LLF::Vector2& at, HLF::Control* parent) {
  // No label is shown for zero or negative points.
  if (points <= 0) {
    return;
  }
  if (!parent) {
    parent = GameLayer();
  }
  // Every label gets the name kClickScoreLabel, and the destructor deletes any still on the game
  // layer by that name.
  HLF::Control* control =
      HLF::ControlFactory::GetInstance().LoadNamedObjectFromXml(kLevUiFile, uiSection, kClickScoreLabel);
  auto* label = dynamic_cast<HLF::Label*>(control);
  if (!label || !parent) {
    delete control;
    WriteLog(L"Error: GameMode - can't create the label \"" + std::wstring(kClickScoreLabel) + L"\" of " +
             uiSection + L" in " + kLevUiFile + L".");
    return;
  }
  label->SetText(L"+" + LLF::ToString(points));
  const LLF::Point size = label->GetSize();
  // The label is centred on the point, with its size halved in integer steps: a size of 41 by 20
  // moves it 20 and 10.
  label->SetPosition(
      LLF::Vector2(at.x - static_cast<float>(size.x / 2), at.y - static_cast<float>(size.y / 2)));
  parent->AddChild(label);
  StartEffect(label, scoreEffectPrefix + L"ClickScoreShow", nullptr);
}

// The index counts from 0 and the file from 01: index 0 gives ".../thumb_wlp_01_wide.jpg" and
// index 11 gives ".../thumb_wlp_12_wide.jpg".
std::wstring GameMode::AwardThumbnailPath(int index) {
  const int number = index + 1;
  return L"images/wallpapers/thumb_wlp_" + std::wstring(number < 10 ? L"0" : L"") + LLF::ToString(number) +
         L"_wide.jpg";
}

void GameMode::ShowAward() {
  // -1 means no award. It is taken before any Win call, so a FinishWin reached through Win does
  // not come back here.
  if (awardIndex == -1) {
    return;
  }
  std::wstring mask = ReadWallpaperMask();
  const int index = awardIndex;
  awardIndex = -1;
  // An index outside the wallpapers or the stored mask gives no award and goes straight on to Win.
  if (index < 0 || index >= kWallpaperCount || static_cast<size_t>(index) >= mask.size()) {
    WriteLog(L"Error: GameMode - the award " + LLF::ToString(index) + L" of level \"" + levelKey +
             L"\" names no wallpaper; no award.");
    Win();
    return;
  }
  // A wallpaper the player already owns shows no screen again.
  if (mask[index] == L'1') {
    Win();
    return;
  }
  mask[index] = L'1';
  WriteWallpaperMask(mask);
  // The award is saved to disk before its screen is built, so it stays won if the screen fails to
  // load.
  SaveProfiles();
  HLF::Control* layer = GameLayer();
  HLF::Control* screen =
      HLF::ControlFactory::GetInstance().LoadNamedObjectFromXml(kGalleryFile, L"gallery", L"AwardScreen");
  if (!screen || !layer) {
    delete screen;
    // The wallpaper is the player's all the same; the gallery shows it.
    WriteLog(L"Error: Can't create \"AwardScreen\" of " + std::wstring(kGalleryFile) + L".");
    Win();
    return;
  }
  Dispose(awardScreen);
  awardScreen = screen;
  const std::wstring path = AwardThumbnailPath(index);
  LLF::ImagesManager& images = LLF::ImagesManager::GetInstance();
  if (awardThumb) {
    images.FreeImage(awardThumb);
    awardThumb = nullptr;
  }
  // Without a render system (a test's headless shell) nothing is uploaded.
  const bool upload = LLF::RendersManager::GetInstance().GetCurrentRender() != nullptr;
  awardThumb = images.LoadImage(path, kAwardThumbId, false, !upload);
  if (!awardThumb) {
    WriteLog(L"Error: Can't load image for award from path \"" + path + L"\"");
  } else if (auto* preview = dynamic_cast<HLF::StaticImage*>(awardScreen->GetChildByName(L"WallPreview"))) {
    preview->SetImageObject(awardThumb);
  }
  awardScreen->AddReceiver(this);
  if (HLF::Control* button = awardScreen->GetChildByName(L"Continue")) {
    button->AddReceiver(this);
  }
  layer->AddChild(awardScreen);
  // HOLD_AWARD is released in GM_STATE_SHOWWIN, which OnAwardContinue schedules.
  Hold(HOLD_AWARD);
  PlaySound(L"award_earned");
}

void GameMode::OnAwardContinue() {
  // Clicks are ignored while the screen still runs any modifier or effect, so it is not closed
  // mid-animation.
  if (awardScreen->GetModifiersCount() > 0 || awardScreen->GetEffectsCount() > 0) {
    return;
  }
  StartEffect(awardScreen, L"AwardHide", nullptr);
  // SHOWWIN comes 1500 ms later, once AwardHide has had time to play.
  ChangeState(GM_STATE_SHOWWIN, 1500);
  awardClosed = true;
}

void GameMode::MeetGoal() {
  // A level already stored, out of time or being left cannot be won again.
  if (resultStored || (holds & (HOLD_TIME_OUT | HOLD_EXIT)) != 0) {
    return;
  }
  Hold(HOLD_GOAL);
  // Without a hint the bonus is added: a levelScore of 540 becomes 1540.
  if (hintsUsed == 0) {
    levelScore = AddScores(levelScore, kNoHintBonus);
  }
  Win();
}

// The result is stored only on the first call; later calls only move on. The award comes first if
// there is one, and otherwise the state changes after afterAwardMs when an award was closed, or
// after delayMs when not.
void GameMode::FinishWin(int nextState, unsigned delayMs, unsigned afterAwardMs) {
  if (!resultStored) {
    if ((holds & (HOLD_TIME_OUT | HOLD_EXIT)) != 0) {
      // Out of time, or the level is being left: its result stands.
      WriteLog(L"GameMode - the level \"" + levelKey + L"\" is out of time or being left; it is not won.");
      return;
    }
    Hold(HOLD_GOAL);
    // The game menu pauses a level; a won one has nothing left to pause.
    CloseGameMenu();
    resultStored = true;
    // A score at the largest an int holds stays there; it never wraps.
    totalScore = AddScores(ReadScore(), levelScore);
    WriteScore(totalScore);
    StoreTimeLeft(remainingMs);
    SetLevelComplete(true);
    // What the player has won is on disk at once, not with the results.
    SaveProfiles();
  }
  if (awardIndex != -1) {
    ShowAward();
    return;
  }
  ChangeState(nextState, awardClosed ? afterAwardMs : delayMs);
}

void GameMode::OpenResults(bool duckMusic) {
  // Held even when the dialog cannot be built, so play stays stopped behind the results.
  Hold(HOLD_RESULTS);
  HLF::Control* layer = GameLayer();
  if (statsDialog) {
    statsDialog->RemoveReceiver(this);
    Dispose(statsDialog);
  }
  statsDialog = layer ? StatsDialog::CreateFromLayout(kLevUiFile, L"levui", L"StatsDlg") : nullptr;
  if (statsDialog) {
    statsDialog->SetFadeBackground(true);
    layer->AddChild(statsDialog);
  }
  if (duckMusic) {
    DuckMusic(4000, 20.0f);
  }
  PlaySound(L"game_level_won");
  if (statsDialog) {
    // Filled from GetStats after totalScore was set in FinishWin.
    statsDialog->FillLabels(GetStats());
    statsDialog->AddReceiver(this);
  }
}

StatsDialog::Stats GameMode::GetStats() const {
  StatsDialog::Stats stats;
  stats.elapsedMs = elapsedMs;
  stats.fastestFindMs = fastestFindMs;
  stats.longestFindMs = longestFindMs;
  stats.findMade = HasFind();
  stats.hintsUsed = hintsUsed;
  stats.levelScore = levelScore;
  stats.totalScore = totalScore;
  return stats;
}

void GameMode::SaveWonLevel() {
  SaveProgress();
  // After this, levelInfo.level is -1, so a resume position saved later from OnMainMenuButton
  // names no level.
  levelInfo.level = -1;
}

// Acts only on the results dialog's DIALOG_MSG_RESULT: the mode stops listening to the dialog,
// forgets it, releases HOLD_RESULTS and changes state at once.
bool GameMode::TakeResultsOk(LLF::Message* msg, int nextState) {
  if (!msg || !statsDialog || !From(*msg, statsDialog) || msg->GetCode() != HLF::DIALOG_MSG_RESULT) {
    return false;
  }
  statsDialog->RemoveReceiver(this);
  statsDialog = nullptr;
  Release(HOLD_RESULTS);
  ChangeState(nextState, 0);
  return true;
}

void GameMode::DetachManager() {
  // The manager is only taken out of its parent here; nothing deletes it.
  if (HLF::Control* parent = manager ? manager->GetParent() : nullptr) {
    parent->RemoveChild(manager, false);
  }
}

void GameMode::StartLeavingFade(int nextState) {
  FadeMusic(1000);
  if (HLF::Control* layer = GameLayer()) {
    // This fader has no receiver; the state change 1000 ms later is timed to match its length.
    layer->AddAndStartModifier(new HLF::Fader(nullptr, nullptr, nullptr, HLF::Fader::FADE_RISE, 1000, 0),
                               true);
  }
  ChangeState(nextState, 1000);
}

void GameMode::FinishLevel() {
  if (music) {
    if (LLF::ISoundDriver* driver = LLF::SoundSystem::GetInstance().GetCurrentDriver()) {
      driver->StopMusic(music);
    }
  }
  // GM_STATE_QUIT runs at once: it closes the menu and sends GM_MSG_TO_MAP.
  ChangeState(GM_STATE_QUIT, 0);
}
