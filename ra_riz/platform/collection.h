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
  Long Count() const { return static_cast<Long>(root_ ? root_->size : 0); }

  // Position-order enumeration.
  class const_iterator;
  const_iterator begin() const;
  const_iterator end() const;

  String typeName() const override { return u"Collection"; }
  Variant invoke(StringView name, InvokeKind kind, std::span<Variant> args) override;

 private:
  // Entries live in a tree counted by subtree size (a treap ordered by position), so
  // that insertion, removal and access by position or by key are all logarithmic:
  // sorting builds large collections one positional insert at a time.
  struct Node {
    Variant value;
    std::optional<String> key;
    Node* left = nullptr;
    Node* right = nullptr;
    Node* parent = nullptr;
    std::size_t size = 1;
    std::uint64_t priority = 0;
  };
  static const Node* successor(const Node* node);

  std::size_t positionOf(const Variant& index) const;  // 0-based, checked
  Node* nodeAt(std::size_t position) const;
  void insertAt(std::size_t position, Node* node);
  void eraseAt(std::size_t position);

  Node* root_ = nullptr;
  std::unordered_map<String, Node*> byKey_;
  std::uint64_t random_ = 0x9E3779B97F4A7C15u;  // priorities; any fixed seed will do
};

class Collection::const_iterator {
 public:
  using value_type = Variant;
  using difference_type = std::ptrdiff_t;
  const_iterator() = default;
  const Variant& operator*() const { return node_->value; }
  const Variant* operator->() const { return &node_->value; }
  const_iterator& operator++() {
    node_ = successor(node_);
    return *this;
  }
  const_iterator operator++(int) {
    auto copy = *this;
    node_ = successor(node_);
    return copy;
  }
  friend bool operator==(const const_iterator& a, const const_iterator& b) {
    return a.node_ == b.node_;
  }

 private:
  friend class Collection;
  explicit const_iterator(const Node* node) : node_(node) {}
  const Node* node_ = nullptr;
};

inline Collection::const_iterator Collection::begin() const {
  const Node* node = root_;
  while (node != nullptr && node->left != nullptr) node = node->left;
  return const_iterator(node);
}
inline Collection::const_iterator Collection::end() const { return const_iterator(nullptr); }

}  // namespace ra_riz
