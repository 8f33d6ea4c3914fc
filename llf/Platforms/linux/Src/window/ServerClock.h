#pragma once
// Mouse buttons dated by the display server's clock, where SDL hands the
// server's events on (X11). SDL dates an event when the program reads it
// from the server, everything that came since the last read alike: after a
// late frame two clicks a second apart would make a double click, and the
// two clicks of one could fall a frame apart. Each press and release keeps
// the server's time instead, brought onto SDL's clock by the smallest lead
// seen between the two clocks (no event is read before it happened, and
// those read at once give the lead), so clicks keep their own spacing
// however late they are read.
#include <SDL.h>

namespace LLF {

class ServerClock {
 public:
  // While attached, SDL's event filter dates button events by the server's
  // times and drops the server's own event records (SDL_SYSWMEVENT). SDL
  // empties its queue when the filter changes: attach before the window
  // is made, detach once it is gone.
  void Attach();
  void Detach();

  // The filter's work on one event as SDL queues it (its timestamp is the
  // moment SDL read it): false drops it.
  bool Filter(SDL_Event& event);

 private:
  static int SDLCALL OnEvent(void* self, SDL_Event* event);
  void Lead(Uint32 serverTime, Uint32 readTime);

  bool _pending = false;  // the server's time of the button event to come
  Uint32 _pendingTime = 0;
  bool _haveLead = false;
  Uint32 _lead = 0;  // SDL's clock minus the server's, the smallest seen
};

}  // namespace LLF
