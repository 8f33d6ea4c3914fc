#pragma once
// Frame stepping on a clock the test moves by hand. A frame is what the
// game shell does each frame: PreUpdate and Update on the root with the
// time since the last frame, drawing when a render system is given, then
// the safe point where deferred deletions happen.
#include <chrono>
#include <functional>

#include "TestEnv.h"
#include "core/Timer.h"

namespace LLF {
class IRenderSystem;
}

namespace HLF {
class Control;
}

namespace QmTest {

// A millisecond clock for LLF::Timer that moves only when told.
class ManualClock {
 public:
  static unsigned Now();
  static void Advance(unsigned ms);
};

class FrameDriver {
 public:
  explicit FrameDriver(HLF::Control* root, LLF::IRenderSystem* rs = nullptr);

  // Moves the clock on by ms and runs one frame; returns the frame time the
  // tree was given.
  unsigned Step(unsigned ms);
  void Run(int frames, unsigned ms);

 private:
  HLF::Control* _root;
  LLF::IRenderSystem* _rs;
  LLF::Timer _timer;
};

// Runs frame() until done() holds, with a millisecond's pause after each
// so that what loads on other threads in real time gets on; false once
// the patience has run out without it (see Patience).
bool FramesUntil(const std::function<void()>& frame, const std::function<bool()>& done,
                 std::chrono::seconds patience = kPatience);

}  // namespace QmTest
