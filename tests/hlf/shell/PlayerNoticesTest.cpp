// The player's notices: each text told once, shown one at a time in the
// game's notice dialog over a cover that keeps the screen beneath from
// taking clicks, and through the system's box (logged under the offscreen
// driver) when that dialog can't be made.
#include "shell/PlayerNotices.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "FrameworkFactories.h"
#include "LogRecorder.h"
#include "MessageLayouts.h"
#include "MessageRecorder.h"
#include "TempFolders.h"
#include "TreeInput.h"
#include "core/StringUtils.h"
#include "dialogs/MessageDialog.h"
#include "model/Control.h"
#include "widgets/Button.h"
#include "widgets/Label.h"

namespace {

using HLF::PlayerNotices;

// The damaged-file message first, as the game's file has it; the notice
// after it.
const std::string kDialogLayout =
    "<game>\n" + QmTest::kDamagedMessageDialog + QmTest::kNoticeDialog + "</game>\n";

class PlayerNoticesTest : public ::testing::Test {
 protected:
  PlayerNoticesTest() {
    // A screen with a button where the notice's dialog does not lie.
    screen = new HLF::Control(L"Screen");
    screen->SetSize(800, 600);
    screen->SetDefCtrlColor(LLF::Color(0, 0, 0, 0));
    button = new HLF::Button();
    button->SetPosition(20, 20);
    button->SetSize(100, 40);
    screen->AddChild(button);
    layer.AddChild(screen);
  }
  size_t ButtonClicks() const { return clicks.Codes({HLF::BUTTON_MSG_CLICKED}).size(); }

  QmTest::FrameworkFactories factories;
  QmTest::TempFolders folders;
  // Outlives the button it listens to.
  QmTest::MessageRecorder clicks;
  HLF::Control layer;
  HLF::Control* screen;
  HLF::Button* button;
  int closed = 0;
};

TEST_F(PlayerNoticesTest, EachTextIsToldOnceAndShownInTurn) {
  folders.WriteProgramFile("scripts/dialogs/dlg_message.xml", kDialogLayout);
  clicks.Listen(button);
  PlayerNotices notices;
  QmTest::LogRecorder log;
  EXPECT_FALSE(notices.ShowNext(&layer, L"Title", nullptr)) << "nothing waits";
  EXPECT_TRUE(notices.Tell(L"first"));
  EXPECT_FALSE(notices.Tell(L"first")) << "a text waiting is not queued twice";
  EXPECT_FALSE(notices.Tell(L""));
  EXPECT_TRUE(notices.Tell(L"second"));
  EXPECT_EQ(notices.GetWaiting(), (std::deque<std::wstring>{L"first", L"second"}));
  EXPECT_EQ(log.Count(L"Notice for the player: first"), 1);
  EXPECT_FALSE(notices.ShowNext(nullptr, L"Title", nullptr)) << "no layer";

  ASSERT_TRUE(notices.ShowNext(&layer, L"Title", [&] { ++closed; }));
  ASSERT_TRUE(notices.IsOpen());
  ASSERT_NE(notices.GetDialog(), nullptr);
  EXPECT_EQ(notices.GetDialog()->GetName(), L"NoticeDlg");
  EXPECT_EQ(notices.GetDialog()->GetTextLabel()->GetText(), L"first");
  EXPECT_EQ(layer.GetChildsCount(), 2) << "the cover, over the screen";
  EXPECT_FALSE(notices.ShowNext(&layer, L"Title", nullptr)) << "one at a time";
  EXPECT_EQ(notices.GetWaiting().size(), 1u);

  // A click on the screen's button beside the dialog lands on the cover.
  QmTest::TreeInput input(&layer);
  input.Down(60, 40);
  input.Up(60, 40);
  EXPECT_EQ(ButtonClicks(), 0u);
  EXPECT_TRUE(notices.IsOpen());

  // Enter is its OK: the continuation runs once and the cover goes.
  input.KeyUp(LLF::KEY_ENTER);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(notices.IsOpen());
  EXPECT_EQ(layer.GetChildsCount(), 1);
  input.Down(60, 40);
  input.Up(60, 40);
  EXPECT_EQ(ButtonClicks(), 1u) << "the screen takes clicks again";

  ASSERT_TRUE(notices.ShowNext(&layer, L"Title", nullptr));
  EXPECT_EQ(notices.GetDialog()->GetTextLabel()->GetText(), L"second");
  notices.GetDialog()->OnOk();
  QmTest::TreeInput::SafePoint();
  EXPECT_FALSE(notices.HasWaiting());
  EXPECT_FALSE(notices.Tell(L"first")) << "told once per run";
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(log.Count(L"System message"), 0);
}

// Without the notice's dialog the system's box shows the text with its
// title (logged under the offscreen driver), and nothing is left over the
// screen.
TEST_F(PlayerNoticesTest, WithoutItsDialogTheSystemBoxTellsIt) {
  folders.WriteProgramFile("scripts/dialogs/dlg_message.xml",
                           "<game>\n" + QmTest::kDamagedMessageDialog + "</game>\n");
  PlayerNotices notices;
  notices.Tell(L"The list of players could not be read.");
  QmTest::LogRecorder log;
  EXPECT_TRUE(notices.ShowNext(&layer, L"The Game", [&] { ++closed; }));
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(notices.IsOpen());
  QmTest::TreeInput::SafePoint();
  EXPECT_EQ(layer.GetChildsCount(), 1);
  EXPECT_EQ(
      log.Count(L"System message (not shown: no display): The Game: The list of players could not be "
                L"read.\n\nThe message's own file scripts/dialogs/dlg_message.xml is damaged too: it has "
                L"no control \"NoticeDlg\" in section \"game\"."),
      1)
      << testing::PrintToString(log.Lines());
}

// The layer that holds the notice may go first (at the end of the game):
// the notices neither touch it nor run on.
TEST_F(PlayerNoticesTest, ALayerDeletedUnderTheNoticeIsLeftAlone) {
  folders.WriteProgramFile("scripts/dialogs/dlg_message.xml", kDialogLayout);
  PlayerNotices notices;
  notices.Tell(L"text");
  {
    HLF::Control gone;
    ASSERT_TRUE(notices.ShowNext(&gone, L"Title", [&] { ++closed; }));
  }
  EXPECT_FALSE(notices.IsOpen());
  EXPECT_EQ(notices.GetDialog(), nullptr);
  EXPECT_EQ(closed, 0);
}

TEST(PlayerNoticesFillTest, FieldsAreFilledOnceAndOtherBracesStand) {
  const std::vector<std::pair<std::wstring, std::wstring>> fields = {{L"file", L"a{folder}"},
                                                                     {L"folder", L"/home/u/"}};
  const struct {
    const wchar_t* text;
    const wchar_t* filled;
  } cases[] = {
      {L"kept as {file} in {folder}", L"kept as a{folder} in /home/u/"},
      {L"{folder}{folder}", L"/home/u//home/u/"},
      {L"no {such} field, {file", L"no {such} field, {file"},
      {L"{}{", L"{}{"},
      {L"", L""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlayerNotices::Fill(c.text, fields), c.filled) << LLF::WideToAnsi(c.text);
  }
}

}  // namespace
