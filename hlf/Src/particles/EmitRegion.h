#pragma once
// Where an emitter's particles are born: a shape in the emitter's local
// coordinates that hands out random points. This base is a fixed point at
// (100, 100) and takes any data; the shapes (point, rectangle, nested
// rectangle, circle) derive from it and read their geometry from a data
// text in the value types' text forms.
//
// A class of its own, outside the framework's object tree: a region is a
// small value owned by the emitter that uses it. Every random draw goes
// through LLF::Random / LLF::RandomRange, so a seed repeats the points.
#include <string>
#include <string_view>

#include "core/Object.h"
#include "math/Vector2.h"
#include "properties/NumberRange.h"

namespace HLF {

class EmitRegion {
 public:
  EmitRegion() = default;
  EmitRegion(const EmitRegion&) = default;
  EmitRegion& operator=(const EmitRegion&) = default;

  virtual bool IsKindOf(const std::string& className) const { return className == "EmitRegion"; }
  virtual ~EmitRegion() = default;
  virtual LLF::Vector2 GetRandomPoint();
  // Reads the geometry from its text form, its numbers held to the range
  // of positions; false, with a warning line, when the text is not read as
  // it stands (numbers that hold none leave the geometry's).
  virtual bool SetData(const std::wstring& data);
  // The "shape" name an emitter element gives this class by; empty for the
  // base, which no element names.
  virtual std::wstring GetShape() const { return std::wstring(); }
  // The geometry in the form SetData reads.
  virtual std::wstring GetData() const { return std::wstring(); }

  // A new default region of the named shape ("point", "rectangle",
  // "nestedrect", "circle"), owned by the caller; null for any other name.
  static EmitRegion* Create(const std::wstring& shape);

 protected:
  // The geometry value from its part of the data text, as SetData reads it.
  template <class T>
  static bool ReadData(std::wstring_view text, T& value) {
    return ReadValue(text, kPixelRange, T(value), NumberSource{{}, nullptr, L"emitRegion", L"data"}, value);
  }
};

}  // namespace HLF
