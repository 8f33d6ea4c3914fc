// The level map as a scene of the game itself: the game started past its
// splash on a copy of the generated data (or small fixtures laid over it),
// its own script opening the map from the menu's Play and answering the
// map's codes (a level on code 2, the next day's map on code 3, the menu on
// code 0), frames stepped on the manual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "ExtremeNumbers.h"
#include "FileBytes.h"
#include "FrameDriver.h"
#include "HeadlessVoyage.h"
#include "MenuRun.h"
#include "ProbeMode.h"
#include "ProfileVars.h"
#include "TestEnv.h"
#include "core/StringUtils.h"
#include "devtools/Console.h"
#include "dialogs/Dialog.h"
#include "flow/TheZentaScript.h"
#include "flow/ZentaMainMenu.h"
#include "image/ImagesManager.h"
#include "map/MapFlow.h"
#include "map/WallpaperMask.h"
#include "map/ZentaLevelMap.h"
#include "model/GameServices.h"
#include "modes/GameMode.h"
#include "shell/Player.h"
#include "widgets/Button.h"

namespace {

using QmTest::HeadlessVoyage;
using QmTest::ProfileVar;
using QmTest::SetProfileVar;
using Map = ZentaLevelMap;
using Script = TheZentaScript;

const char kBom[] = "\xEF\xBB\xBF";

std::string LevelsXml(const std::string& days) {
  return std::string(kBom) + "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gamelevels>\n" + days +
         "</gamelevels>\n";
}

std::string Level(int n, const char* name, int group, const char* type = "jigsaw") {
  return "    <level" + std::to_string(n) + " folder=\"levels/" + name + "/\" name=\"" + name + "\" type=\"" +
         type + "\" musicAsset=\"LEVMUSIC_A\" group=\"" + std::to_string(group) + "\"/>\n";
}

// The log lines written since it was made, as the game's console (which
// the log echoes to) holds them.
class LogSince {
 public:
  LogSince() : from(HLF::Console::GetInstance().GetLines().size()) {}
  std::vector<std::wstring> Lines() const {
    std::vector<std::wstring> lines = HLF::Console::GetInstance().GetLines();
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())));
    return lines;
  }
  int Count(const std::wstring& text) const {
    int count = 0;
    for (const std::wstring& line : Lines()) count += line.find(text) != std::wstring::npos;
    return count;
  }

 private:
  size_t from;
};

class LevelMapSceneTest : public ::testing::Test {
 protected:
  void TearDown() override { QmTest::ProbeMode::Unregister(); }

  // The game past its splash with the player current; prepare runs on the
  // program folder before the start. The easy-mode question is answered
  // (normal) unless asked is set.
  void Start(const std::function<void(const std::string&)>& prepare = nullptr, bool asked = false) {
    ASSERT_TRUE(run.Start(prepare));
    run.game.SetCurrentProfile(L"Ann");
    if (!asked) ZentaLevelMap::SetEasyMode(false);
  }

  // A map layout whose day 1 has thumbnails t1..tN, buttons b1..bN (with
  // their numbers as text when numbered).
  void WriteDayOneThumbnails(int count, bool numbered) {
    std::string thumbs;
    for (int i = 1; i <= count; ++i) {
      thumbs += "<control name=\"t" + std::to_string(i) + "\" renderable=\"false\"><button name=\"b" +
                std::to_string(i) + "\"" + (numbered ? " text=\"" + std::to_string(i) + "\"" : "") +
                "/></control>";
    }
    run.folders.WriteProgramFile(
        "scripts/dialogs/levelsmap.xml",
        std::string(kBom) +
            "<levelsmap><staticimage name=\"genericBackground\"><staticimage name=\"dayNum\"/>"
            "<button name=\"backButton\"/><button name=\"playButton\"/></staticimage>"
            "<day1><control name=\"maplevelthumbs\" renderable=\"false\">" +
            thumbs + "</control></day1></levelsmap>");
  }

  void Complete(int day, std::initializer_list<const wchar_t*> names) {
    for (const wchar_t* name : names) SetProfileVar(ZentaLevelMap::DayProgressPath(day), name, L"complete");
  }

  bool Until(const std::function<bool()>& done, unsigned ms = 16) { return run.game.FramesUntil(done, ms); }
  void Frames(unsigned total, unsigned ms = 50) {
    for (unsigned t = 0; t < total; t += ms) run.game.Frame(ms);
  }
  Script& TheScript() { return run.Script(); }
  ZentaMainMenu& Menu() { return run.Menu(); }
  Map* CurrentMap() { return TheScript().GetLevelMap(); }
  int MapState() { return CurrentMap() ? CurrentMap()->GetState() : -1; }
  int ScriptEntered(const wchar_t* state) {
    return HeadlessVoyage::LogCount(std::wstring(L"TheZentaScript::DoState() - ") + state);
  }
  // A click in an empty corner of the screen, through the shell.
  void ClickAside() { run.game.Click(790, 300); }
  // The menu's Play, clicked once the menu works.
  void Play() {
    ASSERT_TRUE(Until([&] { return Menu().GetState() == HLF::MainMenu::MM_STATE_MENU; }));
    auto* play = dynamic_cast<HLF::Button*>(Menu().GetPlayButton());
    ASSERT_NE(play, nullptr);
    play->OnClick(LLF::Message());
  }
  // Play, until the map's day page is up.
  bool OpenMap() {
    Play();
    return Until([&] { return MapState() == Map::LM_STATE_ANIM_FINISHED && CurrentMap()->GetPage(); });
  }
  bool MenuBack() {
    return TheScript().GetState() == Script::CS_STATE_MAP_SHOWMENU && Menu().IsVisible() && !CurrentMap();
  }
  std::vector<bool> ThumbnailsShown() {
    std::vector<bool> shown;
    for (HLF::Button* button : CurrentMap()->GetLevelButtons())
      shown.push_back(button->GetParent()->IsVisible());
    return shown;
  }
  int MapsInGameLayer() {
    int maps = 0;
    HLF::Control* layer = run.game.GetGameLayer();
    for (int i = 0; i < layer->GetChildsCount(); ++i) maps += layer->GetChild(i)->IsKindOf("ZentaLevelMap");
    return maps;
  }

  QmTest::MenuRun run;
};

// A new player: the opening animation holds the map for 30 s whatever is
// clicked, then day 1's opening page: the first click completes its
// appearance, the second fades it out, clicks meanwhile change nothing;
// then the day page with group 0 shown and group 1 hidden. Back (the map's
// code 0) leads to the menu, and Play again goes straight to the day page.
TEST_F(LevelMapSceneTest, ANewPlayersFirstVisit) {
  Start(nullptr, true);
  Play();
  ASSERT_NE(Menu().GetEasyModeDialog(), nullptr) << "a new player is asked about easy mode";
  Menu().GetEasyModeDialog()->OnCancel();
  ASSERT_TRUE(Until([&] { return MapState() == Map::LM_STATE_ANIM_START; }));
  EXPECT_EQ(TheScript().GetState(), Script::CS_STATE_MENU_SHOWMAP);
  EXPECT_FALSE(Menu().IsVisible());
  ASSERT_NE(CurrentMap()->GetMapAnimation(), nullptr);
  EXPECT_EQ(CurrentMap()->GetParent(), run.game.GetGameLayer());
  for (int i = 0; i < 29; ++i) {
    ClickAside();
    Frames(1000);
  }
  EXPECT_EQ(MapState(), Map::LM_STATE_ANIM_START) << "clicks do not shorten the animation";
  Frames(1000);
  ASSERT_EQ(MapState(), Map::LM_STATE_ANIM_FINISH);
  EXPECT_EQ(CurrentMap()->GetMapAnimation(), nullptr);

  HLF::Control* story = CurrentMap()->GetStoryPage();
  ASSERT_NE(story, nullptr);
  EXPECT_EQ(ProfileVar(L"stats", L"story_day1_prestory"), L"1");
  EXPECT_NE(QmTest::ReadBytes(LLF::ToOsPath(run.game.GetProfilesPath())).find("story_day1_prestory=\"1\""),
            std::string::npos)
      << "the flag is saved at once";
  HLF::Control* lastLine = story->GetChildByName(L"more");
  ASSERT_NE(lastLine, nullptr);
  Frames(500);
  EXPECT_LT(lastLine->GetAlpha(), 255) << "the page is still appearing";

  ClickAside();
  run.game.Frame(16);
  EXPECT_EQ(lastLine->GetAlpha(), 255) << "the first click completes the page";
  EXPECT_FALSE(CurrentMap()->IsStoryClosing());
  ClickAside();
  EXPECT_TRUE(CurrentMap()->IsStoryClosing());
  run.game.Frame(500);
  ClickAside();  // during the fade: ignored
  run.game.Frame(400);
  EXPECT_EQ(MapState(), Map::LM_STATE_ANIM_FINISH);
  Frames(200);
  ASSERT_EQ(MapState(), Map::LM_STATE_ANIM_FINISHED);
  EXPECT_EQ(CurrentMap()->GetStoryPage(), nullptr);
  ASSERT_NE(CurrentMap()->GetPage(), nullptr);
  EXPECT_EQ(ThumbnailsShown(), (std::vector<bool>{true, true, false, false, false}));
  EXPECT_EQ(ProfileVar(L"stats", L"startAnimation"), L"true");

  Frames(1200);
  run.game.Click(CurrentMap()->GetBackButton());
  ASSERT_TRUE(Until([&] { return MenuBack(); }));
  EXPECT_EQ(ScriptEntered(L"CS_STATE_MAP_SHOWMENU"), 1);
  EXPECT_EQ(MapsInGameLayer(), 0);

  LogSince log;
  Play();
  ASSERT_TRUE(Until([&] { return MapState() == Map::LM_STATE_ANIM_FINISHED; }));
  EXPECT_EQ(log.Count(L"ZentaLevelMap::DoState() - LM_STATE_ANIM_START"), 1);
  EXPECT_EQ(CurrentMap()->GetMapAnimation(), nullptr);
  EXPECT_EQ(CurrentMap()->GetStoryPage(), nullptr) << "a page shows once per player";
  EXPECT_NE(CurrentMap()->GetPage(), nullptr);
}

// A level click fades the map out and sends code 2 once; no play mode takes
// the level's type, so the script logs it and the player lands on a fresh
// map. Clicks while the level starts change nothing.
TEST_F(LevelMapSceneTest, ALevelClickLeadsBackToAFreshMap) {
  Start(
      [](const std::string& program) { ASSERT_TRUE(QmTest::RetypeLevel(program, "d1_puzzle", "unbuilt")); });
  SetProfileVar(L"stats", L"startAnimation", L"true");
  ZentaLevelMap::SetStoryShown(0, true, true);
  ASSERT_TRUE(OpenMap());
  Map* first = CurrentMap();
  Frames(1200);
  LogSince log;
  run.game.Click(first->GetLevelButtons()[1]);
  run.game.Frame(16);
  ASSERT_EQ(first->GetState(), Map::LM_STATE_STARTLEVEL);
  run.game.Click(first->GetLevelButtons()[0]);
  run.game.Click(first->GetPlayButton());
  run.game.Frame(16);
  EXPECT_EQ(first->GetSelectedLevelInfo().name, L"d1_puzzle");
  // The player is told which file holds the fault, and the map waits for
  // the message to be closed.
  ASSERT_TRUE(Until([&] { return TheScript().GetDamagedNotice().IsOpen(); }));
  Frames(1000);
  EXPECT_EQ(log.Count(L"TheZentaScript::DoState() - CS_STATE_AFTERGAME_SHOWMAP"), 0);
  ASSERT_EQ(run.game.CloseDamagedNotice(L"scripts/game/levels.xml"), "");
  ASSERT_TRUE(Until([&] {
    return TheScript().GetState() == Script::CS_STATE_AFTERGAME_SHOWMAP &&
           MapState() == Map::LM_STATE_ANIM_FINISHED;
  }));
  EXPECT_EQ(log.Count(L"TheZentaScript::DoState() - CS_STATE_MAP_STARTLEVEL"), 1);
  EXPECT_EQ(log.Count(L"Error: Unknown level type \"unbuilt\" of level \"d1_puzzle\""), 1)
      << testing::PrintToString(log.Lines());
  EXPECT_EQ(log.Count(L"ZentaLevelMap::DoState() - LM_STATE_STARTLEVEL_FINISHED"), 1);
  EXPECT_EQ(MapsInGameLayer(), 1);
  EXPECT_EQ(ProfileVar(L"stats", L"playLev"), L"-1") << "a level that never ran is not resumed";
}

// The groups open in turn: a group is shown when it is the first, when it
// is complete or when the one before it is; a comment among the levels
// shifts nothing. A completed level's button is disabled and empty.
TEST_F(LevelMapSceneTest, GroupsOpenInTurn) {
  const std::string levels =
      Level(1, "a", 0) + Level(2, "b", 0) + Level(3, "c", 1) + Level(4, "d", 1) + Level(5, "e", 2);
  const std::string commented = Level(1, "a", 0) + "    <!-- the second group -->\n" + Level(2, "b", 0) +
                                Level(3, "c", 1) + "    <!-- x -->\n" + Level(4, "d", 1) + Level(5, "e", 2);
  Start();
  WriteDayOneThumbnails(5, true);
  struct Case {
    const std::string* file;
    std::initializer_list<const wchar_t*> complete;
    std::vector<bool> shown;
  };
  const Case cases[] = {
      {&levels, {}, {true, true, false, false, false}},
      {&levels, {L"a", L"b"}, {true, true, true, true, false}},
      {&levels, {L"a", L"b", L"c", L"d"}, {true, true, true, true, true}},
      {&levels, {L"e"}, {true, true, false, false, true}},
      {&commented, {L"a", L"b"}, {true, true, true, true, false}},
      {&commented, {L"a", L"b", L"c", L"d"}, {true, true, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.file == &levels ? "plain" : "commented") << ", "
                                    << c.complete.size() << " complete");
    run.folders.WriteProgramFile("scripts/game/levels.xml",
                                 LevelsXml("  <day1 time=\"900\">\n" + *c.file + "  </day1>\n"));
    HLF::Player player;
    player.GetProfile()->RemoveChild(L"levels");
    Complete(0, c.complete);
    ZentaLevelMap map(nullptr);
    LogSince log;
    ASSERT_TRUE(map.BuildPage());
    EXPECT_EQ(log.Count(L"Error:"), 0) << testing::PrintToString(log.Lines());
    std::vector<bool> shown;
    for (HLF::Button* button : map.GetLevelButtons()) shown.push_back(button->GetParent()->IsVisible());
    EXPECT_EQ(shown, c.shown);
    for (size_t i = 0; i < map.GetLevelButtons().size(); ++i) {
      const bool done = ZentaLevelMap::IsLevelComplete(0, static_cast<int>(i));
      EXPECT_EQ(map.GetLevelButtons()[i]->IsEnabled(), !done) << i;
      EXPECT_EQ(map.GetLevelButtons()[i]->GetText(), done ? L"" : LLF::ToString(static_cast<int>(i) + 1))
          << i;
    }
  }
}

// A group outside 0..999 is read as its nearest end (words as group 0),
// with one warning line naming the list: the page is built whatever the
// number, and a group far past the others opens as one with none before it.
TEST_F(LevelMapSceneTest, AGroupPastItsRangeIsHeldToIt) {
  Start();
  WriteDayOneThumbnails(3, false);
  for (const wchar_t* value : QmTest::kExtremeNumbers) {
    SCOPED_TRACE(LLF::WideToAnsi(value));
    run.folders.WriteProgramFile(
        "scripts/game/levels.xml",
        LevelsXml("  <day1 time=\"900\">\n" + Level(1, "a", 0) +
                  "    <level2 folder=\"levels/b/\" name=\"b\" type=\"jigsaw\" "
                  "musicAsset=\"LEVMUSIC_A\" group=\"" +
                  LLF::WideToAnsi(value) + "\"/>\n" + Level(3, "c", 1) + "  </day1>\n"));
    ZentaLevelMap map(nullptr);
    LogSince log;
    ASSERT_TRUE(map.BuildPage());
    EXPECT_EQ(log.Count(L"Error:"), 0) << testing::PrintToString(log.Lines());
    EXPECT_EQ(log.Count(L"Warning: scripts/game/levels.xml, level2 \"b\": the attribute \"group\" holds \"" +
                        std::wstring(value) + L"\", "),
              1);
    std::vector<bool> shown;
    for (HLF::Button* button : map.GetLevelButtons()) shown.push_back(button->GetParent()->IsVisible());
    EXPECT_EQ(shown, (std::vector<bool>{true, true, false}));
  }
}

// Play starts the first level that is not complete, also one without a
// thumbnail; each missing part of the layout is one log line and is
// skipped.
TEST_F(LevelMapSceneTest, MissingLayoutPartsAreLoggedAndSkipped) {
  Start();
  run.folders.WriteProgramFile(
      "scripts/game/levels.xml",
      LevelsXml("  <day1 time=\"900\">\n" + Level(1, "a", 0) + Level(2, "b", 0) + Level(3, "c", 0) +
                "  </day1>\n  <day2 time=\"900\">\n" + Level(1, "x", 0) + "  </day2>\n"));
  run.folders.WriteProgramFile(
      "scripts/dialogs/levelsmap.xml",
      std::string(kBom) +
          "<levelsmap><staticimage name=\"genericBackground\"><button name=\"playButton\"/>"
          "</staticimage><day1><control name=\"maplevelthumbs\">"
          "<control name=\"t1\"><button name=\"b1\" text=\"1\"/></control>"
          "<control name=\"t2\"><label name=\"l2\"/><button name=\"b2\"/></control>"
          "</control></day1></levelsmap>");
  Complete(0, {L"a"});
  ZentaLevelMap map(nullptr);
  run.game.GetGameLayer()->AddChild(&map);
  {
    LogSince log;
    ASSERT_TRUE(map.BuildPage());
    EXPECT_EQ(log.Count(L"Error: ZentaLevelMap - the page has no \"dayNum\"."), 1);
    EXPECT_EQ(log.Count(L"Error: ZentaLevelMap - the page has no \"backButton\"."), 1);
    EXPECT_EQ(log.Count(L"Error: ZentaLevelMap - the thumbnail \"t2\" of day1 holds no button first."), 1);
    EXPECT_EQ(log.Count(L"Error: ZentaLevelMap - day1 has 3 levels but 1 thumbnails"), 1);
    EXPECT_EQ(log.Count(L"Error:"), 4) << testing::PrintToString(log.Lines());
  }
  ASSERT_EQ(map.GetLevelButtons().size(), 1u);
  Complete(0, {L"b"});
  dynamic_cast<HLF::Button*>(map.GetPlayButton())->OnClick(LLF::Message());
  run.game.Frame(16);
  EXPECT_EQ(map.GetState(), Map::LM_STATE_STARTLEVEL);
  EXPECT_EQ(map.GetSelectedLevelInfo().name, L"c") << "a level without a thumbnail starts with Play";
  run.game.GetGameLayer()->RemoveChild(&map, false);

  ZentaLevelMap::SetCurrentDay(1);
  ZentaLevelMap second(nullptr);
  LogSince log;
  second.BuildPage();
  EXPECT_EQ(log.Count(L"Error: ZentaLevelMap - scripts/dialogs/levelsmap.xml, section levelsmap/day2 has no "
                      L"\"maplevelthumbs\"."),
            1);
}

// A finished day whose closing page is unseen shows it; closing it sends
// code 3, on which the script makes the next day's map (its state entered
// anew, the old map gone): the next day with its full time (three times as
// long in easy mode), opening with its own page before its map.
class LevelMapDayTest : public LevelMapSceneTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LevelMapDayTest, AFinishedDayShowsItsClosingPageThenTheNextDay) {
  const bool easy = GetParam();
  Start();
  ZentaLevelMap::SetEasyMode(easy);
  SetProfileVar(L"stats", L"startAnimation", L"true");
  SetProfileVar(L"stats", L"timeLeft", L"1234");
  Complete(0, {L"d1_jigsaw", L"d1_puzzle", L"d1_mirror", L"d1_seek", L"d1_pair"});
  Play();
  ASSERT_TRUE(Until([&] { return CurrentMap() && CurrentMap()->GetStoryPage(); }));
  EXPECT_EQ(ProfileVar(L"stats", L"story_day1_poststory"), L"1");
  Map* first = CurrentMap();
  while (first->GetStoryPage() && !first->IsStoryClosing()) {
    ClickAside();
    run.game.Frame(16);
  }
  LogSince log;
  ASSERT_TRUE(Until([&] { return CurrentMap() != first && CurrentMap() && CurrentMap()->GetStoryPage(); }));
  EXPECT_EQ(ScriptEntered(L"CS_STATE_MENU_SHOWMAP"), 2) << "the map's state is entered anew for the next day";
  EXPECT_EQ(TheScript().GetState(), Script::CS_STATE_MENU_SHOWMAP);
  EXPECT_EQ(ZentaLevelMap::GetCurrentDay(), 1);
  EXPECT_EQ(ProfileVar(L"stats", L"timeLeft"), easy ? L"3240000" : L"1080000");
  EXPECT_EQ(ProfileVar(L"stats", L"story_day2_prestory"), L"1");
  EXPECT_EQ(log.Count(L"No story page specified"), 0);
  EXPECT_EQ(MapsInGameLayer(), 1) << "the old map went before the new one came";
  Map* second = CurrentMap();
  while (second->GetStoryPage() && !second->IsStoryClosing()) {
    ClickAside();
    run.game.Frame(16);
  }
  ASSERT_TRUE(Until([&] { return MapState() == Map::LM_STATE_ANIM_FINISHED && !second->GetStoryPage(); }));
  EXPECT_EQ(CurrentMap(), second);
  EXPECT_EQ(ThumbnailsShown(), (std::vector<bool>{true, true, false, false, false}));
  EXPECT_EQ(MapsInGameLayer(), 1);
}

INSTANTIATE_TEST_SUITE_P(EasyMode, LevelMapDayTest, ::testing::Bool());

// The last day finished with its closing page seen: the player's profile
// is made anew, keeping only the wallpapers, and the map's code 0 brings
// the menu back.
TEST_F(LevelMapSceneTest, AfterTheLastDayTheProfileStartsAgainWithItsWallpapers) {
  Start();
  const int last = ZentaLevelMap::GetDaysCount() - 1;
  ASSERT_EQ(last, 3);
  ZentaLevelMap::SetCurrentDay(last);
  ZentaLevelMap::SetStoryShown(last, false, true);
  SetProfileVar(L"stats", L"startAnimation", L"true");
  SetProfileVar(L"stats", L"score", L"5000");
  WriteWallpaperMask(L"10001000100000000001");
  Complete(last, {L"d4_jigsaw", L"d4_puzzle", L"d4_mirror", L"d4_pair", L"d4_jigsaw2"});
  Play();
  ASSERT_TRUE(Until([&] { return MenuBack(); }));
  EXPECT_EQ(ScriptEntered(L"CS_STATE_MAP_SHOWMENU"), 1);
  EXPECT_EQ(run.game.GetCurrentProfileName(), L"Ann");
  EXPECT_EQ(ProfileVar(L"stats", L"wallpapers"), L"10001000100000000001");
  // The file holds them too: a crash now must not lose them.
  const std::string file = QmTest::ReadBytes(LLF::ToOsPath(run.game.GetProfilesPath()));
  const size_t ann = file.find("name=\"Ann\"");
  ASSERT_NE(ann, std::string::npos) << file;
  const std::string profile = file.substr(ann, file.find("</profile>", ann) - ann);
  EXPECT_NE(profile.find("wallpapers=\"10001000100000000001\""), std::string::npos) << file;
  EXPECT_EQ(profile.find("score="), std::string::npos) << file;
  for (const wchar_t* key : {L"score", L"currentDay", L"story_day4_poststory", L"startAnimation"}) {
    EXPECT_EQ(ProfileVar(L"stats", key), L"(absent)") << LLF::WideToAnsi(key);
  }
  EXPECT_FALSE(ZentaLevelMap::IsLevelComplete(last, 0));
}

// Days that cannot be shown end on a day page or at the menu, never in a
// chain of next days: no level list, a list without days, a current day
// beyond the last.
TEST_F(LevelMapSceneTest, DaysBeyondTheListEndOnAPageOrTheMenu) {
  struct Case {
    const char* name;
    const char* levels;  // null: no file
    const wchar_t* currentDay;
    bool toMenu;
    const wchar_t* logLine;
  };
  const Case cases[] = {
      {"no file", nullptr, L"0", true,
       L"Error: ZentaLevelMap - scripts/game/levels.xml has no day to show; back to the main menu."},
      {"no days", "", L"0", true,
       L"Error: ZentaLevelMap - scripts/game/levels.xml has no day to show; back to the main menu."},
      {"day 8 of 4", "generated", L"7", false,
       L"Warning: ZentaLevelMap - the current day 8 lies beyond the last day 4; the last day is taken."},
  };
  Start();
  const std::string generated = QmTest::ReadBytes(run.folders.Program() + "/scripts/game/levels.xml");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.levels) {
      std::remove((run.folders.Program() + "/scripts/game/levels.xml").c_str());
    } else {
      run.folders.WriteProgramFile("scripts/game/levels.xml",
                                   std::string(c.levels) == "generated" ? generated : LevelsXml(c.levels));
    }
    SetProfileVar(L"stats", L"currentDay", c.currentDay);
    SetProfileVar(L"stats", L"startAnimation", L"true");
    ZentaLevelMap::SetStoryShown(3, true, true);
    const int backs = ScriptEntered(L"CS_STATE_MAP_SHOWMENU");
    const int maps = ScriptEntered(L"CS_STATE_MENU_SHOWMAP");
    LogSince log;
    Play();
    ASSERT_TRUE(Until([&] {
      return c.toMenu ? ScriptEntered(L"CS_STATE_MAP_SHOWMENU") > backs && MenuBack()
                      : MapState() == Map::LM_STATE_ANIM_FINISHED && CurrentMap()->GetPage();
    }));
    Frames(2000);
    EXPECT_EQ(ScriptEntered(L"CS_STATE_MAP_SHOWMENU"), backs + (c.toMenu ? 1 : 0));
    EXPECT_EQ(ScriptEntered(L"CS_STATE_MENU_SHOWMAP"), maps + 1) << "no chain of next days";
    EXPECT_EQ(log.Count(c.logLine), 1) << testing::PrintToString(log.Lines());
    if (!c.toMenu) {
      EXPECT_EQ(ZentaLevelMap::GetCurrentDay(), 3);
      EXPECT_EQ(CurrentMap()->GetLevelButtons().size(), 5u);
    }
  }
}

// A resume position whose level is complete by now is forgotten when it is
// read, and Play opens the map; one that is not complete starts its level
// at once, its record read from the level list.
TEST_F(LevelMapSceneTest, AStaleResumePositionIsClearedAndPlayOpensTheMap) {
  QmTest::ProbeMode::Register();
  Start([](const std::string& program) { ASSERT_TRUE(QmTest::RetypeLevel(program, "d1_mirror", "probe")); });
  GameMode::ResetRunFlags();
  SetProfileVar(L"stats", L"startAnimation", L"true");
  ZentaLevelMap::SetStoryShown(0, true, true);
  SetProfileVar(L"stats", L"playDay", L"0");
  SetProfileVar(L"stats", L"playLev", L"1");
  Complete(0, {L"d1_puzzle"});
  Play();
  ASSERT_TRUE(Until([&] { return MapState() == Map::LM_STATE_ANIM_FINISHED; }));
  EXPECT_EQ(ProfileVar(L"stats", L"playDay"), L"-1");
  EXPECT_EQ(ProfileVar(L"stats", L"playLev"), L"-1");
  EXPECT_EQ(ScriptEntered(L"CS_STATE_MAP_STARTLEVEL"), 0);

  run.game.Click(CurrentMap()->GetBackButton());
  ASSERT_TRUE(Until([&] { return MenuBack(); }));
  SetProfileVar(L"stats", L"playDay", L"0");
  SetProfileVar(L"stats", L"playLev", L"2");
  Play();
  ASSERT_TRUE(Until([&] { return TheScript().GetGameMode() != nullptr; }));
  EXPECT_EQ(TheScript().GetState(), Script::CS_STATE_MAP_STARTLEVEL);
  EXPECT_EQ(CurrentMap(), nullptr) << "the level starts without the map";
  EXPECT_EQ(TheScript().GetGameMode()->GetLevelInfo().name, L"d1_mirror");
  EXPECT_EQ(TheScript().GetGameMode()->GetLevelInfo().level, 2);
}

// A story page shows once per player, also after its day was restarted
// (the day's level states removed after a time-out).
TEST_F(LevelMapSceneTest, AStoryPageShowsOncePerPlayer) {
  Start();
  SetProfileVar(L"stats", L"startAnimation", L"true");
  Complete(0, {L"d1_jigsaw"});
  Play();
  ASSERT_TRUE(Until([&] { return CurrentMap() && CurrentMap()->GetStoryPage(); }));
  {
    HLF::Player player;
    player.GetProfile()->RemoveChild(L"levels");
  }
  LogSince log;
  TheScript().ChangeState(Script::CS_STATE_MAP_SHOWMENU, 0);
  ASSERT_TRUE(Until([&] { return MenuBack(); }));
  Play();
  ASSERT_TRUE(Until([&] { return MapState() == Map::LM_STATE_ANIM_FINISHED; }));
  EXPECT_EQ(CurrentMap()->GetStoryPage(), nullptr);
  EXPECT_EQ(log.Count(L"No story page specified"), 0);

  // Another player sees it.
  TheScript().ChangeState(Script::CS_STATE_MAP_SHOWMENU, 0);
  ASSERT_TRUE(Until([&] { return MenuBack(); }));
  run.game.SetCurrentProfile(L"Bea");
  ZentaLevelMap::SetEasyMode(false);
  SetProfileVar(L"stats", L"startAnimation", L"true");
  Play();
  ASSERT_TRUE(Until([&] { return CurrentMap() && CurrentMap()->GetStoryPage(); }));
}

// A map list that loads with failures still opens the map, with a warning.
TEST_F(LevelMapSceneTest, AFailedPictureLoadStillOpensTheMap) {
  Start(
      [](const std::string& program) { std::remove((program + "/images/levelsmap/anim_boat.png").c_str()); });
  SetProfileVar(L"stats", L"startAnimation", L"true");
  ZentaLevelMap::SetStoryShown(0, true, true);
  LogSince log;
  ASSERT_TRUE(OpenMap());
  EXPECT_EQ(log.Count(L"Warning: ZentaLevelMap - some of the list \"LEVELSMAP\" did not load"), 1);
}

}  // namespace

// A map replaced while messages are handled is deleted only later. Its
// assets go at once, before the next map loads the same names, so that its
// deletion cannot free the pictures the next map holds.
TEST_F(LevelMapSceneTest, AMapReplacedWhileMessagesAreHandledLeavesTheNextMapItsPictures) {
  Start();
  LLF::ImagesManager& images = LLF::ImagesManager::GetInstance();
  const auto page = [&] { return images.FindResource(L"levelsmap_page"); };
  HLF::Control* layer = run.game.GetGameLayer();
  Map* map = nullptr;
  MapFlow::ReplaceMap(map, nullptr, layer);
  ASSERT_TRUE(Until([&] { return page() != nullptr; }));
  {
    HLF::Control::DispatchScope dispatching;
    MapFlow::ReplaceMap(map, nullptr, layer);
    EXPECT_EQ(HLF::GameServices::GetDeletesPending(), 1u) << "the old map is deleted later";
    // The next map's loader, on its own thread, loads the page again.
    ASSERT_TRUE(QmTest::FramesUntil([] {}, [&] { return page() != nullptr; }));
  }
  LLF::Image* loaded = page();
  ASSERT_TRUE(HLF::GameServices::DeleteDeferred());
  EXPECT_EQ(page(), loaded) << "the old map's deletion leaves the next map's picture";
  MapFlow::DisposeMap(map);
}
