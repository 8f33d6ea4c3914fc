#pragma once
// The display a program's window goes to. Before a program takes its user
// folder's lock it brings the video system up and asks whether what came up
// shows windows to anybody: a video system that fell back to drawing in
// memory (no display given, or one that refused the connection) would run
// the program where nobody sees it, holding the lock against every later
// start. A driver that draws in memory is fine when it was asked for by
// name (SDL_VIDEODRIVER), as the tests do.
//
// While open, the video system stays up, so the program keeps its
// connection to the display from the check until its window is gone: an X
// server that resets when its last client leaves never resets between the
// check and the window.
//
// A display that goes away under the program (an X server that ended)
// takes the window, the render system's context and every later call on it
// with it: the program can only save what it must keep and end. The lost
// handler is where it does so.
#include <string>

namespace LLF {

class VideoDisplay {
 public:
  // Brings the video system up, trying a display that refuses a few times
  // (a server that is resetting takes a moment). True when it shows
  // windows or was asked for; otherwise false, the video system down again,
  // and reason says why in a few words ("no display given", "the display :1
  // could not be opened: ...").
  static bool Open(std::wstring& reason);
  // Lets the video system go again; nothing when not open.
  static void Close();

  // What the program does when its open display goes away under it: called
  // once, with the display's name; canSave is false only when the loss was
  // met on another thread than the one that opened the display and that
  // thread did not take it over in time (it may be busy with the program's
  // state, which is then not safe to save). The handler must not touch the
  // display (window, render system, cursor). The program then ends at once
  // with exitStatus: no destructor, no exit hook runs. Set before Open;
  // null leaves the video system's own way (a line from Xlib and status 1).
  using LostHandler = void (*)(const std::wstring& display, bool canSave);
  static void SetLostHandler(LostHandler handler, int exitStatus);

  // False for the video drivers that draw into memory only.
  static bool ShowsWindows(const std::string& driver);

  // The judgement over what came up. driver: the video driver that started
  // ("" when none did, error then says why); asked: SDL_VIDEODRIVER (may be
  // a list); display, waylandDisplay: DISPLAY and WAYLAND_DISPLAY. Empty
  // when the program may run, else the reason it may not.
  static std::wstring Judge(const std::string& driver, const std::string& asked, const std::string& display,
                            const std::string& waylandDisplay, const std::string& error);
};

}  // namespace LLF
