#pragma once
// The base of the play modes whose board is a grid of picture pieces
// (PieceBoard: Jigsaw, Puzzle). It loads the level's lists and level.xml,
// builds the level screen ("level_ui", renamed for the mode, with the
// menu, map and hint buttons and the counters' "items_scroll", and the
// "frame" over the board) from the mode's section of
// "scripts/game/levui.xml", stores the board's progress under one
// attribute of levels/<day>/<level name>, and runs the end: the win leads
// to the results 2000 ms later (after the award screen when one is due),
// their OK to a 1000 ms fade to black, then the level ends. A mode brings
// its board (a member, set as the base's manager), how the board is built
// and restored from the level, and the value it stores.
#include <string>

#include "modes/GameMode.h"

namespace LLF {
class XmlElement;
}

class PieceBoard;

class PieceGameMode : public GameMode {
 public:
  enum PieceState {
    GMPZ_STATE_SHOWRESULTS = 7,
    GMPZ_STATE_QUIT = 8,
    GMPZ_STATE_FINISHED = 9,
  };
  // States from here on show the results or leave the level.
  static constexpr int kFirstResultState = 6;
  static constexpr unsigned kResultsDelayMs = 2000;

  LLF_KIND_OF(PieceGameMode, GameMode)
  // Takes the level screen and the frame out of the game layer; the mode's
  // own destructor has taken its board out first.
  ~PieceGameMode() override;

  void DoState() override;
  // False, with an error line, when the level can't be played: the script
  // then deletes the mode unsaved and goes back to the map.
  bool LoadLevel(const LevelInfo& info) override;
  // The board's value of a loaded board, then the base's save.
  void SaveProgress() override;
  void Win() override;
  // These modes have no hint.
  void UseHint() override {}
  bool OnMessage(LLF::Message* msg) override;

  // What the board asks of its mode.
  HLF::Control* GetItemsPanel() const { return itemsPanel; }
  // A move: the move statistics.
  void CountMove();
  // Every piece stands correctly.
  void GoalMet() { MeetGoal(); }
  void PlayBoardSound(const std::wstring& id) { PlaySound(id); }

  HLF::Control* GetFrame() const { return frame; }
  HLF::Control* GetLevelUi() const { return levelUi; }

 protected:
  // The mode's names: its class for the log, its images list of
  // "scripts/images.xml", its level screen's name, its goal's help message
  // and the progress attribute.
  struct Names {
    const wchar_t* logName;
    const wchar_t* imagesList;
    const wchar_t* levelUiName;
    int goalMessage;
    const wchar_t* progressKey;
  };
  explicit PieceGameMode(const Names& names);

  // The board built from the level element, then set as the stored value
  // says when there is one (stored null: the level is new). False when no
  // board could be built.
  virtual bool BuildBoard(LLF::XmlElement& level, const std::wstring* stored) = 0;
  // The board's value to store.
  virtual std::wstring BoardValue() const = 0;
  PieceBoard* Board() const;

  HLF::Control* frame = nullptr;
  HLF::Control* itemsPanel = nullptr;
  HLF::Control* levelUi = nullptr;

 private:
  Names names;
};
