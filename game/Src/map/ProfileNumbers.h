#pragma once
// The numbers and flag masks the game keeps in the player's profile, each
// read with its range (properties/NumberRange.h): text that holds no whole
// number, or one outside the range, is taken as the default or the
// nearest end, with one warning line naming "profiles.xml", the profile
// and the attribute. What is read is what the game can use; the caller
// decides what to write back.
#include <cstddef>
#include <string>

#include "properties/NumberRange.h"

namespace HLF {
class Player;
}

// False, value untouched, when the variable is missing. asStored, when
// given, tells whether the stored text was taken as it stands.
bool ReadProfileNumber(HLF::Player& player, const std::wstring& path, const std::wstring& attribute,
                       const HLF::NumberRange& range, int def, int& value, bool* asStored = nullptr);

// A mask of length "0"/"1" characters: another character than "1" reads as
// "0" and the mask is padded with "0" or cut to its length; one warning
// line when it was not such a mask already. Empty, found false, when the
// variable is missing.
std::wstring ReadProfileMask(HLF::Player& player, const std::wstring& path, const std::wstring& attribute,
                             size_t length, bool& found);

// a + b, held to what an int takes: a score that cannot grow further stays
// at its largest.
int AddScores(int a, int b);
