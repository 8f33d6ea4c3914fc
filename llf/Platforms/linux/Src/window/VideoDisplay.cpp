// The display check over SDL2: which video driver came up, and why a
// display that was named did not.
#include "app/VideoDisplay.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace LLF {

namespace {

bool g_open = false;

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// SDL falls back to its offscreen driver, silently, when the named display
// refuses; asking the display's own driver alone brings out SDL's reason.
std::string WhyRefused(const std::string& display, const std::string& waylandDisplay) {
  const char* driver = !display.empty() ? "x11" : !waylandDisplay.empty() ? "wayland" : nullptr;
  if (!driver) return std::string();
  SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
  std::string error;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    // It opened after all; the next try takes it.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  } else {
    error = SDL_GetError();
  }
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  return error;
}

}  // namespace

bool VideoDisplay::Open(std::wstring& reason) {
  reason.clear();
  if (g_open) return true;
  const std::string asked = Env("SDL_VIDEODRIVER");
  const std::string display = Env("DISPLAY");
  const std::string waylandDisplay = Env("WAYLAND_DISPLAY");
  // A refusal can pass: an X server resetting after its last client left
  // refuses connections for a moment.
  constexpr int kTries = 5;
  constexpr auto kPause = std::chrono::milliseconds(300);
  for (int attempt = 1;; ++attempt) {
    std::string driver;
    std::string error;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      const char* current = SDL_GetCurrentVideoDriver();
      driver = current ? current : "";
    } else {
      error = SDL_GetError();
    }
    reason = Judge(driver, asked, display, waylandDisplay, error);
    if (reason.empty()) {
      g_open = true;
      return true;
    }
    if (!driver.empty()) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      reason = Judge("", asked, display, waylandDisplay, WhyRefused(display, waylandDisplay));
    }
    if (attempt == kTries || (display.empty() && waylandDisplay.empty())) {
      return false;
    }
    std::this_thread::sleep_for(kPause);
  }
}

void VideoDisplay::Close() {
  if (g_open) {
    g_open = false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

}  // namespace LLF
