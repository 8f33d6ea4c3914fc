/*
 * Reads, writes and clears the current player's stored variables, through a new HLF::Player on
 * each call.
 */
#include "ProfileVars.h"

#include "shell/Player.h"
#include "xml/XmlElement.h"

namespace QmTest {

std::wstring ProfileVar(const std::wstring& path, const std::wstring& attribute) {
  HLF::Player player;
  // The marker remains the result whenever GetVar does not write value.
  std::wstring value = L"(absent)";
  player.GetVar(path, attribute, value);
  return value;
}

void SetProfileVar(const std::wstring& path, const std::wstring& attribute, const std::wstring& value) {
  HLF::Player player;
  player.SetVar(path, attribute, value);
}

void ForgetLevels() {
  HLF::Player player;
  // With no profile, nothing is removed.
  if (LLF::XmlElement* profile = player.GetProfile()) profile->RemoveChild(L"levels");
}

}  // namespace QmTest
