#include "model/ControlFactory.h"

#include "core/Log.h"
#include "model/Control.h"
#include "properties/NumberRange.h"
#include "xml/XmlElement.h"

namespace HLF {

bool ControlFactory::HasPrototype(const std::wstring& tag) const {
  for (int i = 0; i < GetPrototypesCount(); ++i) {
    if (GetPrototype(i)->GetTypeName() == tag) {
      return true;
    }
  }
  return false;
}

namespace {

// Comments, and the elements their owners read themselves at any depth:
// no controls.
bool IsNoControl(const LLF::XmlElement& element) {
  const std::wstring& name = element.GetName();
  return element.IsComment() || name == L"vars" || name == L"effect" || name == L"pages";
}

}  // namespace

bool ControlFactory::IsUnknownChild(const Control& parent, const LLF::XmlElement& child) const {
  if (IsNoControl(child) || HasPrototype(child.GetName())) return false;
  const auto read = _ownElements.find(parent.GetTypeName());
  return read == _ownElements.end() || !read->second.count(child.GetName());
}

Control* ControlFactory::CreateFromXml(LLF::XmlElement& element) {
  if (IsNoControl(element)) {
    return nullptr;
  }
  const std::wstring& name = element.GetName();
  Control* control = AskPrototypes(element);
  if (!control) {
    return nullptr;
  }
  for (int i = 0; i < element.GetChildsCount(); ++i) {
    LLF::XmlElement& childElement = *element.GetChild(i);
    Control* child = CreateFrom(childElement);
    if (!child && IsUnknownChild(*control, childElement)) {
      const std::wstring& file = ReadingFile::Current();
      LLF::Log::GetInstance().Write(L"Warning: Unknown element <" + childElement.GetName() + L"> in layout " +
                                    (file.empty() ? std::wstring(L"text") : L"\"" + file + L"\"") +
                                    L", inside <" + name + L" name=\"" + control->GetName() +
                                    L"\">: no control class reads it, so it is left out.");
    }
    // A child the control refuses would otherwise belong to nobody.
    if (child && !control->AddChild(child)) {
      delete child;
    }
  }
  if (!control->OnCreated()) {
    delete control;
    return nullptr;
  }
  if (_madeHook) {
    _madeHook(element, *control);
  }
  return control;
}

}  // namespace HLF
