#pragma once
// Helpers the operating-system services share (OSUtilsSystem.cpp and
// OSUtilsShell.cpp) and the display check uses; private to the platform
// layer.
#include <string>

namespace LLF::OSInternal {

// s without the blanks, tabs and line ends around it.
inline std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r\n");
  const size_t e = s.find_last_not_of(" \t\r\n");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// Where no Wayland compositor can be reached (no XDG_RUNTIME_DIR, and no
// WAYLAND_DISPLAY given as a path), the Wayland client library SDL tries
// writes its own error lines to standard error on each try: they are
// dropped, so a program that finds no display says so in its own line
// alone. Once per process; before SDL's video system is first brought up.
void QuietUnreachableWayland();

}  // namespace LLF::OSInternal
