/*
 * Builds the slider on Progress: one thumb Button is made once, becomes a child and sends its drag
 * messages to the slider. Value and pixels are linked through Ratio, track pixels per unit of
 * value. SetValue and SetSize move the thumb to match the value, and a drag step works the other
 * way, setting the value from the thumb's x. Load, save and the editor go through a static
 * property table after Progress's own handling.
 */
#include "widgets/Slider.h"

#include <cmath>
#include <limits>
#include <memory>

#include "core/Log.h"
#include "image/ImagesManager.h"
#include "properties/PropertyTable.h"
#include "sound/Sound.h"
#include "sound/SoundSystem.h"
#include "widgets/Button.h"
#include "xml/XmlElement.h"

namespace HLF {

namespace {

const wchar_t kSliderPage[] = L"Slider properties";
const wchar_t kHoverSlot[] = L"soundMouseEnter";

// A value for a message: truncated, held inside int's range.
int Truncated(float value) {
  // NaN has no integer, so it gives 0; fmin and fmax would otherwise pass NaN through.
  if (std::isnan(value)) {
    return 0;
  }
  // The clamp is done in double so that int's limits are exact; the cast then truncates toward
  // zero, so 3.7 gives 3, -2.5 gives -2 and 1e20 gives int's maximum.
  const double limited = std::fmax(std::fmin(static_cast<double>(value), std::numeric_limits<int>::max()),
                                   std::numeric_limits<int>::min());
  return static_cast<int>(limited);
}

}  // namespace

Slider::Slider() {
  InitDefaults();
}

Slider::~Slider() {
  DetachThumb();
}

void Slider::InitDefaults() {
  _tag = L"slider";
  _size = LLF::Point(25, 200);
  TextProperty::SetOwner(this);
  ImageProperty::SetOwner(this);
  // On a second call the thumb already exists, so only its place is refreshed and no duplicate is
  // made or added as a child.
  if (_thumb) {
    UpdateThumb();
    return;
  }

  _thumb = new Button(L"THUMBBUTTON");
  _thumb->SetDraggable(true);
  _thumb->SetSize(25, 50);

  // The track looks the same under the mouse and pressed.
  LLF::Color back;
  LLF::Color line;
  LLF::Color over;
  LLF::Color pressed;
  GetStateColors(back, line, over, pressed);
  // Over and pressed both take the back colour; the thumb gets fixed greys of its own.
  ImageProperty::SetStateColors(back, line, back, back);
  _thumb->SetStateColors(LLF::Color(164, 164, 164, 255), line, LLF::Color(196, 196, 196, 255), pressed);

  // The slider must be a receiver before any drag, or OnMessage never sees the thumb's steps.
  _thumb->AddReceiver(this);
  AddChild(_thumb);
  UpdateThumb();
}

void Slider::DetachThumb() {
  if (_thumb) {
    _thumb->RemoveReceiver(this);
  }
}

bool Slider::DeleteChild(int index, bool del) {
  // The slider moves its thumb for its whole life.
  if (_thumb && GetChild(index) == _thumb) {
    return false;
  }
  return Progress::DeleteChild(index, del);
}

std::wstring Slider::Dump() const {
  return L"Slider: Name: " + GetName();
}

// ---------------------------------------------------------------------------
// Value and thumb

void Slider::SetValue(float value) {
  Progress::SetValue(value);
  UpdateThumb();
}

void Slider::SetSize(int width, int height) {
  Progress::SetSize(width, height);
  UpdateThumb();
}

// In double: the bounds set from code may lie so far apart that their
// difference, or the value's distance from the minimum, is no float.
double Slider::Ratio() const {
  const double run = static_cast<double>(GetSize().x) - static_cast<double>(_thumb->GetSize().x);
  const double range = static_cast<double>(GetMaxValue()) - static_cast<double>(GetMinValue());
  // The test is written as !(run > 0.0) so that a zero, negative or NaN run all give 0. With the
  // default 25-wide slider and 25-wide thumb the run is 0. With width 200, thumb 25 and range
  // 0..100, the result is 175/100 = 1.75.
  if (!(run > 0.0) || range == 0.0 || !std::isfinite(range)) {
    return 0.0;
  }
  return run / range;
}

void Slider::UpdateThumb() {
  if (!_thumb) {
    return;
  }
  const LLF::Point size = GetSize();
  // The drag limits are the slider's own rectangle in local coordinates, refreshed with every
  // size.
  _thumb->SetDragLimits(LLF::RectF(0.0f, 0.0f, static_cast<float>(size.x), static_cast<float>(size.y)));
  const double offset = static_cast<double>(GetValue()) - static_cast<double>(GetMinValue());
  // With ratio 1.75 and min 0, value 40 places the thumb at x = 70; y is always 0.
  _thumb->SetPosition(static_cast<float>(offset * Ratio()), 0.0f);
}

void Slider::NotifyValue() {
  SendCode(SLIDER_MSG_VALUE, Truncated(GetMinValue()), Truncated(GetValue()), Truncated(GetMaxValue()),
           GetName());
}

// ---------------------------------------------------------------------------
// Input

void Slider::SetEnabled(bool enabled) {
  // This dereferences the thumb without a check, which relies on InitDefaults having made it.
  _thumb->SetEnabled(enabled);
  Progress::SetEnabled(enabled);
}

bool Slider::OnMessage(LLF::Message* msg) {
  if (!msg) {
    return Progress::OnMessage(msg);
  }
  // A slider that cannot take messages swallows them, so nothing reaches Progress.
  if (!CanProcessMessages()) {
    return true;
  }
  if (msg->GetSender() != static_cast<const LLF::Object*>(_thumb)) {
    return Progress::OnMessage(msg);
  }
  switch (msg->GetCode()) {
    case CTRL_MSG_DRAG_START:
      SendCode(SLIDER_MSG_DRAG_START);
      break;
    case CTRL_MSG_DRAG:
    case CTRL_MSG_DRAG_END: {
      // Without a run there is no place to read a value from.
      const double ratio = Ratio();
      // This inverts UpdateThumb: x = 70 at ratio 1.75 gives 0 + 70/1.75 = 40. SetValue clamps the
      // result and moves the thumb back onto the value's place.
      SetValue(ratio == 0.0 ? GetMinValue()
                            : static_cast<float>(GetMinValue() + _thumb->GetPosition().x / ratio));
      NotifyValue();
      if (msg->GetCode() == CTRL_MSG_DRAG_END) {
        // The drag end places the thumb once more, so 12 follows the final 10 with the thumb
        // settled.
        UpdateThumb();
        SendCode(SLIDER_MSG_DRAG_END);
      }
      break;
    }
    default:
      // The thumb's own button messages.
      break;
  }
  return true;
}

void Slider::OnMouseWheel(const LLF::Message& msg) {
  // The notch count is subtracted, so a parameter of 2 takes 5 to 3, after which SetValue clamps
  // it.
  SetValue(GetValue() - static_cast<float>(msg.GetParam()));
  NotifyValue();
  Progress::OnMouseWheel(msg);
}

// ---------------------------------------------------------------------------
// Images

bool Slider::SetImages(const std::wstring& thumb, const std::wstring& track) {
  LLF::ImagesManager& images = LLF::ImagesManager::GetInstance();
  LLF::Image* thumbImage = images.FindResource(thumb);
  LLF::Image* trackImage = images.FindResource(track);
  // Both ids are looked up before anything is applied, so one missing image changes neither part.
  if (!thumbImage || !trackImage) {
    LLF::Log::GetInstance().Write(L"Can't set one of the images(" + thumb + L"," + track +
                                  L") for Slider control " + GetName());
    return false;
  }
  return SetImageObjects(thumbImage, trackImage);
}

bool Slider::SetImageObjects(LLF::Image* thumb, LLF::Image* track) {
  if (!thumb || !track) {
    LLF::Log::GetInstance().Write(L"Can't set one of the images for Slider control " + GetName());
    return false;
  }
  // Both images are checked first, so a null one leaves the thumb and the track as they were.
  _thumb->SetImageObject(thumb);
  SetImageObject(track);
  UpdateThumb();
  return true;
}

// ---------------------------------------------------------------------------
// XML and editor

const PropertyTable<Slider>& Slider::Properties() {
  using P = PropertyTable<Slider>;
  // The table is built on the first call and shared by every slider.
  static const P table(
      kSliderPage,
      {
          P::Custom(
              L"thumbImage", [](const Slider& s) { return s._thumb->GetImageName(); },
              [](Slider& s, const LLF::XmlAttribute& value) {
                s._thumb->SetImage(value.GetValue());
                // The new image can change the thumb's size, so its place is worked out again.
                s.UpdateThumb();
              })
              .Row(L"Thumb image"),
          // A sound that is not loaded is logged; the slider loads all the
          // same.
          P::Custom(
              kHoverSlot,
              [](const Slider& s) {
                // Only this row has no Row label, so the sound is read and written in XML but does
                // not appear on the editor page.
                return LLF::SoundSystem::GetInstance().FindResourceId(s._thumb->GetSound(kHoverSlot));
              },
              [](Slider& s, const LLF::XmlAttribute& value) {
                s._thumb->SetSound(value.GetValue(), kHoverSlot);
              }),
      });
  return table;
}

bool Slider::LoadFromXml(LLF::XmlElement& element) {
  ApplyStyle(element);
  if (!Progress::LoadFromXml(element)) {
    return false;
  }
  // Progress must load first; on its failure the slider's own attributes are not read.
  return Properties().Load(*this, element);
}

LLF::XmlElement* Slider::SaveToXml() {
  LLF::XmlElement* element = Progress::SaveToXml();
  // The constructor makes the thumb again: drop the element written for it
  // (Control wrote one per child, in order).
  const int index = IndexOfChild(_thumb);
  // The index is checked against the element's child count so that a mismatch removes nothing.
  if (index >= 0 && index < element->GetChildsCount()) {
    element->RemoveChild(index);
  }
  const std::unique_ptr<Control> made(CreateReference());
  // A fresh slider is the baseline for Save's comparison, and unique_ptr frees it when the method
  // returns.
  const Slider& reference = dynamic_cast<const Slider&>(*made);
  Properties().Save(*this, reference, *element);
  return element;
}

void Slider::FillPropertyGrid(std::vector<PropertyGroup>& groups) {
  Progress::FillPropertyGrid(groups);
  groups.push_back(Properties().Page(*this));
}

bool Slider::SetPropertyFromEditor(const std::wstring& page, const std::wstring& label,
                                   const std::wstring& value) {
  if (page == kSliderPage) {
    return Properties().Edit(*this, label, value);
  }
  return Progress::SetPropertyFromEditor(page, label, value);
}

Control* Slider::CreateInstance() const {
  return new Slider();
}

}  // namespace HLF
