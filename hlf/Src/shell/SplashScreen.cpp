/*
 * Plays the splash pictures listed as children of the "splash" script, one after another, in a
 * StaticImage added to the game layer. SetState checks the script, makes the image and swaps the
 * game's clear colour for the script's fade colour. DoState shows the picture at vendorIndex with
 * a rising fade; the fader's end message starts the showTime hold, and a finished falling fade
 * advances vendorIndex and returns to the show state. A key or button release skips a picture that
 * allows it, and past the last picture Finish removes the image and restores the clear settings.
 */
#include "shell/SplashScreen.h"

#include <cmath>

#include "app/AppWindow.h"
#include "app/InputCodes.h"
#include "core/Log.h"
#include "image/Image.h"
#include "image/ImagesManager.h"
#include "model/XmlDocEx.h"
#include "modifiers/Fader.h"
#include "properties/ElementAttributes.h"
#include "shell/Game.h"
#include "widgets/StaticImage.h"
#include "xml/XmlAttribute.h"

namespace HLF {

namespace {

// The splash script: the first element of the document that is not a
// comment (the document's root is only a container).
LLF::XmlElement ScriptOf(Game* game) {
  // With no game or no splash document the empty element comes back, and SetState later refuses it
  // by its name.
  XmlDocEx* doc = game ? game->GetSplashDoc() : nullptr;
  if (!doc) {
    return LLF::XmlElement();
  }
  LLF::XmlElement* root = doc->GetRoot();
  // Comments before the script are passed over; a root with no other child gives the empty
  // element.
  for (int i = 0; i < root->GetChildsCount(); ++i) {
    LLF::XmlElement* child = root->GetChild(i);
    if (!child->IsComment()) {
      return *child;
    }
  }
  return LLF::XmlElement();
}

}  // namespace

SplashScreen::SplashScreen(LLF::MessageReceiver* receiver)
    : StateMachine(receiver), config(ScriptOf(Game::GetInstance())) {
  // Nothing runs before SetState has started the splash.
  _next = _current;
}

SplashScreen::~SplashScreen() {
  ForgetFader();
  RemoveImage();
}

unsigned SplashScreen::VendorsCount() {
  return static_cast<unsigned>(config.GetChildsCount());
}

LLF::XmlElement* SplashScreen::Vendor(unsigned index) {
  return index < VendorsCount() ? config.GetChild(static_cast<int>(index)) : nullptr;
}

bool SplashScreen::IsLastVendor() {
  // With no pictures this is never true, since 0 + 1 never equals 0.
  return vendorIndex + 1 == VendorsCount();
}

bool SplashScreen::NoLastFadeIn() {
  return config.GetAttribute(L"noLastFadeIn", false).GetBool();
}

// Seconds from the attribute, held to kSecondsRange (the file is named for its log lines), turned
// into rounded milliseconds: 1.5 gives 1500, 0.0004 gives 0.
unsigned SplashScreen::Ms(const LLF::XmlElement& element, const wchar_t* name, float def) {
  const float seconds = ReadNumber(element, name, kSecondsRange, def, L"scripts/splash.xml");
  return static_cast<unsigned>(std::lround(static_cast<double>(seconds) * 1000.0));
}

bool SplashScreen::SetState(int state) {
  // A wrong or missing script stops here, with nothing made or changed.
  if (config.GetName() != L"splash") {
    LLF::Log::GetInstance().Write(L"Error: Splash screen config doesn't have root splash item.");
    return false;
  }
  vendorIndex = 0;
  Game* game = Game::GetInstance();
  // The image is made once; when no game layer takes it, it is deleted and the pictures' timings
  // run with nothing drawn.
  if (!image) {
    image = new StaticImage(kImageName);
    image->SetVisible(false);
    Control* layer = game ? game->GetGameLayer() : nullptr;
    if (!layer || !layer->AddChild(image)) {
      LLF::Log::GetInstance().Write(
          L"Warning: SplashScreen - there is no game layer to show the pictures in.");
      delete image;
      image = nullptr;
    }
  }
  // The game's own clear settings are kept for Finish to put back; meanwhile the screen is cleared
  // in fadeColor, opaque black by default.
  if (game) {
    game->GetClearSettings(savedClear, savedClearColor);
    clearSaved = true;
    game->SetClearSettings(true, config.GetAttribute(L"fadeColor", LLF::Color(0, 0, 0, 255)).GetColor());
  }
  return StateMachine::SetState(state);
}

void SplashScreen::DoState() {
  switch (_current) {
    case SPLASH_STATE_SHOW:
      if (vendorIndex < VendorsCount()) {
        ShowVendor();
      } else {
        Finish();
      }
      break;
    case SPLASH_STATE_HIDE:
      // When the last picture has no fade-in, the falling fade is skipped and the show state
      // follows at once, which reaches Finish.
      if (NoLastFadeIn() && IsLastVendor()) {
        ++vendorIndex;
        ChangeState(SPLASH_STATE_SHOW, 0);
      } else {
        StartFade(Fader::FADE_FALL, Ms(config, L"fadeInTime", 1.0f));
      }
      break;
    default:
      break;
  }
}

void SplashScreen::ShowVendor() {
  const LLF::XmlElement* vendor = Vendor(vendorIndex);
  // Vendor is not null here: DoState calls this only while vendorIndex is below the count.
  const std::wstring file = vendor->GetAttribute(L"image", L"").GetValue();
  // A child without a picture (the how-to comment of a created script) shows
  // the fade colour for its timings.
  LLF::Image* picture =
      file.empty() ? nullptr : LLF::ImagesManager::GetInstance().LoadImage(file, L"", true, true);
  // The previous picture is deleted before the new one is set.
  DropPicture();
  if (image) {
    image->SetImageObject(picture);
    image->SetVisible(true);
    image->SetAlpha(0);
  } else {
    // No control takes this picture, so it is deleted here.
    delete picture;
  }
  StartFade(Fader::FADE_RISE, Ms(config, L"fadeOutTime", 1.0f));
}

void SplashScreen::StartFade(int type, unsigned duration) {
  // The old fader is detached first, so its end report no longer reaches this object.
  ForgetFader();
  if (!image) {
    // Without a game layer there is nothing to fade; the show times still
    // run.
    if (type == Fader::FADE_RISE) {
      NextState(Ms(*Vendor(vendorIndex), L"showTime", 2.0f));
    } else {
      ++vendorIndex;
      ChangeState(SPLASH_STATE_SHOW, 0);
    }
    return;
  }
  fader = new Fader(image, nullptr, this, type, duration, 0);
  image->AddAndStartModifier(fader);
}

void SplashScreen::ForgetFader() {
  if (fader) {
    fader->RemoveReceiver(this);
    fader = nullptr;
  }
}

bool SplashScreen::OnMessage(LLF::Message* msg) {
  if (!msg) {
    return true;
  }
  const LLF::Object* sender = msg->GetSender();
  if (sender == static_cast<const LLF::Object*>(&LLF::AppWindow::GetInstance()) &&
      (msg->GetCode() == LLF::WMSG_KEY_UP || msg->GetCode() == LLF::WMSG_BUTTON_UP)) {
    LLF::Log::GetInstance().Write(L"SplashScreen - key up or mouse up message received. Key string: " +
                                  msg->GetText());
    // Releases after the last picture are taken and do nothing.
    if (vendorIndex >= VendorsCount()) {
      return true;
    }
    // A picture with canBeSkipped false lets the release pass on unchanged.
    if (!Vendor(vendorIndex)->GetAttribute(L"canBeSkipped", true).GetBool()) {
      return StateMachine::OnMessage(msg);
    }
    if (!fader) {
      // With no fader running, the current wait is cut short: the hide state jumps to showing, any
      // other ends its delay at once.
      if (_current == SPLASH_STATE_HIDE) {
        ChangeState(SPLASH_STATE_SHOW, 0);
      } else {
        NextState(0);
      }
    } else if (fader->GetType() == Fader::FADE_RISE) {
      // A skip during the rising fade finishes it, hides the image when the last picture has no
      // fade-in, and goes straight to the next picture with no falling fade.
      Fader* running = fader;
      ForgetFader();
      running->Finish(true);
      if (NoLastFadeIn() && IsLastVendor() && image) {
        image->SetAlpha(0);
      }
      ++vendorIndex;
      _current = SPLASH_STATE_HIDE;
      ChangeState(SPLASH_STATE_SHOW, 0);
    } else {
      // The report comes back at once and moves on to the next picture.
      Fader* running = fader;
      running->Finish(false);
      fader = nullptr;
    }
    return StateMachine::OnMessage(msg);
  }
  // Only the end message of the current fader counts; a forgotten fader reports here no more.
  if (fader && sender == static_cast<const LLF::Object*>(fader) && msg->GetCode() == MOD_MSG_END) {
    const int type = fader->GetType();
    ForgetFader();
    // A finished rise holds the picture for showTime (2 s by default); a finished fall moves on to
    // the next picture.
    if (type == Fader::FADE_RISE) {
      NextState(Ms(*Vendor(vendorIndex), L"showTime", 2.0f));
    } else {
      ++vendorIndex;
      ChangeState(SPLASH_STATE_SHOW, 0);
    }
  }
  return StateMachine::OnMessage(msg);
}

void SplashScreen::Finish() {
  RemoveImage();
  // clearSaved makes the restore happen once, however often Finish runs.
  if (clearSaved) {
    if (Game* game = Game::GetInstance()) {
      game->SetClearSettings(savedClear, savedClearColor);
    }
    clearSaved = false;
  }
  SendEmptyMessage();
}

void SplashScreen::DropPicture() {
  if (!image) {
    return;
  }
  // The control is emptied before the picture is deleted, so it never holds a freed image.
  LLF::Image* shown = image->GetImage();
  image->SetImageObject(nullptr);
  delete shown;
}

void SplashScreen::RemoveImage() {
  if (!image) {
    return;
  }
  // The fader is detached and the member cleared before the control goes, so nothing here reaches
  // it while it is removed.
  ForgetFader();
  DropPicture();
  StaticImage* control = image;
  image = nullptr;
  // A control still in a layer is removed through its parent; one without a parent is deleted
  // here.
  if (Control* parent = control->GetParent()) {
    parent->RemoveChild(control, true);
  } else {
    delete control;
  }
}

}  // namespace HLF
