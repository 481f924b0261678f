/// @file
/// The binary insertion step of VariantSorter: where a new item goes among the items
/// already in order. Both ways the sorter keeps its items (its result collection,
/// and the placed items beside it) take this one search, so that they agree item
/// for item.
#pragma once

#include <concepts>
#include <cstddef>

namespace ra_riz::collections {

/// The new item's three tests against the item in order at a position (from 1).
/// They are separate tests, not one comparison: under the Variant ordering an item
/// can be neither below, at least nor at most another (Null), and a test may run a
/// host's code, so the search asks exactly these, in its own order.
template <typename T>
concept InsertionTests = requires(T& tests, std::size_t position) {
  /// The item at position < the new item.
  { tests.belowNew(position) } -> std::convertible_to<bool>;
  /// The new item >= the item at position.
  { tests.newAtLeast(position) } -> std::convertible_to<bool>;
  /// The new item <= the item at position.
  { tests.newAtMost(position) } -> std::convertible_to<bool>;
};

/// Where the new item goes: before or after the item at `anchor` (from 1); into an
/// empty order, anchor is 0.
struct InsertionPoint {
  std::size_t anchor = 0;  ///< the item it goes beside, from 1; 0 in an empty order
  bool after = false;      ///< after the anchor rather than before it

  /// The position the new item takes, from 1.
  /// @return the position
  std::size_t position() const {
    if (anchor == 0) return 1;
    return after ? anchor + 1 : anchor;
  }
};

/// The search among `count` items in order. It halves [low, high] on belowNew until
/// two neighbours are left, then puts the new item after the upper one when it is at
/// least that, before the lower one when it is at most that, else between them.
/// @tparam Tests the three tests (InsertionTests)
/// @param count how many items are in order
/// @param tests the new item's tests; errors they raise pass to the caller
/// @return where the new item goes
template <InsertionTests Tests>
InsertionPoint findInsertionPoint(std::size_t count, Tests& tests) {
  if (count == 0) return {};
  if (count == 1) return {1, static_cast<bool>(tests.belowNew(1))};
  std::size_t low = 1;
  std::size_t high = count;
  while (high - low > 1) {
    const std::size_t mid = (low + high) / 2;
    (tests.belowNew(mid) ? low : high) = mid;
  }
  if (tests.newAtLeast(high)) return {high, true};
  if (tests.newAtMost(low)) return {low, false};
  return {low, true};
}

}  // namespace ra_riz::collections
