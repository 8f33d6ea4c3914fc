/*
 * Gives the Jigsaw mode its names and prefixes and makes its member board the base's manager. It
 * builds that board from the level, then lays the stored positions over it.
 */
#include "modes/jigsaw/GameModeJigsaw.h"

#include <string>

#include "core/Log.h"

GameModeJigsaw::GameModeJigsaw()
    : PieceGameMode({L"GameModeJigsaw", L"LEVEL_JIGSAW", L"jigsaw_ui", HELP_JIGSAW_GOAL, L"positions"}) {
  uiSection = L"levui/level_jigsaw";
  clockEffectPrefix = L"LevelJigsaw";
  scoreEffectPrefix = L"LevelJigsaw";
  particlePrefix = L"JigsawLevel";
  board.SetOwnerMode(this);
  manager = &board;
}

GameModeJigsaw::~GameModeJigsaw() {
  // The member board is detached here, while it still exists.
  DetachManager();
}

bool GameModeJigsaw::BuildBoard(LLF::XmlElement& level, const std::wstring* stored) {
  // The board is shuffled only when nothing is stored; otherwise the stored value is laid over the
  // board as loaded.
  if (!board.LoadBoard(level, !stored)) {
    return false;
  }
  if (stored && !board.RestorePositions(*stored)) {
    LLF::Log::GetInstance().Write(L"Warning: GameModeJigsaw - the stored positions \"" + *stored + L"\" of " +
                                  levelKey + L" don't fit the board; it is shuffled afresh.");
    board.Shuffle();
    ForgetFinds(L"the Jigsaw board is shuffled afresh");
  }
  return true;
}
