#pragma once
// A random sequence of its own for one picture or sound: the framework's
// generator rule (the same numbers for a seed on every machine), but with
// its state in the object, so that what one picture draws never moves what
// another draws, and noise made in between leaves the sequence alone.
#include <cstddef>
#include <cstdint>

#include "core/Random.h"

namespace Datagen {

class Rng {
 public:
  static constexpr int kMax = LLF::kRandomMax;

  explicit Rng(unsigned seed) : _state(seed) {}

  // Next integer in 0..32767.
  int Int() { return LLF::NextRandom(_state); }
  // 0..x inclusive.
  float Upto(float x) { return x * (float(Int()) / float(kMax)); }
  // a..b inclusive.
  float Range(float a, float b) { return a + (b - a) * (float(Int()) / float(kMax)); }
  // 0..n-1 (n > 0).
  size_t Index(size_t n) { return size_t(Int()) % n; }
  bool Chance(float p) { return Upto(1.0f) < p; }

  template <class It>
  void Shuffle(It first, It last) {
    LLF::ShuffleWith(first, last, [this] { return Int(); });
  }

 private:
  uint32_t _state;
};

}  // namespace Datagen
