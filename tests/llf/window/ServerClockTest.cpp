// Buttons dated by the display server's clock: the filter driven with X
// event records and SDL events whose read times the test sets, and the
// window that attaches it while it is open.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "WindowTestDoubles.h"
#include "app/AppSettings.h"
#include "window/AppWindowData.h"
#include "window/ServerClock.h"

// Last: Xlib's names are macros.
#include <SDL_syswm.h>

namespace {

using LLF::ServerClock;
using WindowTest::Recorder;
using WindowTest::Sent;
using WindowTest::TestWindow;

// An X event as SDL passes it on: the server's time, read at SDL's time.
struct Record {
  SDL_SysWMmsg msg{};
  SDL_Event event{};
  Record(int xType, Uint32 serverTime, Uint32 readTime) {
    SDL_VERSION(&msg.version);
    msg.subsystem = SDL_SYSWM_X11;
    XEvent& x = msg.msg.x11.event;
    x.type = xType;
    if (xType == PropertyNotify) {
      x.xproperty.time = serverTime;
    } else {
      x.xbutton.time = serverTime;
    }
    event.type = SDL_SYSWMEVENT;
    event.syswm.timestamp = readTime;
    event.syswm.msg = &msg;
  }
};

SDL_Event ButtonEvent(bool down, Uint32 readTime, Uint32 which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.timestamp = readTime;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = which;
  return e;
}

// Each X record is dropped and dates the button event SDL makes of it.
Uint32 Click(ServerClock& clock, int xType, Uint32 serverTime, Uint32 readTime) {
  Record record(xType, serverTime, readTime);
  EXPECT_FALSE(clock.Filter(record.event));
  SDL_Event button = ButtonEvent(xType == ButtonPress, readTime);
  EXPECT_TRUE(clock.Filter(button));
  return button.button.timestamp;
}

TEST(ServerClockTest, ButtonsKeepTheServersSpacingHoweverLateTheyAreRead) {
  ServerClock clock;
  // SDL's clock stands 50000 ms ahead of the server's: a property change
  // read at once shows it.
  Record property(PropertyNotify, 1000, 51000);
  EXPECT_FALSE(clock.Filter(property.event));
  // A click read at once, then two clicks a second apart read together
  // after a late frame, then the two clicks of a double click read a
  // second apart.
  EXPECT_EQ(Click(clock, ButtonRelease, 1500, 51500), 51500u);
  EXPECT_EQ(Click(clock, ButtonPress, 2000, 55000), 52000u);
  EXPECT_EQ(Click(clock, ButtonRelease, 3000, 55000), 53000u);
  EXPECT_EQ(Click(clock, ButtonRelease, 6000, 56500), 56000u);
  EXPECT_EQ(Click(clock, ButtonRelease, 6100, 57500), 56100u);

  // The lead is the smallest seen: an event read sooner than those before
  // it shortens it for the events after.
  EXPECT_EQ(Click(clock, ButtonRelease, 7000, 56990), 56990u);
  EXPECT_EQ(Click(clock, ButtonRelease, 7200, 60000), 57190u);

  // The server's clock wraps at 32 bits, and so do the dates.
  ServerClock wrapping;
  EXPECT_EQ(Click(wrapping, ButtonRelease, 0xFFFFFF00u, 100), 100u);
  EXPECT_EQ(Click(wrapping, ButtonRelease, 0x00000100u, 900), 612u);
}

TEST(ServerClockTest, OnlyAButtonsOwnRecordDatesIt) {
  ServerClock clock;
  Record first(ButtonRelease, 1000, 5000);
  EXPECT_FALSE(clock.Filter(first.event));
  // SDL sends a window event (the pointer entering) before the button.
  SDL_Event enter{};
  enter.type = SDL_WINDOWEVENT;
  enter.window.timestamp = 5000;
  EXPECT_TRUE(clock.Filter(enter));
  EXPECT_EQ(enter.window.timestamp, 5000u);
  SDL_Event up = ButtonEvent(false, 5000);
  EXPECT_TRUE(clock.Filter(up));
  EXPECT_EQ(up.button.timestamp, 5000u);

  struct Row {
    const char* name;
    int xType;   // the record before the button event; 0: none
    bool wheel;  // SDL made a wheel event of the record
    Uint32 which;
  };
  const Row rows[] = {
      {"a button already dated", 0, false, 0},
      {"a key's record", KeyPress, false, 0},
      {"a record without a time", Expose, false, 0},
      {"a wheel turn", ButtonPress, true, 0},
      {"a touch", ButtonRelease, false, SDL_TOUCH_MOUSEID},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.xType != 0) {
      Record record(row.xType, 3000, 9000);
      EXPECT_FALSE(clock.Filter(record.event));
    }
    if (row.wheel) {
      SDL_Event wheel{};
      wheel.type = SDL_MOUSEWHEEL;
      EXPECT_TRUE(clock.Filter(wheel));
    }
    // Any date other than SDL's own would be the record's 3000 + 4000.
    SDL_Event button = ButtonEvent(true, 9000, row.which);
    EXPECT_TRUE(clock.Filter(button));
    EXPECT_EQ(button.button.timestamp, 9000u);
  }
}

// The window attaches the clock while it is open: the server's records
// never reach its queue, and its clicks keep the server's spacing. SDL's
// events outlive the window here, as they do beside the sound system: the
// clock goes with the window.
TEST(ServerClockTest, TheWindowDatesItsButtonsByTheServersClock) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  TestWindow window;
  Recorder recorder;
  window.AddReceiver(&recorder);
  ASSERT_TRUE(window.Create(LLF::AppSettings())) << SDL_GetError();
  const auto drained = [&] {
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 0 &&
           window.GetData()->queue.empty();
  };
  for (int pass = 0; pass < 1000 && !drained(); ++pass) {
    ASSERT_TRUE(window.ProcessMessages());
  }
  recorder.Take();

  // SDL dates what it queues by its own clock, all but at once here; a
  // property change the server made at 10000 ms, read first, gives the
  // lead, and the server's releases come 1000 ms and then 100 ms apart.
  const auto push = [](SDL_Event e) { return SDL_PushEvent(&e); };
  Record property(PropertyNotify, 10000, 0);
  EXPECT_EQ(push(property.event), 0);  // filtered out
  for (Uint32 serverTime : {8000u, 9000u, 9500u, 9600u}) {
    Record release(ButtonRelease, serverTime, 0);
    EXPECT_EQ(push(release.event), 0);
    SDL_Event up = ButtonEvent(false, 0);
    up.button.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(window.GetHandle()));
    EXPECT_EQ(push(up), 1);
  }
  for (int pass = 0; pass < 8; ++pass) {
    ASSERT_TRUE(window.ProcessMessages());
  }
  using V = std::vector<Sent>;
  EXPECT_EQ(
      recorder.Take(),
      (V{{2, 1, 0, 0, L""}, {2, 1, 0, 0, L""}, {2, 1, 0, 0, L""}, {6, 1, 0, 0, L""}, {2, 1, 0, 0, L""}}));

  window.Destroy();
  SDL_EventFilter filter = nullptr;
  void* data = nullptr;
  EXPECT_FALSE(SDL_GetEventFilter(&filter, &data));
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
