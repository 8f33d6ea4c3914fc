// datalint only reads the folder it checks: on a copy of the data spoiled
// in each way a designer met (a script missing, a level file that is a
// link looping or leading nowhere, one that can't be read, a folder in its
// place, a level outside the folder, a gap in a day's groups, a Puzzle of
// one piece), it ends with status 1 and one fault naming the file and why,
// never an abort, and every name, size and time in the folder stays as it
// was. Each case is then played in the game on the same copy: the fault's
// words say what the game does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "DatalintRun.h"
#include "FileBytes.h"
#include "GameAtMenu.h"
#include "Permissions.h"
#include "core/StringUtils.h"
#include "dialogs/MessageDialog.h"
#include "flow/TheZentaScript.h"
#include "flow/ZentaMainMenu.h"
#include "map/ZentaLevelMap.h"
#include "shell/DamagedScreen.h"
#include "widgets/Button.h"
#include "widgets/Label.h"

namespace QmTest {
namespace {

namespace fs = std::filesystem;

// Every entry below the folder, links not followed: its name, kind, size,
// times of change, permissions and, for a link, where it points.
std::vector<std::string> Snapshot(const std::string& folder) {
  std::vector<std::string> entries;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    struct stat entry {};
    if (::lstat(it->path().c_str(), &entry) != 0) {
      entries.push_back(it->path().string() + " can't be looked at");
      continue;
    }
    std::ostringstream line;
    line << fs::relative(it->path(), folder, ec).string() << " mode " << std::oct << entry.st_mode << std::dec
         << " size " << entry.st_size << " modified " << entry.st_mtim.tv_sec << "." << entry.st_mtim.tv_nsec
         << " changed " << entry.st_ctim.tv_sec << "." << entry.st_ctim.tv_nsec;
    if (S_ISLNK(entry.st_mode)) line << " to " << fs::read_symlink(it->path(), ec).string();
    entries.push_back(line.str());
  }
  if (ec) entries.push_back("listing stopped: " + ec.message());
  std::sort(entries.begin(), entries.end());
  return entries;
}

// The entries of one snapshot the other does not hold, each marked.
std::string Changes(const std::vector<std::string>& before, const std::vector<std::string>& after) {
  std::vector<std::string> gone;
  std::vector<std::string> come;
  std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(gone));
  std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(come));
  std::string text;
  for (const std::string& entry : gone) text += "was: " + entry + "\n";
  for (const std::string& entry : come) text += "now: " + entry + "\n";
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Day 1's level of the thumbnail started as a fresh player starts it,
// from the map: its mode; or null, with the notice the player then reads
// (the damaged file and why) in notice.
GameMode* PlayFromTheMap(GameAtMenu& game, size_t thumbnail, std::string& notice,
                         bool obeyPermissions = false) {
  GameAtMenu::SkipMapIntro();
  GameMode* mode = nullptr;
  {
    std::optional<RootObeysPermissions> asAnyUser;
    if (obeyPermissions) asAnyUser.emplace();
    mode = game.PlayFromMap(thumbnail);
  }
  if (mode) return mode;
  const HLF::DamagedScreenNotice& damaged = game.Script().GetDamagedNotice();
  if (game->FramesUntil([&] { return damaged.IsOpen(); })) {
    notice = LLF::WideToAnsi(damaged.GetDialog()->GetTextLabel()->GetText());
  }
  return nullptr;
}

const char kJigsawLevel[] = "levels/d1_jigsaw/level.xml";  // day 1, level 1, group 0
const char kList[] = "scripts/game/levels.xml";

struct Spoil {
  std::string what;
  // Done to the copy (the folder ends with '/').
  std::function<void(const std::string& folder)> spoil;
  // What the one fault of datalint's holds.
  std::vector<std::string> fault;
  // The game started on the spoiled copy, and what it does there.
  std::function<void(GameAtMenu& game)> inGame;
  // Run as any user, which root is not: the file's permissions hold.
  bool obeyPermissions = false;
};

// The level file of d1_jigsaw given way to what make puts there.
std::function<void(const std::string&)> InPlaceOfTheLevelFile(
    const std::function<void(const std::string& path)>& make) {
  return [make](const std::string& folder) {
    ASSERT_TRUE(fs::remove(folder + kJigsawLevel));
    make(folder + kJigsawLevel);
  };
}

// The game refuses d1_jigsaw and tells the player its file and why.
std::function<void(GameAtMenu&)> TheLevelIsRefused(const std::string& why, bool obeyPermissions = false) {
  return [why, obeyPermissions](GameAtMenu& game) {
    std::string notice;
    EXPECT_EQ(PlayFromTheMap(game, 0, notice, obeyPermissions), nullptr);
    EXPECT_NE(notice.find("levels/d1_jigsaw/level.xml is damaged: " + why), std::string::npos) << notice;
  };
}

}  // namespace

TEST(DatalintOnlyReadsTest, EachSpoiledCopyIsOneFaultAndStaysAsItWas) {
  const std::vector<Spoil> spoils = {
      {"the settings' template missing",
       [](const std::string& folder) { ASSERT_TRUE(fs::remove(folder + "scripts/game.xml")); },
       {"scripts/game.xml: the file is missing (at its start the game would write its built-in defaults "
        "there"},
       [](GameAtMenu& game) {
         // What the lint does not do, the game's start does: the built-in
         // defaults, not the shipped file's custom cursor.
         const std::string made = ReadBytes(game.Program() + "/scripts/game.xml");
         EXPECT_NE(made.find("useCustom=\"false\""), std::string::npos) << made;
       }},
      {"a level file that is a link to itself",
       InPlaceOfTheLevelFile([](const std::string& path) { fs::create_symlink("level.xml", path); }),
       {kJigsawLevel, ": the game can't read it (Too many levels of symbolic links: a link to \"level.xml\""},
       TheLevelIsRefused("it cannot be read: Too many levels of symbolic links")},
      {"a level file that is a link to nothing",
       InPlaceOfTheLevelFile([](const std::string& path) { fs::create_symlink("gone.xml", path); }),
       {kJigsawLevel, ": the game can't read it (No such file or directory: a link to \"gone.xml\""},
       TheLevelIsRefused("it is missing")},
      {"a folder where the level file belongs",
       InPlaceOfTheLevelFile([](const std::string& path) { fs::create_directory(path); }),
       {kJigsawLevel, ": the game can't read it (Is a directory: a folder stands where the file belongs)"},
       TheLevelIsRefused("it cannot be read: Is a directory")},
      {"a level file that can't be read",
       [](const std::string& folder) {
         fs::permissions(folder + kJigsawLevel, fs::perms::none);
         RootObeysPermissions asAnyUser;
         const int fd = ::open((folder + kJigsawLevel).c_str(), O_RDONLY);
         const int error = errno;
         if (fd >= 0) ::close(fd);
         ASSERT_TRUE(fd < 0 && error == EACCES) << "the file must be refused for this case to mean anything";
       },
       {kJigsawLevel, ": the game can't read it (Permission denied); give it read permission"},
       TheLevelIsRefused("it cannot be read: Permission denied", true),
       true},
      {"a level outside the folder",
       [](const std::string& folder) {
         const std::string outside = folder + "../outside/levels/";
         fs::create_directories(outside);
         fs::copy(folder + "levels/d1_jigsaw", outside + "d1_jigsaw", fs::copy_options::recursive);
         ASSERT_TRUE(ReplaceFirst(folder + kList, "folder=\"levels/d1_jigsaw/\"",
                                  "folder=\"../outside/levels/d1_jigsaw/\""));
       },
       {kList,
        "day1/level1: the folder \"../outside/levels/d1_jigsaw/\" lies outside the data folder (its \"..\" "
        "leads out of the data folder): the game loads the level from there, but a copy of the data folder "
        "lacks it"},
       [](GameAtMenu& game) {
         std::string notice;
         EXPECT_NE(PlayFromTheMap(game, 0, notice), nullptr) << notice;
       }},
      {"a gap in a day's groups: 0, 0, 1, 1, 3",
       [](const std::string& folder) {
         ASSERT_TRUE(
             ReplaceFirst(folder + kList, "wallpaper=\"4\" group=\"2\"", "wallpaper=\"4\" group=\"3\""));
       },
       {kList,
        "day1: group 3 follows no group 2, so its levels are open from the start: the game counts group 2, "
        "which has no levels, as done"},
       [](GameAtMenu& game) {
         // A fresh player's map shows day 1's fifth level, and it plays.
         GameAtMenu::SkipMapIntro();
         game->FromMenu(ZentaMainMenu::MENU_MSG_PLAY);
         ZentaLevelMap* map = nullptr;
         ASSERT_TRUE(game->FramesUntil([&] {
           map = game.Script().GetLevelMap();
           return map && map->GetState() == ZentaLevelMap::LM_STATE_ANIM_FINISHED;
         }));
         ASSERT_EQ(map->GetLevelButtons().size(), 5u);
         EXPECT_FALSE(map->GetLevelButtons()[2]->GetParent()->IsVisible()) << "group 1 waits for group 0";
         ASSERT_TRUE(map->GetLevelButtons()[4]->GetParent()->IsVisible());
         EXPECT_NE(game.PlayFromMap(4), nullptr);
       }},
      {"a Puzzle of one piece",
       [](const std::string& folder) {
         ASSERT_TRUE(ReplaceFirst(folder + "levels/d1_puzzle/level.xml", "colsRows=\"3\"", "colsRows=\"1\""));
       },
       {"levels/d1_puzzle/level.xml: <level>: colsRows=\"1\" lies outside 2..32 (the range the game takes)"},
       [](GameAtMenu& game) {
         std::string notice;
         EXPECT_EQ(PlayFromTheMap(game, 1, notice), nullptr);
         EXPECT_EQ(
             notice,
             "The game's file levels/d1_puzzle/level.xml is damaged: it gives \"1\" for colsRows, where the "
             "game takes a whole number in 2..32.");
       }},
  };
  for (const Spoil& s : spoils) {
    SCOPED_TRACE(s.what);
    GameAtMenu game{true};
    const std::string folder = game.Program() + "/";
    s.spoil(folder);
    if (::testing::Test::HasFatalFailure()) return;
    const std::vector<std::string> before = Snapshot(folder);

    std::string output;
    EXPECT_EQ(RunDatalint(folder, output, s.obeyPermissions), 1) << output;
    const std::vector<std::string> lines = Lines(output);
    ASSERT_EQ(lines.size(), 2u) << output;
    for (const std::string& part : s.fault) EXPECT_NE(lines[0].find(part), std::string::npos) << part;
    EXPECT_EQ(lines[1], "datalint: 1 fault in " + folder);
    EXPECT_EQ(Changes(before, Snapshot(folder)), "");

    ASSERT_TRUE(game.Start());
    s.inGame(game);
    game->Stop();
  }
}

}  // namespace QmTest
