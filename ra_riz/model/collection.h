/// @file
/// The keyed collection: positions 1..Count, optional unique keys (compared exactly,
/// code unit by code unit), Add before or after a position or key, Item and Remove
/// by position or key, enumeration in position order. Also reachable by name
/// ("Add", "Item", "Remove", "Count", and Item as the default member "").
///
/// Errors: duplicate key 457; unknown key 5; position outside 1..Count 9; both
/// before and after given 5; a key that is not text 13.
///
/// Enumeration and change: the body of a loop (a host's event handler or predicate)
/// may add, remove or replace any entries, the one the loop stands on included, and
/// may even drop the last reference to the collection. Nothing it does leaves the
/// loop on freed memory or sends it round forever:
///  - an iterator holds the entry it stands on, not a position; the entry's value
///    stays readable through it after the entry is removed;
///  - the step from an entry still in the collection goes to its present successor;
///  - the step from a removed entry goes to the entry that followed it when it was
///    removed, skipping entries removed since, or ends if none followed or the
///    collection itself is gone.
/// So entries added behind the current one are reached, entries added before it
/// are not, and no entry is reached twice by one loop.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ra_riz/model/dispatch.h"
#include "ra_riz/model/export.h"
#include "ra_riz/model/variant.h"

namespace ra_riz {

class ChunkSums;

/// The keyed collection described at the top of the file.
class RA_RIZ_API Collection : public Dispatch {
 public:
  /// A new empty collection.
  /// @return the collection
  static std::shared_ptr<Collection> create() { return std::make_shared<Collection>(); }

  Collection();
  ~Collection() override;
  Collection(const Collection&) = delete;
  Collection& operator=(const Collection&) = delete;

  /// Adds an item at the end, or before or after the entry that a position or key
  /// names, under a key if one is given. Errors: 5 for both before and after or an
  /// unknown key, 13 for a key that is not text, 457 for a key in use, 9 for a
  /// position outside 1..Count.
  /// @param item the value added
  /// @param key the key, text; Missing for none
  /// @param before a position (1-based) or key to add before; Missing for none
  /// @param after a position (1-based) or key to add after; Missing for none
  /// @throws Error 5 (err::kInvalidProcedureCall), 13 (err::kTypeMismatch), 457
  /// (err::kDuplicateKey) or 9 (err::kSubscriptOutOfRange), as above
  void Add(const Variant& item, const Variant& key = Missing{}, const Variant& before = Missing{},
           const Variant& after = Missing{});
  /// Adds an item at the end, taking it over: one copy fewer for a caller that
  /// builds a large collection of texts.
  /// @param item the value added, left Empty
  void Add(Variant&& item);
  /// A copy of the item under a key (an index that is text) or at a 1-based position
  /// (any other index, converted to Long). Error 5 for an unknown key, 9 for a
  /// position outside 1..Count.
  /// @param index a key (text) or a 1-based position
  /// @return the item
  /// @throws Error 5 (err::kInvalidProcedureCall) for an unknown key, 9
  /// (err::kSubscriptOutOfRange) for a position outside 1..Count, or as
  /// Variant::toLong raises it for an index that is not a number
  Variant Item(const Variant& index) const;
  /// The item at a 1-based position without copying it; error 9 outside 1..Count.
  /// @param position 1-based
  /// @return the item, valid until the collection changes
  /// @throws Error 9 (err::kSubscriptOutOfRange) outside 1..Count
  const Variant& at(Long position) const;
  /// Removes the entry that Item would read, with its key; the same errors.
  /// @param index a key (text) or a 1-based position
  /// @throws Error as Item raises it
  void Remove(const Variant& index);
  /// The number of items.
  /// @return the count
  Long Count() const { return static_cast<Long>(count_); }

  /// Position-order enumeration.
  class const_iterator;
  /// Standing on the item at a 1-based position: the item stays readable through it
  /// whatever happens to the collection meanwhile. Error 9 outside 1..Count.
  /// @param position 1-based
  /// @return the iterator
  /// @throws Error 9 (err::kSubscriptOutOfRange) outside 1..Count
  const_iterator entry(Long position) const;
  /// Standing on position 1, and standing on nothing (where a loop ends).
  /// @return the iterator
  ///@{
  const_iterator begin() const;
  const_iterator end() const;
  ///@}

  String typeName() const override { return u"Collection"; }
  Variant invoke(StringView name, InvokeKind kind, std::span<Variant> args) override;
  /// The objects among the items (and inside array items).
  /// @param visit called with each object found
  void visitHeld(const std::function<void(const Dispatch&)>& visit) const override;
  /// Removes every item.
  void dropHeld() override;

 private:
  /// Entries live in chunks of at most kChunkMax positions, with a Fenwick tree
  /// over the chunk sizes: finding a position is a few steps through one small
  /// array, inserting one moves at most a chunk's values. Sorting builds large
  /// collections one positional insert at a time and probes them by position.
  ///
  /// A chunk stores its values in place. An entry gets a handle of its own only
  /// while something holds it by identity: an iterator standing on it, a removed
  /// entry whose `next` names it, or a key. The handle then keeps the value, so
  /// that a reference an iterator gave out stays good while its chunk shifts, and
  /// knows its chunk and offset, which the chunk updates as it shifts.
  ///
  /// A handle counts its holders: the collection while it is a member, each
  /// iterator, and a removed handle whose `next` names it. Removing an entry that
  /// is held elsewhere only detaches its handle (no longer a member) and lets the
  /// last holder free it; a member held by nothing else but not keyed gives its
  /// value back to the chunk and goes.
  struct Chunk;
  struct Handle {
    Variant value;
    union {
      Chunk* chunk = nullptr;  ///< while a member
      Handle* next;            ///< once removed: the member that followed it, held
    };
    const String* key = nullptr;  ///< byKey_'s own copy, while keyed
    std::uint32_t offset = 0;     ///< in chunk, while a member
    std::uint32_t holders = 1;
    bool member = true;
  };
  struct Chunk {
    std::vector<Variant> values;  ///< Empty where a handle keeps the value
    /// The handle of each position, or none; empty while the chunk has no handles.
    std::vector<Handle*> links;
    std::size_t linked = 0;  ///< handles in links
    std::size_t index = 0;   ///< in chunks_
    const Collection* owner = nullptr;

    const Variant& valueAt(std::size_t offset) const {
      return !links.empty() && links[offset] != nullptr ? links[offset]->value : values[offset];
    }
    /// The entry's handle, made (taking the value over) if it has none.
    Handle* handleAt(std::size_t offset);
    /// Handles from `offset` on learn their offsets again after a shift.
    void renumberLinks(std::size_t offset);
    /// Lets the handle at `offset` go and takes its value back.
    void unlink(std::size_t offset);
  };
  static constexpr std::size_t kChunkMax = 512;

  std::size_t positionOf(const Variant& index) const;  ///< 0-based, checked
  const Variant& valueAt(std::size_t position) const;
  Handle* handleAt(std::size_t position) const;
  /// Inserts a value, kept by `handle` if one is given (the handle then is a member).
  void insertAt(std::size_t position, Variant&& value, Handle* handle);
  void eraseAt(std::size_t position);
  /// Drops one hold; frees the handle, and the removed ones it held alone, at the
  /// last, and gives a member's value back to its chunk once only the chunk holds it.
  static void release(Handle* handle);
  /// Ends the collection's membership of a handle that has left chunks_; `next` is
  /// the member that followed it.
  static void detach(Handle* handle, Handle* next);
  void renumberFrom(std::size_t chunk);

  std::vector<std::unique_ptr<Chunk>> chunks_;
  /// Of the chunk sizes; held apart so that its header stays internal.
  std::unique_ptr<ChunkSums> sums_;
  std::size_t count_ = 0;
  std::unordered_map<String, Handle*> byKey_;

 public:
  /// What an item costs in place, for the memory report: its value in its chunk
  /// (the chunk's slack and any handle come on top).
  static constexpr std::size_t kNodeSize = sizeof(Variant);
};

/// Holds the entry it stands on, not a position (see the rule at the top).
class Collection::const_iterator {
 public:
  /// Iterator traits: the items are Variants.
  ///@{
  using value_type = Variant;
  using difference_type = std::ptrdiff_t;
  ///@}
  /// Standing on nothing, like end().
  const_iterator() = default;
  /// Stands on the same entry, holding it too.
  /// @param other the iterator copied
  const_iterator(const const_iterator& other) : node_(other.node_) {
    if (node_ != nullptr) ++node_->holders;
  }
  /// Takes over the other's entry; the other then stands on nothing.
  /// @param other the iterator taken
  const_iterator(const_iterator&& other) noexcept : node_(std::exchange(other.node_, nullptr)) {}
  /// Stands on the other's entry, letting go of its own.
  /// @param other the iterator whose entry this one takes
  /// @return this iterator
  const_iterator& operator=(const_iterator other) noexcept {
    std::swap(node_, other.node_);
    return *this;
  }
  ~const_iterator() {
    if (node_ != nullptr) release(node_);
  }

  /// The item of the entry it stands on, readable even after the entry was removed.
  /// Not for an iterator that stands on nothing.
  /// @return the item
  ///@{
  const Variant& operator*() const { return node_->value; }
  const Variant* operator->() const { return &node_->value; }
  ///@}
  /// Steps to the next entry by the rule at the top of the file; to nothing (end())
  /// when none follows. Not for an iterator that stands on nothing.
  /// @return this iterator
  const_iterator& operator++();
  /// Steps as ++it does and returns the iterator as it stood before.
  /// @return a copy from before the step
  const_iterator operator++(int) {
    auto copy = *this;
    ++*this;
    return copy;
  }
  /// Whether both stand on the same entry, or both on nothing.
  /// @param a, b the iterators compared
  /// @return true when they stand on the same entry
  friend bool operator==(const const_iterator& a, const const_iterator& b) {
    return a.node_ == b.node_;
  }

 private:
  friend class Collection;
  /// Takes over one hold of the handle.
  explicit const_iterator(Handle* node) : node_(node) {}
  Handle* node_ = nullptr;
};

inline Collection::const_iterator Collection::end() const { return const_iterator(); }

}  // namespace ra_riz
