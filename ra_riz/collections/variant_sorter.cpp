#include "ra_riz/collections/variant_sorter.h"
#include "ra_riz/model/live_objects.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <cstdint>
#include <deque>
#include <optional>
#include <tuple>
#include <utility>

#include "ra_riz/frame/messages.h"
#include "ra_riz/model/chunk_sums.h"
#include "ra_riz/model/error.h"

namespace ra_riz {
namespace {

// The ordering's tests: a comparison with no truth value (Null) is false.
bool less(const Variant& a, const Variant& b) {
  const auto order = compare(a, b);
  return order && *order < 0;
}
bool greater(const Variant& a, const Variant& b) {
  const auto order = compare(a, b);
  return order && *order > 0;
}
bool atLeast(const Variant& a, const Variant& b) {
  const auto order = compare(a, b);
  return order && *order >= 0;
}
bool atMost(const Variant& a, const Variant& b) {
  const auto order = compare(a, b);
  return order && *order <= 0;
}

// The first four units of a text as one number: when two texts' numbers differ,
// they order the texts as their units do (a missing unit counts as 0, below any
// unit that is there); when they are the same, the texts decide.
std::uint64_t prefixOf(const String& text) {
  std::uint64_t prefix = 0;
  for (std::size_t i = 0; i < 4; ++i) prefix = prefix << 16 | (i < text.size() ? text[i] : 0u);
  return prefix;
}

// The items a run has placed, in order, kept apart from its result collection
// until someone looks: the same binary insertion on the same positions, with the
// same comparisons, into a structure made for it. The items stay where they are,
// in Data's entries, which the structure holds (an entry removed meanwhile stays
// readable); chunks of at most 2 * kChunk slots hold the order, with partial sums
// of the chunk sizes to find a position.
//
// While every item is a Double that is a number or a text, the ordering is total
// and no comparison runs host code, so the items are only gathered as they come
// and placed when the order is needed (settle), by one sort: binary insertion
// puts an item among the equal ones before it by a fixed rule (see settle), so
// equal items can be laid out afterwards exactly as it would have.
class PlacedItems {
 public:
  enum class Kind : std::uint8_t { kDouble, kText, kOther };
  // A Double is kept in its slot (comparing two then reads the chunk alone, and the
  // Variant is made again from the same bits); a text keeps its first units there,
  // which decide most comparisons without reaching the text itself.
  // 16 bytes: the kind lives in the top bits of the walk number.
  struct Slot {
    union {
      double number;
      std::uint64_t prefix;
    };
    std::uint32_t index;  // in the pool, for an item that is not a Double
    std::uint32_t marks;  // the kind, and the number in the run's walk of Data, from 1

    Kind kind() const { return static_cast<Kind>(marks >> kTakenBits); }
    std::uint32_t taken() const { return marks & kTakenMask; }
  };
  static constexpr int kTakenBits = 30;
  static constexpr std::uint32_t kTakenMask = (std::uint32_t{1} << kTakenBits) - 1;
  /// The most items a run places apart; the rest go into the collection.
  static constexpr std::uint32_t kMostTaken = kTakenMask;

  std::size_t size() const { return gathering_ ? gathered_.size() : count_; }
  /// Room for the items Data holds as the run starts.
  void expect(std::size_t items) { gathered_.reserve(items); }

  // Takes the entry's item, the taken-th of the walk, while the items can be
  // gathered; otherwise places what was gathered and says no, and the caller
  // places the item by the insertion steps.
  bool gather(const Collection::const_iterator& entry, std::uint32_t taken) {
    if (!gathering_) return false;
    const Variant& item = *entry;
    const Double* number = item.getIf<Double>();
    const String* text = number == nullptr ? item.getIf<String>() : nullptr;
    if ((number == nullptr || std::isnan(*number)) && text == nullptr) {
      settle();
      return false;
    }
    gathered_.push_back(slotOf(entry, taken));
    return true;
  }

  // The slot at a position from 1, and its item.
  const Slot& at(std::size_t position) {
    if (!gathered_.empty()) toChunks();
    const auto [chunk, offset] = locate(position - 1);
    return chunks_[chunk][offset];
  }
  // The item of a slot; a Double is made again in scratch.
  const Variant& item(const Slot& slot, Variant& scratch) const {
    if (slot.kind() != Kind::kDouble) return *pool_[slot.index];
    scratch = slot.number;
    return scratch;
  }
  const String& text(const Slot& slot) const { return *pool_[slot.index]->getIf<String>(); }

  // The entry's item, the taken-th of the walk, lands at the position (1 to size + 1).
  // Only once settled.
  void insertAt(std::size_t position, const Collection::const_iterator& entry,
                std::uint32_t taken) {
    if (!gathered_.empty()) toChunks();
    const std::size_t count = count_;
    const Slot slot = slotOf(entry, taken);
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
      rebuild();
    }
    cacheChunk_ = kNone;
  }

  // Places the gathered items as the insertion steps would have, one after another.
  //
  // Those steps put a new item x, among the items equal to it already placed (a
  // run, in order), right after the first of them: the search ends on the
  // boundary below the run, and x is not less than the run's first. Where nothing
  // smaller than x has come yet, the run opens the whole order and the search's
  // lower end is never tested: x then goes first when the run holds one item, and
  // after the second when it holds more. So each run of equal items is the same
  // whatever came between them, and is laid out here from its items in the order
  // they came, each knowing whether anything smaller had come before it.
  void settle() {
    if (!gathering_) return;
    gathering_ = false;
    const std::size_t n = gathered_.size();
    const auto less = [this](const Slot& a, const Slot& b) { return keyLess(a, b); };
    // Gathered items are the walk's first n: item i was taken (i + 1)-th.
    std::vector<bool> opensOrder(n);
    for (std::size_t i = 0, least = 0; i < n; ++i) {
      opensOrder[i] = !less(gathered_[least], gathered_[i]);
      if (less(gathered_[i], gathered_[least])) least = i;
    }
    // Equal items stay in the order they came; the walk number says it, and an
    // unstable sort then needs no buffer beside the items.
    std::sort(gathered_.begin(), gathered_.end(), [&](const Slot& a, const Slot& b) {
      return less(a, b) || (!less(b, a) && a.taken() < b.taken());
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
        } else if (!opensOrder[slot.taken() - 1]) {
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

  // The settled items, chunked for insertion.
  void toChunks() {
    settle();
    if (gathered_.empty()) return;
    for (std::size_t at = 0; at < gathered_.size(); at += kChunk) {
      const auto from = gathered_.begin() + static_cast<std::ptrdiff_t>(at);
      chunks_.emplace_back(
          from, from + static_cast<std::ptrdiff_t>(std::min(kChunk, gathered_.size() - at)));
    }
    gathered_ = {};
    rebuild();
    cacheChunk_ = kNone;
  }

  // Each slot in order, settled first.
  template <typename F>
  void forEach(F&& f) {
    settle();
    for (const Slot& slot : gathered_) f(slot);
    for (const auto& chunk : chunks_) {
      for (const Slot& slot : chunk) f(slot);
    }
  }

  // Where each item was taken in the walk, in order.
  std::vector<std::uint32_t> order() {
    std::vector<std::uint32_t> out;
    out.reserve(size());
    forEach([&](const Slot& slot) { out.push_back(slot.taken()); });
    return out;
  }

  // Every item in order with where it was taken; the structure is empty afterwards.
  template <typename F>
  void drain(F&& take) {
    forEach([&](const Slot& slot) {
      take(slot.kind() == Kind::kDouble ? Variant(slot.number) : Variant(*pool_[slot.index]),
           slot.taken());
    });
    gathered_ = {};
    count_ = 0;
    pool_.clear();
    chunks_.clear();
    sums_.clear();
    cacheChunk_ = kNone;
  }

 private:
  static constexpr std::size_t kChunk = 512;
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  void rebuild() {
    sums_.rebuild(chunks_.size(), [this](std::size_t i) { return chunks_[i].size(); });
  }

  Slot slotOf(const Collection::const_iterator& entry, std::uint32_t taken) {
    const Variant& item = *entry;
    Slot slot{};
    Kind kind = Kind::kDouble;
    if (const Double* number = item.getIf<Double>()) {
      slot.number = *number;
    } else {
      const String* text = item.getIf<String>();
      kind = text != nullptr ? Kind::kText : Kind::kOther;
      if (text != nullptr) slot.prefix = prefixOf(*text);
      slot.index = static_cast<std::uint32_t>(pool_.size());
      pool_.push_back(entry);
    }
    slot.marks = static_cast<std::uint32_t>(kind) << kTakenBits | taken;
    return slot;
  }

  // The ordering on gathered items: numbers below texts, texts by their units.
  bool keyLess(const Slot& a, const Slot& b) const {
    if (a.kind() == Kind::kDouble) return b.kind() != Kind::kDouble || a.number < b.number;
    if (b.kind() == Kind::kDouble) return false;
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    return text(a) < text(b);
  }

  // Chunk and offset of a position from 0. The search narrows to one chunk after a
  // few steps, so the last chunk found answers most lookups without the tree.
  std::pair<std::size_t, std::size_t> locate(std::size_t position) {
    if (cacheChunk_ != kNone && position >= cacheStart_ &&
        position - cacheStart_ < chunks_[cacheChunk_].size()) {
      return {cacheChunk_, position - cacheStart_};
    }
    const auto [chunk, rest] = sums_.locate(position);
    cacheChunk_ = chunk;
    cacheStart_ = position - rest;
    return {chunk, rest};
  }

  bool gathering_ = true;
  /// In the order they came while gathering; once settled, in order until chunked.
  std::vector<Slot> gathered_;
  std::size_t count_ = 0;
  std::vector<Collection::const_iterator> pool_;
  std::vector<std::vector<Slot>> chunks_;
  ChunkSums sums_;
  std::size_t cacheChunk_ = kNone;
  std::size_t cacheStart_ = 0;
};

// The ordering's tests between a placed item and the current one. Two Doubles are
// compared as compare() does it (NaN has no order, so every test is false), two
// texts by their units as compare() does, the rest through compare() itself.
struct Current {
  explicit Current(const Variant& v)
      : item(v),
        number(v.getIf<Double>()),
        text(v.getIf<String>()),
        prefix(text != nullptr ? prefixOf(*text) : 0) {}
  const Variant& item;
  const Double* number;
  const String* text;
  std::uint64_t prefix;
};
using Kind = PlacedItems::Kind;
// The order of a placed item against the current one where the two alone answer
// it (two Doubles, two texts); none sends the test through compare().
std::optional<std::partial_ordering> quickOrder(PlacedItems& placed, const PlacedItems::Slot& slot,
                                                const Current& current) {
  if (slot.kind() == Kind::kDouble && current.number != nullptr)
    return slot.number <=> *current.number;
  if (slot.kind() == Kind::kText && current.text != nullptr) {
    if (slot.prefix != current.prefix) return slot.prefix <=> current.prefix;
    return placed.text(slot) <=> *current.text;
  }
  return std::nullopt;
}
bool lessThan(PlacedItems& placed, const PlacedItems::Slot& slot, const Current& current) {
  if (const auto order = quickOrder(placed, slot, current)) return *order < 0;
  Variant scratch;
  return less(placed.item(slot, scratch), current.item);
}
bool atLeastAs(PlacedItems& placed, const Current& current, const PlacedItems::Slot& slot) {
  if (const auto order = quickOrder(placed, slot, current)) return *order <= 0;
  Variant scratch;
  return atLeast(current.item, placed.item(slot, scratch));
}
bool atMostAs(PlacedItems& placed, const Current& current, const PlacedItems::Slot& slot) {
  if (const auto order = quickOrder(placed, slot, current)) return *order >= 0;
  Variant scratch;
  return atMost(current.item, placed.item(slot, scratch));
}

// insertInto's steps on the placed items, position for position.
void placeInto(PlacedItems& placed, const Collection::const_iterator& entry, std::uint32_t taken) {
  const Variant& item = *entry;
  const Current current(item);
  const std::size_t count = placed.size();
  if (count == 0) {
    placed.insertAt(1, entry, taken);
    return;
  }
  if (count == 1) {
    placed.insertAt(lessThan(placed, placed.at(1), current) ? 2 : 1, entry, taken);
    return;
  }
  std::size_t low = 1;
  std::size_t high = count;
  for (;;) {
    const std::size_t mid = (low + high) / 2;
    if (high - low == 1) {
      if (atLeastAs(placed, current, placed.at(mid + 1))) {
        placed.insertAt(mid + 2, entry, taken);
      } else if (atMostAs(placed, current, placed.at(mid))) {
        placed.insertAt(mid, entry, taken);
      } else {
        placed.insertAt(mid + 1, entry, taken);
      }
      return;
    }
    if (lessThan(placed, placed.at(mid), current)) {
      low = mid;
    } else {
      high = mid;
    }
  }
}

}  // namespace

// One Sort: its result collection and, until someone reads Result or an object
// item arrives (whose comparison runs host code), the items placed apart from it.
// A run that ends apart is kept by the sorter as it is: the collection is filled
// when Result is first read, which a caller of order() alone never does.
struct VariantSorter::Run {
  explicit Run(std::shared_ptr<Collection> into) : result(std::move(into)) {}
  std::shared_ptr<Collection> result;
  PlacedItems placed;
  bool apart = true;
  bool ended = false;
  std::vector<std::uint32_t> order;  ///< once an ended run is handed over

  // Moves the placed items into the result collection; from then on the run
  // inserts there directly.
  void handOver() {
    if (!apart) return;
    apart = false;
    if (ended) order.reserve(placed.size());
    placed.drain([this](Variant&& item, std::uint32_t taken) {
      result->Add(std::move(item));
      if (ended) order.push_back(taken);
    });
  }
};

std::shared_ptr<Collection> VariantSorter::Result() const {
  if (shown_ != nullptr && shown_->apart && shown_->result == result_) {
    shown_->handOver();
  } else if (last_ != nullptr && last_->apart && last_->result == result_) {
    last_->handOver();
  }
  return result_;
}

std::vector<std::uint32_t> VariantSorter::order() const {
  if (last_ == nullptr || last_->result != result_) return {};
  return last_->apart ? last_->placed.order() : last_->order;
}

VariantSorter::~VariantSorter() = default;

VariantSorter::VariantSorter(Key) { frame::initialiseMessages(); }

std::shared_ptr<VariantSorter> VariantSorter::create() { return makeCounted<VariantSorter>(Key{}); }

void VariantSorter::addSink(std::shared_ptr<VariantSorterEvents> sink) {
  if (sink) sinks_.push_back(std::move(sink));
}

void VariantSorter::removeSink(const std::shared_ptr<VariantSorterEvents>& sink) {
  std::erase(sinks_, sink);
}

void VariantSorter::Sort() {
  // A handler may drop the host's last reference to the sorter, or sort again: the
  // run keeps the sorter, its data, its result and its current item to itself.
  const auto self = weak_from_this().lock();
  const auto result = Collection::create();
  result_ = result;
  last_.reset();  // its result is no longer the sorter's
  cancelled_ = false;
  if (!data_) throw Error(err::kObjectNotSet, u"VariantSorter");
  const auto data = data_;
  auto own = std::make_unique<Run>(result);
  Run& run = *own;
  run.placed.expect(static_cast<std::size_t>(data->Count()));
  struct ShowOwnResult {
    VariantSorter& sorter;
    std::unique_ptr<Run>& run;
    Run* const outer;
    ~ShowOwnResult() {
      // Normally or on an error or a handler's exception, what was placed is the
      // result, handed over when it is read.
      run->ended = true;
      sorter.result_ = run->result;
      sorter.last_ = std::move(run);
      sorter.shown_ = outer;
    }
  } showOwnResult{*this, own, shown_};
  shown_ = &run;
  Long n = 0;
  for (auto it = data->begin(); it != data->end(); ++it) {
    ++n;
    if (eventFrequency_ > 0) {
      if (n % eventFrequency_ == 0) {
        raiseOnItem(n);
        result_ = result;  // a nested run showed its own meanwhile
        shown_ = &run;
      }
      if (cancelled_) break;
    }
    // The iterator holds the entry, so the item stays whatever the handler removed.
    const Variant& current = *it;
    if (run.apart && (current.isObject() || n > Long{PlacedItems::kMostTaken})) run.handOver();
    if (run.apart) {
      const auto taken = static_cast<std::uint32_t>(n);
      if (!run.placed.gather(it, taken)) placeInto(run.placed, it, taken);
    } else {
      insertInto(*result, current);
    }
  }
}

void VariantSorter::raiseOnItem(Long count) {
  const auto sinks = sinks_;
  for (const auto& sink : sinks) {
    // A sink that an earlier one removed in this round is not called any more.
    if (std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end()) continue;
    sink->OnItem(count, cancelled_);
  }
}

// Reads go through entries that hold the item: comparing an object runs its host
// code, which might remove the item from the collection meanwhile.
void VariantSorter::insertInto(Collection& result, const Variant& current) {
  const Long count = result.Count();
  if (count == 0) {
    result.Add(current);
    return;
  }
  if (count == 1) {
    if (less(*result.entry(1), current)) {
      result.Add(current, Missing{}, Missing{}, Long{1});
    } else {
      result.Add(current, Missing{}, Long{1});
    }
    return;
  }
  Long low = 1;
  Long high = count;
  for (;;) {
    const Long mid = (low + high) / 2;
    if (high - low == 1) {
      if (atLeast(current, *result.entry(mid + 1))) {
        result.Add(current, Missing{}, Missing{}, Long{mid + 1});
      } else if (atMost(current, *result.entry(mid))) {
        result.Add(current, Missing{}, Long{mid});
      } else {
        result.Add(current, Missing{}, Missing{}, Long{mid});
      }
      return;
    }
    if (less(*result.entry(mid), current)) {
      low = mid;
    } else {
      high = mid;
    }
  }
}

namespace collections {

void SortMembers::SortVarArr(VariantArray& vSortBy, VariantArray& vArr, Long lFirst,
                             Long lLast) const {
  if (lFirst > lLast) return;
  // The whole range must lie in both arrays before anything moves: a partial run
  // would leave keys exchanged without their companions.
  const auto holdsRange = [&](const VariantArray& a) {
    return a.isDimensioned() && a.lbound() <= lFirst && lLast <= a.ubound();
  };
  if (!holdsRange(vSortBy) || !holdsRange(vArr)) throw Error(err::kSubscriptOutOfRange);
  // The ranges still to sort, taken in the order the recursive description visits
  // them (left part first), but kept on the heap: a hostile key order cannot
  // exhaust the call stack.
  std::vector<std::pair<Long, Long>> pending{{lFirst, lLast}};
  while (!pending.empty()) {
    const auto [first, last] = pending.back();
    pending.pop_back();
    if (first > last) continue;
    const long long sum = static_cast<long long>(first) + last;
    if (sum < INT32_MIN || sum > INT32_MAX) throw Error(err::kOverflow);
    const Long p = roundToLong(static_cast<Double>(sum) / 2);
    const Variant pivot = vSortBy(p);
    Long lo = first;
    Long hi = last;
    do {
      while (less(vSortBy(lo), pivot)) ++lo;
      while (greater(vSortBy(hi), pivot)) --hi;
      if (lo <= hi) {
        if (lo != hi) {
          std::swap(vSortBy(lo), vSortBy(hi));
          std::swap(vArr(lo), vArr(hi));
        }
        ++lo;
        --hi;
      }
    } while (lo <= hi);
    if (lo < last) pending.emplace_back(lo, last);
    if (first < hi) pending.emplace_back(first, hi);
  }
}

}  // namespace collections

void VariantSorter::visitHeld(const std::function<void(const Dispatch&)>& visit) const {
  if (data_) visit(*data_);
  if (result_) visit(*result_);
  if (last_ && last_->result) visit(*last_->result);
  for (const auto& [sink, adapter] : namedSinks_) visit(*sink);
}

void VariantSorter::dropHeld() {
  // Released once the sorter is consistent again: a sink's release may run host code.
  const auto data = std::move(data_);
  const auto result = std::move(result_);
  const auto last = std::move(last_);
  const auto named = std::move(namedSinks_);
  data_ = nullptr;
  result_ = nullptr;
  namedSinks_.clear();
  for (const auto& [sink, adapter] : named) removeSink(adapter);
}

}  // namespace ra_riz
