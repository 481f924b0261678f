/// @file
/// PlacedItems: the items a VariantSorter run has placed, in order, kept beside its
/// result collection until someone looks at that collection. They land exactly where
/// binary insertion into the collection puts them (collections/binary_insertion.h),
/// item for item, with the same comparisons, but in a structure made for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "ra_riz/model/collection.h"
#include "ra_riz/model/internal/chunk_sums.h"

namespace ra_riz::collections {

/// An item that is not a Double is held by a copy, or an array by Data's entry, so
/// that it stays readable whatever happens to Data meanwhile; holding every entry
/// would give each its own heap block in Data. Chunks of at most 2 * kChunk slots
/// hold the order, with partial sums of the chunk sizes to find a position.
///
/// While every item is a Double that is a number, or a text, the ordering is total
/// and no comparison runs host code: the items are only gathered as they come, and
/// put in order when the order is first needed, by one sort (see placeGathered).
class PlacedItems {
 public:
  /// The most items one structure takes: the walk number must fit in a slot.
  static constexpr std::uint32_t kMostItems = (std::uint32_t{1} << 30) - 1;

  /// How many items were added.
  /// @return the count
  std::size_t size() const { return gathering_ ? gathered_.size() : count_; }
  /// Room for the items Data holds as the run starts.
  /// @param items how many items to make room for
  void expect(std::size_t items) { gathered_.reserve(items); }

  /// Places the entry's item, the walkNumber-th of the run's walk of Data (from 1,
  /// one more than the last added), where binary insertion puts it. Comparing an
  /// object runs its host code, which may raise: nothing is placed then.
  /// @param entry Data's entry, held from now on
  /// @param walkNumber the item's number in the walk, from 1
  /// @throws Error 13 (err::kTypeMismatch) for items without an order, and what a
  /// host's default member raises
  void add(const Collection::const_iterator& entry, std::uint32_t walkNumber);

  /// For each item in order, its walk number.
  /// @return the walk numbers, in order
  std::vector<std::uint32_t> walkNumbers();

  /// Gives take(item, walk number) each item in order; empty afterwards.
  /// @tparam Take a callable taking (Variant, std::uint32_t)
  /// @param take called once per item
  template <typename Take>
  void takeAllInOrder(Take&& take) {
    forEachInOrder([&](const Slot& slot) {
      Variant scratch;
      take(Variant(item(slot, scratch)), slot.walkNumber());
    });
    clear();
  }

 private:
  // An array is kept by its entry (a copy would copy it whole); any other item that
  // is not a Double by a copy, which for text only counts one more holder.
  enum class Kind : std::uint8_t { kDouble, kText, kOther, kArray };
  static constexpr int kWalkNumberBits = 30;
  // A Double is kept in its slot (comparing two then reads the chunk alone, and the
  // Variant is made again from the same bits); a text keeps its first units there,
  // which decide most comparisons without reaching the text itself. 16 bytes: the
  // kind shares a word with the walk number.
  struct Slot {
    union {
      double number;
      std::uint64_t prefix;
    };
    std::uint32_t entry;              // in entries_ for an array, else in items_
    std::uint32_t kindAndWalkNumber;  // the kind in the top bits

    Kind kind() const { return static_cast<Kind>(kindAndWalkNumber >> kWalkNumberBits); }
    std::uint32_t walkNumber() const { return kindAndWalkNumber & kMostItems; }
  };
  class InsertionTestsOf;

  static constexpr std::size_t kChunk = 512;
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  bool gather(const Collection::const_iterator& entry, std::uint32_t walkNumber);
  void placeGathered();
  void insertAt(std::size_t position, const Collection::const_iterator& entry,
                std::uint32_t walkNumber);
  void toChunks();
  const Slot& at(std::size_t position);
  const Variant& item(const Slot& slot, Variant& scratch) const;
  const String& text(const Slot& slot) const;
  Slot slotOf(const Collection::const_iterator& entry, std::uint32_t walkNumber);
  // Below 0, 0 or above 0 as a orders before, with or after b.
  int keyOrder(const Slot& a, const Slot& b) const;
  bool keyLess(const Slot& a, const Slot& b) const { return keyOrder(a, b) < 0; }
  std::pair<std::size_t, std::size_t> locate(std::size_t position);
  void rebuildSums();
  void clear();

  template <typename F>
  void forEachInOrder(F&& f) {
    placeGathered();
    for (const Slot& slot : gathered_) f(slot);
    for (const auto& chunk : chunks_) {
      for (const Slot& slot : chunk) f(slot);
    }
  }

  bool gathering_ = true;
  /// In the order they came while gathering; once placed, in order until chunked.
  std::vector<Slot> gathered_;
  std::size_t count_ = 0;  ///< once placed
  std::vector<Variant> items_;
  std::vector<Collection::const_iterator> entries_;
  std::vector<std::vector<Slot>> chunks_;
  ChunkSums sums_;
  // The chunk locate() found last, and the position its first slot has.
  std::size_t lastChunk_ = kNone;
  std::size_t lastChunkStart_ = 0;
};

}  // namespace ra_riz::collections
