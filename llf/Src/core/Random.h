#pragma once
// The framework's pseudo-random numbers: a linear congruential generator with
// the rule of the Windows C runtime, so that a seed gives the same sequence
// everywhere (seed 1 gives 41, 18467, 6334, ...). One generator per process,
// seeded once by the game shell; not for use from several threads at once.
#include <cstddef>
#include <cstdint>
#include <utility>

namespace LLF {

constexpr int kRandomMax = 32767;

// One step of the rule on a state of the caller's: the next integer in
// 0..32767. The shared generator below and any sequence of its own (one
// per picture, say) give the same numbers for the same seed.
inline int NextRandom(uint32_t& state) {
  state = state * 214013u + 2531011u;
  return static_cast<int>((state >> 16) & 0x7FFFu);
}

void SeedRandom(unsigned seed);
// Next integer in 0..32767: state = state * 214013 + 2531011, bits 16 to 30.
int RandomInt();
// r * x with r = RandomInt() / 32767.0, so 0..x inclusive.
float Random(float x);
// a + (b - a) * r with r as above.
float RandomRange(float a, float b);

// Shuffles [first, last) as the C++ library's random_shuffle of the Windows
// runtime does: for k from 1 to n - 1, swap element k with element r mod
// (k + 1), where r is drawn 15 bits at a time (next() in 0..32767) until it
// covers k + 1.
template <class It, class Next>
void ShuffleWith(It first, It last, Next next) {
  const auto n = static_cast<size_t>(last - first);
  for (size_t k = 1; k < n; ++k) {
    size_t r = static_cast<size_t>(next());
    for (size_t range = static_cast<size_t>(kRandomMax); range < k + 1; range = range << 15 | kRandomMax) {
      r = r << 15 | static_cast<size_t>(next());
    }
    using std::swap;
    swap(first[k], first[r % (k + 1)]);
  }
}

// The same, drawing from the shared generator.
template <class It>
void RandomShuffle(It first, It last) {
  ShuffleWith(first, last, RandomInt);
}

}  // namespace LLF
