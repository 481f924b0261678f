// The keyed collection: positions 1..Count, optional unique keys (compared exactly,
// code unit by code unit), Add before or after a position or key, Item and Remove
// by position or key, enumeration in position order. Also reachable by name
// ("Add", "Item", "Remove", "Count", and Item as the default member "").
//
// Errors: duplicate key 457; unknown key 5; position outside 1..Count 9; both
// before and after given 5; a key that is not text 13.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ra_riz/platform/dispatch.h"
#include "ra_riz/platform/variant.h"

namespace ra_riz {

class Collection : public Dispatch {
 public:
  static std::shared_ptr<Collection> create() { return std::make_shared<Collection>(); }

  Collection() = default;
  ~Collection() override;
  Collection(const Collection&) = delete;
  Collection& operator=(const Collection&) = delete;

  void Add(const Variant& item, const Variant& key = Missing{}, const Variant& before = Missing{},
           const Variant& after = Missing{});
  Variant Item(const Variant& index) const;
  // The item at a 1-based position without copying it; error 9 outside 1..Count.
  const Variant& at(Long position) const;
  void Remove(const Variant& index);
  Long Count() const { return static_cast<Long>(count_); }

  // Position-order enumeration.
  class const_iterator;
  const_iterator begin() const;
  const_iterator end() const;

  String typeName() const override { return u"Collection"; }
  Variant invoke(StringView name, InvokeKind kind, std::span<Variant> args) override;

 private:
  // Entries live in chunks of at most kChunkMax positions, with a Fenwick tree
  // over the chunk sizes: finding a position is a few steps through one small
  // array, inserting one moves at most a chunk's pointers. Sorting builds large
  // collections one positional insert at a time and probes them by position.
  struct Chunk;
  struct Node {
    Variant value;
    std::optional<String> key;
    Chunk* chunk = nullptr;
  };
  struct Chunk {
    std::vector<Node*> items;
    std::size_t index = 0;  // in chunks_
  };
  static constexpr std::size_t kChunkMax = 512;

  std::size_t positionOf(const Variant& index) const;                      // 0-based, checked
  std::pair<std::size_t, std::size_t> locate(std::size_t position) const;  // chunk, offset
  Node* nodeAt(std::size_t position) const;
  void insertAt(std::size_t position, Node* node);
  void eraseAt(std::size_t position);
  void addToChunk(std::size_t chunk, long delta);
  void renumberFrom(std::size_t chunk);

  std::vector<std::unique_ptr<Chunk>> chunks_;
  std::vector<std::size_t> fenwick_;  // 1-based partial sums of the chunk sizes
  std::size_t count_ = 0;
  std::unordered_map<String, Node*> byKey_;
};

// Holds the entry it stands on, not a position, so that a loop survives what the
// loop's body adds or removes elsewhere in the collection.
class Collection::const_iterator {
 public:
  using value_type = Variant;
  using difference_type = std::ptrdiff_t;
  const_iterator() = default;
  const Variant& operator*() const { return node_->value; }
  const Variant* operator->() const { return &node_->value; }
  const_iterator& operator++();
  const_iterator operator++(int) {
    auto copy = *this;
    ++*this;
    return copy;
  }
  friend bool operator==(const const_iterator& a, const const_iterator& b) {
    return a.node_ == b.node_;
  }

 private:
  friend class Collection;
  const_iterator(const Collection* owner, const Node* node) : owner_(owner), node_(node) {}
  const Collection* owner_ = nullptr;
  const Node* node_ = nullptr;
  std::size_t offset_ = 0;  // where node_ was last seen in its chunk
};

inline Collection::const_iterator Collection::begin() const {
  return const_iterator(this, chunks_.empty() ? nullptr : chunks_.front()->items.front());
}
inline Collection::const_iterator Collection::end() const { return const_iterator(this, nullptr); }

}  // namespace ra_riz
