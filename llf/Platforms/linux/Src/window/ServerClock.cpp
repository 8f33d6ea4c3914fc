#include "window/ServerClock.h"

#include <SDL_syswm.h>

#include <cstdint>

namespace LLF {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// The server's time of an X event, for the kinds that carry one.
bool ServerTime(const XEvent& event, Uint32& time) {
  switch (event.type) {
    case KeyPress:
    case KeyRelease:
      time = static_cast<Uint32>(event.xkey.time);
      return true;
    case ButtonPress:
    case ButtonRelease:
      time = static_cast<Uint32>(event.xbutton.time);
      return true;
    case MotionNotify:
      time = static_cast<Uint32>(event.xmotion.time);
      return true;
    case EnterNotify:
    case LeaveNotify:
      time = static_cast<Uint32>(event.xcrossing.time);
      return true;
    case PropertyNotify:
      time = static_cast<Uint32>(event.xproperty.time);
      return true;
    default:
      return false;
  }
}
#endif

}  // namespace

void ServerClock::Attach() {
  _pending = false;
  _haveLead = false;
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  SDL_SetEventFilter(&ServerClock::OnEvent, this);
}

void ServerClock::Detach() {
  SDL_SetEventFilter(nullptr, nullptr);
  SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
  _pending = false;
  _haveLead = false;
}

int SDLCALL ServerClock::OnEvent(void* self, SDL_Event* event) {
  return static_cast<ServerClock*>(self)->Filter(*event) ? 1 : 0;
}

void ServerClock::Lead(Uint32 serverTime, Uint32 readTime) {
  const Uint32 lead = readTime - serverTime;
  if (!_haveLead || static_cast<int32_t>(lead - _lead) < 0) {
    _lead = lead;
    _haveLead = true;
  }
}

bool ServerClock::Filter(SDL_Event& event) {
  // Only the pump's own events touch the state: other threads push other
  // kinds of event.
  switch (event.type) {
    case SDL_SYSWMEVENT: {
      // SDL passes each server event on just before the events it makes of
      // it, so a button's time waits here for its button event.
      _pending = false;
#if defined(SDL_VIDEO_DRIVER_X11)
      const SDL_SysWMmsg* msg = event.syswm.msg;
      Uint32 time = 0;
      if (msg && msg->subsystem == SDL_SYSWM_X11 && ServerTime(msg->msg.x11.event, time)) {
        Lead(time, event.syswm.timestamp);
        const int type = msg->msg.x11.event.type;
        if (type == ButtonPress || type == ButtonRelease) {
          _pending = true;
          _pendingTime = time;
        }
      }
#endif
      return false;
    }
    case SDL_MOUSEWHEEL:  // the server's wheel turns are button presses
      _pending = false;
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (_pending && event.button.which != SDL_TOUCH_MOUSEID) {
        event.button.timestamp = _pendingTime + _lead;
      }
      _pending = false;
      return true;
    default:
      return true;
  }
}

}  // namespace LLF
