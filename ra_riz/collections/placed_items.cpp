#include "ra_riz/collections/internal/placed_items.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <deque>
#include <optional>
#include <tuple>

#include "ra_riz/collections/internal/binary_insertion.h"
#include "ra_riz/collections/internal/variant_order.h"

namespace ra_riz::collections {
namespace {

// The first four units of a text as one number: when two texts' numbers differ,
// they order the texts as their units do (a missing unit counts as 0, below any
// unit that is there); when they are the same, the texts decide.
std::uint64_t prefixOf(const String& text) {
  std::uint64_t prefix = 0;
  for (std::size_t i = 0; i < 4; ++i) prefix = prefix << 16 | (i < text.size() ? text[i] : 0u);
  return prefix;
}

}  // namespace

// The insertion steps' tests between a placed item and the new one. Two Doubles are
// compared as compare() does it (NaN has no order, so every test is false), two
// texts by their units as compare() does, the rest through compare() itself.
class PlacedItems::InsertionTestsOf {
 public:
  InsertionTestsOf(PlacedItems& placed, const Variant& item)
      : placed_(placed),
        item_(item),
        number_(item.getIf<Double>()),
        text_(item.getIf<String>()),
        prefix_(text_ != nullptr ? prefixOf(*text_) : 0) {}

  bool belowNew(std::size_t position) {
    const Slot& slot = placed_.at(position);
    if (const auto order = directOrder(slot)) return *order < 0;
    Variant scratch;
    return less(placed_.item(slot, scratch), item_);
  }
  bool newAtLeast(std::size_t position) {
    const Slot& slot = placed_.at(position);
    if (const auto order = directOrder(slot)) return *order <= 0;
    Variant scratch;
    return atLeast(item_, placed_.item(slot, scratch));
  }
  bool newAtMost(std::size_t position) {
    const Slot& slot = placed_.at(position);
    if (const auto order = directOrder(slot)) return *order >= 0;
    Variant scratch;
    return atMost(item_, placed_.item(slot, scratch));
  }

 private:
  // The placed item against the new one, where the two alone answer it (two
  // Doubles, two texts); none sends the test through compare().
  std::optional<std::partial_ordering> directOrder(const Slot& slot) const {
    if (slot.kind() == Kind::kDouble && number_ != nullptr) return slot.number <=> *number_;
    if (slot.kind() == Kind::kText && text_ != nullptr) {
      if (slot.prefix != prefix_) return slot.prefix <=> prefix_;
      return placed_.text(slot) <=> *text_;
    }
    return std::nullopt;
  }

  PlacedItems& placed_;
  const Variant& item_;
  const Double* number_;
  const String* text_;
  std::uint64_t prefix_;
};

void PlacedItems::add(const Collection::const_iterator& entry, std::uint32_t walkNumber) {
  if (gather(entry, walkNumber)) return;
  InsertionTestsOf tests(*this, *entry);
  insertAt(findInsertionPoint(size(), tests).position(), entry, walkNumber);
}

std::vector<std::uint32_t> PlacedItems::walkNumbers() {
  std::vector<std::uint32_t> out;
  out.reserve(size());
  forEachInOrder([&](const Slot& slot) { out.push_back(slot.walkNumber()); });
  return out;
}

// Takes the item while the items can be gathered; otherwise puts what was gathered
// in order and says no, and the caller places the item by the insertion steps.
bool PlacedItems::gather(const Collection::const_iterator& entry, std::uint32_t walkNumber) {
  if (!gathering_) return false;
  const Variant& item = *entry;
  const auto* number = item.getIf<Double>();
  const String* text = number == nullptr ? item.getIf<String>() : nullptr;
  if ((number == nullptr || std::isnan(*number)) && text == nullptr) {
    placeGathered();
    return false;
  }
  gathered_.push_back(slotOf(entry, walkNumber));
  return true;
}

// Puts the gathered items where the insertion steps would have, one after another.
//
// Those steps put a new item x, among the items equal to it already placed (a
// run, in order), right after the first of them: the search ends on the
// boundary below the run, and x is not less than the run's first. Where nothing
// smaller than x has come yet, the run opens the whole order and the search's
// lower end is never tested: x then goes first when the run holds one item, and
// after the second when it holds more. So each run of equal items is the same
// whatever came between them, and is laid out here from its items in the order
// they came, each knowing whether anything smaller had come before it.
void PlacedItems::placeGathered() {
  if (!gathering_) return;
  gathering_ = false;
  const std::size_t n = gathered_.size();
  const auto less = [this](const Slot& a, const Slot& b) { return keyLess(a, b); };
  // Gathered items are the walk's first n: item i is walk number i + 1.
  std::vector<bool> opensOrder(n);
  for (std::size_t i = 0, least = 0; i < n; ++i) {
    opensOrder[i] = !less(gathered_[least], gathered_[i]);
    if (less(gathered_[i], gathered_[least])) least = i;
  }
  // Equal items stay in the order they came; the walk number says it, and an
  // unstable sort then needs no buffer beside the items.
  std::sort(gathered_.begin(), gathered_.end(), [&](const Slot& a, const Slot& b) {
    const int order = keyOrder(a, b);
    return order != 0 ? order < 0 : a.walkNumber() < b.walkNumber();
  });
  std::deque<Slot> run;
  for (std::size_t i = 0; i < n;) {
    const std::size_t start = i;
    std::size_t end = i + 1;
    while (end < n && !less(gathered_[i], gathered_[end])) ++end;
    run.clear();
    for (; i < end; ++i) {
      const Slot& slot = gathered_[i];
      if (run.empty()) {
        run.push_back(slot);
      } else if (!opensOrder[slot.walkNumber() - 1]) {
        run.insert(run.begin() + 1, slot);
      } else if (run.size() == 1) {
        run.push_front(slot);
      } else {
        run.insert(run.begin() + 2, slot);
      }
    }
    std::copy(run.begin(), run.end(), gathered_.begin() + static_cast<std::ptrdiff_t>(start));
  }
  // In order now; chunked only if more items are to be placed among them.
  count_ = n;
}

// The entry's item lands at the position (1 to size + 1). Only once placed.
void PlacedItems::insertAt(std::size_t position, const Collection::const_iterator& entry,
                           std::uint32_t walkNumber) {
  if (!gathered_.empty()) toChunks();
  const std::size_t count = count_;
  const Slot slot = slotOf(entry, walkNumber);
  ++count_;
  if (chunks_.empty()) {
    chunks_.emplace_back();
    sums_.rebuild(1, [](std::size_t) { return std::size_t{0}; });
  }
  std::size_t chunk = 0;
  std::size_t offset = 0;
  if (position - 1 == count) {  // the end belongs to the last chunk
    chunk = chunks_.size() - 1;
    offset = chunks_[chunk].size();
  } else {
    std::tie(chunk, offset) = locate(position - 1);
  }
  auto& target = chunks_[chunk];
  target.insert(target.begin() + static_cast<std::ptrdiff_t>(offset), slot);
  if (target.size() < 2 * kChunk) {
    sums_.add(chunk, 1);
  } else {
    std::vector<Slot> upper(target.begin() + kChunk, target.end());
    target.resize(kChunk);
    chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(chunk) + 1, std::move(upper));
    rebuildSums();
  }
  lastChunk_ = kNone;
}

// The gathered items, in order, chunked for insertion.
void PlacedItems::toChunks() {
  placeGathered();
  if (gathered_.empty()) return;
  for (std::size_t at = 0; at < gathered_.size(); at += kChunk) {
    const auto from = gathered_.begin() + static_cast<std::ptrdiff_t>(at);
    chunks_.emplace_back(
        from, from + static_cast<std::ptrdiff_t>(std::min(kChunk, gathered_.size() - at)));
  }
  gathered_ = {};
  rebuildSums();
  lastChunk_ = kNone;
}

// The slot at a position from 1.
const PlacedItems::Slot& PlacedItems::at(std::size_t position) {
  if (!gathered_.empty()) toChunks();
  const auto [chunk, offset] = locate(position - 1);
  return chunks_[chunk][offset];
}

// The item of a slot; a Double is made again in scratch.
const Variant& PlacedItems::item(const Slot& slot, Variant& scratch) const {
  if (slot.kind() == Kind::kArray) return *entries_[slot.entry];
  if (slot.kind() != Kind::kDouble) return items_[slot.entry];
  scratch = slot.number;
  return scratch;
}

const String& PlacedItems::text(const Slot& slot) const {
  return *items_[slot.entry].getIf<String>();
}

PlacedItems::Slot PlacedItems::slotOf(const Collection::const_iterator& entry,
                                      std::uint32_t walkNumber) {
  const Variant& item = *entry;
  Slot slot{};
  Kind kind = Kind::kDouble;
  if (const auto* number = item.getIf<Double>()) {
    slot.number = *number;
  } else {
    const auto* text = item.getIf<String>();
    kind = text != nullptr ? Kind::kText : Kind::kOther;
    if (text != nullptr) slot.prefix = prefixOf(*text);
    if (item.isArray()) {
      kind = Kind::kArray;
      slot.entry = static_cast<std::uint32_t>(entries_.size());
      entries_.push_back(entry);
    } else {
      slot.entry = static_cast<std::uint32_t>(items_.size());
      items_.push_back(item);
    }
  }
  slot.kindAndWalkNumber = static_cast<std::uint32_t>(kind) << kWalkNumberBits | walkNumber;
  return slot;
}

// The ordering on gathered items: numbers below texts, texts by their units.
int PlacedItems::keyOrder(const Slot& a, const Slot& b) const {
  if (a.kind() == Kind::kDouble) {
    if (b.kind() != Kind::kDouble) return -1;
    return a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
  }
  if (b.kind() == Kind::kDouble) return 1;
  if (a.prefix != b.prefix) return a.prefix < b.prefix ? -1 : 1;
  // The same prefix: the units it holds of both texts are the same, so the
  // comparison starts after them.
  const StringView x = text(a);
  const StringView y = text(b);
  const std::size_t same = std::min({std::size_t{4}, x.size(), y.size()});
  return x.substr(same).compare(y.substr(same));
}

// Chunk and offset of a position from 0. The search narrows to one chunk after a
// few steps, so the last chunk found answers most lookups without the tree.
std::pair<std::size_t, std::size_t> PlacedItems::locate(std::size_t position) {
  if (lastChunk_ != kNone && position >= lastChunkStart_ &&
      position - lastChunkStart_ < chunks_[lastChunk_].size()) {
    return {lastChunk_, position - lastChunkStart_};
  }
  const auto [chunk, rest] = sums_.locate(position);
  lastChunk_ = chunk;
  lastChunkStart_ = position - rest;
  return {chunk, rest};
}

void PlacedItems::rebuildSums() {
  sums_.rebuild(chunks_.size(), [this](std::size_t i) { return chunks_[i].size(); });
}

void PlacedItems::clear() {
  gathered_ = {};
  count_ = 0;
  items_.clear();
  entries_.clear();
  chunks_.clear();
  sums_.clear();
  lastChunk_ = kNone;
}

}  // namespace ra_riz::collections
