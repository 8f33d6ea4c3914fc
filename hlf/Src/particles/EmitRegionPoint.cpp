/*
 * A region whose data text is a single point, read and written in Vector2 text form.
 */
#include "particles/EmitRegionPoint.h"

#include "core/StringUtils.h"

namespace HLF {

bool EmitRegionPoint::SetData(const std::wstring& data) {
  return ReadData(data, _point);
}

std::wstring EmitRegionPoint::GetData() const {
  return LLF::ToString(_point);
}

}  // namespace HLF
