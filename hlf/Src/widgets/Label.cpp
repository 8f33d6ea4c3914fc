/*
 * A single-line caption control that reports clicks and plays a click sound. Construction sets the
 * defaults and wires the caption and sound helpers to this control, and any resize lays out the
 * caption lines again. Loading applies the style, then reads Control, sound, text and the label's
 * own multiline and interval rows in that order, stopping at the first failure. Saving writes each
 * part against a freshly made Label, and editor edits are routed by page title.
 */
#include "widgets/Label.h"

#include <memory>

#include "properties/PropertyTable.h"
#include "render/IRenderSystem.h"
#include "xml/XmlElement.h"

namespace HLF {

namespace {

const wchar_t kLabelPage[] = L"Label properties";
const wchar_t kTextPage[] = L"Text properties";

}  // namespace

Label::Label() {
  InitDefaults();
}

Label::Label(const std::wstring& name, const std::wstring& caption) : Control(name) {
  InitDefaults();
  SetText(caption);
}

// Shared by both constructors, so a label made from XML and one made in code start alike. The
// named constructor sets the caption only after these defaults.
void Label::InitDefaults() {
  _tag = L"label";
  _passDragToParent = true;
  GetCaption().SetMultiline(false);
  GetCaption().SetInterval(2);
  // Both helpers get this label as their owner before the named constructor sets any caption.
  CaptionedText::SetOwner(this);
  SoundProperty::SetOwner(this);
}

std::wstring Label::Dump() const {
  return L"Label: Name: " + GetName() + L" Text: " + GetText();
}

void Label::SetSize(int width, int height) {
  Control::SetSize(width, height);
  // The caption's lines depend on the control's area, so they are laid out again after every size
  // change, and after every offset change below.
  UpdateLines();
}

void Label::SetSidesOffset(const LLF::Rect& offset) {
  Control::SetSidesOffset(offset);
  UpdateLines();
}

// ---------------------------------------------------------------------------
// Input

bool Label::ProcessMessage(const LLF::Message& msg) {
  if (!CanProcessMessages()) {
    // A label that cannot take messages still returns true, as if handled, and Control never sees
    // the message.
    return true;
  }
  return Control::ProcessMessage(msg);
}

void Label::OnMouseUp(const LLF::Message& msg) {
  if (!CanProcessMessages()) {
    return;
  }
  // Only a release after the flag was set counts as a click. Clearing the flag means a second
  // release sends nothing.
  if (_pressed) {
    SendCode(LABEL_MSG_CLICKED, 0, 0, 0, GetName());
    Play(kClickSlot);
    _pressed = false;
  }
  Control::OnMouseUp(msg);
}

// ---------------------------------------------------------------------------
// Drawing

void Label::Render(LLF::IRenderSystem* rs, const LLF::Transform* parent) {
  if (!rs || !IsShown()) {
    return;
  }
  const LLF::Transform context = ComputeContext(parent);
  if (IsRenderable()) {
    rs->PushTransform(context.matrix);
    DrawCaption(rs, context);
    rs->PopTransform();
  }
  // Children are drawn whether or not IsRenderable lets the caption draw; only IsShown stops both.
  RenderChilds(rs, context);
}

// ---------------------------------------------------------------------------
// XML and editor

const PropertyTable<Label>& Label::Properties() {
  using P = PropertyTable<Label>;
  static const P table(
      kLabelPage,
      {
          P::Typed(L"multiline", &Label::IsMultiline, &Label::SetMultiline).Row(L"Multiline"),
          P::Typed(L"interval", &Label::GetInterval, &Label::SetInterval, kLineSpacingRange).Row(L"Interval"),
      });
  return table;
}

bool Label::LoadFromXml(LLF::XmlElement& element) {
  ApplyStyle(element);
  // The loaders run left to right and stop at the first one that fails, so a sound failure leaves
  // the text and the table rows unread.
  if (!Control::LoadFromXml(element) || !LoadSoundProps(element) || !LoadTextProps(element)) {
    return false;
  }
  return Properties().Load(*this, element);
}

LLF::XmlElement* Label::SaveToXml() {
  LLF::XmlElement* element = Control::SaveToXml();
  // A fresh Label from CreateReference is owned here and freed on return. It is the comparison
  // handed to each saver.
  const std::unique_ptr<Control> made(CreateReference());
  const Label& reference = dynamic_cast<const Label&>(*made);
  Properties().Save(*this, reference, *element);
  SaveTextProps(*element, reference);
  SaveSoundProps(*element, reference);
  SaveFullText(*element, reference);
  return element;
}

void Label::FillPropertyGrid(std::vector<PropertyGroup>& groups) {
  Control::FillPropertyGrid(groups);
  groups.push_back(Properties().Page(*this));
  groups.push_back(GetCaptionGroup());
  groups.push_back(SoundProperty::GetPropertyGroup());
}

bool Label::SetPropertyFromEditor(const std::wstring& page, const std::wstring& label,
                                  const std::wstring& value) {
  // Pages are told apart by their titles; an unknown title goes to Control.
  if (page == kLabelPage) {
    return Properties().Edit(*this, label, value);
  }
  if (page == kTextPage) {
    return TextProperty::SetPropertyFromPage(label, value);
  }
  if (page == SoundProperty::kPageTitle) {
    return SoundProperty::SetPropertyFromPage(label, value);
  }
  return Control::SetPropertyFromEditor(page, label, value);
}

Control* Label::CreateInstance() const {
  return new Label();
}

}  // namespace HLF
