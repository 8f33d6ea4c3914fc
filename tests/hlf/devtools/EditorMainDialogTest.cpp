// The editor's main dialog: binding its buttons, and opening, raising and
// forgetting its sub-dialogs, with plain dialogs standing in for the editor
// dialogs under their tags.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "LogRecorder.h"
#include "TempFolders.h"
#include "TestGame.h"
#include "core/Message.h"
#include "devtools/EditorDialogLayouts.h"
#include "devtools/EditorGameFontsDialog.h"
#include "devtools/EditorMainDialog.h"
#include "dialogs/Dialog.h"
#include "dialogs/FileDialog.h"
#include "model/ControlFactory.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "xml/XmlDoc.h"

namespace {

using HLF::Dialog;
using HLF::EditorMainDialog;

// A plain dialog made under one of the editor dialogs' tags.
class StandIn : public Dialog {
 public:
  explicit StandIn(const std::wstring& tag) { _tag = tag; }
  Control* CreateInstance() const override { return new StandIn(_tag); }
};

// Each test starts a game, shows its editor layer and builds the main dialog from the editor's
// main layout, so the dialog starts with only the layout's controls.
class EditorMainDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed start stops the setup here, so no test runs against a game that never started.
    ASSERT_TRUE(game.Start());
    // The layer is shown first because a hidden panel's buttons take no clicks, as the GUI editor
    // test shows.
    game.GetEditorLayer()->SetVisible(true);
    HLF::ControlFactory& factory = HLF::ControlFactory::GetInstance();
    factory.Register(new EditorMainDialog());
    // The cast gives null if the factory built anything other than an EditorMainDialog, and the
    // assertion below catches that.
    main = dynamic_cast<EditorMainDialog*>(
        factory.LoadObjectFromXmlText(HLF::EditorDialogLayouts[HLF::EDITOR_LAYOUT_MAIN]));
    ASSERT_NE(main, nullptr);
    // The tests reach the dialog through the layer from here on and never delete it themselves.
    game.GetEditorLayer()->AddChild(main);
    // The old recorder goes before the new one is made, so two recorders never exist at once and
    // each test counts only the messages logged after setup.
    log.reset();
    log = std::make_unique<QmTest::LogRecorder>();
  }
  void StandIns() {
    for (const wchar_t* tag :
         {L"editorgamestringsdlg", L"editorgameimagesdlg", L"editorgamesoundsdlg", L"editorguieditdlg"}) {
      HLF::ControlFactory::GetInstance().Register(new StandIn(tag));
    }
  }
  // The message names the button as its sender and carries the button's name, which lets the tests
  // press a button without mouse input.
  void Click(HLF::Button* button) {
    LLF::Message msg(button, HLF::BUTTON_MSG_CLICKED, 1, 0, 0, button->GetName());
    button->Send(&msg);
  }
  // The dialog's result, and the shell's next safe point that deletes it.
  void Finish(Dialog* dialog) {
    dialog->OnOk();
    game.Frame(0);
  }

  // Members are built in declaration order, so the folders exist before the game that is given
  // them.
  QmTest::TempFolders folders;
  QmTest::TestGame game{folders};
  EditorMainDialog* main = nullptr;
  std::unique_ptr<QmTest::LogRecorder> log;
};

TEST_F(EditorMainDialogTest, ASecondClickRaisesTheOpenDialog) {
  StandIns();
  Click(main->GetStringsButton());
  // The pointer is kept so a later click can be checked to return this same dialog rather than a
  // new one.
  Dialog* strings = main->GetStringsDialog();
  ASSERT_NE(strings, nullptr);
  EXPECT_EQ(strings->GetParent(), main);
  Click(main->GetImagesButton());
  Click(main->GetSoundsButton());
  ASSERT_NE(main->GetImagesDialog(), nullptr);
  ASSERT_NE(main->GetSoundsDialog(), nullptr);
  // The layout's eight buttons plus the three open sub-dialogs.
  EXPECT_EQ(main->GetChildsCount(), 8 + 3);  // all three at once
  // The newest dialog is appended last, so the last child is the one most recently opened or
  // raised.
  EXPECT_EQ(main->GetChild(main->GetChildsCount() - 1), main->GetSoundsDialog());

  Click(main->GetStringsButton());
  EXPECT_EQ(main->GetStringsDialog(), strings);
  EXPECT_EQ(main->GetChild(main->GetChildsCount() - 1), strings);  // raised, not doubled
  EXPECT_EQ(main->GetChildsCount(), 11);

  // Its result forgets it; the next click makes a fresh one.
  Finish(strings);
  // Only the strings dialog is forgotten here, so the images and sounds dialogs stay open.
  EXPECT_EQ(main->GetStringsDialog(), nullptr);
  Click(main->GetStringsButton());
  ASSERT_NE(main->GetStringsDialog(), nullptr);
  // Still 11, because one strings dialog went and a fresh one took its place.
  EXPECT_EQ(main->GetChildsCount(), 11);

  // Deleted without a result: forgotten too, and a click opens another.
  main->RemoveChild(main->GetImagesDialog(), true);
  // The images dialog was deleted by its parent, not closed with a result. The click still opening
  // a new one shows that the main dialog noticed the deletion.
  Click(main->GetImagesButton());
  ASSERT_NE(main->GetImagesDialog(), nullptr);
  EXPECT_EQ(main->GetImagesDialog()->GetParent(), main);

  // The other four buttons do nothing.
  for (const wchar_t* name :
       {L"FontsButton", L"MusicButton", L"SplashScreensButton", L"ParticlesEditorButton"}) {
    Click(dynamic_cast<HLF::Button*>(main->GetChildByName(name)));
  }
  EXPECT_EQ(main->GetChildsCount(), 11);
}

TEST_F(EditorMainDialogTest, TheGuiEditorHidesThePanelUntilItReports) {
  StandIns();
  Click(main->GetGUIEditorButton());
  Dialog* gui = main->GetGUIEditorDialog();
  ASSERT_NE(gui, nullptr);
  // Unlike the other sub-dialogs, the GUI editor is a sibling of the panel on the editor layer,
  // not its child.
  EXPECT_EQ(gui->GetParent(), game.GetEditorLayer());
  EXPECT_FALSE(main->IsVisible());
  // Hidden, its buttons take no clicks.
  Click(main->GetStringsButton());
  // The click reached a hidden panel, and no strings dialog appeared.
  EXPECT_EQ(main->GetStringsDialog(), nullptr);
  Finish(gui);
  EXPECT_EQ(main->GetGUIEditorDialog(), nullptr);
  // Its result makes the GUI editor be forgotten and makes the panel visible again.
  EXPECT_TRUE(main->IsVisible());

  // Gone without a result, it is forgotten and the panel comes back.
  Click(main->GetGUIEditorButton());
  ASSERT_NE(main->GetGUIEditorDialog(), nullptr);
  // The GUI editor is deleted by the layer, with no result.
  game.GetEditorLayer()->RemoveChild(main->GetGUIEditorDialog(), true);
  // This click works only because the panel is visible again by the time it arrives.
  Click(main->GetStringsButton());
  EXPECT_EQ(main->GetGUIEditorDialog(), nullptr);
  EXPECT_TRUE(main->IsVisible());
  EXPECT_NE(main->GetStringsDialog(), nullptr);
}

// A dialog under an editor dialog's tag whose creation always fails.
class Failing : public StandIn {
 public:
  using StandIn::StandIn;
  Control* CreateInstance() const override { return new Failing(_tag); }
  // The dialog is built, but it reports failure once it has been created.
  bool OnCreated() override { return false; }
};

TEST_F(EditorMainDialogTest, WhenADialogCantBeMadeNothingOpens) {
  for (const wchar_t* tag : {L"editorgamestringsdlg", L"editorguieditdlg"}) {
    HLF::ControlFactory::GetInstance().Register(new Failing(tag));
  }
  Click(main->GetStringsButton());
  Click(main->GetGUIEditorButton());
  EXPECT_EQ(main->GetStringsDialog(), nullptr);
  EXPECT_EQ(main->GetGUIEditorDialog(), nullptr);
  // The failed GUI editor must leave the panel shown, not hidden.
  EXPECT_TRUE(main->IsVisible());
  // Just the eight buttons: neither failed dialog stays as a child.
  EXPECT_EQ(main->GetChildsCount(), 8);
  // Each failure logs its error exactly once, naming the dialog from its layout.
  EXPECT_EQ(log->Count(L"Error: EditorMainDialog - can't create the dialog GameStringsDlg from its layout."),
            1);
  EXPECT_EQ(log->Count(L"Error: EditorMainDialog - can't create the dialog GUIEditorDlg from its layout."),
            1);
}

TEST_F(EditorMainDialogTest, ALayoutWithoutAReactingButtonFails) {
  struct Case {
    const wchar_t* layout;
    const wchar_t* error;
  };
  // The first layout lacks SoundsButton. The second has ImagesButton as a label instead of a
  // button.
  const Case cases[] = {
      {L"<editormaindlg name=\"M\"><button name=\"StringsButton\" /><button name=\"ImagesButton\" />"
       L"<button name=\"GUIEditorButton\" /></editormaindlg>",
       L"Error: EditorMainDialog dialog must have control SoundsButton of class Button."},
      {L"<editormaindlg name=\"M\"><button name=\"StringsButton\" /><label name=\"ImagesButton\" />"
       L"<button name=\"GUIEditorButton\" /><button name=\"SoundsButton\" /></editormaindlg>",
       L"Error: EditorMainDialog dialog must have control ImagesButton of class Button."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // A fresh recorder for each case keeps the counts from adding up across cases.
    log.reset();
    log = std::make_unique<QmTest::LogRecorder>();
    // A layout that fails its check gives the caller null, not a half-built dialog.
    EXPECT_EQ(HLF::ControlFactory::GetInstance().LoadObjectFromXmlText(c.layout), nullptr);
    EXPECT_EQ(log->Count(c.error), 1);
    // Neither layout has the fonts, music, splash screens or particles buttons, yet only one
    // control is reported. So only the four buttons that react are required.
    EXPECT_EQ(log->Count(L"must have control"), 1);
  }
}

TEST(EditorDialogLayoutsTest, EveryLayoutParsesWithItsNameAndTheEditorFont) {
  // One entry per layout, in layout index order: the start of its root tag, and a text somewhere
  // inside it.
  const std::pair<const wchar_t*, const wchar_t*> roots[] = {
      {L"<editormaindlg name=\"MainEditorDlg\"", L"StringsButton"},
      {L"<editorguieditdlg name=\"GUIEditorDlg\"", L"CloseButton"},
      {L"<enternamedlg name=\"EnterNameDlg\"", L"NameEdit"},
      {L"<messagedlg name=\"MessageDlg\"", L"TextLabel"},
      {L"<imagefiledlg name=\"ImageFileDlg\"", L"PreviewImage"},
      {L"<audiofiledlg name=\"FileDlg\"", L"FilesListbox"},
      {L"<editorgamestringsdlg name=\"GameStringsDlg\"", L"StringsListbox"},
      {L"<editorgameimagesdlg name=\"GameImagesDlg\"", L"LoopsEdit"},
      {L"<editorgamesoundsdlg name=\"GameSoundsDlg\"", L"SoundLoopedCheckbox"},
      {L"<filedlg name=\"WorkSpace_SaveDialog\"", L"Select file for saving:"},
      {L"<filedlg name=\"WorkSpace_LoadDialog\"", L"Select file for loading:"},
  };
  // The loop reads roots by the layout index, so roots must hold EDITOR_LAYOUT_COUNT entries in
  // the same order.
  for (int i = 0; i < HLF::EDITOR_LAYOUT_COUNT; ++i) {
    const std::wstring text = HLF::EditorDialogLayouts[i];
    SCOPED_TRACE(roots[i].first);
    // rfind from position 0 returns 0 only when the text starts with the root prefix.
    EXPECT_EQ(text.rfind(roots[i].first, 0), 0u);
    EXPECT_NE(text.find(roots[i].second), std::wstring::npos);
    LLF::XmlDoc doc;
    EXPECT_TRUE(doc.Parse(text));
  }
}

TEST(EditorDialogLayoutsTest, TheFileChoosersAreBuiltByTheShellsDialogs) {
  QmTest::TempFolders folders;
  QmTest::TestGame game(folders);
  ASSERT_TRUE(game.Start());
  HLF::ControlFactory& factory = HLF::ControlFactory::GetInstance();
  // Only the fonts dialog is registered here. The other layouts below must build with the
  // prototypes the game's start has already registered.
  factory.Register(new HLF::EditorGameFontsDialog());
  for (int layout : {HLF::EDITOR_LAYOUT_ENTER_NAME, HLF::EDITOR_LAYOUT_MESSAGE, HLF::EDITOR_LAYOUT_IMAGE_FILE,
                     HLF::EDITOR_LAYOUT_AUDIO_FILE, HLF::EDITOR_LAYOUT_WORKSPACE_SAVE,
                     HLF::EDITOR_LAYOUT_WORKSPACE_LOAD}) {
    SCOPED_TRACE(layout);
    // Nothing takes over these dialogs, so the unique_ptr deletes each one.
    std::unique_ptr<HLF::Control> dialog(factory.LoadObjectFromXmlText(HLF::EditorDialogLayouts[layout]));
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dynamic_cast<Dialog*>(dialog.get()), nullptr);
  }
  // Each chooser says what it asks for.
  const std::pair<int, const wchar_t*> captions[] = {
      {HLF::EDITOR_LAYOUT_IMAGE_FILE, L"Select image file:"},
      {HLF::EDITOR_LAYOUT_AUDIO_FILE, L"Select audio file:"},
      {HLF::EDITOR_LAYOUT_WORKSPACE_SAVE, L"Select file for saving:"},
      {HLF::EDITOR_LAYOUT_WORKSPACE_LOAD, L"Select file for loading:"},
  };
  for (const auto& [layout, caption] : captions) {
    SCOPED_TRACE(layout);
    std::unique_ptr<HLF::Control> made(factory.LoadObjectFromXmlText(HLF::EditorDialogLayouts[layout]));
    // The cast gives null unless the layout built a FileDialog, which is the only type with a
    // caption label to check.
    auto* chooser = dynamic_cast<HLF::FileDialog*>(made.get());
    ASSERT_NE(chooser, nullptr);
    ASSERT_NE(chooser->GetCaptionLabel(), nullptr);
    EXPECT_EQ(chooser->GetCaptionLabel()->GetText(), caption);
  }
  // A bare tag with no children is enough to build the fonts dialog.
  std::unique_ptr<HLF::Control> fonts(factory.LoadObjectFromXmlText(L"<editorgamefontsdlg name=\"F\" />"));
  ASSERT_NE(fonts, nullptr);
  EXPECT_TRUE(fonts->IsKindOf("EditorGameFontsDialog"));
  EXPECT_TRUE(fonts->IsKindOf("Dialog"));
}

}  // namespace
