#pragma once
// The Mirror play mode: find the differences between the two halves of a
// picture. The board (MirrorModeManager) takes the clicks; the mode loads
// the level, keeps the level screen (StripGameMode's strip with the
// differences-left label, the timer block and the buttons), the overlay
// layer over the board that holds the highlights and the find and
// wrong-move particles, and runs the win: the highlights fade one after
// another, the halves dim to black and the joined picture comes up from it
// (the level's wide picture, or the half alone in the middle, which zooms
// out of view), then the results open.
//
// Profile keys: levels/day_<d>/<level> diff_collected_<i>, "true" for a
// found difference i, "false" otherwise.
#include <string>

#include "modes/StripGameMode.h"
#include "modes/mirror/MirrorModeManager.h"

namespace HLF {
class Control;
class Effect;
class Label;
}  // namespace HLF

class GameModeMirror : public StripGameMode {
 public:
  enum State {
    // Where the win leads.
    GMM_STATE_STARTANIM = kFirstEndState,
    GMM_STATE_UNIONSIDES = 7,
    GMM_STATE_ZOOMIMG = 8,
    GMM_STATE_SHOWRESULTS = 9,
    GMM_STATE_QUIT = 10,
  };

  GameModeMirror();
  ~GameModeMirror() override;

  LLF_KIND_OF(GameModeMirror, StripGameMode)

  void DoState() override;
  void SaveProgress() override;
  void UseHint() override;
  // "<lm_diff_left>N" on "diff_left_count_label".
  virtual void UpdateDiffLeftLabel();

  bool OnMessage(LLF::Message* msg) override;

  // For the board.
  HLF::Control* GetOverlayLayer() const { return overlayLayer; }
  HLF::Label* GetDiffLeftLabel() const { return StripLabel(); }
  // A find at p: its score, the label's change, the highlights, the sound,
  // the particles.
  void OnFound(MirrorDifference& difference, const LLF::Vector2& p);
  // A click that found nothing.
  void OnMiss(const LLF::Vector2& p);
  // Every difference is found.
  void OnAllFound() { MeetGoal(); }

  MirrorModeManager& GetBoard() { return board; }

  // The profile key of difference i.
  static std::wstring CollectedKey(int i);

 protected:
  bool BuildBoard(LLF::XmlElement& level) override;
  // The overlay layer of the highlights and particles.
  void AddOverBoard(HLF::Control& layer) override;
  // The differences found before highlighted, the label, the level number.
  void RestoreProgress() override;

 private:
  MirrorModeManager board;
  HLF::Control* overlayLayer = nullptr;
  // The level's wide picture under the results, once the board is hidden.
  HLF::Control* keptPicture = nullptr;
  // Compared with senders only; the label owns its effects.
  HLF::Effect* labelHideEffect = nullptr;
};
