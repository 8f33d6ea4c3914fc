#pragma once
// A shipped Seek level in the game at its menu, drawn by the hardware
// render system on a real OpenGL context: loaded and run past its opening,
// won and run to its results, the mouse moved, frames read back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameAtMenu.h"
#include "GlScreen.h"
#include "HeadlessVoyage.h"

class GameModeSeek;

namespace LLF {
class Image;
}

namespace QmTest {

class SeekScreen {
 public:
  SeekScreen(GlScreen& screen, HeadlessVoyage& game);
  ~SeekScreen();

  // The level loaded and run past its opening, to play; null when it does
  // not load.
  GameModeSeek* Open(const wchar_t* level, const wchar_t* levelInfoMode);
  // The open level won and run until its results stand, with the panel
  // and the scene's frame faded away; false when it does not get there.
  bool Results();
  void Run(unsigned total);
  // The mouse moved to the window point, and a short run after.
  void MoveMouse(int x, int y);
  // The screen drawn, saved under the file name when one is given.
  std::unique_ptr<LLF::Image> Shot(const std::string& file = "");
  void Close();

 private:
  GlScreen& _screen;
  HeadlessVoyage& _game;
  std::unique_ptr<GameModeSeek> _mode;
};

// The Seek levels in the shell at its menu, drawn on a real OpenGL context.
class SeekGlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(screen.IsReady());
    ASSERT_TRUE(start.Start());
    _started = true;
  }
  void TearDown() override {
    seek.Close();
    if (_started) game.Stop();
  }

  GlScreen screen;
  GameAtMenu start{true};
  HeadlessVoyage& game = start.Game();
  SeekScreen seek{screen, game};

 private:
  bool _started = false;
};

}  // namespace QmTest
