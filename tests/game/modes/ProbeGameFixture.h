#pragma once
// The play-mode base tests' game: a fresh copy of the generated data in
// which day 1's second level is of the test mode's type "probe" (Prepare
// changes more before the start), started past its splash with maps
// opening on their day page. Levels start through the game's own script,
// as the main menu's Play or the map's thumbnails start them; frames are
// stepped on the manual clock. NewGame gives a case a game (data, player
// and run) of its own.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameAtMenu.h"
#include "HeadlessVoyage.h"

class TheZentaScript;

namespace QmTest {

class ProbeGameFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  // The game shut down, then the test mode's type and settings dropped.
  void TearDown() override;

  // What a test changes in the copied data before the game starts.
  virtual void Prepare(const std::string& /*program*/) {}
  // The running game, if any, shut down; a fresh one started.
  void NewGame();

  HeadlessVoyage& Game() { return run->Game(); }
  TheZentaScript& TheScript() { return run->Script(); }
  void Run(unsigned total, unsigned step = 100);
  // Frames until the script is in the state; whether it came.
  bool ScriptReaches(int state);

  std::unique_ptr<GameAtMenu> run;
};

}  // namespace QmTest
