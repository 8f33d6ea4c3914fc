#pragma once
// The Jigsaw level: a picture cut into a grid of pieces that stand in
// shuffled cells; the player swaps pairs until every piece is home. Levels
// of the type "jigsaw".
//
// The level folder holds "level.xml" (the element "level" with "imageFile",
// a path from the program folder, "cols" and "rows") and "asset.xml" (the
// list "LEVOBJECTS"). The level screen is the section "levui/level_jigsaw"
// of "scripts/game/levui.xml": "level_ui" (with "menu_button",
// "map_button", "hint_button" and "items_scroll", which holds the labels
// "correct_num", "incorrect_num" and "total_num") and "frame". Progress is
// the attribute "positions" of levels/day_<d>/<level name>. The level
// screen, the win, the results and the leaving are PieceGameMode's.
#include "modes/PieceGameMode.h"
#include "modes/jigsaw/JigsawModeManager.h"

class GameModeJigsaw : public PieceGameMode {
 public:
  GameModeJigsaw();
  LLF_KIND_OF(GameModeJigsaw, PieceGameMode)
  // Takes the board out of the game layer.
  ~GameModeJigsaw() override;

  JigsawModeManager& GetBoard() { return board; }

 protected:
  // Shuffled for a new level; a stored value that does not fit the board
  // counts as none, with a warning: a bad save can neither win the level
  // at load nor stack two pieces in one cell.
  bool BuildBoard(LLF::XmlElement& level, const std::wstring* stored) override;
  std::wstring BoardValue() const override { return board.GetPositions(); }

 private:
  JigsawModeManager board;
};
