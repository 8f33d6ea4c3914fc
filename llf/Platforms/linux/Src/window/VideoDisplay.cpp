// The display check over SDL2: which video driver came up, and why a
// display that was named did not; and the end of a program whose X server
// goes away under it.
#include "app/VideoDisplay.h"

#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "io/TextEncoding.h"
#include "os/OSUtilsInternal.h"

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

// A lost X connection ends in Xlib's I/O error handler, which must not
// return (Xlib ends the program when it does). SDL loads Xlib itself, so it
// is reached through the loader, never linked: a Wayland session runs
// without it.
using XIoErrorHandler = int (*)(void* display);
using XSetIoErrorHandler = XIoErrorHandler (*)(XIoErrorHandler);

VideoDisplay::LostHandler g_onLost = nullptr;
int g_lostStatus = 1;
std::wstring g_displayName;
std::thread::id g_displayThread;
XSetIoErrorHandler g_setIoHandler = nullptr;
XIoErrorHandler g_xlibIoHandler = nullptr;
// Set once a thread has taken the loss in hand.
std::atomic<bool> g_lostTaken{false};

[[noreturn]] void Park() {
  for (;;) ::pause();
}

int OnConnectionLost(void* /*display*/) {
  const bool displayThread = std::this_thread::get_id() == g_displayThread;
  if (!displayThread) {
    // Met by another thread first (a wake-up sent to the window from there):
    // the display's thread meets the loss on its next look at the display,
    // between frames, where the program's state is whole. It is given a
    // moment to take over.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!g_lostTaken.load() && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  if (g_lostTaken.exchange(true)) {
    // Already in hand: another thread waits here for the one that took it
    // to end the program. The display's thread meeting it again (its save
    // touched the display) ends it at once.
    if (!displayThread) Park();
    ::_exit(g_lostStatus);
  }
  if (g_onLost) g_onLost(g_displayName, displayThread);
  ::_exit(g_lostStatus);
}

// Puts the handler in place when the video system came up on X; the
// display's thread is the one that opened it.
void WatchConnection() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!g_onLost || !driver || std::string(driver) != "x11") return;
  if (!g_setIoHandler) {
    // Already loaded by SDL: this only finds it, and keeps it loaded.
    if (void* xlib = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD)) {
      g_setIoHandler = reinterpret_cast<XSetIoErrorHandler>(::dlsym(xlib, "XSetIOErrorHandler"));
    }
    if (!g_setIoHandler) return;
  }
  g_displayName = Utf8Decode(Env("DISPLAY"));
  g_displayThread = std::this_thread::get_id();
  g_xlibIoHandler = g_setIoHandler(&OnConnectionLost);
}

void UnwatchConnection() {
  if (g_setIoHandler && g_xlibIoHandler) {
    g_setIoHandler(g_xlibIoHandler);
    g_xlibIoHandler = nullptr;
  }
}

}  // namespace

void VideoDisplay::SetLostHandler(LostHandler handler, int exitStatus) {
  g_onLost = handler;
  g_lostStatus = exitStatus;
}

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
  OSInternal::QuietUnreachableWayland();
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
      WatchConnection();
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
    UnwatchConnection();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

}  // namespace LLF
