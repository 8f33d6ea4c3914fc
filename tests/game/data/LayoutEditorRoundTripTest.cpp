// Every layout of the game's data opens in the GUI layout editor, with every
// asset list loaded as in play, and saves to a file that means the same:
// the same controls (none dropped), the same elements that are no control,
// the same style references and the file's XML declaration.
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
#include "core/StringUtils.h"
#include "devtools/Editor.h"
#include "devtools/EditorDialogLayouts.h"
#include "devtools/EditorGUIEditDialog.h"
#include "io/TextFile.h"
#include "model/Control.h"
#include "model/ControlFactory.h"
#include "model/XmlDocEx.h"
#include "shell/AssetsLoader.h"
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

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(LayoutEditorRoundTripTest, EveryLayoutOpensSavesAndReloadsMeaningTheSame) {
  const std::string folder = NewTempFolder("layouts");
  CopyGeneratedData(folder);
  HeadlessVoyage game(folder);
  ASSERT_TRUE(game.Start(true));
  // Every list loaded, so each control builds with its pictures.
  std::vector<std::unique_ptr<HLF::AssetsLoader>> loaders;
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
  auto* editor =
      dynamic_cast<HLF::EditorGUIEditDialog*>(HLF::ControlFactory::GetInstance().LoadObjectFromXmlText(
          HLF::EditorDialogLayouts[HLF::EDITOR_LAYOUT_GUI_EDITOR]));
  ASSERT_NE(editor, nullptr);
  game.GetEditorLayer()->AddChild(editor);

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
    EXPECT_EQ(GameTree(L"roundtrip.xml"), GameTree(file));

    const std::string before = ReadBytes(folder + "/" + relative);
    const std::string after = ReadBytes(folder + "/roundtrip.xml");
    EXPECT_EQ(Count(after, " style=\""), Count(before, " style=\"")) << after;
    EXPECT_EQ(after.rfind("\xEF\xBB\xBF<?xml", 0) == 0, before.rfind("\xEF\xBB\xBF<?xml", 0) == 0);
    // No control is dropped on the way: as many elements of each kind.
    for (const char* tag : {"<label ", "<button ", "<staticimage ", "<checkbox ", "<listbox ", "<edit "}) {
      EXPECT_EQ(Count(after, tag), Count(before, tag)) << tag;
    }
    // The editor's saved file opens again.
    ASSERT_TRUE(editor->LoadLayout(L"roundtrip.xml"));
    fs::remove(folder + "/roundtrip.xml");
    fs::remove(folder + "/roundtrip.xml.bak");
  }
  for (auto& loader : loaders) loader->UnloadAssets();
}

}  // namespace
}  // namespace QmTest
