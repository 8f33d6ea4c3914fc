// The game shell's window input: hover, drag, focus, the input log, the
// exception guards, F8 and Print Screen, and the screenshot names.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ControlProbe.h"
#include "LogRecorder.h"
#include "MessageRecorder.h"
#include "RecordingRenderSystem.h"
#include "TempFolders.h"
#include "TestGame.h"
#include "TestShell.h"
#include "app/InputCodes.h"
#include "devtools/Console.h"
#include "model/GameServices.h"

namespace {

using QmTest::Journal;
using QmTest::Probe;

const std::vector<int> kMouseCodes = {HLF::CTRL_MSG_DRAG_START, HLF::CTRL_MSG_DRAG, HLF::CTRL_MSG_DRAG_END,
                                      HLF::CTRL_MSG_MOUSE_ENTER, HLF::CTRL_MSG_MOUSE_LEAVE};

// A probe that can throw from the hooks the shell calls itself.
class Thrower : public Probe {
 public:
  using Probe::Probe;
  // Throws before calling the base hook, so the probe never records this enter and the shell's own
  // guard has to catch the exception.
  void OnMouseEnter() override {
    if (throwOnEnter) throw std::runtime_error("enter");
    Probe::OnMouseEnter();
  }
  // Throws before the base hook runs, so no drag start is recorded for this control when the flag
  // is set.
  bool OnDragStart(const LLF::Point& mouse) override {
    if (throwOnDragStart) throw std::runtime_error("drag start");
    return Probe::OnDragStart(mouse);
  }
  // Both flags start false, so a Thrower acts as a plain Probe until a test arms one of them.
  bool throwOnEnter = false;
  bool throwOnDragStart = false;
};

// A dialog that closes itself with OK, as a pop-up menu does when it loses
// the focus.
class Popup : public Probe {
 public:
  using Probe::Probe;
  // Notes "ok" and counts it before detaching itself, so the journal entry exists even though the
  // popup is removed from its parent in the same call; a popup with no parent only records.
  void OnOk() {
    Note("ok");
    ++oks;
    if (GetParent()) GetParent()->RemoveChild(this, true);
  }
  int oks = 0;
};

// The shell's own tree: in its "GAME" layer a draggable dialog (100, 100,
// 300 x 200) with a grip that passes drags to it and an item that does not;
// a panel that is not draggable with a knob passing drags to it; a
// draggable box. Nothing lies at (50, 50).
class RoutingTest : public ::testing::Test {
 protected:
  // Child positions are relative to the parent: the grip covers (110, 110) to (160, 130), the item
  // (200, 110) to (250, 130), the knob (510, 110) to (530, 130) and the box (500, 400) to (550,
  // 450), which is why the tests aim at 115,115, 205,115, 515,115 and 510,410.
  RoutingTest() {
    HLF::Control* layer = shell.GetGameLayer();
    dialog = Add<Probe>(layer, L"dialog", 100, 100, 300, 200);
    dialog->dialog = true;
    dialog->SetDraggable(true);
    grip = Add<Probe>(dialog, L"grip", 10, 10, 50, 20);
    grip->SetPassDragToParent(true);
    item = Add<Probe>(dialog, L"item", 100, 10, 50, 20);
    panel = Add<Probe>(layer, L"panel", 500, 100, 200, 200);
    knob = Add<Probe>(panel, L"knob", 10, 10, 20, 20);
    knob->SetPassDragToParent(true);
    box = Add<Probe>(layer, L"box", 500, 400, 50, 50);
    box->SetDraggable(true);
  }

  // Builds the control on the shared journal, attaches it under the given parent, and registers it
  // with the recorder so its messages show up in Codes().
  template <class T>
  T* Add(HLF::Control* parent, const std::wstring& name, float x, float y, int width, int height) {
    T* control = new T(&journal, name, x, y, width, height);
    parent->AddChild(control);
    recorder.Listen(control);
    return control;
  }

  // Members are destroyed in reverse order, so the shell and its controls go first while the
  // recorder and journal they report to are still alive.
  QmTest::MessageRecorder recorder;  // outlives the controls
  Journal journal;
  QmTest::TestShell shell;
  // Pointers into the shell's tree for the tests to aim at; tests that remove a control must not
  // use its pointer afterwards.
  Probe* dialog = nullptr;
  Probe* grip = nullptr;
  Probe* item = nullptr;
  Probe* panel = nullptr;
  Probe* knob = nullptr;
  Probe* box = nullptr;
};

TEST_F(RoutingTest, HoverAndDragFollowTheMouse) {
  // Steps run in order on one shell, so each starts from the hover, press and drag state the
  // previous step left behind; codes is what the recorder must show after act.
  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> codes;
  } steps[] = {
      {"onto the grip", [&] { shell.MouseMove(115, 115); }, {"grip:5"}},
      {"onto the item: leave before enter", [&] { shell.MouseMove(205, 115); }, {"grip:6", "item:5"}},
      {"onto the dialog itself", [&] { shell.MouseMove(300, 250); }, {"item:6", "dialog:5"}},
      {"a move within the same control", [&] { shell.MouseMove(310, 250); }, {}},
      {"onto empty space", [&] { shell.MouseMove(50, 50); }, {"dialog:6"}},
      {"press on the grip: nothing moves yet",
       [&] {
         // The earlier move to empty space left nothing hovered, so this move re-enters the grip;
         // the press itself produces no recorded code.
         shell.MouseMove(115, 115);
         shell.MouseDown(115, 115);
       },
       {"grip:5"}},
      {"a move to the press position starts nothing", [&] { shell.MouseMove(115, 115); }, {}},
      {"the first move away starts dragging the dialog and drags it",
       [&] { shell.MouseMove(120, 118); },
       {"dialog:2", "dialog:3"}},
      {"a second move to the same place drags by nothing", [&] { shell.MouseMove(120, 118); }, {"dialog:3"}},
      {"the next move drags", [&] { shell.MouseMove(130, 128); }, {"dialog:3"}},
      {"release ends the drag", [&] { shell.MouseUp(130, 128); }, {"dialog:4"}},
      {"a knob passing drags to a panel that isn't draggable drags nothing",
       [&] {
         // Hover is still the grip from the earlier press, so moving here leaves it; the knob
         // forwards its drag to a panel that isn't draggable, so no drag code appears at all.
         shell.MouseMove(515, 115);
         shell.MouseDown(515, 115);
         shell.MouseMove(525, 125);
         shell.MouseUp(525, 125);
       },
       {"grip:6", "knob:5"}},
      {"press and release without a move: no start, but an end",
       [&] {
         // Down and up at one spot with no move in between: the release still reports a drag end
         // to the box even though no start was sent.
         shell.MouseMove(510, 410);
         shell.MouseDown(510, 410);
         shell.MouseUp(510, 410);
       },
       {"knob:6", "box:5", "box:4"}},
      {"a disabled box is not started",
       [&] {
         // While disabled the box gets neither start nor drag, only the end; it is re-enabled so
         // the next step can drag it.
         box->SetEnabled(false);
         shell.MouseDown(510, 410);
         shell.MouseMove(520, 420);
         shell.MouseUp(520, 420);
         box->SetEnabled(true);
       },
       {"box:4"}},
      {"any button drags",
       [&] {
         // The third argument picks a button other than the default one; the drag runs the same.
         shell.MouseDown(520, 420, 2);
         shell.MouseMove(530, 425);
         shell.MouseUp(530, 425, 2);
       },
       {"box:2", "box:3", "box:4"}},
  };
  // The recorder is cleared per step so each expectation covers only that step's messages.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    recorder.Clear();
    step.act();
    // Codes() keeps only the kMouseCodes kinds, in the order received.
    EXPECT_EQ(recorder.Codes(kMouseCodes), step.codes);
  }
  // Moved by the whole way from the press, first move included.
  EXPECT_EQ(dialog->GetPosition(), LLF::Vector2(115, 113));
  // The dialog's 115,113 above is 100,100 plus 130 minus 115 and 128 minus 115, the distance from
  // the press at 115,115 to the last move. The panel and knob never moved because the knob's drag
  // had nowhere to go.
  EXPECT_EQ(panel->GetPosition(), LLF::Vector2(500, 100));
  EXPECT_EQ(knob->GetPosition(), LLF::Vector2(10, 10));
  // The only drag that moved the box went from 520,420 to 530,425: 500,400 plus 10,5.
  EXPECT_EQ(box->GetPosition(), LLF::Vector2(510, 405)) << "a one-move drag moves";
  EXPECT_EQ(shell.Dragged(), nullptr);
  EXPECT_EQ(shell.Hovered(), box);
  EXPECT_EQ(shell.GetMousePosition(), LLF::Vector2(530, 425));
}

// Every message reaches the tree, after the shell's bookkeeping; a
// control that dies while hovered or dragged is forgotten.
TEST_F(RoutingTest, TheTreeGetsEveryMessageAndTheShellForgetsTheDead) {
  // Hovering the knob first makes the press land on it; the journal's "down" entries show only the
  // knob.
  shell.MouseMove(515, 115);
  shell.MouseDown(515, 115);
  EXPECT_EQ(QmTest::Only(journal, {"down"}), (Journal{"knob:down"}));
  journal.clear();
  shell.KeyDown(LLF::KEY_ENTER);
  // The six probes are the dialog, grip, item, panel, knob and box; a key goes to each, not just
  // the hovered one.
  EXPECT_EQ(QmTest::Only(journal, {"pm"}).size(), 6u) << "the key went to every control";

  shell.MouseMove(510, 410);
  shell.MouseDown(510, 410);
  ASSERT_EQ(shell.Dragged(), box);
  ASSERT_EQ(shell.Hovered(), box);
  // Removing the box while it is both dragged and hovered must clear both shell pointers at once,
  // as checked next.
  shell.GetGameLayer()->RemoveChild(box, true);
  EXPECT_EQ(shell.Dragged(), nullptr);
  EXPECT_EQ(shell.Hovered(), nullptr);
  recorder.Clear();
  // With the box gone neither this release nor the next move produces a code for it, only the
  // knob's enter.
  shell.MouseUp(510, 410);  // nothing left to end
  shell.MouseMove(515, 115);
  EXPECT_EQ(recorder.Codes(kMouseCodes), std::vector<std::string>{"knob:5"});
}

TEST_F(RoutingTest, InputLoggingWritesOneLinePerMouseMessageOverAControl) {
  struct Case {
    bool logging;
    int x, y;
    std::wstring expected;  // empty: no line
  } cases[] = {
      {false, 115, 115, L""},
      {true, 115, 115, L"Event: MouseMove Object under mouse: grip"},
      {true, 50, 50, L""},
  };
  // Logging is a console-wide setting, set per case; each case gets a fresh log recorder.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    HLF::Console::GetInstance().SetInputLogging(c.logging);
    QmTest::LogRecorder log;
    shell.MouseMove(c.x, c.y);
    // The key message must add no line: the count below covers mouse events only.
    shell.KeyUp(LLF::KEY_ENTER);
    // The 50,50 case has logging on but no control under the mouse, so it also expects zero lines.
    EXPECT_EQ(log.Count(L"Event: "), c.expected.empty() ? 0 : 1);
    if (!c.expected.empty()) {
      EXPECT_EQ(log.Count(c.expected), 1);
    }
  }
  // Each mouse kind by its name.
  QmTest::LogRecorder log;
  // Every mouse kind here lands over the item at 205,115, so each line names it.
  shell.MouseDown(205, 115);
  shell.MouseUp(205, 115);
  shell.Wheel(1);
  shell.DoubleClick(205, 115);
  for (const wchar_t* kind : {L"MouseDown", L"MouseUp", L"MouseWheel", L"MouseDblClick"}) {
    EXPECT_EQ(log.Count(std::wstring(L"Event: ") + kind + L" Object under mouse: item"), 1) << kind;
  }
  // The console is global, so logging is switched off again for the tests that follow.
  HLF::Console::GetInstance().SetInputLogging(false);
}

// A throw from enter or drag start is logged, the pointer concerned is
// dropped, and the message still reaches the tree.
TEST_F(RoutingTest, ExceptionsFromTheShellsCallsAreContained) {
  // Placed at 700,400 to 750,450 in the layer, clear of the fixture's controls.
  Thrower* thrower = Add<Thrower>(shell.GetGameLayer(), L"thrower", 700, 400, 50, 50);
  thrower->SetDraggable(true);
  QmTest::LogRecorder log;

  thrower->throwOnEnter = true;
  // The enter hook throws: the shell logs the error and drops the hover, yet the move itself is
  // still delivered to the tree.
  shell.MouseMove(710, 410);
  EXPECT_EQ(
      log.Count(L"Error: Exception in bool Game::ReceiveMsg( const Message& msg ) Enter\\Leave events."), 1);
  EXPECT_EQ(shell.Hovered(), nullptr);
  EXPECT_EQ(QmTest::Only(journal, {"move"}), (Journal{"thrower:move"}));

  thrower->throwOnEnter = false;
  thrower->throwOnDragStart = true;
  // The hover was dropped, so this move enters again, now without throwing.
  shell.MouseMove(711, 410);
  ASSERT_EQ(shell.Hovered(), thrower);
  shell.MouseDown(711, 410);
  ASSERT_EQ(shell.Dragged(), thrower);
  // The first move away from the press starts the drag, whose hook throws; the drag pointer is
  // then dropped.
  shell.MouseMove(720, 420);
  EXPECT_EQ(log.Count(L"Error: Exception in bool Game::ReceiveMsg( const Message& msg ) Drag event."), 1);
  EXPECT_EQ(shell.Dragged(), nullptr);
  // Three moves, at 710, 711 and 720, each reached the tree despite the two exceptions.
  EXPECT_EQ(QmTest::Only(journal, {"move"}).size(), 3u);
}

// The hover-hold call comes 2500 ms after the last real mouse activity and
// then every frame.
TEST(RoutingHoverTest, HoverHoldWaitsForTheMouseToRest) {
  class Holder : public HLF::Control {
   public:
    using HLF::Control::Control;
    void OnHoverHold() override { ++holds; }
    int holds = 0;
  };
  QmTest::TempFolders folders;
  // A full game rather than the shell fixture, because the hover-hold timer advances only with
  // Frame(milliseconds).
  QmTest::TestGame game(folders);
  ASSERT_TRUE(game.Start());
  Holder* holder = new Holder(L"holder");
  holder->SetSize(100, 100);
  game.GetGameLayer()->AddChild(holder);

  game.MouseMove(10, 10);
  game.Frame(2000);
  // Moving to the same point is not activity, so 2000 plus 499 plus 1 reaches the 2500 ms mark.
  game.MouseMove(10, 10);  // no activity: the timer runs on
  game.Frame(499);
  EXPECT_EQ(holder->holds, 0);
  game.Frame(1);
  EXPECT_EQ(holder->holds, 1);
  // Once fired, the call repeats on every frame, here after only 16 ms.
  game.Frame(16);
  EXPECT_EQ(holder->holds, 2);
  game.MouseMove(11, 10);  // a real move restarts it
  game.Frame(2499);
  EXPECT_EQ(holder->holds, 2);
  // The wheel counts as activity too: after another 2499 ms nothing fires, and it takes 2500 ms
  // from the wheel.
  game.Wheel(1);
  game.Frame(2499);
  EXPECT_EQ(holder->holds, 2);
  game.Frame(1);
  EXPECT_EQ(holder->holds, 3);
  // The holder is 100 by 100 at the layer origin, so 300,300 is off it and no calls follow.
  game.MouseMove(300, 300);  // off it: no more calls
  game.Frame(3000);
  EXPECT_EQ(holder->holds, 3);
}

// The focus dialog closes with OK when a button goes down outside it,
// after the tree has seen the press.
TEST_F(RoutingTest, AClickOutsideTheFocusDialogClosesIt) {
  // The popup covers 600,300 to 700,400 and its row 600,300 to 700,320, so the first two steps
  // press inside it and 515,115 lands on the knob.
  Popup* popup = Add<Popup>(shell.GetGameLayer(), L"popup", 600, 300, 100, 100);
  Add<Probe>(popup, L"row", 0, 0, 100, 20);
  shell.SetFocus(popup);
  ASSERT_EQ(shell.GetFocusControl(), popup);

  struct Step {
    const char* what;
    int x, y;
    bool closes;
  } steps[] = {
      {"a press on a row inside it", 610, 305, false},
      {"a press on the dialog itself", 650, 350, false},
      {"a press elsewhere", 515, 115, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // The journal is cleared each step, so the final check sees only the closing step.
    journal.clear();
    shell.MouseMove(step.x, step.y);
    shell.MouseDown(step.x, step.y);
    // On the closing step there is no release, since the popup is already gone.
    if (!step.closes) {
      EXPECT_EQ(shell.GetFocusControl(), popup);
      EXPECT_EQ(popup->oks, 0);
      shell.MouseUp(step.x, step.y);
    }
  }
  // The knob's down comes before the popup's ok, showing the tree received the press before the
  // focus dialog was closed.
  EXPECT_EQ(QmTest::Only(journal, {"down", "ok"}), (Journal{"knob:down", "popup:ok"}));
  EXPECT_EQ(shell.GetFocusControl(), nullptr);
  EXPECT_EQ(shell.GetGameLayer()->GetChildByName(L"popup"), nullptr)
      << "closed and deleted after the delivery";
  // The popup was removed with deletion, and nothing is left queued for deletion afterwards.
  EXPECT_EQ(HLF::GameServices::GetDeletesPending(), 0u);

  // Over empty space there is no hovered control: outside too.
  Popup* second = Add<Popup>(shell.GetGameLayer(), L"second", 600, 300, 100, 100);
  // Pressing over 50,50, where nothing is hovered, still counts as outside the focus dialog.
  shell.SetFocus(second);
  shell.MouseMove(50, 50);
  shell.MouseDown(50, 50);
  EXPECT_EQ(shell.GetFocusControl(), nullptr);
  EXPECT_EQ(shell.GetGameLayer()->GetChildByName(L"second"), nullptr);
}

TEST_F(RoutingTest, GivingTheFocusClosesThePreviousHolderOnce) {
  Popup* first = Add<Popup>(shell.GetGameLayer(), L"first", 600, 300, 100, 100);
  Popup* second = Add<Popup>(shell.GetGameLayer(), L"second", 600, 300, 100, 100);
  shell.SetFocus(first);
  // Giving the focus to its current holder again does not close it.
  shell.SetFocus(first);  // again: kept
  EXPECT_EQ(first->oks, 0);
  // Moving the focus closes the previous holder through OK, which also removes it from the layer.
  shell.SetFocus(second);
  EXPECT_EQ(shell.GetGameLayer()->GetChildByName(L"first"), nullptr);
  EXPECT_EQ(shell.GetFocusControl(), second);
  EXPECT_EQ(second->oks, 0);

  // A focus dialog that dies is forgotten: nothing calls it afterwards.
  shell.GetGameLayer()->RemoveChild(second, true);
  // The dead dialog is dropped from focus at once, so the press outside that follows calls nothing
  // on it.
  EXPECT_EQ(shell.GetFocusControl(), nullptr);
  shell.MouseMove(50, 50);
  shell.MouseDown(50, 50);

  Popup* third = Add<Popup>(shell.GetGameLayer(), L"third", 600, 300, 100, 100);
  shell.SetFocus(third);
  // Clearing the focus with null also closes the holder.
  shell.SetFocus(nullptr);
  EXPECT_EQ(shell.GetFocusControl(), nullptr);
  EXPECT_EQ(shell.GetGameLayer()->GetChildByName(L"third"), nullptr);
  // Only first and third got OK: the second died without one, and each close happened once.
  EXPECT_EQ(QmTest::Only(journal, {"ok"}), (Journal{"first:ok", "third:ok"}));
}

// F8 and Print Screen act on release; every key still reaches the tree.
TEST(RoutingKeysTest, F8AndPrintScreenActOnRelease) {
  QmTest::TempFolders folders;
  QmTest::TestGame game(folders);
  // The desktop size is set before Start.
  game.SetDesktop(1920, 1080);
  ASSERT_TRUE(game.Start());
  QmTest::RecordingRenderSystem rs(true);
  Journal journal;
  Probe::Add(game.GetGameLayer(), &journal, L"probe", 0, 0, 10, 10);
  // Collects the value of each mode-switch draw call in order.
  auto switches = [&rs] {
    std::vector<int> modes;
    for (const QmTest::DrawCall& call : rs.Calls(QmTest::DrawCall::kSwitchMode)) modes.push_back(call.value);
    return modes;
  };

  // Three downs stand for a held, auto-repeating key; none of them switches mode.
  for (int i = 0; i < 3; ++i) game.KeyDown(LLF::KEY_F8);  // held: repeats
  EXPECT_TRUE(switches().empty());
  EXPECT_TRUE(game.GetRenderSettings().windowed);
  // Each release toggles the windowed flag and issues one switch, giving 0 then 1.
  game.KeyUp(LLF::KEY_F8);
  EXPECT_FALSE(game.GetRenderSettings().windowed);
  game.KeyUp(LLF::KEY_F8);
  EXPECT_TRUE(game.GetRenderSettings().windowed);
  EXPECT_EQ(switches(), (std::vector<int>{0, 1}));

  game.KeyDown(LLF::KEY_PRINT_SCREEN);
  EXPECT_TRUE(rs.Calls(QmTest::DrawCall::kScreenshot).empty());
  game.KeyUp(LLF::KEY_PRINT_SCREEN);
  const auto shots = rs.Calls(QmTest::DrawCall::kScreenshot);
  ASSERT_EQ(shots.size(), 1u);
  // The first free index gives shot_0000.png, named in the global data folder.
  EXPECT_EQ(shots[0].fileName, game.GetGlobalDataFolder() + L"shot_0000.png");

  // A key from elsewhere than the window is only the tree's.
  LLF::Message foreign(nullptr, LLF::WMSG_KEY_UP, LLF::KEY_F8, 0, 0, L"");
  // A message with no source is not treated as the window's: no third switch happens, but the
  // probe still sees it. The probe's eight "pm" entries are the three F8 downs, two F8 ups, the
  // Print Screen down and up, and this foreign key.
  game.OnMessage(&foreign);
  EXPECT_EQ(switches().size(), 2u);
  EXPECT_EQ(QmTest::Only(journal, {"pm"}).size(), 8u);
}

// The first name under which nothing exists, whatever it is; with all
// 10000 taken, the last is overwritten with a warning.
TEST(ScreenshotTest, TakesTheFirstFreeName) {
  QmTest::TempFolders folders;
  QmTest::TestGame game(folders);
  ASSERT_TRUE(game.Start());
  QmTest::RecordingRenderSystem rs(true);
  // Files are planted here to occupy names; the expected name is built from the global data
  // folder.
  const std::filesystem::path folder(game.UserFolder());
  // Writes a one-byte file named shot_NNNN.png and returns its path, so callers can change it
  // further.
  auto make = [&folder](int n) {
    char name[32];
    std::snprintf(name, sizeof(name), "shot_%04d.png", n);
    std::ofstream(folder / name) << "x";
    return folder / name;
  };
  // Removes every entry starting with "shot_", files, folders and links alike, so each case starts
  // empty.
  auto clear = [&folder] {
    std::vector<std::filesystem::path> shots;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      // rfind from position 0 matches only at the start, making this a prefix test.
      if (entry.path().filename().string().rfind("shot_", 0) == 0) shots.push_back(entry.path());
    }
    for (const auto& shot : shots) std::filesystem::remove_all(shot);
  };

  struct Case {
    const char* what;
    std::function<void()> prepare;
    std::wstring expected;
    bool warned;
  } cases[] = {
      {"none yet", [] {}, L"shot_0000.png", false},
      {"two taken",
       [&] {
         make(0);
         make(1);
       },
       L"shot_0002.png", false},
      {"a gap is used", [&] { make(1); }, L"shot_0000.png", false},
      {"an unreadable file is taken",
       [&] { std::filesystem::permissions(make(0), std::filesystem::perms::none); }, L"shot_0001.png", false},
      {"a folder or a dangling link is taken",
       [&] {
         // A folder and a dangling link both count as taken: existence alone decides, not whether
         // the entry is a readable regular file.
         std::filesystem::create_directory(folder / "shot_0000.png");
         std::filesystem::create_symlink(folder / "nowhere", folder / "shot_0001.png");
       },
       L"shot_0002.png", false},
      {"all taken",
       [&] {
         // With all 10000 names present, the last one, 9999, is reused and a warning is logged.
         for (int n = 0; n < 10000; ++n) make(n);
       },
       L"shot_9999.png", true},
  };
  // Clearing before prepare keeps cases independent; the draw calls and the log are reset after
  // prepare, so only TakeScreenshot's output is checked.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear();
    c.prepare();
    rs.ClearCalls();
    QmTest::LogRecorder log;
    game.TakeScreenshot();
    const auto shots = rs.Calls(QmTest::DrawCall::kScreenshot);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].fileName, game.GetGlobalDataFolder() + c.expected);
    EXPECT_EQ(
        log.Count(L"Warning: TakeScreenshot - shot_0000.png to shot_9999.png all exist; shot_9999.png is "
                  L"overwritten."),
        c.warned ? 1 : 0);
  }
  clear();

  // A request the render system refuses, and none at all, are reported.
  QmTest::LogRecorder log;
  // The folder was cleared just before, so the refused name is shot_0000.png.
  rs.refuseScreenshots = true;
  game.TakeScreenshot();
  EXPECT_EQ(log.Count(L"Warning: TakeScreenshot - the render system refused shot_0000.png"), 1);
}

TEST(ScreenshotTest, WithoutARenderSystemNothingIsSavedAndThatIsSaid) {
  QmTest::TempFolders folders;
  QmTest::TestGame game(folders);
  ASSERT_TRUE(game.Start());
  QmTest::LogRecorder log;
  // No recording render system is made in this test, so the Print Screen release has none to call
  // and only logs a warning.
  game.KeyUp(LLF::KEY_PRINT_SCREEN);
  EXPECT_EQ(log.Count(L"Warning: TakeScreenshot - no render system; shot_0000.png is not saved."), 1);
}

}  // namespace
