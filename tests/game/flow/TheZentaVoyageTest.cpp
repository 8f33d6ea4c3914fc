// The game's application object and its top-level script, run headless on a
// copy of the generated data folder: the splash, then the menu with its
// music and its scene; the script's reactions to its scenes; the resume
// position; the "winlevel" command; shutdown releases the script before
// the shell.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "HeadlessVoyage.h"
#include "MenuRun.h"
#include "ProbeMode.h"
#include "SoundTestDoubles.h"
#include "TempFolders.h"
#include "app/AppWindow.h"
#include "app/InputCodes.h"
#include "core/StringUtils.h"
#include "devtools/Console.h"
#include "dialogs/Dialog.h"
#include "flow/ZentaMainMenu.h"
#include "font/FontsManager.h"
#include "image/ImagesManager.h"
#include "map/ZentaLevelMap.h"
#include "model/Control.h"
#include "modes/GameMode.h"
#include "shell/Player.h"
#include "shell/SplashScreen.h"
#include "sound/SoundSystem.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/StaticImage.h"

namespace QmTest {
namespace {

namespace fs = std::filesystem;

// Only the game object is constructed here, with no Start: its names and version are already set,
// and the user-data folder is the temporary user folder followed by the vendor and game names,
// ending in a slash. With no level running the game can close, and the script has no game mode.
TEST(TheZentaVoyageTest, NamesTheGameItsVersionAndItsFolders) {
  TempFolders folders;
  HeadlessVoyage game(folders.Program());
  EXPECT_EQ(game.GetName(), L"The Quillmarsh - Zenta");
  EXPECT_EQ(game.GetVendor(), L"Brenvik");
  EXPECT_EQ(game.GetVersion(), L"1.454 date Thu Oct 15 18:56:26 2009");
  EXPECT_FALSE(game.GetDescription().empty());
  EXPECT_EQ(LLF::ToOsPath(game.GetUserDataFolder()), folders.User() + "/Brenvik/The Quillmarsh - Zenta/");
  EXPECT_TRUE(game.CanClose());
  EXPECT_EQ(game.GetScript().GetGameMode(), nullptr);
}

// Reads every line held by the console's single instance, so any line logged earlier in the
// process is checked too, not only the current test's. A line fails if it contains "Error" or
// "Warning".
void ExpectNoErrorLines() {
  for (const std::wstring& line : HLF::Console::GetInstance().GetLines()) {
    EXPECT_EQ(line.find(L"Error"), std::wstring::npos) << LLF::WideToAnsi(line);
    EXPECT_EQ(line.find(L"Warning"), std::wstring::npos) << LLF::WideToAnsi(line);
  }
}

// Start(true) leaves the script in its splash state with the main menu already built but
// unparented. SkipToMenu then finishes the splash and puts the menu on the game layer.
TEST(TheZentaVoyageTest, TheSplashThenTheMenuWithItsMusic) {
  TempFolders folders;
  CopyGeneratedData(folders.Program());
  HeadlessVoyage game(folders.Program());
  ASSERT_TRUE(game.Start(true));
  TheZentaScript& script = game.GetScript();
  EXPECT_EQ(game.GetStateMachine(), &script);
  EXPECT_EQ(script.GetState(), TheZentaScript::CS_STATE_SPLASHSHOW);
  EXPECT_EQ(game.LogCount(L"TheZentaScript::DoState() - CS_STATE_SPLASHSHOW"), 1);
  ASSERT_NE(script.GetSplash(), nullptr);
  ASSERT_NE(script.GetMainMenu(), nullptr);
  EXPECT_EQ(script.GetMainMenu()->GetParent(), nullptr) << "not on screen before the splash is done";
  EXPECT_NE(script.GetMainMenu()->GetMusic(), nullptr);
  EXPECT_EQ(script.GetMainMenu()->GetMusic(), LLF::SoundSystem::GetInstance().GetMusic(L"menu_music"));
  EXPECT_NE(LLF::SoundSystem::GetInstance().GetMusic(L"map_music"), nullptr) << "the list MAIN, whole";

  ASSERT_TRUE(game.SkipToMenu());
  EXPECT_EQ(script.GetSplash(), nullptr);
  ZentaMainMenu* menu = script.GetMainMenu();
  EXPECT_EQ(menu->GetParent(), game.GetGameLayer());
  // Once the splash is released, the menu is the game layer's only child.
  EXPECT_EQ(game.GetGameLayer()->GetChildsCount(), 1) << "the splash picture has gone";
  EXPECT_EQ(menu->GetName(), L"MainMenu");
  EXPECT_FALSE(menu->IsRenderable());
  // The scene: band, lower background, columns in the menu; the scroll
  // with its four buttons in order, the welcome and the logo on the lower
  // background.
  ASSERT_NE(menu->GetBackgroundTop(), nullptr);
  EXPECT_EQ(menu->GetBackgroundTop()->GetImage(),
            LLF::ImagesManager::GetInstance().FindResource(L"menu_bg_top"));
  ASSERT_NE(menu->GetBackgroundBottom(), nullptr);
  EXPECT_EQ(menu->GetBackgroundBottom()->GetPosition(), LLF::Vector2(0, 88));
  ASSERT_NE(menu->GetColumnLeft(), nullptr);
  // Checked right after SkipToMenu, the left column is already at x 0, so its slide-in effect has
  // finished by then.
  EXPECT_EQ(menu->GetColumnLeft()->GetPosition(), LLF::Vector2(0, 0)) << "moved in by its effect";
  EXPECT_EQ(menu->GetColumnRight()->GetPosition(), LLF::Vector2(736, 0));
  HLF::Control* scroll = menu->GetScroll();
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(scroll->GetParent(), menu->GetBackgroundBottom());
  // The scroll is centred on x 400 of the lower background: a scroll 300 px wide would sit at x
  // 250, y 100.
  EXPECT_EQ(scroll->GetPosition(), LLF::Vector2(400 - scroll->GetSize().x / 2, 100));
  ASSERT_EQ(scroll->GetChildsCount(), 4);
  EXPECT_EQ(scroll->GetChild(0), menu->GetPlayButton());
  EXPECT_EQ(scroll->GetChild(1), menu->GetGalleryButton());
  EXPECT_EQ(scroll->GetChild(2), menu->GetOptionsButton());
  EXPECT_EQ(scroll->GetChild(3), menu->GetQuitButton());
  EXPECT_EQ(menu->GetWelcomeLabel()->GetParent(), menu->GetBackgroundBottom());
  ASSERT_NE(menu->GetLogo(), nullptr);
  EXPECT_EQ(menu->GetLogo()->GetParent(), menu->GetBackgroundBottom());
  EXPECT_EQ(menu->GetLogo()->GetPosition().y, -50);
  for (HLF::Control* control : {menu->GetPlayButton(), menu->GetGalleryButton(), menu->GetOptionsButton(),
                                menu->GetQuitButton(), menu->GetWelcomeLabel()}) {
    EXPECT_TRUE(control->IsEnabled());
  }
  EXPECT_EQ(static_cast<HLF::Label*>(menu->GetWelcomeLabel())->GetFullText(),
            L"Welcome! Click here to choose a player.");
  // clear starts true, so the expectation below passes only if GetClearSettings writes false.
  bool clear = true;
  LLF::Color colour;
  game.GetClearSettings(clear, colour);
  EXPECT_FALSE(clear) << "the white screen of the load ends when the menu opens";
  EXPECT_EQ(game.LogCount(L"ZentaMainMenu::DoState() - MM_STATE_INIT"), 1);
  EXPECT_EQ(game.LogCount(L"ZentaMainMenu::DoState() - MM_STATE_MENU"), 1);
  // Runs last so that the whole start-up, splash to menu, is checked for error and warning lines.
  ExpectNoErrorLines();
}

// Stores a progress state such as "complete" under the day's progress path, keyed by the level's
// name from the level table rather than by its index.
void SetProgress(int day, int level, const wchar_t* state) {
  HLF::Player player;
  player.SetVar(ZentaLevelMap::DayProgressPath(day), ZentaLevelMap::GetLevelInfo(day, level).name, state);
}

// The menu's messages decide the script's next state; a resume position
// whose level is complete is cleared and Play heads for the map.
TEST(TheZentaScriptTest, TheMenusMessagesAndTheResumePosition) {
  // MenuRun brings the game to a working menu. FromMenu(code) then hands the script a menu result:
  // in these cases 2 is Play, 0 is Quit, and 5 changes nothing.
  MenuRun run;
  ASSERT_TRUE(run.Start());
  run.game.SetCurrentProfile(L"Fox");
  TheZentaScript& script = run.Script();

  // storedDay and storedLevel are what the "stats" variables must read after the menu's message;
  // -1 and -1 mean no resume position.
  struct Case {
    const char* what;
    int day, level;
    const wchar_t* progress;  // of that level, or null
    int code;
    int state;
    int storedDay, storedLevel;
  } cases[] = {
      {"another code changes nothing", -1, -1, nullptr, 5, TheZentaScript::CS_STATE_SPLASHDONE, -1, -1},
      {"play without a resume position", -1, -1, nullptr, 2, TheZentaScript::CS_STATE_MENU_SHOWMAP, -1, -1},
      {"play with a completed level", 0, 1, L"complete", 2, TheZentaScript::CS_STATE_MENU_SHOWMAP, -1, -1},
      // The level starts at once; no play mode takes its type yet, so the
      // start is logged, the position cleared and the map comes back.
      {"play with an unfinished level", 1, 0, L"incomplete", 2, TheZentaScript::CS_STATE_MAP_STARTLEVEL, -1,
       -1},
  };
  // Each case resets the script to SPLASHDONE and writes its own position and progress first, so
  // no case inherits the state of the one before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    script.SetState(TheZentaScript::CS_STATE_SPLASHDONE);
    script.SaveLevelPos(c.day, c.level);
    if (c.progress) SetProgress(c.day, c.level, c.progress);
    run.FromMenu(c.code);
    EXPECT_EQ(script.GetState(), c.state);
    HLF::Player player;
    std::wstring day, level;
    ASSERT_TRUE(player.GetVar(L"stats", L"playDay", day));
    ASSERT_TRUE(player.GetVar(L"stats", L"playLev", level));
    EXPECT_EQ(day, std::to_wstring(c.storedDay));
    EXPECT_EQ(level, std::to_wstring(c.storedLevel));
  }
  // Of all the cases, only the unfinished level reaches the level's start, so the log holds
  // exactly one start.
  EXPECT_EQ(run.game.LogCount(L"TheZentaScript::DoState() - CS_STATE_MAP_STARTLEVEL"), 1);
  EXPECT_FALSE(run.Menu().IsVisible()) << "hidden for the map";

  // Code 0 from the menu takes the script to its quit state.
  run.FromMenu(0);
  EXPECT_EQ(script.GetState(), TheZentaScript::CS_STATE_QUITGAME);
  EXPECT_EQ(run.game.LogCount(L"TheZentaScript::DoState() - CS_STATE_QUITGAME"), 1);
}

// Play and the level's start read the stored position alike: a text that
// is no number, a number past any list, or one that names no level of the
// list, is none, and Play heads for the map.
TEST(TheZentaScriptTest, AStoredPositionThatNamesNoLevelIsNone) {
  // The cases cover negatives, numbers past the int range (99999999999, 1e308), non-numbers
  // ("nan", "inf", "x", an empty text) and in-range numbers that name no level (day 40, level 12).
  // Each one must send Play to the map and read back as -1, -1.
  MenuRun run;
  ASSERT_TRUE(run.Start());
  run.game.SetCurrentProfile(L"Fox");
  TheZentaScript& script = run.Script();
  const struct {
    const wchar_t* day;
    const wchar_t* level;
  } cases[] = {{L"-7", L"0"},    {L"0", L"-3"},          {L"2147483647", L"0"}, {L"0", L"99999999999"},
               {L"1e308", L"0"}, {L"-2147483648", L"0"}, {L"nan", L"0"},        {L"0", L"inf"},
               {L"1", L"x"},     {L"40", L"0"},          {L"0", L"12"},         {L"", L"0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(LLF::WideToAnsi(std::wstring(c.day) + L"/" + c.level));
    script.SetState(TheZentaScript::CS_STATE_SPLASHDONE);
    HLF::Player player;
    player.SetVar(L"stats", L"playDay", c.day);
    player.SetVar(L"stats", L"playLev", c.level);
    // Log counts are cumulative, so the count taken before each case isolates that case's starts.
    const int starts = run.game.LogCount(L"CS_STATE_MAP_STARTLEVEL");
    run.FromMenu(2);
    EXPECT_EQ(script.GetState(), TheZentaScript::CS_STATE_MENU_SHOWMAP);
    EXPECT_EQ(run.game.LogCount(L"CS_STATE_MAP_STARTLEVEL"), starts);
    // Both start at 0, so reading -1 proves that LoadLevelPos wrote them.
    int day = 0;
    int level = 0;
    script.LoadLevelPos(day, level);
    EXPECT_EQ(day, -1);
    EXPECT_EQ(level, -1);
  }
  // No case reaches a level's start, so no unknown-type error is logged.
  EXPECT_EQ(run.game.LogCount(L"Unknown level type"), 0);
}

TEST(TheZentaScriptTest, TheSplashsMessagesAndTheWindowsInput) {
  TempFolders folders;
  CopyGeneratedData(folders.Program());
  HeadlessVoyage game(folders.Program());
  ASSERT_TRUE(game.Start(true));
  TheZentaScript& script = game.GetScript();
  HLF::SplashScreen* splash = script.GetSplash();
  ASSERT_NE(splash, nullptr);
  // Window input reaches the splash while it runs.
  LLF::Message key(&LLF::AppWindow::GetInstance(), LLF::WMSG_KEY_UP, LLF::KEY_SPACE, 0, 0, L"Space");
  script.OnMessage(&key);
  EXPECT_EQ(game.LogCount(L"SplashScreen - key up or mouse up message received. Key string: Space"), 1);
  // A splash message with code 7 leaves the splash showing; the one with SM_MSG_EMPTY that follows
  // ends it.
  LLF::Message other(splash, 7, 0, 0, 0, L"");
  script.OnMessage(&other);
  // The script acts on the message in the next frame, not inside OnMessage.
  game.Frame(16);
  EXPECT_EQ(script.GetState(), TheZentaScript::CS_STATE_SPLASHSHOW);
  LLF::Message done(splash, HLF::SM_MSG_EMPTY, 0, 0, 0, L"");
  script.OnMessage(&done);
  game.Frame(16);
  EXPECT_EQ(script.GetState(), TheZentaScript::CS_STATE_SPLASHDONE);
  EXPECT_EQ(script.GetSplash(), nullptr);
  // The window is no longer heard.
  script.OnMessage(&key);
  EXPECT_EQ(game.LogCount(L"SplashScreen - key up"), 1);
  EXPECT_EQ(script.GetMainMenu()->GetParent(), game.GetGameLayer());
}

// The handler is taken from the console and called directly with whole command lines. By the
// cases: the bare command prints its usage; a word in the wrong case or cut short is refused; the
// right word followed by an extra argument, or with leading spaces, is neither refused nor
// answered with usage.
TEST(TheZentaScriptTest, WinLevelAsksForTheAccessWord) {
  TempFolders folders;
  CopyGeneratedData(folders.Program());
  HeadlessVoyage game(folders.Program());
  ASSERT_TRUE(game.Start(false));
  HLF::Console& console = HLF::Console::GetInstance();
  HLF::Console::CommandHandler winlevel = console.GetCommand(L"winlevel");
  ASSERT_NE(winlevel, nullptr);
  struct Case {
    const wchar_t* line;
    int usage;
    int refused;
  } cases[] = {
      {L"winlevel", 1, 0},           {L"winlevel QXV", 0, 1},     {L"winlevel qx", 0, 1},
      {L"winlevel qxv extra", 0, 0}, {L"  winlevel   qxv", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(LLF::WideToAnsi(c.line));
    // Clearing the console before each case makes the counts belong to that case alone.
    console.ClearLines();
    winlevel(c.line);
    EXPECT_EQ(game.LogCount(L"Command winlevel use: winlevel password"), c.usage);
    EXPECT_EQ(game.LogCount(L"Error: Incorrect password."), c.refused);
  }
  // A second game in the same process keeps the one command, silently.
  game.Stop();
  // After Stop, a second game in the same process registers the command again. The console must
  // still return the identical handler and log no line mentioning it.
  HeadlessVoyage again(folders.Program());
  ASSERT_TRUE(again.Start(false));
  EXPECT_EQ(console.GetCommand(L"winlevel"), winlevel);
  EXPECT_EQ(again.LogCount(L"winlevel"), 0);
}

// A driver that counts what the script asks of the menu's music.
class RecordingDriver : public SoundTestDoubles::FakeDriver {
 public:
  // ResumeMusic records each music it is asked to resume and reports success. resumed is public so
  // tests can read and clear it.
  RecordingDriver() : FakeDriver(true, true) {}
  bool ResumeMusic(LLF::Music* music) override {
    resumed.push_back(music);
    return true;
  }
  std::vector<const LLF::Music*> resumed;
};

TEST(TheZentaVoyageTest, ReactivationRestartsTheBandAndResumesTheMusic) {
  MenuRun run;
  ASSERT_TRUE(run.Start());
  HLF::StaticImage* band = run.Menu().GetBackgroundTop();
  ASSERT_NE(band, nullptr);
  const float start = band->GetPosition().x;
  for (int i = 0; i < 50; ++i) run.game.Frame(100);
  EXPECT_NEAR(band->GetPosition().x - start, 102.4f, 2.0f) << "the band moves 1024 px in 50 s";

  LLF::SoundSystem& sound = LLF::SoundSystem::GetInstance();
  // Finds the index of the current driver so it can be restored; the loop relies on that driver
  // being registered.
  unsigned previous = 0;
  while (sound.GetDriver(previous) != sound.GetCurrentDriver()) ++previous;
  RecordingDriver driver;
  ASSERT_TRUE(sound.RegisterDriver(&driver));
  // The driver just registered is the last one, so its index is the count minus one.
  ASSERT_TRUE(sound.SetCurrentDriver(sound.GetDriversCount() - 1));
  run.game.OnActivate();
  // Frame(0) applies the band's restart without advancing time, so the band stands exactly at its
  // start, -1024.
  run.game.Frame(0);
  EXPECT_EQ(band->GetPosition().x, -1024);
  ASSERT_EQ(driver.resumed.size(), 1u);
  EXPECT_EQ(driver.resumed[0], run.Menu().GetMusic());
  // Not during the splash or after Quit.
  run.Script().SetState(TheZentaScript::CS_STATE_QUITGAME);
  run.game.OnActivate();
  EXPECT_EQ(driver.resumed.size(), 1u);
  // The previous driver is made current again before the recording one is unregistered.
  sound.SetCurrentDriver(previous);
  sound.UnregisterDriver(&driver);

  // The band's own end starts it again from the left.
  for (int i = 0; i < 499; ++i) run.game.Frame(100);
  EXPECT_GT(band->GetPosition().x, -10);
  for (int i = 0; i < 3; ++i) run.game.Frame(100);
  EXPECT_LT(band->GetPosition().x, -1024 + 25);
}

// The window coming back restarts the menu's band and resumes its music in
// the script's states that show the menu or the map (1, 2, 4, 5, 6), and
// does neither during the splash, in a level or after Quit; each state
// reached the way a player reaches it.
TEST(TheZentaVoyageTest, ReactivationInEveryStateOfTheScript) {
  TempFolders folders;
  CopyGeneratedData(folders.Program());
  // The first level of day 1 is retyped and the probe mode registered before Start, so a level
  // clicked on the map can run.
  ASSERT_TRUE(RetypeLevel(folders.Program(), "d1_jigsaw", "probe"));
  ProbeMode::Register();
  GameMode::ResetRunFlags();
  HeadlessVoyage game(folders.Program());
  ASSERT_TRUE(game.Start(true));
  TheZentaScript& script = game.GetScript();

  LLF::SoundSystem& sound = LLF::SoundSystem::GetInstance();
  unsigned previous = 0;
  while (sound.GetDriver(previous) != sound.GetCurrentDriver()) ++previous;
  RecordingDriver driver;
  ASSERT_TRUE(sound.RegisterDriver(&driver));

  // Activates the window in the script's state; whether the menu's music
  // was resumed and its band started again from the left.
  auto activate = [&](int state) {
    // Before each activation the band is set to x -500, so finding it at -1024 afterwards proves a
    // restart. The record is cleared, and the recording driver is made current only around
    // OnActivate.
    SCOPED_TRACE(testing::Message() << "state " << state);
    ASSERT_EQ(script.GetState(), state);
    // The states in which the menu or the map is on screen; all others must resume nothing.
    const bool shows = state == TheZentaScript::CS_STATE_SPLASHDONE ||
                       state == TheZentaScript::CS_STATE_MENU_SHOWMAP ||
                       state == TheZentaScript::CS_STATE_MAP_SHOWMENU ||
                       state == TheZentaScript::CS_STATE_AFTERGAME_SHOWMAP ||
                       state == TheZentaScript::CS_STATE_AFTERGAME_SHOWMENU;
    HLF::StaticImage* band = script.GetMainMenu()->GetBackgroundTop();
    // The band can be absent in some states; when shows is true, the assertion below requires it.
    if (band) band->SetPosition(LLF::Vector2(-500, band->GetPosition().y));
    driver.resumed.clear();
    // The recording driver stands in for the activation only.
    ASSERT_TRUE(sound.SetCurrentDriver(sound.GetDriversCount() - 1));
    game.OnActivate();
    sound.SetCurrentDriver(previous);
    ASSERT_EQ(driver.resumed.size(), shows ? 1u : 0u);
    if (shows) {
      EXPECT_EQ(driver.resumed[0], script.GetMainMenu()->GetMusic());
      ASSERT_NE(band, nullptr);
      game.Frame(0);
      EXPECT_EQ(band->GetPosition().x, -1024);
    }
  };
  // Null whenever the script has no game mode, or one that is not the probe mode.
  auto level = [&] { return dynamic_cast<ProbeMode*>(script.GetGameMode()); };
  // Waits for the map's day page with its level buttons, clicks day 1's first level, and waits
  // until that level's clock starts.
  auto startLevel = [&] {
    ZentaLevelMap* map = nullptr;
    ASSERT_TRUE(game.FramesUntil([&] {
      map = script.GetLevelMap();
      return map && map->GetState() == ZentaLevelMap::LM_STATE_ANIM_FINISHED &&
             !map->GetLevelButtons().empty();
    }));
    game.Click(map->GetLevelButtons()[0]);
    ASSERT_TRUE(
        game.FramesUntil([&] { return level() && level()->GetState() == GameMode::GM_STATE_STARTTIMER; }));
  };

  // Each state is reached in a player's order: splash, menu, map, level, map after the level, menu
  // from the map's Back, menu from the level's game menu, then quit.
  activate(TheZentaScript::CS_STATE_SPLASHSHOW);
  ASSERT_TRUE(game.SkipToMenu());
  activate(TheZentaScript::CS_STATE_SPLASHDONE);
  game.SetCurrentProfile(L"Fox");
  ZentaLevelMap::SetEasyMode(false);
  HLF::Player().SetVar(L"stats", L"startAnimation", L"true");
  ZentaLevelMap::SetStoryShown(0, true, true);
  ASSERT_TRUE(game.PlayToMap());
  activate(TheZentaScript::CS_STATE_MENU_SHOWMAP);
  startLevel();
  activate(TheZentaScript::CS_STATE_MAP_STARTLEVEL);
  game.Click(level()->GetMapButton());
  ASSERT_TRUE(game.FramesUntil([&] { return !level() && script.GetLevelMap(); }));
  activate(TheZentaScript::CS_STATE_AFTERGAME_SHOWMAP);
  // The map's Back, its code 0.
  ASSERT_TRUE(game.FramesUntil(
      [&] { return script.GetLevelMap()->GetState() == ZentaLevelMap::LM_STATE_ANIM_FINISHED; }));
  // Back is clicked only once the map's animation has finished, because the map takes no clicks
  // before then.
  game.Click(script.GetLevelMap()->GetBackButton());
  ASSERT_TRUE(game.FramesUntil([&] { return script.GetState() == TheZentaScript::CS_STATE_MAP_SHOWMENU; }));
  activate(TheZentaScript::CS_STATE_MAP_SHOWMENU);
  ASSERT_TRUE(game.PlayToMap());
  startLevel();
  game.Click(level()->GetMenuButton());
  ASSERT_NE(level()->GetGameMenu(), nullptr);
  // The game menu's main-menu button is clicked through OnClick on the button itself, found by its
  // name.
  static_cast<HLF::Button*>(level()->GetGameMenu()->GetChildByName(L"MainMenuButton"))
      ->OnClick(LLF::Message());
  ASSERT_TRUE(
      game.FramesUntil([&] { return script.GetState() == TheZentaScript::CS_STATE_AFTERGAME_SHOWMENU; }));
  activate(TheZentaScript::CS_STATE_AFTERGAME_SHOWMENU);
  ASSERT_TRUE(
      game.FramesUntil([&] { return script.GetMainMenu()->GetState() == HLF::MainMenu::MM_STATE_MENU; }));
  // Quit is pressed only once the menu has reached its menu state after returning from the level.
  static_cast<HLF::Button*>(script.GetMainMenu()->GetQuitButton())->OnClick(LLF::Message());
  ASSERT_TRUE(game.FramesUntil([&] { return script.GetState() == TheZentaScript::CS_STATE_QUITGAME; }));
  activate(TheZentaScript::CS_STATE_QUITGAME);

  // The recording driver is unregistered before Stop; it lives on this test's stack.
  sound.UnregisterDriver(&driver);
  game.Stop();
  ProbeMode::Unregister();
}

// Covers shutdown both during the splash and after the menu is built. Either way, Stop must clear
// the state machine, the splash and the menu, unload the menu's image and music, and leave the
// config and profiles files on disk.
TEST(TheZentaVoyageTest, ShutdownReleasesTheScriptBeforeTheShell) {
  // Stopped during the splash, and once the menu is built.
  for (const bool waitForMenu : {false, true}) {
    SCOPED_TRACE(waitForMenu ? "menu shown" : "during the splash");
    TempFolders folders;
    CopyGeneratedData(folders.Program());
    HeadlessVoyage game(folders.Program());
    ASSERT_TRUE(game.Start(true));
    TheZentaScript& script = game.GetScript();
    if (waitForMenu) {
      ASSERT_TRUE(game.SkipToMenu());
      // The background image is confirmed loaded, so its absence after Stop shows that shutdown
      // released it.
      ASSERT_NE(LLF::ImagesManager::GetInstance().FindResource(L"menu_bg_top"), nullptr);
    }
    game.Stop();
    EXPECT_EQ(game.GetStateMachine(), nullptr);
    EXPECT_EQ(script.GetSplash(), nullptr);
    EXPECT_EQ(script.GetMainMenu(), nullptr);
    EXPECT_EQ(LLF::ImagesManager::GetInstance().FindResource(L"menu_bg_top"), nullptr);
    EXPECT_EQ(LLF::SoundSystem::GetInstance().GetMusic(L"menu_music"), nullptr);
    // The config and profiles files exist after Stop, whether or not the menu was reached.
    EXPECT_TRUE(fs::exists(LLF::ToOsPath(game.GetConfigPath())));
    EXPECT_TRUE(fs::exists(LLF::ToOsPath(game.GetProfilesPath())));
  }
}

}  // namespace
}  // namespace QmTest
