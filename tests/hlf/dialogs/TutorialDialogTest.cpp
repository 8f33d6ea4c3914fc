/*
 * Tests the tutorial dialog as the control factory builds it from XML layouts. Pages come from the
 * page elements under pages. Prev and Next step between the pages and are hidden or disabled at
 * the ends, only OK or Enter closes the dialog, and a layout without pages makes no dialog. The
 * helpers build layouts, turn a factory result into an owned TutorialDialog and sum up button and
 * page visibility as a short string that each test compares. A reload from a file starts again at
 * page 0, and a reload that finds no pages leaves none.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FrameworkFactories.h"
#include "LogRecorder.h"
#include "MessageRecorder.h"
#include "TempFolders.h"
#include "TreeInput.h"
#include "app/InputCodes.h"
#include "core/StringUtils.h"
#include "dialogs/TutorialDialog.h"
#include "model/ControlFactory.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/StaticImage.h"

namespace {

using HLF::TutorialDialog;

const wchar_t kButtons[] =
    L"<button name=\"PrevButton\" pos=\"20,340\" />"
    L"<button name=\"NextButton\" pos=\"380,340\" />"
    L"<button name=\"OkButton\" pos=\"200,340\" />";

std::wstring Pages(int count) {
  // The leading comment and note, and the comment and the other element inside each page, are
  // there to be ignored: only page elements become pages, and only text and image elements become
  // page children (two per page, as PagesAndTheirParts expects).
  std::wstring pages = L"<pages><!-- first --><note />";
  for (int i = 0; i < count; ++i) {
    pages += L"<page><!-- c --><text pos=\"20,20\" text=\"page " + std::to_wstring(i) +
             L"\" /><image pos=\"150,40\" /><other /></page>";
  }
  return pages + L"</pages>";
}

std::unique_ptr<TutorialDialog> Make(const std::wstring& inner) {
  std::unique_ptr<HLF::Control> made(HLF::ControlFactory::GetInstance().LoadObjectFromXmlText(
      L"<tutorialdlg name=\"tut\" size=\"500,400\">" + inner + L"</tutorialdlg>"));
  auto* dialog = dynamic_cast<TutorialDialog*>(made.get());
  if (dialog) {
    // Ownership is released only when the cast succeeds. Otherwise made deletes whatever the
    // factory returned, and a null pointer comes back for both a null result and a control of
    // another type.
    made.release();
  }
  return std::unique_ptr<TutorialDialog>(dialog);
}

// "P" and "N" for the enabled Prev and Next buttons, "p" and "n" for shown
// but disabled ones, "-" for hidden; then the visible pages' indexes.
std::string State(const TutorialDialog& dialog) {
  std::string state;
  for (const HLF::Button* button : {dialog.GetPrevButton(), dialog.GetNextButton()}) {
    const char name = button == dialog.GetPrevButton() ? 'p' : 'n';
    // Subtracting 32 turns the ASCII lowercase letter into its capital, so an enabled Prev shows
    // as 'P'. For example, three pages on page 0 give "pN 0".
    state += !button->IsVisible() ? '-' : button->IsEnabled() ? static_cast<char>(name - 32) : name;
  }
  state += ' ';
  for (size_t i = 0; i < dialog.GetPages().size(); ++i) {
    if (dialog.GetPages()[i]->IsVisible()) {
      state += std::to_string(i);
    }
  }
  return state;
}

void Click(HLF::Button* button) {
  // Calls the click handler directly with an empty message, bypassing any input routing.
  button->OnClick(LLF::Message());
}

TEST(TutorialDialogTest, PagesAndTheirParts) {
  QmTest::FrameworkFactories factories;
  std::unique_ptr<TutorialDialog> dialog = Make(Pages(2) + kButtons);
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->GetPages().size(), 2u);
  // The pages lie under the buttons, which were added after them.
  EXPECT_EQ(dialog->GetChild(0), dialog->GetPages()[0]);
  // The OK button comes last because kButtons is appended after the pages in the layout.
  EXPECT_EQ(dialog->GetChild(dialog->GetChildsCount() - 1), dialog->GetOkButton());
  HLF::Control* page = dialog->GetPages()[1];
  EXPECT_FALSE(page->IsRenderable());
  EXPECT_EQ(page->GetSize(), LLF::Point(500, 400));
  EXPECT_EQ(page->GetPosition(), LLF::Vector2(0, 0));
  ASSERT_EQ(page->GetChildsCount(), 2);
  auto* text = dynamic_cast<HLF::Label*>(page->GetChild(0));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetText(), L"page 1");
  EXPECT_EQ(text->GetPosition(), LLF::Vector2(20, 20));
  ASSERT_NE(dynamic_cast<HLF::StaticImage*>(page->GetChild(1)), nullptr);
  EXPECT_EQ(page->GetChild(1)->GetPosition(), LLF::Vector2(150, 40));
}

TEST(TutorialDialogTest, PagingFollowsTheButtons) {
  QmTest::FrameworkFactories factories;
  {
    std::unique_ptr<TutorialDialog> one = Make(Pages(1) + kButtons);
    ASSERT_NE(one, nullptr);
    // A single page hides both Prev and Next.
    EXPECT_EQ(State(*one), "-- 0");
  }
  std::unique_ptr<TutorialDialog> dialog = Make(Pages(3) + kButtons);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(State(*dialog), "pN 0");
  Click(dialog->GetNextButton());
  EXPECT_EQ(State(*dialog), "PN 1");
  Click(dialog->GetNextButton());
  EXPECT_EQ(State(*dialog), "Pn 2");
  // Past either end nothing moves.
  dialog->NextPage();
  EXPECT_EQ(State(*dialog), "Pn 2");
  Click(dialog->GetPrevButton());
  Click(dialog->GetPrevButton());
  dialog->PrevPage();
  EXPECT_EQ(State(*dialog), "pN 0");

  // Without all three buttons nothing is updated: Prev and Next stay
  // disabled.
  std::unique_ptr<TutorialDialog> noOk =
      Make(Pages(3) + L"<button name=\"PrevButton\" /><button name=\"NextButton\" />");
  ASSERT_NE(noOk, nullptr);
  // The buttons stay shown but disabled, and the first page is still the only one visible.
  EXPECT_EQ(State(*noOk), "pn 0");
}

TEST(TutorialDialogTest, ClosesWithOkOrEnterOnly) {
  QmTest::FrameworkFactories factories;
  for (bool enter : {false, true}) {
    SCOPED_TRACE(enter ? "Enter" : "OK");
    QmTest::MessageRecorder recorder;
    HLF::Control root;
    QmTest::TreeInput input(&root);
    // A child named like a Cancel button is no Cancel button here: it and
    // Escape close nothing.
    TutorialDialog* dialog =
        Make(Pages(2) + kButtons + L"<button name=\"CancelButton\" pos=\"300,340\" />").release();
    ASSERT_NE(dialog, nullptr);
    root.AddChild(dialog);
    recorder.Listen(dialog);
    // CancelButton is not taken as the dialog's cancel button, so neither Escape nor a click on it
    // may remove the dialog or send a message.
    EXPECT_EQ(dialog->GetCancelButton(), nullptr);
    input.KeyUp(LLF::KEY_ESCAPE);
    Click(dynamic_cast<HLF::Button*>(dialog->GetChildByName(L"CancelButton")));
    input.SafePoint();
    EXPECT_EQ(root.GetChildsCount(), 1);
    EXPECT_TRUE(recorder.Entries().empty());
    if (enter) {
      input.KeyUp(LLF::KEY_ENTER);
    } else {
      Click(dialog->GetOkButton());
      input.SafePoint();
    }
    // The dialog has left the root and sent exactly one message, whose text is "OK".
    EXPECT_EQ(root.GetChildsCount(), 0);
    ASSERT_EQ(recorder.Entries().size(), 1u);
    EXPECT_EQ(recorder.Entries()[0].text, L"OK");
  }
}

TEST(TutorialDialogTest, LayoutsThatMakeNoTutorial) {
  QmTest::FrameworkFactories factories;
  struct Case {
    std::wstring inner;
    const wchar_t* line;
  } cases[] = {
      {kButtons, L"Error: Can't find <pages> section in TutorialDialog."},
      {std::wstring(L"<pages><!-- <page /> --><other /></pages>") + kButtons,
       L"Warning: TutorialDialog doesn't have tutorial pages."},
      {L"<pages />", L"Warning: TutorialDialog doesn't have tutorial pages."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(LLF::WideToAnsi(c.line));
    QmTest::LogRecorder log;
    // With no pages element the factory logs an error; with a pages element holding no page
    // element (one inside a comment does not count) it logs a warning. In both cases no dialog is
    // made.
    EXPECT_EQ(Make(c.inner), nullptr);
    EXPECT_EQ(log.Count(c.line), 1);
  }
}

// A reload starts again at page 0; a reload that fails leaves no page to
// go to.
TEST(TutorialDialogTest, Reloading) {
  QmTest::TempFolders folders;
  QmTest::FrameworkFactories factories;
  const std::string good = folders.WriteProgramFile(
      "good.xml",
      "<!-- two -->\n<tutorialdlg size=\"300,200\"><pages><page /><page /></pages></tutorialdlg>\n");
  const std::string empty = folders.WriteProgramFile("empty.xml", "<tutorialdlg><pages /></tutorialdlg>\n");
  std::unique_ptr<TutorialDialog> dialog = Make(Pages(3) + kButtons);
  ASSERT_NE(dialog, nullptr);
  dialog->NextPage();
  dialog->NextPage();

  // The two pages from the file replace the three old ones, take the size of the file's root
  // element, and paging restarts at page 0.
  EXPECT_TRUE(dialog->LoadFromFile(LLF::AnsiToWide(good)));
  EXPECT_EQ(State(*dialog), "pN 0");
  EXPECT_EQ(dialog->GetPages()[0]->GetSize(), LLF::Point(300, 200));
  EXPECT_EQ(dialog->GetChild(dialog->GetChildsCount() - 1), dialog->GetOkButton());
  // Prev, Next, OK and the two new pages.
  EXPECT_EQ(dialog->GetChildsCount(), 5);
  dialog->NextPage();

  // A missing file fails and leaves the paging where it was, on page 1.
  EXPECT_FALSE(dialog->LoadFromFile(L"missing.xml"));
  EXPECT_EQ(State(*dialog), "Pn 1");

  {
    QmTest::LogRecorder log;
    EXPECT_FALSE(dialog->LoadFromFile(LLF::AnsiToWide(empty)));
    EXPECT_EQ(log.Count(L"Warning: TutorialDialog doesn't have tutorial pages."), 1);
  }
  // This failed reload has already cleared the old pages, so both buttons end up hidden and
  // disabled.
  EXPECT_TRUE(dialog->GetPages().empty());
  EXPECT_EQ(State(*dialog), "-- ");
  EXPECT_FALSE(dialog->GetNextButton()->IsEnabled());
  EXPECT_FALSE(dialog->GetPrevButton()->IsEnabled());
  // A click that still arrives finds no page and does nothing.
  Click(dialog->GetNextButton());
  dialog->NextPage();
  dialog->PrevPage();
  // Only the three buttons remain as children.
  EXPECT_EQ(dialog->GetChildsCount(), 3);
  // With no pages left, ClearPages reports false.
  EXPECT_FALSE(dialog->ClearPages());
}

}  // namespace
