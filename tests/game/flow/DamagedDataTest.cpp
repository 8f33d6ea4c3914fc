// A damaged copy of the data folder: every sound, music and picture that a
// screen uses (the splash and the menu with its dialogs, the gallery, the
// map, the first level of each play mode) is emptied in turn, one file a
// run, and the game is started headless through its own flow to that
// screen. The screen must come and its buttons must answer, and the file
// must be named by exactly one log line. The files of a screen are those
// the managers read on the way to it and while it is used, found by a run
// on the intact data.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "HeadlessVoyage.h"
#include "TempFolders.h"
#include "core/StringUtils.h"
#include "devtools/Console.h"
#include "dialogs/Dialog.h"
#include "dialogs/MessageDialog.h"
#include "flow/TheZentaScript.h"
#include "flow/ZentaMainMenu.h"
#include "io/TextEncoding.h"
#include "map/WallpaperMask.h"
#include "map/ZentaLevelMap.h"
#include "modes/GameMode.h"
#include "shell/Player.h"
#include "widgets/Button.h"

namespace QmTest {
namespace {

namespace fs = std::filesystem;
using Map = ZentaLevelMap;
using Menu = ZentaMainMenu;
using Script = TheZentaScript;

// The files the images manager and the sound system have read since the
// console's line from, in order, each once.
std::vector<std::wstring> FilesReadSince(size_t from) {
  static const wchar_t* const kLoaded[] = {L"Image loaded \"", L"Sound loaded \"", L"Music loaded \""};
  const std::vector<std::wstring> lines = HLF::Console::GetInstance().GetLines();
  std::vector<std::wstring> files;
  for (size_t i = from; i < lines.size(); ++i) {
    for (const wchar_t* loaded : kLoaded) {
      const size_t at = lines[i].find(loaded);
      if (at == std::wstring::npos) continue;
      const size_t start = at + std::wcslen(loaded);
      const std::wstring file = lines[i].substr(start, lines[i].find(L'"', start) - start);
      if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
    }
  }
  return files;
}

// The log's error and warning lines, for a failure's message.
std::string Complaints() {
  std::string text;
  for (const std::wstring& line : HLF::Console::GetInstance().GetLines()) {
    if ((line.find(L"Error") != std::wstring::npos || line.find(L"Warning") != std::wstring::npos) &&
        line.find(L"trying to register") == std::wstring::npos) {
      text += LLF::Utf8Encode(line);
    }
  }
  return text;
}

// The first control of the name below control, depth first.
HLF::Control* Find(HLF::Control* control, const std::wstring& name) {
  if (!control) return nullptr;
  if (control->GetName() == name) return control;
  for (int i = 0; i < control->GetChildsCount(); ++i) {
    if (HLF::Control* found = Find(control->GetChild(i), name)) return found;
  }
  return nullptr;
}

// The game on a copy of the generated data (levels too).
struct GameRun {
  GameRun() : game(folders.Program()) {}

  // The data copied with the file (relative to the program folder) emptied,
  // the game started with sound and its splash skipped.
  bool Start(const std::wstring& emptied) {
    CopyGeneratedData(folders.Program());
    CopyGeneratedLevels(folders.Program());
    if (!emptied.empty()) {
      std::ofstream(folders.Program() + "/" + LLF::ToOsPath(emptied), std::ios::binary | std::ios::trunc);
    }
    GameMode::ResetRunFlags();
    return game.Start(true) && game.SkipToMenu();
  }

  Script& S() { return game.GetScript(); }
  Menu& M() { return *game.GetScript().GetMainMenu(); }
  bool Until(const std::function<bool()>& done, unsigned ms = 50) { return game.FramesUntil(done, ms); }
  void Frames(unsigned total, unsigned ms = 50) {
    for (unsigned t = 0; t < total; t += ms) game.Frame(ms);
  }
  bool MenuWorks() {
    return M().IsVisible() && M().GetState() == HLF::MainMenu::MM_STATE_MENU && M().GetPlayButton() &&
           M().GetPlayButton()->IsEnabled();
  }
  // A click on the named button of a dialog, through the shell, once the
  // dialog has had time to show.
  void ClickIn(HLF::Dialog* dialog, const wchar_t* button) {
    Frames(1000);
    game.Click(dialog ? dialog->GetChildByName(button) : nullptr);
  }
  // A dialog of the menu opened by a click on opener, closed by its named
  // button; whether both happened.
  bool DialogAnswers(HLF::Control* opener, HLF::Dialog* (HLF::MainMenu::*dialog)() const,
                     const wchar_t* button) {
    game.Click(opener);
    if (!Until([&] { return (M().*dialog)() != nullptr; })) return false;
    ClickIn((M().*dialog)(), button);
    return Until([&] { return (M().*dialog)() == nullptr && MenuWorks(); });
  }

  // The log's entries since the start that hold the text, as the console
  // (which the log echoes to) holds them: an entry starts with its stamp,
  // "MM.DD.YYYY / hh:mm:ss ", and goes on over the lines without one.
  static int EntriesHolding(const std::wstring& text) {
    const auto stamped = [](const std::wstring& line) {
      return line.size() > 22 && line[2] == L'.' && line[5] == L'.' && line.compare(10, 3, L" / ") == 0 &&
             line[15] == L':' && line[18] == L':';
    };
    int count = 0;
    std::wstring entry;
    const auto close = [&] { count += entry.find(text) != std::wstring::npos ? 1 : 0; };
    for (const std::wstring& line : HLF::Console::GetInstance().GetLines()) {
      if (stamped(line)) {
        close();
        entry.clear();
      }
      entry += line;
    }
    close();
    return count;
  }

  TempFolders folders;
  HeadlessVoyage game;
  std::wstring levelFolder;         // the level's, once a level screen is reached
  bool backOnMap = false;           // the level could not be played: the map came back
  bool damagedNoticeShown = false;  // the player was told which file is damaged
};

// A screen: how it is reached from the working menu, and how its buttons
// are tried; each says whether all went as it should.
struct Screen {
  const char* name;
  std::function<bool(GameRun&)> reach;
  std::function<bool(GameRun&)> use;
};

// The splash and the menu: Options, the players' dialog and Play (which
// asks a new player's name) each open their dialog, and its button closes
// it.
bool UseMenu(GameRun& run) {
  Menu& menu = run.M();
  return run.DialogAnswers(menu.GetOptionsButton(), &HLF::MainMenu::GetOptionsDialog, L"OkButton") &&
         run.DialogAnswers(menu.GetWelcomeLabel(), &HLF::MainMenu::GetProfilesDialog, L"OkButton") &&
         run.DialogAnswers(menu.GetPlayButton(), &HLF::MainMenu::GetProfileNewDialog, L"CancelButton");
}

// Until the gallery works and its page has come in.
bool GalleryIdle(GameRun& run) {
  Menu& menu = run.M();
  return run.Until([&] {
    if (menu.GetState() != Menu::ZENTAMM_STATE_GALLERY || !menu.GetRibbon() ||
        !menu.GetRibbon()->IsEnabled()) {
      return false;
    }
    for (int i = 1; i <= 4; ++i) {
      HLF::Control* preview = menu.GetPreview(i);
      if (preview && (preview->GetEffectsCount() || preview->GetModifiersCount())) return false;
    }
    return true;
  });
}

// The gallery with every wallpaper won: Next turns the page, Close leads
// back to the menu.
bool ReachGallery(GameRun& run) {
  run.game.SetCurrentProfile(L"Fox");
  WriteWallpaperMask(std::wstring(20, L'1'));
  run.game.Click(run.M().GetGalleryButton());
  return GalleryIdle(run);
}

bool UseGallery(GameRun& run) {
  Menu& menu = run.M();
  run.game.Click(menu.GetNextButton());
  if (!run.Until([&] { return menu.GetPage() == 1; }) || !GalleryIdle(run)) return false;
  run.game.Click(menu.GetCloseButton());
  return run.Until([&] { return run.MenuWorks(); });
}

// A new player's map: the easy-mode question, the opening animation, the
// first day's page clicked away; then Back leads to the menu.
bool ReachMap(GameRun& run) {
  run.game.SetCurrentProfile(L"Fox");
  run.game.Click(run.M().GetPlayButton());
  if (!run.Until([&] { return run.M().GetEasyModeDialog() != nullptr; })) return false;
  run.ClickIn(run.M().GetEasyModeDialog(), L"CancelButton");
  return run.Until([&] {
    Map* map = run.S().GetLevelMap();
    if (map && map->GetStoryPage()) run.game.Click(790, 300);
    return map && map->GetState() == Map::LM_STATE_ANIM_FINISHED && map->GetPage();
  });
}

bool UseMap(GameRun& run) {
  run.Frames(1200);
  run.game.Click(run.S().GetLevelMap()->GetBackButton());
  return run.Until([&] { return run.S().GetState() == Script::CS_STATE_MAP_SHOWMENU && run.MenuWorks(); });
}

// The first level of the mode, resumed by Play as a level left unfinished
// is, past its start and its goal message. A level whose own picture did
// not load can't be played: the game is then back on a working map.
std::function<bool(GameRun&)> ReachLevel(const wchar_t* type) {
  return [type](GameRun& run) {
    run.game.SetCurrentProfile(L"Fox");
    Map::SetEasyMode(false);
    LevelInfo info;
    for (int day = 0; day < Map::GetDaysCount() && info.level < 0; ++day) {
      for (int level = 0; level < Map::GetLevelsCount(day) && info.level < 0; ++level) {
        if (Map::GetLevelInfo(day, level).type == type) info = Map::GetLevelInfo(day, level);
      }
    }
    if (info.level < 0) return false;
    run.levelFolder = info.folder;
    // The player has seen the map's opening and the day's page.
    HLF::Player player;
    player.SetVar(L"stats", L"startAnimation", L"true");
    Map::SetStoryShown(info.day, true, true);
    player.SetVar(L"stats", L"currentDay", std::to_wstring(info.day + 1));
    player.SetVar(L"stats", L"playDay", std::to_wstring(info.day));
    player.SetVar(L"stats", L"playLev", std::to_wstring(info.level));
    run.game.Click(run.M().GetPlayButton());
    return run.Until([&] {
      GameMode* mode = run.S().GetGameMode();
      if (mode && mode->GetMessageDialog()) mode->GetMessageDialog()->OnOk();
      // A level that cannot be played says which file is damaged; its OK
      // leads back to the map.
      run.damagedNoticeShown |= run.S().GetDamagedNotice().IsOpen();
      if (run.S().GetDamagedNotice().IsOpen()) run.S().GetDamagedNotice().GetDialog()->OnOk();
      Map* map = run.S().GetLevelMap();
      if (map && map->GetStoryPage()) run.game.Click(790, 300);
      run.backOnMap = !mode && run.S().GetState() == Script::CS_STATE_AFTERGAME_SHOWMAP && map &&
                      map->GetState() == Map::LM_STATE_ANIM_FINISHED && map->GetPage();
      return run.backOnMap || (mode && mode->GetLevelInfo().name == info.name && mode->IsPlaying() &&
                               !mode->GetMessageDialog());
    });
  };
}

// The level's Menu button opens the game menu; its OK goes back to play.
bool UseLevel(GameRun& run) {
  if (run.backOnMap) return UseMap(run);
  GameMode* mode = run.S().GetGameMode();
  run.Frames(1000);
  run.game.Click(Find(run.game.GetGameLayer(), L"menu_button"));
  if (!run.Until([&] { return mode->GetGameMenu() != nullptr; })) return false;
  run.ClickIn(mode->GetGameMenu(), L"OkButton");
  return run.Until([&] { return !mode->GetGameMenu() && mode->IsPlaying() && !mode->IsPaused(); });
}

const Screen kScreens[] = {
    {"menu", [](GameRun&) { return true; }, UseMenu},
    {"gallery", ReachGallery, UseGallery},
    {"map", ReachMap, UseMap},
    {"jigsaw", ReachLevel(L"jigsaw"), UseLevel},
    {"puzzle", ReachLevel(L"puzzle"), UseLevel},
    {"mirror", ReachLevel(L"mirror"), UseLevel},
    {"pair", ReachLevel(L"pair"), UseLevel},
    {"seek", ReachLevel(L"seek"), UseLevel},
};

// A screen is named by its name in the test's output.
void PrintTo(const Screen& screen, std::ostream* out) {
  *out << screen.name;
}

class DamagedDataTest : public ::testing::TestWithParam<Screen> {};

TEST_P(DamagedDataTest, EachFileEmptiedInTurnLeavesTheScreenUsable) {
  const Screen& screen = GetParam();
  std::vector<std::wstring> files;
  {
    GameRun run;
    ASSERT_TRUE(run.Start(L""));
    // The menu's files are read from the start on.
    const size_t from =
        screen.name == std::string("menu") ? 0 : HLF::Console::GetInstance().GetLines().size();
    ASSERT_TRUE(screen.reach(run)) << "the screen comes on the intact data";
    ASSERT_TRUE(screen.use(run)) << "the screen answers on the intact data";
    files = FilesReadSince(from);
  }
  ASSERT_FALSE(files.empty());
  RecordProperty("files", static_cast<int>(files.size()));
  for (const std::wstring& file : files) {
    SCOPED_TRACE(LLF::Utf8Encode(file) + " emptied");
    GameRun run;
    ASSERT_TRUE(run.Start(file)) << "the menu comes";
    const bool usable = screen.reach(run) && screen.use(run);
    EXPECT_TRUE(usable) << "the screen comes and answers; the log's errors and warnings:\n" << Complaints();
    EXPECT_TRUE(!run.backOnMap || file.rfind(run.levelFolder, 0) == 0)
        << "only the level's own files keep it from being played";
    EXPECT_TRUE(!run.backOnMap || run.damagedNoticeShown) << "the player is told why the level did not come";
    // The notice's own line aside, which says what the player was shown.
    EXPECT_EQ(run.EntriesHolding(file) - run.EntriesHolding(L"Error: damaged game file " + file), 1)
        << "one log line names the file";
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, DamagedDataTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace QmTest
