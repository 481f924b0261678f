// CollecionManager.GainToBack with ISort predicates that change the collection
// while it is scanned: remove the element being compared or others, add, clear,
// raise, call GainToBack again, replace the manager's collection, drop the
// manager. On a platform Collection and on a host's collection reached by name.
// A returned position is inside the collection and holds the item; after an
// error the item is not there.
#include <algorithm>
#include <memory>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "ra_riz/collections/collection_manager.h"
#include "ra_riz/model/collection.h"

using namespace ra_riz;
using fuzz::check;

namespace {

// A host's list: Count, Item and Add by name, with the platform's errors.
class HostList : public Dispatch {
 public:
  Variant invoke(StringView name, InvokeKind, std::span<Variant> args) override {
    const auto arg = [&](std::size_t i) { return i < args.size() ? args[i] : Variant(Missing{}); };
    const auto size = static_cast<Long>(items.size());
    if (name == u"Count") return size;
    if (name == u"Item") {
      const Long i = arg(0).toLong();
      if (i < 1 || i > size) throw Error(err::kSubscriptOutOfRange);
      return items[static_cast<std::size_t>(i - 1)];
    }
    if (name == u"Add") {
      Long at = size;
      if (!arg(2).isMissing()) at = arg(2).toLong() - 1;
      if (!arg(3).isMissing()) at = arg(3).toLong();
      if (at < 0 || at > size) throw Error(err::kSubscriptOutOfRange);
      items.insert(items.begin() + at, arg(0));
      return {};
    }
    throwNoSuchMember(name);
  }
  String typeName() const override { return u"HostList"; }
  std::vector<Variant> items;
};

class Harness : public ISort {
 public:
  explicit Harness(FuzzedDataProvider& d) : data(d) {}

  Boolean Greater(Variant& SmallerValue, Variant& GreaterValue) override {
    act(SmallerValue);
    return GreaterValue.toDouble() > SmallerValue.toDouble();
  }
  Boolean Smaller(Variant& SmallerValue, Variant& GreaterValue) override {
    act(GreaterValue);
    return SmallerValue.toDouble() < GreaterValue.toDouble();
  }

  Long count() { return target->get(u"Count").toLong(); }
  Variant item(Long i) {
    Variant index = i;
    return target->get(u"Item", std::span<Variant>(&index, 1));
  }
  void removeAt(Long i) {
    if (auto* native = dynamic_cast<Collection*>(target.get())) {
      native->Remove(i);
    } else {
      auto& items = dynamic_cast<HostList&>(*target).items;
      items.erase(items.begin() + (i - 1));
    }
  }
  bool holds(const Variant& value) {
    for (Long i = 1; i <= count(); ++i) {
      if (item(i) == value) return true;
    }
    return false;
  }

  // One call of GainToBack, checked.
  // Unique values in a random order.
  Variant fresh() { return data.ConsumeIntegralInRange(0, 40) + ++made / 1e6; }

  void gain() {
    Variant value = fresh();
    const Variant copy = value;
    ++depth;
    const Object collection = manager->Collection();
    try {
      Variant key = Missing{};
      if (data.ConsumeBool() && dynamic_cast<Collection*>(collection.get())) {
        key = fromAscii("k" + std::to_string(data.ConsumeIntegralInRange(0, 7)));
      }
      const Long at = manager->GainToBack(value, key);
      const Long n = collection->get(u"Count").toLong();
      check(at >= 0 && at <= n, "the position is inside the collection");
      if (at > 0) {
        Variant index = at;
        check(collection->get(u"Item", std::span<Variant>(&index, 1)) == copy,
              "the item is at the position returned");
      }
    } catch (const Error&) {
      const Object saved = target;
      target = collection;
      check(!holds(copy), "nothing is added when GainToBack fails");
      target = saved;
    }
    --depth;
  }

  void act(const Variant& element) {
    for (int actions = data.ConsumeIntegralInRange(0, 3); actions > 0; --actions) {
      const Long n = count();
      switch (data.ConsumeIntegralInRange(0, 9)) {
        case 0:
        case 1:
          // The element being compared, where it is.
          for (Long i = 1; i <= n; ++i) {
            if (item(i) == element) {
              removeAt(i);
              break;
            }
          }
          break;
        case 2:
          if (n > 0) removeAt(data.ConsumeIntegralInRange<Long>(1, n));
          break;
        case 3: {
          Variant args[] = {fresh(), Missing{}, Missing{}, Missing{}};
          if (n > 0 && data.ConsumeBool()) args[2] = data.ConsumeIntegralInRange<Long>(1, n);
          target->call(u"Add", args);
          break;
        }
        case 4:
          while (count() > 0) removeAt(1);
          break;
        case 5:
          if (depth < 3 && keep) gain();
          break;
        case 6:
          if (keep) manager->Collection(Collection::create());
          break;
        case 7:
          keep.reset();  // the call keeps what it needs
          break;
        case 8:
          throw Error(1234, u"host", u"predicate failed");
        default:
          break;
      }
    }
  }

  FuzzedDataProvider& data;
  std::shared_ptr<CollecionManager> keep;
  CollecionManager* manager = nullptr;
  Object target;
  long made = 0;
  int depth = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzedDataProvider data(bytes, size);
  auto harness = std::make_shared<Harness>(data);
  Object collection;
  if (data.ConsumeBool()) {
    collection = Collection::create();
  } else {
    collection = std::make_shared<HostList>();
  }
  // A sorted start.
  for (int i = data.ConsumeIntegralInRange(0, 12), v = 0; i > 0; --i, v += 4) {
    Variant args[] = {Long{v}};
    collection->call(u"Add", args);
  }
  harness->target = collection;
  harness->keep = CollecionManager::create();
  harness->manager = harness->keep.get();
  harness->manager->Collection(collection);
  harness->manager->Sort(harness);
  while (data.remaining_bytes() > 0 && harness->keep) harness->gain();
  if (harness->keep) harness->keep->Sort(nullptr);  // the manager holds the harness
  return 0;
}
