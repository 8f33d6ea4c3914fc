/*
 * Turns text into bounded numbers and writes the log lines about them. ParseDecimal reads one
 * number. ReadParts splits comma-separated text, parses each piece and holds it to its declared
 * range narrowed to the type's limits, either clamping it or keeping the default's number. The
 * Write*Line functions build one line from LineStart, which names the file, element and attribute.
 * Errors also go to the file-fault watches. Two thread-local scopes, ReadingFile and TypedEdit,
 * supply the current file name and quiet the logging of typed edits, without any parameter passing
 * them down.
 */
#include "properties/NumberRange.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/FileFaults.h"
#include "core/Log.h"
#include "core/StringUtils.h"
#include "xml/XmlElement.h"

namespace HLF {

namespace {

// Points at the innermost live ReadingFile's own copy of the name, and is null outside every
// scope. Being per thread, readers on different threads never see each other's file.
thread_local const std::wstring* t_readingFile = nullptr;
// Set only while a TypedEdit lives on this thread.
thread_local bool t_typedEdit = false;

bool IsBlank(wchar_t c) {
  return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

bool IsDecimalDigit(wchar_t c) {
  return c >= L'0' && c <= L'9';
}

// The range a number is held to: the declared one within the type's own.
NumberRange Narrowed(const NumberRange& declared, const NumberRange& limits) {
  // The declared range's nearest flag is kept. For example, kPixelRange narrowed to byte limits
  // gives 0..255. Ranges that do not overlap give low > high, an empty range that ReadParts
  // handles.
  NumberRange range = declared;
  range.low = std::max(declared.low, limits.low);
  range.high = std::min(declared.high, limits.high);
  return range;
}

std::wstring RangeText(const NumberRange& range) {
  return NumberText(range.low) + L".." + NumberText(range.high);
}

std::wstring PlaceText(const NumberSource& where) {
  if (!where.element) {
    return std::wstring(where.place);
  }
  std::wstring text = where.element->GetName();
  if (const LLF::XmlAttribute* name = where.element->GetAttribute(std::wstring(L"name"))) {
    text += L" \"" + name->GetValue() + L"\"";
  }
  return text;
}

// What a value of the form must be: "a number in 0..10", "2 whole numbers
// in 0..799, 0..599".
std::wstring Taken(const ValueRange& range, const PartsForm& form) {
  const std::wstring kind = form.integral ? L"whole number" : L"number";
  // For Color's form (3 to 4 integral parts) this gives "3 or 4 whole numbers"; for Point's it
  // gives "2 whole numbers".
  const std::wstring count =
      form.minParts == 1 && form.maxParts == 1
          ? L"a " + kind
          : NumberText(double(form.minParts)) +
                (form.maxParts > form.minParts ? L" or " + NumberText(double(form.maxParts)) : L"") + L" " +
                kind + L"s";
  return count + L" in " + RangesText(range, form);
}

// A refused value makes its file unusable: told to the file-fault watches
// in the player's words.
void ReportRefusal(const NumberSource& where, const std::wstring& reason) {
  const std::wstring_view file = SourceFile(where);
  // With no known file the refusal is only logged.
  if (!file.empty()) {
    LLF::FileFaultWatch::Report(std::wstring(file), reason);
  }
}

// "file, place: " as far as they are known.
std::wstring LineStart(const NumberSource& where) {
  std::wstring start;
  // A file named in where takes precedence over the thread's current ReadingFile.
  const std::wstring_view file = where.file.empty() ? std::wstring_view(ReadingFile::Current()) : where.file;
  if (!file.empty()) {
    start.append(file);
    start += L", ";
  }
  const std::wstring place = PlaceText(where);
  if (!place.empty()) {
    start += place + L": ";
  }
  return start;
}

}  // namespace

// The previous pointer is restored by the destructor, so scopes must end in reverse order of
// creation. Pointing at the member copy lets the caller's string die first.
ReadingFile::ReadingFile(const std::wstring& file) : _previous(t_readingFile), _file(file) {
  t_readingFile = &_file;
}

ReadingFile::~ReadingFile() {
  t_readingFile = _previous;
}

const std::wstring& ReadingFile::Current() {
  // A static empty string keeps the returned reference valid outside any scope.
  static const std::wstring kNone;
  return t_readingFile ? *t_readingFile : kNone;
}

// Saves the outer flag so nested edits restore it on exit.
TypedEdit::TypedEdit() : _previous(t_typedEdit) {
  t_typedEdit = true;
}

TypedEdit::~TypedEdit() {
  t_typedEdit = _previous;
}

bool TypedEdit::Active() {
  return t_typedEdit;
}

// Only validated ASCII characters are copied into number before strtod sees them. For example, "
// -1.5e3 " becomes "-1.5e3", which reads as -1500.
bool ParseDecimal(std::wstring_view text, double& value) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  std::string number;
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
    number.push_back(static_cast<char>(text[i++]));
  }
  size_t digits = 0;
  auto takeDigits = [&] {
    while (i < text.size() && IsDecimalDigit(text[i])) {
      number.push_back(static_cast<char>(text[i++]));
      ++digits;
    }
  };
  takeDigits();
  if (i < text.size() && text[i] == L'.') {
    number.push_back('.');
    ++i;
    takeDigits();
  }
  // This counts mantissa digits only, so "", "-" and "." are refused, while "+.5" reads.
  if (digits == 0) {
    return false;
  }
  if (i < text.size() && (text[i] == L'e' || text[i] == L'E')) {
    number.push_back('e');
    ++i;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
      number.push_back(static_cast<char>(text[i++]));
    }
    // An exponent needs at least one digit of its own, so "1e" and "1e+" are refused.
    const size_t before = digits;
    takeDigits();
    if (digits == before) {
      return false;
    }
  }
  while (i < text.size() && IsBlank(text[i])) ++i;
  if (i != text.size()) {
    return false;
  }
  // Overflow such as "1e999" gives an infinity, which the range check in ReadParts rejects.
  value = std::strtod(number.c_str(), nullptr);
  return true;
}

ValueCheck ReadParts(std::wstring_view text, const ValueRange& range, const PartsForm& form,
                     double (&parts)[4], bool whole) {
  std::wstring_view pieces[4];
  size_t count = 0;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(L',', start);
    // Checking before storing makes one comma too many fail. For Color, "0,0,0,0,0" reaches a
    // fifth piece and gives NO_NUMBER.
    if (count == form.maxParts) {
      return ValueCheck::NO_NUMBER;
    }
    pieces[count++] =
        text.substr(start, comma == std::wstring_view::npos ? std::wstring_view::npos : comma - start);
    if (comma == std::wstring_view::npos) {
      break;
    }
    start = comma + 1;
  }
  // A last number that may be left out may also be left empty ("r,g,b,").
  if (count == form.maxParts && count > form.minParts) {
    const std::wstring_view last = pieces[count - 1];
    if (std::all_of(last.begin(), last.end(), IsBlank)) {
      --count;
    }
  }
  if (count < form.minParts) {
    return ValueCheck::NO_NUMBER;
  }
  // Every piece is parsed before parts is written, so a bad piece leaves all of the default's
  // numbers in place.
  double read[4] = {};
  for (size_t i = 0; i < count; ++i) {
    if (!ParseDecimal(pieces[i], read[i])) {
      return ValueCheck::NO_NUMBER;
    }
  }
  // A fraction is rejected only for exact readers (whole) and only for integral forms.
  for (size_t i = 0; whole && form.integral && i < count; ++i) {
    if (std::isfinite(read[i]) && std::trunc(read[i]) != read[i]) {
      return ValueCheck::NOT_WHOLE;
    }
  }
  ValueCheck check = ValueCheck::FITS;
  // The loop runs to maxParts so an absent last part takes lastDefault. For Color, "10,20,30" gets
  // alpha 255.
  for (size_t i = 0; i < form.maxParts; ++i) {
    double value = i < count ? read[i] : form.lastDefault;
    const NumberRange bounds = Narrowed(range[i], form.limits);
    // An empty range holds nothing, and has no nearest end.
    if (!(value >= bounds.low && value <= bounds.high)) {
      check = ValueCheck::OUTSIDE;
      if (!bounds.nearest || bounds.low > bounds.high) {
        // The skipped part keeps the default's number that Split put in parts, but the check stays
        // OUTSIDE.
        continue;  // the default's number stays
      }
      value = value < bounds.low ? bounds.low : bounds.high;
    }
    // Integral parts are cut toward zero: 2.7 becomes 2 and -2.7 becomes -2.
    parts[i] = form.integral ? std::trunc(value) : value;
  }
  return check;
}

void WriteMissingLine(const NumberSource& where, const std::wstring& refusal) {
  LLF::Log::GetInstance().Write(L"Error: " + LineStart(where) + L"the attribute \"" +
                                std::wstring(where.attribute) + L"\" is missing; " + refusal);
  ReportRefusal(where, L"it lacks " + std::wstring(where.attribute) + L", which the game needs");
}

void WriteValueLine(bool error, const NumberSource& where, std::wstring_view text, const ValueRange& range,
                    const PartsForm& form, ValueCheck check, const std::wstring& ending) {
  std::wstring line = (error ? L"Error: " : L"Warning: ") + LineStart(where);
  line += L"the attribute \"" + std::wstring(where.attribute) + L"\" holds \"" + std::wstring(text) + L"\", ";
  const std::wstring taken = Taken(range, form);
  // Unreadable text is described by what is taken; a value out of range is described by its
  // ranges.
  if (check == ValueCheck::NO_NUMBER || check == ValueCheck::NOT_WHOLE) {
    line += L"which is not " + taken;
  } else {
    line += L"outside " + RangesText(range, form);
  }
  line += L"; " + ending;
  LLF::Log::GetInstance().Write(line);
  // Only errors reach the file-fault watches; warnings stay in the log.
  if (error) {
    ReportRefusal(where, L"it gives \"" + std::wstring(text) + L"\" for " + std::wstring(where.attribute) +
                             L", where the game takes " + taken);
  }
}

std::wstring_view SourceFile(const NumberSource& where) {
  return where.file.empty() ? std::wstring_view(ReadingFile::Current()) : where.file;
}

void WriteWordLine(const NumberSource& where, std::wstring_view text, const std::wstring& which,
                   const std::wstring& ending) {
  LLF::Log::GetInstance().Write(L"Warning: " + LineStart(where) + L"the attribute \"" +
                                std::wstring(where.attribute) + L"\" holds \"" + std::wstring(text) +
                                L"\", " + which + L"; " + ending);
}

std::wstring NumberText(double value) {
  // Whole values with magnitude below 1e15 print through long long with no exponent, so 3.0 prints
  // as "3". Larger or fractional values go to LLF::ToString.
  if (std::trunc(value) == value && std::fabs(value) < 1.0e15) {
    return std::to_wstring(static_cast<long long>(value));
  }
  return LLF::ToString(value);
}

std::wstring RangesText(const ValueRange& range, const PartsForm& form) {
  const NumberRange first = Narrowed(range[0], form.limits);
  bool same = true;
  // Only low and high are compared, so ranges differing just in nearest print once.
  for (size_t i = 1; i < form.maxParts; ++i) {
    const NumberRange other = Narrowed(range[i], form.limits);
    same = same && other.low == first.low && other.high == first.high;
  }
  if (same) {
    return RangeText(first);
  }
  std::wstring text;
  for (size_t i = 0; i < form.maxParts; ++i) {
    text += (i ? L", " : L"") + RangeText(Narrowed(range[i], form.limits));
  }
  return text;
}

std::wstring ValueText(double value) {
  return NumberText(value);
}

std::wstring ValueText(const LLF::Point& value) {
  return LLF::ToString(value);
}

std::wstring ValueText(const LLF::Vector2& value) {
  return LLF::ToString(value);
}

std::wstring ValueText(const LLF::Rect& value) {
  return LLF::ToString(value);
}

std::wstring ValueText(const LLF::RectF& value) {
  return LLF::ToString(value);
}

std::wstring ValueText(const LLF::Color& value) {
  return LLF::ToString(value);
}

}  // namespace HLF
