#include "gl/PresentPacer.h"

#include <cerrno>
#include <ctime>
#include <utility>

namespace LLF {

namespace {

constexpr int64_t kNanosecondsPerSecond = 1000000000;

int64_t MonotonicNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

// An absolute deadline, so time spent before the call is not slept again.
void SleepUntilMonotonic(int64_t deadline) {
  timespec until{};
  until.tv_sec = static_cast<time_t>(deadline / kNanosecondsPerSecond);
  until.tv_nsec = static_cast<long>(deadline % kNanosecondsPerSecond);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

}  // namespace

PresentPacer::PresentPacer() : PresentPacer(MonotonicNow, SleepUntilMonotonic) {}

PresentPacer::PresentPacer(Clock clock, SleepUntil sleepUntil)
    : _clock(std::move(clock)), _sleepUntil(std::move(sleepUntil)) {}

void PresentPacer::SetInterval(int64_t nanoseconds) {
  _interval = nanoseconds > 0 ? nanoseconds : 0;
  _pacing = false;
  _runPresents = 0;
}

void PresentPacer::Presented() {
  if (_interval == 0) {
    return;
  }
  const int64_t now = _clock();
  if (_pacing) {
    if (now < _next) {
      _sleepUntil(_next);
      _next += _interval;
      _latePresents = 0;
      return;
    }
    // Late. Less than an interval late, the next frame makes it up; more,
    // and the schedule starts again from now rather than let frames
    // through unpaced to catch up.
    _next = now < _next + _interval ? _next + _interval : now + _interval;
    if (++_latePresents < kRunLength) {
      return;
    }
    // A run of frames each longer than a refresh: nothing to pace. Whether
    // the driver holds presents back is measured again.
    _pacing = false;
    _runPresents = 0;
  }
  if (_runPresents == 0) {
    _runStart = now;
    _runPresents = 1;
    return;
  }
  if (++_runPresents <= kRunLength) {
    return;
  }
  // kRunLength intervals since the run's first present.
  if ((now - _runStart) * 4 < _interval * kRunLength * 3) {
    _pacing = true;
    _next = now + _interval;
    _latePresents = 0;
    return;
  }
  _runStart = now;
  _runPresents = 1;
}

int64_t PresentPacer::IntervalOf(int refreshRate) {
  // No display refreshes slower than film runs.
  const int rate = refreshRate >= 24 ? refreshRate : 60;
  return kNanosecondsPerSecond / rate;
}

}  // namespace LLF
