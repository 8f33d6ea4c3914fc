/*
 * Shows an error message box over SDL2, parented to the program's window when one exists, after
 * logging the title and text. When the video driver shows no windows, the message is only logged
 * and false is returned. SDL failing to show the box is logged and also returns false.
 */
#include "app/SystemMessage.h"

#include <SDL.h>

#include "app/AppWindow.h"
#include "app/VideoDisplay.h"
#include "core/Log.h"
#include "io/TextEncoding.h"
#include "window/AppWindowData.h"

namespace LLF {

namespace {

// Judges the driver SDL's video runs on or, before video is up, the one SDL_VIDEODRIVER asks for.
// An unset variable is passed on as an empty name.
bool HeadlessDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    driver = asked ? asked : "";
  }
  return !VideoDisplay::ShowsWindows(driver);
}

// SDL's box does not wrap its text: a long line makes it wider than the
// screen. Lines are broken at the last space before kBoxLineChars; a word
// longer than that stands on a line of its own.
constexpr size_t kBoxLineChars = 72;

// Existing newlines stay, and each cut replaces the space it falls on. An 80-character line with
// spaces at 60 and 75 breaks at 60, and the remaining 19 characters stay whole.
std::wstring WrapForBox(const std::wstring& text) {
  std::wstring result;
  result.reserve(text.size() + text.size() / kBoxLineChars);
  size_t lineStart = 0;
  // Allowing lineStart to equal the size keeps a trailing newline in the result.
  while (lineStart <= text.size()) {
    size_t lineEnd = text.find(L'\n', lineStart);
    if (lineEnd == std::wstring::npos) {
      lineEnd = text.size();
    }
    size_t from = lineStart;
    while (lineEnd - from > kBoxLineChars) {
      size_t cut = text.rfind(L' ', from + kBoxLineChars);
      if (cut == std::wstring::npos || cut <= from) {
        cut = text.find(L' ', from + kBoxLineChars);
        if (cut == std::wstring::npos || cut >= lineEnd) {
          break;
        }
      }
      result.append(text, from, cut - from);
      result += L'\n';
      from = cut + 1;
    }
    result.append(text, from, lineEnd - from);
    if (lineEnd == text.size()) {
      break;
    }
    result += L'\n';
    lineStart = lineEnd + 1;
  }
  return result;
}

}  // namespace

bool OS_ShowSystemMessage(const std::wstring& title, const std::wstring& text) {
  Log& log = Log::GetInstance();
  if (HeadlessDriver()) {
    log.Write(L"System message (not shown: no display): " + title + L": " + text);
    return false;
  }
  log.Write(L"System message: " + title + L": " + text);
  SDL_Window* parent = nullptr;
  if (AppWindow::Data* data = AppWindow::GetInstance().GetData()) {
    parent = data->window;
  }
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, Utf8Encode(title).c_str(),
                               Utf8Encode(WrapForBox(text)).c_str(), parent) != 0) {
    log.Write(L"Error: the system message box cannot be shown: " + Utf8Decode(SDL_GetError()));
    return false;
  }
  return true;
}

}  // namespace LLF
