#pragma once
// The XML reader: reads the text straight into records of the document
// tree (see XmlElement), without tokens. Its grammar is the lexer's (see XmlDoc): names are the lexer's
// identifiers, blanks may stand wherever the lexer skips them, attribute
// values are the lexer's double-quoted strings (a backslash keeps the next
// character), and a failure names the token the lexer would find at the
// place, which the lexer itself reads there, with the number of line feeds
// before the end of that token.
//
// Char is wchar_t for wide text and char for UTF-8 bytes. The text is
// copied into the reading's memory (XmlTree) first, and names, values and
// texts stay there as they were read until they are asked for (see
// XmlElement); what the bytes give then is what their decoded text gives,
// invalid sequences as U+FFFD (Utf8Decode). The text must be followed by a
// NUL; a NUL inside it ends it, as it ends the lexer's text. A text of more
// than 4G characters is refused as too large (std::bad_alloc): the records
// hold sizes in 32 bits.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "xml/XmlElement.h"
#include "xml/XmlNameTable.h"
#include "xml/XmlTree.h"

namespace LLF {

template <class Char>
class XmlScanner {
 public:
  enum class Outcome {
    kRead,
    kFailed,            // the document keeps what was read
    kFailedAndCleared,  // the document must be cleared (a failure in an element)
  };

  // Reads text[pos...] (size characters in all), where line feeds before
  // pos are line in number.
  XmlScanner(const Char* text, size_t size, size_t pos, int line, XmlNameTable& names);
  ~XmlScanner() { _tree->Release(); }
  XmlScanner(const XmlScanner&) = delete;
  XmlScanner& operator=(const XmlScanner&) = delete;

  // The top level of a document: an optional declaration, elements and
  // comments, appended to root.
  Outcome ReadDocument(XmlElement* root);
  // One element or comment with its content, appended to parent.
  bool ReadElement(XmlElement* parent);

  // The place in the text given, and the line feeds before it.
  size_t GetPos() const { return _start + _pos; }
  int GetLine() { return LineAt(_text + _pos); }

 private:
  using Record = XmlElement::Record;
  using Compact = XmlElement::Compact;
  using ReadName = XmlElement::ReadName;

  // NULs after the copy of the text: sixteen bytes may be read from any
  // place up to its end.
  static constexpr size_t kPad = 16;

  // An attribute of the start tag being read whose name the pool did not
  // take: its wide characters go into the tree after the tag.
  struct Unusual {
    size_t index;
    const Char* name;
    const Char* nameEnd;
  };

  Outcome ReadTopLevel();
  using Pattern = XmlNameTable::Pattern;

  // The element whose content is being read: its place on the stack of
  // pending records, its name as it stands in the text (its end tag repeats
  // it), its kind's row of patterns and how deep it lies (the top level
  // being 1).
  struct Open {
    size_t index;
    const Char* name;
    const Char* nameEnd;
    Pattern* row;
    int depth;
  };

  // The element or comment whose name (or '!') is at name, after its '<',
  // nested depth levels deep; put on the stack of pending records. The
  // name is tried against predicted first, which learns it otherwise (none:
  // null); row gets the element's kind's row (null for a comment).
  bool ReadElementAt(const Char* name, int depth, Pattern* predicted, Pattern*& row);
  bool ReadComment(const Char* open, const Char* dashes);
  // The pending records from mark on, moved into the tree (the stack ends
  // at mark).
  const Record* Store(size_t mark);
  // Appends the pending records from mark on to parent's children.
  void Collect(XmlElement* parent, size_t mark);
  // From the end of the name of the element pending at index to the end of
  // its start tag, trying patterns (see XmlNameTable) first; p ends after
  // the tag; empty tells "/>" from ">".
  bool ReadAttributes(size_t index, Pattern* patterns, const Char*& p, bool& empty);
  // The content of the open element, from p to the end of its end tag.
  bool ReadContent(const Open& open, const Char* p);
  bool ReadContentAt(const Open& open, const Char* p);
  bool ReadEndTag(const Open& open, const Char* slash);
  // The end of the character at p (a UTF-8 sequence is one character).
  const Char* CharEnd(const Char* p) const;
  // A name the pool did not take, as wide characters in the tree.
  ReadName OwnName(const Char* begin, const Char* end);

  // A text or value [begin, end) that holds an '&' (flags, XmlRawFlags)
  // is checked now: one whose last '&' has no ';' after it is kept as it
  // is, with the warning logged as it is read.
  void CheckReferences(const Char* begin, const Char* end, unsigned flags);

  // Failures: one log line, false.
  bool Expected(const wchar_t* what, const Char* at);
  bool Fail(const wchar_t* line);
  int LineAt(const Char* p);

  XmlTree* const _tree;  // held until the reading ends
  const Char* _text;     // the copy of the text read, in the tree
  const size_t _size;    // characters in the copy
  const size_t _start;   // where the copy starts in the text given
  size_t _pos;           // in the copy
  int _line;             // line feeds before _linePos
  size_t _linePos;
  XmlNameTable& _names;
  std::vector<Unusual> _unusual;
  std::vector<Record> _pending;  // elements read, not yet in their parent
};

extern template class XmlScanner<char>;
extern template class XmlScanner<wchar_t>;

}  // namespace LLF
