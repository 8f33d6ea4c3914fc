#include "xml/XmlScanner.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

// SSE2 is part of every x86-64 processor; elsewhere, and with
// LLF_XML_PORTABLE defined (to test it), the scans go a character at a time.
#if defined(__SSE2__) && !defined(LLF_XML_PORTABLE)
#define LLF_XML_SSE2 1
#include <emmintrin.h>
#endif

#include "core/StringUtils.h"
#include "io/TextEncoding.h"
#include "xml/Lexer.h"
#include "xml/XmlDoc.h"
#include "xml/XmlText.h"

namespace LLF {

namespace {

// Character classes: the lexer's blanks, identifier characters and the
// characters that end an identifier token (blanks, delimiters, operator
// characters of the reader's table). Bytes above ASCII are kHigh (UTF-8 to
// decode); wide characters above ASCII are in no class.
enum : unsigned char {
  kBlank = 1,
  kNameStart = 2,
  kName = 4,
  kEndsName = 8,
  kHigh = 16,
};

constexpr auto kClasses = [] {
  struct Table {
    unsigned char at[256] = {};
    constexpr void Add(unsigned char c, unsigned char cls) { at[c] |= cls; }
  } t;
  for (const unsigned char c : {' ', '\t', '\r', '\n'}) t.Add(c, kBlank | kEndsName);
  for (unsigned char c = 'a'; c <= 'z'; ++c) t.Add(c, kNameStart | kName);
  for (unsigned char c = 'A'; c <= 'Z'; ++c) t.Add(c, kNameStart | kName);
  t.Add('_', kNameStart | kName);
  for (unsigned char c = '0'; c <= '9'; ++c) t.Add(c, kName);
  // The lexer's delimiters and the reader's operator characters; the end
  // of the text ends a name too.
  for (const unsigned char c : {':', ',', '"', '\'', '[', ']', '{', '}', '(', ')', ';', '.', '?', '/'}) {
    t.Add(c, kEndsName);
  }
  for (const unsigned char c : {'-', '!', '=', '<', '>'}) t.Add(c, kEndsName);
  t.Add(0, kEndsName);
  for (int c = 0x80; c < 0x100; ++c) t.Add(static_cast<unsigned char>(c), kHigh);
  return t;
}();

// The code of a character: bytes and wide characters alike compare as
// unsigned.
template <class Char>
inline auto Code(Char c) {
  return static_cast<std::make_unsigned_t<Char>>(c);
}

template <class Char>
inline unsigned Class(Char c) {
  if constexpr (sizeof(Char) == 1) {
    return kClasses.at[Code(c)];
  } else {
    return Code(c) < 128 ? kClasses.at[Code(c)] : 0u;
  }
}

template <class Char>
inline bool Is(Char c, unsigned cls) {
  return (Class(c) & cls) != 0;
}

#if LLF_XML_SSE2
// Sixteen bytes of text as lanes of one character each: bytes, or wide
// characters of four bytes.
template <class Char>
struct Lanes {
  static constexpr bool kFit = sizeof(Char) == 1 || sizeof(Char) == 4;
  static constexpr size_t kCount = 16 / sizeof(Char);
  static __m128i Load(const Char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static __m128i All(int c) {
    if constexpr (sizeof(Char) == 1) return _mm_set1_epi8(static_cast<char>(c));
    return _mm_set1_epi32(c);
  }
  // Lanes equal to any of the characters, a bit each, as many bits as a
  // lane has bytes.
  template <class... C>
  static unsigned Equal(__m128i v, C... c) {
    if constexpr (sizeof(Char) == 1) {
      return static_cast<unsigned>(_mm_movemask_epi8((_mm_cmpeq_epi8(v, All(c)) | ...)));
    } else {
      return static_cast<unsigned>(_mm_movemask_epi8((_mm_cmpeq_epi32(v, All(c)) | ...)));
    }
  }
  // The first lane whose bits are set.
  static size_t First(unsigned bits) { return static_cast<size_t>(__builtin_ctz(bits)) / sizeof(Char); }
};
#endif

// The first of a, b, c and the NUL at or after p. The text is padded:
// sixteen characters may be read from any place up to its end.
template <char a, char b, char c, class Char>
inline const Char* FindAny(const Char* p) {
#if LLF_XML_SSE2
  using L = Lanes<Char>;
  if constexpr (L::kFit) {
    for (;; p += L::kCount) {
      const unsigned hits = L::Equal(L::Load(p), a, b, c, 0);
      if (hits != 0) return p + L::First(hits);
    }
  }
#endif
  for (;; ++p) {
    const Char ch = *p;
    if (ch == Char(a) || ch == Char(b) || ch == Char(c) || ch == 0) return p;
  }
}

template <class Char>
inline const Char* SkipBlanks(const Char* p) {
  while (Is(*p, kBlank)) ++p;
  return p;
}

// SkipBlanks, sixteen bytes at a time (in the padded text), for the runs
// of line ends and indents between tags.
template <class Char>
inline const Char* SkipBlankRun(const Char* p) {
#if LLF_XML_SSE2
  using L = Lanes<Char>;
  if constexpr (L::kFit) {
    for (;; p += L::kCount) {
      const unsigned rest = ~L::Equal(L::Load(p), ' ', '\t', '\r', '\n') & 0xFFFFu;
      if (rest != 0) return p + L::First(rest);
    }
  }
#endif
  return SkipBlanks(p);
}

// Whether the size characters at a and b are the same; both lie in the
// padded text.
template <class Char>
inline bool Same(const Char* a, const Char* b, size_t size) {
  if constexpr (sizeof(Char) == 1) {
    if (size <= 16) {
      uint64_t x[2], y[2];
      std::memcpy(x, a, 16);
      std::memcpy(y, b, 16);
      return (((x[0] ^ y[0]) & kNameKeep.at[size][0]) | ((x[1] ^ y[1]) & kNameKeep.at[size][1])) == 0;
    }
  }
  return std::equal(a, a + size, b);
}

using Pattern = XmlNameTable::Pattern;

// Whether the text at p starts as the pattern says; 16 characters from p on
// may be read.
template <class Char>
inline bool Starts(const Pattern& pattern, const Char* p) {
  if constexpr (sizeof(Char) == 1) {
    uint64_t at[2];
    std::memcpy(at, p, 16);
    return (((at[0] & pattern.keep[0]) ^ pattern.words[0]) |
            ((at[1] & pattern.keep[1]) ^ pattern.words[1])) == 0;
  } else {
#if LLF_XML_SSE2
    if constexpr (sizeof(Char) == 4) {
      // Sixteen wide characters as bytes: one above ASCII becomes a byte no
      // pattern holds (above 127, or 0, which no pattern holds within its
      // length: no pattern is learnt with a NUL).
      const auto* q = reinterpret_cast<const __m128i*>(p);
      const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(_mm_loadu_si128(q), _mm_loadu_si128(q + 1)),
                                             _mm_packs_epi32(_mm_loadu_si128(q + 2), _mm_loadu_si128(q + 3)));
      const __m128i keep = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern.keep));
      const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern.words));
      return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(bytes, keep), words)) == 0xFFFF;
    }
#endif
    unsigned char bytes[16];
    std::memcpy(bytes, pattern.words, 16);
    for (size_t i = 0; i < pattern.length; ++i) {
      if (Code(p[i]) != bytes[i]) return false;
    }
    return pattern.length != 0;
  }
}

// Makes the pattern the size characters at p (at most 16, all ASCII; 16 may
// be read), naming name (and, for an element's name, its kind's row).
template <class Char>
inline void Learn(Pattern& pattern, const Char* p, size_t size, const std::wstring* name, Pattern* row) {
  unsigned char bytes[16] = {};
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(p[i]);
  std::memcpy(pattern.words, bytes, 16);
  pattern.keep[0] = kNameKeep.at[size][0];
  pattern.keep[1] = kNameKeep.at[size][1];
  pattern.length = size;
  pattern.name = name;
  pattern.row = row;
}

template <class Char>
inline const Char* SkipName(const Char* p) {
  while (Is(*p, kName)) ++p;
  return p;
}

// SkipName, sixteen bytes at a time (in the padded text).
template <class Char>
inline const Char* SkipNameFast(const Char* p) {
#if LLF_XML_SSE2
  if constexpr (sizeof(Char) == 1) {
    for (;;) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      // Signed compares: bytes above ASCII are negative and match nothing.
      const __m128i lower = _mm_or_si128(v, _mm_set1_epi8(0x20));
      const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(lower, _mm_set1_epi8('a' - 1)),
                                           _mm_cmplt_epi8(lower, _mm_set1_epi8('z' + 1)));
      const __m128i digit =
          _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('0' - 1)), _mm_cmplt_epi8(v, _mm_set1_epi8('9' + 1)));
      const __m128i name = _mm_or_si128(_mm_or_si128(letter, digit), _mm_cmpeq_epi8(v, _mm_set1_epi8('_')));
      const unsigned rest = ~static_cast<unsigned>(_mm_movemask_epi8(name)) & 0xFFFFu;
      if (rest != 0) return p + __builtin_ctz(rest);
      p += 16;
    }
  }
#endif
  return SkipName(p);
}

// The first place at or after p where the ASCII text term begins, or the
// NUL that ends the text first.
template <class Char>
const Char* Find(const Char* p, const char* term) {
  for (;; ++p) {
    if (*p == 0) return p;
    size_t i = 0;
    while (term[i] != 0 && p[i] == static_cast<Char>(term[i])) ++i;
    if (term[i] == 0) return p;
  }
}

// Wide characters of [begin, end): bytes are decoded as UTF-8.
template <class Char>
std::wstring Wide(const Char* begin, const Char* end) {
  if constexpr (sizeof(Char) == 1) {
    return Utf8Decode(begin, static_cast<size_t>(end - begin));
  } else {
    return std::wstring(begin, end);
  }
}

// The flags of raw characters of this kind.
template <class Char>
constexpr unsigned kRawKind = sizeof(Char) == 1 ? 0u : unsigned(kRawWide);

const wchar_t* const kWarning = L"Warning: XML file include incorect special symbols coding. Wrong value: ";

// The size of the tree's first chunk for length characters: records of
// elements and attributes take about one and a half bytes per character of
// a layout's text (the copy of the text has a chunk of its own).
size_t TreeSize(size_t length) {
  return length * 2;
}

}  // namespace

template <class Char>
XmlScanner<Char>::XmlScanner(const Char* text, size_t size, size_t pos, int line, XmlNameTable& names)
    : _tree(XmlTree::Create(TreeSize(size - pos))),
      _text(nullptr),
      _size(size - pos),
      _start(pos),
      _pos(0),
      _line(line),
      _linePos(0),
      _names(names) {
  try {
    // Sizes and counts of records are 32 bits.
    if (_size > UINT32_MAX) throw std::bad_alloc();
    auto* copy = static_cast<Char*>(_tree->Allocate((_size + kPad) * sizeof(Char)));
    std::memcpy(copy, text + pos, _size * sizeof(Char));
    std::fill_n(copy + _size, kPad, Char(0));
    _text = copy;
  } catch (...) {
    _tree->Release();
    throw;
  }
}

template <class Char>
int XmlScanner<Char>::LineAt(const Char* p) {
  size_t pos = static_cast<size_t>(p - _text);
  if (pos < _linePos) {  // never needed going forward; counted afresh
    _line -= static_cast<int>(std::count(_text + pos, _text + _linePos, Char('\n')));
    _linePos = pos;
  }
  // Line feeds are rare: hop from one to the next.
  const Char* const end = p;
  for (const Char* q = _text + _linePos;
       q < end && (q = std::char_traits<Char>::find(q, static_cast<size_t>(end - q), Char('\n'))); ++q) {
    ++_line;
  }
  _linePos = pos;
  return _line;
}

template <class Char>
bool XmlScanner<Char>::Expected(const wchar_t* what, const Char* at) {
  // The token the lexer reads there (after any blanks).
  const std::wstring rest = Wide(at, _text + _size);
  Lexer lexer;
  lexer.SetOperators({L"--", L"!", L"=", L"<", L">"});
  lexer.BorrowText(rest);
  const Token& token = lexer.Advance();
  const int line = LineAt(at) + lexer.GetLine();
  WriteXmlLogLine(std::wstring(L"Expected ") + what + L", found " + token.text + L". Line: " +
                  ToString(line));
  return false;
}

template <class Char>
bool XmlScanner<Char>::Fail(const wchar_t* line) {
  WriteXmlLogLine(line);
  return false;
}

template <class Char>
const Char* XmlScanner<Char>::CharEnd(const Char* p) const {
  if constexpr (sizeof(Char) == 1) {
    if (Is(*p, kHigh)) {
      // A run of bytes above ASCII decodes on its own; the first character
      // ends it only when the run gives no other.
      const Char* end = p;
      while (Is(*end, kHigh)) ++end;
      return Utf8Decode(p, static_cast<size_t>(end - p)).size() == 1 ? end : p + 1;
    }
  }
  return p + 1;
}

template <class Char>
typename XmlScanner<Char>::Outcome XmlScanner<Char>::ReadDocument(XmlElement* root) {
  // The top-level records join the root together, however reading ends.
  const Outcome outcome = ReadTopLevel();
  Collect(root, 0);
  return outcome;
}

template <class Char>
typename XmlScanner<Char>::Outcome XmlScanner<Char>::ReadTopLevel() {
  bool declared = false;
  for (;;) {
    const Char* p = SkipBlanks(_text + _pos);
    _pos = static_cast<size_t>(p - _text);
    if (*p == 0) {
      if (_pos == _size) return Outcome::kRead;
      Expected(L"TOKEN_TYPE_OP_LESS", p);  // a NUL inside the text
      return Outcome::kFailed;
    }
    const Char* second = SkipBlanks(CharEnd(p));
    if (*second == 0) {
      Fail(L"Unexpected end of file.");
      return Outcome::kFailed;
    }
    if (*p == '<' && *second == '?') {
      if (declared) {
        Fail(L"Unexpected <? sequence. Information is allowed only once at the beginning.");
        return Outcome::kFailedAndCleared;
      }
      // The declaration's content is not used.
      const Char* end = Find(second + 1, "?>");
      if (*end == 0) {
        _pos = static_cast<size_t>(end - _text);
        Fail(L"Unexpected end of file while looking for '?>'.");
        return Outcome::kFailed;
      }
      _pos = static_cast<size_t>(end + 2 - _text);
      declared = true;
    } else if (*p == '<') {
      Pattern* row;
      if (!ReadElementAt(second, 1, nullptr, row)) return Outcome::kFailedAndCleared;
    } else {
      Expected(L"TOKEN_TYPE_OP_LESS", p);  // text outside any element
      return Outcome::kFailed;
    }
  }
}

template <class Char>
bool XmlScanner<Char>::ReadElement(XmlElement* parent) {
  const Char* p = SkipBlanks(_text + _pos);
  if (*p != '<') return Expected(L"TOKEN_TYPE_OP_LESS", p);
  const size_t mark = _pending.size();
  Pattern* row;
  const bool read = ReadElementAt(SkipBlanks(p + 1), 1, nullptr, row);
  Collect(parent, mark);
  return read;
}

template <class Char>
const typename XmlScanner<Char>::Record* XmlScanner<Char>::Store(size_t mark) {
  const size_t count = _pending.size() - mark;
  auto* records = static_cast<Record*>(_tree->Allocate(count * sizeof(Record)));
  std::memcpy(static_cast<void*>(records), _pending.data() + mark, count * sizeof(Record));
  _pending.resize(mark);
  return records;
}

template <class Char>
void XmlScanner<Char>::Collect(XmlElement* parent, size_t mark) {
  const size_t count = _pending.size() - mark;
  if (count == 0) return;
  parent->AdoptRecords(Store(mark), count, _tree);
}

template <class Char>
typename XmlScanner<Char>::ReadName XmlScanner<Char>::OwnName(const Char* begin, const Char* end) {
  const size_t size = static_cast<size_t>(end - begin);
  auto* view =
      static_cast<std::wstring_view*>(_tree->Allocate(sizeof(std::wstring_view) + size * sizeof(wchar_t)));
  auto* chars = reinterpret_cast<wchar_t*>(view + 1);
  std::copy(begin, end, chars);  // ASCII
  return ReadName::Of(new (view) std::wstring_view(chars, size));
}

template <class Char>
bool XmlScanner<Char>::ReadElementAt(const Char* name, int depth, Pattern* predicted, Pattern*& row) {
  row = nullptr;
  const std::wstring* interned = nullptr;
  const Char* nameEnd;
  // The name and the character after it, as last time in this place.
  if (predicted && Starts(*predicted, name)) {
    interned = predicted->name;
    row = predicted->row;
    nameEnd = name + predicted->length - 1;
  }
  if (!interned) {
    if (*name == '!') return ReadComment(name, SkipBlanks(name + 1));
    if (!Is(*name, kNameStart)) return Expected(L"TOKEN_TYPE_IDENT", name);
    nameEnd = SkipNameFast(name + 1);
    if (!Is(*nameEnd, kEndsName))
      return Expected(L"TOKEN_TYPE_IDENT", name);  // a name run into another character
    interned = _names.GetKind(name, nameEnd, row);
    const size_t length = static_cast<size_t>(nameEnd - name) + 1;
    if (predicted && interned && length <= 16 && *nameEnd != 0) {
      Learn(*predicted, name, length, interned, row);
    }
  }
  if (depth > XmlDoc::kMaxDepth) {
    WriteXmlLogLine(L"Elements nested deeper than " + ToString(XmlDoc::kMaxDepth) + L" levels. Line: " +
                    ToString(LineAt(nameEnd)));
    return false;
  }
  const size_t index = _pending.size();
  // Past the pool's limits the name's wide characters go into the tree.
  _pending.emplace_back().name = interned ? ReadName::Of(interned) : OwnName(name, nameEnd);
  const Char* q = nameEnd;
  bool empty = false;
  if (!ReadAttributes(index, row, q, empty)) return false;
  if (empty) {
    _pos = static_cast<size_t>(q - _text);
    return true;
  }
  return ReadContent(Open{index, name, nameEnd, row, depth}, q);
}

template <class Char>
bool XmlScanner<Char>::ReadComment(const Char* open, const Char* dashes) {
  if (dashes[0] != '-' || dashes[1] != '-') return Expected(L"TOKEN_TYPE_OP_DEC", open + 1);
  const Char* const begin = dashes + 2;
  const Char* p = begin;
  for (;; ++p) {
    p = FindAny<'-', '-', '-'>(p);
    if (*p == 0) {
      _pos = static_cast<size_t>(p - _text);
      return Fail(L"Unexpected end of file.");
    }
    if (p[1] == '-' && p[2] == '>') break;
  }
  Record& record = _pending.emplace_back();
  record.comment = true;
  if (p != begin) {  // kept raw: no references
    record.text = begin;
    record.textSize = static_cast<uint32_t>(p - begin);
    record.textFlags = kRawKind<Char>;
  }
  _pos = static_cast<size_t>(p + 3 - _text);
  return true;
}

template <class Char>
void XmlScanner<Char>::CheckReferences(const Char* begin, const Char* end, unsigned flags) {
  // An '&' with no ';' after it: as the last '&' goes, so go all.
  for (const Char* p = end; p != begin;) {
    const Char c = *--p;
    if (c == ';') return;
    if (c == '&') break;
  }
  std::wstring text;
  AppendRawText(text, begin, static_cast<size_t>(end - begin), flags & ~unsigned(kRawReferences));
  WriteXmlLogLine(kWarning + text);
}

template <class Char>
bool XmlScanner<Char>::ReadAttributes(size_t index, Pattern* patterns, const Char*& at, bool& empty) {
  // The records go straight into the top of the tree, which nothing else
  // takes from until the tag ends; a name the pool did not take goes in
  // after them.
  constexpr size_t kFirstRoom = 16;
  auto* records = reinterpret_cast<Compact*>(_tree->Top(kFirstRoom * sizeof(Compact)));
  const char* limit = _tree->End();
  size_t count = 0;
  _unusual.clear();
  const Char* p = at;
  for (;;) {
    const std::wstring* interned = nullptr;
    const Char* value;
    // Most attributes stand as the one read last in their place.
    if (count < XmlNameTable::kPlaces && Starts(patterns[count], p)) {
      interned = patterns[count].name;
      value = p + patterns[count].length;
    }
    if (!interned) {
      const Char* const blank = p;
      p = SkipBlanks(p);
      if (!Is(*p, kNameStart)) {
        if (*p == '/') {
          const Char* const close = SkipBlanks(p + 1);
          if (*close != '>') return Expected(L"XML_TOKEN_TYPE_OP_GREATER", p + 1);
          p = close + 1;
          empty = true;
          break;
        }
        if (*p == '>') {
          ++p;
          break;
        }
        return Expected(L"TOKEN_TYPE_IDENT", p);
      }
      const Char* const name = p;
      const Char* const nameEnd = SkipNameFast(name + 1);
      if (*nameEnd != '=' && !Is(*nameEnd, kEndsName)) return Expected(L"TOKEN_TYPE_IDENT", name);
      const Char* const assign = *nameEnd == '=' ? nameEnd : SkipBlanks(nameEnd);
      if (*assign != '=') return Expected(L"XML_TOKEN_TYPE_OP_ASSIGN", nameEnd);
      const Char* const quote = assign[1] == '"' ? assign + 1 : SkipBlanks(assign + 1);
      if (*quote != '"') return Expected(L"TOKEN_TYPE_STRING", assign + 1);
      value = quote + 1;
      interned = _names.Get(name, nameEnd);
      if (!interned) [[unlikely]] {
        _unusual.push_back(Unusual{count, name, nameEnd});
      } else {
        // One blank, the name, '=' and the quote: the next tag of this kind
        // is tried for the same.
        const size_t length = static_cast<size_t>(value - blank);
        if (count < XmlNameTable::kPlaces && name == blank + 1 && length <= 16) {
          Learn(patterns[count], blank, length, interned, nullptr);
        }
      }
    }
    // The value runs to the closing quote; a backslash keeps the next
    // character, whatever it is, in the value.
    bool references = false;
    const Char* q = FindAny<'"', '\\', '&'>(value);
    while (*q != '"') {
      if (*q == '\\') ++q;
      if (*q == 0) return Expected(L"TOKEN_TYPE_STRING", value - 1);  // no closing quote
      references |= *q == '&';
      q = FindAny<'"', '\\', '&'>(q + 1);
    }
    if (reinterpret_cast<const char*>(records + count + 1) > limit) {
      records = reinterpret_cast<Compact*>(_tree->Grow(count * sizeof(Compact), count * sizeof(Compact)));
      limit = _tree->End();
    }
    Compact& r = records[count++];
    r.name = ReadName::Of(interned);
    r.value = value;
    r.valueSize = static_cast<uint32_t>(q - value);  // the text's size is 32 bits
    r.flags = kRawKind<Char> | (references ? kRawReferences : 0u);
    // The warning of a bad reference comes as the value is read, before
    // any failure later in the tag.
    if (references) CheckReferences(value, q, r.flags);
    p = q + 1;
  }
  at = p;
  if (count == 0) return true;
  _tree->Take(reinterpret_cast<char*>(records + count));
  for (const Unusual& u : _unusual) records[u.index].name = OwnName(u.name, u.nameEnd);
  Record& owner = _pending[index];
  owner.attributes = records;
  owner.attributeCount = static_cast<uint32_t>(count);
  return true;
}

template <class Char>
bool XmlScanner<Char>::ReadContent(const Open& open, const Char* p) {
  // The children wait on the stack of pending records and join the element
  // together, in one array, however reading ends.
  const size_t mark = _pending.size();
  const bool read = ReadContentAt(open, p);
  const size_t count = _pending.size() - mark;
  if (count) {
    const Record* children = Store(mark);
    _pending[open.index].children = children;
    _pending[open.index].childCount = static_cast<uint32_t>(count);
  }
  return read;
}

template <class Char>
bool XmlScanner<Char>::ReadContentAt(const Open& open, const Char* p) {
  // Text before the first child, then children and comments. A child's
  // name is tried first as the one that came first in the last element of
  // this kind, then as the one that followed the last child's kind.
  bool childSeen = false;
  Pattern* predicted = &open.row[XmlNameTable::kFirstChild];
  for (;;) {
    const Char* const first = SkipBlankRun(p);
    const Char* const second = *first == 0 ? first : SkipBlanks(CharEnd(first));
    if (*second == 0) {
      _pos = static_cast<size_t>(second - _text);
      return Fail(L"Unexpected end of file.");
    }
    if (*first == '<') {
      if (*second == '/') return ReadEndTag(open, second);
      Pattern* row;
      if (!ReadElementAt(second, open.depth + 1, predicted, row)) return false;
      if (row) predicted = &row[XmlNameTable::kNextSibling];
      p = _text + _pos;
      childSeen = true;
    } else if (childSeen) {
      return Expected(L"XML_TOKEN_TYPE_OP_LESS", p);  // text after a child
    } else {
      // From the place on, so blanks before and after the text are kept;
      // up to the next '<' (or the end).
      bool references = false;
      const Char* q = FindAny<'<', '&', '&'>(p);
      while (*q == '&') {
        references = true;
        q = FindAny<'<', '&', '&'>(q + 1);
      }
      Record& record = _pending[open.index];
      record.text = p;
      record.textSize = static_cast<uint32_t>(q - p);  // the text's size is 32 bits
      record.textFlags = static_cast<uint8_t>(kRawKind<Char> | (references ? kRawReferences : 0u));
      if (references) CheckReferences(p, q, record.textFlags);
      p = q;
    }
  }
}

template <class Char>
bool XmlScanner<Char>::ReadEndTag(const Open& open, const Char* slash) {
  const size_t length = static_cast<size_t>(open.nameEnd - open.name);
  // Mostly "</name>" right after the slash.
  if (length < static_cast<size_t>(_text + _size - slash) && slash[1 + length] == '>' &&
      Same(slash + 1, open.name, length)) {
    _pos = static_cast<size_t>(slash + 2 + length - _text);
    return true;
  }
  const Char* const name = SkipBlanks(slash + 1);
  if (!Is(*name, kNameStart)) return Expected(L"TOKEN_TYPE_IDENT", name);
  const Char* const nameEnd = SkipNameFast(name + 1);
  if (!Is(*nameEnd, kEndsName)) return Expected(L"TOKEN_TYPE_IDENT", name);
  // The start tag's name, as it stands in the text.
  if (static_cast<size_t>(nameEnd - name) != length || !std::equal(name, nameEnd, open.name)) {
    WriteXmlLogLine(L"Expected identifier " + std::wstring(_pending[open.index].name.View()) + L", found " +
                    Wide(name, nameEnd) + L". Line: " + ToString(LineAt(nameEnd)));
    return false;
  }
  const Char* const close = SkipBlanks(nameEnd);
  if (*close != '>') return Expected(L"XML_TOKEN_TYPE_OP_GREATER", nameEnd);
  _pos = static_cast<size_t>(close + 1 - _text);
  return true;
}

template class XmlScanner<char>;
template class XmlScanner<wchar_t>;

}  // namespace LLF
