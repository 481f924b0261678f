/*
 * Implements the xoshiro128** generator. A 64-bit seed, from the caller or the kernel, is
 * stretched by two SplitMix64 steps into the four 32-bit state words. Each next() advances that
 * state under the mutex and turns one 32-bit output into a float in [0, 1).
 */
#include "ra_riz/services/random_source.h"

#include <sys/random.h>

#include <chrono>

namespace ra_riz {
namespace {

// Adds a fixed increment to x and returns a mixed value; x is updated in place, so repeated calls
// on one variable give different words.
std::uint64_t splitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// k must lie in 1..31, because k = 0 would shift by 32, which is undefined for a 32-bit value; the
// callers use 7 and 11.
std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

std::uint64_t kernelSeed() {
  std::uint64_t seed = 0;
  // Falls back to the steady clock's tick count when getrandom fails or gives fewer than 8 bytes,
  // so a seed is always produced.
  if (getrandom(&seed, sizeof seed, 0) != static_cast<ssize_t>(sizeof seed)) {
    seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  }
  return seed;
}

}  // namespace

Xoshiro128Source::Xoshiro128Source(std::uint64_t seed) {
  // seed is taken by reference, so the second call continues from the first and b differs from a.
  const std::uint64_t a = splitMix64(seed);
  const std::uint64_t b = splitMix64(seed);
  state_[0] = static_cast<std::uint32_t>(a);
  state_[1] = static_cast<std::uint32_t>(a >> 32);
  state_[2] = static_cast<std::uint32_t>(b);
  state_[3] = static_cast<std::uint32_t>(b >> 32);
}

Xoshiro128Source::Xoshiro128Source() : Xoshiro128Source(kernelSeed()) {}

Single Xoshiro128Source::next() {
  // The lock makes each read-and-update of the four state words one step for concurrent callers.
  std::lock_guard lock(mutex_);
  std::uint32_t* s = state_;
  const std::uint32_t result = rotl(s[1] * 5, 7) * 9;
  const std::uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = rotl(s[3], 11);
  // This keeps the top 24 bits, 0..16777215. The largest of these times 2^-24 is
  // 16777215/16777216, which a float holds exactly, so the result never rounds up to 1.
  return static_cast<Single>(result >> 8) * 0x1p-24f;
}

}  // namespace ra_riz
