#pragma once
// The game's application object without a window, for tests: no render
// system, the program folder given (made the current folder at start-up, as
// the program's own folder is), the user folder under the test run's
// XDG_DATA_HOME, the frame and hover timers on ManualClock. Start plays the
// run function's part up to the main loop and the window's first
// activation; Frame is one pass of the main loop; Stop is Shutdown. The
// factories are emptied, the log's echo removed and the working folder put
// back when it goes.
#include <functional>
#include <string>

#include "flow/TheZentaVoyage.h"

namespace HLF {
class Control;
}

namespace QmTest {

class HeadlessVoyage : public TheZentaVoyage {
 public:
  explicit HeadlessVoyage(const std::string& programFolder);
  ~HeadlessVoyage() override;

  // False when Init fails. withSound: a sound driver is chosen as the
  // window's start would (the silent one when no other starts).
  bool Start(bool withSound = false);
  // Moves ManualClock on by ms and runs one frame.
  void Frame(unsigned ms);
  // Frames of ms each until done() holds or the patience has run out
  // (QmTest::Patience: the loader works in real time); whether done() held.
  bool FramesUntil(const std::function<bool()>& done, unsigned ms = 16);
  // Key releases cut the splash short, frame by frame, until the menu
  // works; whether it does within FramesUntil's time.
  bool SkipToMenu();
  // With the player made current, the menu's Play (OK to the easy-mode
  // question when it is asked), until the script heads for the map.
  bool PlayToMap(const std::wstring& player = L"Fox");
  // A message from the main menu to the script (ZentaMainMenu's codes), and
  // the frame that acts on it.
  void FromMenu(int code);
  // Shutdown, once.
  void Stop();
  // Window input through the shell's own message entry, as the window
  // delivers it: a left click at a point, and one at the middle of a
  // control's rectangle (the mouse moved there first).
  void Click(int x, int y);
  void Click(const HLF::Control* control);
  // Waits for the script's damaged-level message, checks that its text
  // names the file, and presses its OK; empty when all that happened, else
  // what went wrong.
  std::string CloseDamagedNotice(const std::wstring& file);
  // How many log lines since Start hold the text (the shell echoes the log
  // into the console).
  static int LogCount(const std::wstring& text);

 protected:
  std::wstring GetProgramFolder() const override { return _programFolder; }
  bool PostInit(const std::wstring& commandLine) override;

 private:
  std::wstring _programFolder;
  std::string _previousDir;
  bool _started = false;
  bool _soundWanted = false;
  bool _withSound = false;
};

// Copies the generated data folder that lies beside the test program
// (scripts, images, fonts, sounds) into folder.
void CopyGeneratedData(const std::string& folder);
// Copies the generated level folders into folder/levels, over what is there.
void CopyGeneratedLevels(const std::string& folder);
// Gives a level of folder/scripts/game/levels.xml another type (a test's
// own mode, or one no mode takes); false when the level is not listed.
bool RetypeLevel(const std::string& folder, const std::string& level, const std::string& type);
// The generated data folder beside the test program, ending with '/'.
std::string GeneratedDataFolder();

}  // namespace QmTest
