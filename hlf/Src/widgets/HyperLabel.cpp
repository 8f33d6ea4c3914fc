/*
 * A label that opens its url through the operating system when clicked and afterwards keeps its
 * pressed colour. Loading, saving, the property grid and editor edits each run Label's step and
 * then handle the single url attribute through a static property table on a page of its own. The
 * url is read inside LoadTextProps, before TextProperty's own text attributes. An empty url is
 * refused and leaves the previous one in place.
 */
#include "widgets/HyperLabel.h"

#include <memory>

#include "core/Log.h"
#include "core/OSUtils.h"
#include "properties/PropertyTable.h"
#include "xml/XmlAttribute.h"
#include "xml/XmlElement.h"

namespace HLF {

namespace {

const wchar_t kHyperLabelPage[] = L"HyperLabel properties";

}  // namespace

// Colours are given in the order GetColors returns them: normal, over, pressed, disabled. The over
// and pressed shades differ from normal, so hover and press both show.
HyperLabel::HyperLabel() {
  _tag = L"hyperlabel";
  SetColors(LLF::Color(0, 0, 255, 255), LLF::Color(0, 170, 255, 255), LLF::Color(155, 0, 255, 255),
            LLF::Color(175, 175, 175, 255));
}

std::wstring HyperLabel::Dump() const {
  return L"HyperLabel: Name: " + GetName() + L" Text: " + GetText();
}

// An empty string returns false and keeps the current url; any other string is stored as given,
// with no check of its form.
bool HyperLabel::SetUrl(const std::wstring& url) {
  if (url.empty()) {
    return false;
  }
  _url = url;
  return true;
}

// Repeats Label's click handling rather than calling it, adds the open and the colour change, then
// goes straight to Control's handler.
void HyperLabel::OnMouseUp(const LLF::Message& msg) {
  if (!CanProcessMessages()) {
    return;
  }
  if (_pressed) {
    // Opens whatever _url holds at this moment, whether or not one was ever set.
    LLF::OS_OpenDocument(_url);
    LLF::Color normal;
    LLF::Color over;
    LLF::Color pressed;
    LLF::Color disabled;
    GetColors(normal, over, pressed, disabled);
    // Every state except disabled takes the pressed colour. After the first click the label shows
    // that colour at rest and under the mouse, and nothing here changes it back.
    SetColors(pressed, pressed, pressed, disabled);
    SendCode(LABEL_MSG_CLICKED, 0, 0, 0, GetName());
    Play(kClickSlot);
    _pressed = false;
  }
  Control::OnMouseUp(msg);
}

// The read refuses an empty url with a warning; it never fails the load.
const PropertyTable<HyperLabel>& HyperLabel::Properties() {
  using P = PropertyTable<HyperLabel>;
  static const P table(kHyperLabelPage,
                       {
                           P::Custom(
                               L"url", [](const HyperLabel& h) { return h._url; },
                               [](HyperLabel& h, const LLF::XmlAttribute& value) {
                                 if (!h.SetUrl(value.GetValue())) {
                                   LLF::Log::GetInstance().Write(L"Warning: Can't set url attribute.");
                                 }
                               })
                               .EditWith([](HyperLabel& h, const std::wstring& value) { h.SetUrl(value); })
                               .Row(L"URL"),
                       });
  return table;
}

// A missing attribute only warns and the load goes on. The result comes from TextProperty alone,
// so a hyperlabel without a url loads with the url it already had.
bool HyperLabel::LoadTextProps(LLF::XmlElement& element) {
  if (!element.GetAttribute(std::wstring(L"url"))) {
    LLF::Log::GetInstance().Write(L"Warning: The 'url' attribute is not set.");
  }
  Properties().Load(*this, element);
  return TextProperty::LoadTextProps(element);
}

LLF::XmlElement* HyperLabel::SaveToXml() {
  LLF::XmlElement* element = Label::SaveToXml();
  // A fresh HyperLabel is what the url row is compared against, the same way Label compares its
  // own rows.
  const std::unique_ptr<Control> made(CreateReference());
  const HyperLabel& reference = dynamic_cast<const HyperLabel&>(*made);
  Properties().Save(*this, reference, *element);
  return element;
}

void HyperLabel::FillPropertyGrid(std::vector<PropertyGroup>& groups) {
  Label::FillPropertyGrid(groups);
  groups.push_back(Properties().Page(*this));
}

bool HyperLabel::SetPropertyFromEditor(const std::wstring& page, const std::wstring& label,
                                       const std::wstring& value) {
  if (page == kHyperLabelPage) {
    return Properties().Edit(*this, label, value);
  }
  return Label::SetPropertyFromEditor(page, label, value);
}

Control* HyperLabel::CreateInstance() const {
  return new HyperLabel();
}

}  // namespace HLF
