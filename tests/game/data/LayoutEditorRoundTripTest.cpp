// Every layout of the game's data opens in the GUI layout editor, with every
// asset list loaded as in play, and saves to the same document: every
// element and attribute as the file had them (style references and what
// the style gives left to the style, attributes no control reads, values
// the game sets while the layout is shown), the file's XML declaration;
// and an edit in the property sheet changes that attribute alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "HeadlessVoyage.h"
#include "LogRecorder.h"
#include "TestEnv.h"
#include "XmlDifferences.h"
#include "core/Message.h"
#include "core/StringUtils.h"
#include "devtools/Editor.h"
#include "devtools/EditorDialogLayouts.h"
#include "devtools/EditorGUIEditDialog.h"
#include "io/TextFile.h"
#include "model/Control.h"
#include "model/ControlFactory.h"
#include "model/GameServices.h"
#include "model/XmlDocEx.h"
#include "shell/AssetsLoader.h"
#include "widgets/Button.h"
#include "widgets/Edit.h"
#include "widgets/Progress.h"
#include "xml/XmlDoc.h"
#include "xml/XmlElement.h"

namespace QmTest {
namespace {

namespace fs = std::filesystem;

// Each top-level element of the file as the game builds it: a control's
// saved form, or the element itself; "vars" left out.
std::vector<std::wstring> GameTree(const std::wstring& file) {
  HLF::XmlDocEx doc;
  std::wstring text;
  EXPECT_TRUE(LLF::TextFile().ReadAll(file, text));
  EXPECT_TRUE(doc.Parse(text)) << LLF::ToOsPath(file);
  std::vector<std::wstring> tree;
  LLF::XmlElement* root = doc.GetDocumentElement();
  for (int i = 0; root && i < root->GetChildsCount(); ++i) {
    LLF::XmlElement* child = root->GetChild(i);
    if (child->GetName() == L"vars") continue;
    LLF::XmlElement copy(*child);
    std::unique_ptr<HLF::Control> control(
        child->IsComment() ? nullptr : HLF::ControlFactory::GetInstance().CreateFrom(copy));
    std::unique_ptr<LLF::XmlElement> saved(control ? control->SaveToXml() : nullptr);
    tree.push_back(saved ? saved->Serialize(L"") : child->Serialize(L""));
  }
  return tree;
}

class LayoutEditorRoundTripTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CopyGeneratedData(folder);
    game = std::make_unique<HeadlessVoyage>(folder);
    ASSERT_TRUE(game->Start(true));
    // Every list loaded, so each control builds with its pictures.
    for (const char* registry : {"scripts/images.xml", "scripts/fonts.xml", "scripts/sounds.xml"}) {
      HLF::XmlDocEx doc;
      ASSERT_TRUE(doc.LoadFromFile(LLF::FromOsPath(registry)));
      LLF::XmlElement* assets = doc.GetDocumentElement()->FindChild(L"assets");
      for (int i = 0; assets && i < assets->GetChildsCount(); ++i) {
        if (assets->GetChild(i)->IsComment()) continue;
        auto loader = std::make_unique<HLF::AssetsLoader>();
        ASSERT_TRUE(loader->SetList(assets->GetChild(i)));
        ASSERT_TRUE(loader->Start(0));
        loader->Wait();
        loader->DeliverQueued();
        loaders.push_back(std::move(loader));
      }
    }
    ASSERT_TRUE(HLF::Editor::GetInstance().Init());
    editor = dynamic_cast<HLF::EditorGUIEditDialog*>(HLF::ControlFactory::GetInstance().LoadObjectFromXmlText(
        HLF::EditorDialogLayouts[HLF::EDITOR_LAYOUT_GUI_EDITOR]));
    ASSERT_NE(editor, nullptr);
    game->GetEditorLayer()->AddChild(editor);
  }
  void TearDown() override {
    for (auto& loader : loaders) loader->UnloadAssets();
  }

  // A message from the control, delivered as the main loop delivers it.
  static void Emit(LLF::MessageSender* sender, int code, int param = 1, int x = 0, int y = 0) {
    {
      HLF::Control::DispatchScope scope;
      LLF::Message msg(sender, code, param, x, y, std::wstring());
      sender->Send(&msg);
    }
    HLF::GameServices::DeleteDeferred();
  }
  // Types value into the row of the element's property sheet, as the
  // designer does: right click, Edit, the row's edit.
  void EditRow(HLF::Control* element, const std::wstring& page, const std::wstring& row,
               const std::wstring& value) {
    ASSERT_NE(element, nullptr);
    const LLF::Vector2 at = element->GetAbsolutePosition();
    Emit(element, HLF::CTRL_MSG_CLICK, 2, static_cast<int>(at.x) + 3, static_cast<int>(at.y) + 3);
    ASSERT_NE(editor->GetWorkspaceMenu(), nullptr);
    Emit(editor->GetWorkspaceMenu()->GetChildByName(L"EDIT"), HLF::BUTTON_MSG_CLICKED);
    ASSERT_NE(editor->GetPropertySheet(), nullptr);
    auto* edit = dynamic_cast<HLF::Edit*>(editor->GetPropertySheet()->FindChild(
        HLF::EditorGUIEditDialog::kPropertyEditPrefix + page + L"*" + row));
    ASSERT_NE(edit, nullptr) << LLF::WideToAnsi(page + L"*" + row);
    edit->SetText(value);
    Emit(edit, HLF::EDIT_MSG_TEXT);
  }
  HLF::Control* Element(const std::wstring& name) const {
    return editor->GetWorkspace()->FindChild(HLF::Control::kWorkspaceMarker + name);
  }

  const std::string folder = NewTempFolder("layouts");
  std::unique_ptr<HeadlessVoyage> game;
  std::vector<std::unique_ptr<HLF::AssetsLoader>> loaders;
  HLF::EditorGUIEditDialog* editor = nullptr;
};

TEST_F(LayoutEditorRoundTripTest, EveryLayoutOpensSavesAndReloadsTheSameDocument) {
  std::vector<std::string> layouts;
  for (const auto& entry : fs::directory_iterator(folder + "/scripts/dialogs")) {
    layouts.push_back("scripts/dialogs/" + entry.path().filename().string());
  }
  layouts.push_back("scripts/game/levui.xml");
  EXPECT_GE(layouts.size(), 24u);
  for (const std::string& relative : layouts) {
    SCOPED_TRACE(relative);
    const std::wstring file = LLF::FromOsPath(relative);
    LogRecorder log;
    ASSERT_TRUE(editor->LoadLayout(file)) << "it does not open in the editor";
    for (const std::wstring& line : log.Lines()) {
      if (line.find(L"Error:") != std::wstring::npos) ADD_FAILURE() << LLF::WideToAnsi(line);
    }
    ASSERT_TRUE(editor->SaveLayout(L"roundtrip.xml"));
    // Every element and attribute as the file had them; a file without
    // "vars" gets the include of the game's strings, as the editor says.
    const std::string before = ReadBytes(folder + "/" + relative);
    const std::string after = ReadBytes(folder + "/roundtrip.xml");
    std::vector<std::string> documented;
    if (before.find("<vars") == std::string::npos) documented.push_back("game: child vars added");
    EXPECT_EQ(XmlDifferences(folder + "/" + relative, folder + "/roundtrip.xml"), documented);
    EXPECT_EQ(GameTree(L"roundtrip.xml"), GameTree(file));
    EXPECT_EQ(after.rfind("\xEF\xBB\xBF<?xml", 0) == 0, before.rfind("\xEF\xBB\xBF<?xml", 0) == 0);
    // The editor's saved file opens again.
    ASSERT_TRUE(editor->LoadLayout(L"roundtrip.xml"));
    fs::remove(folder + "/roundtrip.xml");
    fs::remove(folder + "/roundtrip.xml.bak");
  }
}

// The designer's walk: one text colour changed in the options dialog. The
// sliders show the game's volume, the checkboxes and buttons take their
// size and sound from their styles, the dialog names a test sound no
// control reads; none of that is written. A drag and an edit of a slider,
// whose value the game set, change its position and nothing else.
TEST_F(LayoutEditorRoundTripTest, AnEditChangesOnlyWhatWasEdited) {
  const std::string relative = "scripts/dialogs/dlg_options.xml";
  const std::string original = folder + "/original.xml";
  fs::copy_file(folder + "/" + relative, original);
  ASSERT_TRUE(editor->LoadLayout(LLF::FromOsPath(relative)));
  auto* slider = dynamic_cast<HLF::Progress*>(Element(L"MusicSlider"));
  ASSERT_NE(slider, nullptr);
  slider->SetValue(37);  // as the game does while the dialog is shown

  EditRow(Element(L"TitleLabel"), L"Text properties", L"Color", L"10,20,30,255");
  ASSERT_TRUE(editor->SaveLayout(LLF::FromOsPath(relative)));
  EXPECT_EQ(XmlDifferences(original, folder + "/" + relative),
            (std::vector<std::string>{
                "game/optionsdlg[OptionsDlg]/label[TitleLabel]: textColor=\"10,20,30,255\" added"}));

  EditRow(Element(L"SoundSlider"), L"Control properties", L"Position", L"200,110");
  // Set back to the style's colour: left to the style again.
  EditRow(Element(L"TitleLabel"), L"Text properties", L"Color", L"246,210,128,255");
  ASSERT_TRUE(editor->SaveLayout(LLF::FromOsPath(relative)));
  EXPECT_EQ(XmlDifferences(original, folder + "/" + relative),
            (std::vector<std::string>{
                "game/optionsdlg[OptionsDlg]/slider[SoundSlider]: pos=\"160,110\" became \"200,110\""}));
}

}  // namespace
}  // namespace QmTest
