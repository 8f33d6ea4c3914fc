/*
 * Keeps a per-thread chain of open watches linked through _outer. Construction pushes and
 * destruction pops, so watches end in reverse order, and Note records the name in each watch on
 * that element.
 */
#include "xml/XmlAttributeReads.h"

namespace LLF {

XmlAttributeReads::XmlAttributeReads(const XmlElement& element) : _element(&element), _outer(t_innermost) {
  t_innermost = this;
}

XmlAttributeReads::~XmlAttributeReads() {
  t_innermost = _outer;
}

void XmlAttributeReads::Note(const XmlElement& element, const std::wstring& name) {
  for (XmlAttributeReads* watch = t_innermost; watch; watch = watch->_outer) {
    if (watch->_element == &element) watch->_names.insert(name);
  }
}

}  // namespace LLF
