/*
 * Builds the dialog that creates a player profile. LoadFromXml reads the error effect and the
 * full-list text, OnCreated binds and hides the two error labels, and OnOk checks the typed name
 * against the game's profiles before letting the enter-name dialog finish. OnOk uses both labels
 * without null checks, so OnCreated must have succeeded before OK can be handled. A refused name
 * shows exactly one label, starts the error effect on it and plays the error sound. An accepted
 * name becomes the current profile first.
 */
#include "dialogs/ProfileNewDialog.h"

#include "modifiers/Effect.h"
#include "shell/Game.h"
#include "sound/ISoundDriver.h"
#include "sound/SoundSystem.h"
#include "widgets/Edit.h"
#include "widgets/Label.h"
#include "xml/XmlAttribute.h"
#include "xml/XmlElement.h"

namespace HLF {

ProfileNewDialog::ProfileNewDialog() {
  _tag = L"profilenewdlg";
}

std::wstring ProfileNewDialog::Dump() const {
  return L"ProfileNewDialog: " + GetName();
}

Control* ProfileNewDialog::CreateInstance() const {
  return new ProfileNewDialog();
}

bool ProfileNewDialog::LoadFromXml(LLF::XmlElement& element) {
  // Control::LoadFromXml applies the style again, but ApplyStyle rewrites the element's style to
  // the no-style value once it has merged it, so that second call returns at once.
  ApplyStyle(element);
  if (!LoadImageProps(element) || !Control::LoadFromXml(element)) {
    return false;
  }
  const LLF::XmlAttribute* file = element.GetAttribute(std::wstring(L"errorEffectFile"));
  const LLF::XmlAttribute* name = element.GetAttribute(std::wstring(L"errorEffectName"));
  // Only a complete pair is kept. A lone file or a lone name leaves both empty, and OnOk then
  // starts no effect.
  if (file && name) {
    errorEffectFile = file->GetValue();
    errorEffectName = name->GetValue();
  }
  if (const LLF::XmlAttribute* full = element.GetAttribute(std::wstring(L"fullText"))) {
    fullText = full->GetValue();
  }
  return Dialog::LoadFromXml(element);
}

bool ProfileNewDialog::OnCreated() {
  if (!RequireChild(errorLabelEmpty, L"ProfileNewDialog", L"ErrorLabelEmpty", "Label") ||
      !RequireChild(errorLabelExists, L"ProfileNewDialog", L"ErrorLabelExists", "Label")) {
    return false;
  }
  errorLabelEmpty->SetVisible(false);
  errorLabelExists->SetVisible(false);
  // The label's own wording is saved here, so a refusal for an existing name can put it back after
  // the full-list text has replaced it.
  existsText = errorLabelExists->GetText();
  return EnterNameDialog::OnCreated();
}

void ProfileNewDialog::OnOk() {
  Edit* edit = GetNameEdit();
  const std::wstring name = edit ? edit->GetText() : std::wstring();
  Label* shown = nullptr;
  // The empty check runs first, but the exists check below can still replace its label. The
  // full-list check is skipped once any label is shown, so at most one label is visible.
  if (name.empty()) {
    errorLabelExists->SetVisible(false);
    errorLabelEmpty->SetVisible(true);
    shown = errorLabelEmpty;
  }
  Game* game = Game::GetInstance();
  // An existing name takes precedence over the other two refusals. The label's text is reset each
  // time, because an earlier full-list refusal may have left fullText on it.
  if (game && game->FindProfile(name)) {
    errorLabelEmpty->SetVisible(false);
    errorLabelExists->SetText(existsText);
    errorLabelExists->SetVisible(true);
    shown = errorLabelExists;
  } else if (!shown && game && !game->HasRoomForProfile()) {
    // The list is full: said on the same line, in place of "exists".
    errorLabelEmpty->SetVisible(false);
    errorLabelExists->SetText(fullText);
    errorLabelExists->SetVisible(true);
    shown = errorLabelExists;
  }
  // The profile is made current before EnterNameDialog::OnOk, so it is already current when the
  // dialog's result goes out.
  if (!shown) {
    if (game) {
      game->SetCurrentProfile(name);
    }
    EnterNameDialog::OnOk();
    return;
  }
  // Every refusal starts a new Effect object. AddEffect refuses only a pointer it already holds,
  // so repeated refusals each add a fresh effect.
  if (!errorEffectFile.empty() && !errorEffectName.empty()) {
    shown->AddAndStartEffect(new Effect(errorEffectFile, errorEffectName));
  }
  // The error sound plays only when it is loaded and a driver is current. Otherwise the refusal is
  // silent.
  LLF::SoundSystem& sound = LLF::SoundSystem::GetInstance();
  if (LLF::Sound* error = sound.GetSound(kErrorSound)) {
    if (LLF::ISoundDriver* driver = sound.GetCurrentDriver()) {
      driver->PlaySound(error);
    }
  }
}

}  // namespace HLF
