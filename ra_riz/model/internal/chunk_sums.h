/// @file
/// Partial sums of chunk sizes (a Fenwick tree), for sequences kept in chunks: which
/// chunk holds a position, and how many items come before a chunk, in log steps.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace ra_riz {

/// The sizes of a sequence's chunks, summed so that positions are found in log steps.
class ChunkSums {
 public:
  /// Sums the sizes again: sizeOf(i) for each of count chunks.
  template <typename SizeOf>
  void rebuild(std::size_t count, SizeOf sizeOf) {
    sums_.assign(count + 1, 0);
    for (std::size_t i = 1; i < sums_.size(); ++i) {
      sums_[i] += sizeOf(i - 1);
      const std::size_t parent = i + lowest(i);
      if (parent < sums_.size()) sums_[parent] += sums_[i];
    }
  }

  /// Chunk `chunk` grew (or shrank, delta below 0) by delta items.
  void add(std::size_t chunk, long delta) {
    for (std::size_t i = chunk + 1; i < sums_.size(); i += lowest(i)) {
      sums_[i] = static_cast<std::size_t>(static_cast<long>(sums_[i]) + delta);
    }
  }

  /// A chunk of `size` items joins at the end.
  void append(std::size_t size) {
    if (sums_.empty()) sums_.push_back(0);
    const std::size_t i = sums_.size();
    for (std::size_t j = i - 1; j > i - lowest(i); j -= lowest(j)) size += sums_[j];
    sums_.push_back(size);
  }

  /// The chunk that holds a position from 0 (the last one whose preceding items
  /// number at most `position`), and the position within it.
  std::pair<std::size_t, std::size_t> locate(std::size_t position) const {
    std::size_t chunk = 0;
    std::size_t step = 1;
    while (step * 2 < sums_.size()) step *= 2;
    for (; step > 0; step /= 2) {
      if (chunk + step < sums_.size() && sums_[chunk + step] <= position) {
        chunk += step;
        position -= sums_[chunk];
      }
    }
    return {chunk, position};
  }

  /// How many items come before a chunk.
  std::size_t before(std::size_t chunk) const {
    std::size_t count = 0;
    for (std::size_t i = chunk; i > 0; i -= lowest(i)) count += sums_[i];
    return count;
  }

  /// No chunks.
  void clear() { sums_.clear(); }

 private:
  static std::size_t lowest(std::size_t i) { return i & (~i + 1); }

  std::vector<std::size_t> sums_;  ///< 1-based
};

}  // namespace ra_riz
