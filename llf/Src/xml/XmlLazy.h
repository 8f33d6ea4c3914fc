#pragma once
// A part of a read element or attribute that is made the first time it is
// asked for (an element's children, its attributes, its text; an
// attribute's own copy of its name or value). Readers of a const document
// on several threads may ask at once: the first makes the part, the others
// wait until it is made. A making that throws leaves the part waiting, for
// the next one who asks.
#include <atomic>
#include <thread>

namespace LLF {

class XmlLazy {
 public:
  XmlLazy() = default;
  XmlLazy(const XmlLazy&) = delete;
  XmlLazy& operator=(const XmlLazy&) = delete;

  // Whether the part still waits to be made.
  bool Waiting() const { return _state.load(std::memory_order_acquire) != kMade; }
  // Marks the part as waiting or as made. Only for the thread that has the
  // object to itself (making, moving or changing it).
  void Set(bool waiting) { _state.store(waiting ? kWaiting : kMade, std::memory_order_release); }
  // Marks the part as made and tells whether it waited.
  bool Take() { return _state.exchange(kMade, std::memory_order_acq_rel) != kMade; }

  // Runs make unless the part is made (by this or another thread).
  template <class F>
  void Make(F make) const {
    for (;;) {
      unsigned char state = _state.load(std::memory_order_acquire);
      if (state == kMade) return;
      if (state == kMaking) {
        std::this_thread::yield();
        continue;
      }
      if (!_state.compare_exchange_weak(state, kMaking, std::memory_order_acquire)) continue;
      try {
        make();
      } catch (...) {
        _state.store(kWaiting, std::memory_order_release);
        throw;
      }
      _state.store(kMade, std::memory_order_release);
      return;
    }
  }

 private:
  enum : unsigned char { kMade, kWaiting, kMaking };
  mutable std::atomic<unsigned char> _state{kMade};
};

}  // namespace LLF
