/*
 * Tests VariantSorter, which walks its Data collection on Sort and places each item into a new
 * Result collection by binary insertion steps. It raises OnItem to its sinks before every item
 * whose count is a multiple of a positive EventFrequency. insertByStepsOf models those steps so
 * placements, equal and uncomparable items included, can be checked exactly, and order() is
 * checked as the walk numbers behind Result. Other tests cover the timing of events, Cancel and
 * Cancelled, handlers that change the data, the Result, the sinks or the sorter itself, nested
 * sorts, and errors 13 and 91.
 */
#include "ra_riz/collections/variant_sorter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "ra_riz/model/collection.h"
#include "ra_riz/testing/sandbox.h"
#include "tests/collections/collections_test_support.h"

namespace ra_riz {
namespace {

using test::describe;
using test::describeAll;
using test::tagged;

// A sink that logs each Count, then runs an optional handler that gets Cancel by reference and may
// set it.
class Recorder : public VariantSorterEvents {
 public:
  void OnItem(Long Count, Boolean& Cancel) override {
    // The count is logged before the handler runs, so it is kept even when the handler throws.
    counts.push_back(Count);
    if (handler) handler(Count, Cancel);
  }
  std::vector<Long> counts;
  std::function<void(Long, Boolean&)> handler;
};

// A new collection holding the items in order, without keys.
std::shared_ptr<Collection> collectionOf(const std::vector<Variant>& items) {
  auto c = Collection::create();
  for (const Variant& v : items) c->Add(v);
  return c;
}

class VariantSorterTest : public ::testing::Test {
 protected:
  // Member initializers run before this body, so both the sorter and the Recorder exist when the
  // sink is added.
  VariantSorterTest() { sorter->addSink(events); }

  // Each call gives the sorter new Data, so sorts within one test never share a collection.
  void sort(const std::vector<Variant>& items) {
    sorter->Data(collectionOf(items));
    sorter->Sort();
  }
  // Needs a Result, which exists only once Sort has run.
  std::vector<std::string> result() const { return describeAll(*sorter->Result()); }

  testing::Sandbox sandbox;
  std::shared_ptr<VariantSorter> sorter = VariantSorter::create();
  std::shared_ptr<Recorder> events = std::make_shared<Recorder>();
};

TEST_F(VariantSorterTest, EmptyDataGivesAnEmptyResultAndNoEvent) {
  // Before any Sort there is no Result at all.
  EXPECT_EQ(sorter->Result(), nullptr);
  sorter->EventFrequency(1);
  sort({});
  ASSERT_NE(sorter->Result(), nullptr);
  EXPECT_EQ(sorter->Result()->Count(), 0);
  // With no items no count is reached, so even a frequency of 1 raises nothing.
  EXPECT_TRUE(events->counts.empty());
}

TEST_F(VariantSorterTest, PlacesItemsAsTheInsertionStepsDo) {
  struct Case {
    const char* name;
    std::vector<Variant> data;
    std::vector<std::string> expected;
  };
  // Traced through the steps, two equal items end second first, since the second goes after only
  // if strictly greater. For 2a, 1, 2b the list is 1, 2a, and 2b is not below 2a, so it goes after
  // it. Three equal numbers end Double, Integer, Decimal the same way. Empty counts as 0 against
  // numbers and as equal to "", so "" lands right after Empty.
  const Case cases[] = {
      {"three", {Long{3}, Long{1}, Long{2}}, {"Long 1", "Long 2", "Long 3"}},
      {"equal pair, second goes first", {tagged(2, "a"), tagged(2, "b")}, {"b", "a"}},
      {"2a 1 2b", {tagged(2, "2a"), tagged(1, "1"), tagged(2, "2b")}, {"1", "2a", "2b"}},
      {"1 3 2a 2b",
       {tagged(1, "1"), tagged(3, "3"), tagged(2, "2a"), tagged(2, "2b")},
       {"1", "2a", "2b", "3"}},
      {"equal numbers of three kinds",
       {Integer{2}, 2.0, Decimal::fromInteger(2)},
       {"Double 2", "Integer 2", "Decimal 2"}},
      {"numbers before text",
       {Integer{5}, u"a", Integer{2}},
       {"Integer 2", "Integer 5", "String a"}},
      {"code units, case-sensitive",
       {u"b", u"a", u"B", u"A"},
       {"String A", "String B", "String a", "String b"}},
      {"empty is 0 against numbers and equal to the empty text",
       {Long{1}, u"x", Empty{}, Long{-1}, u""},
       {"Long -1", "Empty ", "String ", "Long 1", "String x"}},
  };
  // The fixture's sorter is reused across cases, and each sort replaces its Data.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sort(c.data);
    EXPECT_EQ(result(), c.expected);
  }
}

TEST_F(VariantSorterTest, ResultHoldsTheSameItemsWithoutKeysAndDataStaysAsItWas) {
  auto data = Collection::create();
  const Variant object = tagged(2, "object");
  // These items get keys to show that Result drops them.
  data->Add(Long{3}, u"three");
  data->Add(object, u"two");
  data->Add(Long{1}, u"one");
  sorter->Data(data);
  sorter->Sort();
  EXPECT_EQ(result(), (std::vector<std::string>{"Long 1", "object", "Long 3"}));
  // The second place of Result holds the very object from Data.
  EXPECT_EQ(sorter->Result()->at(2).object(), object.object());
  // Looking up a Data key in Result raises error 5.
  EXPECT_RAISES(err::kInvalidProcedureCall, sorter->Result()->Item(u"one"));
  EXPECT_RAISES(err::kInvalidProcedureCall, sorter->Result()->Item(u"two"));
  // Data is the same collection, with its order and keys untouched.
  EXPECT_EQ(sorter->Data(), data);
  EXPECT_EQ(describeAll(*data), (std::vector<std::string>{"Long 3", "object", "Long 1"}));
  EXPECT_EQ(data->Item(u"one"), Variant(Long{1}));
}

// The insertion steps once more, over a vector with 0-based indices, to check the
// placement of equal and uncomparable (Null) items on data with many of them.
// Items of any kind, compared by the Variant that value() gives for each.
template <typename T, typename ValueOf>
std::vector<T> insertByStepsOf(const std::vector<T>& data, std::vector<T> out, ValueOf value) {
  // compare gives no value for an uncomparable pair, such as one with Null, and then every test
  // fails, so such an item falls to the default place just after low.
  const auto test = [&](const T& a, const T& b, auto accept) {
    const auto order = compare(value(a), value(b));
    return order.has_value() && accept(*order);
  };
  const auto lt = [&](const T& a, const T& b) { return test(a, b, [](auto o) { return o < 0; }); };
  for (const T& x : data) {
    if (out.empty()) {
      out.push_back(x);
    } else if (out.size() == 1) {
      out.insert(lt(out[0], x) ? out.end() : out.begin(), x);
    } else {
      // low and high bracket the search, and the loop narrows them until they are adjacent; strict
      // lt moves high down on equal items.
      std::size_t low = 0;
      std::size_t high = out.size() - 1;
      while (high - low > 1) {
        // Equals (low + high) / 2 rounded down: low 0 and high 3 give 1.
        const std::size_t mid = (low + high + 2) / 2 - 1;
        (lt(out[mid], x) ? low : high) = mid;
      }
      // The default place is between low and high. At or above high the item goes after high;
      // otherwise, at or below low, it goes before low. With 1, 2a placed and 2b coming, the loop
      // does not run and 2b, at least 2a, goes to the end.
      std::size_t at = low + 1;
      if (test(x, out[high], [](auto o) { return o >= 0; })) {
        at = high + 1;
      } else if (test(x, out[low], [](auto o) { return o <= 0; })) {
        at = low;
      }
      out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), x);
    }
  }
  return out;
}

// Uses the Variants themselves as values; out may start with items already placed, for a run that
// goes on over a Result a handler changed.
std::vector<Variant> insertBySteps(const std::vector<Variant>& data,
                                   std::vector<Variant> out = {}) {
  return insertByStepsOf(data, std::move(out),
                         [](const Variant& v) -> const Variant& { return v; });
}

TEST_F(VariantSorterTest, MatchesTheInsertionStepsOnRandomDataWithManyEqualItems) {
  std::mt19937 random(7001);
  // Null joins the kinds only when withNull, as the sixth choice.
  for (const bool withNull : {false, true}) {
    for (int round = 0; round < 20; ++round) {
      SCOPED_TRACE(::testing::Message() << "null " << withNull << " round " << round);
      std::vector<Variant> data;
      const int size = 1 + static_cast<int>(random() % 300);
      for (int i = 0; i < size; ++i) {
        Variant value;
        switch (random() % (withNull ? 6 : 5)) {
          case 0:
            value = u"t";
            break;
          case 1:
            value = Empty{};
            break;
          case 2:
            value = static_cast<Double>(random() % 4);
            break;
          case 5:
            value = Null{};
            break;
          default:
            value = static_cast<Long>(random() % 4);
        }
        // Each item is tagged with its index, so describe tells equal values apart.
        data.push_back(tagged(value, std::to_string(i)));
      }
      sort(data);
      std::vector<std::string> expected;
      for (const Variant& v : insertBySteps(data)) expected.push_back(describe(v));
      ASSERT_EQ(result(), expected);
    }
  }
}

// An item's type and exact representation: tells -0 from 0 and one NaN from another.
std::string representation(const Variant& v) {
  if (const Double* d = v.getIf<Double>()) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, d, sizeof bits);
    return "Double " + std::to_string(bits);
  }
  return describe(v);
}

std::vector<std::string> representations(const std::vector<Variant>& items) {
  std::vector<std::string> out;
  for (const Variant& v : items) out.push_back(representation(v));
  return out;
}

// Plain items (no objects) of every kind the ordering takes, equal ones of many
// representations among them, enough to fill many chunks of the sorter's own.
std::vector<Variant> plainItems(std::mt19937& random, int size) {
  const Variant kinds[] = {
      Double{0.0},   Double{-0.0}, Double{1.0}, Double{2.5},   std::nan("1"),        std::nan("2"),
      Long{0},       Long{1},      Integer{2},  Boolean{true}, *Decimal::parse("1"), Variant(u"1"),
      Variant(u"a"), Empty{},      Null{},      Single{2.5f}};
  std::vector<Variant> data;
  for (int i = 0; i < size; ++i) {
    // Mostly Doubles, as a column of coordinates is.
    const auto pick = random() % 3 == 0 ? random() % std::size(kinds) : random() % 4;
    // Half of those Double picks become a whole Double from 0 to 49 instead, so equal values recur
    // often.
    data.push_back(pick < 4 && random() % 2 == 0 ? Variant(static_cast<Double>(random() % 50))
                                                 : kinds[pick]);
  }
  return data;
}

TEST_F(VariantSorterTest, PlainItemsLandWhereTheInsertionStepsPutThem) {
  std::mt19937 random(4242);
  // Sizes range from a single item to 6000, each with a new random draw.
  for (const int size : {1, 2, 3, 17, 600, 2500, 6000}) {
    SCOPED_TRACE(::testing::Message() << "size " << size);
    const auto data = plainItems(random, size);
    sort(data);
    // Copies the Result items out through its iterators.
    std::vector<Variant> placed(sorter->Result()->begin(), sorter->Result()->end());
    ASSERT_EQ(representations(placed), representations(insertBySteps(data)));
  }
}

// Texts that share their first units, differ past them, or are one another's
// prefix, NULs, surrogates and the highest unit among them.
TEST_F(VariantSorterTest, TextsLandWhereTheInsertionStepsPutThem) {
  std::mt19937 random(16);
  // NUL, two letters, a high and a low surrogate and the highest unit, filled into texts of 0 to 8
  // units.
  const char16_t units[] = {u'\0', u'a', u'b', 0xD800, 0xDC00, 0xFFFF};
  std::vector<Variant> data;
  for (int i = 0; i < 4000; ++i) {
    String text(random() % 9, u'a');
    for (auto& unit : text) unit = units[random() % std::size(units)];
    // Every seventh item is a Double, so texts and numbers mix.
    data.push_back(i % 7 == 0 ? Variant(static_cast<Double>(i % 5)) : Variant(text));
  }
  sort(data);
  std::vector<Variant> placed(sorter->Result()->begin(), sorter->Result()->end());
  ASSERT_EQ(representations(placed), representations(insertBySteps(data)));
}

// Equal items that look alike (two Doubles 1, two texts "a") still land each where
// the steps put it: order() tells them apart.
TEST_F(VariantSorterTest, EqualItemsLandEachWhereTheStepsPutIt) {
  std::mt19937 random(31);
  const Variant kinds[] = {Double{-0.0}, Double{0.0},   Double{1.0},   Double{-1.0},
                           Variant(u""), Variant(u"a"), Variant(u"ab")};
  for (int round = 0; round < 400; ++round) {
    // The first 200 rounds use up to 6 items, the rest up to 60.
    const std::size_t size = 1 + random() % (round < 200 ? 6 : 60);
    std::vector<Variant> data;
    for (std::size_t i = 0; i < size; ++i) data.push_back(kinds[random() % std::size(kinds)]);
    // Later rounds: an item of another kind part way, after which the rest are
    // placed one by one among those placed together.
    if (round >= 300) {
      // Long 1, Null and NaN take turns by round, inserted at any place from first to last.
      const Variant other[] = {Long{1}, Null{}, std::nan("")};
      data.insert(data.begin() + static_cast<std::ptrdiff_t>(random() % (size + 1)),
                  other[round % 3]);
    }
    sort(data);
    // Walk numbers 1 to n: the place each item has in Data.
    std::vector<std::uint32_t> walk(data.size());
    std::iota(walk.begin(), walk.end(), 1u);
    // The model runs over walk numbers and reads each item's Variant from data, so its output is
    // the order the sorter should report.
    const auto expected = insertByStepsOf(
        walk, {}, [&](std::uint32_t taken) -> const Variant& { return data[taken - 1]; });
    ASSERT_EQ(sorter->order(), expected) << "round " << round;
  }
}

TEST_F(VariantSorterTest, OrderNamesTheDataItemAtEachPlaceOfTheResult) {
  std::mt19937 random(7);
  const auto data = plainItems(random, 2500);
  sort(data);
  const auto order = sorter->order();  // before Result is built
  ASSERT_EQ(order.size(), data.size());
  std::vector<Variant> named;
  // Walk numbers start at 1, so each names data[taken - 1].
  for (const auto taken : order) named.push_back(data.at(taken - 1));
  EXPECT_EQ(representations(named), representations(insertBySteps(data)));
  auto each = order;
  std::sort(each.begin(), each.end());
  // Sorted, the order must be exactly 1 to n, each item named once.
  for (std::size_t i = 0; i < each.size(); ++i) ASSERT_EQ(each[i], i + 1) << "taken twice or never";
  // Building Result keeps it, and the two agree.
  const std::vector<Variant> placed(sorter->Result()->begin(), sorter->Result()->end());
  EXPECT_EQ(representations(placed), representations(named));
  EXPECT_EQ(sorter->order(), order);

  // No order where the items went into the collection as the run went on.
  sort({Long{2}, tagged(Long{3}, "object"), Long{1}});
  // With an object among the items, order() is empty.
  EXPECT_TRUE(sorter->order().empty());
  sorter->EventFrequency(2);
  // A handler that reads Result mid-run also leaves order() empty, while Result still comes out
  // sorted.
  events->handler = [&](Long, Boolean&) { sorter->Result(); };
  sort({Long{2}, Long{3}, Long{1}});
  EXPECT_TRUE(sorter->order().empty());
  EXPECT_EQ(result(), (std::vector<std::string>{"Long 1", "Long 2", "Long 3"}));
  sorter->Data(nullptr);
  // A Sort without Data raises 91 and leaves order() empty.
  EXPECT_RAISES(err::kObjectNotSet, sorter->Sort());
  EXPECT_TRUE(sorter->order().empty());
}

TEST_F(VariantSorterTest, AHandlerReadingResultSeesTheItemsSoFarAndTheRunGoesOn) {
  std::mt19937 random(99);
  const auto data = plainItems(random, 3000);
  const std::vector<Variant> before(data.begin(), data.begin() + 1000);
  const std::vector<Variant> after(data.begin() + 1000, data.end());
  const Variant own(u"the handler's own");
  // The first event comes at count 1001, before that item goes in, so Result then holds exactly
  // the first 1000 items; the event at 2002 is ignored.
  sorter->EventFrequency(1001);
  std::vector<Variant> seen;
  events->handler = [&](Long count, Boolean&) {
    if (count != 1001) return;
    const auto soFar = sorter->Result();
    seen.assign(soFar->begin(), soFar->end());
    soFar->Add(own, Missing{}, Long{1});  // before the first, out of order
  };
  sort(data);
  const auto sortedBefore = insertBySteps(before);
  EXPECT_EQ(representations(seen), representations(sortedBefore));
  // The run goes on in the collection as the handler left it.
  std::vector<Variant> state{own};
  state.insert(state.end(), sortedBefore.begin(), sortedBefore.end());
  std::vector<Variant> placed(sorter->Result()->begin(), sorter->Result()->end());
  // The model resumes from the collection the handler left, its own item first, and inserts the
  // remaining items into it.
  EXPECT_EQ(representations(placed), representations(insertBySteps(after, state)));
}

TEST_F(VariantSorterTest, RaisesOnItemAtMultiplesOfTheFrequencyBeforeTheItemGoesIn) {
  struct Case {
    Long frequency;
    Long items;
    std::vector<Long> counts;
  };
  // No events for a zero or negative frequency; frequency 2 over 5 items raises at 2 and 4; 3 over
  // 2 items never reaches 3; 7 over 7 items raises before the last.
  const Case cases[] = {{0, 3, {}},     {-1, 3, {}}, {-2, 4, {}}, {1, 3, {1, 2, 3}},
                        {2, 5, {2, 4}}, {3, 2, {}},  {7, 7, {7}}, {4, 9, {4, 8}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "frequency " << c.frequency << ", " << c.items << " items");
    events->counts.clear();
    events->handler = [&](Long count, Boolean&) {
      // Each event comes before the counted item is inserted, so Result then holds count - 1
      // items.
      EXPECT_EQ(sorter->Result()->Count(), count - 1);
    };
    std::vector<Variant> data;
    // Items run from the count down to 1.
    for (Long i = c.items; i >= 1; --i) data.emplace_back(i);
    sorter->EventFrequency(c.frequency);
    sorter->Cancelled(true);  // a new Sort starts uncancelled
    sort(data);
    EXPECT_EQ(events->counts, c.counts);
    // A run that ends normally leaves Cancelled false.
    EXPECT_FALSE(sorter->Cancelled());
    EXPECT_EQ(sorter->Result()->Count(), c.items);
    // The frequency keeps the value set, even zero or negative.
    EXPECT_EQ(sorter->EventFrequency(), c.frequency);
  }
}

TEST_F(VariantSorterTest, CancellingAtCountFourKeepsTheFirstThreeSorted) {
  for (const bool throughProperty : {false, true}) {
    SCOPED_TRACE(throughProperty ? "Cancelled property" : "Cancel argument");
    events->counts.clear();
    events->handler = [&](Long count, Boolean& cancel) {
      if (count != 4) return;
      if (throughProperty) {
        sorter->Cancelled(true);
        EXPECT_TRUE(cancel);  // the argument is the sorter's own flag
      } else {
        cancel = true;
      }
    };
    sorter->EventFrequency(2);
    // Events come at 2 and 4. Cancelling at 4 happens before the fourth item, 4, goes in, so
    // Result holds the first three, 5, 3 and 1, sorted, and no later event comes.
    sort({Long{5}, Long{3}, Long{1}, Long{4}, Long{2}});
    EXPECT_EQ(events->counts, (std::vector<Long>{2, 4}));
    EXPECT_EQ(result(), (std::vector<std::string>{"Long 1", "Long 3", "Long 5"}));
    EXPECT_TRUE(sorter->Cancelled());
  }
}

TEST_F(VariantSorterTest, ChecksCancelledOnEveryItemOnlyWhileTheFrequencyIsPositive) {
  // The second item cancels while it is being compared, between two events.
  auto make = [&] {
    const Variant hook = tagged(2, "hook");
    // Reading the hook's value, as a comparison does, sets Cancelled while that item is being
    // placed.
    test::asTagged(hook).onRead([this] { sorter->Cancelled(true); });
    return std::vector<Variant>{tagged(1, "1"), hook, tagged(3, "3"), tagged(4, "4")};
  };
  sorter->EventFrequency(10);
  sort(make());
  // No event comes among four items at frequency 10, yet the run stops right after the hook goes
  // in: Cancelled is checked after each item.
  EXPECT_EQ(result(), (std::vector<std::string>{"1", "hook"}));
  EXPECT_TRUE(sorter->Cancelled());

  sorter->EventFrequency(0);
  sort(make());
  // At frequency 0 Cancelled is not checked, so all four go in, though the flag stays set.
  EXPECT_EQ(result(), (std::vector<std::string>{"1", "hook", "3", "4"}));
  EXPECT_TRUE(sorter->Cancelled());
  EXPECT_TRUE(events->counts.empty());
}

TEST_F(VariantSorterTest, AFrequencyChangedInTheHandlerCountsFromTheNextItem) {
  events->handler = [&](Long count, Boolean&) {
    if (count == 2) sorter->EventFrequency(3);
  };
  sorter->EventFrequency(1);
  sort({Long{7}, Long{6}, Long{5}, Long{4}, Long{3}, Long{2}, Long{1}});
  // Events at 1 and 2; then counts go on and events come at multiples of the new frequency 3, at
  // counts 3 and 6.
  EXPECT_EQ(events->counts, (std::vector<Long>{1, 2, 3, 6}));
  EXPECT_EQ(sorter->Result()->Count(), 7);
}

TEST_F(VariantSorterTest, SinksAreCalledInTheOrderAddedUntilRemoved) {
  std::vector<std::string> calls;
  auto second = std::make_shared<Recorder>();
  events->handler = [&](Long, Boolean&) { calls.push_back("first"); };
  second->handler = [&](Long, Boolean&) { calls.push_back("second"); };
  sorter->addSink(second);
  sorter->EventFrequency(1);
  // Both sinks are called for the one item, first then second; after removeSink only second is.
  sort({Long{1}});
  sorter->removeSink(events);
  sort({Long{1}});
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "second"}));
}

TEST_F(VariantSorterTest, ANewSortLeavesAnEarlierResultAlone) {
  sort({Long{3}, Long{1}, Long{2}});
  const auto earlier = sorter->Result();
  sort({Long{9}, Long{8}});
  // Each Sort builds a new Result; the earlier collection keeps its own items.
  EXPECT_NE(sorter->Result(), earlier);
  EXPECT_EQ(describeAll(*earlier), (std::vector<std::string>{"Long 1", "Long 2", "Long 3"}));
  EXPECT_EQ(result(), (std::vector<std::string>{"Long 8", "Long 9"}));
}

TEST_F(VariantSorterTest, SortWithoutDataReplacesTheResultThenRaises91) {
  sort({Long{1}});
  const auto earlier = sorter->Result();
  sorter->Data(nullptr);
  sorter->Cancelled(true);
  // Even without Data, Sort first replaces Result with an empty collection and clears Cancelled,
  // then raises 91.
  EXPECT_RAISES(err::kObjectNotSet, sorter->Sort());
  ASSERT_NE(sorter->Result(), nullptr);
  EXPECT_NE(sorter->Result(), earlier);
  EXPECT_EQ(sorter->Result()->Count(), 0);
  EXPECT_FALSE(sorter->Cancelled());
  EXPECT_EQ(earlier->Count(), 1);
}

TEST_F(VariantSorterTest, AnUncomparableItemRaises13AndKeepsWhatWasInserted) {
  struct Case {
    const char* name;
    Variant bad;
  };
  const Case cases[] = {
      {"array", VariantArray(0, {Variant(Long{1})})},
      {"object without default value", Object(Collection::create())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 2 and 1 are placed, the bad item raises 13 when compared, and 0 never goes in.
    EXPECT_RAISES(err::kTypeMismatch, sort({Long{2}, Long{1}, c.bad, Long{0}}));
    EXPECT_EQ(result(), (std::vector<std::string>{"Long 1", "Long 2"}));
    // First in line it meets no comparison; the second item finds it.
    EXPECT_RAISES(err::kTypeMismatch, sort({c.bad, Long{1}}));
    // The bad item went in first, so Result holds only it.
    EXPECT_EQ(sorter->Result()->Count(), 1);
  }
}

// What a handler may do to the data being walked, the item about to be inserted
// included: the run goes on by the collection's enumeration rule and inserts the
// items it reached, each once.
TEST_F(VariantSorterTest, AHandlerMayChangeTheDataBeingSorted) {
  struct Case {
    const char* name;
    std::function<void(Collection& data, Long count)> handler;
    std::vector<std::string> result;
    std::vector<std::string> dataAfter;
  };
  // Data is 5, 4, 3, 2, 1 at frequency 1, so the handler runs before each item goes in. An item
  // already reached is inserted even if the handler removes it: removing index 2 twice at count 2
  // drops 4 and 3, yet 4 is placed, and 3, never reached, is not. Clearing at count 3 ends the
  // walk once 3 is in.
  const Case cases[] = {
      {"remove the current item each time",
       [](Collection& d, Long) { d.Remove(Long{1}); },
       {"Long 1", "Long 2", "Long 3", "Long 4", "Long 5"},
       {}},
      {"remove the next item",
       [](Collection& d, Long n) {
         if (n == 2) d.Remove(Long{3});
       },
       {"Long 1", "Long 2", "Long 4", "Long 5"},
       {"Long 5", "Long 4", "Long 2", "Long 1"}},
      {"remove the current item and the one after it",
       [](Collection& d, Long n) {
         if (n != 2) return;
         d.Remove(Long{2});
         d.Remove(Long{2});
       },
       {"Long 1", "Long 2", "Long 4", "Long 5"},
       {"Long 5", "Long 2", "Long 1"}},
      {"add behind the current item",
       [](Collection& d, Long n) {
         // Adds 0 after index 1, the current item 5, so the walk meets it next.
         if (n == 1) d.Add(Long{0}, Missing{}, Missing{}, Long{1});
       },
       {"Long 0", "Long 1", "Long 2", "Long 3", "Long 4", "Long 5"},
       {"Long 5", "Long 0", "Long 4", "Long 3", "Long 2", "Long 1"}},
      {"clear",
       [](Collection& d, Long n) {
         if (n == 3) {
           while (d.Count() > 0) d.Remove(Long{1});
         }
       },
       {"Long 3", "Long 4", "Long 5"},
       {}},
  };
  sorter->EventFrequency(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto data = collectionOf({Long{5}, Long{4}, Long{3}, Long{2}, Long{1}});
    // The handler captures the case by reference; data is new for each case.
    events->handler = [&](Long count, Boolean&) { c.handler(*data, count); };
    sorter->Data(data);
    sorter->Sort();
    EXPECT_EQ(result(), c.result);
    EXPECT_EQ(describeAll(*data), c.dataAfter);
  }
}

TEST_F(VariantSorterTest, ARunKeepsTheDataItStartedWith) {
  // Data replaced, and the run left holding the only reference to what it walks.
  sorter->Data(collectionOf({Long{3}, Long{1}, Long{2}}));
  const auto other = collectionOf({Long{9}});
  events->handler = [&](Long count, Boolean&) {
    // Data is swapped at the first event, yet the run walks the collection it began with.
    if (count == 1) sorter->Data(other);
  };
  sorter->EventFrequency(1);
  sorter->Sort();
  EXPECT_EQ(result(), (std::vector<std::string>{"Long 1", "Long 2", "Long 3"}));
  // The property reports the new Data afterwards.
  EXPECT_EQ(sorter->Data(), other);
}

TEST_F(VariantSorterTest, AnErrorFromAHandlerReachesTheCallerAfterTheItemsBeforeIt) {
  events->handler = [&](Long count, Boolean&) {
    // At count 2 the current item, 4, is removed yet still placed; at count 3 the throw comes
    // before 3 goes in.
    if (count == 2) sorter->Data()->Remove(Long{2});
    if (count == 3) throw Error(1234, u"host", u"handler failed");
  };
  sorter->EventFrequency(1);
  // The handler's error number reaches the caller as raised.
  EXPECT_RAISES(1234, sort({Long{5}, Long{4}, Long{3}, Long{2}}));
  EXPECT_EQ(result(), (std::vector<std::string>{"Long 4", "Long 5"}));
}

TEST_F(VariantSorterTest, ANestedSortHasItsOwnRunAndResult) {
  std::shared_ptr<Collection> outer;
  std::shared_ptr<Collection> nested;
  bool inNested = false;
  events->handler = [&](Long count, Boolean&) {
    if (inNested) return;
    // On the first event outer is unset and the check holds trivially; later events, including the
    // one after the nested sort, must see the outer run's Result.
    EXPECT_EQ(sorter->Result(), outer == nullptr ? sorter->Result() : outer);
    outer = sorter->Result();
    EXPECT_EQ(outer->Count(), count - 1);
    if (count != 2) return;
    sorter->Data()->Remove(Long{2});  // the current item, before the nested run
    inNested = true;
    // The nested Sort walks the same Data, now 3 and 1, into its own Result.
    sorter->Sort();
    inNested = false;
    nested = sorter->Result();
    EXPECT_NE(nested, outer);
    EXPECT_EQ(describeAll(*nested), (std::vector<std::string>{"Long 1", "Long 3"}));
  };
  sorter->EventFrequency(1);
  sort({Long{3}, Long{2}, Long{1}});
  // After the outer run, Result is its collection again, holding 2 too, since that item was
  // reached before its removal.
  EXPECT_EQ(sorter->Result(), outer);
  EXPECT_EQ(result(), (std::vector<std::string>{"Long 1", "Long 2", "Long 3"}));
  EXPECT_EQ(describeAll(*nested), (std::vector<std::string>{"Long 1", "Long 3"}));
}

// Numbers and texts are gathered as they come and placed when the order is
// needed: the same host moves in the handler meet the same results as above.
TEST_F(VariantSorterTest, HandlersMeetGatheredNumbersAndTextsAsPlacedOnes) {
  const auto numbers = [](std::initializer_list<double> values) {
    std::vector<Variant> out;
    for (const double v : values) out.emplace_back(Double{v});
    return out;
  };
  const std::vector<std::string> oneToFive{"Double 1", "Double 2", "Double 3", "Double 4",
                                           "Double 5"};
  sorter->EventFrequency(1);
  {
    SCOPED_TRACE("remove the current item each time");
    auto data = collectionOf(numbers({5, 4, 3, 2, 1}));
    // Each event removes the first item, the current one, and every item is still placed.
    events->handler = [&](Long, Boolean&) { data->Remove(Long{1}); };
    sorter->Data(data);
    sorter->Sort();
    EXPECT_EQ(result(), oneToFive);
    EXPECT_EQ(data->Count(), 0);
  }
  {
    SCOPED_TRACE("read Result at every item, then add to it");
    std::vector<std::vector<std::string>> seen;
    events->handler = [&](Long count, Boolean&) {
      seen.push_back(describeAll(*sorter->Result()));
      // At count 3 Result holds 3 and 5; the host's text goes at the end, and the later numbers
      // are placed before it.
      if (count == 3) sorter->Result()->Add(Variant(u"host"));
    };
    sort(numbers({3, 5, 1, 4, 2}));
    EXPECT_EQ(seen[2], (std::vector<std::string>{"Double 3", "Double 5"}));
    EXPECT_EQ(result(), (std::vector<std::string>{"Double 1", "Double 2", "Double 3", "Double 4",
                                                  "Double 5", "String host"}));
  }
  {
    SCOPED_TRACE("cancel at the fourth");
    // The Cancel argument is written on every event, false until count 4.
    events->handler = [&](Long count, Boolean& cancel) { cancel = count == 4; };
    sort(numbers({3, 2, 1, 5, 4}));
    EXPECT_EQ(result(), (std::vector<std::string>{"Double 1", "Double 2", "Double 3"}));
    EXPECT_TRUE(sorter->Cancelled());
  }
  {
    SCOPED_TRACE("raise at the third");
    events->handler = [&](Long count, Boolean&) {
      if (count == 3) throw Error(1234, u"host", u"handler failed");
    };
    EXPECT_RAISES(1234, sort(numbers({5, 4, 3})));
    // The throw at the third event leaves 5 and 4 placed.
    EXPECT_EQ(result(), (std::vector<std::string>{"Double 4", "Double 5"}));
  }
  {
    SCOPED_TRACE("sort again inside, other data");
    bool inNested = false;
    std::vector<std::string> nested;
    events->handler = [&](Long count, Boolean&) {
      if (inNested || count != 2) return;
      const auto outerData = sorter->Data();
      // The nested sort gets its own Data, and the outer Data is put back before the outer run
      // goes on.
      sorter->Data(collectionOf({Variant(u"b"), Variant(u"a")}));
      inNested = true;
      sorter->Sort();
      inNested = false;
      nested = describeAll(*sorter->Result());
      sorter->Data(outerData);
    };
    sort(numbers({2, 3, 1}));
    EXPECT_EQ(nested, (std::vector<std::string>{"String a", "String b"}));
    EXPECT_EQ(result(), (std::vector<std::string>{"Double 1", "Double 2", "Double 3"}));
  }
  {
    SCOPED_TRACE("drop the sorter");
    std::weak_ptr<VariantSorter> alive = sorter;
    VariantSorter* raw = sorter.get();
    auto keep = sorter;
    std::shared_ptr<Collection> seen;
    events->handler = [&](Long count, Boolean&) {
      // Both references are dropped at the first event, while the handler keeps reading through
      // raw; the sorter must last until Sort returns and be gone after.
      if (count == 1) keep.reset(), sorter.reset();
      seen = raw->Result();
    };
    raw->Data(collectionOf(numbers({2, 3, 1})));
    raw->Sort();
    EXPECT_TRUE(alive.expired());
    EXPECT_EQ(describeAll(*seen), (std::vector<std::string>{"Double 1", "Double 2", "Double 3"}));
  }
}

TEST_F(VariantSorterTest, AHandlerMayDropTheSorter) {
  std::shared_ptr<Collection> seen;
  auto data = collectionOf({Long{2}, Long{3}, Long{1}});
  sorter->Data(data);
  sorter->EventFrequency(1);
  std::weak_ptr<VariantSorter> alive = sorter;
  VariantSorter* raw = sorter.get();
  events->handler = [&](Long count, Boolean&) {
    if (count == 1) sorter.reset();
    // The raw pointer is still used after the last reference is dropped, so the run has to keep
    // the sorter alive until it ends.
    seen = raw->Result();
  };
  raw->Sort();
  EXPECT_TRUE(alive.expired());  // once the run is over
  EXPECT_EQ(describeAll(*seen), (std::vector<std::string>{"Long 1", "Long 2", "Long 3"}));
}

TEST_F(VariantSorterTest, SinksRemovedByAHandlerAreNotCalledAgain) {
  std::vector<std::string> calls;
  auto second = std::make_shared<Recorder>();
  auto third = std::make_shared<Recorder>();
  events->handler = [&](Long count, Boolean&) {
    calls.push_back("first " + std::to_string(count));
    if (count == 2) {
      // second is removed before its turn, so it is not called for count 2.
      sorter->removeSink(second);  // before its turn in this round
      sorter->removeSink(events);
      sorter->addSink(third);  // from the next event on
    }
  };
  second->handler = [&](Long count, Boolean&) {
    calls.push_back("second " + std::to_string(count));
  };
  third->handler = [&](Long count, Boolean&) { calls.push_back("third " + std::to_string(count)); };
  sorter->addSink(second);
  sorter->EventFrequency(1);
  sort({Long{1}, Long{2}, Long{3}});
  // third, added at count 2, is first called at count 3, and neither first nor second is called
  // again.
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1", "first 2", "third 3"}));
  EXPECT_EQ(sorter->Result()->Count(), 3);
}

}  // namespace
}  // namespace ra_riz
