// VariantSorter.Sort with an OnItem handler that changes Data while it is walked:
// removes the current item or others, adds, clears, replaces Data, cancels,
// raises, sorts again from inside, drops the sorter, unadvises itself. The result
// must be exactly the items reached (by the collection's enumeration rule, which a
// model follows), each once, in order; nothing else.
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "ra_riz/collections/variant_sorter.h"
#include "tests/model/collection_exercise.h"

using namespace ra_riz;
using fuzz::check;

namespace {

// Unique values of two kinds, so that the ordering mixes numbers and text.
Variant valueOf(Long id) {
  if (id % 3 == 0) return fromAscii("t" + std::to_string(id % 97) + "_" + std::to_string(id));
  return id % 2 == 0 ? Variant(static_cast<Double>(id) / 4) : Variant(id);
}

bool before(const Variant& a, const Variant& b) { return *compare(a, b) < 0; }

std::vector<Variant> sortedValues(std::vector<Long> ids) {
  std::vector<Variant> out;
  for (Long id : ids) out.push_back(valueOf(id));
  std::sort(out.begin(), out.end(), before);
  return out;
}

std::vector<Variant> contents(const Collection& c) { return {c.begin(), c.end()}; }

struct Run : VariantSorterEvents {
  FuzzedDataProvider& data;
  VariantSorter* sorter = nullptr;
  std::shared_ptr<VariantSorter> holder;
  std::shared_ptr<VariantSorterEvents> self;

  std::shared_ptr<Collection> hostData;  // where the handler's changes go
  test::LoopingCollectionModel walked;   // the collection the run walks
  test::LoopingCollectionModel other;    // Data set by the handler
  test::LoopingCollectionModel* hostModel = &walked;

  std::shared_ptr<Collection> result;  // the run's own, seen in the first event
  std::vector<Long> inserted;          // reached and inserted, by the model
  std::optional<Long> current;
  Long lastCount = 0;
  bool cancelled = false;
  int depth = 0;
  Long nextId = 1000;

  explicit Run(FuzzedDataProvider& d) : data(d) {}

  void addEntry(Long id, std::optional<std::size_t> at) {
    const std::size_t size = hostModel->entries.size();
    const std::size_t where = at ? std::min(*at, size) : size;
    if (where < size) {
      hostData->Add(valueOf(id), Missing{}, static_cast<Long>(where + 1));
    } else {
      hostData->Add(valueOf(id));
    }
    hostModel->entries.insert(hostModel->entries.begin() + static_cast<std::ptrdiff_t>(where),
                              {id, std::nullopt});
  }

  void removeAt(std::size_t at) {
    hostData->Remove(static_cast<Long>(at + 1));
    hostModel->removeAt(at);
  }

  void OnItem(Long Count, Boolean& Cancel) override {
    if (depth > 0) return;  // a nested run's events
    // Nothing changed Data since the last event: the items between were reached
    // and inserted as they stood.
    if (!result) result = sorter->Result();
    check(sorter->Result() == result, "Result is the run's own collection in its handler");
    for (Long n = lastCount; n < Count; ++n) {
      if (current) inserted.push_back(*current);
      current = n == 0 ? walked.first() : walked.after(*current);
      check(current.has_value(), "an event for an item the model has not");
    }
    lastCount = Count;
    check(result->Count() == static_cast<Long>(inserted.size()), "items inserted before the event");
    for (int actions = data.ConsumeIntegralInRange(0, 4); actions > 0; --actions) {
      act(Cancel);
    }
    // Looked at right after the event, whatever the frequency is now.
    cancelled = Cancel;
  }

  void act(Boolean& Cancel) {
    const std::size_t size = hostModel->entries.size();
    const int choice = data.ConsumeIntegralInRange(0, 12);
    switch (choice) {
      case 0:
      case 1:
        if (hostModel == &walked) {
          if (const auto at = walked.positionOf(*current)) removeAt(*at);
        }
        break;
      case 2:
        if (size > 0) removeAt(data.ConsumeIntegralInRange<std::size_t>(0, size - 1));
        break;
      case 3:
      case 4:
        addEntry(nextId++, data.ConsumeIntegralInRange<std::size_t>(0, size));
        break;
      case 5:
        while (!hostModel->entries.empty()) removeAt(0);
        break;
      case 6:
        if (hostModel == &walked) {
          hostData = Collection::create();
          hostModel = &other;
          for (int n = data.ConsumeIntegralInRange(0, 3); n > 0; --n) addEntry(nextId++, {});
          sorter->Data(hostData);
        }
        break;
      case 7:
        Cancel = data.ConsumeBool();
        break;
      case 8: {
        // Sorts Data as it is now; the nested run resets the shared flag.
        ++depth;
        sorter->Sort();
        --depth;
        check(!Cancel, "a nested run starts uncancelled");
        const auto nested = sorter->Result();
        check(nested != result, "a nested run builds its own result");
        std::vector<Long> ids;
        for (const auto& e : hostModel->entries) ids.push_back(e.value);
        check(contents(*nested) == sortedValues(ids), "a nested run sorts Data as it is");
        break;
      }
      case 9:
        holder.reset();  // the run keeps the sorter
        break;
      case 10:
        sorter->removeSink(self);
        break;
      case 11:
        sorter->EventFrequency(data.ConsumeIntegralInRange(0, 3));
        break;
      default:
        throw Error(1234, u"host", u"handler failed");
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzedDataProvider data(bytes, size);
  auto run = std::make_shared<Run>(data);
  run->holder = VariantSorter::create();
  run->sorter = run->holder.get();
  run->self = run;
  run->hostData = Collection::create();
  for (int n = data.ConsumeIntegralInRange(0, 24); n > 0; --n) run->addEntry(run->nextId++, {});
  run->sorter->Data(run->hostData);
  run->sorter->EventFrequency(data.ConsumeIntegralInRange(-1, 3));
  run->sorter->addSink(run);
  bool raised = false;
  try {
    run->sorter->Sort();  // the run's holder is the only one: a handler may drop it
  } catch (const Error& e) {
    check(e.number() == 1234, "only the handler's error escapes", std::to_string(e.number()));
    raised = true;
  }
  if (!run->result && run->holder) run->result = run->holder->Result();
  check(run->result != nullptr, "a run has a result");
  if (run->holder) check(run->holder->Result() == run->result, "Result is the outer run's");
  std::vector<Long> expected = run->inserted;
  if (!raised && !run->cancelled) {
    // Items after the last event were reached without one; nothing changed since.
    std::optional<Long> at = run->current;
    if (at) expected.push_back(*at);
    at = run->lastCount == 0 ? run->walked.first() : (at ? run->walked.after(*at) : std::nullopt);
    for (; at; at = run->walked.after(*at)) expected.push_back(*at);
  }
  const auto got = contents(*run->result);
  const auto want = sortedValues(expected);
  if (got != want) {
    std::string detail = "got";
    for (const Variant& v : got) detail += " " + toUtf8(v.toText());
    detail += ", expected";
    for (const Variant& v : want) detail += " " + toUtf8(v.toText());
    fuzz::fail("the result is the items reached, each once, in order", detail);
  }
  run->self.reset();
  run->holder.reset();  // the sorter holds the run as a sink
  return 0;
}
