#pragma once
// The base of the play modes whose level screen is a strip along the foot
// of the screen (Mirror, Pair): the "frame" of the mode's section of
// "scripts/game/levui.xml" with a label of the mode's own, the
// "timer_block" that shows the clock (its "time_label") and the menu, map
// and hint buttons. The clock's ribbon and sand stay off the screen: they
// would stand over the picture beside the timer block and show the time
// twice. The clock is shown once.
//
// The loading is the same for both: the level's lists and level.xml, the
// mode's board from its "level" element into the game layer, what the mode
// lays over it, the strip, the stored progress, the screen's fade-in.
#include <string>

#include "modes/GameMode.h"

namespace LLF {
class XmlElement;
}

namespace HLF {
class Control;
class Label;
}  // namespace HLF

class StripGameMode : public GameMode {
 public:
  // The first of the modes' end states.
  static constexpr int kFirstEndState = 6;

  LLF_KIND_OF(StripGameMode, GameMode)
  // Takes the strip out of the game layer; the mode's own destructor has
  // taken its board out first.
  ~StripGameMode() override;

  // False, with an error line, when the level's files, its board or its
  // strip are not what the mode needs; the script then deletes the mode
  // unsaved.
  bool LoadLevel(const LevelInfo& info) override;
  // Stores the result and leads to the mode's first end state, the start
  // of its closing animation, 1500 ms later (500 ms after the award
  // screen); nothing in the end states.
  void Win() override;

  // The base's clock label, and the same text on the timer block's
  // "time_label".
  std::wstring UpdateClockLabel() override;

  HLF::Control* GetFrame() const { return frame; }
  HLF::Control* GetTimerBlock() const { return timerBlock; }

 protected:
  // The mode's names: its class for the log, its images list of
  // "scripts/images.xml", its strip's label and the timer block's effect.
  struct Names {
    const wchar_t* logName;
    const wchar_t* imagesList;
    const wchar_t* labelName;
    const wchar_t* timerEffect;
  };
  explicit StripGameMode(const Names& names);

  // The board built from the level element; false when it can't be.
  virtual bool BuildBoard(LLF::XmlElement& level) = 0;
  // What lies between the board and the strip; nothing here.
  virtual void AddOverBoard(HLF::Control& /*layer*/) {}
  // The stored progress on the board, and what shows with it.
  virtual void RestoreProgress() = 0;

  // Loads the strip from uiSection: the frame (into the game layer), the
  // label named labelName, the timer block (its effect timerEffect
  // started) and the three buttons, all on the frame; the mode listens to
  // the buttons and the clock shows. False, with an error line naming
  // modeName, when one is missing or the label is no label; nothing of the
  // strip is left then.
  bool BuildStrip(const std::wstring& labelName, const std::wstring& timerEffect,
                  const std::wstring& modeName);
  // The strip's label, null before BuildStrip.
  HLF::Label* StripLabel() const { return stripLabel; }
  // The end of the win before the results: the won level saved and the
  // clock's faders.
  void SaveAndFadeClock();
  // The results over the hidden board, frame, ribbon and sand (the frame
  // only when hideFrame).
  void ShowResultsOverBoard(bool hideFrame, bool duckMusic);

 private:
  void ReleaseStrip();

  Names names;
  HLF::Control* frame = nullptr;
  HLF::Control* timerBlock = nullptr;
  HLF::Label* stripLabel = nullptr;
};
