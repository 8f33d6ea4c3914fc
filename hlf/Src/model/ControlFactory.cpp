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

bool ControlFactory::IsUnknownChild(const Control& parent, const LLF::XmlElement& child) const {
  if (child.IsComment() || HasPrototype(child.GetName())) return false;
  const std::wstring& name = child.GetName();
  if (name == L"vars" || name == L"effect" || name == L"pages") return false;
  const auto read = _ownElements.find(parent.GetTypeName());
  return read == _ownElements.end() || !read->second.count(name);
}

Control* ControlFactory::CreateFromXml(LLF::XmlElement& element) {
  if (element.IsComment()) {
    return nullptr;
  }
  const std::wstring& name = element.GetName();
  if (name == L"vars" || name == L"effect" || name == L"pages") {
    return nullptr;
  }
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
