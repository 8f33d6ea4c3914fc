#include "app/SystemMessage.h"

#include <SDL.h>

#include "app/AppWindow.h"
#include "app/VideoDisplay.h"
#include "core/Log.h"
#include "io/TextEncoding.h"
#include "window/AppWindowData.h"

namespace LLF {

namespace {

bool HeadlessDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    driver = asked ? asked : "";
  }
  return !VideoDisplay::ShowsWindows(driver);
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
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, Utf8Encode(title).c_str(), Utf8Encode(text).c_str(),
                               parent) != 0) {
    log.Write(L"Error: the system message box cannot be shown: " + Utf8Decode(SDL_GetError()));
    return false;
  }
  return true;
}

}  // namespace LLF
