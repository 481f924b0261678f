#include "ra_riz/collections/variant_sorter.h"
#include "ra_riz/model/live_objects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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

// The items a run has placed, in order, kept apart from its result collection
// until someone looks: the same binary insertion on the same positions, with the
// same comparisons, into a structure made for it. The items stay where they were
// taken (a pool in the order of Data); chunks of at most 2 * kChunk slots hold the
// order, with partial sums of the chunk sizes to find a position.
class PlacedItems {
 public:
  // A Double is kept in its slot (comparing two then reads the chunk alone, and the
  // Variant is made again from the same bits); any other item in the pool.
  struct Slot {
    double number;
    std::uint32_t index;  // in the pool, for an item that is not a Double
    bool isDouble;
  };

  std::size_t size() const { return count_; }

  // The slot at a position from 1, and its item.
  const Slot& at(std::size_t position) {
    const auto [chunk, offset] = locate(position - 1);
    return chunks_[chunk][offset];
  }
  // The item of a slot; a Double is made again in scratch.
  const Variant& item(const Slot& slot, Variant& scratch) const {
    if (!slot.isDouble) return pool_[slot.index];
    scratch = slot.number;
    return scratch;
  }

  // The new item lands at the position (1 to size + 1).
  void insertAt(std::size_t position, const Variant& item) {
    const std::size_t count = count_;
    const Double* number = item.getIf<Double>();
    const Slot slot{number != nullptr ? *number : 0.0, static_cast<std::uint32_t>(pool_.size()),
                    number != nullptr};
    if (number == nullptr) pool_.push_back(item);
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

  // Every item in order, moved out; the structure is empty afterwards.
  template <typename F>
  void drain(F&& take) {
    for (const auto& chunk : chunks_) {
      for (const Slot& slot : chunk) {
        take(slot.isDouble ? Variant(slot.number) : std::move(pool_[slot.index]));
      }
    }
    count_ = 0;
    pool_.clear();
    chunks_.clear();
    sums_.clear();
    cacheChunk_ = kNone;
  }

 private:
  static constexpr std::size_t kChunk = 1024;
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  void rebuild() {
    sums_.rebuild(chunks_.size(), [this](std::size_t i) { return chunks_[i].size(); });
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

  std::size_t count_ = 0;
  std::vector<Variant> pool_;
  std::vector<std::vector<Slot>> chunks_;
  ChunkSums sums_;
  std::size_t cacheChunk_ = kNone;
  std::size_t cacheStart_ = 0;
};

// The ordering's tests between a placed item and the current one. Two Doubles are
// compared as compare() does it (NaN has no order, so every test is false), the
// rest through compare() itself.
struct Current {
  const Variant& item;
  const Double* number;
};
bool lessThan(PlacedItems& placed, const PlacedItems::Slot& slot, const Current& current) {
  if (slot.isDouble && current.number != nullptr) return slot.number < *current.number;
  Variant scratch;
  return less(placed.item(slot, scratch), current.item);
}
bool atLeastAs(PlacedItems& placed, const Current& current, const PlacedItems::Slot& slot) {
  if (slot.isDouble && current.number != nullptr) return *current.number >= slot.number;
  Variant scratch;
  return atLeast(current.item, placed.item(slot, scratch));
}
bool atMostAs(PlacedItems& placed, const Current& current, const PlacedItems::Slot& slot) {
  if (slot.isDouble && current.number != nullptr) return *current.number <= slot.number;
  Variant scratch;
  return atMost(current.item, placed.item(slot, scratch));
}

// insertInto's steps on the placed items, position for position.
void placeInto(PlacedItems& placed, const Variant& item) {
  const Current current{item, item.getIf<Double>()};
  const std::size_t count = placed.size();
  if (count == 0) {
    placed.insertAt(1, item);
    return;
  }
  if (count == 1) {
    placed.insertAt(lessThan(placed, placed.at(1), current) ? 2 : 1, item);
    return;
  }
  std::size_t low = 1;
  std::size_t high = count;
  for (;;) {
    const std::size_t mid = (low + high) / 2;
    if (high - low == 1) {
      if (atLeastAs(placed, current, placed.at(mid + 1))) {
        placed.insertAt(mid + 2, item);
      } else if (atMostAs(placed, current, placed.at(mid))) {
        placed.insertAt(mid, item);
      } else {
        placed.insertAt(mid + 1, item);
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
struct VariantSorter::Run {
  explicit Run(std::shared_ptr<Collection> into) : result(std::move(into)) {}
  std::shared_ptr<Collection> result;
  PlacedItems placed;
  bool apart = true;

  // Moves the placed items into the result collection; from then on the run
  // inserts there directly.
  void handOver() {
    if (!apart) return;
    apart = false;
    placed.drain([this](Variant&& item) { result->Add(std::move(item)); });
  }
};

std::shared_ptr<Collection> VariantSorter::Result() const {
  if (shown_ != nullptr && shown_->apart && shown_->result == result_) shown_->handOver();
  return result_;
}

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
  cancelled_ = false;
  if (!data_) throw Error(err::kObjectNotSet, u"VariantSorter");
  const auto data = data_;
  Run run(result);
  struct ShowOwnResult {
    VariantSorter& sorter;
    Run& run;
    Run* const outer;
    ~ShowOwnResult() {
      // An error or a handler's exception on the way out: what was placed still
      // reaches the result (short of memory, what fits).
      try {
        run.handOver();
      } catch (...) {
      }
      sorter.result_ = run.result;
      sorter.shown_ = outer;
    }
  } showOwnResult{*this, run, shown_};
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
    if (run.apart && current.isObject()) run.handOver();
    if (run.apart) {
      placeInto(run.placed, current);
    } else {
      insertInto(*result, current);
    }
  }
  run.handOver();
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
}  // namespace ra_riz

#include "ra_riz/model/member_table.h"

namespace ra_riz {
namespace {

class NamedSink : public VariantSorterEvents {
 public:
  explicit NamedSink(Object target) : target_(std::move(target)) {}
  void OnItem(Long Count, Boolean& Cancel) override {
    Variant args[] = {Count, Cancel};
    target_->call(u"OnItem", args);
    Cancel = args[1].toBoolean();
  }

 private:
  Object target_;
};

using M = InvokeKind;

constexpr MemberEntry<VariantSorter> kSorterMembers[] = {
    {u"Cancelled", M::PropertyGet, 0, 0,
     [](VariantSorter& s, CallArgs&) -> Variant { return s.Cancelled(); }},
    {u"Cancelled", M::PropertyLet, 1, 1,
     [](VariantSorter& s, CallArgs& a) -> Variant {
       s.Cancelled(a.get<Boolean>(0));
       return {};
     }},
    {u"EventFrequency", M::PropertyGet, 0, 0,
     [](VariantSorter& s, CallArgs&) -> Variant { return s.EventFrequency(); }},
    {u"EventFrequency", M::PropertyLet, 1, 1,
     [](VariantSorter& s, CallArgs& a) -> Variant {
       s.EventFrequency(a.get<Long>(0));
       return {};
     }},
    {u"Result", M::PropertyGet, 0, 0,
     [](VariantSorter& s, CallArgs&) -> Variant { return Object(s.Result()); }},
    {u"Data", M::PropertyGet, 0, 0,
     [](VariantSorter& s, CallArgs&) -> Variant { return Object(s.Data()); }},
    {u"Data", M::PropertySet, 1, 1,
     [](VariantSorter& s, CallArgs& a) -> Variant {
       s.Data(a.object<Collection>(0));
       return {};
     }},
    {u"Sort", M::Method, 0, 0,
     [](VariantSorter& s, CallArgs&) -> Variant {
       s.Sort();
       return {};
     }},
    {u"Advise", M::Method, 1, 1,
     [](VariantSorter& s, CallArgs& a) -> Variant {
       s.advise(a.get<Object>(0));
       return {};
     }},
    {u"Unadvise", M::Method, 1, 1,
     [](VariantSorter& s, CallArgs& a) -> Variant {
       s.unadvise(a.get<Object>(0));
       return {};
     }},
};
[[maybe_unused]] const bool kVariantSorterListed =
    listMembers<VariantSorter>(u"VariantSorter", kSorterMembers);

}  // namespace

void VariantSorter::advise(const Object& sink) {
  if (!sink) throw Error(err::kObjectNotSet, u"VariantSorter");
  auto adapter = std::make_shared<NamedSink>(sink);
  namedSinks_.emplace_back(sink, adapter);
  addSink(adapter);
}

void VariantSorter::unadvise(const Object& sink) {
  for (auto it = namedSinks_.begin(); it != namedSinks_.end(); ++it) {
    if (it->first == sink) {
      removeSink(it->second);
      namedSinks_.erase(it);
      return;
    }
  }
}

Variant VariantSorter::invoke(StringView name, InvokeKind kind, std::span<Variant> args) {
  return invokeByTable<VariantSorter>(*this, kSorterMembers, name, kind, args);
}

}  // namespace ra_riz
