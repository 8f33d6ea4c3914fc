#pragma once
// The game as the level tests start it: a copy of the generated data (and
// of its level folders when asked) in a fresh program folder; Start runs
// the game with sound past the splash to a working menu, makes the player
// "Fox" current, hides the menu and resets the modes' run flags. Files the
// test writes into the program folder before Start are the game's.
// PlayLevel and PlayFromMap start levels through the game's own script, as
// the menu's Play and the map's thumbnails start them.
#include <memory>
#include <string>

#include "HeadlessVoyage.h"
#include "TempFolders.h"

namespace LLF {
class Image;
}

class GameMode;
class TheZentaScript;

namespace QmTest {

class GameAtMenu {
 public:
  explicit GameAtMenu(bool withLevels = false);

  // Whether the game started and its menu works.
  bool Start();
  // The program ended, with its shutdown (which deletes a running level
  // unsaved and writes the user files), and started again on the same
  // folders as Start starts it. After a crash the user files are put back
  // as they were on disk before the shutdown: a crash writes nothing.
  bool Restart(bool afterCrash = false);
  HeadlessVoyage& Game() const { return *_game; }
  HeadlessVoyage* operator->() const { return _game.get(); }
  const TempFolders& Folders() const { return _folders; }
  const std::string& Program() const { return _folders.Program(); }
  // A left button press and release at the window point, through the shell
  // and the whole control tree.
  void Click(int x, int y) const;

  TheZentaScript& Script() const;
  // The level the main menu's Play resumes: the resume position stored,
  // then the menu's Play to the script and the frame that starts the
  // level. The running mode, or null.
  GameMode* PlayLevel(int day, int level) const;
  // A level started afresh: the thumbnail clicked on the map's day page
  // (the map opened by the menu's Play first when none is on screen), then
  // frames until the script has taken the level. Null when a resume
  // position is stored (Play would resume it), when the page does not come
  // or the level does not start.
  GameMode* PlayFromMap(size_t thumbnail) const;
  // The player has seen the map's opening animation and the current day's
  // page, so that maps open on their day page.
  static void SkipMapIntro();

 private:
  TempFolders _folders;
  std::unique_ptr<HeadlessVoyage> _game;  // goes before the folders it runs in
};

// Turns the running shell's tips on or off; false when its config has no
// such setting.
bool SetTips(bool on);

// Saves a screen shot as name in the folder QM_SHOT_DIR names, when it is
// set, for looking at by eye.
void SaveShot(const LLF::Image& shot, const char* name);

}  // namespace QmTest
