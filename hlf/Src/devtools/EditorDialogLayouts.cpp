/*
 * Holds each editor dialog layout as a raw XML text and a table that indexes the texts by the
 * EDITOR_LAYOUT_* constants. CreateEditorDialog builds one entry through the control factory and
 * hands it back only when the result is a Dialog. The root tag of each text chooses the factory
 * prototype; the editor's own dialog tags are registered by Editor::RegisterPrototypes. The child
 * names are the ones the dialogs look up after creation; for example, EditorGUIEditDialog requires
 * NewButton, LoadButton and CloseButton. Editor builds the main dialog from the table directly,
 * without the Dialog check.
 */
#include "devtools/EditorDialogLayouts.h"

#include <string>

#include "core/Log.h"
#include "dialogs/Dialog.h"
#include "model/ControlFactory.h"

namespace HLF {

namespace {

// Layouts are whole raw texts, as a layout file would hold them.

const wchar_t kMainDialog[] =
    LR"(<editormaindlg name="MainEditorDlg" size="160,340" pos="0,0">
  <button name="StringsButton" text="Strings" pos="10,10" size="140,30" alignment="18" font="##font_editor;" />
  <button name="ImagesButton" text="Images" pos="10,50" size="140,30" alignment="18" font="##font_editor;" />
  <button name="FontsButton" text="Fonts" pos="10,90" size="140,30" alignment="18" font="##font_editor;" />
  <button name="SoundsButton" text="Sounds" pos="10,130" size="140,30" alignment="18" font="##font_editor;" />
  <button name="MusicButton" text="Music" pos="10,170" size="140,30" alignment="18" font="##font_editor;" />
  <button name="GUIEditorButton" text="GUI Editor" pos="10,220" size="140,30" alignment="18" font="##font_editor;" />
  <button name="SplashScreensButton" text="Splash Screens" pos="10,260" size="140,30" alignment="18" font="##font_editor;" />
  <button name="ParticlesEditorButton" text="Particles Editor" pos="10,300" size="140,30" alignment="18" font="##font_editor;" />
</editormaindlg>)";

// These three button names are the ones EditorGUIEditDialog::OnCreated requires, so renaming one
// of them makes its creation fail. The height of 130 fits three 30-pixel buttons at y 10, 50 and
// 90, with 10 pixels below the last.
const wchar_t kGuiEditorDialog[] =
    LR"(<editorguieditdlg name="GUIEditorDlg" size="160,130" pos="0,0">
  <button name="NewButton" text="New" pos="10,10" size="140,30" alignment="18" font="##font_editor;" />
  <button name="LoadButton" text="Load" pos="10,50" size="140,30" alignment="18" font="##font_editor;" />
  <button name="CloseButton" text="Close" pos="10,90" size="140,30" alignment="18" font="##font_editor;" />
</editorguieditdlg>)";

// A one-line name prompt. Ok and Cancel are each 100 wide and sit at x 40 and 150, with 10 pixels
// between them, under an edit that fills the 280-pixel inner width.
const wchar_t kEnterNameDialog[] =
    LR"(<enternamedlg name="EnterNameDlg" size="300,100" pos="100,100">
  <label name="CaptionLabel" text="Enter name:" size="280,20" pos="10,0" font="##font_editor;" />
  <edit name="NameEdit" text="" allowedChars="english_rich_charset" size="280,30" pos="10,20" font="##font_editor;" />
  <button name="OkButton" text="Ok" pos="40,60" size="100,30" alignment="18" font="##font_editor;" />
  <button name="CancelButton" text="Cancel" pos="150,60" size="100,30" alignment="18" font="##font_editor;" />
</enternamedlg>)";

// EditorGUIEditDialog::Ask builds this box through EDITOR_LAYOUT_MESSAGE and replaces the
// TextLabel placeholder with its question. An OK result then carries out the pending action.
const wchar_t kMessageDialog[] =
    LR"(<messagedlg name="MessageDlg" size="300,100" pos="100,100">
  <label name="TextLabel" text="This is a text message!" size="280,40" pos="10,10" font="##font_editor;" />
  <button name="OkButton" text="Ok" pos="40,60" size="100,30" alignment="18" font="##font_editor;" />
  <button name="CancelButton" text="Cancel" pos="150,60" size="100,30" alignment="18" font="##font_editor;" />
</messagedlg>)";

// The list is 380 wide from x 10, so it ends at 390. The preview starts at 400 and is 276 wide, so
// it ends at 676, leaving 10 pixels of the 686-pixel width on the right.
const wchar_t kImageFileDialog[] =
    LR"(<imagefiledlg name="ImageFileDlg" size="686,350" pos="100,100">
  <label name="CaptionLabel" text="Select image file:" size="380,25" pos="10,0" font="##font_editor;" />
  <listbox name="FilesListbox" alignment="1" size="380,240" pos="10,25" font="##font_editor;" />
  <edit name="NameEdit" allowedChars="english_rich_charset" size="380,25" pos="10,275" font="##font_editor;" />
  <button name="OkButton" text="Ok" pos="90,310" size="100,30" alignment="18" font="##font_editor;" />
  <button name="CancelButton" text="Cancel" pos="200,310" size="100,30" alignment="18" font="##font_editor;" />
  <staticimage name="PreviewImage" size="276,275" pos="400,25" />
</imagefiledlg>)";

// The same picker as the image one but without a preview, so its width is 400: 10, plus the
// 380-pixel list, plus 10.
const wchar_t kAudioFileDialog[] =
    LR"(<audiofiledlg name="FileDlg" size="400,350" pos="100,100">
  <label name="CaptionLabel" text="Select audio file:" size="380,25" pos="10,0" font="##font_editor;" />
  <listbox name="FilesListbox" alignment="1" size="380,240" pos="10,25" font="##font_editor;" />
  <edit name="NameEdit" allowedChars="english_rich_charset" size="380,25" pos="10,275" font="##font_editor;" />
  <button name="OkButton" text="Ok" pos="90,310" size="100,30" alignment="18" font="##font_editor;" />
  <button name="CancelButton" text="Cancel" pos="200,310" size="100,30" alignment="18" font="##font_editor;" />
</audiofiledlg>)";

// The list takes the left 280 pixels, and the name and value fields start at x 300. The ID edit
// takes a narrower character set keyword than the value edit. Its root tag is one of the
// prototypes Editor registers.
const wchar_t kGameStringsDialog[] =
    LR"(<editorgamestringsdlg name="GameStringsDlg" size="680,350" pos="100,100">
  <label name="CaptionLabel" text="Edit game strings here." alignment="18" size="666,25" pos="10,0" font="##font_editor;" />
  <listbox name="StringsListbox" alignment="1" size="280,275" pos="10,25" useClipping="true" font="##font_editor;" />
  <label name="StringNameLabel" text="String ID:" alignment="16" size="110,30" pos="300,25" font="##font_editor;" />
  <edit name="NameEdit" text="" alignment="18" size="255,30" pos="415,25" useClipping="true" allowedChars="english_charset" font="##font_editor;" />
  <label name="StringValueLabel" text="String value:" alignment="16" size="110,30" pos="300,65" font="##font_editor;" />
  <edit name="ValueEdit" text="" alignment="18" size="255,30" pos="415,65" useClipping="true" allowedChars="english_rich_charset" font="##font_editor;" />
  <button name="UpdateButton" text="Update string" pos="300,105" size="370,30" alignment="18" font="##font_editor;" />
  <button name="AddButton" text="Add" pos="10,310" size="135,30" alignment="18" font="##font_editor;" />
  <button name="DelButton" text="Delete" pos="155,310" size="135,30" alignment="18" font="##font_editor;" />
  <button name="OkButton" text="Ok" pos="570,310" size="100,30" alignment="18" font="##font_editor;" />
</editorgamestringsdlg>)";

// Cells and Loops accept only the digits listed in allowedChars. FileEdit is disabled, so it
// cannot be typed into, and BrowseButton sits beside it. The bottom row at y 390 repeats the
// strings dialog's Add, Delete and Ok layout.
const wchar_t kGameImagesDialog[] =
    LR"(<editorgameimagesdlg name="GameImagesDlg" size="680,430" pos="100,100">
  <label name="CaptionLabel" text="Edit game images here." size="666,25" pos="10,0" alignment="18" font="##font_editor;" />
  <listbox name="ImagesListbox" size="280,355" pos="10,25" alignment="1" useClipping="true" font="##font_editor;" />
  <staticimage name="PreviewImage" size="370,275" pos="300,25" />
  <label name="ImageCellsLabel" text="Cells:" size="50,30" pos="300,310" alignment="16" font="##font_editor;" />
  <edit name="CellsEdit" text="" size="35,30" pos="352,310" alignment="18" useClipping="true" allowedChars="0123456789" font="##font_editor;" />
  <label name="ImageLoopsLabel" text="Loops:" size="55,30" pos="395,310" alignment="16" font="##font_editor;" />
  <edit name="LoopsEdit" text="" size="35,30" pos="455,310" alignment="18" useClipping="true" allowedChars="0123456789" font="##font_editor;" />
  <label name="ImageIDLabel" text="ID:" size="25,30" pos="500,310" alignment="16" font="##font_editor;" />
  <edit name="IDEdit" text="" size="140,30" pos="530,310" alignment="18" useClipping="true" allowedChars="english_charset" font="##font_editor;" />
  <label name="ImageFileLabel" text="File:" size="35,30" pos="300,350" alignment="16" font="##font_editor;" />
  <edit name="FileEdit" text="" size="165,30" pos="340,350" enabled="false" alignment="16" useClipping="true" allowedChars="english_rich_charset" font="##font_editor;" />
  <button name="BrowseButton" text="..." pos="510,350" size="30,30" alignment="18" font="##font_editor;" />
  <button name="UpdateButton" text="Update Image" pos="545,350" size="125,30" alignment="18" font="##font_editor;" />
  <button name="AddButton" text="Add" pos="10,390" size="135,30" alignment="18" font="##font_editor;" />
  <button name="DelButton" text="Delete" pos="155,390" size="135,30" alignment="18" font="##font_editor;" />
  <button name="OkButton" text="Ok" pos="570,390" size="100,30" alignment="18" font="##font_editor;" />
</editorgameimagesdlg>)";

// VolumeEdit starts at "100" and accepts digits and a dot. SoundLoopedCheckbox holds the looped
// flag. The file row and the bottom row match the images dialog.
const wchar_t kGameSoundsDialog[] =
    LR"(<editorgamesoundsdlg name="GameSoundsDlg" size="680,430" pos="100,100">
  <label name="CaptionLabel" text="Edit game sounds here." size="666,25" pos="10,0" alignment="18" font="##font_editor;" />
  <listbox name="SoundsListbox" size="280,355" pos="10,25" alignment="1" useClipping="true" font="##font_editor;" />
  <label name="SoundVolumeLabel" text="Volume:" size="65,30" pos="300,310" alignment="16" font="##font_editor;" />
  <edit name="VolumeEdit" text="100" size="48,30" pos="366,310" alignment="18" useClipping="true" allowedChars="0123456789." font="##font_editor;" />
  <checkbox name="SoundLoopedCheckbox" text="Looped" size="30,30" pos="424,310" alignment="16" font="##font_editor;" />
  <label name="SoundIDLabel" text="ID:" size="25,30" pos="538,310" alignment="16" font="##font_editor;" />
  <edit name="IDEdit" text="" size="105,30" pos="565,310" alignment="18" useClipping="true" allowedChars="english_charset" font="##font_editor;" />
  <label name="SoundFileLabel" text="File:" size="35,30" pos="300,350" alignment="16" font="##font_editor;" />
  <edit name="FileEdit" text="" size="165,30" pos="340,350" enabled="false" alignment="16" useClipping="true" allowedChars="english_rich_charset" font="##font_editor;" />
  <button name="BrowseButton" text="..." pos="510,350" size="30,30" alignment="18" font="##font_editor;" />
  <button name="UpdateButton" text="Update Sound" pos="545,350" size="125,30" alignment="18" font="##font_editor;" />
  <button name="AddButton" text="Add" pos="10,390" size="135,30" alignment="18" font="##font_editor;" />
  <button name="DelButton" text="Delete" pos="155,390" size="135,30" alignment="18" font="##font_editor;" />
  <button name="OkButton" text="Ok" pos="570,390" size="100,30" alignment="18" font="##font_editor;" />
</editorgamesoundsdlg>)";

// The root name WorkSpace_SaveDialog is one of the names IsPanel recognises, so LayoutText leaves
// this dialog out while it sits in the workspace. OpenSaveDialog fills NameEdit with the current
// layout file.
const wchar_t kWorkspaceSaveDialog[] =
    LR"(<filedlg name="WorkSpace_SaveDialog" size="686,350" pos="100,100">
  <label name="CaptionLabel" text="Select file for saving:" size="380,25" pos="10,0" font="##font_editor;" />
  <listbox name="FilesListbox" alignment="1" size="380,240" pos="10,25" font="##font_editor;" />
  <edit name="NameEdit" allowedChars="english_rich_charset" size="380,25" pos="10,275" font="##font_editor;" />
  <button name="OkButton" text="Ok" pos="90,310" size="100,30" alignment="18" font="##font_editor;" />
  <button name="CancelButton" text="Cancel" pos="200,310" size="100,30" alignment="18" font="##font_editor;" />
</filedlg>)";

// The same layout as the save dialog except for its name and caption. OpenLoadDialog shows it, and
// the NameEdit text on an OK result becomes the path given to LoadLayout.
const wchar_t kWorkspaceLoadDialog[] =
    LR"(<filedlg name="WorkSpace_LoadDialog" size="686,350" pos="100,100">
  <label name="CaptionLabel" text="Select file for loading:" size="380,25" pos="10,0" font="##font_editor;" />
  <listbox name="FilesListbox" alignment="1" size="380,240" pos="10,25" font="##font_editor;" />
  <edit name="NameEdit" allowedChars="english_rich_charset" size="380,25" pos="10,275" font="##font_editor;" />
  <button name="OkButton" text="Ok" pos="90,310" size="100,30" alignment="18" font="##font_editor;" />
  <button name="CancelButton" text="Cancel" pos="200,310" size="100,30" alignment="18" font="##font_editor;" />
</filedlg>)";

}  // namespace

// Each text must sit at the index of its EDITOR_LAYOUT_* constant; for example, Editor reads
// EDITOR_LAYOUT_MAIN and expects kMainDialog there. The array size is EDITOR_LAYOUT_COUNT, so
// entries without an initializer are null pointers.
const wchar_t* const EditorDialogLayouts[EDITOR_LAYOUT_COUNT] = {
    kMainDialog,       kGuiEditorDialog,     kEnterNameDialog,     kMessageDialog,
    kImageFileDialog,  kAudioFileDialog,     kGameStringsDialog,   kGameImagesDialog,
    kGameSoundsDialog, kWorkspaceSaveDialog, kWorkspaceLoadDialog,
};

// An index out of range, such as -1 or EDITOR_LAYOUT_COUNT, returns null without a log line. A
// factory result that is not a Dialog is deleted and logged, and so is a null result, because
// dynamic_cast of null gives null. The caller owns the dialog it gets back.
Dialog* CreateEditorDialog(int layout) {
  if (layout < 0 || layout >= EDITOR_LAYOUT_COUNT) {
    return nullptr;
  }
  Control* made = ControlFactory::GetInstance().LoadObjectFromXmlText(EditorDialogLayouts[layout]);
  Dialog* dialog = dynamic_cast<Dialog*>(made);
  if (!dialog) {
    delete made;
    LLF::Log::GetInstance().Write(L"Error: Editor - the editor layout " + std::to_wstring(layout) +
                                  L" gives no dialog.");
  }
  return dialog;
}

}  // namespace HLF
