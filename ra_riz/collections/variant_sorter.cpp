#include "ra_riz/collections/variant_sorter.h"
#include "ra_riz/model/live_objects.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ra_riz/frame/messages.h"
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

}  // namespace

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
  struct ShowOwnResult {
    VariantSorter& sorter;
    const std::shared_ptr<Collection>& result;
    ~ShowOwnResult() { sorter.result_ = result; }
  } showOwnResult{*this, result};
  Long n = 0;
  for (auto it = data->begin(); it != data->end(); ++it) {
    ++n;
    if (eventFrequency_ > 0) {
      if (n % eventFrequency_ == 0) {
        raiseOnItem(n);
        result_ = result;  // a nested run showed its own meanwhile
      }
      if (cancelled_) break;
    }
    // The iterator holds the entry, so the item stays whatever the handler removed.
    insertInto(*result, *it);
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
