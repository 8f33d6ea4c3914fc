/*
 * Holds an element tree that may still be in its read form. A reading's records (names, raw
 * values, raw text, child records) stay in a shared XmlTree and become strings, attribute objects
 * and child elements only when asked for. An element that keeps any raw text, attribute records or
 * child records holds that tree. The attribute list moves through three forms: shared records,
 * attributes placed in one block with their values, and a vector of owners, reached on the first
 * change. Copies share a reading's records and hold its tree, while moves take them. Release lets
 * the reading go last, after everything that may point into it.
 */
#include "xml/XmlElement.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "core/StringUtils.h"
#include "xml/XmlAttributeReads.h"
#include "xml/XmlText.h"

namespace LLF {

namespace {

// The attribute and child lists share their handling: owned entries,
// range-checked indexes and a cursor for first/next walks. These give both
// lists one form.
using ChildList = std::vector<std::unique_ptr<XmlElement>>;

size_t Count(const ChildList& list) {
  return list.size();
}
XmlElement* At(const ChildList& list, size_t i) {
  return list[i].get();
}
void Insert(ChildList& list, size_t i, std::unique_ptr<XmlElement> entry) {
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(i), std::move(entry));
}
void Erase(ChildList& list, size_t i) {
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}

// The same four operations for the attribute list, which has methods of its own. For the child
// vector, overload resolution prefers the non-template forms above.
template <class L>
size_t Count(const L& list) {
  return list.Size();
}
template <class L>
auto At(const L& list, size_t i) {
  return list.At(i);
}
template <class L, class P>
void Insert(L& list, size_t i, P entry) {
  list.Insert(i, std::move(entry));
}
template <class L>
void Erase(L& list, size_t i) {
  list.Erase(i);
}

template <class L>
bool InRange(const L& list, int index) {
  // A negative index, or one at or past the end, is out of range. The cast happens only after the
  // sign check.
  return index >= 0 && static_cast<size_t>(index) < Count(list);
}

template <class L>
auto EntryAt(const L& list, int index) {
  // Gives a null of the entry type for any out-of-range index; callers pass -1 to get that typed
  // null.
  return InRange(list, index) ? At(list, static_cast<size_t>(index)) : nullptr;
}

// Inserts before index when it is in range, else appends.
template <class L, class P>
auto InsertAt(L& list, P entry, int index) {
  // The raw pointer is taken before the move, since entry is empty afterwards. Example: with 3
  // entries, index 1 inserts before the second, while index 3 or -1 appends at position 3.
  auto* raw = entry.get();
  Insert(list, InRange(list, index) ? static_cast<size_t>(index) : Count(list), std::move(entry));
  return raw;
}

template <class L>
auto First(const L& list, unsigned& cursor) {
  // Resets the cursor even on an empty list, where the result is null.
  cursor = 0;
  return EntryAt(list, 0);
}

// The next entry, or null at the end with the cursor left on the last one.
template <class L>
auto Next(const L& list, unsigned& cursor) {
  // Example: with 3 entries and the cursor on 2, 2 + 1 >= 3 gives null and the cursor stays on 2.
  // On an empty list, cursor 0 gives null too.
  if (static_cast<size_t>(cursor) + 1 >= Count(list)) return EntryAt(list, -1);
  return At(list, ++cursor);
}

template <class L>
bool EraseAt(L& list, int index) {
  // An out-of-range index changes nothing and reports false.
  if (!InRange(list, index)) return false;
  Erase(list, static_cast<size_t>(index));
  return true;
}

// The name of an entry, without making an attribute copy its shared name.
std::wstring_view NameOf(const XmlAttribute& attribute) {
  return attribute.GetNameView();
}
std::wstring_view NameOf(const XmlElement& element) {
  return element.GetName();
}

// Deletes the first entry with that name; true whether or not there was one.
template <class L>
bool EraseFirstNamed(L& list, const std::wstring& name) {
  // Compares exact text; later entries with the same name stay.
  for (size_t i = 0; i < Count(list); ++i) {
    if (NameOf(*At(list, i)) == name) {
      Erase(list, i);
      break;
    }
  }
  return true;
}

template <class L>
auto FindNamed(const L& list, const std::wstring& name) {
  // The first match in list order wins, so a duplicate after it is never returned here.
  for (size_t i = 0; i < Count(list); ++i) {
    if (NameOf(*At(list, i)) == name) return EntryAt(list, static_cast<int>(i));
  }
  return EntryAt(list, -1);
}

// A comment's text with every "-->" broken by a blank, so the comment ends
// where it should when read back.
void AppendCommentText(std::wstring& out, const std::wstring& text) {
  size_t start = 0;
  // Example: "a-->b" finds the match at 1, then appends "a--", a blank and ">b", giving "a-- >b".
  // Restarting two past the hit keeps the '>' for the next append, so "-->-->" becomes "-- >-- >".
  for (size_t hit; (hit = text.find(L"-->", start)) != std::wstring::npos; start = hit + 2) {
    out.append(text, start, hit + 2 - start);
    out.push_back(L' ');
  }
  out.append(text, start, std::wstring::npos);
}

// The text form of a typed value.
template <class T>
std::wstring ValueText(const T& value) {
  return ToString(value);
}
std::wstring ValueText(bool value) {
  return BoolToStr(value);
}
// A null pointer gives empty text rather than building a string from null.
std::wstring ValueText(const wchar_t* value) {
  return value ? value : L"";
}

// Freeing a large tree hands the C library's allocator a great many small
// blocks. glibc keeps them unmerged until a later request for a large block
// merges them all in one pass, long after they have left the cache; after a
// big document that pass costs more than reading the document did. Asking
// for a large block after every few thousand freed blocks has them merged
// while they are still in cache (on a 10 MB document this halves the time
// to free it). With any other allocator it costs one small allocation now
// and then.
void NoteFreedBlocks(size_t count) {
  constexpr size_t kMergeEvery = 2048;
  constexpr size_t kLargeRequest = 2048;  // above glibc's small-block sizes
  // Counts per thread across calls. Example: calls with 1500 and then 700 blocks reach 2200 at the
  // second; one large block is asked for and given back, and the count restarts at 0.
  thread_local size_t pending = 0;
  pending += count;
  if (pending < kMergeEvery) return;
  pending = 0;
  void* volatile block = std::malloc(kLargeRequest);  // volatile: the pair must not be optimised away
  std::free(block);
}

}  // namespace

namespace {

// Names shared by every element that has them; made on first use, so that
// an element made before them still finds them.
const std::wstring* NoName() {
  static const std::wstring name = L"NoName";
  return &name;
}
const std::wstring* CommentName() {
  static const std::wstring name = L"COMMENT";
  return &name;
}

}  // namespace

// Starts on the shared default name, which it does not own.
XmlElement::XmlElement() : _name(NoName()) {}

// An empty text allocates no string, so the element has no text of its own.
XmlElement::XmlElement(const std::wstring& name, const std::wstring& text) : _name(NoName()) {
  SetOwnName(std::wstring(name));
  if (!text.empty()) _text = std::make_unique<std::wstring>(text);
}

// The name starts on the shared default, so CopyName sees one it does not own.
XmlElement::XmlElement(const XmlElement& other) : Object(other), _name(NoName()) {
  CopyFrom(other);
}

// Static lifetime: a reference to it never dangles, whatever element hands it out.
const std::wstring& XmlElement::EmptyText() {
  static const std::wstring empty;
  return empty;
}

// An owned name is overwritten in place, so a reference already taken from the element follows a
// rename. Only the first own name allocates.
void XmlElement::SetOwnName(std::wstring&& name) {
  if (_ownsName) {
    *const_cast<std::wstring*>(_name) = std::move(name);
    return;
  }
  _name = new std::wstring(std::move(name));
  _ownsName = true;
}

// Deletes an owned name and falls back to the shared default; a shared name is never deleted here.
void XmlElement::ReleaseName() {
  if (_ownsName) delete _name;
  _ownsName = false;
  _name = NoName();
}

void XmlElement::CopyName(const XmlElement& other) {
  // A name of its own keeps its place, so that a reference to it follows.
  if (other._ownsName || _ownsName) {
    SetOwnName(std::wstring(*other._name));
  } else {
    _name = other._name;  // interned or static: shared
  }
}

// When this element owns a name, it keeps that string, copies into it and frees other's. Otherwise
// the pointer and its ownership move over and other falls back to the default, so one element owns
// the string.
void XmlElement::TakeName(XmlElement& other) {
  if (_ownsName) {
    CopyName(other);
    other.ReleaseName();
    return;
  }
  _name = std::exchange(other._name, NoName());
  _ownsName = std::exchange(other._ownsName, false);
}

void XmlElement::CopyText(const XmlElement& other) {
  // A text still as it was read is copied as it stands: the copy holds the
  // reading too.
  if (other._textWait.Waiting()) {
    // The raw pointers point into other's reading. CopyFrom holds that tree for the copy whenever
    // the text is left waiting here.
    _rawText = other._rawText;
    _rawTextSize = other._rawTextSize;
    _rawTextFlags = other._rawTextFlags;
    _textWait.Set(true);
  } else if (other._text) {
    _text = std::make_unique<std::wstring>(*other._text);
  }
}

void XmlElement::TakeText(XmlElement& other) {
  if (!_text) {
    // Taken as it stands, made or as it was read (the reading comes along).
    _text = std::move(other._text);
    _rawText = std::exchange(other._rawText, nullptr);
    _rawTextSize = std::exchange(other._rawTextSize, 0);
    _rawTextFlags = other._rawTextFlags;
    _textWait.Set(other._textWait.Take());
    return;
  }
  // This one's own text keeps its place.
  if (other._textWait.Take()) {
    _text->clear();
    AppendRawText(*_text, other._rawText, other._rawTextSize, other._rawTextFlags);
  } else {
    *_text = other._text ? std::move(*other._text) : std::wstring();
  }
  // other ends with no text of either kind, so it cannot decode the raw characters later.
  other._rawText = nullptr;
  other._text.reset();
}

// Decodes the raw text once into a new string. _text is assigned only after the string is
// complete, so a throw while decoding leaves it as it was.
void XmlElement::MakeText() const {
  _textWait.Make([this] {
    auto text = std::make_unique<std::wstring>();
    AppendRawText(*text, _rawText, _rawTextSize, _rawTextFlags);
    _text = std::move(text);
  });
}

void XmlElement::SetText(std::wstring&& text) {
  if (_textWait.Take()) _rawText = nullptr;  // the text as read is replaced
  // Kept once made, so that a reference from GetText follows the element.
  if (_text) {
    *_text = std::move(text);
  } else if (!text.empty()) {
    // An empty text with no string yet allocates nothing.
    _text = std::make_unique<std::wstring>(std::move(text));
  }
}

XmlElement& XmlElement::operator=(const XmlElement& other) {
  if (this != &other) {
    XmlElement copy(other);  // built first: other may live inside this tree
    *this = std::move(copy);
  }
  return *this;
}

// Leaves other with the default name, no text, no tree hold and nothing waiting, so its destructor
// releases nothing that now belongs to this element.
XmlElement::XmlElement(XmlElement&& other) noexcept
    : Object(other),
      _name(std::exchange(other._name, NoName())),
      _text(std::move(other._text)),
      _children(std::move(other._children)),
      _attributes(std::move(other._attributes)),
      _tree(std::exchange(other._tree, nullptr)),
      _records(std::exchange(other._records, nullptr)),
      _rawText(std::exchange(other._rawText, nullptr)),
      _rawTextSize(std::exchange(other._rawTextSize, 0)),
      _recordCount(std::exchange(other._recordCount, 0)),
      _rawTextFlags(other._rawTextFlags),
      _isComment(other._isComment),
      _ownsName(std::exchange(other._ownsName, false)) {
  _childrenWait.Set(other._childrenWait.Take());
  _textWait.Set(other._textWait.Take());
}

XmlElement& XmlElement::operator=(XmlElement&& other) noexcept {
  if (this != &other) {
    // Taken out first: other may live inside this tree, and replacing the
    // children below would free it.
    XmlElement taken(std::move(other));
    // Name and text go through TakeName and TakeText so that this element's own strings keep their
    // place for references already handed out.
    TakeName(taken);
    TakeText(taken);
    _attributes = std::move(taken._attributes);
    _children = std::move(taken._children);
    // The old attributes may have lain in the old reading: it goes last.
    XmlTree* const old = std::exchange(_tree, std::exchange(taken._tree, nullptr));
    _records = std::exchange(taken._records, nullptr);
    _recordCount = std::exchange(taken._recordCount, 0);
    _childrenWait.Set(taken._childrenWait.Take());
    if (old) old->Release();
    // The cursors restart, since they indexed the old lists.
    _attributeCursor = 0;
    _childCursor = 0;
    _isComment = taken._isComment;
  }
  return *this;
}

void XmlElement::AttributeOwner::operator()(XmlAttribute* attribute) const {
  // A block attribute's memory belongs to the block, so only its destructor runs. A separately
  // allocated one is deleted whole.
  if (inBlock) {
    attribute->XmlAttribute::~XmlAttribute();
  } else {
    delete attribute;
  }
}

XmlElement::AttributeList::AttributeList(AttributeList&& other) noexcept
    : _compact(std::exchange(other._compact, nullptr)),
      _block(std::move(other._block)),
      _owners(std::move(other._owners)),
      _inBlock(std::exchange(other._inBlock, 0)),
      _compactCount(std::exchange(other._compactCount, 0)) {
  _objects.Set(other._objects.Take());
}

XmlElement::AttributeList& XmlElement::AttributeList::operator=(AttributeList&& other) noexcept {
  if (this != &other) {
    // Clearing first destroys the old attributes, those in the old block included, before the
    // block pointer is replaced.
    Clear();
    _block = std::move(other._block);
    _inBlock = std::exchange(other._inBlock, 0);
    _owners = std::move(other._owners);
    _compact = std::exchange(other._compact, nullptr);
    _compactCount = std::exchange(other._compactCount, 0);
    _objects.Set(other._objects.Take());
  }
  return *this;
}

XmlAttribute* XmlElement::AttributeList::InBlock(size_t i) const {
  // Slot i starts i * sizeof(XmlAttribute) bytes in. std::launder is needed because the object
  // there was made by placement new in a byte array.
  return std::launder(reinterpret_cast<XmlAttribute*>(_block.get() + i * sizeof(XmlAttribute)));
}

std::wstring_view XmlElement::AttributeList::NameAt(size_t i) const {
  // While the records wait, names and values are read straight from them, so a lookup or a write
  // makes no attribute objects.
  if (!_objects.Waiting()) return At(i)->GetNameView();
  return _compact[i].name.View();
}

void XmlElement::AttributeList::AppendValue(size_t i, std::wstring& out) const {
  if (!_objects.Waiting()) {
    out += At(i)->GetValueView();
    return;
  }
  const Compact& r = _compact[i];
  // Appends the record's raw value through AppendRawText, with no string of its own in between.
  AppendRawText(out, r.value, r.valueSize, r.flags);
}

void XmlElement::AttributeList::AppendEscapedValue(size_t i, std::wstring& out) const {
  if (!_objects.Waiting()) {
    AppendEscapedText(out, At(i)->GetValueView());
    return;
  }
  const Compact& r = _compact[i];
  AppendEscapedRawText(out, r.value, r.valueSize, r.flags);
}

void XmlElement::AttributeList::MakeAttributes() const {
  _objects.Make([this] {
    // One block: the attributes, then every value as wide characters, which
    // the attributes view. Values that need more than widening are decoded
    // first, one after another (decodedSize: their sizes; npos for the
    // others).
    constexpr size_t kPlain = std::wstring::npos;
    // Up to 16 sizes fit on the stack; a longer list allocates the array.
    size_t local[16];
    std::unique_ptr<size_t[]> more;
    size_t* const decodedSize =
        _compactCount <= 16 ? local : (more.reset(new size_t[_compactCount]), more.get());
    std::wstring decoded;
    size_t chars = 0;
    // First pass: the total wide characters for the block. Example: values of 2 plain, 3 decoded
    // and 5 plain characters give decodedSize {npos, 3, npos} and chars 10.
    for (size_t i = 0; i < _compactCount; ++i) {
      const Compact& r = _compact[i];
      decodedSize[i] = kPlain;
      if (IsPlainRawText(r.value, r.valueSize, r.flags)) {
        chars += r.valueSize;
        continue;
      }
      const size_t before = decoded.size();
      AppendRawText(decoded, r.value, r.valueSize, r.flags);
      decodedSize[i] = decoded.size() - before;
      chars += decodedSize[i];
    }
    const size_t head = _compactCount * sizeof(XmlAttribute);
    // Attribute slots first, then the characters. Example: 3 attributes and 10 characters take 3 *
    // sizeof(XmlAttribute) + 10 * sizeof(wchar_t) bytes.
    std::unique_ptr<unsigned char[]> block(new unsigned char[head + chars * sizeof(wchar_t)]);
    auto* place = reinterpret_cast<wchar_t*>(block.get() + head);
    const wchar_t* next = decoded.data();
    for (size_t i = 0; i < _compactCount; ++i) {
      const Compact& r = _compact[i];
      size_t size = r.valueSize;
      // Decoded values are taken from decoded in the order the first pass appended them, with next
      // walking it alongside.
      if (decodedSize[i] != kPlain) {
        size = decodedSize[i];
        std::copy_n(next, size, place);
        next += size;
      } else if (r.flags & kRawWide) {
        std::copy_n(static_cast<const wchar_t*>(r.value), size, place);
      } else {
        // A narrow plain value is widened one byte per character.
        std::copy_n(static_cast<const unsigned char*>(r.value), size, place);
      }
      const std::wstring* interned = r.name.Interned();
      // Each attribute views its characters in the block, so the block must live as long as the
      // attributes.
      auto* attribute = new (block.get() + i * sizeof(XmlAttribute)) XmlAttribute(interned, place, size);
      try {
        // Without an interned name the attribute gets an own copy, and that allocation can throw.
        if (!interned) attribute->SetName(std::wstring(r.name.View()));
      } catch (...) {
        // Destroys the attributes made so far, slot i included, before the local block is freed by
        // the unwind. _block and _inBlock are not yet set.
        for (size_t k = 0; k <= i; ++k) {
          reinterpret_cast<XmlAttribute*>(block.get() + k * sizeof(XmlAttribute))
              ->XmlAttribute::~XmlAttribute();
        }
        throw;
      }
      place += size;
    }
    // The block is handed over only once every attribute in it is made.
    _block = std::move(block);
    _inBlock = _compactCount;
  });
}

void XmlElement::AttributeList::Share(const Compact* compact, size_t count) {
  // The records are only pointed to, never copied; whoever calls this must hold the tree they lie
  // in.
  _compact = compact;
  _compactCount = static_cast<uint32_t>(count);
  _objects.Set(true);
}

bool XmlElement::AttributeList::CopyFrom(const AttributeList& other) {
  if (other._objects.Waiting()) {
    // The records never change: the copy reads the same ones.
    Share(other._compact, other._compactCount);
    // True tells the caller that the copy reads into other's tree and must hold it.
    return true;
  }
  // The copies' values share one block, as the reader's do.
  const size_t count = other.Size();
  // An empty list gets no block and needs no tree.
  if (count == 0) return false;
  // One block sized for every value. The copies view their characters there, so nothing of other's
  // tree is needed and false is returned.
  size_t chars = 0;
  for (size_t i = 0; i < count; ++i) chars += other.At(i)->GetValueView().size();
  wchar_t* place = StartBlock(count, chars);
  for (size_t i = 0; i < count; ++i) {
    const XmlAttribute& from = *other.At(i);
    const std::wstring_view value = from.GetValueView();
    std::copy(value.begin(), value.end(), place);
    // The private constructor keeps from's name, interned or own, and views the value just copied.
    new (NextPlace()) XmlAttribute(from, place, value.size());
    Placed();
    place += value.size();
  }
  return false;
}

template <class Make>
void XmlElement::AttributeList::Append(size_t count, Make make) {
  if (count == 0) return;
  // Waiting records are made into attributes first, so the new ones go after them.
  if (_objects.Waiting()) MakeAttributes();
  // An empty list without a block gets a block of bare slots (no characters), and the new
  // attributes are built in place.
  if (!_block && Size() == 0) {
    _block.reset(new unsigned char[count * sizeof(XmlAttribute)]);
    for (; _inBlock < count; ++_inBlock) make(_block.get() + _inBlock * sizeof(XmlAttribute), _inBlock);
    return;
  }
  // The block is taken: these get memory of their own.
  List();
  // Reserved first so that emplace_back cannot reallocate. The catch then frees only memory whose
  // construction failed.
  _owners.reserve(_owners.size() + count);
  for (size_t i = 0; i < count; ++i) {
    void* place = ::operator new(sizeof(XmlAttribute));
    try {
      _owners.emplace_back(make(place, i));
    } catch (...) {
      ::operator delete(place);
      throw;
    }
  }
}

wchar_t* XmlElement::AttributeList::StartBlock(size_t count, size_t chars) {
  const size_t head = count * sizeof(XmlAttribute);
  // The returned pointer is the first character slot, just past count attribute slots.
  _block.reset(new unsigned char[head + chars * sizeof(wchar_t)]);
  return reinterpret_cast<wchar_t*>(_block.get() + head);
}

void XmlElement::AttributeList::List() {
  if (_objects.Waiting()) MakeAttributes();
  // Once the list changes, nothing reads the records any more.
  _compact = nullptr;
  _compactCount = 0;
  if (_inBlock == 0) return;
  // Block attributes become owner entries with the in-block deleter, ahead of the separate ones.
  // The block itself stays allocated, since those entries still live in it, and one extra slot is
  // kept for an Insert that follows.
  std::vector<AttributePtr> owners;
  owners.reserve(_inBlock + _owners.size() + 1);
  for (size_t i = 0; i < _inBlock; ++i) owners.emplace_back(InBlock(i), AttributeOwner{true});
  for (auto& owner : _owners) owners.push_back(std::move(owner));
  _owners = std::move(owners);
  _inBlock = 0;
}

void XmlElement::AttributeList::Insert(size_t i, AttributePtr attribute) {
  // Insert and Erase always work on the owner vector; the first change turns the other forms into
  // it.
  List();
  _owners.insert(_owners.begin() + static_cast<std::ptrdiff_t>(i), std::move(attribute));
}

void XmlElement::AttributeList::Erase(size_t i) {
  List();
  _owners.erase(_owners.begin() + static_cast<std::ptrdiff_t>(i));
}

void XmlElement::AttributeList::Clear() {
  // Owners go first so that entries living in the block are destroyed while it is still allocated.
  // Then come the attributes still in the block, then the block itself.
  _owners.clear();
  for (size_t i = 0; i < _inBlock; ++i) InBlock(i)->XmlAttribute::~XmlAttribute();
  _inBlock = 0;
  _block.reset();
  _compact = nullptr;
  _compactCount = 0;
  _objects.Set(false);
}

void XmlElement::CopyFrom(const XmlElement& other) {
  CopyName(other);
  CopyText(other);
  // A copied comment stays a comment; otherwise it would be written back as
  // an element named COMMENT.
  _isComment = other._isComment;
  // inTree gathers whether any part of the copy points into other's reading: shared attribute
  // records or a text still raw.
  bool inTree = _attributes.CopyFrom(other._attributes) || _textWait.Waiting();
  if (other._childrenWait.Waiting()) {
    // Records never change: the copy reads the same ones.
    _records = other._records;
    _recordCount = other._recordCount;
    _childrenWait.Set(true);
    inTree = true;
  } else {
    const auto& children = other.Children();
    _children.reserve(children.size());
    // Children already made are copied one by one, each through the copy constructor, down the
    // whole subtree.
    for (const auto& c : children) _children.push_back(std::make_unique<XmlElement>(*c));
  }
  // The tree is held once for all shared parts; with none, no hold is taken.
  if (inTree) HoldTree(other._tree);
}

void XmlElement::TakeRecord(const Record& record, XmlTree* tree) {
  // A comment takes the shared COMMENT name, so it never owns one.
  if (record.comment) {
    _isComment = true;
    _name = CommentName();
  } else if (const std::wstring* interned = record.name.Interned()) {
    _name = interned;
  } else {
    SetOwnName(std::wstring(record.name.View()));
  }
  if (record.text) {
    _rawText = record.text;
    _rawTextSize = record.textSize;
    _rawTextFlags = record.textFlags;
    _textWait.Set(true);
  }
  if (record.attributeCount) _attributes.Share(record.attributes, record.attributeCount);
  if (record.childCount) {
    _records = record.children;
    _recordCount = record.childCount;
    _childrenWait.Set(true);
  }
  // The tree is held only when some part still points into it, so an element with only a name does
  // not keep the reading alive.
  if (record.text || record.attributeCount || record.childCount) HoldTree(tree);
}

void XmlElement::AdoptRecords(const Record* records, size_t count, XmlTree* tree) {
  if (count == 0) return;
  // Records are adopted lazily only when the element has no children in either form and holds no
  // other tree, since it points into one reading at most. Example: an empty element adopting 5
  // records keeps them waiting, while one with a made child ends with 6 made children.
  if (!_childrenWait.Waiting() && _children.empty() && (!_tree || _tree == tree)) {
    _records = records;
    _recordCount = static_cast<uint32_t>(count);
    _childrenWait.Set(true);
    HoldTree(tree);
    return;
  }
  Children();
  AppendMade(records, count, tree);
}

// Const because MakeChildren calls it from const code; the child vector is changed as a mutable
// member.
void XmlElement::AppendMade(const Record* records, size_t count, XmlTree* tree) const {
  _children.reserve(_children.size() + count);
  XmlArena arena;  // siblings share chunks
  for (size_t i = 0; i < count; ++i) {
    std::unique_ptr<XmlElement> child(new (arena) XmlElement);
    child->TakeRecord(records[i], tree);
    _children.push_back(std::move(child));
  }
}

void XmlElement::MakeChildren() const {
  _childrenWait.Make([this] {
    // A partly made list is emptied on failure, so children are never left half made when the
    // exception goes on.
    try {
      AppendMade(_records, _recordCount, _tree);
    } catch (...) {
      _children.clear();
      throw;
    }
  });
}

void XmlElement::HoldTree(XmlTree* tree) {
  // Holding the same tree again is skipped, so the single Release in ReleaseTree balances the
  // hold.
  if (!tree || _tree == tree) return;
  tree->Hold();
  _tree = tree;
}

void XmlElement::ReleaseTree() {
  // The pointer is cleared before Release, so the element never points at a tree it no longer
  // holds.
  if (_tree) std::exchange(_tree, nullptr)->Release();
}

XmlElement::~XmlElement() {
  // No text is decoded first, since nothing will read it.
  Release(false);
  if (_ownsName) delete _name;
}

std::wstring XmlElement::Dump() const {
  return L"XmlElement: Attributes: " + ToString(GetAttributesCount()) + L" Childs: " +
         ToString(GetChildsCount());
}

// Each typed default becomes text through ValueText, and the lookup runs on that form. A found
// value is returned as read, not converted.
XmlAttribute XmlElement::GetAttribute(const std::wstring& name, const RectF& def) const {
  return GetAttribute(name, ValueText(def));
}
XmlAttribute XmlElement::GetAttribute(const std::wstring& name, const Rect& def) const {
  return GetAttribute(name, ValueText(def));
}
XmlAttribute XmlElement::GetAttribute(const std::wstring& name, const Color& def) const {
  return GetAttribute(name, ValueText(def));
}
XmlAttribute XmlElement::GetAttribute(const std::wstring& name, const Vector2& def) const {
  return GetAttribute(name, ValueText(def));
}
XmlAttribute XmlElement::GetAttribute(const std::wstring& name, const Point& def) const {
  return GetAttribute(name, ValueText(def));
}
XmlAttribute XmlElement::GetAttribute(const std::wstring& name, bool def) const {
  return GetAttribute(name, ValueText(def));
}
XmlAttribute XmlElement::GetAttribute(const std::wstring& name, float def) const {
  return GetAttribute(name, ValueText(def));
}
XmlAttribute XmlElement::GetAttribute(const std::wstring& name, int def) const {
  return GetAttribute(name, ValueText(def));
}
XmlAttribute XmlElement::GetAttribute(const std::wstring& name, double def) const {
  return GetAttribute(name, ValueText(def));
}
XmlAttribute XmlElement::GetAttribute(const std::wstring& name, const wchar_t* def) const {
  return GetAttribute(name, ValueText(def));
}
XmlAttribute XmlElement::GetAttribute(const std::wstring& name, unsigned def) const {
  return GetAttribute(name, ValueText(def));
}

XmlAttribute XmlElement::GetAttribute(const std::wstring& name, const std::wstring& def) const {
  // The lookup is noted whether or not the attribute exists.
  XmlAttributeReads::Noted(*this, name);
  // Names are compared through NameAt, so records are read without making attribute objects. The
  // value is decoded into a new string, and the returned attribute owns both parts.
  for (size_t i = 0; i < _attributes.Size(); ++i) {
    if (_attributes.NameAt(i) != name) continue;
    std::wstring value;
    _attributes.AppendValue(i, value);
    return XmlAttribute(std::wstring(name), std::move(value));
  }
  // Example: GetAttribute(L"w", 5) on an element without w gives value "5" through ValueText.
  return XmlAttribute(name, def);
}

XmlAttribute* XmlElement::GetAttribute(const std::wstring& name) {
  // Goes through the const lookup, which also notes the read.
  return const_cast<XmlAttribute*>(std::as_const(*this).GetAttribute(name));
}

const XmlAttribute* XmlElement::GetAttribute(const std::wstring& name) const {
  XmlAttributeReads::Noted(*this, name);
  return FindNamed(_attributes, name);
}

XmlAttribute* XmlElement::GetAttribute(int index) {
  return EntryAt(_attributes, index);
}

const XmlAttribute* XmlElement::GetAttribute(int index) const {
  return EntryAt(_attributes, index);
}

XmlAttribute* XmlElement::AddAttribute(const std::wstring& name, const RectF& value, int index) {
  return AddAttribute(name, ValueText(value), index);
}
XmlAttribute* XmlElement::AddAttribute(const std::wstring& name, const Rect& value, int index) {
  return AddAttribute(name, ValueText(value), index);
}
XmlAttribute* XmlElement::AddAttribute(const std::wstring& name, const Color& value, int index) {
  return AddAttribute(name, ValueText(value), index);
}
XmlAttribute* XmlElement::AddAttribute(const std::wstring& name, const Vector2& value, int index) {
  return AddAttribute(name, ValueText(value), index);
}
XmlAttribute* XmlElement::AddAttribute(const std::wstring& name, const Point& value, int index) {
  return AddAttribute(name, ValueText(value), index);
}
XmlAttribute* XmlElement::AddAttribute(const std::wstring& name, bool value, int index) {
  return AddAttribute(name, ValueText(value), index);
}
XmlAttribute* XmlElement::AddAttribute(const std::wstring& name, float value, int index) {
  return AddAttribute(name, ValueText(value), index);
}
XmlAttribute* XmlElement::AddAttribute(const std::wstring& name, int value, int index) {
  return AddAttribute(name, ValueText(value), index);
}
XmlAttribute* XmlElement::AddAttribute(const std::wstring& name, double value, int index) {
  return AddAttribute(name, ValueText(value), index);
}
XmlAttribute* XmlElement::AddAttribute(const std::wstring& name, const wchar_t* value, int index) {
  return AddAttribute(name, ValueText(value), index);
}
XmlAttribute* XmlElement::AddAttribute(const std::wstring& name, unsigned value, int index) {
  return AddAttribute(name, ValueText(value), index);
}

XmlAttribute* XmlElement::AddAttribute(const std::wstring& name, const std::wstring& value, int index) {
  return InsertAt(_attributes, AttributePtr(new XmlAttribute(name, value)), index);
}

XmlAttribute* XmlElement::AddAttribute(const XmlAttribute& attribute, int /*index*/) {
  return InsertAt(_attributes, AttributePtr(new XmlAttribute(attribute.GetName(), attribute.GetValue())), -1);
}

XmlAttribute* XmlElement::AddAttribute(const XmlAttribute* attribute, int index) {
  return attribute ? AddAttribute(*attribute, index) : nullptr;
}

XmlAttribute* XmlElement::AppendAttribute(std::wstring&& name, std::wstring&& value) {
  return InsertAt(_attributes, AttributePtr(new XmlAttribute(std::move(name), std::move(value))), -1);
}

void XmlElement::AdoptAttributes(std::vector<XmlAttribute>& list) {
  // The attributes are moved out of list, whose entries stay behind moved from.
  _attributes.Append(list.size(),
                     [&](void* place, size_t i) { return new (place) XmlAttribute(std::move(list[i])); });
}

XmlAttribute* XmlElement::GetFirstAttribute() {
  // Both walks share one cursor per element, so a new GetFirstAttribute restarts any walk in
  // progress.
  return First(_attributes, _attributeCursor);
}

XmlAttribute* XmlElement::GetNextAttribute() {
  return Next(_attributes, _attributeCursor);
}

XmlElement* XmlElement::FindChild(const std::wstring& name) {
  return const_cast<XmlElement*>(std::as_const(*this).FindChild(name));
}

const XmlElement* XmlElement::FindChild(const std::wstring& name) const {
  return FindNamed(Children(), name);
}

XmlElement* XmlElement::GetChild(int index) {
  return EntryAt(Children(), index);
}

const XmlElement* XmlElement::GetChild(int index) const {
  return EntryAt(Children(), index);
}

XmlElement* XmlElement::AddChild(const std::wstring& name, int /*index*/) {
  return InsertAt(Children(), std::make_unique<XmlElement>(name), -1);
}

XmlElement* XmlElement::AddChild(const XmlElement& element, int /*index*/) {
  return AddChild(&element, -1);
}

XmlElement* XmlElement::AddChild(const XmlElement* element, int index) {
  return element ? InsertAt(Children(), std::make_unique<XmlElement>(*element), index) : nullptr;
}

XmlElement* XmlElement::AppendChild(std::wstring&& name) {
  // Room for a few children at once: most parents have several.
  auto& children = Children();
  if (children.capacity() == 0) children.reserve(4);
  // Built with its name: the default one would be made only to be dropped.
  std::unique_ptr<XmlElement> child(new XmlElement(Named{}, std::move(name)));
  children.push_back(std::move(child));
  return children.back().get();
}

XmlElement* XmlElement::AppendComment(std::wstring&& text) {
  // Made as a named element, then SetComment clears it, drops the own name just made and switches
  // to the shared comment name.
  XmlElement* comment = AppendChild(L"COMMENT");
  comment->SetComment(std::move(text));
  return comment;
}

XmlElement* XmlElement::GetFirstChild() {
  // Uses the same per-element cursor as GetNextChild; GetChildByPath resets it on every element it
  // passes through.
  return First(Children(), _childCursor);
}

XmlElement* XmlElement::GetNextChild() {
  return Next(Children(), _childCursor);
}

bool XmlElement::RemoveChild(const std::wstring& name) {
  return EraseFirstNamed(Children(), name);
}

bool XmlElement::RemoveChild(int index) {
  return EraseAt(Children(), index);
}

bool XmlElement::RemoveAttribute(const std::wstring& name) {
  return EraseFirstNamed(_attributes, name);
}

bool XmlElement::RemoveAttribute(int index) {
  return EraseAt(_attributes, index);
}

XmlElement* XmlElement::GetChildByPath(const std::wstring& path) {
  if (path.empty()) return nullptr;
  XmlElement* current = this;
  bool failed = false;
  size_t pos = 0;
  while (pos < path.size()) {
    // Segments split at either slash. Example: "a/b\c" looks for child a, then its child b, then
    // b's child c.
    size_t end = path.find_first_of(L"\\/", pos);
    if (end == std::wstring::npos) end = path.size();
    XmlElement* found = nullptr;
    // An empty segment, as in "a//b" or a leading slash, finds nothing and fails the whole path.
    if (end > pos) {
      for (XmlElement* c = current->GetFirstChild(); c; c = current->GetNextChild()) {
        // Compares the whole name with the segment, so a name must match it exactly, not by
        // prefix.
        if (c->GetName().compare(0, std::wstring::npos, path, pos, end - pos) == 0) {
          found = c;
          break;
        }
      }
    }
    if (found) {
      current = found;
    } else {
      // Later segments are still scanned, but the result is null.
      failed = true;
    }
    // A trailing slash leaves pos at the end, so "a/" finds a.
    pos = end + 1;
  }
  return failed || current == this ? nullptr : current;
}

XmlAttribute XmlElement::GetAttribute(const std::wstring& path, const std::wstring& name, const RectF& def) {
  return GetAttribute(path, name, ValueText(def));
}
XmlAttribute XmlElement::GetAttribute(const std::wstring& path, const std::wstring& name, const Rect& def) {
  return GetAttribute(path, name, ValueText(def));
}
XmlAttribute XmlElement::GetAttribute(const std::wstring& path, const std::wstring& name, const Color& def) {
  return GetAttribute(path, name, ValueText(def));
}
XmlAttribute XmlElement::GetAttribute(const std::wstring& path, const std::wstring& name,
                                      const Vector2& def) {
  return GetAttribute(path, name, ValueText(def));
}
XmlAttribute XmlElement::GetAttribute(const std::wstring& path, const std::wstring& name, const Point& def) {
  return GetAttribute(path, name, ValueText(def));
}
XmlAttribute XmlElement::GetAttribute(const std::wstring& path, const std::wstring& name, bool def) {
  return GetAttribute(path, name, ValueText(def));
}
XmlAttribute XmlElement::GetAttribute(const std::wstring& path, const std::wstring& name, float def) {
  return GetAttribute(path, name, ValueText(def));
}
XmlAttribute XmlElement::GetAttribute(const std::wstring& path, const std::wstring& name, int def) {
  return GetAttribute(path, name, ValueText(def));
}
XmlAttribute XmlElement::GetAttribute(const std::wstring& path, const std::wstring& name, double def) {
  return GetAttribute(path, name, ValueText(def));
}
XmlAttribute XmlElement::GetAttribute(const std::wstring& path, const std::wstring& name, unsigned def) {
  return GetAttribute(path, name, ValueText(def));
}
XmlAttribute XmlElement::GetAttribute(const std::wstring& path, const std::wstring& name,
                                      const wchar_t* def) {
  return GetAttribute(path, name, ValueText(def));
}

XmlAttribute XmlElement::GetAttribute(const std::wstring& path, const std::wstring& name,
                                      const std::wstring& def) {
  XmlElement* element = GetChildByPath(path);
  // A missing element gives the default, as a missing attribute does. The read is noted only on an
  // element that was found.
  return element ? element->GetAttribute(name, def) : XmlAttribute(name, def);
}

void XmlElement::Clear() {
  Release(true);
}

void XmlElement::Release(bool keepText) {
  // Clear keeps the text: a text still raw is decoded first, because the reading it lies in may be
  // released below.
  if (keepText && _textWait.Waiting()) MakeText();
  const XmlArena::ReleaseRun run;  // a tree's pieces go back a chunk at a time
  // Counted before clearing: two blocks per attribute and one per child. Example: 3 attributes and
  // 4 children note 10.
  const size_t freed = 2 * _attributes.Size() + _children.size();  // names, values, children
  _attributes.Clear();
  // A read tree is rarely still in cache when it goes: the next children
  // are fetched while one is freed.
  constexpr size_t kAhead = 6;
  const auto fetch = [](const XmlElement* element) {
    const char* at = reinterpret_cast<const char*>(element);
    // Touches each 64-byte line of the element object; the builtin only hints and does not fault.
    for (size_t line = 0; line < sizeof(XmlElement); line += 64) __builtin_prefetch(at + line);
  };
  const size_t count = _children.size();
  // Example: with 10 children the first 6 are fetched up front, and freeing child i fetches child
  // i + 6 while i is below 4.
  for (size_t i = 0; i < count && i < kAhead; ++i) fetch(_children[i].get());
  for (size_t i = 0; i < count; ++i) {
    if (i + kAhead < count) fetch(_children[i + kAhead].get());
    _children[i].reset();
  }
  _children.clear();
  // Waiting child records are dropped without ever being made into elements.
  _records = nullptr;
  _recordCount = 0;
  _childrenWait.Set(false);
  _textWait.Set(false);
  _rawText = nullptr;
  ReleaseTree();  // after the attributes, which may lie in it
  if (freed) NoteFreedBlocks(freed);
  _attributeCursor = 0;
  _childCursor = 0;
}

void XmlElement::SetComment(const std::wstring& text) {
  SetComment(std::wstring(text));
}

void XmlElement::SetComment(std::wstring&& text) {
  // Clear drops attributes and children; the text is replaced just after.
  Clear();
  // Any own name goes, because a comment always carries the shared name.
  ReleaseName();
  _name = CommentName();
  SetText(std::move(text));
  _isComment = true;
}

std::wstring XmlElement::Serialize(const std::wstring& indent) const {
  std::wstring out;
  Serialize(indent, out);
  return out;
}

void XmlElement::Serialize(const std::wstring& indent, std::wstring& out) const {
  out += indent;
  // Only the text is written for a comment, with each "-->" inside it broken up.
  if (_isComment) {
    out += L"<!--";
    AppendCommentText(out, GetText());
    out += L"-->\r\n";
    return;
  }
  out += L'<';
  out += GetName();
  // Attributes are written through the list, which reads the records in place while they still
  // wait.
  for (size_t i = 0; i < _attributes.Size(); ++i) {
    out += L' ';
    out += _attributes.NameAt(i);
    out += L"=\"";
    _attributes.AppendEscapedValue(i, out);
    out += L'"';
  }
  const std::wstring& text = GetText();
  const auto& children = Children();
  // Example: no text and no children give <a x="1" />. Text "hi" with one child b gives <a >hi<b
  // />, a line break, then </a>.
  if (text.empty() && children.empty()) {
    out += L" />\r\n";
    return;
  }
  out += L" >";
  AppendEscapedElementText(out, text);
  if (!children.empty()) {
    // Children of an element with text follow the text directly: a line
    // break there would become part of the text when read back, and the
    // text would grow by one with every save.
    if (text.empty()) out += L"\r\n";
    // Without text, children sit on their own lines one tab deeper. With text they get no indent,
    // which would otherwise become part of the text.
    const std::wstring childIndent = text.empty() ? indent + L'\t' : std::wstring();
    for (const auto& c : children) c->Serialize(childIndent, out);
    out += indent;
  }
  out += L"</";
  out += GetName();
  out += L">\r\n";
}

}  // namespace LLF
