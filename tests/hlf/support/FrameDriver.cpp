/*
 * Steps a control tree through frames on a hand-moved clock. ManualClock keeps one shared
 * millisecond count starting at 1000; FrameDriver's timer reads it, and each Step advances it,
 * passes the elapsed time to the tree, draws when possible, then flushes deferred deletions.
 */
#include "FrameDriver.h"

#include <thread>

#include "model/Control.h"
#include "model/GameServices.h"
#include "render/IRenderSystem.h"

namespace QmTest {

namespace {
unsigned g_now = 1000;
}

unsigned ManualClock::Now() {
  return g_now;
}

void ManualClock::Advance(unsigned ms) {
  g_now += ms;
}

FrameDriver::FrameDriver(HLF::Control* root, LLF::IRenderSystem* rs)
    : _root(root), _rs(rs), _timer(&ManualClock::Now) {
  _timer.Start(false);
}

unsigned FrameDriver::Step(unsigned ms) {
  ManualClock::Advance(ms);
  // The clock is shared, so any ManualClock::Advance made elsewhere between steps is added to this
  // delta.
  const unsigned dt = static_cast<unsigned>(_timer.GetDelta());
  _root->PreUpdate();
  _root->Update(dt);
  if (_rs && _rs->BeginFrame()) {
    _root->Render(_rs, nullptr);
    _rs->EndFrame();
  }
  // This runs last so that controls deleted during the update or drawing stay valid until the
  // frame ends.
  HLF::GameServices::DeleteDeferred();
  return dt;
}

void FrameDriver::Run(int frames, unsigned ms) {
  for (int i = 0; i < frames; ++i) {
    Step(ms);
  }
}

bool FramesUntil(const std::function<void()>& frame, const std::function<bool()>& done,
                 std::chrono::seconds patience) {
  const Patience waiting(patience);
  while (!done()) {
    if (waiting.Over()) {
      return false;
    }
    frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace QmTest
