/*
 * Checks how CollecionManager::GainToBack places an item into an ascending collection through an
 * ISort predicate, once against the native Collection and once against HostList, a Dispatch object
 * reached only by name. LoggingSort records every predicate call as "Name(a,b)" and can throw at a
 * numbered call or pass each call to a hook that changes the collection or gives the answer
 * itself. HostList records every Add it receives, with its key, before and after arguments. The
 * parameterized fixture shares one manager and one predicate, with Sort set in its constructor,
 * and each test sets Collection before calling GainToBack. The expected call lists trace the
 * algorithm: Greater against the last element first, then Smaller from the front until an element
 * is greater than the item.
 */
#include "ra_riz/collections/collection_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ra_riz/model/collection.h"
#include "ra_riz/testing/sandbox.h"
#include "tests/collections/collections_test_support.h"

namespace ra_riz {
namespace {

using test::describe;

// Missing arguments print as "-", which is how the Add records show absent key, before and after.
std::string text(const Variant& v) { return v.isMissing() ? "-" : toUtf8(v.toText()); }

// A strict numeric predicate that logs each call with its arguments.
class LoggingSort : public ISort {
 public:
  // The first argument is the collection's element and the second the item, as the trace
  // "Greater(3,4)" for item 4 after last element 3 shows.
  Boolean Greater(Variant& SmallerValue, Variant& GreaterValue) override {
    log("Greater", SmallerValue, GreaterValue);
    // A hook's answer replaces the numeric comparison, so a test can force the append or insert
    // path.
    if (const auto answer = runHook(SmallerValue)) return *answer;
    // Comparing as doubles makes Long 2 and Double 2 equal, which puts a Double 2 after an
    // existing Long 2 rather than before it.
    return GreaterValue.toDouble() > SmallerValue.toDouble();
  }
  // Here the item comes first and the element second, so the hook gets GreaterValue, still the
  // collection's element.
  Boolean Smaller(Variant& SmallerValue, Variant& GreaterValue) override {
    log("Smaller", SmallerValue, GreaterValue);
    if (const auto answer = runHook(GreaterValue)) return *answer;
    return SmallerValue.toDouble() < GreaterValue.toDouble();
  }
  // Equal is neither hooked nor expected in any call list, since placement uses only Greater and
  // Smaller.
  Boolean Equal(Variant& Value1, Variant& Value2) override {
    log("Equal", Value1, Value2);
    return Value1.toDouble() == Value2.toDouble();
  }

  std::vector<std::string> calls;
  // Runs before the answer of the call with this number (1-based); may throw.
  int failAt = 0;
  // Runs in Greater and Smaller with the collection's element; may change the
  // collection, raise, or give the answer.
  std::function<std::optional<bool>(const Variant& element)> hook;

 private:
  // Returns nullopt when no hook is set, so the numeric answer is used.
  std::optional<bool> runHook(const Variant& element) {
    if (!hook) return std::nullopt;
    // Calling a local copy keeps the closure alive even if the call destroys this object and its
    // member hook, and nothing after the call reads a member.
    const auto keep = hook;  // the hook may drop the predicate
    return keep(element);
  }
  void log(const char* name, const Variant& a, const Variant& b) {
    calls.push_back(std::string(name) + "(" + text(a) + "," + text(b) + ")");
    // The count includes the call just logged, so the failing call still appears in calls and
    // failAt 0 never fires; 1234 is the error number the tests expect to reach the caller.
    if (static_cast<int>(calls.size()) == failAt) throw Error(1234, u"host", u"predicate failed");
  }
};

// A host's own collection-like object: Count, Item and Add by name only.
class HostList : public Dispatch {
 public:
  Variant invoke(StringView name, InvokeKind kind, std::span<Variant> args) override {
    // Count answers with no arguments, whatever the invoke kind.
    if (name == u"Count" && args.empty()) return static_cast<Long>(items.size());
    // Item reads a 1-based position; a PropertyLet falls through to the no-such-member path.
    if (name == u"Item" && args.size() == 1 && kind != InvokeKind::PropertyLet) {
      const Long i = args[0].toLong();
      if (i < 1 || i > static_cast<Long>(items.size())) throw Error(err::kSubscriptOutOfRange);
      return items[static_cast<std::size_t>(i - 1)];
    }
    if (name == u"Add" && kind == InvokeKind::Method && !args.empty()) {
      // Positions past the end of args read as Missing, so Add with fewer than four arguments
      // still logs and places.
      const auto arg = [&](std::size_t i) {
        return i < args.size() ? args[i] : Variant(Missing{});
      };
      // Logging happens before the insert, so the record shows the arguments exactly as passed,
      // including a key that is otherwise ignored.
      adds.push_back("Add(" + text(arg(0)) + " key " + describeKey(arg(1)) + " before " +
                     text(arg(2)) + " after " + text(arg(3)) + ")");
      // Placement: append by default, before b goes to index b-1, after a goes to index a; when
      // both are given, after wins. With items {1,3}, "before 2" inserts at index 1 and "after 2"
      // appends.
      std::size_t at = items.size();
      if (!arg(2).isMissing()) at = static_cast<std::size_t>(arg(2).toLong() - 1);
      if (!arg(3).isMissing()) at = static_cast<std::size_t>(arg(3).toLong());
      items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), arg(0));
      return {};
    }
    // Every other name, kind or argument count goes to throwNoSuchMember.
    throwNoSuchMember(name);
  }
  String typeName() const override { return u"HostList"; }

  std::vector<Variant> items;
  std::vector<std::string> adds;

 private:
  // A present key prints with its type, such as "Long 7" or "String k".
  static std::string describeKey(const Variant& key) {
    return key.isMissing() ? "-" : describe(key);
  }
};

// HostList items are described directly; any other object is taken as a native Collection.
std::vector<std::string> contentsOf(const Object& collection) {
  if (const auto* host = dynamic_cast<const HostList*>(collection.get())) {
    std::vector<std::string> out;
    for (const Variant& v : host->items) out.push_back(describe(v));
    return out;
  }
  return test::describeAll(dynamic_cast<const Collection&>(*collection));
}

enum class Kind { Native, Host };

// Native items are added with no key, in the order given.
Object makeCollection(Kind kind, const std::vector<Variant>& items) {
  if (kind == Kind::Host) {
    auto host = std::make_shared<HostList>();
    host->items = items;
    return host;
  }
  auto c = Collection::create();
  for (const Variant& v : items) c->Add(v);
  return c;
}

// Takes a 1-based position for both kinds; a host's items are erased directly, so the removal does
// not appear in its adds log.
void removeAt(const Object& collection, Long position) {
  if (auto* host = dynamic_cast<HostList*>(collection.get())) {
    host->items.erase(host->items.begin() + (position - 1));
  } else {
    dynamic_cast<Collection&>(*collection).Remove(position);
  }
}

// Goes through the by-name Add with a Missing key and a before position, so on a host the insert
// is logged like the manager's own.
void add(const Object& collection, const Variant& item, Long before) {
  Variant args[] = {item, Missing{}, before};
  collection->call(u"Add", args);
}

class CollecionManagerTest : public ::testing::TestWithParam<Kind> {
 protected:
  // Only Sort is set here, so a test that calls GainToBack before setting Collection sees
  // kObjectNotSet.
  CollecionManagerTest() { manager->Sort(predicate); }

  testing::Sandbox sandbox;
  std::shared_ptr<CollecionManager> manager = CollecionManager::create();
  std::shared_ptr<LoggingSort> predicate = std::make_shared<LoggingSort>();
};

TEST_P(CollecionManagerTest, InsertsAfterTheLastOrBeforeTheFirstGreaterElement) {
  struct Case {
    std::vector<Variant> initial;
    Variant item;
    Long position;
    std::vector<std::string> calls;
    std::string add;  // as the host's collection receives it
    std::vector<std::string> after;
  };
  // Traces: an empty collection takes the item with no predicate call; Greater true against the
  // last element appends with "after Count"; otherwise the first element for which Smaller(item,
  // element) is true gets "before" its position. For item 3.0 into {1,2,3}, Greater(3,3) and every
  // Smaller are false, so nothing is added and 0 is returned.
  const Case cases[] = {
      {{}, Long{5}, 1, {}, "Add(5 key - before - after -)", {"Long 5"}},
      {{Long{1}, Long{3}},
       Long{4},
       3,
       {"Greater(3,4)"},
       "Add(4 key - before - after 2)",
       {"Long 1", "Long 3", "Long 4"}},
      {{Long{1}, Long{3}},
       Long{2},
       2,
       {"Greater(3,2)", "Smaller(2,1)", "Smaller(2,3)"},
       "Add(2 key - before 2 after -)",
       {"Long 1", "Long 2", "Long 3"}},
      {{Long{1}, Long{3}},
       Long{0},
       1,
       {"Greater(3,0)", "Smaller(0,1)"},
       "Add(0 key - before 1 after -)",
       {"Long 0", "Long 1", "Long 3"}},
      {{Long{1}, Long{2}, Long{3}},
       2.0,
       3,
       {"Greater(3,2)", "Smaller(2,1)", "Smaller(2,2)", "Smaller(2,3)"},
       "Add(2 key - before 3 after -)",
       {"Long 1", "Long 2", "Double 2", "Long 3"}},
      {{Long{1}, Long{2}, Long{3}},
       3.0,
       0,
       {"Greater(3,3)", "Smaller(3,1)", "Smaller(3,2)", "Smaller(3,3)"},
       "",
       {"Long 1", "Long 2", "Long 3"}},
      {{Long{2}},
       Long{1},
       1,
       {"Greater(2,1)", "Smaller(1,2)"},
       "Add(1 key - before 1 after -)",
       {"Long 1", "Long 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "item " << text(c.item) << " into " << ::testing::PrintToString(c.after));
    const Object collection = makeCollection(GetParam(), c.initial);
    manager->Collection(collection);
    // The predicate is shared by every case, so its log is cleared before each one.
    predicate->calls.clear();
    Variant item = c.item;
    EXPECT_EQ(manager->GainToBack(item), c.position);
    EXPECT_EQ(predicate->calls, c.calls);
    EXPECT_EQ(contentsOf(collection), c.after);
    // Each case builds a new host, so adds holds at most the single Add this call made.
    if (const auto* host = dynamic_cast<const HostList*>(collection.get())) {
      EXPECT_EQ(host->adds,
                c.add.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.add});
    }
  }
}

TEST_P(CollecionManagerTest, ErrorsReachTheCallerAndNothingIsAdded) {
  Variant item = Long{2};
  // Sort is set but Collection is not.
  EXPECT_RAISES(err::kObjectNotSet, manager->GainToBack(item));

  const Object collection = makeCollection(GetParam(), {Long{1}, Long{3}});
  manager->Collection(collection);
  // Failing at calls 1, 2 and 3 hits Greater(3,2), Smaller(2,1) and Smaller(2,3) in turn; each
  // time the predicate's own error number reaches the caller and the collection is unchanged.
  for (const int failAt : {1, 2, 3}) {
    SCOPED_TRACE(failAt);
    predicate->calls.clear();
    predicate->failAt = failAt;
    EXPECT_RAISES(1234, manager->GainToBack(item));
    EXPECT_EQ(contentsOf(collection), (std::vector<std::string>{"Long 1", "Long 3"}));
  }

  // failAt keeps its last value, but with Sort cleared no predicate is reached.
  manager->Sort(nullptr);
  EXPECT_RAISES(err::kObjectNotSet, manager->GainToBack(item));
  EXPECT_EQ(contentsOf(collection), (std::vector<std::string>{"Long 1", "Long 3"}));
  // An empty collection takes its first item without asking the predicate.
  const Object empty = makeCollection(GetParam(), {});
  manager->Collection(empty);
  // Sort is still null here, so the empty-collection path needs no predicate at all.
  EXPECT_EQ(manager->GainToBack(item), 1);
  EXPECT_EQ(contentsOf(empty), (std::vector<std::string>{"Long 2"}));
}

// A predicate that changes the collection it is asked about. The native
// collection is walked by its enumeration rule, a host's by position up to its
// Count; a position past the end appends.
TEST_P(CollecionManagerTest, APredicateMayChangeTheCollection) {
  struct Case {
    const char* name;
    std::vector<Variant> initial;
    Long item;
    // Runs in each predicate call with the element asked about; may answer.
    std::function<std::optional<bool>(const Object&, const Variant&, int call)> action;
    Long nativePosition;
    std::vector<std::string> nativeAfter;
    Long hostPosition;
    std::vector<std::string> hostAfter;
  };
  // Reads Count and Item by name, so the same helper works on both kinds; only the first equal
  // element is removed.
  const auto removeValue = [](const Object& c, const Variant& value) {
    for (Long i = 1; i <= c->get(u"Count").toLong(); ++i) {
      Variant index = i;
      if (c->get(u"Item", std::span<Variant>(&index, 1)) == value) {
        removeAt(c, i);
        return;
      }
    }
  };
  // Removes position 1 until Count reaches 0, rereading Count each time because removals change
  // it.
  const auto clear = [](const Object& c) {
    while (c->get(u"Count").toLong() > 0) removeAt(c, 1);
  };
  const Case cases[] = {
      {"remove the element asked about",
       {Long{1}, Long{3}, Long{5}, Long{7}},
       6,
       [&](const Object& c, const Variant& element, int call) -> std::optional<bool> {
         // Call 1 is Greater against the last element and removes nothing. On a host, Smaller(6,1)
         // removes 1, the next position then holds 5, which is removed too, and position 3 is past
         // the new Count, so nothing is added and 0 comes back. The native walk is expected to
         // remove every element and leave 6 alone at 1.
         if (call > 1) removeValue(c, element);
         return std::nullopt;
       },
       1,
       {"Long 6"},
       0,
       {"Long 3", "Long 7"}},
      {"clear, then answer Greater true",
       {Long{1}, Long{3}},
       5,
       [&](const Object& c, const Variant&, int) -> std::optional<bool> {
         // Greater(3,5) empties the collection and answers true, so the append path puts 5 alone
         // at position 1 for both kinds.
         clear(c);
         return true;
       },
       1,
       {"Long 5"},
       1,
       {"Long 5"}},
      {"clear while scanning",
       {Long{1}, Long{3}, Long{5}},
       2,
       [&](const Object& c, const Variant&, int call) -> std::optional<bool> {
         // Call 2 is Smaller(2,1); after it the collection is empty, no element is greater, and
         // the result is 0 with nothing added.
         if (call == 2) clear(c);
         return std::nullopt;
       },
       0,
       {},
       0,
       {}},
      {"remove everything from the element on, then answer true",
       {Long{1}, Long{3}, Long{5}, Long{7}},
       2,
       [&](const Object& c, const Variant&, int call) -> std::optional<bool> {
         // Call 3 is Smaller(2,3); it cuts the collection down to {1} and answers true, so "before
         // 2" lies past the end and appends 2 at position 2.
         if (call != 3) return std::nullopt;
         while (c->get(u"Count").toLong() > 1) removeAt(c, c->get(u"Count").toLong());
         return true;
       },
       2,
       {"Long 1", "Long 2"},
       2,
       {"Long 1", "Long 2"}},
      {"add before the element asked about",
       {Long{1}, Long{3}, Long{5}},
       4,
       [&](const Object& c, const Variant&, int call) -> std::optional<bool> {
         // Call 3 is Smaller(4,3); 0 goes in front and the answer stays false. The host walk then
         // reads 3 again at position 3 and inserts 4 before 5 at position 4. The native walk is
         // expected to reach 5 as its third element and insert 4 at position 3, which lands it
         // before 3.
         if (call == 3) add(c, Long{0}, 1);
         return std::nullopt;
       },
       3,
       {"Long 0", "Long 1", "Long 4", "Long 3", "Long 5"},
       4,
       {"Long 0", "Long 1", "Long 3", "Long 4", "Long 5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Object collection = makeCollection(GetParam(), c.initial);
    manager->Collection(collection);
    int calls = 0;
    // calls lives inside the loop, so each case numbers its predicate calls from 1 over every
    // Greater and Smaller of its single GainToBack.
    predicate->hook = [&](const Variant& element) {
      return c.action(collection, element, ++calls);
    };
    Variant item = c.item;
    const bool native = GetParam() == Kind::Native;
    EXPECT_EQ(manager->GainToBack(item), native ? c.nativePosition : c.hostPosition);
    EXPECT_EQ(contentsOf(collection), native ? c.nativeAfter : c.hostAfter);
  }
}

TEST_P(CollecionManagerTest, APredicateMayCallBackIntoTheManager) {
  const Object collection = makeCollection(GetParam(), {Long{1}, Long{3}, Long{5}});
  manager->Collection(collection);
  bool nested = false;
  // Only the first predicate call nests: the inner GainToBack sees nested set, answers
  // Greater(5,0) false and Smaller(0,1) true, and returns 1.
  predicate->hook = [&](const Variant&) -> std::optional<bool> {
    if (nested) return std::nullopt;
    nested = true;
    Variant zero = Long{0};
    EXPECT_EQ(manager->GainToBack(zero), 1);
    // Replacing the Collection and dropping the fixture's manager mid-call must not disturb the
    // outer call.
    manager->Collection(makeCollection(GetParam(), {}));  // the call keeps its own
    manager.reset();                                      // and needs no manager
    return std::nullopt;
  };
  Variant item = Long{4};
  // After the hook resets manager, this raw pointer is the test's only way to the manager whose
  // call is running.
  CollecionManager* raw = manager.get();
  const std::weak_ptr<ISort> sort = predicate;
  // From here on the test holds no strong reference to the predicate.
  predicate.reset();
  // Greater(5, 4) adds 0 in front before the scan starts.
  EXPECT_EQ(raw->GainToBack(item), 4);
  EXPECT_EQ(contentsOf(collection),
            (std::vector<std::string>{"Long 0", "Long 1", "Long 3", "Long 4", "Long 5"}));
  // Once the manager is gone and the call has returned, nothing keeps the predicate alive.
  EXPECT_TRUE(sort.expired());
}

TEST_P(CollecionManagerTest, APredicateThatRemovesAndThenRaisesAddsNothing) {
  const Object collection = makeCollection(GetParam(), {Long{1}, Long{3}, Long{5}});
  manager->Collection(collection);
  int calls = 0;
  predicate->hook = [&](const Variant&) -> std::optional<bool> {
    // Call 2 is Smaller(2,1): the removal stays in effect, the error still reaches the caller, and
    // 2 is never added.
    if (++calls == 2) {
      removeAt(collection, 1);
      throw Error(1234, u"host", u"predicate failed");
    }
    return std::nullopt;
  };
  Variant item = Long{2};
  EXPECT_RAISES(1234, manager->GainToBack(item));
  EXPECT_EQ(contentsOf(collection), (std::vector<std::string>{"Long 3", "Long 5"}));
}

INSTANTIATE_TEST_SUITE_P(Collections, CollecionManagerTest,
                         ::testing::Values(Kind::Native, Kind::Host), [](const auto& info) {
                           // Names the two instantiations by collection kind.
                           return info.param == Kind::Native ? "Collection" : "HostObject";
                         });

class CollecionManagerKeys : public ::testing::Test {
 protected:
  // Uses the native Collection only; a key has no effect on a HostList apart from its logged Add.
  CollecionManagerKeys() {
    manager->Sort(std::make_shared<LoggingSort>());
    manager->Collection(collection);
  }
  // Without a key argument the item is added unkeyed.
  Long gain(Variant item, Variant key = Missing{}) { return manager->GainToBack(item, key); }

  testing::Sandbox sandbox;
  std::shared_ptr<CollecionManager> manager = CollecionManager::create();
  std::shared_ptr<Collection> collection = Collection::create();
};

TEST_F(CollecionManagerKeys, AnItemAddedWithAKeyIsFoundByIt) {
  // Traces: 9 passes Greater(5,9) and appends; 7 fails Greater(9,7), fails Smaller(7,5) and passes
  // Smaller(7,9), so it goes before position 2; 8 likewise lands before 9 at position 3.
  EXPECT_EQ(gain(Long{5}, u"first"), 1);   // into the empty collection
  EXPECT_EQ(gain(Long{9}, u"last"), 2);    // appended
  EXPECT_EQ(gain(Long{7}, u"middle"), 2);  // before a greater element
  EXPECT_EQ(gain(Long{8}), 3);             // no key
  EXPECT_EQ(collection->Item(u"first"), Variant(Long{5}));
  EXPECT_EQ(collection->Item(u"middle"), Variant(Long{7}));
  EXPECT_EQ(collection->Item(u"last"), Variant(Long{9}));
  EXPECT_EQ(test::describeAll(*collection),
            (std::vector<std::string>{"Long 5", "Long 7", "Long 8", "Long 9"}));
  // 8 went in without a key, so its text is no key, and a missing key raises
  // kInvalidProcedureCall.
  EXPECT_RAISES(err::kInvalidProcedureCall, collection->Item(u"8"));
}

TEST_F(CollecionManagerKeys, ADuplicateKeyRaises457AndAddsNothing) {
  gain(Long{1}, u"a");
  gain(Long{3}, u"b");
  // 4 passes Greater(3,4) and is appended; "a" is already taken.
  EXPECT_RAISES(err::kDuplicateKey, gain(Long{4}, u"a"));  // on the append path
  // 2 goes before 3 through the scan; "b" is already taken.
  EXPECT_RAISES(err::kDuplicateKey, gain(Long{2}, u"b"));  // on the scan path
  EXPECT_EQ(test::describeAll(*collection), (std::vector<std::string>{"Long 1", "Long 3"}));
}

TEST(CollecionManagerHostObject, TheKeyReachesAddExactlyAsGiven) {
  testing::Sandbox sandbox;
  auto manager = CollecionManager::create();
  auto host = std::make_shared<HostList>();
  manager->Collection(host);
  manager->Sort(std::make_shared<LoggingSort>());
  Variant one = Long{1};
  Variant two = Long{2};
  Variant zero = Long{0};
  manager->GainToBack(one);
  // Greater(1,2) is true, so this appends with "after 1"; the key stays a Long and is not turned
  // into text.
  manager->GainToBack(two, Long{7});
  // Smaller(0,1) is true, so this inserts with "before 1".
  manager->GainToBack(zero, u"k");
  EXPECT_EQ(host->adds, (std::vector<std::string>{"Add(1 key - before - after -)",
                                                  "Add(2 key Long 7 before - after 1)",
                                                  "Add(0 key String k before 1 after -)"}));
}

TEST(CollecionManager, PropertiesHandBackTheStoredObjects) {
  testing::Sandbox sandbox;
  auto manager = CollecionManager::create();
  // Both properties read as null before they are set.
  EXPECT_EQ(manager->Collection(), nullptr);
  EXPECT_EQ(manager->Sort(), nullptr);
  auto collection = Collection::create();
  auto sort = std::make_shared<LoggingSort>();
  manager->Collection(collection);
  manager->Sort(sort);
  EXPECT_EQ(manager->Collection(), collection);
  EXPECT_EQ(manager->Sort(), sort);
}

TEST(CollecionManager, HelpStrings) {
  EXPECT_EQ(String(CollecionManager::kHelp),
            u"This class is useful to sort and manage  any type of collection object.");
  EXPECT_EQ(String(CollecionManager::kGainToBackHelp),
            u"Inserts the Item to the proper place into the sorted, ascendant collection.\r\nThe "
            u"Collection and Sort properties of this class must be set before call this method.");
  EXPECT_EQ(String(CollecionManager::kCollectionHelp), u"Sets, gets the Collection to work with.");
  EXPECT_EQ(String(CollecionManager::kSortHelp), u"Sets, gets the Sort object to sort with.");
  EXPECT_EQ(String(ISort::kHelp), u"Sort predicate interface.");
}

TEST(ISort, TheLibrarysOwnPredicatesAnswerFalse) {
  // The base ISort answers false to all three, even for equal values.
  ISort sort;
  Variant one = Long{1};
  Variant two = Long{2};
  Variant same = Long{1};
  EXPECT_FALSE(sort.Greater(one, two));
  EXPECT_FALSE(sort.Smaller(one, two));
  EXPECT_FALSE(sort.Equal(one, same));
}

}  // namespace
}  // namespace ra_riz
