/*
 * Keeps the shared generator's state, which SeedRandom replaces, and scales each 0..32767 draw by
 * 1/32767 to give floats over a range.
 */
#include "core/Random.h"

#include <cstdint>

namespace LLF {

namespace {
uint32_t g_state = 1;  // the runtime's state before any seeding
}  // namespace

void SeedRandom(unsigned seed) {
  g_state = seed;
}

int RandomInt() {
  return NextRandom(g_state);
}

float Random(float x) {
  const float r = static_cast<float>(RandomInt() / 32767.0);
  return r * x;
}

float RandomRange(float a, float b) {
  const float r = static_cast<float>(RandomInt() / 32767.0);
  return a + (b - a) * r;
}

}  // namespace LLF
