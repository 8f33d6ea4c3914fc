// Every play mode driven through what can happen to a level from outside its
// board (the focus lost and back, the game menu opened and closed, the
// award's Continue, the results' OK, the time-out's OK, the window's close
// and a quit signal) at each moment of its life (before the goal, between
// the goal and the results, under the award screen, under the results,
// under the time-out, during each exit fade), in the real shell on the
// generated data with frames stepped on the hand-moved clock. The level
// runs in the script's own host, so the window's messages and the
// application's handlers reach it as in the program; a close or a quit
// ends the program (its shutdown writes the user files) and the checks
// read what the next start finds. Each level is one move from its goal;
// the move is made through the board's own click path. Each mode's table
// plays on a day of its own, so every day of the level list (its progress
// section, its full time) is met. After every step it checks what must
// hold whatever the order:
// - a won level stays won in the profile, and its stored progress is the
//   won board;
// - a won board takes no clicks;
// - a timed-out day never resumes a level and keeps none of its progress;
// - the clock never runs while something covers the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "BoardLevel.h"
#include "FileBytes.h"
#include "GameAtMenu.h"
#include "HeadlessVoyage.h"
#include "ModeDriver.h"
#include "ProfileVars.h"
#include "app/AppWindow.h"
#include "app/InputCodes.h"
#include "app/OsMessage.h"
#include "core/Message.h"
#include "core/StringUtils.h"
#include "dialogs/Dialog.h"
#include "map/MapFlow.h"
#include "map/ZentaLevelMap.h"
#include "modes/GameModeHost.h"
#include "modes/jigsaw/GameModeJigsaw.h"
#include "modes/mirror/GameModeMirror.h"
#include "modes/pair/GameModePair.h"
#include "modes/pair/PairModeScene.h"
#include "modes/puzzle/GameModePuzzle.h"
#include "modes/seek/GameModeSeek.h"
#include "modifiers/AudioFader.h"
#include "modifiers/Fader.h"
#include "seek/SeekFixture.h"
#include "shell/Player.h"
#include "ui/StatsDialog.h"
#include "widgets/Button.h"
#include "xml/XmlDoc.h"
#include "xml/XmlElement.h"

// Found by argument lookup, so in the record's own namespace.
static void PrintTo(const StatsDialog::Stats& r, std::ostream* os) {
  *os << "{time " << r.elapsedMs << ", fastest " << r.fastestFindMs << ", longest " << r.longestFindMs
      << ", hints " << r.hintsUsed << ", level score " << r.levelScore << ", total " << r.totalScore << "}";
}

namespace QmTest {
namespace {

// The day a table plays on (its index from 0), and that day's full time
// from the level list.
int playDay = 0;

int DayMs() {
  return GameMode::GetDayFullTime();
}

// The level of the current day's list of the given type.
LevelInfo LevelOfDay(const std::wstring& type) {
  const int day = ZentaLevelMap::GetCurrentDay();
  for (int level = 0; level < ZentaLevelMap::GetLevelsCount(day); ++level) {
    const LevelInfo info = ZentaLevelMap::GetLevelInfo(day, level);
    if (info.type == type) return info;
  }
  return LevelInfo();
}

// How many children of the level file's root have a name holding part.
int Children(const std::string& program, const LevelInfo& info, const std::wstring& part) {
  LLF::XmlDoc doc;
  if (!doc.LoadFromFile(LLF::FromOsPath(program + "/" + LLF::WideToAnsi(info.folder) + "level.xml")))
    return 0;
  LLF::XmlElement* root = doc.GetRoot()->FindChild(L"level");
  int count = 0;
  for (int i = 0; root && i < root->GetChildsCount(); ++i) {
    count += root->GetChild(i)->GetName().find(part) != std::wstring::npos ? 1 : 0;
  }
  return count;
}

// What the table needs of a running mode beyond its public face.
class OpenMode {
 public:
  virtual ~OpenMode() = default;
  virtual HLF::Control* MapButton() const = 0;
  virtual HLF::Control* HintButton() const = 0;
  virtual HLF::Control* Manager() const = 0;
  virtual int Saves() const = 0;
  virtual LLF::Music* LevelMusic() const = 0;
};

template <class Mode>
class Open : public Mode, public OpenMode {
 public:
  HLF::Control* MapButton() const override { return this->mapButton; }
  HLF::Control* HintButton() const override { return this->hintButton; }
  HLF::Control* Manager() const override { return this->manager; }
  int Saves() const override { return saves; }
  LLF::Music* LevelMusic() const override { return this->music; }
  void SaveProgress() override {
    ++saves;
    Mode::SaveProgress();
  }

 private:
  int saves = 0;
};

OpenMode* Opened(GameMode* mode) {
  return dynamic_cast<OpenMode*>(mode);
}

void PressButton(HLF::Control* button) {
  if (auto* b = dynamic_cast<HLF::Button*>(button)) b->OnClick(LLF::Message());
}

// One play mode's level, one move (or two) from its goal.
class ModeCase {
 public:
  virtual ~ModeCase() = default;
  virtual const char* Name() const = 0;
  virtual std::wstring Type() const = 0;
  virtual GameMode* Make() const = 0;
  // Writes what the level needs into the program folder and the profile;
  // its record, awarding the first wallpaper when asked, the goal that
  // many moves away.
  virtual LevelInfo Prepare(GameAtMenu& game, bool award, int moves = 1) = 0;
  // The move that meets the goal (or comes one nearer), as the board takes
  // a player's clicks.
  virtual void WinningMove(GameAtMenu& game, GameMode& mode) = 0;
  // The first of two moves: one that counts (a find where the mode has
  // them) and leaves the last.
  virtual void FirstMove(GameAtMenu& game, GameMode& mode) { WinningMove(game, mode); }
  // Another move on the board, one that would change it while it plays.
  virtual void OtherMove(GameAtMenu& game, GameMode& mode) = 0;
  // The board as its mode would store it now, and as the profile holds it.
  virtual std::wstring BoardNow(GameMode& mode) = 0;
  virtual std::wstring Stored(const std::wstring& levelName) = 0;
};

std::wstring ProgressOf(const std::wstring& levelName) {
  return ZentaLevelMap::DayProgressPath(ZentaLevelMap::GetCurrentDay()) + L"/" + levelName;
}

// Whether the profile keeps any progress of the level.
bool HasProgress(const std::wstring& levelName) {
  HLF::Player player;
  LLF::XmlElement* profile = player.GetProfile();
  return profile && profile->GetChildByPath(ProgressOf(levelName));
}

void ClickPiece(HLF::Control* piece) {
  if (piece) piece->OnMouseUp(LLF::Message(nullptr, 2, 1, 0, 0, L""));
}

class JigsawCase : public ModeCase {
 public:
  const char* Name() const override { return "jigsaw"; }
  std::wstring Type() const override { return L"jigsaw"; }
  GameMode* Make() const override { return new Open<GameModeJigsaw>(); }
  // One row of pieces: two that stand in each other's cells, or three
  // that each stand one cell to the right of their own.
  LevelInfo Prepare(GameAtMenu& game, bool award, int moves) override {
    const LevelInfo info = WriteBoardLevel(
        game.Program(), "ev_jigsaw",
        "imageFile=\"levels/d1_jigsaw/picture.jpg\" cols=\"" + std::to_string(moves + 1) + "\" rows=\"1\"",
        Type(), award ? 0 : -1);
    SetProfileVar(ProgressOf(info.name), L"positions",
                  moves == 1 ? L"1,0,0,0;0,0,1,0;" : L"1,0,0,0;2,0,1,0;0,0,2,0;");
    return info;
  }
  static JigsawModeManager& Board(GameMode& mode) { return static_cast<GameModeJigsaw&>(mode).GetBoard(); }
  // Swaps the first two pieces that stand wrong.
  void WinningMove(GameAtMenu&, GameMode& mode) override {
    std::vector<HLF::Control*> wrong;
    for (int c = 0; c < Board(mode).GetCols(); ++c) {
      HLF::Control* piece = Board(mode).GetPieceAt(c, 0);
      if (!piece) continue;
      // "c,r,h,v": where it stands, then its home.
      const std::wstring& name = piece->GetName();
      const size_t home = name.find(L',', name.find(L',') + 1);
      if (home == std::wstring::npos || name.substr(0, home) != name.substr(home + 1)) wrong.push_back(piece);
    }
    if (wrong.size() < 2) return;
    ClickPiece(wrong[0]);
    ClickPiece(wrong[1]);
  }
  void OtherMove(GameAtMenu& game, GameMode& mode) override { WinningMove(game, mode); }
  std::wstring BoardNow(GameMode& mode) override { return Board(mode).GetPositions(); }
  std::wstring Stored(const std::wstring& name) override {
    return ProfileVar(ProgressOf(name), L"positions");
  }
};

class PuzzleCase : public ModeCase {
 public:
  const char* Name() const override { return "puzzle"; }
  std::wstring Type() const override { return L"puzzle"; }
  GameMode* Make() const override { return new Open<GameModePuzzle>(); }
  LevelInfo Prepare(GameAtMenu& game, bool award, int moves) override {
    const LevelInfo info =
        WriteBoardLevel(game.Program(), "ev_puzzle",
                        "imageFile=\"levels/d1_puzzle/picture.png\" colsRows=\"2\"", Type(), award ? 0 : -1);
    SetProfileVar(ProgressOf(info.name), L"angles", moves == 1 ? L"0,0,0,270," : L"0,0,270,270,");
    return info;
  }
  static PuzzleModeManager& Board(GameMode& mode) { return static_cast<GameModePuzzle&>(mode).GetBoard(); }
  // Turns the first piece that is not upright.
  void WinningMove(GameAtMenu&, GameMode& mode) override {
    for (int i = 0; i < 4; ++i) {
      HLF::StaticImage* piece = Board(mode).GetPiece(i % 2, i / 2);
      if (piece && !PuzzleModeManager::IsUpright(piece)) {
        ClickPiece(piece);
        return;
      }
    }
  }
  void OtherMove(GameAtMenu&, GameMode& mode) override { ClickPiece(Board(mode).GetPiece(0, 0)); }
  std::wstring BoardNow(GameMode& mode) override { return Board(mode).GetAngles(); }
  std::wstring Stored(const std::wstring& name) override { return ProfileVar(ProgressOf(name), L"angles"); }
};

// The day's Mirror level of the generated data, all but its last
// difference found (or its last two); the winning click goes where the
// level puts the first one not found.
class MirrorCase : public ModeCase {
 public:
  const char* Name() const override { return "mirror"; }
  std::wstring Type() const override { return L"mirror"; }
  GameMode* Make() const override { return new Open<GameModeMirror>(); }
  LevelInfo Prepare(GameAtMenu& game, bool award, int moves) override {
    LevelInfo info = LevelOfDay(Type());
    info.wallpaper = award ? 0 : -1;
    differences = Children(game.Program(), info, L"object");
    for (int i = 0; i + moves < differences; ++i)
      SetProfileVar(ProgressOf(info.name), GameModeMirror::CollectedKey(i), L"true");
    return info;
  }
  // Clicks the centre of the one difference the profile has not collected.
  void WinningMove(GameAtMenu& game, GameMode& mode) override {
    for (const MirrorDifference& d : static_cast<GameModeMirror&>(mode).GetBoard().GetDifferences()) {
      if (!d.found) {
        game.Click(int(d.x) + d.w / 2, int(d.y) + d.h / 2);
        return;
      }
    }
  }
  // Clicks a point of the picture that lies in no difference, on either half.
  void OtherMove(GameAtMenu& game, GameMode& mode) override {
    const auto& differences = static_cast<GameModeMirror&>(mode).GetBoard().GetDifferences();
    for (const LLF::Point p : {LLF::Point{300, 100}, LLF::Point{100, 500}, LLF::Point{700, 300}}) {
      const bool inOne = std::any_of(differences.begin(), differences.end(), [&](const MirrorDifference& d) {
        for (const int shift : {-400, 0, 400}) {
          const int x = int(d.x) + shift;
          if (p.x >= x && p.x < x + d.w && p.y >= int(d.y) && p.y < int(d.y) + d.h) return true;
        }
        return false;
      });
      if (!inOne) {
        game.Click(p.x, p.y);
        return;
      }
    }
    ADD_FAILURE() << "every point tried lies in a difference";
  }
  std::wstring BoardNow(GameMode& mode) override {
    std::wstring found;
    for (const MirrorDifference& d : static_cast<GameModeMirror&>(mode).GetBoard().GetDifferences())
      found += d.found ? L"1" : L"0";
    return found;
  }
  std::wstring Stored(const std::wstring& name) override {
    std::wstring found;
    for (int i = 0; i < differences; ++i)
      found += ProfileVar(ProgressOf(name), GameModeMirror::CollectedKey(i)) == L"true" ? L"1" : L"0";
    return found;
  }

 private:
  int differences = 0;
};

// The day's generated Pair level, resumed at its last scene: its two odd
// items are the two moves.
class PairCase : public ModeCase {
 public:
  const char* Name() const override { return "pair"; }
  std::wstring Type() const override { return L"pair"; }
  GameMode* Make() const override { return new Open<GameModePair>(); }
  LevelInfo Prepare(GameAtMenu& game, bool award, int) override {
    LevelInfo info = LevelOfDay(Type());
    info.wallpaper = award ? 0 : -1;
    SetProfileVar(ProgressOf(info.name), L"current_scene",
                  LLF::ToString(Children(game.Program(), info, L"scene_") - 1));
    return info;
  }
  static PairModeManager& Board(GameMode& mode) { return static_cast<GameModePair&>(mode).GetBoard(); }
  void WinningMove(GameAtMenu&, GameMode& mode) override {
    PairModeScene* scene = Board(mode).GetCurrentScene();
    if (!scene) return;
    const std::wstring left = scene->GetMissingLeft();
    const std::wstring right = scene->GetMissingRight();
    for (const std::wstring& name : {left, right}) {
      if (HLF::Control* item = name.empty() ? nullptr : scene->FirstItemNamed(name)) scene->ItemClicked(item);
    }
  }
  // The left pane's odd item alone.
  void FirstMove(GameAtMenu&, GameMode& mode) override {
    PairModeScene* scene = Board(mode).GetCurrentScene();
    if (HLF::Control* item = scene ? scene->FirstItemNamed(scene->GetMissingRight()) : nullptr)
      scene->ItemClicked(item);
  }
  void OtherMove(GameAtMenu&, GameMode& mode) override {
    PairModeScene* scene = Board(mode).GetScenes().back();
    if (scene && scene->GetChildsCount() > 0)
      scene->ItemClicked(scene->GetChild(scene->GetChildsCount() - 1));
  }
  std::wstring BoardNow(GameMode& mode) override {
    const PairModeScene* scene = Board(mode).GetCurrentScene();
    return LLF::ToString(Board(mode).GetCurrentIndex()) + L"|" + (scene ? scene->GetMissingLeft() : L"") +
           L"," + (scene ? scene->GetMissingRight() : L"");
  }
  std::wstring Stored(const std::wstring& name) override {
    return ProfileVar(ProgressOf(name), L"current_scene") + L"|" +
           ProfileVar(ProgressOf(name), L"scene_left") + L"," + ProfileVar(ProgressOf(name), L"scene_right");
  }
};

// The twelve-object fixture with nine of its ten names found; "Blue Ball"
// (10,10, solid) is left, and "Olive Heart" (160,160) too for two moves.
class SeekCase : public ModeCase {
 public:
  const char* Name() const override { return "seek"; }
  std::wstring Type() const override { return L"seek"; }
  GameMode* Make() const override { return new Open<GameModeSeek>(); }
  LevelInfo Prepare(GameAtMenu& game, bool award, int moves) override {
    if (!written) {
      WriteSeekPictures(game.Program());
      WriteSeekLevel(game.Program(), SeekFixtureLevel());
      written = true;
    }
    LevelInfo info;
    info.folder = L"levels/fx_seek/";
    info.name = L"fx_seek";
    info.type = Type();
    info.musicAsset = L"LEVMUSIC_A";
    info.wallpaper = award ? 0 : -1;
    info.level = 0;
    info.day = 0;
    const std::wstring list =
        L"Purple Ring,Pink Hexagon,Blue Ball,Yellow Heart,Green Diamond,Orange Box,White Cross,Red Star,"
        L"Grey Diamond,Olive Heart";
    SetProfileVar(ProgressOf(info.name), L"items", list);
    SetProfileVar(ProgressOf(info.name), L"itemsFound",
                  std::wstring(L"Purple Ring,Pink Hexagon,Yellow Heart,Green Diamond,Orange Box,White Cross,"
                               L"Red Star,Grey Diamond,") +
                      (moves == 1 ? L"Olive Heart," : L""));
    return info;
  }
  static SeekModeManager& Board(GameMode& mode) { return static_cast<GameModeSeek&>(mode).GetBoard(); }
  // A click inside the first listed object not found yet: no object before
  // it in the file can take the click.
  void WinningMove(GameAtMenu&, GameMode& mode) override {
    for (const SeekModeManager::SeekObject& o : Board(mode).GetObjects()) {
      if (!o.found && Board(mode).IsInSearchList(o.name)) {
        Board(mode).OnMouseUp(LLF::Message(nullptr, 0, 0, int(o.x) + 3, int(o.y) + 3, L""));
        return;
      }
    }
  }
  void OtherMove(GameAtMenu&, GameMode& mode) override {
    Board(mode).OnMouseUp(LLF::Message(nullptr, 0, 0, 213, 163, L""));
  }
  std::wstring BoardNow(GameMode& mode) override { return Board(mode).ItemsFoundValue(); }
  std::wstring Stored(const std::wstring& name) override {
    return ProfileVar(ProgressOf(name), L"itemsFound");
  }

 private:
  bool written = false;
};

using Results = StatsDialog::Stats;

// How a level is left before it is won, to be resumed.
enum class Leave { None, MapButton, MainMenuButton, WindowClose, Sigterm, FocusLossThenCrash };

const char* NameOf(Leave l) {
  static const char* const kNames[] = {
      "no break",           "the map button", "the main-menu button",
      "the window's close", "SIGTERM",        "the focus lost, then a crash"};
  return kNames[static_cast<int>(l)];
}

enum class Moment {
  BeforeGoal,
  GoalToResults,
  UnderAward,
  UnderResults,
  UnderTimeOut,
  MapFade,
  MenuFade,
  TimeOutFade,
  ResultsFade,
};
enum class Event { FocusLossAndReturn, GameMenu, AwardContinue, ResultsOk, TimeOutOk, WindowClose, Sigterm };

const char* NameOf(Moment m) {
  static const char* const kNames[] = {"before the goal",
                                       "between the goal and the results",
                                       "under the award",
                                       "under the results",
                                       "under the time-out",
                                       "during the map's fade",
                                       "during the main menu's fade",
                                       "during the time-out's fade",
                                       "during the results' fade"};
  return kNames[static_cast<int>(m)];
}
const char* NameOf(Event e) {
  static const char* const kNames[] = {"focus lost and back",
                                       "game menu opened and closed",
                                       "award Continue",
                                       "results OK",
                                       "time-out OK",
                                       "window close",
                                       "SIGTERM"};
  return kNames[static_cast<int>(e)];
}

class LevelEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    playDay = 0;
    ASSERT_TRUE(game.Start());
    Drive();
  }

  void TearDown() override {
    driver->Release();
    game->Stop();
    for (const auto& [type, factory] : GameModeHost::BuiltInTypes())
      GameModeHost::RegisterType(type, factory);
  }

  // The shell runs a driver of the script's own host; tips off.
  void Drive() {
    driver = std::make_unique<ModeDriver>(game.Script().GetModeHost());
    ASSERT_TRUE(SetTips(false));
    game->SetStateMachine(driver.get());
  }

  GameMode* Mode() { return driver->host.GetMode(); }

  // A message of the desktop's to the window procedure, which hands it to
  // the application.
  void FromWindow(const LLF::OsMessage& msg) {
    LLF::AppWindow& window = LLF::AppWindow::GetInstance();
    window.SetHost(&game.Game());
    window.WindowProc(msg);
    window.SetHost(nullptr);
  }
  void LoseFocus() { FromWindow(LLF::OsMessage(LLF::WM_ACTIVATE, LLF::MakeLong(LLF::WA_INACTIVE, 0), 0)); }
  void RegainFocus() { FromWindow(LLF::OsMessage(LLF::WM_ACTIVATE, LLF::MakeLong(LLF::WA_ACTIVE, 0), 0)); }

  // The program ends, as after the window's close (through the window
  // procedure) or a quit signal (SDL turns SIGTERM into a quit, and the
  // pump asks the application as for a close): the application's answer,
  // the shutdown, then the next start, whose profile the checks read.
  void EndProgram(bool throughWindow) {
    if (throughWindow) {
      FromWindow(LLF::OsMessage(LLF::WM_CLOSE, 0, 0));
    } else {
      EXPECT_TRUE(game->CanClose());
    }
    NoteSavesAfterWin();
    StartAgain(false);
  }
  void StartAgain(bool afterCrash) {
    ASSERT_TRUE(game.Restart(afterCrash));
    Drive();
  }
  void NoteSavesAfterWin() {
    if (GameMode* mode = Mode(); mode && won && Opened(mode)->Saves() > savesAtWin) storedAfterWin = true;
  }

  // A fresh player's day: no progress, no resume position, the day's full
  // time, no wallpaper.
  static void FreshDay() {
    ZentaLevelMap::SetCurrentDay(playDay);
    ForgetLevels();
    HLF::Player player;
    player.SetVar(L"stats", L"timeLeft", LLF::ToString(DayMs()));
    player.SetVar(L"stats", L"playDay", L"-1");
    player.SetVar(L"stats", L"playLev", L"-1");
    player.SetVar(L"stats", L"wallpapers", std::wstring(20, L'0'));
    player.SetVar(L"stats", L"score", L"0");
    player.SetVar(L"stats", L"hintsShown", std::wstring(30, L'0'));
  }

  // The level started through the host as the script starts it.
  bool StartLevel(ModeCase& mc, bool award, int moves = 1) {
    FreshDay();
    GameModeHost::RegisterType(mc.Type(), [&mc] { return mc.Make(); });
    info = mc.Prepare(game, award, moves);
    won = timedOut = leaving = mapExit = storedAfterWin = false;
    savesAtWin = 0;
    wonBoard.clear();
    driver->codes.clear();
    return driver->Restart(info) != nullptr;
  }

  // Whether something stands between the player and the board now, as the
  // test sees it from outside.
  bool Covered(GameMode& mode) {
    HLF::Control* award = mode.GetAwardScreen();
    return mode.GetGameMenu() || mode.GetHintConfirmDialog() || mode.GetMessageDialog() ||
           (award && award->IsVisible() && award->GetParent()) || mode.GetStatsDialog() ||
           mode.IsResultStored() || leaving;
  }

  // Frames of 100 ms; the clock may not move over a frame that began with
  // the board covered. Notes the goal and the time-out as they come.
  void Step(unsigned total, ModeCase& mc) {
    for (unsigned t = 0; t < total; t += 100) {
      GameMode* mode = Mode();
      if (!mode) {
        game->Frame(100);
        continue;
      }
      const bool covered = Covered(*mode);
      const int before = mode->GetRemainingMs();
      game->Frame(100);
      mode = Mode();
      if (!mode) continue;
      if (covered) {
        EXPECT_EQ(mode->GetRemainingMs(), before) << "the clock ran while the board was covered";
      }
      Note(*mode, mc);
    }
  }

  void Note(GameMode& mode, ModeCase& mc) {
    if (!won && mode.IsResultStored()) {
      won = true;
      wonBoard = mc.BoardNow(mode);
      savesAtWin = Opened(&mode)->Saves();
    }
    if (won && Opened(&mode)->Saves() > savesAtWin) storedAfterWin = true;
    HLF::Dialog* message = mode.GetMessageDialog();
    if (message && message->GetName() == L"TimeOutDlg") timedOut = true;
  }

  bool StepUntil(const std::function<bool()>& done, ModeCase& mc, unsigned limit = 20000) {
    for (unsigned t = 0; t < limit; t += 100) {
      if (done()) return true;
      Step(100, mc);
    }
    return done();
  }

  // The dialog's OK until it goes (the first ends its entrance effects).
  void Ok(HLF::Dialog* dialog, ModeCase& mc) {
    if (!dialog) return;
    dialog->OnOk();
    Step(100, mc);
    GameMode* mode = Mode();
    if (mode && mode->GetStatsDialog() == dialog) {
      dialog->OnOk();
      Step(100, mc);
    }
  }

  // Whether the level screen offers a hint (Jigsaw and Puzzle have none).
  bool OffersHint() {
    HLF::Control* button = Mode() ? Opened(Mode())->HintButton() : nullptr;
    return button && button->IsVisible();
  }

  // A level two moves from its goal played to its results: a hint where
  // the level offers one, the first move, the last, each after running
  // clock, with a stored score of 5000 before it. With a leave the level is
  // left after the first move and started again as the map or the main
  // menu would start it; it must then hold what it had earned before its
  // clock runs again.
  Results PlayWithBreak(ModeCase& mc, Leave leave) {
    if (!StartLevel(mc, false, 2)) {
      ADD_FAILURE() << "the level did not start";
      return {};
    }
    SetProfileVar(L"stats", L"score", L"5000");
    Step(4200, mc);
    GameMode* mode = Mode();
    hinted = OffersHint();
    if (hinted) {
      PressButton(Opened(mode)->HintButton());
      if (!mode->GetHintConfirmDialog()) {
        ADD_FAILURE() << "no hint to confirm";
        return {};
      }
      mode->GetHintConfirmDialog()->OnOk();
    }
    Step(1500, mc);
    mc.FirstMove(game, *mode);
    Step(2300, mc);
    if (leave != Leave::None) {
      const Results earned = Mode()->GetStats();
      EXPECT_GT(earned.elapsedMs, 0);
      if (!LeaveLevel(leave, mc)) {
        ADD_FAILURE() << "the level was not left";
        return {};
      }
      mode = driver->Restart(info);
      if (!mode) {
        ADD_FAILURE() << "the level did not start again";
        return {};
      }
      EXPECT_EQ(mode->GetStats(), earned) << "what the level had earned, as it starts again";
      StepUntil([&] { return Mode() && !Mode()->IsPaused(); }, mc);
    }
    Step(1700, mc);
    mc.WinningMove(game, *Mode());
    if (!StepUntil([&] { return Mode() && Mode()->GetStatsDialog(); }, mc)) {
      ADD_FAILURE() << "no results";
      return {};
    }
    return Mode()->GetStats();
  }

  // The level left; no level runs then.
  bool LeaveLevel(Leave leave, ModeCase& mc) {
    GameMode* mode = Mode();
    switch (leave) {
      case Leave::MapButton:
        PressButton(Opened(mode)->MapButton());
        break;
      case Leave::MainMenuButton:
        mode->ShowGameMenu();
        if (!mode->GetGameMenu()) return false;
        PressButton(mode->GetGameMenu()->GetChildByName(L"MainMenuButton"));
        break;
      case Leave::WindowClose:
      case Leave::Sigterm:
        EndProgram(leave == Leave::WindowClose);
        break;
      case Leave::FocusLossThenCrash:
        LoseFocus();
        StartAgain(true);
        break;
      case Leave::None:
        break;
    }
    return StepUntil([&] { return !Mode(); }, mc, 3000);
  }

  void RunResumes(ModeCase& mc) {
    const Results whole = PlayWithBreak(mc, Leave::None);
    EXPECT_EQ(whole.hintsUsed, hinted ? 1 : 0);
    EXPECT_GT(whole.levelScore, 0) << "finds score, or the bonus of a level won without a hint";
    EXPECT_EQ(whole.totalScore, 5000 + whole.levelScore);
    for (Leave leave : {Leave::MapButton, Leave::MainMenuButton, Leave::WindowClose, Leave::Sigterm,
                        Leave::FocusLossThenCrash}) {
      SCOPED_TRACE(NameOf(leave));
      EXPECT_EQ(PlayWithBreak(mc, leave), whole) << "the same results and total as without the break";
      EXPECT_EQ(ProfileVar(L"stats", L"score"), LLF::ToString(whole.totalScore));
    }
  }

  bool Reach(ModeCase& mc, Moment moment) {
    const bool award = moment == Moment::UnderAward;
    if (!StartLevel(mc, award)) return false;
    Step(4200, mc);
    GameMode* mode = Mode();
    if (!mode || mode->IsResultStored()) return false;
    if (mode->GetRemainingMs() >= DayMs()) return false;  // the clock runs before the goal
    switch (moment) {
      case Moment::BeforeGoal:
        return true;
      case Moment::MapFade:
        PressButton(Opened(mode)->MapButton());
        leaving = mapExit = true;
        Step(200, mc);
        return Mode() != nullptr;
      case Moment::MenuFade:
        mode->ShowGameMenu();
        if (!mode->GetGameMenu()) return false;
        PressButton(mode->GetGameMenu()->GetChildByName(L"MainMenuButton"));
        leaving = true;
        Step(200, mc);
        return Mode() != nullptr;
      case Moment::UnderTimeOut:
      case Moment::TimeOutFade:
        mode->SetRemainingMs(300);
        if (!StepUntil([&] { return timedOut; }, mc, 2000)) return false;
        if (moment == Moment::TimeOutFade) {
          Ok(Mode()->GetMessageDialog(), mc);
          leaving = true;
          Step(200, mc);
        }
        return Mode() != nullptr;
      default:
        break;
    }
    mc.WinningMove(game, *mode);
    if (!StepUntil([&] { return won; }, mc, 2000)) return false;
    if (moment == Moment::GoalToResults) return true;
    if (moment == Moment::UnderAward)
      return StepUntil([&] { return Mode() && Mode()->GetAwardScreen(); }, mc, 2000);
    if (!StepUntil([&] { return Mode() && Mode()->GetStatsDialog(); }, mc)) return false;
    if (moment == Moment::ResultsFade) {
      Ok(Mode()->GetStatsDialog(), mc);
      leaving = true;
    }
    return Mode() != nullptr;
  }

  // The application's close at the end of a row, in the program: the
  // shutdown that follows deletes the level unsaved.
  void Close() {
    EXPECT_TRUE(game->CanClose());
    NoteSavesAfterWin();
    driver->Release();
  }

  void Apply(ModeCase& mc, Event event) {
    GameMode* mode = Mode();
    if (!mode) return;
    switch (event) {
      case Event::FocusLossAndReturn:
        LoseFocus();
        Step(2000, mc);
        RegainFocus();
        break;
      case Event::GameMenu:
        mode->ShowGameMenu();
        Step(500, mc);
        if (Mode() && Mode()->GetGameMenu()) Mode()->GetGameMenu()->OnOk();
        Step(2000, mc);
        break;
      case Event::AwardContinue:
        if (HLF::Control* award = mode->GetAwardScreen()) {
          StepUntil([&] { return !Mode() || award->GetEffectsCount() == 0; }, mc, 5000);
          if (Mode()) PressButton(award->GetChildByName(L"Continue"));
        }
        Step(3000, mc);
        break;
      case Event::ResultsOk:
        if (HLF::Dialog* results = mode->GetStatsDialog()) {
          Ok(results, mc);
          leaving = true;
        }
        Step(3000, mc);
        break;
      case Event::TimeOutOk:
        if (HLF::Dialog* message = mode->GetMessageDialog(); message && message->GetName() == L"TimeOutDlg") {
          Ok(message, mc);
          leaving = true;
        }
        Step(3000, mc);
        break;
      case Event::WindowClose:
        EndProgram(true);
        break;
      case Event::Sigterm:
        EndProgram(false);
        break;
    }
  }

  void CheckInvariants(ModeCase& mc) {
    if (won) {
      EXPECT_EQ(ProfileVar(ZentaLevelMap::DayProgressPath(playDay), info.name), L"complete")
          << "a won level stays won";
      if (storedAfterWin) {
        EXPECT_EQ(mc.Stored(info.name), wonBoard) << "the stored progress is the won board";
      }
      if (GameMode* mode = Mode()) {
        const int score = mode->GetLevelScore();
        const int fastClicks = mode->GetFastClickCount();
        const int left = mode->GetRemainingMs();
        mc.OtherMove(game, *mode);
        Step(500, mc);
        if ((mode = Mode())) {
          EXPECT_EQ(mc.BoardNow(*mode), wonBoard) << "a won board takes no clicks";
          EXPECT_EQ(mode->GetLevelScore(), score);
          EXPECT_EQ(mode->GetFastClickCount(), fastClicks) << "nor counts them as misses";
          EXPECT_EQ(mode->GetRemainingMs(), left);
        }
      }
    }
    if (timedOut) {
      EXPECT_FALSE(won) << "a level that ran out of time is not won";
      EXPECT_EQ(ProfileVar(ZentaLevelMap::DayProgressPath(playDay), info.name), L"(absent)");
    }
  }

  // What the profile holds once the level is left for good.
  void CheckLeft() {
    int day = -1;
    int level = -1;
    MapFlow::LoadLevelPos(day, level);
    if (timedOut) {
      EXPECT_EQ(level, -1) << "a timed-out day resumes no level";
      EXPECT_FALSE(HasProgress(info.name)) << "nor keeps its progress";
      EXPECT_EQ(ProfileVar(L"stats", L"timeLeft"), LLF::ToString(DayMs()));
    } else if (won || mapExit) {
      EXPECT_EQ(level, -1);
    } else {
      EXPECT_EQ(day, playDay);
      EXPECT_EQ(level, info.level) << "the unfinished level is resumed";
    }
  }

  void RunTable(ModeCase& mc) {
    const Moment moments[] = {Moment::BeforeGoal,   Moment::GoalToResults, Moment::UnderAward,
                              Moment::UnderResults, Moment::UnderTimeOut,  Moment::MapFade,
                              Moment::MenuFade,     Moment::TimeOutFade,   Moment::ResultsFade};
    const Event events[] = {
        Event::FocusLossAndReturn, Event::GameMenu,    Event::AwardContinue, Event::ResultsOk,
        Event::TimeOutOk,          Event::WindowClose, Event::Sigterm};
    for (Moment moment : moments) {
      for (Event event : events) {
        SCOPED_TRACE(std::string(mc.Name()) + ", " + NameOf(event) + " " + NameOf(moment));
        ASSERT_TRUE(Reach(mc, moment));
        CheckInvariants(mc);
        Apply(mc, event);
        CheckInvariants(mc);
        // Whatever is left of the level runs on, then the window closes.
        Step(3000, mc);
        CheckInvariants(mc);
        if (Mode()) Close();
        CheckInvariants(mc);
        CheckLeft();
      }
    }
  }

  GameAtMenu game{true};
  std::unique_ptr<ModeDriver> driver;
  LevelInfo info;
  bool won = false;
  bool timedOut = false;
  bool leaving = false;
  bool mapExit = false;
  bool storedAfterWin = false;
  int savesAtWin = 0;
  bool hinted = false;
  std::wstring wonBoard;
};

TEST_F(LevelEventsTest, Jigsaw) {
  playDay = 0;
  JigsawCase mc;
  RunTable(mc);
}

TEST_F(LevelEventsTest, Puzzle) {
  playDay = 1;
  PuzzleCase mc;
  RunTable(mc);
}

TEST_F(LevelEventsTest, Mirror) {
  playDay = 2;
  MirrorCase mc;
  RunTable(mc);
}

TEST_F(LevelEventsTest, Pair) {
  playDay = 3;
  PairCase mc;
  RunTable(mc);
}

TEST_F(LevelEventsTest, Seek) {
  playDay = 1;
  SeekCase mc;
  RunTable(mc);
}

// A level left after its first find (or move) by each way out that keeps it,
// and resumed: the level time, the finds' times and score, the hints and
// the total come back, and the level ends as it would have without the
// break.
TEST_F(LevelEventsTest, AResumedJigsawKeepsWhatItHadEarned) {
  JigsawCase mc;
  RunResumes(mc);
}

TEST_F(LevelEventsTest, AResumedPuzzleKeepsWhatItHadEarned) {
  PuzzleCase mc;
  RunResumes(mc);
}

TEST_F(LevelEventsTest, AResumedMirrorKeepsWhatItHadEarned) {
  MirrorCase mc;
  RunResumes(mc);
}

TEST_F(LevelEventsTest, AResumedPairKeepsWhatItHadEarned) {
  PairCase mc;
  RunResumes(mc);
}

TEST_F(LevelEventsTest, AResumedSeekKeepsWhatItHadEarned) {
  SeekCase mc;
  RunResumes(mc);
}

// Won before the clock's first show is over, with a wallpaper due: what
// the clock's cycle had pending (its start, the goal message) stays away
// from the award screen, and the win and the wallpaper are on disk while
// the screen waits for its Continue.
TEST_F(LevelEventsTest, AQuickWinWithAnAwardKeepsTheClockAndTheGoalMessageAway) {
  JigsawCase jigsaw;
  PuzzleCase puzzle;
  MirrorCase mirror;
  PairCase pair;
  SeekCase seek;
  ASSERT_TRUE(SetTips(true));
  for (ModeCase* mc : std::initializer_list<ModeCase*>{&jigsaw, &puzzle, &mirror, &pair, &seek}) {
    SCOPED_TRACE(mc->Name());
    ASSERT_TRUE(StartLevel(*mc, true));
    // Past the screen's opening fade, before the clock starts.
    Step(1200, *mc);
    mc->WinningMove(game, *Mode());
    ASSERT_TRUE(StepUntil([&] { return Mode() && Mode()->GetAwardScreen(); }, *mc, 2000));
    const std::string onDisk = ReadBytes(LLF::ToOsPath(game->GetProfilesPath()));
    EXPECT_NE(onDisk.find(LLF::WideToAnsi(info.name) + "=\"complete\""), std::string::npos) << onDisk;
    EXPECT_NE(onDisk.find("wallpapers=\"10000000000000000000\""), std::string::npos) << onDisk;
    const int left = Mode()->GetRemainingMs();
    EXPECT_EQ(left, DayMs()) << "won before the clock started";
    Step(12000, *mc);
    ASSERT_NE(Mode(), nullptr);
    EXPECT_EQ(Mode()->GetRemainingMs(), left);
    EXPECT_EQ(Mode()->GetMessageDialog(), nullptr) << "no goal message over the award";
    EXPECT_EQ(ProfileVar(ZentaLevelMap::DayProgressPath(playDay), info.name), L"complete");
  }
}

// The screen's opening fade: the board is not seen yet, so the moves that
// would change it or count as misses change nothing; once the screen is
// clear the same move plays.
TEST_F(LevelEventsTest, AClickDuringTheOpeningFadeChangesNothing) {
  JigsawCase jigsaw;
  PuzzleCase puzzle;
  MirrorCase mirror;
  PairCase pair;
  SeekCase seek;
  for (ModeCase* mc : std::initializer_list<ModeCase*>{&jigsaw, &puzzle, &mirror, &pair, &seek}) {
    SCOPED_TRACE(mc->Name());
    ASSERT_TRUE(StartLevel(*mc, false));
    const std::wstring board = mc->BoardNow(*Mode());
    mc->WinningMove(game, *Mode());
    mc->OtherMove(game, *Mode());
    Step(300, *mc);
    ASSERT_NE(Mode(), nullptr);
    EXPECT_EQ(mc->BoardNow(*Mode()), board);
    EXPECT_FALSE(won);
    EXPECT_EQ(Mode()->GetFastClickCount(), 0) << "nor counted as a miss";
    EXPECT_EQ(Mode()->GetLevelScore(), 0);
    Step(800, *mc);
    mc->WinningMove(game, *Mode());
    EXPECT_TRUE(StepUntil([&] { return won; }, *mc, 2000)) << "the move plays once the board is seen";
  }
}

// A screen fade taken off the layer before its end (nothing reports it)
// must not leave the board without clicks for good.
TEST_F(LevelEventsTest, AnOpeningFadeTakenAwayLeavesTheBoardPlayable) {
  PuzzleCase puzzle;
  ASSERT_TRUE(StartLevel(puzzle, false));
  HLF::Control* layer = game->GetGameLayer();
  HLF::Fader* fade = nullptr;
  for (int i = 0; i < layer->GetModifiersCount() && !fade; ++i)
    fade = dynamic_cast<HLF::Fader*>(layer->GetModifier(i));
  ASSERT_NE(fade, nullptr);
  ASSERT_TRUE(layer->DeleteModifier(fade));
  Step(100, puzzle);
  puzzle.WinningMove(game, *Mode());
  EXPECT_TRUE(StepUntil([&] { return won; }, puzzle, 2000));
}

// Each mode's results as its own rules have them: the clock's two faders of
// 200 ms where the clock is on screen, the music ducked under the results
// but in Pair, and the won level saved once.
TEST_F(LevelEventsTest, TheResultsFollowEachModesWay) {
  JigsawCase jigsaw;
  PuzzleCase puzzle;
  MirrorCase mirror;
  PairCase pair;
  SeekCase seek;
  const struct {
    ModeCase* mc;
    bool clockOnScreen;
    bool ducks;
  } rows[] = {{&jigsaw, true, true},
              {&puzzle, true, true},
              {&mirror, false, true},
              {&pair, false, false},
              {&seek, true, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.mc->Name());
    ASSERT_TRUE(StartLevel(*row.mc, false));
    Step(4200, *row.mc);
    row.mc->WinningMove(game, *Mode());
    ASSERT_TRUE(StepUntil([&] { return Mode() && Mode()->GetStatsDialog(); }, *row.mc));
    GameMode* mode = Mode();
    ASSERT_NE(Opened(mode)->LevelMusic(), nullptr);
    int audioFaders = 0;
    HLF::Control* manager = Opened(mode)->Manager();
    for (int i = 0; i < manager->GetModifiersCount(); ++i) {
      audioFaders += dynamic_cast<HLF::AudioFader*>(manager->GetModifier(i)) ? 1 : 0;
    }
    EXPECT_EQ(audioFaders > 0, row.ducks);
    Step(300, *row.mc);
    if (row.clockOnScreen) {
      EXPECT_EQ(mode->GetClockRibbon()->GetAlpha(), 0);
      EXPECT_EQ(mode->GetClockSand()->GetAlpha(), 0);
    } else {
      EXPECT_FALSE(mode->GetClockRibbon()->GetParent() && mode->GetClockRibbon()->IsVisible());
    }
    Step(3000, *row.mc);
    EXPECT_EQ(Opened(mode)->Saves(), 1) << "the won level is saved once";
  }
}

// The time ran out and its OK restarted the day; the window closes while the
// screen fades: only the day's time is stored, and Play opens the map.
TEST_F(LevelEventsTest, ClosingTheWindowDuringTheTimeOutsFadeKeepsTheDayRestarted) {
  playDay = ZentaLevelMap::GetDaysCount() - 1;  // the last day restarts as any other
  JigsawCase mc;
  ASSERT_TRUE(Reach(mc, Moment::TimeOutFade));
  EXPECT_TRUE(game->CanClose());
  EXPECT_FALSE(HasProgress(info.name));
  EXPECT_EQ(ProfileVar(L"stats", L"playDay"), L"-1");
  EXPECT_EQ(ProfileVar(L"stats", L"playLev"), L"-1");
  EXPECT_EQ(ProfileVar(L"stats", L"timeLeft"), LLF::ToString(DayMs()));
}

// Mirror and Pair show the time on the timer block of their strip; the
// ribbon and sand would stand over the picture beside it, a second clock.
TEST_F(LevelEventsTest, MirrorAndPairShowOneClock) {
  MirrorCase mirror;
  PairCase pair;
  for (ModeCase* mc : std::initializer_list<ModeCase*>{&mirror, &pair}) {
    SCOPED_TRACE(mc->Name());
    ASSERT_TRUE(StartLevel(*mc, false));
    for (int t = 0; t < 12000; t += 500) {
      Step(500, *mc);
      EXPECT_EQ(Mode()->GetClockRibbon()->GetParent(), nullptr) << t;
      EXPECT_EQ(Mode()->GetClockSand()->GetParent(), nullptr) << t;
    }
  }
}

}  // namespace
}  // namespace QmTest
