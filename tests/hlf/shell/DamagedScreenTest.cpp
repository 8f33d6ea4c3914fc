// The notice of a damaged screen: which file it blames, when a screen
// counts as having nothing on it, and how it tells the player, through the
// game's own dialog or, when that dialog's layout is damaged too, through
// the system's message box (logged instead under the offscreen driver).
#include "shell/DamagedScreen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FontAssets.h"
#include "FontTestUtil.h"
#include "FrameworkFactories.h"
#include "ImageTestUtil.h"
#include "LogRecorder.h"
#include "MessageLayouts.h"
#include "TempFolders.h"
#include "core/FileFaults.h"
#include "core/StringUtils.h"
#include "dialogs/MessageDialog.h"
#include "font/FontsManager.h"
#include "model/Control.h"
#include "widgets/Label.h"

namespace {

using HLF::DamagedScreenNotice;
using Fault = LLF::FileFaultWatch::Fault;

TEST(DamagedScreenTest, BlameNamesTheFirstDamagedLayoutElseTheScreensOwn) {
  struct Case {
    const char* what;
    std::vector<Fault> reported;
    std::wstring file;
    std::wstring reason;
  } cases[] = {
      {"nothing reported", {}, L"scripts/own.xml", L"fallback"},
      {"a picture only", {{L"images/a.png", L"the file is empty"}}, L"scripts/own.xml", L"fallback"},
      {"a picture, then two layouts",
       {{L"images/a.png", L"the file is empty"},
        {L"scripts/Other.XML", L"it is not well-formed XML"},
        {L"scripts/third.xml", L"late"}},
       L"scripts/Other.XML",
       L"it is not well-formed XML"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LLF::FileFaultWatch watch;
    for (const Fault& fault : c.reported) LLF::FileFaultWatch::Report(fault.file, fault.reason);
    const Fault blamed = DamagedScreenNotice::Blame(watch, L"scripts/own.xml", L"fallback");
    EXPECT_EQ(blamed.file, c.file);
    EXPECT_EQ(blamed.reason, c.reason);
  }
}

TEST(DamagedScreenTest, AnyOnScreenWantsOneControlOverlappingTheScreen) {
  struct Case {
    const char* what;
    float x, y, w, h;
    bool on;
  } cases[] = {
      {"inside", 40, 58, 240, 48, true},
      {"across the left edge", -200, 10, 201, 20, true},
      {"across the bottom right corner", 790, 590, 50, 50, true},
      {"ending at the left edge", -240, 10, 240, 48, false},
      {"starting at the right edge", 800, 10, 240, 48, false},
      {"below the screen", 40, 600, 240, 48, false},
      {"clamped far off", -100000, -100000, 240, 48, false},
      {"no size", 40, 58, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HLF::Control control;
    control.SetPosition(c.x, c.y);
    control.SetSize(c.w, c.h);
    EXPECT_EQ(DamagedScreenNotice::AnyOnScreen({&control}), c.on);
    EXPECT_EQ(DamagedScreenNotice::AnyOnScreen({nullptr, &control}), c.on) << "nulls are skipped";
  }
  // The parent's offset counts: a child placed on the screen inside a parent
  // moved far off is off too; one control on the screen is enough.
  HLF::Control parent;
  parent.SetPosition(-100000, 0);
  auto* child = new HLF::Control;
  child->SetPosition(40, 58);
  child->SetSize(240, 48);
  parent.AddChild(child);
  HLF::Control shown;
  shown.SetPosition(40, 58);
  shown.SetSize(240, 48);
  EXPECT_FALSE(DamagedScreenNotice::AnyOnScreen({child}));
  EXPECT_TRUE(DamagedScreenNotice::AnyOnScreen({child, &shown}));
  EXPECT_FALSE(DamagedScreenNotice::AnyOnScreen({}));
}

const std::string kDialogLayout = "<game>\n" + QmTest::kDamagedMessageDialog + "</game>\n";

class DamagedScreenNoticeTest : public ::testing::Test {
 protected:
  QmTest::FrameworkFactories factories;
  QmTest::TempFolders folders;
  HLF::Control screen;
  int closed = 0;
};

// The game's dialog names the file; its OK runs the continuation once and
// the dialog leaves.
TEST_F(DamagedScreenNoticeTest, TheGamesDialogNamesTheFileAndOkGoesOn) {
  folders.WriteProgramFile("scripts/dialogs/dlg_message.xml", kDialogLayout);
  DamagedScreenNotice notice;
  QmTest::LogRecorder log;
  ASSERT_TRUE(notice.Show(
      L"scripts/dialogs/mainmenu.xml", L"it is not well-formed XML", [&] { ++closed; }, &screen));
  ASSERT_TRUE(notice.IsOpen());
  EXPECT_EQ(screen.GetChildsCount(), 1);
  EXPECT_EQ(notice.GetDialog()->GetTextLabel()->GetText(),
            L"The game's file scripts/dialogs/mainmenu.xml is damaged: it is not well-formed XML.");
  EXPECT_EQ(log.Count(L"Error: damaged game file scripts/dialogs/mainmenu.xml: it is not well-formed XML"),
            1);
  EXPECT_EQ(log.Count(L"System message"), 0);
  EXPECT_EQ(closed, 0) << "the player has not read it yet";
  notice.GetDialog()->OnOk();
  EXPECT_FALSE(notice.IsOpen());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(screen.GetChildsCount(), 0);
}

// The dialog's own layout damaged: the system's message names both files,
// and the continuation runs at once (nothing is left open).
TEST_F(DamagedScreenNoticeTest, ADamagedDialogLayoutFallsBackToTheSystemMessage) {
  const std::string layout = kDialogLayout;
  folders.WriteProgramFile("scripts/dialogs/dlg_message.xml", layout.substr(0, layout.size() / 2));
  DamagedScreenNotice notice;
  QmTest::LogRecorder log;
  EXPECT_FALSE(notice.Show(
      L"scripts/dialogs/levelsmap.xml", L"it is not well-formed XML", [&] { ++closed; }, &screen));
  EXPECT_FALSE(notice.IsOpen());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(screen.GetChildsCount(), 0);
  EXPECT_EQ(log.Count(L"System message (not shown: no display): The game's files are damaged: The game's "
                      L"file scripts/dialogs/levelsmap.xml is damaged: it is not well-formed XML.\n\nThe "
                      L"message's own file scripts/dialogs/dlg_message.xml is damaged too: it is not "
                      L"well-formed XML."),
            1)
      << testing::PrintToString(log.Lines());
}

// A font that can't be read leaves the dialog nothing to show: the
// system's message names the font's file, once.
TEST_F(DamagedScreenNoticeTest, ADialogWithoutItsFontFallsBackToTheSystemMessage) {
  QmTest::FontAssets fonts;
  const QmTest::Bytes ttf = QmTest::ReadFileBytes(QmTest::kDejaVuSans);
  const std::string cut = folders.WriteProgramFile(
      "fonts/cut.ttf", std::string(ttf.begin(), ttf.begin() + std::ptrdiff_t(ttf.size() / 2)));
  ASSERT_EQ(LLF::FontsManager::GetInstance().LoadFont(L"fonts/cut.ttf", 16, L"AB", L"CutFont", false, true,
                                                      LLF::Point(2, 2)),
            nullptr);
  fonts.Add(L"Whole", 16);
  std::string layout = kDialogLayout;
  for (const char* label : {"<label ", "<button "}) {
    layout.insert(layout.find(label) + std::strlen(label), "font=\"CutFont\" ");
  }
  folders.WriteProgramFile("scripts/dialogs/dlg_message.xml", layout);
  const std::wstring told = L"System message (not shown: no display): The game's files are damaged: ";
  struct Case {
    const wchar_t* file;
    std::wstring said;
  } const cases[] = {
      {L"scripts/dialogs/mainmenu.xml",
       L"The game's file scripts/dialogs/mainmenu.xml is damaged: reason.\n\nThe message's font file "
       L"fonts/cut.ttf is damaged too: FreeType: unknown file format."},
      {L"fonts/cut.ttf",
       L"The game's file fonts/cut.ttf is damaged: reason.\n\nThe game's own message can't be shown without "
       L"it."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(LLF::WideToAnsi(c.file));
    DamagedScreenNotice notice;
    QmTest::LogRecorder log;
    closed = 0;
    EXPECT_FALSE(notice.Show(
        c.file, L"reason", [&] { ++closed; }, &screen));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(screen.GetChildsCount(), 0);
    EXPECT_EQ(log.Count(told + c.said), 1) << testing::PrintToString(log.Lines());
  }

  // Which controls lack their font, and the file to blame: the font's own,
  // or the fonts list for a font that never loaded.
  HLF::Label plain;
  HLF::Label cutText;
  cutText.SetFont(L"CutFont");
  HLF::Label unknown;
  unknown.SetFont(L"NoSuchFont");
  HLF::Label mended;
  mended.SetFont(L"CutFont");
  mended.SetFont(L"Whole");
  Fault fault;
  EXPECT_FALSE(DamagedScreenNotice::FontFault({nullptr, &plain, &mended}, fault));
  ASSERT_TRUE(DamagedScreenNotice::FontFault({&plain, &cutText, &unknown}, fault));
  EXPECT_EQ(fault.file, L"fonts/cut.ttf");
  ASSERT_TRUE(DamagedScreenNotice::FontFault({&unknown, &cutText}, fault));
  EXPECT_EQ(fault.file, L"scripts/fonts.xml");
  EXPECT_EQ(fault.reason, L"the font \"NoSuchFont\" is not loaded");
}

// The screen that holds the dialog may go first (the game layer at
// shutdown): the notice then neither touches the dialog nor runs on.
TEST_F(DamagedScreenNoticeTest, AScreenDeletedBeforeTheNoticeIsLeftAlone) {
  folders.WriteProgramFile("scripts/dialogs/dlg_message.xml", kDialogLayout);
  auto parent = std::make_unique<HLF::Control>();
  {
    DamagedScreenNotice notice;
    ASSERT_TRUE(notice.Show(
        L"levels/d1/asset.xml", L"it is not well-formed XML", [&] { ++closed; }, parent.get()));
    parent.reset();
    EXPECT_FALSE(notice.IsOpen());
  }
  // And a notice that goes first takes its open dialog away.
  HLF::Control holder;
  {
    DamagedScreenNotice notice;
    ASSERT_TRUE(notice.Show(
        L"levels/d1/asset.xml", L"reason", [&] { ++closed; }, &holder));
    EXPECT_EQ(holder.GetChildsCount(), 1);
  }
  EXPECT_EQ(holder.GetChildsCount(), 0);
  EXPECT_EQ(closed, 0);
}

}  // namespace
