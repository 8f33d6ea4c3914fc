/*
 * Implements the options dialog: it binds its required labels, sliders, checkboxes and OK button,
 * fills them from the game's config document, and writes each change back into that document as it
 * happens. Checkbox clicks and slider messages arrive in OnMessage. Each one sets its attribute
 * below "config" and applies the change at once to the game or the current sound driver. OK also
 * calls ApplySettings before closing. The optional "testSound" starts looping on the sound
 * slider's message 11 and stops looping on 12, and it is stopped when the dialog is destroyed.
 */
#include "dialogs/OptionsDialog.h"

#include <cmath>

#include "app/AppWindow.h"
#include "app/Application.h"
#include "app/InputCodes.h"
#include "shell/Game.h"
#include "sound/ISoundDriver.h"
#include "sound/Sound.h"
#include "sound/SoundSystem.h"
#include "widgets/Button.h"
#include "widgets/Checkbox.h"
#include "widgets/Label.h"
#include "widgets/Slider.h"
#include "xml/XmlAttribute.h"
#include "xml/XmlElement.h"

namespace HLF {

namespace {

// A null object never matches, so a message cannot be taken for that of a control that was never
// bound.
bool From(const LLF::Message& msg, const LLF::Object* object) {
  return object && msg.GetSender() == object;
}

// Null when there is no game instance.
LLF::XmlElement* Config() {
  Game* game = Game::GetInstance();
  return game ? game->GetConfigDoc()->GetRoot()->GetChildByPath(L"config") : nullptr;
}

// The element at the path below "config", made when missing.
LLF::XmlElement* ConfigElement(const std::wstring& path) {
  Game* game = Game::GetInstance();
  return game ? game->MakeConfigElement(path) : nullptr;
}

// An existing attribute is set in place and only a missing one is added, so repeated writes keep a
// single attribute.
void Write(const std::wstring& path, const wchar_t* name, bool value) {
  if (LLF::XmlElement* element = ConfigElement(path)) {
    LLF::XmlAttribute* attribute = element->GetAttribute(std::wstring(name));
    attribute ? attribute->SetBool(value) : (void)element->AddAttribute(name, value);
  }
}

void Write(const std::wstring& path, const wchar_t* name, float value) {
  if (LLF::XmlElement* element = ConfigElement(path)) {
    LLF::XmlAttribute* attribute = element->GetAttribute(std::wstring(name));
    attribute ? attribute->SetFloat(value) : (void)element->AddAttribute(name, value);
  }
}

// May be null; every caller checks before using it.
LLF::ISoundDriver* Driver() {
  return LLF::SoundSystem::GetInstance().GetCurrentDriver();
}

}  // namespace

OptionsDialog::OptionsDialog() {
  _tag = L"optionsdlg";
}

OptionsDialog::~OptionsDialog() {
  // The test sound is stopped before the members go away, and only children still among the
  // children are unhooked.
  StopTestSound();
  for (Control* child : {static_cast<Control*>(okButton), static_cast<Control*>(musicSlider),
                         static_cast<Control*>(soundSlider), static_cast<Control*>(winModeCheckbox),
                         static_cast<Control*>(wideScreenCheckbox), static_cast<Control*>(helpCheckbox),
                         static_cast<Control*>(cursorCheckbox)}) {
    if (child && IndexOfChild(child) >= 0) {
      child->RemoveReceiver(this);
    }
  }
}

std::wstring OptionsDialog::Dump() const {
  return L"Options Dialog: ";
}

Control* OptionsDialog::CreateInstance() const {
  return new OptionsDialog();
}

bool OptionsDialog::LoadFromXml(LLF::XmlElement& element) {
  ApplyStyle(element);
  // Looked up while loading. Without the attribute testSound stays null and every test-sound step
  // is skipped.
  if (const LLF::XmlAttribute* sound = element.GetAttribute(std::wstring(L"testSound"))) {
    testSound = LLF::SoundSystem::GetInstance().GetSound(sound->GetValue());
  }
  return Dialog::LoadFromXml(element);
}

bool OptionsDialog::OnCreated() {
  const wchar_t* self = L"OptionsDialog";
  // Stops at the first missing child, which logs its error. The pointers bound before it stay set.
  if (!RequireChild(okButton, self, L"OkButton", "Button") ||
      !RequireChild(titleLabel, self, L"TitleLabel", "Label") ||
      !RequireChild(musicLabel, self, L"MusicLabel", "Label") ||
      !RequireChild(soundLabel, self, L"SoundLabel", "Label") ||
      !RequireChild(musicSlider, self, L"MusicSlider", "Slider") ||
      !RequireChild(soundSlider, self, L"SoundSlider", "Slider") ||
      !RequireChild(winModeCheckbox, self, L"WinModeCheckbox", "Checkbox") ||
      !RequireChild(wideScreenCheckbox, self, L"WideScreenCheckbox", "Checkbox") ||
      !RequireChild(helpCheckbox, self, L"HelpCheckbox", "Checkbox") ||
      !RequireChild(cursorCheckbox, self, L"CursorCheckbox", "Checkbox")) {
    return false;
  }
  for (Control* child : {static_cast<Control*>(okButton), static_cast<Control*>(musicSlider),
                         static_cast<Control*>(soundSlider), static_cast<Control*>(winModeCheckbox),
                         static_cast<Control*>(wideScreenCheckbox), static_cast<Control*>(helpCheckbox),
                         static_cast<Control*>(cursorCheckbox)}) {
    // Removing before adding keeps one registration per child when OnCreated runs again.
    child->RemoveReceiver(this);
    child->AddReceiver(this);
  }
  const LLF::Application* application = LLF::Application::GetInstance();
  // When windowed mode is impossible the checkbox is disabled but still shows the stored value.
  if (application && !application->IsWindowedPossible()) {
    winModeCheckbox->SetEnabled(false);
  }
  LoadSettings();
  return Dialog::OnCreated();
}

bool OptionsDialog::LoadSettings() {
  LLF::XmlElement* config = Config();
  if (!config) {
    // With no config, the controls keep their layout values and the call still succeeds.
    return true;
  }
  // The game's own reading, so the sliders show what is heard.
  Game* game = Game::GetInstance();
  // The volume is truncated for the slider, so 73.6 shows as 73.
  musicSlider->SetValue(std::trunc(game ? game->GetMusicVolume() : 100.0f));
  soundSlider->SetValue(std::trunc(game ? game->GetSoundVolume() : 100.0f));
  winModeCheckbox->SetChecked(config->GetAttribute(L"video", L"windowed", true).GetBool());
  wideScreenCheckbox->SetChecked(config->GetAttribute(L"video", L"enableWidescreen", true).GetBool());
  helpCheckbox->SetChecked(config->GetAttribute(L"game/help", L"showTips", true).GetBool());
  cursorCheckbox->SetChecked(config->GetAttribute(L"game/cursor", L"useCustom", true).GetBool());
  return true;
}

void OptionsDialog::StopTestSound() {
  if (!testSound || !testSoundLooping) {
    return;
  }
  testSoundLooping = false;
  testSound->SetLooped(false);
  if (LLF::ISoundDriver* driver = Driver()) {
    driver->StopSound(testSound);
  }
}

bool OptionsDialog::ProcessMessage(const LLF::Message& msg) {
  // Releasing F8 rereads the config into the controls; the key still goes on to Dialog's handling.
  if (winModeCheckbox && msg.GetSender() == &LLF::AppWindow::GetInstance() &&
      msg.GetCode() == LLF::WMSG_KEY_UP && msg.GetParam() == LLF::KEY_F8) {
    LoadSettings();
  }
  return Dialog::ProcessMessage(msg);
}

bool OptionsDialog::OnMessage(LLF::Message* msg) {
  if (!msg) {
    // A null message is reported as taken.
    return true;
  }
  const int code = msg->GetCode();
  Game* game = Game::GetInstance();
  if (From(*msg, wideScreenCheckbox) && code == BUTTON_MSG_CLICKED) {
    // Changing widescreen also calls SetWindowed with the current windowed state.
    Write(L"video", L"enableWidescreen", wideScreenCheckbox->IsChecked());
    if (game) {
      game->SetWindowed(winModeCheckbox->IsChecked());
    }
  } else if (From(*msg, helpCheckbox) && code == BUTTON_MSG_CLICKED) {
    Write(L"game/help", L"showTips", helpCheckbox->IsChecked());
  } else if (From(*msg, winModeCheckbox) && code == BUTTON_MSG_CLICKED) {
    Write(L"video", L"windowed", winModeCheckbox->IsChecked());
    if (game) {
      game->SetWindowed(winModeCheckbox->IsChecked());
    }
  } else if (From(*msg, cursorCheckbox) && code == BUTTON_MSG_CLICKED) {
    Write(L"game/cursor", L"useCustom", cursorCheckbox->IsChecked());
    if (game) {
      game->SetCustomCursor(cursorCheckbox->IsChecked());
    }
  } else if (From(*msg, okButton) && code == BUTTON_MSG_CLICKED) {
    // Returning here keeps Dialog::OnMessage from handling the same click a second time.
    ApplySettings();
    Dialog::OnOk();
    return true;
  } else if (From(*msg, musicSlider) && code == 10) {
    // The slider's value arrives as the primary parameter. It is stored and set as the master
    // volume, and the playing music, when set, is updated.
    const float volume = static_cast<float>(msg->GetPrimary());
    Write(L"audio/music", L"volume", volume);
    if (LLF::ISoundDriver* driver = Driver()) {
      driver->SetMusicMasterVolume(volume);
      if (music) {
        driver->UpdateMusic(music);
      }
    }
  } else if (From(*msg, soundSlider) && code == 10) {
    // As for music, and the test sound, when present, is updated so the new level is heard.
    const float volume = static_cast<float>(msg->GetPrimary());
    Write(L"audio/sound", L"volume", volume);
    if (LLF::ISoundDriver* driver = Driver()) {
      driver->SetSoundMasterVolume(volume);
      if (testSound) {
        driver->UpdateSound(testSound);
      }
    }
  } else if (From(*msg, soundSlider) && code == 11) {
    if (testSound) {
      // The test sound loops until message 12 arrives or the dialog is destroyed.
      testSound->SetLooped(true);
      testSoundLooping = true;
      if (LLF::ISoundDriver* driver = Driver()) {
        driver->PlaySound(testSound);
      }
    }
  } else if (From(*msg, soundSlider) && code == 12) {
    if (testSound) {
      // Looping is only switched off, and the driver is told of the change; the sound is not
      // stopped here.
      testSound->SetLooped(false);
      testSoundLooping = false;
      if (LLF::ISoundDriver* driver = Driver()) {
        driver->UpdateSound(testSound);
      }
    }
  }
  // Checkbox clicks and all other messages go on to the base handler.
  return Dialog::OnMessage(msg);
}

}  // namespace HLF
