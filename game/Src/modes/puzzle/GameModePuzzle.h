#pragma once
// The Puzzle level: a square picture cut into n x n square pieces, each in
// its own cell but turned by a random quarter; a click turns a piece a
// quarter further and the level is won when every piece stands upright.
// Levels of the type "puzzle".
//
// The level folder holds "level.xml" (the element "level" with "imageFile",
// a path from the program folder, and "colsRows", n) and "asset.xml" (the
// list "LEVOBJECTS"). The level screen is the section "levui/level_puzzle"
// of "scripts/game/levui.xml", laid out as the Jigsaw one. Progress is the
// attribute "angles" of levels/day_<d>/<level name>. The level screen, the
// win, the results and the leaving are PieceGameMode's.
#include "modes/PieceGameMode.h"
#include "modes/puzzle/PuzzleModeManager.h"

class GameModePuzzle : public PieceGameMode {
 public:
  GameModePuzzle();
  LLF_KIND_OF(GameModePuzzle, PieceGameMode)
  // Takes the board out of the game layer.
  ~GameModePuzzle() override;

  PuzzleModeManager& GetBoard() { return board; }

 protected:
  // Each piece turned by a random quarter, then as a stored value says;
  // half a stored board mixed with a fresh draw would be neither the saved
  // game nor a new one, so a value that does not fit keeps the draw whole.
  bool BuildBoard(LLF::XmlElement& level, const std::wstring* stored) override;
  std::wstring BoardValue() const override { return board.GetAngles(); }

 private:
  PuzzleModeManager board;
};
