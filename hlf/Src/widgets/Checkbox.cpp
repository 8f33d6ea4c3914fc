/*
 * A button that flips its checked state on each click and shows it by the image loop, 0 unchecked
 * and 1 checked, while Button's mouse handling keeps choosing the cell. The box sits left or right
 * of the text through the image and text offsets, which SetBoxAlignment works out again whenever
 * the size or the image changes.
 */
#include "widgets/Checkbox.h"

#include <memory>

#include "image/Image.h"
#include "properties/PropertyTable.h"
#include "xml/XmlElement.h"

namespace HLF {

namespace {

const wchar_t kCheckboxPage[] = L"Checkbox properties";

}  // namespace

Checkbox::Checkbox() {
  _checked = false;
  SetAlignment(TEXT_ALIGN_LEFT | TEXT_ALIGN_MIDDLE);
  SetBoxAlignment(1);
  _size = LLF::Point(100, 20);
  _tag = L"checkbox";
}

std::wstring Checkbox::Dump() const {
  return L"Checkbox: Name: " + GetName();
}

void Checkbox::OnClick(const LLF::Message& msg) {
  if (!CanProcessMessages()) {
    return;
  }
  // The state flips before Button sends CLICKED, so receivers read the new state.
  SetChecked(!_checked);
  Button::OnClick(msg);
}

void Checkbox::SetChecked(bool checked) {
  _checked = checked;
  SetLoop(checked ? 1 : 0);
}

void Checkbox::SetBoxAlignment(int alignment) {
  _boxAlignment = alignment;
  const int width = GetSize().x;
  // Boxed right, the image moves to the right edge: width 100 with 16-pixel cells puts it at 84.
  // Without an image nothing moves.
  if ((alignment & CHECKBOX_BOX_RIGHT) != 0) {
    if (const LLF::Image* image = GetImage()) {
      SetImageOffset(LLF::Vector2(static_cast<float>(width - static_cast<int>(image->GetCellWidth())), 0.0f));
      SetTextOffset(LLF::Vector2(0.0f, 0.0f));
    }
    return;
  }
  SetImageOffset(LLF::Vector2(0.0f, 0.0f));
  // Otherwise the image sits at 0 and the text starts 2 past the width: 102 for a width of 100.
  SetTextOffset(LLF::Vector2(static_cast<float>(width + 2), 0.0f));
}

void Checkbox::SetSize(int width, int height) {
  Button::SetSize(width, height);
  // The offsets depend on the width, so they are placed again.
  SetBoxAlignment(_boxAlignment);
}

bool Checkbox::SetImageObject(LLF::Image* image) {
  // The size is read before Button takes the image and put back after it, then the box is placed
  // for the new cell width.
  const LLF::Point size = GetSize();
  const bool set = Button::SetImageObject(image);
  if (set) {
    SetSize(size);
    SetBoxAlignment(_boxAlignment);
  }
  return set;
}

// ---------------------------------------------------------------------------
// XML and editor

const PropertyTable<Checkbox>& Checkbox::Properties() {
  using P = PropertyTable<Checkbox>;
  static const P table(kCheckboxPage, {
                                          P::Typed(L"boxAlignment", &Checkbox::GetBoxAlignment,
                                                   &Checkbox::SetBoxAlignment, NumberRange{0.0, 63.0})
                                              .Row(L"Box alignment"),
                                      });
  return table;
}

bool Checkbox::LoadFromXml(LLF::XmlElement& element) {
  ApplyStyle(element);
  if (!Button::LoadFromXml(element)) {
    return false;
  }
  return Properties().Load(*this, element);
}

LLF::XmlElement* Checkbox::SaveToXml() {
  LLF::XmlElement* element = Button::SaveToXml();
  const std::unique_ptr<Control> made(CreateReference());
  Properties().Save(*this, dynamic_cast<const Checkbox&>(*made), *element);
  // The loop is the state and the cell the mouse's: written, they would
  // show a box loaded unchecked as checked.
  const LLF::Image* image = GetImage();
  // Button drops these only for a one-loop image; a checkbox image has two loops, one per state.
  if (image && image->GetCellsCount() == 4 && image->GetLoopsCount() == 2) {
    element->RemoveAttribute(std::wstring(L"imageLoop"));
    element->RemoveAttribute(std::wstring(L"imageCell"));
  }
  return element;
}

void Checkbox::FillPropertyGrid(std::vector<PropertyGroup>& groups) {
  Button::FillPropertyGrid(groups);
  groups.push_back(Properties().Page(*this));
}

bool Checkbox::SetPropertyFromEditor(const std::wstring& page, const std::wstring& label,
                                     const std::wstring& value) {
  if (page == kCheckboxPage) {
    return Properties().Edit(*this, label, value);
  }
  return Button::SetPropertyFromEditor(page, label, value);
}

Control* Checkbox::CreateInstance() const {
  return new Checkbox();
}

}  // namespace HLF
