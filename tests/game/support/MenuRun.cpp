/*
 * Starts the game on a fresh copy of the generated data and brings it past its splash to a working
 * menu, then gives short ways to reach the menu and the script, run frames, and come back from the
 * level map.
 */
#include "MenuRun.h"

#include "core/Message.h"
#include "map/ZentaLevelMap.h"

namespace QmTest {

// folders is declared before game, so its program folder exists when the game is built on it.
MenuRun::MenuRun() : game(folders.Program()) {}

bool MenuRun::Start(const std::function<void(const std::string&)>& prepare) {
  // The copy comes before prepare, so prepare can change the copied files.
  CopyGeneratedData(folders.Program());
  if (prepare) prepare(folders.Program());
  return game.Start(true) && game.SkipToMenu();
}

ZentaMainMenu& MenuRun::Menu() {
  return *game.GetScript().GetMainMenu();
}

TheZentaScript& MenuRun::Script() {
  return game.GetScript();
}

void MenuRun::Frames(int count, unsigned ms) {
  for (int i = 0; i < count; ++i) game.Frame(ms);
}

void MenuRun::FromMenu(int code) {
  game.FromMenu(code);
}

bool MenuRun::BackToMenu() {
  ZentaLevelMap* map = Script().GetLevelMap();
  if (!map) {
    return false;
  }
  LLF::Message back(map, ZentaLevelMap::LM_MSG_BACK_TO_MENU, 0, 0, 0, L"");
  Script().OnMessage(&back);
  return game.FramesUntil([&] {
    return Script().GetState() == TheZentaScript::CS_STATE_MAP_SHOWMENU && Menu().IsVisible() &&
           Menu().GetState() == HLF::MainMenu::MM_STATE_MENU;
  });
}

}  // namespace QmTest
