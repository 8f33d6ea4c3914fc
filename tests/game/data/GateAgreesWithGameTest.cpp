// The ship gate (datalint) and the game read a level alike. Each value a
// play mode's loader refuses or warns of, written into a copy of the
// shipped data, makes the game say so when it loads the level and makes
// datalint fail with one line naming the file, the value and what the game
// takes there; and on the shipped data every level the game does not load
// cleanly is a level the gate names. A level whose loading is refused tells
// the player its real file and why.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "DatalintRun.h"
#include "FileBytes.h"
#include "GameAtMenu.h"
#include "HeadlessVoyage.h"
#include "ModeDriver.h"
#include "core/StringUtils.h"
#include "devtools/Console.h"
#include "dialogs/MessageDialog.h"
#include "flow/TheZentaScript.h"
#include "map/ZentaLevelMap.h"
#include "modes/GameMode.h"
#include "widgets/Label.h"

namespace QmTest {
namespace {

// The error and warning lines the log has had since its lines were cleared.
std::vector<std::string> Complaints() {
  std::vector<std::string> lines;
  for (const std::wstring& line : HLF::Console::GetInstance().GetLines()) {
    if (line.find(L"Error:") != std::wstring::npos || line.find(L"Warning:") != std::wstring::npos) {
      lines.push_back(LLF::WideToAnsi(line));
    }
  }
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Whether one line of the text holds every part.
bool OneLineHolds(const std::string& text, const std::vector<std::string>& parts) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    bool all = true;
    for (const std::string& part : parts) all = all && line.find(part) != std::string::npos;
    if (all) return true;
  }
  return false;
}

// A value written into a file of the data: the level the game then loads
// (day and level from 0; -1 for a file no level load reads, the map's),
// what the game's lines hold, and what one line of datalint's holds.
struct Break {
  std::string file;
  std::string from;
  std::string to;
  int day;
  int level;
  std::string gameSays;
  std::vector<std::string> gateSays;
};

class GateAgreesWithGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.Start());
    game->SetStateMachine(&driver);
  }
  void TearDown() override {
    driver.Release();
    game->Stop();
  }

  void Check(const std::vector<Break>& breaks) {
    const std::string folder = game.Program() + "/";
    for (const Break& b : breaks) {
      SCOPED_TRACE(b.file + ": " + b.to);
      const std::string before = ReadBytes(folder + b.file);
      ASSERT_TRUE(ReplaceFirst(folder + b.file, b.from, b.to)) << b.from;
      if (b.day >= 0) {
        HLF::Console::GetInstance().ClearLines();
        driver.Restart(ZentaLevelMap::GetLevelInfo(b.day, b.level));
        driver.Release();
        const std::vector<std::string> said = Complaints();
        EXPECT_TRUE(OneLineHolds(Joined(said), {b.gameSays})) << "the game's lines:\n" << Joined(said);
      }
      std::string output;
      EXPECT_EQ(RunDatalint(folder, output), 1) << output;
      EXPECT_TRUE(OneLineHolds(output, b.gateSays)) << output;
      WriteBytes(folder + b.file, before);
    }
  }

  GameAtMenu game{true};
  ModeDriver driver;
};

const char kMirror[] = "levels/d1_mirror/level.xml";
const char kSeek[] = "levels/d1_seek/level.xml";
const char kPair[] = "levels/d1_pair/level.xml";
const char kJigsaw[] = "levels/d1_jigsaw/level.xml";
const char kList[] = "scripts/game/levels.xml";
const char kMap[] = "scripts/dialogs/levelsmap.xml";

// The value of attribute name in the element of the file that holds marker.
std::string ValueAt(const std::string& file, const std::string& marker, const std::string& name) {
  const std::string text = ReadBytes(file);
  const size_t element = text.rfind('<', text.find(marker));
  const size_t at = text.find(name + "=\"", element);
  if (element == std::string::npos || at == std::string::npos) return {};
  const size_t from = at + name.size() + 2;
  return text.substr(from, text.find('"', from) - from);
}

TEST_F(GateAgreesWithGameTest, TheNumbersOfMirrorAndPairLevels) {
  // d1_mirror's first difference, written wrongly in each way.
  const std::string folder = game.Program() + "/";
  const std::string pos = ValueAt(folder + kMirror, "imgName=\"diff_0\"", "pos");
  const std::string dims = ValueAt(folder + kMirror, "imgName=\"diff_0\"", "dims");
  const size_t comma = pos.find(',');
  ASSERT_NE(comma, std::string::npos) << pos;
  ASSERT_NE(dims.find(','), std::string::npos) << dims;
  const std::string x = pos.substr(0, comma);
  const std::string y = pos.substr(comma + 1);
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%x", std::stoi(x));
  std::vector<Break> breaks;
  for (const std::string& bad : {pos + "abc", std::string("abc,def"), x + ";" + y, std::string(hex) + "," + y,
                                 std::string("nan,nan"), pos + ",7"}) {
    breaks.push_back({kMirror,
                      "pos=\"" + pos + "\"",
                      "pos=\"" + bad + "\"",
                      0,
                      2,
                      bad,
                      {kMirror, "pos=\"" + bad + "\"", "0..799, 0..599"}});
  }
  breaks.push_back({kMirror,
                    "dims=\"" + dims + "\"",
                    "dims=\"" + dims + ",7\"",
                    0,
                    2,
                    dims + ",7",
                    {kMirror, "dims=\"" + dims + ",7\"", "0..800, 0..600"}});
  // d1_pair's first item, its place written with a third number.
  const std::string item = ValueAt(folder + kPair, "<object ", "pos");
  ASSERT_FALSE(item.empty());
  breaks.push_back({kPair,
                    "pos=\"" + item + "\"",
                    "pos=\"" + item + ",9\"",
                    0,
                    4,
                    item + ",9",
                    {kPair, "pos=\"" + item + ",9\"", "0..799, 0..599"}});
  breaks.push_back({kPair,
                    "pane=\"left\"",
                    "pane=\"Left\"",
                    0,
                    4,
                    "\"Left\"",
                    {kPair, "pane=\"Left\"", "left, right (in that case)"}});
  Check(breaks);
}

TEST_F(GateAgreesWithGameTest, TheNumbersAndWordsOfSeekLevels) {
  Check({
      {kSeek,
       "dims=\"58,44\"",
       "dims=\"58,44,7\"",
       0,
       3,
       "58,44,7",
       {kSeek, "dims=\"58,44,7\"", "1..800, 1..600"}},
      {kSeek,
       "shadowPos=\"310,298\"",
       "shadowPos=\"310,298,1\"",
       0,
       3,
       "310,298,1",
       {kSeek, "shadowPos=\"310,298,1\"", "0..799, 0..599"}},
      {kSeek, "seekEasy=\"3\"", "seekEasy=\"-1\"", 0, 3, "\"-1\"", {kSeek, "seekEasy=\"-1\"", "0..10"}},
      {kSeek,
       "uiPos=\"right\"",
       "uiPos=\"Left\"",
       0,
       3,
       "\"Left\"",
       {kSeek, "uiPos=\"Left\"", "left, right (in that case)"}},
      {kSeek,
       "flag=\"priority\"",
       "flag=\"Priority\"",
       0,
       3,
       "\"Priority\"",
       {kSeek, "flag=\"Priority\"", "unplayable, unknown, easy, normal, difficult, priority"}},
      {kSeek,
       "mode=\"normal\"",
       "mode=\"Normal\"",
       0,
       3,
       "\"Normal\"",
       {kSeek, "mode=\"Normal\"", "normal, grey, dark, silhouette"}},
      // A level built before buildlevel wrote the panel's backdrop.
      {"levels/d1_seek/asset.xml",
       "<image name=\"seek_panel_backdrop\"",
       "<image name=\"no_backdrop\"",
       0,
       3,
       "seek_panel_backdrop",
       {kSeek, "lists no seek_panel_backdrop"}},
      // A fault none of the gate's own rules reads: only loading the level
      // as the game does finds it.
      {"levels/d3_seek_grey/level.xml",
       " skyEffect=\"SeekSkyScroll\"",
       "",
       2,
       0,
       "a sky needs backgroundAlpha, skyTexture and skyEffect",
       {"levels/d3_seek_grey/level.xml", "as the game does",
        "a sky needs backgroundAlpha, skyTexture and skyEffect"}},
  });
}

TEST_F(GateAgreesWithGameTest, TheGridsOfBoardLevelsTheListAndTheMap) {
  Check({
      {kJigsaw, "cols=\"4\"", "cols=\"1e10\"", 0, 0, "1e10", {kJigsaw, "cols=\"1e10\"", "1..1024"}},
      {kJigsaw,
       "cols=\"4\"",
       "cols=\"4.5\"",
       0,
       0,
       "4.5",
       {kJigsaw, "cols=\"4.5\"", "whole number", "1..1024"}},
      {kJigsaw,
       "cols=\"4\"",
       "cols=\"1000\"",
       0,
       0,
       "1000",
       {kJigsaw, "cols=\"1000\"", "3000 pieces; a board needs 2 to 1024 pieces"}},
      // The picture is 640 pixels wide.
      {kJigsaw,
       "cols=\"4\"",
       "cols=\"7\"",
       0,
       0,
       "cols=\"7\"",
       {kJigsaw, "640 x 480 pixels", "not cut into whole pieces by cols=\"7\""}},
      {kJigsaw, "cols=\"4\"", "colz=\"4\"", 0, 0, "colz", {kJigsaw, "colz=\"4\"", "did you mean cols?"}},
      // A file named in another case: the element has no name to show.
      {kJigsaw,
       "picture.jpg",
       "Picture.jpg",
       0,
       0,
       "Picture.jpg",
       {"levels/d1_jigsaw/level.xml: <level> imageFile=\"levels/d1_jigsaw/Picture.jpg\" names no file"}},
      {"levels/d1_puzzle/level.xml",
       "colsRows=\"3\"",
       "colsRows=\"33\"",
       0,
       1,
       "33",
       {"levels/d1_puzzle/level.xml", "colsRows=\"33\"", "2..32"}},
      {kList,
       "mode=\"dark\"",
       "mode=\"Dark\"",
       2,
       1,
       "\"Dark\"",
       {kList, "mode=\"Dark\"", "normal, grey, dark, silhouette"}},
      {kList,
       "mode=\"dark\"",
       "mode=\"dakr\"",
       2,
       1,
       "\"dakr\"",
       {kList, "mode=\"dakr\"", "normal, grey, dark, silhouette"}},
      {kList,
       "type=\"seek\"",
       "type=\"Seek\"",
       0,
       3,
       "\"Seek\"",
       {kList, "type=\"Seek\"", "jigsaw, mirror, pair, puzzle, seek"}},
      // Day 1's thumbnails: the second on the first's spot, the fourth over
      // the Back button.
      {kMap,
       "name=\"thumb2\" pos=\"325,110\"",
       "name=\"thumb2\" pos=\"90,120\"",
       -1,
       -1,
       "",
       {kMap, "levelsmap/day1: <control name=\"thumb2\">", "overlaps <control name=\"thumb1\">"}},
      {kMap,
       "name=\"thumb4\" pos=\"200,300\"",
       "name=\"thumb4\" pos=\"100,440\"",
       -1,
       -1,
       "",
       {kMap, "<control name=\"thumb4\">", "lies over the Back button (x 80 to 239, y 528 to 575)"}},
  });
}

// Every shipped level the game refuses, or loads with an error or a
// warning, the gate names (a level the gate passes, the game loads
// cleanly). The gate may name more: its rules of design go beyond what the
// loaders check (a Mirror difference no one can see).
TEST_F(GateAgreesWithGameTest, EveryShippedLevelTheGameComplainsOfTheGateNames) {
  std::string output;
  RunDatalint(game.Program() + "/", output);
  int levels = 0;
  for (int day = 0; day < ZentaLevelMap::GetDaysCount(); ++day) {
    for (int level = 0; level < ZentaLevelMap::GetLevelsCount(day); ++level) {
      const LevelInfo info = ZentaLevelMap::GetLevelInfo(day, level);
      SCOPED_TRACE(LLF::WideToAnsi(info.name));
      HLF::Console::GetInstance().ClearLines();
      const bool loaded = driver.Restart(info) != nullptr;
      driver.Release();
      const std::vector<std::string> said = Complaints();
      const bool named = output.find(LLF::WideToAnsi(info.folder)) != std::string::npos;
      EXPECT_TRUE(named || (loaded && said.empty()))
          << "the game " << (loaded ? "loads" : "refuses") << " it saying:\n"
          << Joined(said) << "and the gate says nothing of it:\n"
          << output;
      ++levels;
    }
  }
  EXPECT_EQ(levels, 20);
}

// A level the game refuses: the player reads its real file and why.
TEST(DamagedLevelNoticeTest, ItNamesTheLevelFileAndTheValueRefused) {
  GameAtMenu game{true};
  ASSERT_TRUE(ReplaceFirst(game.Program() + "/levels/d1_jigsaw/level.xml", "cols=\"4\"", "cols=\"1e10\""));
  ASSERT_TRUE(game.Start());
  GameAtMenu::SkipMapIntro();
  EXPECT_EQ(game.PlayFromMap(0), nullptr);
  const HLF::DamagedScreenNotice& notice = game.Script().GetDamagedNotice();
  ASSERT_TRUE(game->FramesUntil([&] { return notice.IsOpen(); }));
  const HLF::Label* text = notice.GetDialog()->GetTextLabel();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(
      LLF::WideToAnsi(text->GetText()),
      "The game's file levels/d1_jigsaw/level.xml is damaged: it gives \"1e10\" for cols, where the game "
      "takes a whole number in 1..1024.");
  EXPECT_EQ(game->CloseDamagedNotice(L"levels/d1_jigsaw/level.xml"), "");
  game->Stop();
}

}  // namespace
}  // namespace QmTest
