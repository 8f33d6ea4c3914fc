/*
 * Runs a level whose board is a grid of picture pieces. LoadLevel reads the level and has the
 * derived mode build and restore its board. It then loads the level screen and the frame, puts
 * them into the game layer and lets the board fill its counters. SaveProgress stores the board's
 * value under the mode's progress key. Win leads to the results and their OK leads to the quit
 * fade, with DoState stepping through these states. Names holds the mode's own strings, fixed at
 * construction.
 */
#include "modes/PieceGameMode.h"

#include "core/Log.h"
#include "model/ControlFactory.h"
#include "model/XmlDocEx.h"
#include "modes/PieceBoard.h"
#include "modifiers/Fader.h"
#include "properties/NumberRange.h"
#include "shell/Game.h"
#include "shell/Player.h"
#include "xml/XmlElement.h"

namespace {

const wchar_t kLevUiFile[] = L"scripts/game/levui.xml";

}  // namespace

PieceGameMode::PieceGameMode(const Names& modeNames) : names(modeNames) {
  keepClock = true;
}

PieceGameMode::~PieceGameMode() {
  RemoveHintEmitter();
  // The buttons and the counters are the level screen's.
  if (levelUi) {
    // These pointers are cleared before levelUi is disposed, so none of them outlives the control
    // it points into.
    menuButton = nullptr;
    mapButton = nullptr;
    hintButton = nullptr;
    itemsPanel = nullptr;
  }
  Dispose(frame);
  Dispose(levelUi);
}

PieceBoard* PieceGameMode::Board() const {
  // The derived mode sets manager to its PieceBoard member, and this cast relies on that.
  return static_cast<PieceBoard*>(manager);
}

bool PieceGameMode::LoadLevel(const LevelInfo& info) {
  HLF::XmlDocEx doc;
  LLF::XmlElement* level = BeginLevelLoad(info, names.imagesList, names.logName, doc);
  if (!level) {
    return false;
  }
  HLF::Player player;
  std::wstring stored;
  // A missing variable means a new level, so stored is passed only when it was found and null is
  // passed otherwise.
  const bool hasStored = player.GetVar(ProgressPath(info.name), names.progressKey, stored);
  {
    // While this lives, the board's warnings (such as LoadPicture's) name level.xml; it ends
    // before the screen is loaded.
    const HLF::ReadingFile reading(info.folder + L"level.xml");
    if (!BuildBoard(*level, hasStored ? &stored : nullptr)) {
      return false;
    }
  }

  HLF::Control* layer = GameLayer();
  HLF::ControlFactory& factory = HLF::ControlFactory::GetInstance();
  levelUi = factory.LoadNamedObjectFromXml(kLevUiFile, uiSection, L"level_ui");
  frame = factory.LoadNamedObjectFromXml(kLevUiFile, uiSection, L"frame");
  if (!layer || !levelUi || !frame) {
    LLF::Log::GetInstance().Write(L"Error: " + std::wstring(names.logName) + L" - the section " + uiSection +
                                  L" of " + kLevUiFile + L" has no \"level_ui\" or \"frame\".");
    return false;
  }
  levelUi->SetName(names.levelUiName);
  // The buttons and the counters' panel are found by name in levelUi, and any of them is null when
  // the section lacks it.
  menuButton = levelUi->GetChildByName(L"menu_button");
  mapButton = levelUi->GetChildByName(L"map_button");
  hintButton = levelUi->GetChildByName(L"hint_button");
  itemsPanel = levelUi->GetChildByName(L"items_scroll");
  // The board goes in first and the frame last, so the frame stands over the board, the screen and
  // the clock.
  layer->AddChild(manager);
  layer->AddChild(levelUi);
  layer->AddChild(clockRibbon);
  layer->AddChild(clockSand);
  ConnectButtons();
  layer->AddChild(frame);

  // The counters, and the goal of a board restored whole.
  Board()->UpdateCounters();

  FadeInLevel();
  return true;
}

void PieceGameMode::SaveProgress() {
  // A board that never loaded has nothing to store: an empty value would
  // read back as a finished board.
  if (Board()->IsLoaded() && !levelKey.empty()) {
    HLF::Player player;
    player.SetVar(ProgressPath(levelKey), names.progressKey, BoardValue());
  }
  GameMode::SaveProgress();
}

void PieceGameMode::CountMove() {
  RecordFindInterval();
}

void PieceGameMode::Win() {
  // States 6 to 9 show the results or leave the level; a win in any of them does nothing, so the
  // results open only once.
  if (GetState() >= kFirstResultState && GetState() <= GMPZ_STATE_FINISHED) {
    return;
  }
  // Both delays are 2000 ms: the plain one, and the one that follows an award screen.
  FinishWin(GMPZ_STATE_SHOWRESULTS, kResultsDelayMs, kResultsDelayMs);
}

void PieceGameMode::DoState() {
  LLF::Log& log = LLF::Log::GetInstance();
  const std::wstring prefix = std::wstring(names.logName) + L"::DoState() - ";
  switch (GetState()) {
    case GM_STATE_HIDECLOCK:
      ShowHelpMessage(names.goalMessage);
      break;
    case GMPZ_STATE_SHOWRESULTS:
      log.Write(prefix + L"GMPZ_STATE_SHOWRESULTS");
      FadeClockOut();
      OpenResults(true);
      // The won level is saved as the results open.
      SaveWonLevel();
      break;
    case GMPZ_STATE_QUIT:
      log.Write(prefix + L"GMPZ_STATE_QUIT");
      // When the fade ends, the mode moves to FINISHED.
      StartLeavingFade(GMPZ_STATE_FINISHED);
      break;
    case GMPZ_STATE_FINISHED:
      log.Write(prefix + L"GMPZ_STATE_FINISHED");
      // This returns without calling the base's DoState, because the level has ended here.
      FinishLevel();
      return;
    default:
      break;
  }
  GameMode::DoState();
}

bool PieceGameMode::OnMessage(LLF::Message* msg) {
  // The results' OK leads to the quit state; every other message goes to the base.
  if (TakeResultsOk(msg, GMPZ_STATE_QUIT)) {
    return true;
  }
  return GameMode::OnMessage(msg);
}
