/*
 * Decides whether a program may run on the video driver that came up. A driver that shows windows
 * always passes, and one drawing only in memory passes when SDL_VIDEODRIVER names it; otherwise
 * the reason names the display that failed.
 */
#include "app/VideoDisplay.h"

#include <sstream>

#include "io/TextEncoding.h"

namespace LLF {

namespace {

// Exact match against each comma-separated name, with no trimming, so "x11, dummy" does not match
// "dummy"; an empty list gives false.
bool Asked(const std::string& driver, const std::string& asked) {
  std::istringstream names(asked);
  std::string name;
  while (std::getline(names, name, ',')) {
    if (name == driver) return true;
  }
  return false;
}

}  // namespace

bool VideoDisplay::ShowsWindows(const std::string& driver) {
  return driver != "offscreen" && driver != "dummy" && driver != "evdev";
}

std::wstring VideoDisplay::Judge(const std::string& driver, const std::string& asked,
                                 const std::string& display, const std::string& waylandDisplay,
                                 const std::string& error) {
  // An empty driver never passes, even when asked for.
  if (!driver.empty() && (ShowsWindows(driver) || Asked(driver, asked))) {
    return std::wstring();
  }
  if (display.empty() && waylandDisplay.empty() && asked.empty()) {
    return L"no display given";
  }
  std::wstring reason = L"the display ";
  // DISPLAY is named before WAYLAND_DISPLAY when both are set.
  if (!display.empty()) {
    reason += Utf8Decode(display);
  } else if (!waylandDisplay.empty()) {
    reason += Utf8Decode(waylandDisplay);
  } else {
    reason += L"of SDL_VIDEODRIVER=" + Utf8Decode(asked);
  }
  reason += L" could not be opened";
  if (!error.empty()) {
    reason += L": " + Utf8Decode(error);
  }
  return reason;
}

}  // namespace LLF
