#pragma once
// The ranges of the numbers that level files give on the 800 x 600 board
// (see properties/NumberRange.h). A position or size outside them cannot be
// played (a region nobody can click, a picture beyond the board), so the
// level is refused with one error line naming the file, the element and the
// attribute, and the map comes back.
#include <string>

#include "core/FileFaults.h"
#include "properties/NumberRange.h"

namespace LevelNumbers {

// A point on the board: a pixel it has.
inline constexpr HLF::ValueRange kBoardPoint{HLF::NumberRange{0.0, 799.0}, HLF::NumberRange{0.0, 599.0}};
// A width and height that fit on the board.
inline constexpr HLF::ValueRange kBoardSize{HLF::NumberRange{0.0, 800.0}, HLF::NumberRange{0.0, 600.0}};
// The same for a region that must have a pixel to be clicked.
inline constexpr HLF::ValueRange kClickableSize{HLF::NumberRange{1.0, 800.0}, HLF::NumberRange{1.0, 600.0}};

inline constexpr wchar_t kRefused[] = L"the level is refused.";

// A level refused for a reason its reader has logged: the level file being
// read (HLF::ReadingFile) is reported to the file-fault watches with the
// reason in the player's words, so the notice that follows names the file
// and says why. A refused number reports itself (ReadExactNumber).
inline void ReportRefusal(const std::wstring& reason) {
  if (!HLF::ReadingFile::Current().empty()) {
    LLF::FileFaultWatch::Report(HLF::ReadingFile::Current(), reason);
  }
}

}  // namespace LevelNumbers
