/*
 * Keeps an attribute's name and value either as strings of its own or as views: an interned name
 * pointer, and characters it does not own. The XmlLazy flags mark which part still waits to be
 * copied. GetName and GetValue make the copy on first call, while GetNameView and GetValueView
 * read whichever form stands. Copying and moving turn a viewed value into an own string, and every
 * value setter drops the view through SetOwnValue, so only the reader's constructor and the
 * constructor taking characters leave a value viewed. Typed getters parse GetValue on each call.
 */
#include "xml/XmlAttribute.h"

#include <algorithm>

#include "core/StringUtils.h"
#include "xml/XmlText.h"

namespace LLF {

namespace {

// Quadruples need at least three commas; with fewer they read as zeros.
bool HasThreeCommas(const std::wstring& s) {
  return std::count(s.begin(), s.end(), L',') >= 3;
}

// The value read in the text form of T (zero when it holds none).
template <class T>
T Parsed(const std::wstring& text) {
  T value{};
  FromString(text, value);
  return value;
}

}  // namespace

// An interned name is shared, and the own string stays empty until GetName copies it. The value is
// always copied out of the view, so the copy owns its characters and needs nothing of other's
// element.
XmlAttribute::XmlAttribute(const XmlAttribute& other)
    : Object(other),
      _name(other._internedName ? std::wstring() : other._name),
      _value(other.GetValueView()),
      _internedName(other._internedName) {
  _nameCopy.Set(_internedName != nullptr);
}

// Unlike the copy constructor, the value stays a view of the caller's characters, which must
// outlive this attribute. The element's list places these in its own block.
XmlAttribute::XmlAttribute(const XmlAttribute& other, const wchar_t* value, size_t size)
    : Object(other),
      _name(other._internedName ? std::wstring() : other._name),
      _internedName(other._internedName),
      _viewData(value),
      _viewSize(size) {
  _nameCopy.Set(_internedName != nullptr);
  _valueCopy.Set(true);
}

XmlAttribute& XmlAttribute::operator=(const XmlAttribute& other) {
  // The temporary already owns its value, so the move assignment leaves nothing viewed in this
  // attribute.
  if (this != &other) *this = XmlAttribute(other);
  return *this;
}

// A viewed value is copied: the characters belong to the other attribute's
// element, which this one may outlive.
XmlAttribute::XmlAttribute(XmlAttribute&& other) noexcept
    : Object(other),
      _name(other._internedName ? std::wstring() : std::move(other._name)),
      _value(other._valueCopy.Waiting() ? std::wstring(other.GetValueView()) : std::move(other._value)),
      _internedName(other._internedName) {
  _nameCopy.Set(_internedName != nullptr);
}

XmlAttribute& XmlAttribute::operator=(XmlAttribute&& other) noexcept {
  if (this != &other) {
    _internedName = other._internedName;
    _name = _internedName ? std::wstring() : std::move(other._name);
    _nameCopy.Set(_internedName != nullptr);
    if (other._valueCopy.Waiting()) {
      _value.assign(other.GetValueView());
    } else {
      _value = std::move(other._value);
    }
    // The view is cleared in every case because the value now lives in _value. A wait flag left
    // set would make GetValueView read the old characters.
    _viewData = nullptr;
    _viewSize = 0;
    _valueCopy.Set(false);
  }
  return *this;
}

const std::wstring& XmlAttribute::GetName() const {
  // Copies only while the name copy waits. After that _name holds the text, and a later SetName
  // writes into the same string, so a returned reference follows a rename.
  _nameCopy.Make([this] { _name.assign(*_internedName); });
  return _name;
}

const std::wstring& XmlAttribute::GetValue() const {
  // Decodes nothing: the viewed characters are copied as they stand, once. A reference returned
  // here then follows SetOwnValue, which assigns into the same string.
  _valueCopy.Make([this] { _value.assign(_viewData, _viewSize); });
  return _value;
}

// A new name is always own: the interned pointer is dropped and the wait cleared, so GetNameView
// now reads _name.
void XmlAttribute::SetName(const std::wstring& name) {
  _name = name;
  _internedName = nullptr;
  _nameCopy.Set(false);
}

// Every typed setter ends here, so a value once set never views the element's block again.
void XmlAttribute::SetOwnValue(std::wstring&& value) {
  _value = std::move(value);
  _viewData = nullptr;
  _viewSize = 0;
  _valueCopy.Set(false);
}

// Uses the views, so dumping never makes the attribute copy its name or value.
std::wstring XmlAttribute::Dump() const {
  std::wstring out(GetNameView());
  out += L"=\"";
  AppendEscapedText(out, GetValueView());
  out.push_back(L'"');
  return out;
}

int XmlAttribute::GetInt() const {
  return FromString(GetValue());
}

double XmlAttribute::GetDouble() const {
  return Parsed<double>(GetValue());
}

float XmlAttribute::GetFloat() const {
  return StrToFloat(GetValue());
}

bool XmlAttribute::GetBool() const {
  return StrIsTrue(GetValue());
}

Point XmlAttribute::GetIntPair() const {
  return Parsed<Point>(GetValue());
}

Vector2 XmlAttribute::GetFloatPair() const {
  return Parsed<Vector2>(GetValue());
}

Color XmlAttribute::GetColor() const {
  const std::wstring& value = GetValue();
  int parts[4] = {0, 0, 0, 255};
  size_t start = 0;
  int count = 0;
  // Example: "10,20,30" reads three parts, and at the third no comma follows, so count becomes 3
  // and alpha keeps 255. A fifth number is never read, since the loop stops at count 4.
  for (; count < 4; ++count) {
    const size_t comma = value.find(L',', start);
    const std::wstring part =
        value.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start);
    // An empty alpha keeps its 255; any other part reads as 0 without digits.
    if (count < 3 || !part.empty()) FromString(part, parts[count]);
    if (comma == std::wstring::npos) {
      ++count;
      break;
    }
    start = comma + 1;
  }
  // Example: "5,6" breaks with count 2, giving opaque black whatever the parts held.
  if (count < 3) return Color(0, 0, 0, 255);
  // Keeps the low byte only: 300 & 0xFF gives 44, and -1 gives 255.
  auto low = [](int v) { return static_cast<uint8_t>(v & 0xFF); };
  return Color(low(parts[0]), low(parts[1]), low(parts[2]), low(parts[3]));
}

Rect XmlAttribute::GetInt4() const {
  return HasThreeCommas(GetValue()) ? Parsed<Rect>(GetValue()) : Rect();
}

RectF XmlAttribute::GetFloat4() const {
  return HasThreeCommas(GetValue()) ? Parsed<RectF>(GetValue()) : RectF();
}

void XmlAttribute::SetFloat4(const RectF& value) {
  SetOwnValue(ToString(value));
}

void XmlAttribute::SetInt4(const Rect& value) {
  SetOwnValue(ToString(value));
}

void XmlAttribute::SetColor(const Color& value) {
  SetOwnValue(ToString(value));
}

void XmlAttribute::SetFloatPair(const Vector2& value) {
  SetOwnValue(ToString(value));
}

void XmlAttribute::SetIntPair(const Point& value) {
  SetOwnValue(ToString(value));
}

void XmlAttribute::SetBool(bool value) {
  SetOwnValue(BoolToStr(value));
}

void XmlAttribute::SetFloat(float value) {
  SetOwnValue(ToString(value));
}

void XmlAttribute::SetDouble(double value) {
  SetOwnValue(ToString(value));
}

void XmlAttribute::SetInt(int value) {
  SetOwnValue(ToString(value));
}

}  // namespace LLF
