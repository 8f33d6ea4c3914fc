#pragma once
// The game started on a data folder without a window, for the rules that
// need its classes, styles and fonts: the folder made the current one as
// the program's own folder is, a sound driver chosen as the window's start
// would. Shut down when it goes.
#include <string>

#include "flow/TheZentaVoyage.h"
#include "shell/AssetsLoader.h"

namespace DataLint {

class LintGame : public TheZentaVoyage {
 public:
  // folder ends with '/'.
  explicit LintGame(const std::string& folder);
  ~LintGame() override;
  LintGame(const LintGame&) = delete;
  LintGame& operator=(const LintGame&) = delete;

  // False when the game's start fails (its log tells why).
  bool Start();
  // What a level needs before it loads, as the menu leaves it: the menu's
  // lists loaded, and a player of its own made current. False when a list
  // does not load (its log tells why).
  bool PrepareLevels();

 protected:
  std::wstring GetProgramFolder() const override { return _folder; }
  bool PostInit(const std::wstring& commandLine) override;

 private:
  std::wstring _folder;
  HLF::AssetsLoader _menuLists;
  std::string _previousDir;
  bool _started = false;
  bool _withSound = false;
};

}  // namespace DataLint
