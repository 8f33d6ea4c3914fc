#pragma once
// Element and attribute names as the reader keeps them: each name once, in
// a pool shared by every document and never freed, so that a name is a
// pointer that elements and attributes copy freely and that stays valid
// whatever happens to the document it was read with. The pool takes names
// until it holds kMaxNames of them or kMaxChars characters in all; past
// that the reader gives elements and attributes names of their own.
//
// A table serves one document's readings and finds the names it has met
// without a lock. The reader's names are ASCII, given as bytes or wide
// characters; bytes are given in text of which at least 16 bytes from the
// name's start on may be read (the reader pads its copy of the text).
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace LLF {

// For a name of n bytes (up to 16), the masks of two words loaded from it
// that keep its bytes in memory (the low ones on a little-endian machine).
struct XmlNameMasks {
  uint64_t at[17][2] = {};
};
inline constexpr XmlNameMasks kNameKeep = [] {
  XmlNameMasks m;
  const auto keep = [](size_t bytes) -> uint64_t {
    if (bytes >= 8) return ~uint64_t(0);
    if (bytes == 0) return 0;
    if (std::endian::native == std::endian::little) return (uint64_t(1) << (8 * bytes)) - 1;
    return ~(~uint64_t(0) >> (8 * bytes));
  };
  for (size_t n = 0; n <= 16; ++n) {
    m.at[n][0] = keep(n);
    m.at[n][1] = keep(n > 8 ? n - 8 : 0);
  }
  return m;
}();

class XmlNameTable {
 public:
  static constexpr size_t kMaxNames = 1 << 16;
  static constexpr size_t kMaxChars = 1 << 20;

  XmlNameTable() = default;
  // The table only speeds up finding names: a copy starts empty.
  XmlNameTable(const XmlNameTable&) {}
  XmlNameTable& operator=(const XmlNameTable&) { return *this; }

  struct Pattern;

  // The pooled copy of the name [begin, end), or null when the pool is full.
  template <class Char>
  const std::wstring* Get(const Char* begin, const Char* end) {
    const Entry* e = Find(begin, end);
    return e ? e->name : nullptr;
  }
  // As Get, for the name of an element, with the patterns of tags of that
  // kind (a row of kRow, see Pattern): each kind has its own while a
  // document has no more than kKinds of them; past that, kinds share them in
  // turn.
  template <class Char>
  const std::wstring* GetKind(const Char* begin, const Char* end, Pattern*& patterns) {
    Entry* e = Find(begin, end);
    if (!e) {
      patterns = _patterns[0];
      return nullptr;
    }
    if (!e->patterns) e->patterns = _patterns[_kinds++ % kKinds];
    patterns = e->patterns;
    return e->name;
  }

  // How an attribute of tags of one kind looked when it was last read in
  // its place: the text from the blank before its name to the quote that
  // opens its value (` name="`, at most 16 bytes), and its name. Tags of a
  // kind mostly list the same names in the same order, so the attribute
  // read last in a place is tried first, in one comparison. So too the name
  // of an element (with the character after it) that last followed an
  // element of a kind, or came first in one, with its kind's row.
  // The reader compares and learns them.
  struct Pattern {
    // The characters as bytes (zero past the end), and the masks that keep
    // as many bytes of two words; none yet: no text matches.
    uint64_t words[2] = {~uint64_t(0), ~uint64_t(0)};
    uint64_t keep[2] = {0, 0};
    size_t length = 0;  // at most 16
    const std::wstring* name = nullptr;
    Pattern* row = nullptr;  // of an element's name
  };
  // A row: the places of attributes, then the first child and the next
  // sibling of an element of the kind.
  static constexpr size_t kPlaces = 16;
  static constexpr size_t kFirstChild = kPlaces;
  static constexpr size_t kNextSibling = kPlaces + 1;
  static constexpr size_t kRow = kPlaces + 2;

 private:
  static constexpr size_t kKinds = 16;

  struct Entry;
  // The entry of the name [begin, end), added when it is new; null when the
  // pool is full.
  template <class Char>
  Entry* Find(const Char* begin, const Char* end) {
    Key key;
    key.size = static_cast<size_t>(end - begin);
    key.Load(begin);
    if (!_entries.empty()) {
      const size_t mask = _entries.size() - 1;
      for (size_t i = key.Hash() & mask; _entries[i].name; i = (i + 1) & mask) {
        Entry& e = _entries[i];
        if (e.key.Same(key) && (key.size <= 16 || Tail(e, begin, key.size))) return &e;
      }
    }
    return Add(key, begin, end);
  }

  // The length and the first sixteen characters, as bytes (zero past the
  // end of the name).
  struct Key {
    size_t size = 0;
    uint64_t words[2] = {0, 0};

    template <class Char>
    void Load(const Char* begin) {
      const size_t n = size < 16 ? size : 16;
      if (sizeof(Char) == 1) {
        std::memcpy(words, begin, 16);
        // The bytes past the name become 0.
        words[0] &= kNameKeep.at[n][0];
        words[1] &= kNameKeep.at[n][1];
      } else {
        auto* bytes = reinterpret_cast<unsigned char*>(words);
        for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<unsigned char>(begin[i]);
      }
    }
    bool Same(const Key& other) const {
      return size == other.size && words[0] == other.words[0] && words[1] == other.words[1];
    }
    size_t Hash() const {
      // The product's high half holds what every byte gave.
      const uint64_t h = (words[0] ^ (words[1] * 0x9E3779B97F4A7C15ull) ^ size) * 0xFF51AFD7ED558CCDull;
      return static_cast<size_t>(h ^ (h >> 32));
    }
  };

  struct Entry {
    const std::wstring* name = nullptr;
    Key key;
    Pattern* patterns = nullptr;  // of an element's name, once it is one
  };

  template <class Char>
  static bool Tail(const Entry& e, const Char* begin, size_t size);
  template <class Char>
  Entry* Add(const Key& key, const Char* begin, const Char* end);
  void Grow();

  std::vector<Entry> _entries;  // open addressing; a power of two in size
  size_t _used = 0;
  size_t _kinds = 0;  // element names given patterns
  Pattern _patterns[kKinds][kRow];
};

}  // namespace LLF
