// A Collection and a plain model of it, driven through the same random steps:
// adds, removals, reads and loops whose bodies change the collection further
// (the entry the loop stands on included, nested loops, dropping the collection).
// Shared by the unit tests and the fuzz target; no test framework inside.
#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ra_riz/model/collection.h"
#include "ra_riz/model/error.h"
#include "ra_riz/model/utf.h"

namespace ra_riz::test {

// Entries carry unique values, so a value names an entry.
class LoopingCollectionModel {
 public:
  struct Entry {
    Long value;
    std::optional<String> key;
  };

  // The 0-based position an index names, or the error it raises.
  std::pair<std::optional<std::size_t>, Long> find(const Variant& index) const {
    if (const String* key = index.getIf<String>()) {
      for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].key == *key) return {i, 0};
      }
      return {std::nullopt, err::kInvalidProcedureCall};
    }
    const Long position = index.toLong();
    if (position < 1 || position > static_cast<Long>(entries.size())) {
      return {std::nullopt, err::kSubscriptOutOfRange};
    }
    return {static_cast<std::size_t>(position - 1), 0};
  }

  bool hasKey(const String& key) const {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const Entry& e) { return e.key == key; });
  }

  std::optional<std::size_t> positionOf(Long value) const {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].value == value) return i;
    }
    return std::nullopt;
  }

  void removeAt(std::size_t at) {
    std::optional<Long> follower;
    if (at + 1 < entries.size()) follower = entries[at + 1].value;
    followerOfRemoved[entries[at].value] = follower;
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(at));
  }

  // The collection is gone: its loops end at their next step.
  void drop() {
    for (const Entry& e : entries) followerOfRemoved[e.value] = std::nullopt;
    entries.clear();
  }

  std::optional<Long> first() const {
    if (entries.empty()) return std::nullopt;
    return entries.front().value;
  }

  // The enumeration rule: the present successor of an entry still there; from a
  // removed one, the entry that followed it then, skipping those removed since.
  std::optional<Long> after(Long value) const {
    if (const auto at = positionOf(value)) {
      if (*at + 1 < entries.size()) return entries[*at + 1].value;
      return std::nullopt;
    }
    std::optional<Long> next = followerOfRemoved.at(value);
    while (next && !positionOf(*next)) next = followerOfRemoved.at(*next);
    return next;
  }

  std::vector<Entry> entries;
  std::unordered_map<Long, std::optional<Long>> followerOfRemoved;
};

// Pick(n) gives a number in [0, n); 0 is always the choice that ends things
// soonest, so an exhausted fuzz input winds down. Check(bool, what) reports a
// mismatch between the collection and the model.
template <typename Pick, typename Check>
class CollectionExercise {
 public:
  CollectionExercise(Pick pick, Check check) : pick_(std::move(pick)), check_(std::move(check)) {}

  void step() { step(0, std::nullopt); }

  const Collection& collection() const { return *c_; }
  const LoopingCollectionModel& model() const { return model_; }
  // Steps of loop bodies taken so far (a bound for long fuzz inputs).
  int loopSteps() const { return loopSteps_; }

 private:
  static constexpr int kMaxDepth = 3;
  static constexpr int kMaxLoopSteps = 400;

  // One operation; `current` is the entry the innermost loop stands on.
  void step(int depth, std::optional<Long> current) {
    switch (pick_(depth > 0 ? 9 : 6)) {
      case 0:
        read();
        break;
      case 1:
      case 2:
        add();
        break;
      case 3:
        remove();
        break;
      case 4:
        if (depth < kMaxDepth) loop(depth + 1);
        break;
      case 5:
        if (pick_(4) == 1) clear();
        break;
      case 6:
      case 7:
        if (current) removeEntry(*current);
        break;
      default:
        if (pick_(8) == 0) drop();
        break;
    }
    check_(c_->Count() == static_cast<Long>(model_.entries.size()), "Count");
  }

  String randomKey() { return fromAscii("k" + std::to_string(pick_(24))); }

  Variant randomIndex() {
    if (pick_(3) == 1) return randomKey();
    return Long{pick_(static_cast<int>(model_.entries.size()) + 3) - 1};  // a few out of range
  }

  void add() {
    const Long value = nextValue_++;
    const Variant key = pick_(2) == 0 ? Variant(Missing{}) : Variant(randomKey());
    Variant before = Missing{};
    Variant after = Missing{};
    const int where = pick_(5);
    if (where == 1 || where == 3) before = randomIndex();
    if (where == 2 || where == 3) after = randomIndex();
    // Several faults at once may be reported in any order.
    std::set<Long> errors;
    if (!before.isMissing() && !after.isMissing()) errors.insert(err::kInvalidProcedureCall);
    if (const String* k = key.getIf<String>(); k && model_.hasKey(*k)) {
      errors.insert(err::kDuplicateKey);
    }
    std::size_t at = model_.entries.size();
    if (!before.isMissing() || !after.isMissing()) {
      const bool isBefore = !before.isMissing();
      const auto [found, error] = model_.find(isBefore ? before : after);
      if (found) {
        at = *found + (isBefore ? 0 : 1);
      } else {
        errors.insert(error);
      }
    }
    try {
      c_->Add(value, key, before, after);
      check_(errors.empty(), "Add succeeded where it should fail");
    } catch (const Error& e) {
      check_(errors.contains(e.number()), "Add raised the wrong error");
      return;
    }
    std::optional<String> k;
    if (const String* s = key.getIf<String>()) k = *s;
    model_.entries.insert(model_.entries.begin() + static_cast<std::ptrdiff_t>(at),
                          {value, std::move(k)});
  }

  void remove() {
    const Variant index = randomIndex();
    const auto [found, error] = model_.find(index);
    try {
      c_->Remove(index);
      check_(found.has_value(), "Remove succeeded where it should fail");
    } catch (const Error& e) {
      check_(!found && e.number() == error, "Remove raised the wrong error");
      return;
    }
    model_.removeAt(*found);
  }

  // By key when it has one, else by position.
  void removeEntry(Long value) {
    const auto at = model_.positionOf(value);
    if (!at) return;  // removed already
    const auto& entry = model_.entries[*at];
    if (entry.key && pick_(2) == 1) {
      c_->Remove(*entry.key);
    } else {
      c_->Remove(Long{static_cast<Long>(*at + 1)});
    }
    model_.removeAt(*at);
  }

  void read() {
    const Variant index = randomIndex();
    const auto [found, error] = model_.find(index);
    try {
      const Variant item = c_->Item(index);
      check_(found && item == Variant(model_.entries[*found].value), "Item");
    } catch (const Error& e) {
      check_(!found && e.number() == error, "Item raised the wrong error");
    }
  }

  void clear() {
    while (c_->Count() > 0) c_->Remove(Long{pick_(2) == 0 ? 1 : c_->Count()});
    while (!model_.entries.empty()) model_.removeAt(0);
  }

  void drop() {
    c_ = Collection::create();
    model_.drop();
  }

  // Walks the collection; each reached entry must be the one the model names.
  void loop(int depth) {
    auto it = c_->begin();
    std::optional<Long> expected = model_.first();
    for (;;) {
      const Collection::const_iterator end;
      check_((it == end) == !expected.has_value(), "the loop ends where the model does");
      if (!expected) return;
      check_(*it == Variant(*expected), "the loop reaches the model's entry");
      const Long current = *expected;
      for (int n = pick_(4); n > 0; --n) {
        if (++loopSteps_ > kMaxLoopSteps) return;
        step(depth, current);
      }
      ++it;
      expected = model_.after(current);
    }
  }

  Pick pick_;
  Check check_;
  std::shared_ptr<Collection> c_ = Collection::create();
  LoopingCollectionModel model_;
  Long nextValue_ = 0;
  int loopSteps_ = 0;
};

}  // namespace ra_riz::test
