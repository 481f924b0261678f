#include "ra_riz/collections/variant_sorter.h"
#include "ra_riz/model/live_objects.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "ra_riz/collections/internal/binary_insertion.h"
#include "ra_riz/collections/internal/placed_items.h"
#include "ra_riz/collections/internal/variant_order.h"
#include "ra_riz/frame/messages.h"
#include "ra_riz/model/error.h"

namespace ra_riz {

// One Sort: its result collection and, until someone reads Result or an object
// item arrives (whose comparison runs host code), the items placed beside it. A
// run that ends so is kept by the sorter as it is: the collection is filled when
// Result is first read, which a caller of order() alone never does.
struct VariantSorter::Run {
  explicit Run(std::shared_ptr<Collection> into) : result(std::move(into)) {}
  std::shared_ptr<Collection> result;
  collections::PlacedItems placed;
  bool insertsIntoResult = false;  ///< once filled, items go straight into result
  bool ended = false;
  std::vector<std::uint32_t> order;  ///< once an ended run has filled its result

  // Moves the placed items into the result collection; from then on the run
  // inserts there directly.
  void fillResult() {
    if (insertsIntoResult) return;
    insertsIntoResult = true;
    if (ended) order.reserve(placed.size());
    placed.takeAllInOrder([this](Variant&& item, std::uint32_t walkNumber) {
      result->Add(std::move(item));
      if (ended) order.push_back(walkNumber);
    });
  }
};

std::shared_ptr<Collection> VariantSorter::Result() const {
  if (shown_ != nullptr && !shown_->insertsIntoResult && shown_->result == result_) {
    shown_->fillResult();
  } else if (last_ != nullptr && !last_->insertsIntoResult && last_->result == result_) {
    last_->fillResult();
  }
  return result_;
}

std::vector<std::uint32_t> VariantSorter::order() const {
  if (last_ == nullptr || last_->result != result_) return {};
  return last_->insertsIntoResult ? last_->order : last_->placed.walkNumbers();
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
      // result, filled in when it is read.
      run->ended = true;
      sorter.result_ = run->result;
      sorter.last_ = std::move(run);
      sorter.shown_ = outer;
    }
  } showOwnResult{*this, own, shown_};
  shown_ = &run;
  Long walkNumber = 0;
  for (auto it = data->begin(); it != data->end(); ++it) {
    ++walkNumber;
    if (eventFrequency_ > 0) {
      if (walkNumber % eventFrequency_ == 0) {
        raiseOnItem(walkNumber);
        result_ = result;  // a nested run showed its own meanwhile
        shown_ = &run;
      }
      if (cancelled_) break;
    }
    // The iterator holds the entry, so the item stays whatever the handler removed.
    const Variant& current = *it;
    if (!run.insertsIntoResult &&
        (current.isObject() || walkNumber > Long{collections::PlacedItems::kMostItems})) {
      run.fillResult();
    }
    if (run.insertsIntoResult) {
      insertInto(*result, current);
    } else {
      run.placed.add(it, static_cast<std::uint32_t>(walkNumber));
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

namespace {

// The insertion steps' tests against the result collection. Reads go through
// entries that hold the item: comparing an object runs its host code, which might
// remove the item from the collection meanwhile.
struct CollectionTests {
  const Collection& result;
  const Variant& item;

  bool belowNew(std::size_t position) const {
    return collections::less(*result.entry(static_cast<Long>(position)), item);
  }
  bool newAtLeast(std::size_t position) const {
    return collections::atLeast(item, *result.entry(static_cast<Long>(position)));
  }
  bool newAtMost(std::size_t position) const {
    return collections::atMost(item, *result.entry(static_cast<Long>(position)));
  }
};

}  // namespace

void VariantSorter::insertInto(Collection& result, const Variant& current) {
  CollectionTests tests{result, current};
  const auto point =
      collections::findInsertionPoint(static_cast<std::size_t>(result.Count()), tests);
  const Long anchor = static_cast<Long>(point.anchor);
  if (point.anchor == 0) {
    result.Add(current);
  } else if (point.after) {
    result.Add(current, Missing{}, Missing{}, anchor);
  } else {
    result.Add(current, Missing{}, anchor);
  }
}

namespace {

// The sorter holds the sink itself beside its adapter; the adapter only reaches it,
// so that the sink is held once and a host's collector can account for it.
class NamedSink : public VariantSorterEvents {
 public:
  explicit NamedSink(const Object& target) : target_(target) {}
  void OnItem(Long Count, Boolean& Cancel) override {
    const Object target = target_.lock();
    if (!target) return;
    const Boolean before = Cancel;
    Variant args[] = {Count, Cancel};
    target->call(u"OnItem", args);
    // Cancel aliases the sorter's flag: a sink that set Cancelled and left its
    // argument alone must not be undone by writing the old value back.
    const Boolean after = args[1].toBoolean();
    if (after != before) Cancel = after;
  }

 private:
  std::weak_ptr<Dispatch> target_;
};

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
