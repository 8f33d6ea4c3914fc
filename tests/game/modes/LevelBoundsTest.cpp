// What a level file may ask of a play mode: each mode's numbers are held to
// their ranges as they are read. A board whose size or geometry cannot be
// played (a Puzzle grid past its largest, a difference, object or item off
// the board, a position that is no number) is refused with one error line
// naming the file, the element and the attribute; a Pair scene so is
// dropped and the others play; a count past what the list can take plays
// with one warning line. The largest grid still plays.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ExtremeNumbers.h"
#include "GameAtMenu.h"
#include "HeadlessVoyage.h"
#include "ModeDriver.h"
#include "core/StringUtils.h"
#include "modes/pair/GameModePair.h"
#include "modes/puzzle/GameModePuzzle.h"
#include "modes/puzzle/PuzzleModeManager.h"
#include "modes/seek/GameModeSeek.h"
#include "xml/XmlDoc.h"
#include "xml/XmlElement.h"

namespace QmTest {
namespace {

namespace fs = std::filesystem;

// Pairs of them, and one that is no pair.
const wchar_t* const kExtremePairs[] = {L"nan,nan",       L"1e308,-1e308", L"2147483647,0", L"0,-2147483648",
                                        L"99999999999,5", L"inf,inf",      L"-1e308,0",     L"5"};

class LevelBoundsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(start.Start());
    start->SetStateMachine(&driver);
    ASSERT_TRUE(SetTips(false));
  }

  void TearDown() override {
    driver.Release();
    start->Stop();
  }

  // A copy of the data level source (its asset list as it is) whose
  // element at path has the attribute set to value; "-" leaves it out.
  LevelInfo Variant(const std::string& source, const std::wstring& type, const std::wstring& path,
                    const std::wstring& attribute, const std::wstring& value) {
    const std::string from = start.Program() + "/levels/" + source + "/";
    const std::string to = start.Program() + "/levels/t_" + source + "/";
    fs::create_directories(to);
    fs::copy_file(from + "asset.xml", to + "asset.xml", fs::copy_options::overwrite_existing);
    LLF::XmlDoc doc;
    EXPECT_TRUE(doc.LoadFromFile(LLF::FromOsPath(from + "level.xml")));
    LLF::XmlElement* element = doc.GetRoot()->GetChildByPath(path);
    EXPECT_NE(element, nullptr);
    if (element) {
      element->RemoveAttribute(attribute);
      if (value != L"-") {
        element->AddAttribute(attribute, value);
      }
    }
    EXPECT_TRUE(doc.SaveToFile(LLF::FromOsPath(to + "level.xml")));
    LevelInfo info;
    info.folder = LLF::AnsiToWide("levels/t_" + source + "/");
    info.name = L"t_" + LLF::AnsiToWide(source);
    info.type = type;
    info.musicAsset = L"LEVMUSIC_A";
    info.level = 0;
    info.day = 0;
    return info;
  }

  GameMode* Start(const LevelInfo& info) {
    if (!driver.Restart(info)) return nullptr;
    start->Frame(16);
    return driver.host.GetMode();
  }

  GameModePuzzle* StartPuzzle(const std::string& name, int colsRows) {
    const std::string folder = start.Program() + "/levels/" + name + "/";
    fs::create_directories(folder);
    std::ofstream(folder + "level.xml")
        << "<level imageFile=\"levels/d1_puzzle/picture.png\" colsRows=\"" << colsRows << "\" />";
    std::ofstream(folder + "asset.xml") << "<game><assets><LEVOBJECTS /></assets></game>";
    LevelInfo info;
    info.folder = LLF::AnsiToWide("levels/" + name + "/");
    info.name = LLF::AnsiToWide(name);
    info.type = L"puzzle";
    info.musicAsset = L"LEVMUSIC_A";
    return dynamic_cast<GameModePuzzle*>(Start(info));
  }

  GameAtMenu start{true};
  ModeDriver driver;
};

enum Outcome { REFUSED, SCENE_DROPPED, PLAYS_WARNED };

struct NumberCase {
  const char* source;
  const wchar_t* type;
  const wchar_t* path;
  const wchar_t* attribute;
  bool pair;
  Outcome outcome;
};

TEST_F(LevelBoundsTest, EachModesNumbersAreHeldToTheirRanges) {
  const NumberCase cases[] = {
      {"d1_jigsaw", L"jigsaw", L"level", L"cols", false, REFUSED},
      {"d1_jigsaw", L"jigsaw", L"level", L"rows", false, REFUSED},
      {"d1_puzzle", L"puzzle", L"level", L"colsRows", false, REFUSED},
      {"d1_mirror", L"mirror", L"level/object", L"pos", true, REFUSED},
      {"d1_mirror", L"mirror", L"level/object", L"dims", true, REFUSED},
      {"d2_seek", L"seek", L"level/background", L"pos", true, REFUSED},
      {"d2_seek", L"seek", L"level/object", L"pos", true, REFUSED},
      {"d2_seek", L"seek", L"level/object", L"dims", true, REFUSED},
      {"d2_seek", L"seek", L"level", L"seekEasy", false, PLAYS_WARNED},
      {"d2_seek", L"seek", L"level", L"seekNormal", false, PLAYS_WARNED},
      {"d2_seek", L"seek", L"level", L"seekDifficult", false, PLAYS_WARNED},
      {"d2_pair", L"pair", L"level/scene_01/object", L"pos", true, SCENE_DROPPED},
      {"d2_pair", L"pair", L"level/scene_01/object", L"dims", true, SCENE_DROPPED},
  };
  for (const NumberCase& c : cases) {
    std::vector<std::wstring> values;
    for (const wchar_t* v : kExtremeNumbers)
      values.push_back(c.pair ? std::wstring(v) + L"," + v : std::wstring(v));
    if (c.pair) values.insert(values.end(), std::begin(kExtremePairs), std::end(kExtremePairs));
    for (const std::wstring& value : values) {
      SCOPED_TRACE(std::string(c.source) + " " + LLF::WideToAnsi(c.path) + " " +
                   LLF::WideToAnsi(c.attribute) + "=" + LLF::WideToAnsi(value));
      const LevelInfo info = Variant(c.source, c.type, c.path, c.attribute, value);
      const std::wstring line = L"levels/t_" + LLF::AnsiToWide(c.source) + L"/level.xml, ";
      const std::wstring held =
          L"the attribute \"" + std::wstring(c.attribute) + L"\" holds \"" + value + L"\", ";
      const int lines = HeadlessVoyage::LogCount(held);
      const int fileErrors = HeadlessVoyage::LogCount(L"Error: " + line);
      const int refusals = HeadlessVoyage::LogCount(L"; the level is refused.");
      const int errors = HeadlessVoyage::LogCount(L"Error: ");
      const int warnings = HeadlessVoyage::LogCount(L"Warning: " + line);
      GameMode* mode = Start(info);
      EXPECT_EQ(HeadlessVoyage::LogCount(held) - lines, 1);
      switch (c.outcome) {
        case REFUSED:
          EXPECT_EQ(mode, nullptr);
          EXPECT_EQ(HeadlessVoyage::LogCount(L"Error: " + line) - fileErrors, 1);
          EXPECT_EQ(HeadlessVoyage::LogCount(L"; the level is refused.") - refusals, 1);
          break;
        case SCENE_DROPPED: {
          auto* pair = dynamic_cast<GameModePair*>(mode);
          ASSERT_NE(pair, nullptr) << "the other scenes play";
          EXPECT_EQ(pair->GetBoard().GetScenes().size(), 2u);
          EXPECT_EQ(HeadlessVoyage::LogCount(L"Error: ") - errors, 1);
          break;
        }
        case PLAYS_WARNED: {
          auto* seek = dynamic_cast<GameModeSeek*>(mode);
          ASSERT_NE(seek, nullptr);
          EXPECT_EQ(HeadlessVoyage::LogCount(L"Warning: " + line) - warnings, 1);
          EXPECT_LE(seek->GetBoard().GetSearchList().size(), 14u);
          break;
        }
      }
      driver.Release();
    }
  }
}

// Inside the ranges the same files play, without a line: "-0" is a number
// like any other.
TEST_F(LevelBoundsTest, NumbersInsideTheRangesPlay) {
  const struct {
    const char* source;
    const wchar_t* type;
    const wchar_t* path;
    const wchar_t* attribute;
    const wchar_t* value;
  } cases[] = {
      {"d1_mirror", L"mirror", L"level/object", L"pos", L"-0,599"},
      {"d1_mirror", L"mirror", L"level/object", L"dims", L"800,0"},
      {"d2_seek", L"seek", L"level/background", L"pos", L"0,-0"},
      {"d2_seek", L"seek", L"level/object", L"dims", L"1,600"},
      {"d2_seek", L"seek", L"level", L"seekEasy", L"10"},
      {"d2_pair", L"pair", L"level/scene_01/object", L"pos", L"799,599"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " " + LLF::WideToAnsi(c.attribute) + "=" + LLF::WideToAnsi(c.value));
    const int lines = HeadlessVoyage::LogCount(L"the attribute \"");
    EXPECT_NE(Start(Variant(c.source, c.type, c.path, c.attribute, c.value)), nullptr);
    EXPECT_EQ(HeadlessVoyage::LogCount(L"the attribute \""), lines);
    driver.Release();
  }
}

// The Part's own rule for a list that cannot be filled: a count far past
// the list takes every class it passes on to and says so.
TEST_F(LevelBoundsTest, ASeekCountPastTheListStillTellsOfTheShortfall) {
  const int shortfalls = HeadlessVoyage::LogCount(L"Error: Not enough seekable objects in the level.");
  auto* seek =
      dynamic_cast<GameModeSeek*>(Start(Variant("d2_seek", L"seek", L"level", L"seekEasy", L"2147483647")));
  ASSERT_NE(seek, nullptr);
  // Ten easy asked for: the priority one, the four easy ones, then every
  // normal and difficult one, and still too few in reserve to take any.
  EXPECT_EQ(seek->GetBoard().GetSearchList().size(), 1u + 4u + 6u + 3u);
  EXPECT_EQ(HeadlessVoyage::LogCount(L"Error: Not enough seekable objects in the level.") - shortfalls, 1);
}

TEST_F(LevelBoundsTest, APuzzleGridPastTheBoundIsRefusedAndTheLargestPlays) {
  const int largest = PuzzleModeManager::kMaxColsRows;
  for (int colsRows : {largest + 1, 100000, 2147483647}) {
    SCOPED_TRACE(colsRows);
    const std::wstring error = L"Error: levels/t_huge/level.xml, level: the attribute \"colsRows\" holds \"" +
                               LLF::ToString(colsRows) + L"\", outside 2..32; the level is refused.";
    const int before = HeadlessVoyage::LogCount(error);
    EXPECT_EQ(StartPuzzle("t_huge", colsRows), nullptr);
    EXPECT_EQ(HeadlessVoyage::LogCount(error) - before, 1);
  }

  GameModePuzzle* mode = StartPuzzle("t_largest", largest);
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->GetBoard().GetColsRows(), largest);
  EXPECT_NE(mode->GetBoard().GetPiece(largest - 1, largest - 1), nullptr);
}

}  // namespace
}  // namespace QmTest
