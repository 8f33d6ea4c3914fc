#pragma once
// The Pair play mode: a level of scenes, each with two panes of items in
// which every item has a partner on the other pane but for one odd item per
// pane. The player finds the odd items; a wrong item costs 30 seconds.
// Finishing a scene slides in the next; finishing the last wins. Levels of
// type "pair".
//
// States beyond the base's: 6 the start of the end, 7 the results, 8 the
// leaving fade, 9 the end.
// Profile keys, under the level's progress: "current_scene" (the scene's
// index), "scene_left" and "scene_right" (the odd names still to find, empty
// once found), "scene_left_name" and "scene_right_name" (the scene's odd
// names). While no scene takes clicks (a slide, the win) the names are
// written empty, so a restore can't hide an item of the new scene. The
// statistics as they stood when the current scene began are kept as
// "scene_start_levelScore", "scene_start_fastestFind",
// "scene_start_longestFind", "scene_start_sinceLastFind" and
// "scene_start_levelTime": a stored scene that has to start over gives
// back what it earned, so its finds can't score twice.
#include <array>
#include <string>
#include <utility>

#include "modes/StripGameMode.h"
#include "modes/pair/PairModeManager.h"

namespace LLF {
class MessageReceiver;
}

namespace HLF {
class Control;
class Effect;
class Label;
}  // namespace HLF

class GameModePair : public StripGameMode {
 public:
  enum State {
    // Where the win leads.
    GMP_STATE_STARTANIM = kFirstEndState,
    GMP_STATE_SHOWRESULTS = 7,
    GMP_STATE_QUIT = 8,
    GMP_STATE_FINISHED = 9,
  };
  static constexpr int kWrongItemPriceMs = 30000;
  static constexpr int kFindWindowMs = 60000;

  GameModePair();
  ~GameModePair() override;

  LLF_KIND_OF(GameModePair, StripGameMode)

  void DoState() override;
  void SaveProgress() override;
  void UseHint() override;
  // "<lp_scene_num>i/n" on "scene_number", i counted from 1.
  virtual void UpdateSceneNumberLabel();

  bool OnMessage(LLF::Message* msg) override;

  // For the scenes and the board.
  // An odd item found at the item's centre: the score, the sound, the
  // hint's particles stop.
  void OnItemFound(const LLF::Vector2& centre);
  // A wrong item: its message and the time it costs.
  void OnWrongItem();
  // The last scene is done.
  void OnLevelComplete() { MeetGoal(); }
  // A scene begins: the statistics now are what its restart goes back to.
  void MarkSceneStart();
  // The current scene starts over: the score and finds go back to its
  // start; the time played and the hints used stay, and the time since the
  // last find counts on from the scene's start. Without a known start the
  // level's finds start afresh.
  void StartSceneOver();
  // Starts the effect of the effects file on the control; the effect, or
  // null when it can't be loaded.
  static HLF::Effect* StartPairEffect(HLF::Control* control, const std::wstring& name,
                                      LLF::MessageReceiver* receiver);

  // The points of a find ms after the previous one: 20 for each second
  // under 60, never below 0.
  static int PairFindPoints(int ms);

  PairModeManager& GetBoard() { return board; }
  HLF::Label* GetSceneNumberLabel() const { return StripLabel(); }

 protected:
  // False when the level has no usable scene.
  bool BuildBoard(LLF::XmlElement& level) override;
  // The stored scene and its odd items found before.
  void RestoreProgress() override;

 private:
  // The statistics as a scene began.
  struct SceneMark {
    int levelScore = 0;
    int fastestFindMs = kNoFindYetMs;
    int longestFindMs = 0;
    int sinceLastFindMs = 0;
    int elapsedMs = 0;

    // Each value with the name of its statistic (Statistics()).
    std::array<std::pair<const wchar_t*, int*>, 5> Values() {
      return {{{L"levelScore", &levelScore},
               {L"fastestFind", &fastestFindMs},
               {L"longestFind", &longestFindMs},
               {L"sinceLastFind", &sinceLastFindMs},
               {L"levelTime", &elapsedMs}}};
    }
  };
  // The stored mark of the current scene; false (mark untouched) when
  // one of its values is missing.
  bool ReadSceneMark();

  PairModeManager board;
  SceneMark sceneStart;
  bool sceneStartKnown = true;
};
