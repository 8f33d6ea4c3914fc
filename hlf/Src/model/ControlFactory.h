#pragma once
// Makes controls, with their child controls, from control elements. The
// elements "vars", "effect" and "pages" and comments are no controls (their
// owners read them themselves) and give null, at every depth; any other
// element that gives none is told with a warning naming the layout's file,
// and so is an attribute written on a control element that nothing reads
// (properties/AttributeLookups.h). A control is
// loaded before its children exist; its OnCreated runs once all of them
// are created and loaded, and a false answer drops the control with its
// children.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/Singleton.h"
#include "model/Control.h"
#include "model/ObjectFactory.h"

namespace HLF {

class ControlFactory : public ObjectFactory<Control>, public LLF::Singleton<ControlFactory> {
  LLF_SINGLETON(ControlFactory)

 public:
  LLF_KIND_OF(ControlFactory, ObjectFactory<Control>)
  ~ControlFactory() override = default;

  // Children that give null (skipped names, unknown tags, failed loads) are
  // left out; their siblings are still made.
  Control* CreateFromXml(LLF::XmlElement& element) override;
  // A prototype of that tag (type name) is registered.
  bool HasPrototype(const std::wstring& tag) const;

  // The child elements a class (its tag) reads itself, which are no
  // controls; any other child element that no class reads is told as
  // unknown, with the layout's file.
  void SetOwnElements(const std::wstring& tag, std::set<std::wstring> names) {
    _ownElements[tag] = std::move(names);
  }

  // Told of each control made (children before their parent), with the
  // element it was made from, once its OnCreated has accepted it; for a
  // tool that writes a file back as the file had it. Empty: no one.
  using MadeHook = std::function<void(const LLF::XmlElement& element, Control& control)>;
  void SetMadeHook(MadeHook hook) { _madeHook = std::move(hook); }

  // An attribute of a control element that nothing reads is told once per
  // file, control and attribute; after this, each is told again (a check
  // that reads every layout anew wants every one).
  void ForgetToldAttributes() { _toldUnread.clear(); }

 private:
  ControlFactory() = default;
  // Whether a child element that gave no control is one nothing reads: no
  // control class's tag, no element the parent reads itself.
  bool IsUnknownChild(const Control& parent, const LLF::XmlElement& child) const;

  // Warns of each attribute written on the element (not brought by its
  // style) that no reader of its control looked up.
  void TellUnread(const LLF::XmlElement& element, const Control& control,
                  const std::vector<std::wstring>& written, const std::set<std::wstring>& read);

  MadeHook _madeHook;
  std::set<std::wstring> _toldUnread;
  std::map<std::wstring, std::set<std::wstring>> _ownElements;
};

}  // namespace HLF
