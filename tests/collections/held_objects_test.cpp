// What a host's garbage collector learns through Dispatch::visitHeld: which objects
// only its own reference keeps alive, and how dropHeld breaks a cycle among them.
// And a sorter's sink reached by name that cancels through the sorter itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ra_riz/collections/collection_manager.h"
#include "ra_riz/collections/variant_sorter.h"
#include "ra_riz/model/collection.h"
#include "ra_riz/model/dispatch.h"
#include "ra_riz/testing/sandbox.h"

namespace ra_riz {
namespace {

std::vector<const Dispatch*> sorted(std::vector<const Dispatch*> objects) {
  std::sort(objects.begin(), objects.end());
  return objects;
}

// Breaks the cycles among objects, holding each while it lets go: dropping one may
// free another.
void dropAll(const std::vector<const Dispatch*>& objects) {
  std::vector<Object> held;
  for (const Dispatch* d : objects)
    held.push_back(std::const_pointer_cast<Dispatch>(d->shared_from_this()));
  for (const Object& o : held) o->dropHeld();
}

struct Graph {
  std::string name;
  // Builds the objects; returns the root and the objects expected to be owned
  // through it alone. Whatever else must stay alive goes into `outside`.
  std::function<std::pair<Object, std::vector<const Dispatch*>>(std::vector<Object>& outside)>
      build;
};

TEST(HeldObjects, OnlyObjectsNothingElseHoldsAreOwnedThroughTheRoot) {
  testing::Sandbox sandbox;
  const Graph graphs[] = {
      {"a lone collection",
       [](std::vector<Object>&) {
         Object c = Collection::create();
         return std::pair{c, std::vector<const Dispatch*>{c.get()}};
       }},
      {"a collection that holds itself",
       [](std::vector<Object>&) {
         auto c = Collection::create();
         c->Add(Variant(Object(c)));
         c->Add(Variant(Object(c)));
         return std::pair{Object(c), std::vector<const Dispatch*>{c.get()}};
       }},
      {"a collection someone else holds too",
       [](std::vector<Object>& outside) {
         auto c = Collection::create();
         outside.push_back(c);
         return std::pair{Object(c), std::vector<const Dispatch*>{}};
       }},
      {"a manager whose collection is held elsewhere, and what that collection holds",
       [](std::vector<Object>& outside) {
         auto manager = CollecionManager::create();
         auto c = Collection::create();
         c->Add(Variant(Object(Collection::create())));
         manager->Collection(c);
         outside.push_back(c);
         return std::pair{Object(manager), std::vector<const Dispatch*>{manager.get()}};
       }},
      {"a sorter whose data holds the sorter, in an array",
       [](std::vector<Object>&) {
         auto sorter = VariantSorter::create();
         auto data = Collection::create();
         data->Add(Variant(VariantArray(1, {Variant(1), Variant(Object(sorter))})));
         sorter->Data(data);
         sorter->advise(Collection::create());
         return std::pair{Object(sorter), std::vector<const Dispatch*>{sorter.get(), data.get()}};
       }},
  };
  for (const Graph& graph : graphs) {
    SCOPED_TRACE(graph.name);
    std::vector<Object> outside;
    auto [root, expected] = graph.build(outside);
    auto owned = heldOnlyThrough(*root);
    // The sorter's advised sink is owned too, though the case cannot name it.
    if (root->typeName() == u"VariantSorter") {
      ASSERT_EQ(owned.size(), 3u);
      owned.erase(std::remove_if(owned.begin(), owned.end(),
                                 [&expected = expected](const Dispatch* d) {
                                   return std::find(expected.begin(), expected.end(), d) ==
                                          expected.end();
                                 }),
                  owned.end());
    }
    EXPECT_EQ(sorted(owned), sorted(expected));
    if (!owned.empty()) {
      EXPECT_EQ(owned.front(), root.get()) << "the root comes first";
    }
    // A second hold on the root, as a call in progress has, makes nothing owned.
    {
      const Object copy = root;
      EXPECT_TRUE(heldOnlyThrough(*root).empty());
    }
    for (const Object& o : outside) o->dropHeld();
    dropAll(heldOnlyThrough(*root));
  }
}

TEST(HeldObjects, DroppingWhatIsOwnedFreesACycle) {
  testing::Sandbox sandbox;
  auto manager = CollecionManager::create();
  auto c = Collection::create();
  c->Add(Variant(Object(manager)));
  manager->Collection(c);
  std::weak_ptr<CollecionManager> gone = manager;
  std::weak_ptr<Collection> goneToo = c;
  c.reset();
  dropAll(heldOnlyThrough(*manager));
  manager.reset();
  EXPECT_TRUE(gone.expired());
  EXPECT_TRUE(goneToo.expired());
}

// A sink reached by name: OnItem gets Count and Cancel.
class ByName : public Dispatch {
 public:
  std::function<void(Variant& cancel)> onItem;
  String typeName() const override { return u"Sink"; }
  Variant invoke(StringView name, InvokeKind, std::span<Variant> args) override {
    if (name != u"OnItem") throwNoSuchMember(name);
    onItem(args[1]);
    return {};
  }
};

TEST(NamedSink, CancelsThroughItsArgumentOrThroughTheSorter) {
  testing::Sandbox sandbox;
  const std::function<void(VariantSorter&, Variant&)> ways[] = {
      [](VariantSorter&, Variant& cancel) { cancel = Variant(true); },
      [](VariantSorter& sorter, Variant&) { sorter.Cancelled(true); },
  };
  for (const auto& cancel : ways) {
    auto sorter = VariantSorter::create();
    auto data = Collection::create();
    for (int i : {4, 3, 2, 1}) data->Add(Variant(i));
    sorter->Data(data);
    sorter->EventFrequency(1);
    auto sink = std::make_shared<ByName>();
    int calls = 0;
    sink->onItem = [&](Variant& arg) {
      if (++calls == 2) cancel(*sorter, arg);
    };
    sorter->advise(sink);
    sorter->Sort();
    EXPECT_TRUE(sorter->Cancelled());
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(sorter->Result()->Count(), 1);
  }
}

}  // namespace
}  // namespace ra_riz
