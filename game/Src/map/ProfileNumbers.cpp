/*
 * Reads numbers and flag masks from variables of the current profile, turning whatever text is
 * stored into a value the game can use. Each reader logs one warning line when the stored text had
 * to be changed. Numbers are parsed and held to their range by HLF::ReadValue, which is given
 * profiles.xml, the profile's name and the path as the place to report; masks are rebuilt here one
 * character at a time.
 */
#include "map/ProfileNumbers.h"

#include <climits>

#include "core/Log.h"
#include "shell/Player.h"
#include "xml/XmlElement.h"

namespace {

const wchar_t kProfilesFile[] = L"profiles.xml";

// "profile "NAME", PATH" for the lines.
std::wstring ProfilePlace(const HLF::Player& player, const std::wstring& path) {
  std::wstring name;
  if (const LLF::XmlElement* profile = player.GetProfile()) {
    if (const LLF::XmlAttribute* attribute = profile->GetAttribute(std::wstring(L"name"))) {
      name = attribute->GetValue();
    }
  }
  return L"profile \"" + name + L"\", " + path;
}

}  // namespace

bool ReadProfileNumber(HLF::Player& player, const std::wstring& path, const std::wstring& attribute,
                       const HLF::NumberRange& range, int def, int& value, bool* asStored) {
  std::wstring text;
  if (!player.GetVar(path, attribute, text)) {
    return false;
  }
  // The place is built only once the variable is known to exist, so a missing variable costs no
  // lookup of the profile's name.
  const std::wstring place = ProfilePlace(player, path);
  const bool fits =
      HLF::ReadValue(text, range, def, HLF::NumberSource{kProfilesFile, nullptr, place, attribute}, value);
  if (asStored) {
    *asStored = fits;
  }
  return true;
}

std::wstring ReadProfileMask(HLF::Player& player, const std::wstring& path, const std::wstring& attribute,
                             size_t length, bool& found) {
  std::wstring text;
  found = player.GetVar(path, attribute, text);
  if (!found) {
    return std::wstring();
  }
  std::wstring mask(length, L'0');
  // Example: length 4 and text "10x11" give the mask "1001": the x reads as "0" and the fifth
  // character is cut off; clean is false both for the size and for the x.
  bool clean = text.size() == length;
  for (size_t i = 0; i < text.size(); ++i) {
    clean = clean && (text[i] == L'0' || text[i] == L'1');
    if (i < length && text[i] == L'1') {
      mask[i] = L'1';
    }
  }
  if (!clean) {
    LLF::Log::GetInstance().Write(
        L"Warning: " + std::wstring(kProfilesFile) + L", " + ProfilePlace(player, path) +
        L": the attribute \"" + attribute + L"\" holds \"" + text + L"\", which is no mask of " +
        std::to_wstring(length) + L" flags \"0\" or \"1\"; \"" + mask + L"\" is taken.");
  }
  return mask;
}

int AddScores(int a, int b) {
  // The sum is taken in long long, where two ints cannot overflow, then held to the int range:
  // INT_MAX + 1 stays INT_MAX.
  const long long sum = static_cast<long long>(a) + b;
  return sum > INT_MAX ? INT_MAX : (sum < INT_MIN ? INT_MIN : static_cast<int>(sum));
}
