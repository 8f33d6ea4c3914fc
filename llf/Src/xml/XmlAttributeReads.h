#pragma once
// The attribute names a reader looks up on one element while it is at
// work, found or not: a caller that builds objects from elements (the
// control factory) tells apart the attributes that nothing reads. One
// watch per element at a time on a thread; watches nest, and a lookup is
// noted by every open watch on that element. Lookups on other elements
// are not noted.
#include <set>
#include <string>

namespace LLF {

class XmlElement;

class XmlAttributeReads {
 public:
  explicit XmlAttributeReads(const XmlElement& element);
  ~XmlAttributeReads();
  XmlAttributeReads(const XmlAttributeReads&) = delete;
  XmlAttributeReads& operator=(const XmlAttributeReads&) = delete;

  const std::set<std::wstring>& Names() const { return _names; }

  // A lookup of name on element (the element's own lookups call it).
  static void Noted(const XmlElement& element, const std::wstring& name) {
    if (t_innermost) Note(element, name);
  }
  // For a reader that takes attributes by a rule rather than by name (every
  // name holding a word): the attribute counts as read.
  static void Note(const XmlElement& element, const std::wstring& name);

 private:
  static inline thread_local XmlAttributeReads* t_innermost = nullptr;
  const XmlElement* _element;
  XmlAttributeReads* _outer;
  std::set<std::wstring> _names;
};

}  // namespace LLF
