/*
 * Drives the game for level tests. The constructor copies the data and only then makes the game on
 * that folder. Start brings the game to a hidden, working menu. Restart destroys the game and
 * makes a new one on the same folders, which can roll the user files back first. PlayLevel and
 * PlayFromMap go through the script's menu and map.
 */
#include "GameAtMenu.h"

#include <cstdlib>
#include <filesystem>
#include <map>

#include "FileBytes.h"
#include "app/AppWindow.h"
#include "app/InputCodes.h"
#include "core/Message.h"
#include "core/StringUtils.h"
#include "flow/ZentaMainMenu.h"
#include "image/Image.h"
#include "image/ImagesManager.h"
#include "map/MapFlow.h"
#include "map/ZentaLevelMap.h"
#include "modes/GameMode.h"
#include "shell/Game.h"
#include "shell/Player.h"
#include "widgets/Button.h"
#include "xml/XmlElement.h"

namespace QmTest {

GameAtMenu::GameAtMenu(bool withLevels) {
  CopyGeneratedData(_folders.Program());
  if (withLevels) CopyGeneratedLevels(_folders.Program());
  _game = std::make_unique<HeadlessVoyage>(_folders.Program());
}

bool GameAtMenu::Start() {
  if (!_game->Start(true) || !_game->SkipToMenu()) return false;
  _game->SetCurrentProfile(L"Fox");
  _game->GetScript().GetMainMenu()->SetVisible(false);
  GameMode::ResetRunFlags();
  return true;
}

bool GameAtMenu::Restart(bool afterCrash) {
  namespace fs = std::filesystem;
  const fs::path user = LLF::ToOsPath(_game->GetUserDataFolder());
  std::map<fs::path, std::string> onDisk;
  if (afterCrash) {
    // Only regular files directly in the user folder are kept; subfolders are not saved or
    // restored.
    for (const auto& entry : fs::directory_iterator(user)) {
      if (entry.is_regular_file()) onDisk[entry.path()] = ReadBytes(entry.path().string());
    }
  }
  // The old game goes first: it puts the working folder back as it goes.
  _game.reset();
  // Rewriting after the old game's shutdown undoes what that shutdown wrote. Files that the
  // shutdown newly created stay.
  for (const auto& [path, bytes] : onDisk) WriteBytes(path.string(), bytes);
  _game = std::make_unique<HeadlessVoyage>(_folders.Program());
  return Start();
}

void GameAtMenu::Click(int x, int y) const {
  // A press and then a release, each handed straight to the shell; no move comes before them and
  // no frame follows.
  LLF::Message down(&LLF::AppWindow::GetInstance(), LLF::WMSG_BUTTON_DOWN, 1, x, y, std::wstring());
  _game->OnMessage(&down);
  LLF::Message up(&LLF::AppWindow::GetInstance(), LLF::WMSG_BUTTON_UP, 1, x, y, std::wstring());
  _game->OnMessage(&up);
}

TheZentaScript& GameAtMenu::Script() const {
  return _game->GetScript();
}

GameMode* GameAtMenu::PlayLevel(int day, int level) const {
  // The position stored here is what the menu's Play resumes. The mode is read at once after
  // FromMenu, with no further frame.
  MapFlow::SaveLevelPos(day, level);
  _game->FromMenu(ZentaMainMenu::MENU_MSG_PLAY);
  return Script().GetGameMode();
}

GameMode* GameAtMenu::PlayFromMap(size_t thumbnail) const {
  int day = -1;
  int level = -1;
  MapFlow::LoadLevelPos(day, level);
  // When a position is stored, Play would resume it instead of opening the map, so null is
  // returned.
  if (day != -1 || level != -1) return nullptr;
  TheZentaScript& script = Script();
  if (!script.GetLevelMap()) _game->FromMenu(ZentaMainMenu::MENU_MSG_PLAY);
  ZentaLevelMap* map = nullptr;
  // The map must have finished its animation and hold enough buttons: thumbnail 2 needs at least
  // 3.
  if (!_game->FramesUntil([&] {
        map = script.GetLevelMap();
        return map && map->GetState() == ZentaLevelMap::LM_STATE_ANIM_FINISHED &&
               thumbnail < map->GetLevelButtons().size();
      })) {
    return nullptr;
  }
  _game->Click(map->GetLevelButtons()[thumbnail]);
  // The level's start disposes of the map, in the frame the mode comes.
  return _game->FramesUntil([&] { return script.GetLevelMap() != map; }) ? script.GetGameMode() : nullptr;
}

void GameAtMenu::SkipMapIntro() {
  HLF::Player player;
  player.SetVar(L"stats", L"startAnimation", L"true");
  ZentaLevelMap::SetStoryShown(ZentaLevelMap::GetCurrentDay(), true, true);
}

bool SetTips(bool on) {
  // The path is followed as root, config, game/help, showTips. Any missing step returns false with
  // nothing changed, and only the loaded config document is edited.
  LLF::XmlElement* config = HLF::Game::GetInstance()->GetConfigDoc()->GetRoot()->GetChildByPath(L"config");
  LLF::XmlElement* help = config ? config->GetChildByPath(L"game/help") : nullptr;
  LLF::XmlAttribute* tips = help ? help->GetAttribute(std::wstring(L"showTips")) : nullptr;
  if (!tips) return false;
  tips->SetValue(on ? L"true" : L"false");
  return true;
}

void SaveShot(const LLF::Image& shot, const char* name) {
  // Without QM_SHOT_DIR nothing is saved. The name is appended as given, so it must carry its own
  // extension.
  if (const char* dir = std::getenv("QM_SHOT_DIR")) {
    LLF::ImagesManager::GetInstance().SaveImage(const_cast<LLF::Image*>(&shot),
                                                LLF::FromOsPath(std::string(dir) + "/" + name));
  }
}

}  // namespace QmTest
