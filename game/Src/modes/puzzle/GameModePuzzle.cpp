/*
 * Sets the Puzzle mode's UI section and effect prefixes and gives PieceGameMode its own board as
 * manager. BuildBoard loads a random board first and then applies stored angles. If those are
 * refused, the fresh draw stays and the saved finds are forgotten.
 */
#include "modes/puzzle/GameModePuzzle.h"

#include <string>

#include "core/Log.h"

GameModePuzzle::GameModePuzzle()
    : PieceGameMode({L"GameModePuzzle", L"LEVEL_PUZZLE", L"puzzle_ui", HELP_PUZZLE_GOAL, L"angles"}) {
  uiSection = L"levui/level_puzzle";
  clockEffectPrefix = L"LevelPuzzle";
  scoreEffectPrefix = L"LevelPuzzle";
  particlePrefix = L"PuzzleLevel";
  board.SetOwnerMode(this);
  manager = &board;
}

GameModePuzzle::~GameModePuzzle() {
  DetachManager();
}

bool GameModePuzzle::BuildBoard(LLF::XmlElement& level, const std::wstring* stored) {
  if (!board.LoadBoard(level)) {
    return false;
  }
  if (stored && !board.RestoreAngles(*stored)) {
    LLF::Log::GetInstance().Write(L"Warning: GameModePuzzle - the stored angles \"" + *stored + L"\" of " +
                                  levelKey + L" don't fit the board; its pieces keep a new draw.");
    ForgetFinds(L"the Puzzle board is drawn afresh");
  }
  return true;
}
