#pragma once
// Keeps presents in step with the display where the driver does not.
//
// Vertical sync is asked of the driver as a swap interval of 1, and a swap
// that honours it returns once per display refresh at most. Many drivers
// ignore it (a software rasteriser, a virtual X server, many virtual
// machines and remote desktops): the swap returns at once and frames come
// as fast as they can be drawn, keeping a core or more busy for a still
// screen. The pacer watches when presents return. When a run of them comes
// back clearly faster than the refresh allows, it sleeps after each
// present until one refresh interval after the one before, on a schedule
// of its own, so the rate is the refresh rate on average and a frame a
// little late is made up at the next. A run of frames each longer than a
// refresh ends the pacing (there is nothing to hold back), and the driver
// is measured again. A swap that waits for the display never comes back
// clearly faster than the refresh, so nothing is ever added to it.
#include <cstdint>
#include <functional>

namespace LLF {

class PresentPacer {
 public:
  // Nanoseconds on a steady clock, and a sleep until such a time.
  using Clock = std::function<int64_t()>;
  using SleepUntil = std::function<void(int64_t)>;

  // Presents a run is measured over, and how much faster than the refresh
  // the run must be to be paced: a quarter, so the jitter of a swap that
  // waits and the few frames a driver queues before it waits never count.
  static constexpr int kRunLength = 16;

  // The monotonic clock and a sleep on it to the nanosecond.
  PresentPacer();
  PresentPacer(Clock clock, SleepUntil sleepUntil);

  // The display's refresh interval; 0 when nothing is paced (no vertical
  // sync, or no display to keep in step with). Measures afresh.
  void SetInterval(int64_t nanoseconds);
  int64_t GetInterval() const { return _interval; }
  // Called right after each swap.
  void Presented();
  // Whether presents are being paced now.
  bool IsPacing() const { return _pacing; }

  // The interval of a refresh rate in Hz; 60 Hz when the rate is unknown
  // (0) or too low to be a display's.
  static int64_t IntervalOf(int refreshRate);

 private:
  Clock _clock;
  SleepUntil _sleepUntil;
  int64_t _interval = 0;
  bool _pacing = false;
  int64_t _next = 0;      // pacing: the earliest the next present may return
  int _latePresents = 0;  // pacing: presents in a row that came after it
  int64_t _runStart = 0;  // measuring: when the run's first present returned
  int _runPresents = 0;   // measuring: presents of the run so far
};

}  // namespace LLF
