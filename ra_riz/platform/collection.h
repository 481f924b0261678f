// The keyed collection: positions 1..Count, optional unique keys (compared exactly,
// code unit by code unit), Add before or after a position or key, Item and Remove
// by position or key, enumeration in position order. Also reachable by name
// ("Add", "Item", "Remove", "Count").
//
// Errors: duplicate key 457; unknown key 5; position outside 1..Count 9; both
// before and after given 5; a key that is not text 13.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "ra_riz/platform/dispatch.h"
#include "ra_riz/platform/variant.h"

namespace ra_riz {

class Collection : public Dispatch {
 public:
  static std::shared_ptr<Collection> create() { return std::make_shared<Collection>(); }

  void Add(const Variant& item, const Variant& key = Missing{}, const Variant& before = Missing{},
           const Variant& after = Missing{});
  Variant Item(const Variant& index) const;
  void Remove(const Variant& index);
  Long Count() const { return static_cast<Long>(entries_.size()); }

  // Position-order enumeration.
  class const_iterator;
  const_iterator begin() const;
  const_iterator end() const;

  String typeName() const override { return u"Collection"; }
  Variant invoke(StringView name, InvokeKind kind, std::span<Variant> args) override;

 private:
  struct Entry {
    Variant value;
    std::optional<String> key;
  };
  std::size_t positionOf(const Variant& index) const;  // 0-based, checked

  std::vector<std::shared_ptr<Entry>> entries_;
  std::unordered_map<String, std::shared_ptr<Entry>> byKey_;
};

class Collection::const_iterator {
 public:
  using value_type = Variant;
  using difference_type = std::ptrdiff_t;
  const_iterator() = default;
  const Variant& operator*() const { return (*it_)->value; }
  const Variant* operator->() const { return &(*it_)->value; }
  const_iterator& operator++() {
    ++it_;
    return *this;
  }
  const_iterator operator++(int) {
    auto copy = *this;
    ++it_;
    return copy;
  }
  friend bool operator==(const const_iterator& a, const const_iterator& b) {
    return a.it_ == b.it_;
  }

 private:
  friend class Collection;
  using Inner = std::vector<std::shared_ptr<Entry>>::const_iterator;
  explicit const_iterator(Inner it) : it_(it) {}
  Inner it_;
};

inline Collection::const_iterator Collection::begin() const {
  return const_iterator(entries_.begin());
}
inline Collection::const_iterator Collection::end() const { return const_iterator(entries_.end()); }

}  // namespace ra_riz
