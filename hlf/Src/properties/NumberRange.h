#pragma once
// Numbers read from files (layouts, effects, level files, profiles,
// settings) and typed into the editor: each has a range, declared where it
// is read. Text that holds no number (words, "nan", "inf", a pair without
// its comma) gives the default; a number outside its range gives the
// nearest end of the range, or the default where the nearest end would
// mean something else; either way with one warning line naming the file,
// the element and the attribute. A reader that cannot go on with such a
// value (a level whose geometry cannot be played) refuses it instead, with
// one error line. So no NaN, infinity or count that overflows the
// arithmetic after it gets past the reader.
//
// The ranges are finite, so every value read is finite. A value of several
// numbers (a pair, a rectangle, a colour) is checked number by number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "math/Color.h"
#include "math/Point.h"
#include "math/Rect.h"
#include "math/RectF.h"
#include "math/Vector2.h"

namespace LLF {
class XmlElement;
}

namespace HLF {

struct NumberRange {
  double low = 0.0;
  double high = 0.0;
  // Outside the range: its nearest end, or else the default.
  bool nearest = true;
};

// Ranges the framework's attributes share.
inline constexpr NumberRange kPixelRange{-100000.0, 100000.0};  // positions, offsets, centres
inline constexpr NumberRange kSizeRange{0.0, 100000.0};         // widths and heights
inline constexpr NumberRange kScaleRange{-1000.0, 1000.0};
inline constexpr NumberRange kDegreesRange{-1000000.0, 1000000.0};
inline constexpr NumberRange kByteRange{0.0, 255.0};
inline constexpr NumberRange kSecondsRange{0.0, 86400.0};  // a time in seconds: a day at most
inline constexpr NumberRange kFrameRange{0.0, 65535.0};    // an image's cell or loop
inline constexpr NumberRange kLineSpacingRange{-10000.0, 10000.0};

// The ranges of a value's numbers: one for all of them, or one each (a
// position's x and y).
class ValueRange {
 public:
  constexpr ValueRange(const NumberRange& all) : _parts{all, all, all, all} {}  // NOLINT: a value's range
  constexpr ValueRange(const NumberRange& x, const NumberRange& y) : _parts{x, y, x, y} {}
  constexpr ValueRange(const NumberRange& x, const NumberRange& y, const NumberRange& z, const NumberRange& w)
      : _parts{x, y, z, w} {}
  constexpr const NumberRange& operator[](size_t index) const { return _parts[index < 4 ? index : 3]; }

 private:
  NumberRange _parts[4];
};

// Where a value is read, for the log line: the file (empty when it comes
// from none), the element (its name and its "name" attribute) or, without
// one, a place of its own, and the attribute.
struct NumberSource {
  std::wstring_view file;
  const LLF::XmlElement* element = nullptr;
  std::wstring_view place;
  std::wstring_view attribute;
};

// Names the file whose elements this thread reads while the object lives,
// for the lines of readers that see only an element (the property tables);
// scopes nest.
class ReadingFile {
 public:
  explicit ReadingFile(const std::wstring& file);
  ~ReadingFile();
  ReadingFile(const ReadingFile&) = delete;
  ReadingFile& operator=(const ReadingFile&) = delete;
  // Empty outside every scope.
  static const std::wstring& Current();

 private:
  const std::wstring* _previous;
  std::wstring _file;
};

// While the object lives, this thread's readers take text that holds no
// number without a line: an edit applied as it is typed ("0,2" on its way
// to "0,255,0") keeps the value it had until its text reads. A number
// outside its range still has its line.
class TypedEdit {
 public:
  TypedEdit();
  ~TypedEdit();
  TypedEdit(const TypedEdit&) = delete;
  TypedEdit& operator=(const TypedEdit&) = delete;
  static bool Active();

 private:
  bool _previous;
};

// The whole text as one decimal number, blanks around it allowed: digits
// with an optional sign, fraction and exponent. False for anything else
// (words, "nan", "inf", an empty text, trailing rubbish). A number too
// large for a double reads as an infinity, which no range holds.
bool ParseDecimal(std::wstring_view text, double& value);

// How a value's numbers are split and bounded: at least minParts and at
// most maxParts numbers separated by commas (with a missing last one
// taking lastDefault), each within its limits (the type's own range).
struct PartsForm {
  size_t minParts = 1;
  size_t maxParts = 1;
  double lastDefault = 0.0;
  bool integral = false;
  NumberRange limits{};
};

// NOT_WHOLE: a fraction where an exact reader takes whole numbers only.
enum class ValueCheck { FITS, OUTSIDE, NO_NUMBER, NOT_WHOLE };

// The value's numbers from text: parts holds the default's numbers and gets
// the value's; a number outside its range (narrowed to the limits) takes
// the nearest end or keeps the default's, text that holds no number keeps
// the default's. Integral numbers are cut toward zero, unless whole is
// asked: then a fraction for one of them keeps the default's numbers
// (NOT_WHOLE), as "4.5" columns cannot be told from 4.
ValueCheck ReadParts(std::wstring_view text, const ValueRange& range, const PartsForm& form,
                     double (&parts)[4], bool whole = false);

// The one line for a value not taken as it stands: a warning ending in
// "<taken> is taken.", or an error ending in the refusal.
void WriteValueLine(bool error, const NumberSource& where, std::wstring_view text, const ValueRange& range,
                    const PartsForm& form, ValueCheck check, const std::wstring& ending);

// The error line for a value that is not there at all.
void WriteMissingLine(const NumberSource& where, const std::wstring& refusal);

// The file a line of where names (its own, or the one being read); empty
// when none.
std::wstring_view SourceFile(const NumberSource& where);

// The one warning line for a value its reader does not take as a number's
// line does ("..., which is none of left, right"), ending in what is done
// instead.
void WriteWordLine(const NumberSource& where, std::wstring_view text, const std::wstring& which,
                   const std::wstring& ending);

// A number as the lines show it: whole numbers without an exponent.
std::wstring NumberText(double value);

// A value's range as the lines show it: "a..b", or "a..b, c..d" where its
// numbers have ranges of their own; each as the type narrows it.
std::wstring RangesText(const ValueRange& range, const PartsForm& form);

// The numbers of each value type the readers take.
template <class T>
struct NumberParts;

template <class T>
concept NumberValue = requires {
  NumberParts<T>::kForm;
};

template <class T>
requires std::is_arithmetic_v<T> &&(!std::is_same_v<T, bool>)struct NumberParts<T> {
  // The type's own range, kept inside what a double converts back exactly.
  static constexpr NumberRange Limits() {
    if constexpr (std::is_floating_point_v<T>) {
      return {-static_cast<double>(std::numeric_limits<T>::max()),
              static_cast<double>(std::numeric_limits<T>::max())};
    } else if constexpr (sizeof(T) < 8) {
      return {static_cast<double>(std::numeric_limits<T>::min()),
              static_cast<double>(std::numeric_limits<T>::max())};
    } else {
      return {std::is_signed_v<T> ? -9.0e18 : 0.0, 9.0e18};
    }
  }
  static constexpr PartsForm kForm{1, 1, 0.0, std::is_integral_v<T>, Limits()};
  static void Split(const T& value, double (&parts)[4]) { parts[0] = static_cast<double>(value); }
  static T Join(const double (&parts)[4]) { return static_cast<T>(parts[0]); }
};

template <>
struct NumberParts<LLF::Point> {
  static constexpr PartsForm kForm{2, 2, 0.0, true, NumberParts<int>::Limits()};
  static void Split(const LLF::Point& v, double (&parts)[4]) {
    parts[0] = v.x;
    parts[1] = v.y;
  }
  static LLF::Point Join(const double (&parts)[4]) {
    return LLF::Point(static_cast<int>(parts[0]), static_cast<int>(parts[1]));
  }
};

template <>
struct NumberParts<LLF::Vector2> {
  static constexpr PartsForm kForm{2, 2, 0.0, false, NumberParts<float>::Limits()};
  static void Split(const LLF::Vector2& v, double (&parts)[4]) {
    parts[0] = v.x;
    parts[1] = v.y;
  }
  static LLF::Vector2 Join(const double (&parts)[4]) {
    return LLF::Vector2(static_cast<float>(parts[0]), static_cast<float>(parts[1]));
  }
};

template <>
struct NumberParts<LLF::Rect> {
  static constexpr PartsForm kForm{4, 4, 0.0, true, NumberParts<int>::Limits()};
  static void Split(const LLF::Rect& v, double (&parts)[4]) {
    parts[0] = v.x;
    parts[1] = v.y;
    parts[2] = v.width;
    parts[3] = v.height;
  }
  static LLF::Rect Join(const double (&parts)[4]) {
    return LLF::Rect(static_cast<int>(parts[0]), static_cast<int>(parts[1]), static_cast<int>(parts[2]),
                     static_cast<int>(parts[3]));
  }
};

template <>
struct NumberParts<LLF::RectF> {
  static constexpr PartsForm kForm{4, 4, 0.0, false, NumberParts<float>::Limits()};
  static void Split(const LLF::RectF& v, double (&parts)[4]) {
    parts[0] = v.x;
    parts[1] = v.y;
    parts[2] = v.width;
    parts[3] = v.height;
  }
  static LLF::RectF Join(const double (&parts)[4]) {
    return LLF::RectF(static_cast<float>(parts[0]), static_cast<float>(parts[1]),
                      static_cast<float>(parts[2]), static_cast<float>(parts[3]));
  }
};

// Red, green, blue and an optional alpha (255 when missing or empty).
template <>
struct NumberParts<LLF::Color> {
  static constexpr PartsForm kForm{3, 4, 255.0, true, kByteRange};
  static void Split(const LLF::Color& v, double (&parts)[4]) {
    parts[0] = v.r;
    parts[1] = v.g;
    parts[2] = v.b;
    parts[3] = v.a;
  }
  static LLF::Color Join(const double (&parts)[4]) {
    return LLF::Color(static_cast<uint8_t>(parts[0]), static_cast<uint8_t>(parts[1]),
                      static_cast<uint8_t>(parts[2]), static_cast<uint8_t>(parts[3]));
  }
};

// The value as the lines show it.
std::wstring ValueText(double value);
std::wstring ValueText(const LLF::Point& value);
std::wstring ValueText(const LLF::Vector2& value);
std::wstring ValueText(const LLF::Rect& value);
std::wstring ValueText(const LLF::RectF& value);
std::wstring ValueText(const LLF::Color& value);

// The text as a T within range, into out. True when the text was taken as
// it stands; otherwise out holds the nearest value within range (or def's
// numbers, where the text holds none or the range takes no nearest end) and
// one warning line was written.
template <NumberValue T>
bool ReadValue(std::wstring_view text, const ValueRange& range, const T& def, const NumberSource& where,
               T& out) {
  double parts[4] = {};
  NumberParts<T>::Split(def, parts);
  const ValueCheck check = ReadParts(text, range, NumberParts<T>::kForm, parts);
  out = NumberParts<T>::Join(parts);
  if (check != ValueCheck::FITS && !(check == ValueCheck::NO_NUMBER && TypedEdit::Active())) {
    std::wstring taken;
    if constexpr (std::is_arithmetic_v<T>) {
      taken = ValueText(static_cast<double>(out));
    } else {
      taken = ValueText(out);
    }
    WriteValueLine(false, where, text, range, NumberParts<T>::kForm, check, taken + L" is taken.");
  }
  return check == ValueCheck::FITS;
}

// The same for a reader that cannot use anything but the text's own value
// (whole numbers where the type is integral): false, out untouched, with
// one error line ending in refusal (what the reader does instead, as "the
// level is refused."), and the file reported to the file-fault watches
// (core/FileFaults.h), so the player can be told which file and why.
template <NumberValue T>
bool ReadExactValue(std::wstring_view text, const ValueRange& range, const NumberSource& where,
                    const std::wstring& refusal, T& out) {
  double parts[4] = {};
  NumberParts<T>::Split(out, parts);
  const ValueCheck check = ReadParts(text, range, NumberParts<T>::kForm, parts, true);
  if (check != ValueCheck::FITS) {
    WriteValueLine(true, where, text, range, NumberParts<T>::kForm, check, refusal);
    return false;
  }
  out = NumberParts<T>::Join(parts);
  return true;
}

}  // namespace HLF
