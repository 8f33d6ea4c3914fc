/*
 * Backs the sounds dialog with the game's sounds document. OnCreated binds the volume edit, the
 * looped checkbox and the ID and file fields, then hides the details. ReadEntry pulls an entry's
 * src, volume and looped into _source, _volume and _looped, and ShowSelectedSound copies those
 * fields into the controls. UpdateEntry reads the volume edit and the checkbox and hands them,
 * with the typed file, to the editor's SetSound; nothing reaches the document before then.
 */
#include "devtools/EditorGameSoundsDialog.h"

#include "core/Log.h"
#include "core/StringUtils.h"
#include "devtools/Editor.h"
#include "devtools/EditorDialogLayouts.h"
#include "properties/ElementAttributes.h"
#include "shell/Game.h"
#include "widgets/Button.h"
#include "widgets/Checkbox.h"
#include "widgets/Edit.h"
#include "widgets/Label.h"
#include "widgets/Listbox.h"
#include "xml/XmlElement.h"

namespace HLF {

namespace {

const wchar_t kClassName[] = L"EditorGameSoundsDialog";

const wchar_t kSoundsFile[] = L"scripts/sounds.xml";
// A sound's volume, in percent.
constexpr NumberRange kVolumeRange{0.0, 100.0};

}  // namespace

EditorGameSoundsDialog::EditorGameSoundsDialog()
    : EditorAssetsDialog(Kind{kClassName, L"sounds.xml", L"GetSoundsConfig", L"sound", L"SoundsListbox",
                              L"Enter new sound ID:", EDITOR_LAYOUT_AUDIO_FILE}) {
  _tag = L"editorgamesoundsdlg";
}

EditorGameSoundsDialog::~EditorGameSoundsDialog() {
  StopListening({_volumeEdit, _loopedCheckbox});
}

Control* EditorGameSoundsDialog::CreateInstance() const {
  return new EditorGameSoundsDialog();
}

bool EditorGameSoundsDialog::OnCreated() {
  // The || chain stops at the first missing child and leaves the later fields null, which
  // SetDetailsVisible's null checks allow.
  if (!BindList() || !RequireChild(_volumeLabel, kClassName, L"SoundVolumeLabel", "Label") ||
      !RequireChild(_idLabel, kClassName, L"SoundIDLabel", "Label") ||
      !RequireChild(_fileLabel, kClassName, L"SoundFileLabel", "Label") ||
      !RequireChild(_browseButton, kClassName, L"BrowseButton", "Button") ||
      !RequireChild(_volumeEdit, kClassName, L"VolumeEdit", "Edit") ||
      !RequireChild(_loopedCheckbox, kClassName, L"SoundLoopedCheckbox", "Checkbox") ||
      !RequireChild(_idEdit, kClassName, L"IDEdit", "Edit") ||
      !RequireChild(_fileEdit, kClassName, L"FileEdit", "Edit")) {
    return false;
  }
  Listen({_volumeEdit, _loopedCheckbox});
  SetDetailsVisible(false);
  return Dialog::OnCreated();
}

void EditorGameSoundsDialog::SetDetailsVisible(bool shown) {
  EditorAssetsDialog::SetDetailsVisible(shown);
  for (Control* control :
       std::initializer_list<Control*>{_volumeLabel, _volumeEdit, _loopedCheckbox, _idLabel, _fileLabel}) {
    if (control) {
      control->SetVisible(shown);
    }
  }
}

XmlDocEx* EditorGameSoundsDialog::Document() const {
  Game* game = Game::GetInstance();
  return game ? game->GetSoundsDoc() : nullptr;
}

void EditorGameSoundsDialog::SaveDocument() {
  Editor::GetInstance().SaveSounds();
}

bool EditorGameSoundsDialog::GetSoundEntry(const std::wstring& group, const std::wstring& name,
                                           std::wstring& source, float& volume, bool& looped) const {
  const LLF::XmlElement* entry = nullptr;
  if (!FindEntry(group, L"sound", name,
                 L"Error: Game::GetInstance()->GetSoundsConfig() returned NULL. No sounds.xml file defined.",
                 entry)) {
    return false;
  }
  // When FindEntry succeeds but no entry is found, source, volume and looped keep the values they
  // were passed with.
  if (entry) {
    const LLF::XmlAttribute* src = entry->GetAttribute(std::wstring(L"src"));
    source = src ? src->GetValue() : std::wstring();
    // ReadNumber gets kVolumeRange as the allowed span and 100 as the fallback.
    volume = ReadNumber(*entry, L"volume", kVolumeRange, 100.0f, kSoundsFile);
    const LLF::XmlAttribute* loopedText = entry->GetAttribute(std::wstring(L"looped"));
    // Only the exact text "true" counts: "True", "1" or a missing attribute all give false.
    looped = loopedText && loopedText->GetValue() == L"true";
  }
  return true;
}

bool EditorGameSoundsDialog::ReadEntry(const std::wstring& group, const std::wstring& name) {
  return GetSoundEntry(group, name, _source, _volume, _looped);
}

void EditorGameSoundsDialog::ShowSelectedSound() {
  const std::wstring item = SelectedItem();
  // Nothing is filled while no item is selected.
  if (item.empty()) {
    return;
  }
  // The float is shown through LLF::ToString, so the edit holds the stored volume's text.
  _volumeEdit->SetText(LLF::ToString(_volume));
  _loopedCheckbox->SetChecked(_looped);
  _fileEdit->SetText(_source);
  _idEdit->SetText(item);
}

void EditorGameSoundsDialog::AddEntry(const std::wstring& name) {
  // A new sound gets an empty new name, a placeholder text where the file goes, volume 100 and no
  // looping.
  Editor::GetInstance().SetSound(_group, name, L"", L"Select sound file", 100.0f, false);
}

bool EditorGameSoundsDialog::UpdateEntry(const std::wstring& name, const std::wstring& newName) {
  const std::wstring& typed = _volumeEdit->GetText();
  double number = 0.0;
  // A text that is no decimal is refused with a warning before anything is written; a number
  // outside 0 to 100 still goes through.
  if (!ParseDecimal(typed, number)) {
    LLF::Log::GetInstance().Write(L"Warning: EditorGameSoundsDialog - the volume \"" + typed +
                                  L"\" is not a number; \"" + name + L"\" is not updated.");
    return false;
  }
  // A number past the range is written as its nearest end, never as "inf".
  const std::wstring place = L"the editor's sounds dialog, sound \"" + name + L"\"";
  float volume = 100.0f;
  // ReadValue places the typed volume into kVolumeRange, with 100 as its fallback and this sound's
  // place and "volume" as its source.
  ReadValue(typed, kVolumeRange, 100.0f, NumberSource{{}, nullptr, place, L"volume"}, volume);
  Editor::GetInstance().SetSound(_group, name, newName, _fileEdit->GetText(), volume,
                                 _loopedCheckbox->IsChecked());
  return true;
}

}  // namespace HLF
