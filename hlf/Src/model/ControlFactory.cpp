/*
 * Builds a control, with its child controls, from an XML element. CreateFromXml records the
 * element's written attribute names, lets the prototypes try the element while an
 * XmlAttributeReads gathers the names they look up, and warns of written names nobody read. It
 * then builds each child element through CreateFrom and adds the results to the new control. It
 * warns of children that neither a prototype tag nor the parent's registered own elements account
 * for. OnCreated decides whether the finished control is kept, and only a kept control reaches the
 * made hook.
 */
#include "model/ControlFactory.h"

#include <utility>
#include <vector>

#include "core/Log.h"
#include "model/Control.h"
#include "properties/AttributeLookups.h"
#include "properties/NumberRange.h"
#include "xml/XmlAttribute.h"
#include "xml/XmlAttributeReads.h"
#include "xml/XmlElement.h"

namespace HLF {

// A linear scan over every registered prototype, stopping at the first whose type name equals the
// tag.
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
  // A child that gave null but carries a prototype's tag failed to load rather than being unknown,
  // so it is not reported here.
  if (IsNoControl(child) || HasPrototype(child.GetName())) return false;
  const auto read = _ownElements.find(parent.GetTypeName());
  // A parent class with no SetOwnElements entry reads no elements itself, so any such child counts
  // as unknown.
  return read == _ownElements.end() || !read->second.count(child.GetName());
}

void ControlFactory::TellUnread(const LLF::XmlElement& element, const Control& control,
                                const std::vector<std::wstring>& written,
                                const std::set<std::wstring>& read) {
  const std::vector<std::wstring> unread = UnreadAttributes(written, read);
  // Nothing unread means nothing to tell, and the place text is never built.
  if (unread.empty()) {
    return;
  }
  const std::wstring& file = ReadingFile::Current();
  // An empty current file means the layout came from text, so the place reads "text". For file
  // ui.xml and <button name="ok">, the place reads "ui.xml", on <button name="ok">.
  const std::wstring where = (file.empty() ? std::wstring(L"text") : L"\"" + file + L"\"") + L", on <" +
                             element.GetName() + L" name=\"" + control.GetName() + L"\">";
  std::set<std::wstring> known = read;
  // Spelling suggestions come from the names this control's readers looked up plus the format
  // attribute names.
  known.insert(FormatAttributes().begin(), FormatAttributes().end());
  for (const std::wstring& attribute : unread) {
    // The key is place plus attribute, and a key already held makes insert answer false. Loading
    // the same file again stays silent until ForgetToldAttributes clears the set.
    if (!_toldUnread.insert(where + L" " + attribute).second) continue;
    // An empty nearest name leaves the "did you mean" part out.
    const std::wstring nearest = NearestName(attribute, known);
    LLF::Log::GetInstance().Write(
        L"Warning: Unknown attribute " + attribute + L" in layout " + where + L": nothing reads it" +
        (nearest.empty() ? std::wstring() : L" (did you mean " + nearest + L"?)") + L", so it is left out.");
  }
}

Control* ControlFactory::CreateFromXml(LLF::XmlElement& element) {
  // These are rejected before any attribute bookkeeping, so they never produce unread-attribute
  // warnings.
  if (IsNoControl(element)) {
    return nullptr;
  }
  const std::wstring& name = element.GetName();
  // The element's own attributes, before a style adds its own (a style
  // shared by several classes may carry some that this one does not read).
  std::vector<std::wstring> written;
  for (int i = 0; i < element.GetAttributesCount(); ++i) {
    written.push_back(std::as_const(element).GetAttribute(i)->GetName());
  }
  Control* control = nullptr;
  {
    // The reads object lives only for this block, so its names cover the prototypes' loading of
    // this element and not the children built below.
    const LLF::XmlAttributeReads reads(element);
    // Prototypes are tried newest first (see AskPrototypes); the first non-null result is used.
    control = AskPrototypes(element);
    // Told while the names are at hand: every control of a layout passes here.
    if (control) {
      TellUnread(element, *control, written, reads.Names());
    }
  }
  if (!control) {
    return nullptr;
  }
  // Children are built only after the control itself is loaded, one element at a time, in document
  // order.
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
  // A refusal deletes the control after its children were added, so they go with it.
  if (!control->OnCreated()) {
    delete control;
    return nullptr;
  }
  // The hook runs after the children's own CreateFromXml calls have finished, so children reach it
  // before their parent.
  if (_madeHook) {
    _madeHook(element, *control);
  }
  return control;
}

}  // namespace HLF
