/*
 * A clickable control that draws its image and caption and follows the mouse through the image
 * cells for normal, over, pressed and disabled. Mouse down marks it pressed and sends
 * BUTTON_MSG_PRESSED; a release while still pressed sends BUTTON_MSG_RELEASED and then OnClick,
 * which plays the click sound and sends BUTTON_MSG_CLICKED, each with the button's name as text.
 * Leaving the button or starting a drag clears the pressed flag, so that release clicks nothing.
 * Its XML and editor pages join Control's with a small property table and the image, text and
 * sound properties.
 */
#include "widgets/Button.h"

#include <memory>

#include "image/Image.h"
#include "model/GameServices.h"
#include "properties/PropertyTable.h"
#include "render/IRenderSystem.h"
#include "xml/XmlElement.h"

namespace HLF {

namespace {

// Page titles that SetPropertyFromEditor compares the editor's page name against to route a
// change.
const wchar_t kButtonPage[] = L"Button properties";
const wchar_t kTextPage[] = L"Text properties";

}  // namespace

Button::Button() {
  InitDefaults();
}

Button::Button(const std::wstring& name) : Control(name) {
  InitDefaults();
}

// Shared by both constructors; the property mixins are given this control as owner so that they
// act on it.
void Button::InitDefaults() {
  _tag = L"button";
  _size = LLF::Point(100, 30);
  SetAlignment(TEXT_ALIGN_CENTER | TEXT_ALIGN_MIDDLE);
  SetPressShift(LLF::Vector2(1.0f, 1.0f));
  ImageProperty::SetOwner(this);
  CaptionedText::SetOwner(this);
  SoundProperty::SetOwner(this);
  _pressed = false;
  GetCaption().SetMultiline(false);
  GetCaption().SetInterval(2);
}

std::wstring Button::Dump() const {
  return L"Button: Name: " + GetName() + L" Text: " + GetText();
}

// The name goes as the message text so that receivers can tell buttons apart.
void Button::SendNamed(int code) {
  SendCode(code, 0, 0, 0, GetName());
}

// ---------------------------------------------------------------------------
// Input

void Button::SetEnabled(bool enabled) {
  // OnMouseLeave runs before Control::SetEnabled changes the flag, resetting the pressed flag and
  // cell; the disabled cell then replaces the normal one.
  if (!enabled) {
    OnMouseLeave();
    SetCell(BUTTON_CELL_DISABLED);
  } else {
    // Disabling cleared the mouse-over flag, and a mouse resting on the
    // button sends no new enter: ask the shell what lies under the mouse.
    const GameServices* shell = GameServices::GetInstance();
    const bool over = IsMouseOver() || (shell && shell->GetHoveredControl() == this);
    SetCell(over ? BUTTON_CELL_OVER : BUTTON_CELL_NORMAL);
  }
  Control::SetEnabled(enabled);
}

void Button::OnMouseEnter() {
  if (!CanProcessMessages()) {
    return;
  }
  Play(L"soundMouseEnter");
  SetCell(BUTTON_CELL_OVER);
  Control::OnMouseEnter();
}

void Button::OnMouseLeave() {
  if (!CanProcessMessages()) {
    return;
  }
  SetCell(BUTTON_CELL_NORMAL);
  // Clearing the flag here means a button released after the mouse has left sends no click.
  _pressed = false;
  Control::OnMouseLeave();
}

void Button::OnMouseDown(const LLF::Message& msg) {
  if (!CanProcessMessages()) {
    return;
  }
  _pressed = true;
  SetCell(BUTTON_CELL_PRESSED);
  // PRESSED goes out before Control's own handling of the press.
  SendNamed(BUTTON_MSG_PRESSED);
  Control::OnMouseDown(msg);
}

void Button::OnMouseUp(const LLF::Message& msg) {
  if (!CanProcessMessages()) {
    return;
  }
  // Read before Control's handling of the release runs; an unpressed release sends neither
  // RELEASED nor a click.
  const bool wasPressed = _pressed;
  Control::OnMouseUp(msg);
  if (!wasPressed) {
    // A press cancelled by a drag leaves the pressed look behind; the
    // mouse is over the button now.
    if (GetCell() == BUTTON_CELL_PRESSED) {
      SetCell(BUTTON_CELL_OVER);
    }
    return;
  }
  SetCell(BUTTON_CELL_OVER);
  SendNamed(BUTTON_MSG_RELEASED);
  // OnClick is virtual, so a subclass's click handling runs here.
  OnClick(msg);
}

bool Button::OnDragStart(const LLF::Point& mouse) {
  // The release that ends the drag must not count as a click.
  _pressed = false;
  return Control::OnDragStart(mouse);
}

void Button::OnClick(const LLF::Message& msg) {
  (void)msg;
  if (!CanProcessMessages()) {
    return;
  }
  // The sound plays before CLICKED is sent.
  Play(kClickSlot);
  SendNamed(BUTTON_MSG_CLICKED);
}

// ---------------------------------------------------------------------------
// Drawing

void Button::Render(LLF::IRenderSystem* rs, const LLF::Transform* parent) {
  if (!rs || !IsShown()) {
    return;
  }
  const LLF::Transform context = ComputeContext(parent);
  // Children are drawn even when the button itself is not renderable.
  if (IsRenderable()) {
    rs->PushTransform(context.matrix);
    DrawImage(rs, context);
    DrawCaption(rs, context);
    rs->PopTransform();
  }
  RenderChilds(rs, context);
}

// ---------------------------------------------------------------------------
// XML and editor

const PropertyTable<Button>& Button::Properties() {
  using P = PropertyTable<Button>;
  // Built once, on the first call, and shared by every button.
  static const P table(
      kButtonPage, {
                       P::Typed(L"multiline", &Button::IsMultiline, &Button::SetMultiline).Row(L"Multiline"),
                       P::Typed(L"interval", &Button::GetInterval, &Button::SetInterval, kLineSpacingRange)
                           .Row(L"Interval"),
                   });
  return table;
}

bool Button::LoadFromXml(LLF::XmlElement& element) {
  // Loads run style, Control, image, text, sound, then the table; the first failure returns false
  // and skips the rest.
  ApplyStyle(element);
  if (!Control::LoadFromXml(element) || !LoadImageProps(element) || !LoadTextProps(element) ||
      !LoadSoundProps(element)) {
    return false;
  }
  return Properties().Load(*this, element);
}

LLF::XmlElement* Button::SaveToXml() {
  LLF::XmlElement* element = Control::SaveToXml();
  // A fresh default button for the Save calls to compare with; it is freed on return.
  const std::unique_ptr<Control> made(CreateReference());
  const Button& reference = dynamic_cast<const Button&>(*made);
  Properties().Save(*this, reference, *element);
  SaveTextProps(*element, reference);
  SaveImageProps(*element, reference);
  SaveSoundProps(*element, reference);
  const LLF::Image* image = GetImage();
  // An image of four cells in one loop is the state image whose cell the mouse drives, so its loop
  // and cell are not written.
  if (image && image->GetCellsCount() == 4 && image->GetLoopsCount() == 1) {
    element->RemoveAttribute(std::wstring(L"imageLoop"));
    element->RemoveAttribute(std::wstring(L"imageCell"));
  }
  SaveFullText(*element, reference);
  return element;
}

void Button::FillPropertyGrid(std::vector<PropertyGroup>& groups) {
  Control::FillPropertyGrid(groups);
  groups.push_back(Properties().Page(*this));
  groups.push_back(GetCaptionGroup());
  groups.push_back(ImageProperty::GetPropertyGroup());
  groups.push_back(SoundProperty::GetPropertyGroup());
}

bool Button::SetPropertyFromEditor(const std::wstring& page, const std::wstring& label,
                                   const std::wstring& value) {
  // Pages not matched here go to Control.
  if (page == kButtonPage) {
    return Properties().Edit(*this, label, value);
  }
  if (page == kTextPage) {
    return TextProperty::SetPropertyFromPage(label, value);
  }
  if (page == ImageProperty::kPageTitle) {
    return ImageProperty::SetPropertyFromPage(label, value);
  }
  if (page == SoundProperty::kPageTitle) {
    return SoundProperty::SetPropertyFromPage(label, value);
  }
  return Control::SetPropertyFromEditor(page, label, value);
}

Control* Button::CreateInstance() const {
  return new Button();
}

}  // namespace HLF
