#pragma once
// A random sequence of its own for one picture or sound: the framework's
// generator rule (the same numbers for a seed on every machine), but with
// its state in the object, so that what one picture draws never moves what
// another draws, and noise made in between leaves the sequence alone.
#include <cstddef>
#include <cstdint>
#include <utility>

namespace Datagen {

class Rng {
 public:
  static constexpr int kMax = 32767;

  explicit Rng(unsigned seed) : _state(seed) {}

  // Next integer in 0..32767.
  int Int() {
    _state = _state * 214013u + 2531011u;
    return int((_state >> 16) & 0x7FFFu);
  }
  // 0..x inclusive.
  float Upto(float x) { return x * (float(Int()) / float(kMax)); }
  // a..b inclusive.
  float Range(float a, float b) { return a + (b - a) * (float(Int()) / float(kMax)); }
  // 0..n-1 (n > 0).
  size_t Index(size_t n) { return size_t(Int()) % n; }
  bool Chance(float p) { return Upto(1.0f) < p; }

  template <class It>
  void Shuffle(It first, It last) {
    const auto n = static_cast<size_t>(last - first);
    for (size_t k = 1; k < n; ++k) {
      size_t r = static_cast<size_t>(Int());
      for (size_t range = static_cast<size_t>(kMax); range < k + 1; range = range << 15 | kMax) {
        r = r << 15 | static_cast<size_t>(Int());
      }
      using std::swap;
      swap(first[k], first[r % (k + 1)]);
    }
  }

 private:
  uint32_t _state;
};

}  // namespace Datagen
