#include "datalint/LintGame.h"

#include <filesystem>

#include "core/OSUtils.h"
#include "core/StringUtils.h"
#include "datalint/DataFolder.h"
#include "flow/ZentaMainMenu.h"

namespace DataLint {

LintGame::LintGame(const std::string& folder)
    : _folder(LLF::FromOsPath(WithSlash(folder))), _previousDir(std::filesystem::current_path().string()) {
  _appSettings.createWindow = false;
  // It checks the folder, and writes nothing there.
  _writeMissingProgramFiles = false;
}

LintGame::~LintGame() {
  _menuLists.UnloadAssets();
  if (_started) {
    Shutdown();
    if (_withSound) ReleaseSoundDriver();
  }
  std::error_code ec;
  std::filesystem::current_path(_previousDir, ec);
}

bool LintGame::Start() {
  if (!OnStartup(std::wstring())) return false;
  LLF::OS_CreateDirectories(GetUserDataFolder());
  _started = true;
  if (!Init(std::wstring())) return false;
  OnActivate();
  return true;
}

bool LintGame::PrepareLevels() {
  bool listed = true;
  for (const ZentaMainMenu::ResourceList& list : ZentaMainMenu::ResourceLists()) {
    listed = _menuLists.AddListFromFile(list.file, list.name) && listed;
  }
  if (!listed || !_menuLists.Start(0)) return false;
  _menuLists.Wait();
  _menuLists.DeliverQueued();
  SetCurrentProfile(L"datalint");
  return !_menuLists.IsLoadFailed();
}

bool LintGame::PostInit(const std::wstring& commandLine) {
  // The window's start chooses the driver just before this call, so the
  // script's loader never meets a sound system without one.
  _withSound = ChooseSoundDriver();
  return _withSound && TheZentaVoyage::PostInit(commandLine);
}

}  // namespace DataLint
