// The scoring every play mode shares: the find score, the "+N" labels, the
// win that stores a level's result once, the wallpaper award screen, and
// the results with the way out to the map. A test mode scores like the
// real ones (results in state 6, the leaving fade in 7, the end in 8), the
// type of day 1's second level, started by the game's own script from the
// main menu's Play in the real shell, frames on the manual clock.
#include <gtest/gtest.h>

#include <climits>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ExtremeNumbers.h"
#include "GameAtMenu.h"
#include "HeadlessVoyage.h"
#include "ImageTestUtil.h"
#include "ModeDriver.h"
#include "ProbeGameFixture.h"
#include "ProbeMode.h"
#include "ProfileVars.h"
#include "core/StringUtils.h"
#include "flow/TheZentaScript.h"
#include "map/MapFlow.h"
#include "map/ProfileNumbers.h"
#include "map/WallpaperMask.h"
#include "map/ZentaLevelMap.h"
#include "model/Control.h"
#include "modes/GameModeHost.h"
#include "shell/Player.h"
#include "ui/StatsDialog.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/StaticImage.h"

namespace QmTest {
namespace {

class ScoringProbe : public ProbeMode {
 public:
  enum { RESULTS = 6, LEAVING = 7, FINISHED = 8 };
  int wins = 0;

  void Win() override {
    ++wins;
    if (_current >= RESULTS) return;
    FinishWin(RESULTS, 1500, 500);
  }
  void DoState() override {
    switch (_current) {
      case RESULTS:
        FadeClockOut();
        OpenResults(true);
        SaveWonLevel();
        break;
      case LEAVING:
        StartLeavingFade(FINISHED);
        break;
      case FINISHED:
        FinishLevel();
        break;
      default:
        ProbeMode::DoState();
    }
  }
  bool OnMessage(LLF::Message* msg) override {
    return TakeResultsOk(msg, LEAVING) || ProbeMode::OnMessage(msg);
  }
  void AddToScore(int points) { levelScore += points; }
  void SetSinceLastFind(int ms) { sinceLastFindMs = ms; }
  void SetHintsUsed(int count) { hintsUsed = count; }
  void SetAward(int index) { awardIndex = index; }
  void SetLevelScore(int score) { levelScore = score; }
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

class GameModeScoreTest : public ProbeGameFixture {
 protected:
  void SetUp() override {
    ProbeMode::NextSettings().uiSection = L"levui/level_probe";
    ProbeMode::NextSettings().keepClock = true;
    GameModeHost::RegisterType(L"probe", [] { return new ScoringProbe(); });
    ProbeGameFixture::SetUp();
  }

  // Day 1's second level awards wallpaper 2 (index 1).
  void Prepare(const std::string& program) override {
    // A level screen of its own: the clock of the mirror's and a score label.
    std::string levui = ReadFile(program + "/scripts/game/levui.xml");
    const size_t from = levui.find("<level_mirror >");
    const size_t to = levui.find("</level_mirror>");
    ASSERT_TRUE(from != std::string::npos && to != std::string::npos);
    std::string section = levui.substr(from + 15, to - from - 15);
    section = "<level_probe >" + section +
              "<label name=\"clickscore_effect_label\" pos=\"0,0\" size=\"80,30\" font=\"Title28\" text=\"\" "
              "actionsInvisible=\"true\" /></level_probe>";
    levui.insert(levui.find("</levui>"), section);
    WriteFile(program + "/scripts/game/levui.xml", levui);
    WriteFile(program + "/scripts/dialogs/gallery.xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><gallery>"
              "<staticimage name=\"AwardScreen\" pos=\"150,100\" size=\"500,400\" >"
              "<staticimage name=\"WallPreview\" pos=\"130,80\" size=\"240,150\" />"
              "<button name=\"Continue\" style=\"DialogButton\" pos=\"190,320\" text=\"Continue\" />"
              "</staticimage></gallery>");
    std::vector<uint8_t> samples(24 * 15 * 3, 128);
    const Bytes jpeg = MakeJpeg(24, 15, 3, samples);
    std::string thumbs = program + "/images/wallpapers";
    std::filesystem::create_directories(thumbs);
    WriteFile(thumbs + "/thumb_wlp_05_wide.jpg", std::string(jpeg.begin(), jpeg.end()));
  }

  // The level as the main menu's Play resumes it, run until its clock runs.
  ScoringProbe* Start() {
    auto* mode = dynamic_cast<ScoringProbe*>(run->PlayLevel(0, 1));
    if (mode) Run(4000);
    return mode;
  }

  int ScoreLabels() {
    int count = 0;
    HLF::Control* layer = Game().GetGameLayer();
    for (int i = 0; i < layer->GetChildsCount(); ++i) {
      count += layer->GetChild(i)->GetName() == L"clickscore_effect_label";
    }
    return count;
  }
};

TEST(GameModeScoreRules, FindPointsAndAwardThumbnails) {
  const struct {
    int ms;
    int points;
  } finds[] = {{0, 300}, {500, 295}, {1000, 290}, {29999, 0}, {30000, 0}, {40000, 0}};
  for (const auto& f : finds) {
    EXPECT_EQ(GameMode::FindPoints(f.ms), f.points) << f.ms;
  }
  EXPECT_EQ(GameMode::AwardThumbnailPath(0), L"images/wallpapers/thumb_wlp_01_wide.jpg");
  EXPECT_EQ(GameMode::AwardThumbnailPath(9), L"images/wallpapers/thumb_wlp_10_wide.jpg");
  EXPECT_EQ(GameMode::AwardThumbnailPath(19), L"images/wallpapers/thumb_wlp_20_wide.jpg");
}

TEST_F(GameModeScoreTest, FindsScoreKeepTheirStatisticsAndShowCentredLabels) {
  ScoringProbe* mode = Start();
  ASSERT_NE(mode, nullptr);
  mode->SetSinceLastFind(500);
  EXPECT_EQ(mode->ScoreFind(LLF::Vector2(300, 200)), 295);
  EXPECT_EQ(mode->GetSinceLastFindMs(), 0);
  ASSERT_EQ(ScoreLabels(), 1);
  HLF::Control* layer = Game().GetGameLayer();
  HLF::Control* label = layer->GetChildByName(L"clickscore_effect_label");
  EXPECT_EQ(static_cast<HLF::Label*>(label)->GetFullText(), L"+295");
  EXPECT_EQ(label->GetPosition().x, 260.0f) << "centred: 300 - 80 / 2";
  EXPECT_EQ(label->GetPosition().y, 185.0f);

  mode->SetSinceLastFind(29999);
  EXPECT_EQ(mode->ScoreFind(LLF::Vector2(300, 200)), 0);
  EXPECT_EQ(ScoreLabels(), 1) << "no label for no points";
  mode->SetSinceLastFind(100);
  mode->ScoreFind(LLF::Vector2(100, 100));
  EXPECT_EQ(mode->GetLevelScore(), 295 + 299);
  EXPECT_EQ(mode->GetFastestFindMs(), 100);
  EXPECT_EQ(mode->GetLongestFindMs(), 29999);
  EXPECT_EQ(ScoreLabels(), 2);

  // Every label still standing goes with the mode: the map button, and the
  // script deletes the mode once the screen has faded.
  static_cast<HLF::Button*>(mode->GetMapButton())->OnClick(LLF::Message());
  Run(500);
  EXPECT_EQ(ScoreLabels(), 2) << "standing while the screen fades";
  ASSERT_TRUE(Game().FramesUntil([&] { return !TheScript().GetGameMode(); }));
  Game().Frame(16);
  EXPECT_EQ(TheScript().GetState(), TheZentaScript::CS_STATE_AFTERGAME_SHOWMAP);
  EXPECT_EQ(ScoreLabels(), 0);
}

TEST_F(GameModeScoreTest, AWinStoresTheResultOnceWithTheNoHintBonus) {
  const struct {
    int hints;
    int stored;
  } cases[] = {{0, 1234 + 500 + 1000}, {1, 1234 + 500}};
  for (const auto& c : cases) {
    if (&c != cases) {
      ASSERT_NO_FATAL_FAILURE(NewGame());
    }
    SetProfileVar(L"stats", L"score", L"1234");
    SetProfileVar(L"stats", L"wallpapers", L"01000000000000000000");  // already won: no screen
    ScoringProbe* mode = Start();
    ASSERT_NE(mode, nullptr);
    mode->AddToScore(500);
    mode->SetHintsUsed(c.hints);
    mode->MeetGoal();
    EXPECT_FALSE(mode->IsPlaying());
    EXPECT_EQ(ProfileVar(L"stats", L"score"), LLF::ToString(c.stored)) << c.hints;
    EXPECT_EQ(ProfileVar(L"levels/day_0", L"d1_puzzle"), L"complete");
    EXPECT_EQ(ProfileVar(L"stats", L"timeLeft"), LLF::ToString(mode->GetRemainingMs()));
    EXPECT_EQ(mode->GetAwardScreen(), nullptr);
    // A second win (the console's, or a goal met again) stores nothing more.
    mode->Win();
    mode->MeetGoal();
    EXPECT_EQ(ProfileVar(L"stats", L"score"), LLF::ToString(c.stored));
    // The full delay, then the results with the stored total.
    Run(1400);
    EXPECT_EQ(mode->GetStatsDialog(), nullptr);
    Run(200);
    ASSERT_NE(mode->GetStatsDialog(), nullptr);
    EXPECT_EQ(mode->GetStatsDialog()->GetStats().totalScore, c.stored);
    EXPECT_EQ(mode->GetStatsDialog()->GetStats().levelScore, c.stored - 1234);
    // OK: the fade, and the level ends towards the map.
    // The first OK completes the labels' entrance, the next one closes.
    for (int i = 0; i < 3 && mode->GetStatsDialog(); ++i) {
      mode->GetStatsDialog()->OnOk();
      Game().Frame(16);
    }
    EXPECT_EQ(mode->GetStatsDialog(), nullptr);
    ASSERT_TRUE(ScriptReaches(TheZentaScript::CS_STATE_AFTERGAME_SHOWMAP));
    EXPECT_EQ(TheScript().GetGameMode(), nullptr);
  }
}

TEST_F(GameModeScoreTest, TheAwardScreenUnlocksTheWallpaperAndLeadsOnToTheResults) {
  SetProfileVar(L"stats", L"score", L"100");
  ScoringProbe* mode = Start();
  ASSERT_NE(mode, nullptr);
  ASSERT_EQ(mode->GetAwardIndex(), 1);
  mode->AddToScore(300);
  mode->MeetGoal();
  HLF::Control* screen = mode->GetAwardScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->GetParent(), Game().GetGameLayer());
  EXPECT_EQ(ProfileVar(L"stats", L"wallpapers"), L"01000000000000000000");
  EXPECT_EQ(ProfileVar(L"stats", L"score"), L"1400");
  EXPECT_EQ(mode->SoundCount(L"award_earned"), 1);
  auto* preview = dynamic_cast<HLF::StaticImage*>(screen->GetChildByName(L"WallPreview"));
  ASSERT_NE(preview, nullptr);
  EXPECT_NE(preview->GetImage(), nullptr) << "the thumbnail is shown";
  Run(5000);
  EXPECT_EQ(mode->GetStatsDialog(), nullptr) << "the screen waits for the player";

  auto* next = dynamic_cast<HLF::Button*>(screen->GetChildByName(L"Continue"));
  ASSERT_NE(next, nullptr);
  next->OnClick(LLF::Message());
  next->OnClick(LLF::Message());  // a second click changes nothing
  Run(1500);
  EXPECT_EQ(HeadlessVoyage::LogCount(L"GameMode::DoState() - GM_STATE_SHOWWIN"), 1);
  EXPECT_EQ(mode->wins, 2);
  EXPECT_EQ(ProfileVar(L"stats", L"score"), L"1400") << "counted once";
  Run(400);
  EXPECT_EQ(mode->GetStatsDialog(), nullptr);
  Run(200);
  ASSERT_NE(mode->GetStatsDialog(), nullptr) << "500 ms after the screen";
  EXPECT_EQ(mode->GetStatsDialog()->GetStats().totalScore, 1400);
}

TEST_F(GameModeScoreTest, AnAwardThatCannotBeShownStillLeadsToTheResults) {
  const struct {
    int index;
    bool thumbnail;
    const wchar_t* line;
    const wchar_t* mask;
  } cases[] = {
      {25, false, L"Error: GameMode - the award 25 of level \"d1_puzzle\" names no wallpaper; no award.",
       L"00000000000000000000"},
      {7, true, L"Error: Can't load image for award from path \"images/wallpapers/thumb_wlp_08_wide.jpg\"",
       L"00000001000000000000"},
  };
  for (const auto& c : cases) {
    if (&c != cases) {
      ASSERT_NO_FATAL_FAILURE(NewGame());
    }
    // The game's data has every thumbnail: wallpaper 8's goes.
    std::filesystem::remove(run->Program() + "/images/wallpapers/thumb_wlp_08_wide.jpg");
    SetProfileVar(L"stats", L"wallpapers", L"00000000000000000000");
    ScoringProbe* mode = Start();
    ASSERT_NE(mode, nullptr);
    mode->SetAward(c.index);
    mode->MeetGoal();
    EXPECT_EQ(HeadlessVoyage::LogCount(c.line), 1);
    EXPECT_EQ(ProfileVar(L"stats", L"wallpapers"), c.mask);
    EXPECT_EQ(mode->GetAwardScreen() != nullptr, c.thumbnail) << "a missing thumbnail still shows the screen";
    if (!c.thumbnail) {
      Run(1600);
      EXPECT_NE(mode->GetStatsDialog(), nullptr);
    }
  }
}

TEST_F(GameModeScoreTest, AbsentOrBrokenScoresReadAsZero) {
  HLF::Player player;
  EXPECT_EQ(GameMode::ReadScore(), 0);
  EXPECT_EQ(ProfileVar(L"stats", L"score"), L"0") << "written when absent";
  SetProfileVar(L"stats", L"score", L"12ab");
  EXPECT_EQ(GameMode::ReadScore(), 0);
  EXPECT_EQ(HeadlessVoyage::LogCount(L"stats: the attribute \"score\" holds \"12ab\", which is not a whole "
                                     L"number in 0..2147483647; 0 is taken."),
            1);
  GameMode::WriteScore(4321);
  EXPECT_EQ(GameMode::ReadScore(), 4321);
}

// The profile's numbers through the game's readers, each extreme text with
// one warning line and a value the game can use; a flag mask keeps every
// "1" it had, and what the profile holds besides is still there.
TEST_F(GameModeScoreTest, TheProfilesNumbersAreHeldToTheirRanges) {
  const int full = GameMode::GetDayFullTime();
  SetProfileVar(L"levels/day_1", L"a", L"3,120,900,1,2,1");
  SetProfileVar(L"stats", L"startAnimation", L"true");
  for (const wchar_t* value : kExtremeNumbers) {
    SCOPED_TRACE(LLF::WideToAnsi(value));
    const bool large = value[0] >= L'0' && value[0] <= L'9';
    const bool exact = std::wstring(value) == L"2147483647";  // an int, and a score
    for (const wchar_t* key :
         {L"score", L"timeLeft", L"currentDay", L"playDay", L"hintsShown", L"wallpapers"}) {
      SetProfileVar(L"stats", key, value);
    }
    SetProfileVar(L"stats", L"playLev", L"0");
    const int before = HeadlessVoyage::LogCount(L"Warning: profiles.xml, profile \"");
    auto lines = [&](const wchar_t* key) {
      return HeadlessVoyage::LogCount(L"stats: the attribute \"" + std::wstring(key) + L"\" holds \"" +
                                      value + L"\"");
    };
    const int scoreLines = lines(L"score");
    EXPECT_EQ(GameMode::ReadScore(), large ? 2147483647 : 0);
    EXPECT_EQ(lines(L"score") - scoreLines, exact ? 0 : 1);
    EXPECT_EQ(GameMode::ReadTimeLeft(), full) << "no day holds more than its own time";
    EXPECT_EQ(ProfileVar(L"stats", L"timeLeft"), LLF::ToString(full)) << "what the clock runs on is stored";
    EXPECT_EQ(ZentaLevelMap::GetCurrentDay(), 0);
    int day = 0;
    int level = 0;
    MapFlow::LoadLevelPos(day, level);
    EXPECT_EQ(day, -1);
    EXPECT_EQ(level, -1);
    const std::wstring wallpapers = ReadWallpaperMask();
    HLF::Player player;
    bool found = false;
    const std::wstring hints = ReadProfileMask(player, L"stats", L"hintsShown", 30, found);
    ASSERT_EQ(wallpapers.size(), 20u);
    ASSERT_EQ(hints.size(), 30u);
    for (size_t i = 0; i < 30; ++i) {
      EXPECT_EQ(hints[i], i < std::wcslen(value) && value[i] == L'1' ? L'1' : L'0') << i;
      if (i < 20) {
        EXPECT_EQ(wallpapers[i], hints[i]) << i;
      }
    }
    // One line each: score (but for the int's largest), time left, day,
    // resume day, the two masks.
    EXPECT_EQ(HeadlessVoyage::LogCount(L"Warning: profiles.xml, profile \"") - before, exact ? 5 : 6);
    EXPECT_EQ(ProfileVar(L"stats", L"playDay"), L"-1") << "the position taken is stored";
    EXPECT_EQ(ProfileVar(L"stats", L"playLev"), L"-1");

    // The resume level alone: the same, one line.
    SetProfileVar(L"stats", L"playDay", L"0");
    SetProfileVar(L"stats", L"playLev", value);
    const int levelLines = lines(L"playLev");
    MapFlow::LoadLevelPos(day, level);
    EXPECT_EQ(day, -1);
    EXPECT_EQ(level, -1);
    EXPECT_EQ(lines(L"playLev") - levelLines, 1);
    MapFlow::LoadLevelPos(day, level);
    EXPECT_EQ(lines(L"playLev") - levelLines, 1) << "told of once";
  }
  EXPECT_EQ(ProfileVar(L"levels/day_1", L"a"), L"3,120,900,1,2,1");
  EXPECT_EQ(ProfileVar(L"stats", L"startAnimation"), L"true");
}

// A score at the largest an int holds stays there through a win: it never
// wraps to nothing.
TEST_F(GameModeScoreTest, AScoreAtTheTopStaysThereThroughAWin) {
  SetProfileVar(L"stats", L"score", L"2147483647");
  SetProfileVar(L"stats", L"wallpapers", L"01000000000000000000");
  // A hand-edited mask of help messages shown: its "1" stay, the rest is
  // written back as flags.
  SetProfileVar(L"stats", L"hintsShown", L"1e308");
  ScoringProbe* mode = Start();
  ASSERT_NE(mode, nullptr);
  mode->ShowHelpMessage(GameMode::HELP_HINT_BUTTON);
  EXPECT_EQ(ProfileVar(L"stats", L"hintsShown"), L"101000000000000000000000000000");
  mode->AddToScore(500);
  mode->MeetGoal();
  EXPECT_EQ(ProfileVar(L"stats", L"score"), L"2147483647");
  Run(1600);
  ASSERT_NE(mode->GetStatsDialog(), nullptr);
  EXPECT_EQ(mode->GetStatsDialog()->GetStats().totalScore, 2147483647);
}

// A level won without a find has no find times to show; the first find,
// however long it took, is both the fastest and the longest.
TEST_F(GameModeScoreTest, ResultsWithoutAFindShowNoFindTimes) {
  SetProfileVar(L"stats", L"wallpapers", L"01000000000000000000");  // already won: no award screen
  ScoringProbe* mode = Start();
  ASSERT_NE(mode, nullptr);
  EXPECT_FALSE(mode->HasFind());
  mode->MeetGoal();
  Run(1600);
  ASSERT_NE(mode->GetStatsDialog(), nullptr);
  EXPECT_EQ(mode->GetStatsDialog()->GetLabel(1)->GetFullText(), L"Fastest find: --:--");
  EXPECT_EQ(mode->GetStatsDialog()->GetLabel(2)->GetFullText(), L"Longest find: --:--");

  ASSERT_NO_FATAL_FAILURE(NewGame());
  SetProfileVar(L"stats", L"wallpapers", L"01000000000000000000");
  mode = Start();
  ASSERT_NE(mode, nullptr);
  mode->SetSinceLastFind(20000000);  // longer than the start value of the fastest
  mode->ScoreFind(LLF::Vector2(300, 200));
  EXPECT_TRUE(mode->HasFind());
  EXPECT_EQ(mode->GetFastestFindMs(), 20000000);
  EXPECT_EQ(mode->GetLongestFindMs(), 20000000);
  mode->MeetGoal();
  Run(1600);
  ASSERT_NE(mode->GetStatsDialog(), nullptr);
  EXPECT_EQ(mode->GetStatsDialog()->GetLabel(1)->GetFullText(), L"Fastest find: 333:20");
}

// Statistics stored past anything play reaches (an edited profile) are read
// at their limits with one warning each, and play goes on from there without
// an overflow: the clock's adds, a find and the no-hint bonus saturate.
TEST_F(GameModeScoreTest, RestoredStatisticsAtTheirLimitsStayWithinThem) {
  const std::wstring path = GameMode::ProgressPath(L"d1_puzzle");
  const struct {
    const wchar_t* attribute;
    int most;
  } limits[] = {
      {L"levelTime", GameMode::kMaxStatisticMs},   {L"fastestFind", GameMode::kMaxStatisticMs},
      {L"longestFind", GameMode::kMaxStatisticMs}, {L"sinceLastFind", GameMode::kMaxStatisticMs},
      {L"hintsUsed", GameMode::kMaxHints},         {L"levelScore", GameMode::kMaxLevelScore},
  };
  EXPECT_EQ(GameMode::kMaxHints, 2160);
  std::vector<int> lines;
  const auto line = [&](const wchar_t* attribute, int most) {
    return HeadlessVoyage::LogCount(std::wstring(L"the attribute \"") + attribute +
                                    L"\" holds \"2147483647\", outside 0.." + LLF::ToString(most) + L"; " +
                                    LLF::ToString(most) + L" is taken.");
  };
  for (const auto& limit : limits) {
    SetProfileVar(path, limit.attribute, L"2147483647");
    lines.push_back(line(limit.attribute, limit.most));
  }
  SetProfileVar(L"stats", L"wallpapers", L"01000000000000000000");  // already won: no award screen
  ScoringProbe* mode = Start();
  ASSERT_NE(mode, nullptr);
  mode->SetFoundOnce(true);  // no hint tip over the board: the clock runs on
  Run(1000);
  for (size_t i = 0; i < std::size(limits); ++i) {
    EXPECT_EQ(line(limits[i].attribute, limits[i].most) - lines[i], 1)
        << LLF::WideToAnsi(limits[i].attribute);
  }
  // The clock has run since: the times grew from their limits.
  EXPECT_GT(mode->GetElapsedMs(), GameMode::kMaxStatisticMs);
  EXPECT_LT(mode->GetElapsedMs(), GameMode::kMaxStatisticMs + 10000);
  EXPECT_GT(mode->GetSinceLastFindMs(), GameMode::kMaxStatisticMs);
  EXPECT_EQ(mode->GetFastestFindMs(), GameMode::kMaxStatisticMs);
  EXPECT_EQ(mode->GetLongestFindMs(), GameMode::kMaxStatisticMs);
  EXPECT_EQ(mode->GetHintsUsed(), GameMode::kMaxHints);
  EXPECT_EQ(mode->GetLevelScore(), GameMode::kMaxLevelScore);
  // Stored and read back at what play left them.
  mode->SaveProgress();
  EXPECT_EQ(ProfileVar(path, L"hintsUsed"), LLF::ToString(GameMode::kMaxHints));

  // At the top of an int: the clock's adds and a find's score stay there.
  mode->SetSinceLastFind(INT_MAX);
  const int elapsed = mode->GetElapsedMs();
  Run(500);
  EXPECT_EQ(mode->GetElapsedMs(), elapsed + 500) << "the clock ran";
  EXPECT_EQ(mode->GetSinceLastFindMs(), INT_MAX);
  EXPECT_EQ(mode->ScoreFind(LLF::Vector2(300, 200)), 0);
  EXPECT_EQ(mode->GetLongestFindMs(), INT_MAX);
  mode->SetLevelScore(INT_MAX - 10);
  mode->SetHintsUsed(0);
  mode->MeetGoal();
  EXPECT_EQ(mode->GetLevelScore(), INT_MAX) << "the no-hint bonus saturates";
  Run(1600);
  ASSERT_NE(mode->GetStatsDialog(), nullptr);
  EXPECT_EQ(mode->GetStatsDialog()->GetStats().levelScore, INT_MAX);
}

// A level whose stored board is dropped (a list that names no object, a
// board shuffled or drawn afresh) drops what its finds earned with it; a
// board restored whole keeps it. Time played and hints used stay either way.
TEST(GameModeDroppedBoardTest, TheStatisticsGoWithADroppedBoard) {
  GameAtMenu start(true);
  ASSERT_TRUE(start.Start());
  ModeDriver driver;
  start->SetStateMachine(&driver);
  const struct {
    const wchar_t* type;
    const wchar_t* boardKey;
    const wchar_t* broken;
  } rows[] = {
      {L"jigsaw", L"positions", L"1,0,0,0;"},
      {L"puzzle", L"angles", L"45,"},
      {L"seek", L"items", L"Nothing Here"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(LLF::WideToAnsi(row.type));
    LevelInfo level;
    for (int d = 0; d < ZentaLevelMap::GetDaysCount() && level.name.empty(); ++d) {
      for (int i = 0; i < ZentaLevelMap::GetLevelsCount(d) && level.name.empty(); ++i) {
        if (ZentaLevelMap::GetLevelInfo(d, i).type == row.type) {
          ZentaLevelMap::SetCurrentDay(d);
          level = ZentaLevelMap::GetLevelInfo(d, i);
        }
      }
    }
    ASSERT_FALSE(level.name.empty());
    const std::wstring path = GameMode::ProgressPath(level.name);
    // The board as the mode stores it.
    ASSERT_NE(driver.Restart(level), nullptr);
    ASSERT_TRUE(driver.host.SaveRunningLevel());
    const std::wstring board = ProfileVar(path, row.boardKey);
    ASSERT_NE(board, L"(absent)");
    for (const bool whole : {true, false}) {
      SCOPED_TRACE(whole ? "whole" : "dropped");
      SetProfileVar(path, row.boardKey, whole ? board : std::wstring(row.broken));
      SetProfileVar(path, L"levelTime", L"50000");
      SetProfileVar(path, L"fastestFind", L"1200");
      SetProfileVar(path, L"longestFind", L"8000");
      SetProfileVar(path, L"sinceLastFind", L"3000");
      SetProfileVar(path, L"hintsUsed", L"1");
      SetProfileVar(path, L"levelScore", L"450");
      const int dropped =
          HeadlessVoyage::LogCount(L"starts its score and finds afresh (time and hints stay)");
      GameMode* mode = driver.Restart(level);
      ASSERT_NE(mode, nullptr);
      EXPECT_EQ(
          HeadlessVoyage::LogCount(L"starts its score and finds afresh (time and hints stay)") - dropped,
          whole ? 0 : 1);
      EXPECT_EQ(mode->GetLevelScore(), whole ? 450 : 0);
      EXPECT_EQ(mode->GetFastestFindMs(), whole ? 1200 : GameMode::kNoFindYetMs);
      EXPECT_EQ(mode->GetLongestFindMs(), whole ? 8000 : 0);
      EXPECT_EQ(mode->GetSinceLastFindMs(), whole ? 3000 : 0);
      EXPECT_EQ(mode->GetElapsedMs(), 50000);
      EXPECT_EQ(mode->GetHintsUsed(), 1);
    }
  }
  driver.Release();
  start->Stop();
}

}  // namespace
}  // namespace QmTest
