/*
 * Runs the game's top-level flow as a state machine: splash, main menu, level map, a level played
 * through modeHost, the screens after a level, and quitting. Messages from the window, the map,
 * the mode host, the menu and the splash pick the next state with ChangeState, and DoState
 * performs the entry work of each state. splash, mainMenu, levelMap, modeHost and the listening
 * flag are shared by all steps. Init must run first, since it installs this object as the game's
 * state machine and enters the splash state, and Release tears the same objects down.
 */
#include "flow/TheZentaScript.h"

#include <filesystem>

#include "app/AppWindow.h"
#include "builder/LevelBuilder.h"
#include "core/Log.h"
#include "core/StringUtils.h"
#include "devtools/Console.h"
#include "flow/ZentaMainMenu.h"
#include "map/MapFlow.h"
#include "map/ZentaLevelMap.h"
#include "math/Color.h"
#include "model/Control.h"
#include "model/ControlFactory.h"
#include "modes/GameMode.h"
#include "modifiers/AudioFader.h"
#include "modifiers/Fader.h"
#include "shell/Game.h"
#include "shell/SplashScreen.h"
#include "sound/SoundSystem.h"
#include "ui/StatsDialog.h"

namespace {

const wchar_t kWinLevelCommand[] = L"winlevel";
const wchar_t kAccessWord[] = L"qxv";

// True only for a non-null object that sent the message, so a splash or menu already set to null
// never matches.
bool From(const LLF::Message& msg, const LLF::Object* object) {
  return object && msg.GetSender() == object;
}

const wchar_t* StateName(int state) {
  static const wchar_t* const kNames[] = {
      L"CS_STATE_SPLASHSHOW",         L"CS_STATE_SPLASHDONE",   L"CS_STATE_MENU_SHOWMAP",
      L"CS_STATE_MAP_STARTLEVEL",     L"CS_STATE_MAP_SHOWMENU", L"CS_STATE_AFTERGAME_SHOWMAP",
      L"CS_STATE_AFTERGAME_SHOWMENU", L"CS_STATE_QUITGAME",
  };
  // Only indices 0 to 7 have names; any other value, such as 10000, gives nullptr, and DoState
  // then leaves the state to the base class.
  return state >= 0 && state < int(std::size(kNames)) ? kNames[state] : nullptr;
}

// Null when no game exists; callers pass it on unchecked only to calls that accept a missing
// layer.
HLF::Control* GameLayer() {
  HLF::Game* game = HLF::Game::GetInstance();
  return game ? game->GetGameLayer() : nullptr;
}

}  // namespace

bool TheZentaScript::Init(const std::wstring& /*argument*/) {
  HLF::Console& console = HLF::Console::GetInstance();
  // The console outlives a game object; a command already ours stays.
  if (console.GetCommand(kWinLevelCommand) != &TheZentaScript::WinLevelCommand) {
    console.AddCommand(kWinLevelCommand, &TheZentaScript::WinLevelCommand);
  }
  // Added only when no command of that name exists yet, so a handler registered elsewhere is kept.
  if (!console.GetCommand(L"buildlevel")) console.AddCommand(L"buildlevel", &LevelBuilder::BuildLevel);
  // The game's own dialogs, so layouts can name them.
  HLF::ControlFactory::GetInstance().Register(new StatsDialog(L"StatsDlgCreator"));
  if (HLF::Game* game = HLF::Game::GetInstance()) {
    // Registering here lets the static WinLevelCommand find this script through the game with
    // dynamic_cast.
    game->SetStateMachine(this);
  }
  SetState(CS_STATE_SPLASHSHOW);
  return true;
}

void TheZentaScript::WinLevelCommand(const std::wstring& line) {
  LLF::Log& log = LLF::Log::GetInstance();
  // A count of 1 means only the command word was typed, with no second parameter.
  if (HLF::Console::GetParamCount(line) == 1) {
    log.Write(L"Command winlevel use: winlevel password");
    return;
  }
  if (HLF::Console::GetParam(line, 2) != kAccessWord) {
    log.Write(L"Error: Incorrect password.");
    return;
  }
  // The running level counts as won; without a level the word changes
  // nothing.
  if (HLF::Game* game = HLF::Game::GetInstance()) {
    if (auto* script = dynamic_cast<TheZentaScript*>(game->GetStateMachine())) {
      script->modeHost.Win();
    }
  }
}

// The mode host updates first, then the splash, then the base state machine.
void TheZentaScript::Update(unsigned dt) {
  modeHost.Update(dt);
  if (splash) {
    splash->Update(dt);
  }
  HLF::StateMachine::Update(dt);
}

void TheZentaScript::DoState() {
  const wchar_t* name = StateName(_current);
  if (!name) {
    HLF::StateMachine::DoState();
    return;
  }
  // Each named state is logged before its entry work runs.
  LLF::Log::GetInstance().Write(std::wstring(L"TheZentaScript::DoState() - ") + name);
  switch (_current) {
    case CS_STATE_SPLASHSHOW:
      ShowSplash();
      break;
    case CS_STATE_SPLASHDONE:
      SplashDone();
      break;
    case CS_STATE_MENU_SHOWMAP:
      // Entered anew for the map's next day: the old map goes first.
      MapFlow::ReplaceMap(levelMap, this, GameLayer());
      if (mainMenu) {
        mainMenu->SetVisible(false);
      }
      break;
    case CS_STATE_MAP_STARTLEVEL:
      StartLevel();
      break;
    case CS_STATE_MAP_SHOWMENU:
      // The map goes first; the menu then returns with a fade on the game layer and its music is
      // not resumed.
      MapFlow::DisposeMap(levelMap);
      BackToMenu(GameLayer(), false);
      break;
    case CS_STATE_AFTERGAME_SHOWMAP:
      // Resumes the menu music that StartLevel paused before the level began.
      if (mainMenu && mainMenu->GetMusic()) {
        if (LLF::ISoundDriver* driver = LLF::SoundSystem::GetInstance().GetCurrentDriver()) {
          driver->ResumeMusic(mainMenu->GetMusic());
        }
      }
      MapFlow::ReplaceMap(levelMap, this, GameLayer());
      LLF::Log::GetInstance().Write(L"TheZentaScript::DoState() - CS_STATE_AFTERGAME_SHOWMAP / FINISHED");
      break;
    case CS_STATE_AFTERGAME_SHOWMENU:
      // The fade runs on the menu itself, and the music is resumed because a level paused it.
      BackToMenu(mainMenu, true);
      break;
    case CS_STATE_QUITGAME:
      LLF::AppWindow::GetInstance().Quit();
      break;
    default:
      break;
  }
}

void TheZentaScript::ListenToWindow(bool listen) {
  // The flag keeps the window from getting this receiver twice or losing it when it was never
  // added.
  if (listen == listening) {
    return;
  }
  listening = listen;
  LLF::AppWindow& window = LLF::AppWindow::GetInstance();
  if (listen) {
    window.AddReceiver(this);
  } else {
    window.RemoveReceiver(this);
  }
}

void TheZentaScript::ShowSplash() {
  if (HLF::Game* game = HLF::Game::GetInstance()) {
    game->SetClearSettings(true, LLF::Color(0, 0, 0, 255));
  }
  ListenToWindow(true);
  // A splash left from an earlier run is deleted before a new one is made.
  delete splash;
  splash = new HLF::SplashScreen(this);
  // The menu is made once and kept across later splash runs, so its music can start now.
  if (!mainMenu) {
    mainMenu = new ZentaMainMenu(this);
  }
  // The music list loads synchronously; on failure only a warning is logged and the flow goes on.
  if (musicLoader.SetListFromFile(L"scripts/musics.xml", L"MAIN") && musicLoader.Start(0)) {
    musicLoader.Wait();
  } else {
    LLF::Log::GetInstance().Write(
        L"Warning: TheZentaScript - the music list \"MAIN\" of scripts/musics.xml can't be loaded.");
  }
  mainMenu->PlayMenuMusic(1);
  // Started last: a splash without pictures finishes at once.
  if (!splash->SetState(HLF::SplashScreen::SPLASH_STATE_SHOW)) {
    // A splash script that cannot run must not keep the player from the
    // menu.
    ChangeState(CS_STATE_SPLASHDONE, 0);
  }
}

void TheZentaScript::SplashDone() {
  // After the splash, window messages are no longer passed on.
  ListenToWindow(false);
  delete splash;
  splash = nullptr;
  HLF::Game* game = HLF::Game::GetInstance();
  HLF::Control* layer = game ? game->GetGameLayer() : nullptr;
  if (!mainMenu || !layer) {
    return;
  }
  // The menu joins the game layer only when it has no parent, so a second pass adds no duplicate
  // child.
  if (!mainMenu->GetParent()) {
    layer->AddChild(mainMenu);
  }
  mainMenu->SetState(HLF::MainMenu::MM_STATE_INIT);
}

bool TheZentaScript::OnMessage(LLF::Message* msg) {
  if (!msg) {
    // A null message counts as handled and goes no further.
    return true;
  }
  if (From(*msg, &LLF::AppWindow::GetInstance())) {
    if (splash) {
      splash->OnMessage(msg);
    }
    return true;
  }
  if (levelMap && From(*msg, levelMap)) {
    switch (msg->GetCode()) {
      case ZentaLevelMap::LM_MSG_START_LEVEL:
        ChangeState(CS_STATE_MAP_STARTLEVEL, 0);
        break;
      case ZentaLevelMap::LM_MSG_NEXT_DAY:
        // State 2 entered anew, although it is current: a new map.
        _current = 10000;
        ChangeState(CS_STATE_MENU_SHOWMAP, 0);
        break;
      case ZentaLevelMap::LM_MSG_BACK_TO_MENU:
        ChangeState(CS_STATE_MAP_SHOWMENU, 0);
        break;
      case ZentaLevelMap::LM_MSG_DAMAGED:
        ChangeState(CS_STATE_QUITGAME, 0);
        break;
      default:
        break;
    }
    return true;
  }
  // The host's answer picks the next screen: 2 leads to the map, 0 to the menu, and any other
  // value leaves the message to the checks below.
  switch (modeHost.OnModeMessage(*msg, this)) {
    case 2:
      ChangeState(CS_STATE_AFTERGAME_SHOWMAP, 0);
      return true;
    case 0:
      ChangeState(CS_STATE_AFTERGAME_SHOWMENU, 0);
      return true;
    default:
      break;
  }
  if (From(*msg, mainMenu)) {
    if (msg->GetCode() == HLF::SM_MSG_EMPTY) {
      ChangeState(CS_STATE_QUITGAME, 0);
    } else if (msg->GetCode() == ZentaMainMenu::MENU_MSG_PLAY) {
      int day = -1;
      int level = -1;
      // Both values stay -1 unless a position was loaded; only when both are set does Play start
      // that level at once, otherwise the map is shown.
      LoadLevelPos(day, level);
      ChangeState(day != -1 && level != -1 ? CS_STATE_MAP_STARTLEVEL : CS_STATE_MENU_SHOWMAP, 0);
    }
    return true;
  }
  if (From(*msg, splash)) {
    if (msg->GetCode() == HLF::SM_MSG_EMPTY) {
      ChangeState(CS_STATE_SPLASHDONE, 0);
    }
    return true;
  }
  return HLF::StateMachine::OnMessage(msg);
}

void TheZentaScript::StartLevel() {
  if (mainMenu && mainMenu->GetMusic()) {
    if (LLF::ISoundDriver* driver = LLF::SoundSystem::GetInstance().GetCurrentDriver()) {
      driver->PauseMusic(mainMenu->GetMusic());
    }
  }
  const LevelInfo info = MapFlow::ChooseLevel(levelMap);
  // Created before the level starts, so faults reported while it loads are caught by this watch.
  LLF::FileFaultWatch watch;
  const bool started = modeHost.StartLevel(info, this);
  if (mainMenu) {
    mainMenu->SetVisible(false);
  }
  // The map is disposed whether or not the level started.
  MapFlow::DisposeMap(levelMap);
  if (!started) {
    // Logged by the host: an unknown type or a level that did not load.
    // The player reads which file is damaged, then goes on as after a
    // level, to the map, instead of facing a screen with nothing on it.
    // The level's own file when no reader reported one: the map named it.
    const std::wstring levelFile = info.folder + L"level.xml";
    std::error_code missing;
    // The reason depends on whether the level file exists on disk.
    LLF::FileFaultWatch::Fault fault{levelFile,
                                     std::filesystem::is_regular_file(LLF::ToOsPath(levelFile), missing)
                                         ? L"the game cannot play the level it holds"
                                         : L"it is missing"};
    if (watch.HasFault()) {
      // A fault reported by a reader names the file more exactly and replaces the guess.
      fault = LLF::FileFaultWatch::Fault{watch.GetFile(), watch.GetReason()};
    } else if (info.folder.empty() && info.name.empty()) {
      // With no folder and no name the map chose no level, so the levels file is the one named.
      fault.file = ZentaLevelMap::kLevelsFile;
    }
    // Closing the notice leads to the map, as after a finished level.
    damagedNotice.Show(fault.file, fault.reason, [this] { ChangeState(CS_STATE_AFTERGAME_SHOWMAP, 0); });
  }
}

void TheZentaScript::BackToMenu(HLF::Control* fadeOwner, bool resumeMusic) {
  if (!mainMenu) {
    return;
  }
  mainMenu->SetVisible(true);
  mainMenu->ChangeState(HLF::MainMenu::MM_STATE_MENU, 0);
  if (fadeOwner) {
    // The fade falls over 1000 on the given owner; a null owner shows the menu with no fade.
    fadeOwner->AddAndStartModifier(new HLF::Fader(nullptr, nullptr, nullptr, HLF::Fader::FADE_FALL, 1000, 0),
                                   true);
  }
  mainMenu->ShowColumns(true);
  mainMenu->RestartBackgroundScroll();
  LLF::Music* music = mainMenu->GetMusic();
  if (!music) {
    return;
  }
  if (resumeMusic) {
    if (LLF::ISoundDriver* driver = LLF::SoundSystem::GetInstance().GetCurrentDriver()) {
      driver->ResumeMusic(music);
    }
  }
  if (HLF::Control* layer = GameLayer()) {
    // The music fades in over 1000 on the game layer, whether or not it was resumed.
    layer->AddAndStartModifier(new HLF::AudioFader(music, nullptr, nullptr, 1, 1000, 0), true);
  }
}

void TheZentaScript::SaveLevelPos(int day, int level) {
  MapFlow::SaveLevelPos(day, level);
}

void TheZentaScript::LoadLevelPos(int& day, int& level) {
  MapFlow::LoadLevelPos(day, level);
}

void TheZentaScript::Release() {
  // Listening stops and the mode host is released before the map, the splash and the menu are
  // freed.
  ListenToWindow(false);
  modeHost.Release();
  MapFlow::DisposeMap(levelMap);
  delete splash;
  splash = nullptr;
  if (mainMenu) {
    if (HLF::Control* parent = mainMenu->GetParent()) {
      // An attached menu is removed through its parent with true; one without a parent is deleted
      // here.
      parent->RemoveChild(mainMenu, true);
    } else {
      delete mainMenu;
    }
    mainMenu = nullptr;
  }
  // Music assets are unloaded last, after the menu that played them is gone.
  musicLoader.UnloadAssets();
}

void TheZentaScript::Render(LLF::IRenderSystem* /*rs*/) {}

GameMode* TheZentaScript::GetGameMode() {
  return modeHost.GetMode();
}

bool TheZentaScript::SaveRunningLevel() {
  return modeHost.SaveRunningLevel();
}

bool TheZentaScript::ShowNotice(HLF::PlayerNotices& notices) {
  HLF::Game* game = HLF::Game::GetInstance();
  HLF::Control* layer = GameLayer();
  // No notice while there is no game or layer, or while the damaged-file notice is open.
  if (!game || !layer || damagedNotice.IsOpen()) {
    return false;
  }
  const std::wstring title = game->GetName();
  if (GameMode* mode = GetGameMode()) {
    // During a level a notice appears only while the mode is playing, and the mode is held until
    // the notice closes.
    if (!mode->IsPlaying()) {
      return false;
    }
    mode->HoldForNotice(true);
    // The mode is looked up again: it is the script's, not the notice's.
    const bool shown = notices.ShowNext(layer, title, [this] {
      if (GameMode* running = GetGameMode()) {
        running->HoldForNotice(false);
      }
    });
    if (!shown) {
      // When nothing was shown the hold is lifted at once, since the close callback will not run.
      mode->HoldForNotice(false);
    }
    return shown;
  }
  const auto takesClicks = [](const HLF::Control* control) { return control && control->IsEnabled(); };
  if (levelMap) {
    // The day's page in place and working (a damaged page has its buttons
    // off).
    const bool working = levelMap->GetState() == ZentaLevelMap::LM_STATE_ANIM_FINISHED &&
                         levelMap->GetPage() && !levelMap->GetStoryPage() &&
                         (takesClicks(levelMap->GetBackButton()) || takesClicks(levelMap->GetPlayButton()));
    // Notices show on the map only after its animation has finished, with no story page open and
    // one of its buttons enabled.
    return working && notices.ShowNext(layer, title, nullptr);
  }
  // Its buttons are off while a dialog of its own is open.
  const bool menuWorks = mainMenu && mainMenu->IsVisible() &&
                         mainMenu->GetState() == HLF::MainMenu::MM_STATE_MENU &&
                         takesClicks(mainMenu->GetPlayButton());
  // With no mode and no map, the visible menu must be in its menu state with Play enabled.
  return menuWorks && notices.ShowNext(layer, title, nullptr);
}
