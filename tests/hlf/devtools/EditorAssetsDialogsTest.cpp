// The game sounds and images dialogs over registries in a temporary game
// folder: the two-level list, adds, renames, updates and deletes written at
// once, the values refused, and the images dialog's preview.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "ImageTestUtil.h"
#include "LogRecorder.h"
#include "TempFolders.h"
#include "TestGame.h"
#include "core/Message.h"
#include "core/StringUtils.h"
#include "devtools/Editor.h"
#include "devtools/EditorDialogLayouts.h"
#include "devtools/EditorGameImagesDialog.h"
#include "devtools/EditorGameSoundsDialog.h"
#include "dialogs/EnterNameDialog.h"
#include "dialogs/MessageDialog.h"
#include "image/Image.h"
#include "model/ControlFactory.h"
#include "model/GameServices.h"
#include "widgets/Button.h"
#include "widgets/Checkbox.h"
#include "widgets/Edit.h"
#include "widgets/Label.h"
#include "widgets/Listbox.h"
#include "widgets/StaticImage.h"
#include "xml/XmlDoc.h"
#include "xml/XmlElement.h"

namespace {

using HLF::EditorAssetsDialog;

// The sounds registry the tests start from: "click" sets every attribute, "whoosh" only name and
// src (so it shows the defaults), "music" is an empty group, and the comment under assets must not
// be listed as a group.
const char kSounds[] =
    "<game><assets><!-- groups below --><ui><sound name=\"click\" src=\"a.wav\" volume=\"50\" "
    "looped=\"true\" />"
    "<sound name=\"whoosh\" src=\"b.wav\" /></ui><music /></assets></game>";
// The images registry: "click" has two cells over big.png, "whoosh" has no src, cells or loops,
// and "small" is a single cell; the tests write the PNG files themselves.
const char kImages[] =
    "<game><assets><!-- groups below --><ui><image name=\"click\" src=\"big.png\" cells=\"2\" loops=\"1\" />"
    "<image name=\"whoosh\" /><image name=\"small\" src=\"small.png\" cells=\"1\" loops=\"1\" /></ui><music "
    "/>"
    "</assets></game>";

// Each test gets fresh temporary folders and a newly started game, so edits written by one test
// never reach another.
class EditorAssetsDialogsTest : public ::testing::Test {
 protected:
  // The registries are written before the game starts; a fatal ASSERT here makes gtest skip the
  // test body.
  void SetUp() override {
    folders.WriteProgramFile("scripts/sounds.xml", kSounds);
    folders.WriteProgramFile("scripts/images.xml", kImages);
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(HLF::Editor::GetInstance().Init());
    log = std::make_unique<QmTest::LogRecorder>();
  }

  // A dialog of the layout on the EDITOR layer.
  EditorAssetsDialog* Open(int layout) {
    // The dynamic_cast yields null if the layout builds some other control; a null result is not
    // added to the layer, and callers ASSERT on it.
    auto* made = dynamic_cast<EditorAssetsDialog*>(
        HLF::ControlFactory::GetInstance().LoadObjectFromXmlText(HLF::EditorDialogLayouts[layout]));
    if (made) game.GetEditorLayer()->AddChild(made);
    return made;
  }
  // The inner block closes the DispatchScope before DeleteDeferred runs, so the deletion step
  // always comes after the handlers have returned, never inside them.
  static void Deliver(const std::function<void()>& what) {
    {
      HLF::Control::DispatchScope scope;
      what();
    }
    HLF::GameServices::DeleteDeferred();
  }
  // The sender is both the source and the target of the message; param is 1 and the position and
  // text are empty.
  static void Emit(LLF::MessageSender* sender, int code) {
    Deliver([&] {
      LLF::Message msg(sender, code, 1, 0, 0, std::wstring());
      sender->Send(&msg);
    });
  }
  static void Click(HLF::Button* button) { Emit(button, HLF::BUTTON_MSG_CLICKED); }
  // Every item is scanned and the last match stays selected; a failed ASSERT here returns only
  // from this helper, so the caller goes on running.
  static void Select(EditorAssetsDialog* dialog, const std::wstring& item) {
    HLF::Listbox* list = dialog->GetList();
    for (unsigned i = 0; i < list->GetItemsCount(); ++i) {
      if (list->GetItem(static_cast<int>(i)) == item) list->SetSelected(static_cast<int>(i));
    }
    ASSERT_EQ(list->GetSelectedItem(), item);
  }
  // Tests enter a group with "[ ui ]" and go back up with "[ .. ]".
  static void Enter(EditorAssetsDialog* dialog, const std::wstring& item) {
    Select(dialog, item);
    Emit(dialog->GetList(), HLF::LISTBOX_MSG_DOUBLE_CLICK);
  }
  // The name dialog must exist after the Add click; its OK is delivered inside a dispatch scope
  // like any other message.
  static void AddName(EditorAssetsDialog* dialog, const std::wstring& name) {
    Click(dialog->GetAddButton());
    HLF::EnterNameDialog* asked = dialog->GetNameDialog();
    ASSERT_NE(asked, nullptr);
    asked->GetNameEdit()->SetText(name);
    Deliver([&] { asked->OnOk(); });
  }
  // ok chooses between OnOk and OnCancel on the confirmation, so a test can check both outcomes of
  // one deletion.
  static void Delete(EditorAssetsDialog* dialog, const std::wstring& item, bool ok) {
    Select(dialog, item);
    Click(dialog->GetDelButton());
    HLF::MessageDialog* asked = dialog->GetConfirmDialog();
    ASSERT_NE(asked, nullptr);
    Deliver([&] { ok ? asked->OnOk() : asked->OnCancel(); });
  }
  static std::vector<std::wstring> Items(EditorAssetsDialog* dialog) {
    std::vector<std::wstring> items;
    for (unsigned i = 0; i < dialog->GetList()->GetItemsCount(); ++i) {
      items.push_back(dialog->GetList()->GetItem(static_cast<int>(i)));
    }
    return items;
  }
  // Raw bytes, compared whole before and after an action to prove that nothing was written.
  std::string Read(const std::string& file) const {
    return QmTest::ReadBytes(folders.Program() + "/" + file);
  }
  // The registry file as the game reads it again.
  std::unique_ptr<LLF::XmlDoc> Load(const std::string& file) const {
    auto doc = std::make_unique<LLF::XmlDoc>();
    EXPECT_TRUE(doc->LoadFromFile(LLF::FromOsPath(folders.Program() + "/" + file))) << file;
    return doc;
  }
  // A missing element or attribute gives "(none)", so a comparison fails with a readable value
  // instead of dereferencing null.
  static std::wstring Attr(LLF::XmlElement* element, const wchar_t* name) {
    const LLF::XmlAttribute* attribute = element ? element->GetAttribute(std::wstring(name)) : nullptr;
    return attribute ? attribute->GetValue() : L"(none)";
  }
  // Returns the first child of game/assets/<group> whose name attribute matches; it returns
  // nullptr when the group or the entry is missing, and children without a name read as "(none)".
  static LLF::XmlElement* Entry(LLF::XmlDoc& doc, const std::wstring& group, const std::wstring& name) {
    LLF::XmlElement* element = doc.GetRoot()->GetChildByPath(L"game/assets/" + group);
    for (int i = 0; element && i < element->GetChildsCount(); ++i) {
      if (Attr(element->GetChild(i), L"name") == name) return element->GetChild(i);
    }
    return nullptr;
  }

  // Declared before game because game is built from folders, and members are initialised in
  // declaration order.
  QmTest::TempFolders folders;
  QmTest::TestGame game{folders};
  std::unique_ptr<QmTest::LogRecorder> log;
};

// srcDefault is the src a newly added entry of that kind must carry.
struct Kind {
  int layout;
  const char* file;
  const wchar_t* srcDefault;
};

// The looped tests run the same steps for both dialogs, once for each kind.
const Kind kKinds[] = {
    {HLF::EDITOR_LAYOUT_GAME_SOUNDS, "scripts/sounds.xml", L"Select sound file"},
    {HLF::EDITOR_LAYOUT_GAME_IMAGES, "scripts/images.xml", L"Select image file"},
};

TEST_F(EditorAssetsDialogsTest, GroupsAndEntriesAreAddedOnceWithBlanksAsUnderscores) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.file);
    EditorAssetsDialog* dialog = Open(kind.layout);
    ASSERT_NE(dialog, nullptr);
    // The comment under "assets" is no group.
    EXPECT_EQ(Items(dialog), (std::vector<std::wstring>{L"[ ui ]", L"[ music ]"}));
    // At the top level no entry is selected, so the details and their Update button stay hidden.
    EXPECT_FALSE(dialog->GetUpdateButton()->IsVisible());

    // The blank becomes an underscore: "my group" is stored as "my_group".
    AddName(dialog, L"my group");
    EXPECT_NE(Load(kind.file)->GetRoot()->GetChildByPath(L"game/assets/my_group"), nullptr);
    EXPECT_EQ(dialog->GetList()->GetSelectedItem(), L"[ my_group ]");
    // Not an XML name: refused, the file as it was.
    const std::string before = Read(kind.file);
    // Counts taken before and after, so warnings logged earlier do not count.
    const int refused = log->Count(L"can't be an asset group");
    // The four names are refused for a leading digit, a '<', a quote and a leading '-', and each
    // refusal logs one line.
    for (const wchar_t* bad : {L"1st", L"a<b", L"x\"y", L"-z"}) AddName(dialog, bad);
    EXPECT_EQ(Read(kind.file), before);
    EXPECT_EQ(log->Count(L"can't be an asset group") - refused, 4);

    Enter(dialog, L"[ ui ]");
    EXPECT_EQ(dialog->GetGroup(), L"ui");
    // Inside a group the first item is always the way back up.
    EXPECT_EQ(Items(dialog)[0], L"[ .. ]");
    // "new one" is stored as "new_one" with the kind's default src.
    AddName(dialog, L"new one");
    auto doc = Load(kind.file);
    EXPECT_EQ(Attr(Entry(*doc, L"ui", L"new_one"), L"src"), kind.srcDefault);
    // Selected, and its details shown at once.
    EXPECT_EQ(dialog->GetList()->GetSelectedItem(), L"new_one");
    EXPECT_TRUE(dialog->GetUpdateButton()->IsVisible());
    EXPECT_EQ(dialog->GetIDEdit()->GetText(), L"new_one");

    // A name that exists keeps its values.
    AddName(dialog, L"click");
    doc = Load(kind.file);
    // "click" keeps the src it had in the file, which differs between the two registries.
    EXPECT_EQ(Attr(Entry(*doc, L"ui", L"click"), L"src"),
              kind.layout == HLF::EDITOR_LAYOUT_GAME_SOUNDS ? L"a.wav" : L"big.png");
    EXPECT_EQ(dialog->GetList()->GetSelectedItem(), L"click");
    // Removed so that the next kind opens its own dialog on an empty layer.
    dialog->GetParent()->RemoveChild(dialog, true);
  }
}

// Each dialog lists the entries of a group by its own kind's name.
TEST_F(EditorAssetsDialogsTest, EachKindListsTheNamesOfAGroup) {
  // Both dialogs are open at once, each reading its own registry.
  auto* sounds = dynamic_cast<HLF::EditorGameSoundsDialog*>(Open(HLF::EDITOR_LAYOUT_GAME_SOUNDS));
  auto* images = dynamic_cast<HLF::EditorGameImagesDialog*>(Open(HLF::EDITOR_LAYOUT_GAME_IMAGES));
  ASSERT_NE(sounds, nullptr);
  ASSERT_NE(images, nullptr);
  EXPECT_EQ(sounds->ListSounds(L"ui"), (std::vector<std::wstring>{L"click", L"whoosh"}));
  EXPECT_EQ(images->ListImages(L"ui"), (std::vector<std::wstring>{L"click", L"whoosh", L"small"}));
  // An existing but empty group gives an empty list with no error; a missing group also gives an
  // empty list and logs exactly one error naming the file.
  EXPECT_TRUE(images->ListImages(L"music").empty());
  EXPECT_TRUE(sounds->ListSounds(L"nothing").empty());
  EXPECT_EQ(log->Count(L"Error: Can't find path \"game/assets/nothing\" in sounds.xml file."), 1);
}

TEST_F(EditorAssetsDialogsTest, DeletesInAGroupAndAtTheTopAndThenUpdatesNothing) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.file);
    EditorAssetsDialog* dialog = Open(kind.layout);
    ASSERT_NE(dialog, nullptr);
    Enter(dialog, L"[ ui ]");
    // "[ .. ]" can't be deleted, and its click hides the details.
    Select(dialog, L"[ .. ]");
    Click(dialog->GetDelButton());
    EXPECT_EQ(dialog->GetConfirmDialog(), nullptr);
    EXPECT_FALSE(dialog->GetUpdateButton()->IsVisible());

    // Cancel leaves the entry in the file; only OK removes it.
    Delete(dialog, L"click", false);
    EXPECT_NE(Entry(*Load(kind.file), L"ui", L"click"), nullptr);
    Delete(dialog, L"click", true);
    auto doc = Load(kind.file);
    EXPECT_EQ(Entry(*doc, L"ui", L"click"), nullptr);
    EXPECT_NE(Entry(*doc, L"ui", L"whoosh"), nullptr);
    // The list's old position names "whoosh" now: no selection, no details,
    // and Update writes nothing over it.
    EXPECT_EQ(dialog->GetList()->GetSelected(), -1);
    EXPECT_FALSE(dialog->GetUpdateButton()->IsVisible());
    const std::string before = Read(kind.file);
    // With nothing selected, Update leaves the file byte for byte as it was; with "[ .. ]"
    // selected (below) it does the same.
    Click(dialog->GetUpdateButton());
    EXPECT_EQ(Read(kind.file), before);
    Select(dialog, L"[ .. ]");
    Click(dialog->GetUpdateButton());
    EXPECT_EQ(Read(kind.file), before);

    // Going up leaves the group name empty.
    Enter(dialog, L"[ .. ]");
    EXPECT_EQ(dialog->GetGroup(), L"");
    // Deleting a group removes the element with all its entries, while the sibling group stays.
    Delete(dialog, L"[ ui ]", true);
    doc = Load(kind.file);
    EXPECT_EQ(doc->GetRoot()->GetChildByPath(L"game/assets/ui"), nullptr);
    EXPECT_NE(doc->GetRoot()->GetChildByPath(L"game/assets/music"), nullptr);
    EXPECT_EQ(Items(dialog), (std::vector<std::wstring>{L"[ music ]"}));
    // The comment stays in the file.
    EXPECT_NE(Read(kind.file).find("groups below"), std::string::npos);

    // A double click with nothing selected keeps the view.
    dialog->GetList()->SetSelected(-1);
    // Sent with the selection at -1, so no item is entered.
    Emit(dialog->GetList(), HLF::LISTBOX_MSG_DOUBLE_CLICK);
    EXPECT_EQ(dialog->GetGroup(), L"");
    dialog->GetParent()->RemoveChild(dialog, true);
  }
}

TEST_F(EditorAssetsDialogsTest, SoundsShowTheirDefaultsAndRefuseAVolumeThatIsNoNumber) {
  auto* sounds = dynamic_cast<HLF::EditorGameSoundsDialog*>(Open(HLF::EDITOR_LAYOUT_GAME_SOUNDS));
  ASSERT_NE(sounds, nullptr);
  Enter(sounds, L"[ ui ]");
  // "whoosh" has no volume or looped attribute, so the dialog shows 100 and leaves the box
  // unchecked.
  Select(sounds, L"whoosh");
  EXPECT_EQ(sounds->GetVolumeEdit()->GetText(), L"100");
  EXPECT_FALSE(sounds->GetSoundLoopedCheckbox()->IsChecked());
  EXPECT_EQ(sounds->GetFileEdit()->GetText(), L"b.wav");
  Select(sounds, L"click");
  EXPECT_EQ(sounds->GetVolumeEdit()->GetText(), L"50");
  EXPECT_TRUE(sounds->GetSoundLoopedCheckbox()->IsChecked());

  const std::string before = Read("scripts/sounds.xml");
  // Empty, two dots and a lone dot are each refused with one "is not a number" line, three in all.
  for (const wchar_t* volume : {L"", L"1.2.3", L"."}) {
    sounds->GetVolumeEdit()->SetText(volume);
    Click(sounds->GetUpdateButton());
  }
  EXPECT_EQ(Read("scripts/sounds.xml"), before);
  EXPECT_EQ(log->Count(L"is not a number"), 3);

  // Renamed in place; onto another entry's name refused.
  sounds->GetVolumeEdit()->SetText(L"0.5");
  sounds->GetIDEdit()->SetText(L"tap");
  Click(sounds->GetUpdateButton());
  auto doc = Load("scripts/sounds.xml");
  LLF::XmlElement* tap = Entry(*doc, L"ui", L"tap");
  EXPECT_EQ(Attr(tap, L"volume"), L"0.5");
  EXPECT_EQ(Attr(tap, L"looped"), L"true");
  EXPECT_EQ(Attr(tap, L"src"), L"a.wav");
  EXPECT_EQ(Items(sounds), (std::vector<std::wstring>{L"[ .. ]", L"tap", L"whoosh"}));
  EXPECT_EQ(sounds->GetList()->GetSelectedItem(), L"tap");
  // "whoosh" already exists, so this rename is refused and the file stays as it was after "tap".
  sounds->GetIDEdit()->SetText(L"whoosh");
  const std::string renamed = Read("scripts/sounds.xml");
  Click(sounds->GetUpdateButton());
  EXPECT_EQ(Read("scripts/sounds.xml"), renamed);
}

// A width x height RGB PNG in the game folder.
void WritePng(const std::string& path, unsigned width, unsigned height) {
  // width * height * 3 samples, all set to 200, give a uniform grey picture.
  QmTest::WriteFileBytes(path, QmTest::MakePng(width, height, std::vector<uint16_t>(width * height * 3, 200),
                                               QmTest::PngOptions()));
}

TEST_F(EditorAssetsDialogsTest, ThePreviewShowsOneCellScaledDownNeverUp) {
  // big.png is 1000 x 500 and "click" has 2 cells, so each cell is 500 x 500; small.png is 100 x
  // 80 in one cell.
  WritePng(folders.Program() + "/big.png", 1000, 500);
  WritePng(folders.Program() + "/small.png", 100, 80);
  auto* images = dynamic_cast<HLF::EditorGameImagesDialog*>(Open(HLF::EDITOR_LAYOUT_GAME_IMAGES));
  ASSERT_NE(images, nullptr);
  EXPECT_EQ(images->GetPreviewBox(), LLF::Point(370, 275));
  Enter(images, L"[ ui ]");

  struct Case {
    const wchar_t* item;
    float scale;
    LLF::Point cell;
  };
  // For "click", the 500 x 500 cell in the 370 x 275 box scales by min(370/500, 275/500) =
  // min(0.74, 0.55) = 0.55. "small" already fits at 100 x 80 and stays at 1.0. The size reported
  // is the cell before scaling.
  for (const Case& c :
       {Case{L"click", 0.55f, LLF::Point(500, 500)}, Case{L"small", 1.0f, LLF::Point(100, 80)}}) {
    SCOPED_TRACE(c.item);
    Select(images, c.item);
    ASSERT_NE(images->GetPreview(), nullptr);
    EXPECT_TRUE(images->GetPreviewImage()->IsVisible());
    EXPECT_EQ(images->GetPreviewImage()->GetImage(), images->GetPreview());
    EXPECT_FLOAT_EQ(images->GetPreviewImage()->GetScale().x, c.scale);
    EXPECT_FLOAT_EQ(images->GetPreviewImage()->GetScale().y, c.scale);
    EXPECT_EQ(images->GetPreviewImage()->GetSize(), c.cell);
  }

  // Cells typed: "0" and "" change nothing, "3" rebuilds the preview only.
  Select(images, L"click");
  const std::string before = Read("scripts/images.xml");
  for (const wchar_t* typed : {L"0", L""}) {
    images->GetCellsEdit()->SetText(typed);
    Emit(images->GetCellsEdit(), HLF::EDIT_MSG_TEXT);
    // "0" and "" are ignored, so cells stay 2 and the cell width stays 1000 / 2 = 500.
    EXPECT_EQ(images->GetCells(), 2);
    EXPECT_EQ(images->GetPreview()->GetCellWidth(), 500u);
  }
  images->GetCellsEdit()->SetText(L"3");
  Emit(images->GetCellsEdit(), HLF::EDIT_MSG_TEXT);
  EXPECT_EQ(images->GetCells(), 3);
  // 1000 / 3 is truncated to a cell width of 333.
  EXPECT_EQ(images->GetPreview()->GetCellWidth(), 333u);
  // Typing cells only rebuilds the preview; the registry is written only by Update.
  EXPECT_EQ(Read("scripts/images.xml"), before);

  // Update refuses cells or loops below 1.
  for (const auto& [cells, loops] : {std::pair{L"0", L"1"}, {L"", L"1"}, {L"2", L"0"}}) {
    images->GetCellsEdit()->SetText(cells);
    images->GetLoopsEdit()->SetText(loops);
    Click(images->GetUpdateButton());
  }
  EXPECT_EQ(Read("scripts/images.xml"), before);
  EXPECT_EQ(log->Count(L"must be whole numbers of at least 1"), 3);
  // Four cells and one loop are both at least 1, so this update is written.
  images->GetCellsEdit()->SetText(L"4");
  images->GetLoopsEdit()->SetText(L"1");
  Click(images->GetUpdateButton());
  EXPECT_EQ(Attr(Entry(*Load("scripts/images.xml"), L"ui", L"click"), L"cells"), L"4");

  // No src, cells or loops: empty, 1 and 1, and no preview.
  Select(images, L"whoosh");
  EXPECT_EQ(images->GetFileEdit()->GetText(), L"");
  EXPECT_EQ(images->GetCellsEdit()->GetText(), L"1");
  EXPECT_EQ(images->GetLoopsEdit()->GetText(), L"1");
  EXPECT_EQ(images->GetPreview(), nullptr);
  EXPECT_FALSE(images->GetPreviewImage()->IsVisible());
  // A file that is no picture: no preview either.
  QmTest::WriteBytes(folders.Program() + "/small.png", "not a picture");
  Select(images, L"small");
  EXPECT_EQ(images->GetPreview(), nullptr);
  EXPECT_FALSE(images->GetPreviewImage()->IsVisible());
  Select(images, L"click");
  ASSERT_NE(images->GetPreview(), nullptr);
  // The dialog goes with its preview still shown (ASan finds a double free
  // or a leak here).
  game.GetEditorLayer()->RemoveChild(images, true);
}

// Registries whose numbers lie past their ranges.
class EditorAssetNumbersTest : public EditorAssetsDialogsTest {
 protected:
  void SetUp() override {
    // Volumes that overflow or fall outside 0..100: infinity, 1e308 and the smallest 32-bit int.
    folders.WriteProgramFile(
        "scripts/sounds.xml",
        "<game><assets><ui><sound name=\"loud\" src=\"a.wav\" volume=\"inf\" />"
        "<sound name=\"huge\" src=\"a.wav\" volume=\"1e308\" />"
        "<sound name=\"low\" src=\"a.wav\" volume=\"-2147483648\" /></ui></assets></game>");
    // cells is past the 32-bit int range and loops is not a number.
    folders.WriteProgramFile("scripts/images.xml",
                             "<game><assets><ui><image name=\"big\" src=\"big.png\" cells=\"99999999999\" "
                             "loops=\"nan\" /></ui></assets></game>");
    // A 1000 x 500 picture limits cells to 1..1000 and loops to 1..500, as the logged ranges show.
    WritePng(folders.Program() + "/big.png", 1000, 500);
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(HLF::Editor::GetInstance().Init());
    log = std::make_unique<QmTest::LogRecorder>();
  }
};

// A stored volume past 0..100 shows as its nearest end, one that is no
// number as 100; a typed one is written as its nearest end, never as "inf";
// each with one warning line.
TEST_F(EditorAssetNumbersTest, VolumesAreHeldToZeroToAHundred) {
  auto* sounds = dynamic_cast<HLF::EditorGameSoundsDialog*>(Open(HLF::EDITOR_LAYOUT_GAME_SOUNDS));
  ASSERT_NE(sounds, nullptr);
  Enter(sounds, L"[ ui ]");
  // Read values are shown clamped: inf and 1e308 as 100, -2147483648 as 0.
  for (const auto& [name, shown] : {std::pair{L"loud", L"100"}, {L"huge", L"100"}, {L"low", L"0"}}) {
    SCOPED_TRACE(LLF::WideToAnsi(name));
    const int lines = log->Count(L"Warning: scripts/sounds.xml, sound \"" + std::wstring(name) + L"\": ");
    Select(sounds, name);
    EXPECT_EQ(sounds->GetVolumeEdit()->GetText(), shown);
    EXPECT_EQ(log->Count(L"Warning: scripts/sounds.xml, sound \"" + std::wstring(name) + L"\": ") - lines, 1);
  }
  Select(sounds, L"loud");
  const struct {
    std::wstring typed;
    const wchar_t* written;
  } typed[] = {
      {std::wstring(60, L'9'), L"100"}, {L"1e308", L"100"}, {L"-1e308", L"0"}, {L"2147483647", L"100"}};
  for (const auto& t : typed) {
    SCOPED_TRACE(LLF::WideToAnsi(t.typed));
    // Typed values are logged under the dialog's name instead of the registry file's.
    const int lines = log->Count(L"the editor's sounds dialog, sound \"loud\": the attribute \"volume\"");
    sounds->GetVolumeEdit()->SetText(t.typed);
    Click(sounds->GetUpdateButton());
    EXPECT_EQ(Attr(Entry(*Load("scripts/sounds.xml"), L"ui", L"loud"), L"volume"), t.written);
    EXPECT_EQ(log->Count(L"the editor's sounds dialog, sound \"loud\": the attribute \"volume\"") - lines, 1);
  }
}

// Cells and loops never outnumber the picture's pixels: the preview shows
// cells of at least a pixel, and an update writes the nearest count the
// picture takes, with one warning line.
TEST_F(EditorAssetNumbersTest, CellsAndLoopsAreHeldToThePicture) {
  auto* images = dynamic_cast<HLF::EditorGameImagesDialog*>(Open(HLF::EDITOR_LAYOUT_GAME_IMAGES));
  ASSERT_NE(images, nullptr);
  Enter(images, L"[ ui ]");
  Select(images, L"big");
  // Read from the registry: one line each.
  EXPECT_EQ(log->Count(L"Warning: scripts/images.xml, image \"big\": the attribute \"cells\" holds"), 1);
  EXPECT_EQ(log->Count(L"Warning: scripts/images.xml, image \"big\": the attribute \"loops\" holds"), 1);
  ASSERT_NE(images->GetPreview(), nullptr);
  // cells is held to 1000, so a cell is 1000 / 1000 = 1 pixel wide, and its height is the
  // picture's full 500.
  EXPECT_EQ(images->GetPreview()->GetCellWidth(), 1u);
  EXPECT_EQ(images->GetPreview()->GetCellHeight(), 500u);
  images->GetCellsEdit()->SetText(L"5000");
  Emit(images->GetCellsEdit(), HLF::EDIT_MSG_TEXT);
  // 1000 / 5000 would give a zero-width cell; the width is held at 1 pixel.
  EXPECT_EQ(images->GetPreview()->GetCellWidth(), 1u) << "a cell of no pixels is never shown";

  images->GetCellsEdit()->SetText(L"5000");
  images->GetLoopsEdit()->SetText(L"999999999");
  Click(images->GetUpdateButton());
  const std::unique_ptr<LLF::XmlDoc> saved = Load("scripts/images.xml");
  LLF::XmlElement* entry = Entry(*saved, L"ui", L"big");
  // cells is written as the picture's width, 1000, and loops as its height, 500, each with one
  // line giving the range and the value taken.
  EXPECT_EQ(Attr(entry, L"cells"), L"1000");
  EXPECT_EQ(Attr(entry, L"loops"), L"500");
  EXPECT_EQ(log->Count(L"the editor's images dialog, image \"big\": the attribute \"cells\" holds \"5000\", "
                       L"outside 1..1000; 1000 is taken."),
            1);
  EXPECT_EQ(log->Count(L"the editor's images dialog, image \"big\": the attribute \"loops\" holds "
                       L"\"999999999\", outside 1..500; 500 is taken."),
            1);
}

}  // namespace
