#pragma once
// Typed attributes of an element as controls, their property mix-ins,
// particle settings and modifiers read and write them: a setting is read
// only when its attribute is there, and written only when it differs from
// the reference object's. The text forms are those of the XML model's typed
// accessors, so what is written reads back to the same value.
#include <cstdint>
#include <string>
#include <type_traits>

#include "core/StringUtils.h"
#include "math/Color.h"
#include "math/Point.h"
#include "math/Rect.h"
#include "math/RectF.h"
#include "math/Vector2.h"
#include "properties/NumberRange.h"
#include "xml/XmlAttribute.h"
#include "xml/XmlElement.h"

namespace HLF {

inline void ParseAttribute(const LLF::XmlAttribute& attribute, LLF::Color& out) {
  out = attribute.GetColor();
}
inline void ParseAttribute(const LLF::XmlAttribute& attribute, LLF::Vector2& out) {
  out = attribute.GetFloatPair();
}
inline void ParseAttribute(const LLF::XmlAttribute& attribute, LLF::Point& out) {
  out = attribute.GetIntPair();
}
inline void ParseAttribute(const LLF::XmlAttribute& attribute, LLF::Rect& out) {
  out = attribute.GetInt4();
}
inline void ParseAttribute(const LLF::XmlAttribute& attribute, LLF::RectF& out) {
  out = attribute.GetFloat4();
}
inline void ParseAttribute(const LLF::XmlAttribute& attribute, float& out) {
  out = attribute.GetFloat();
}
inline void ParseAttribute(const LLF::XmlAttribute& attribute, int& out) {
  out = attribute.GetInt();
}
// The low eight bits of the number, as colour bytes are read.
inline void ParseAttribute(const LLF::XmlAttribute& attribute, uint8_t& out) {
  out = static_cast<uint8_t>(attribute.GetInt());
}
inline void ParseAttribute(const LLF::XmlAttribute& attribute, bool& out) {
  out = attribute.GetBool();
}
inline void ParseAttribute(const LLF::XmlAttribute& attribute, std::wstring& out) {
  out = attribute.GetValue();
}

inline std::wstring AttributeText(const LLF::Color& value) {
  return LLF::ToString(value);
}
inline std::wstring AttributeText(const LLF::Vector2& value) {
  return LLF::ToString(value);
}
inline std::wstring AttributeText(const LLF::Point& value) {
  return LLF::ToString(value);
}
inline std::wstring AttributeText(const LLF::Rect& value) {
  return LLF::ToString(value);
}
inline std::wstring AttributeText(const LLF::RectF& value) {
  return LLF::ToString(value);
}
inline std::wstring AttributeText(float value) {
  return LLF::ToString(value);
}
inline std::wstring AttributeText(int value) {
  return LLF::ToString(value);
}
inline std::wstring AttributeText(uint8_t value) {
  return LLF::ToString(static_cast<unsigned>(value));
}
inline std::wstring AttributeText(bool value) {
  return LLF::BoolToStr(value);
}
inline std::wstring AttributeText(const std::wstring& value) {
  return value;
}

// The value of the element's attribute name into out; false, out unchanged,
// when the element has no such attribute. Numbers other than colours and
// bytes are read with their range, below.
template <class T>
bool ReadAttribute(const LLF::XmlElement& element, const wchar_t* name, T& out) {
  static_assert(!NumberValue<T> || std::is_same_v<T, LLF::Color> || std::is_same_v<T, uint8_t>,
                "numbers are read with their range");
  const LLF::XmlAttribute* attribute = element.GetAttribute(std::wstring(name));
  if (!attribute) {
    return false;
  }
  if constexpr (NumberValue<T>) {
    ReadValue(attribute->GetValueView(), kByteRange, T(out), NumberSource{{}, &element, {}, name}, out);
  } else {
    ParseAttribute(*attribute, out);
  }
  return true;
}

// The same for numbers within range (properties/NumberRange.h): text that
// holds none keeps out.
template <NumberValue T>
bool ReadAttribute(const LLF::XmlElement& element, const wchar_t* name, T& out, const ValueRange& range) {
  const LLF::XmlAttribute* attribute = element.GetAttribute(std::wstring(name));
  if (!attribute) {
    return false;
  }
  ReadValue(attribute->GetValueView(), range, T(out), NumberSource{{}, &element, {}, name}, out);
  return true;
}

// The element's attribute as numbers within range (ReadValue's rule), the
// file named in the line when one is given (else the file being read);
// def, without a line, when the element has no such attribute.
template <NumberValue T>
T ReadNumber(const LLF::XmlElement& element, const wchar_t* name, const ValueRange& range, const T& def,
             std::wstring_view file = {}) {
  T out = def;
  if (const LLF::XmlAttribute* attribute = element.GetAttribute(std::wstring(name))) {
    ReadValue(attribute->GetValueView(), range, def, NumberSource{file, &element, {}, name}, out);
  }
  return out;
}

// The same for a reader that can use nothing but the text's own value (a
// level's geometry): false, out untouched, with one error line ending in
// refusal, when the attribute is missing or its value is not within range.
template <NumberValue T>
bool ReadExactNumber(const LLF::XmlElement& element, const wchar_t* name, const ValueRange& range,
                     const std::wstring& refusal, T& out, std::wstring_view file = {}) {
  const NumberSource where{file, &element, {}, name};
  const LLF::XmlAttribute* attribute = element.GetAttribute(std::wstring(name));
  if (!attribute) {
    WriteMissingLine(where, refusal);
    return false;
  }
  return ReadExactValue(attribute->GetValueView(), range, where, refusal, out);
}

// Appends the attribute when value differs from reference.
template <class T>
void WriteChangedAttribute(LLF::XmlElement& element, const wchar_t* name, const T& value,
                           const T& reference) {
  if (value != reference) {
    element.AddAttribute(std::wstring(name), value);
  }
}

}  // namespace HLF
