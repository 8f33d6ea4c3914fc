/*
 * Builds the main menu's four controls from the layout file when the state machine enters state 0,
 * then passes each incoming message first to HandleMessage, which matches the sender against the
 * stored control and dialog pointers. Clicks open dialogs through LoadDialog and Open, which make
 * the dialog a child and disable the controls; a dialog's result message clears its field and
 * enables them again. The dialog fields also serve as open flags that decide between loading a new
 * dialog and blinking the open one. The destructor runs ReleaseControls and then CloseDialogs, and
 * both null each field before deleting what it held.
 */
#include "shell/MainMenu.h"

#include "core/Log.h"
#include "core/StringUtils.h"
#include "dialogs/Dialog.h"
#include "dialogs/OptionsDialog.h"
#include "model/ControlFactory.h"
#include "modifiers/Blinker.h"
#include "shell/Game.h"
#include "widgets/Button.h"
#include "widgets/Label.h"

namespace HLF {

namespace {

const wchar_t kOptionsFile[] = L"scripts/dialogs/dlg_options.xml";
const wchar_t kOptionsSection[] = L"optionsdlg";
const wchar_t kProfilesFile[] = L"scripts/dialogs/dlg_profiles.xml";
const wchar_t kProfilesSection[] = L"profilesdlg";
const wchar_t kProfileNewFile[] = L"scripts/dialogs/dlg_profilenewmm.xml";
const wchar_t kProfileNewSection[] = L"profilenewdlg";

// Compares addresses as LLF::Object pointers, so a message matches only the control stored in the
// field; a null field never matches, which is how a forgotten dialog stops catching messages.
bool From(const LLF::Message& msg, const Control* control) {
  return control && msg.GetSender() == static_cast<const LLF::Object*>(control);
}

}  // namespace

MainMenu::MainMenu(LLF::MessageReceiver* receiver) {
  if (receiver) {
    AddReceiver(receiver);
  }
  SetRenderable(false);
}

MainMenu::~MainMenu() {
  ReleaseControls();
  CloseDialogs();
}

void MainMenu::CloseDialogs() {
  // Each field is nulled before its dialog is deleted; a dialog that is no longer among this
  // menu's children is only forgotten here, not deleted.
  for (Dialog** field : {&profileNewDialog, &optionsDialog, &profilesDialog}) {
    Dialog* dialog = *field;
    *field = nullptr;
    if (dialog && IndexOfChild(dialog) >= 0) {
      dialog->RemoveReceiver(this);
      RemoveChild(dialog, false);
      delete dialog;
    }
  }
}

void MainMenu::ReleaseControls() {
  for (Control** field : {&welcomeLabel, &playButton, &optionsButton, &quitButton}) {
    Control* control = *field;
    *field = nullptr;
    if (!control) {
      continue;
    }
    // The receiver link is cut before any delete, so the control no longer reports to this menu.
    control->RemoveReceiver(this);
    // Controls the derived menu placed go with their parent.
    if (!control->GetParent()) {
      delete control;
    }
  }
}

bool MainMenu::SetState(int state) {
  // Every state change, not only the first, sets the clear colour to opaque white before the base
  // class switches state.
  if (Game* game = Game::GetInstance()) {
    game->SetClearSettings(true, LLF::Color(255, 255, 255, 255));
  }
  return Control::SetState(state);
}

void MainMenu::DoState() {
  // Only state 0 does work here; states 1 and 2 are driven by messages through HandleMessage.
  if (_current == MM_STATE_INIT) {
    CreateControls();
  }
}

bool MainMenu::OnMessage(LLF::Message* msg) {
  // Messages that HandleMessage does not take fall through to Control's default; either way the
  // menu reports the message as handled.
  if (!HandleMessage(msg)) {
    Control::OnMessage(msg);
  }
  return true;
}

bool MainMenu::Play() {
  return true;
}

bool MainMenu::Close() {
  SendEmptyMessage();
  return true;
}

bool MainMenu::Quit() {
  return Close();
}

void MainMenu::SetControlsEnabled(bool enabled) {
  // Null entries are skipped, so this also works before CreateControls has finished or after it
  // failed partway.
  for (Control* control : {playButton, optionsButton, quitButton, welcomeLabel}) {
    if (control) {
      control->SetEnabled(enabled);
    }
  }
}

void MainMenu::UpdateWelcomeLabel() {
  Label* label = dynamic_cast<Label*>(welcomeLabel);
  Game* game = Game::GetInstance();
  if (!label || !game) {
    return;
  }
  const std::wstring name = game->GetCurrentProfileName();
  // With no profile name the plain welcome string is shown; otherwise the name is upper-cased
  // between the front and end strings, so "ann" gives front + "ANN" + end.
  if (name.empty()) {
    label->SetText(game->GetStringVar(L"mainmenu_label_welcome"));
  } else {
    label->SetText(game->GetStringVar(L"mainmenu_label_welcome_front") + LLF::StrToUpper(name) +
                   game->GetStringVar(L"mainmenu_label_welcome_end"));
  }
}

Control* MainMenu::CreateNamed(const wchar_t* name, const char* className) {
  // The caller owns the result: a control of the wrong class is deleted below rather than
  // returned.
  Control* control = ControlFactory::GetInstance().LoadNamedObjectFromXml(kLayoutFile, kLayoutSection, name);
  // The menu talks to these as a label and buttons: another class is as
  // good as missing.
  if (control && !control->IsKindOf(className)) {
    delete control;
    control = nullptr;
  }
  if (!control) {
    LLF::Log::GetInstance().Write(L"Error: Can't create " + LLF::AnsiToWide(className) + L" from file " +
                                  kLayoutFile + L", section " + kLayoutSection + L", control name " + name);
  }
  return control;
}

bool MainMenu::CreateControls() {
  ReleaseControls();
  welcomeLabel = CreateNamed(L"welcome_label", "Label");
  // On failure the fields already filled keep their controls, and ReleaseControls in the next call
  // or in the destructor frees them.
  if (!welcomeLabel) {
    return false;
  }
  // The label's click reaches HandleMessage only through this receiver link, and the same holds
  // for each button below.
  welcomeLabel->AddReceiver(this);
  UpdateWelcomeLabel();
  struct Slot {
    Control** field;
    const wchar_t* name;
  };
  for (const Slot& slot : {Slot{&playButton, L"play_button"}, Slot{&optionsButton, L"options_button"},
                           Slot{&quitButton, L"quit_button"}}) {
    *slot.field = CreateNamed(slot.name, "Button");
    if (!*slot.field) {
      return false;
    }
    (*slot.field)->AddReceiver(this);
  }
  return true;
}

Dialog* MainMenu::LoadDialog(const wchar_t* file, const wchar_t* section, const wchar_t* className) {
  Control* control = ControlFactory::GetInstance().LoadObjectFromXml(file, section);
  // A built object that is not a Dialog is deleted here, so the caller gets either a dialog it
  // owns or null.
  Dialog* dialog = dynamic_cast<Dialog*>(control);
  if (!dialog) {
    delete control;
    LLF::Log::GetInstance().Write(std::wstring(L"Error: Can't create ") + className + L" from file " + file +
                                  L", section " + section + L".");
  }
  return dialog;
}

bool MainMenu::Open(Dialog* dialog) {
  dialog->AddReceiver(this);
  // If AddChild fails, nothing else holds the dialog, so the receiver link is undone and the
  // dialog deleted here; the caller's field stays null.
  if (!AddChild(dialog)) {
    dialog->RemoveReceiver(this);
    delete dialog;
    return false;
  }
  SetControlsEnabled(false);
  return true;
}

void MainMenu::Blink(Dialog* dialog) {
  // Half and full alpha in turn, ending at alpha2: the dialog ends opaque,
  // not half transparent.
  Blinker* blinker = new Blinker(dialog, nullptr, nullptr, 400, 0, 4, Blinker::ALPHA, false, false);
  blinker->SetAlphas(127, 255);
  dialog->AddAndStartModifier(blinker);
  SetControlsEnabled(false);
}

bool MainMenu::OpenOptionsDialog() {
  // A non-null field means the dialog is still open, so a second click blinks it instead of
  // opening another copy.
  if (optionsDialog) {
    Blink(optionsDialog);
    return true;
  }
  Dialog* dialog = LoadDialog(kOptionsFile, kOptionsSection, L"OptionsDialog");
  if (!dialog) {
    return false;
  }
  // The music slider sets the volume of the music playing under the menu.
  if (auto* options = dynamic_cast<OptionsDialog*>(dialog); options && music) {
    options->SetMusic(music);
  }
  if (!Open(dialog)) {
    return false;
  }
  // The field is set only after Open succeeded, so after a failed open the pointer stays null and
  // the next click tries again.
  optionsDialog = dialog;
  return true;
}

bool MainMenu::OpenProfilesDialog() {
  if (profilesDialog) {
    Blink(profilesDialog);
    return true;
  }
  Dialog* dialog = LoadDialog(kProfilesFile, kProfilesSection, L"ProfilesDialog");
  if (!dialog || !Open(dialog)) {
    return false;
  }
  profilesDialog = dialog;
  return true;
}

bool MainMenu::OpenProfileNewDialog() {
  Dialog* dialog = LoadDialog(kProfileNewFile, kProfileNewSection, L"ProfileNewDialog");
  if (!dialog || !Open(dialog)) {
    return false;
  }
  profileNewDialog = dialog;
  return true;
}

bool MainMenu::HandleMessage(LLF::Message* msg) {
  // Messages that arrive in state 0, while the controls are being built, go to the default
  // handler.
  if (!msg || (_current != MM_STATE_MENU && _current != MM_STATE_QUITING)) {
    return false;
  }
  const int code = msg->GetCode();
  // Dialog results are checked before clicks; clearing the field is all the menu does here, and
  // the dialog itself is not deleted in this method.
  if (From(*msg, profileNewDialog) && code == DIALOG_MSG_RESULT) {
    profileNewDialog = nullptr;
    SetControlsEnabled(true);
    Game* game = Game::GetInstance();
    // The new-profile dialog is opened only when there is no current profile, so one existing now
    // means a profile was set: the label takes the new name and the game starts at once.
    if (game && game->GetCurrentProfile()) {
      UpdateWelcomeLabel();
      Play();
    }
    return true;
  }
  if (From(*msg, profilesDialog) && code == DIALOG_MSG_RESULT) {
    profilesDialog = nullptr;
    UpdateWelcomeLabel();
    SetControlsEnabled(true);
    return true;
  }
  if (From(*msg, optionsDialog) && code == DIALOG_MSG_RESULT) {
    optionsDialog = nullptr;
    SetControlsEnabled(true);
    return true;
  }
  if (From(*msg, optionsButton) && code == BUTTON_MSG_CLICKED) {
    return OpenOptionsDialog();
  }
  if (From(*msg, welcomeLabel) && code == LABEL_MSG_CLICKED) {
    return OpenProfilesDialog();
  }
  if (From(*msg, playButton) && code == BUTTON_MSG_CLICKED) {
    Game* game = Game::GetInstance();
    // Without a current profile, Play first asks for one; the game then starts from the
    // new-profile result handled above.
    if (!game || !game->GetCurrentProfile()) {
      return OpenProfileNewDialog();
    }
    return Play();
  }
  if (From(*msg, quitButton) && code == BUTTON_MSG_CLICKED) {
    // Quit's result is ignored, so the click counts as handled even if a derived Quit returns
    // false.
    Quit();
    return true;
  }
  return false;
}

}  // namespace HLF
