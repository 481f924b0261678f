/// @file
/// The uniform pseudo-random source behind flRnd: single-precision values in [0, 1).
#pragma once

#include <cstdint>
#include <mutex>

#include "ra_riz/model/export.h"
#include "ra_riz/model/types.h"

namespace ra_riz {

/// A uniform pseudo-random source (see the top of the file).
class RA_RIZ_API RandomSource {
 public:
  virtual ~RandomSource() = default;
  /// The next value r, 0 <= r < 1.
  /// @return the value
  virtual Single next() = 0;
};

/// xoshiro128** (Blackman and Vigna), its 128-bit state filled from the seed by
/// SplitMix64. A value is the top 24 bits of an output times 2^-24, so every value
/// is an exact float below 1. The default backend is seeded once per process from
/// the kernel's random generator; the library never reseeds it. Safe to share
/// between threads.
class RA_RIZ_API Xoshiro128Source : public RandomSource {
 public:
  /// Seeded with the value: the same seed gives the same values.
  /// @param seed the seed
  explicit Xoshiro128Source(std::uint64_t seed);
  /// Seeded from the kernel.
  Xoshiro128Source();
  Single next() override;

 private:
  std::mutex mutex_;
  std::uint32_t state_[4];
};

}  // namespace ra_riz
