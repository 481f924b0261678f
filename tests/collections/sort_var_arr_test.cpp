/*
 * Tests clsMix::SortVarArr, which sorts the keys array between two index values and makes the same
 * exchanges in a companions array, so each companion stays beside its key even when the arrays
 * have different lower bounds. Fixed cases check both arrays and their bounds after a sort, and a
 * read log pins the pivot to the middle index rounded half to even. Indices outside either array
 * must raise error 9 and change nothing. Random rounds check order, pairing and untouched elements
 * outside the range, and Null keys and a deep organ-pipe input must not stop the sort.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/testing/sandbox.h"
#include "tests/collections/collections_test_support.h"

namespace ra_riz {
namespace {

using test::describe;
using test::tagged;

// Builds an array whose first index is lower, taking the values by move, so a case can give keys
// and companions different bounds.
VariantArray array(Long lower, std::vector<Variant> values) {
  return VariantArray(lower, std::move(values));
}

// Renders each element through test::describe in index order, giving strings such as "Long 1" that
// the expectations compare whole.
std::vector<std::string> describeAll(const VariantArray& a) {
  std::vector<std::string> out;
  for (const Variant& v : a.items()) out.push_back(describe(v));
  return out;
}

// compare yields no value for a pair it cannot order, and such a pair counts here as not less, so
// the sortedness check accepts those neighbours in either order.
bool less(const Variant& a, const Variant& b) {
  const auto order = compare(a, b);
  return order && *order < 0;
}

// Each test gets its own Sandbox and a fresh clsMix; the sandbox is declared first, so it is built
// before the mix and outlives it.
class SortVarArrTest : public ::testing::Test {
 protected:
  testing::Sandbox sandbox;
  std::shared_ptr<clsMix> mix = clsMix::create();
};

TEST_F(SortVarArrTest, SortsKeysAndMovesCompanionsByIndexValue) {
  struct Case {
    const char* name;
    VariantArray keys;
    VariantArray companions;
    Long first;
    Long last;
    std::vector<std::string> keysAfter;
    std::vector<std::string> companionsAfter;
  };
  // Ranges are index values, not positions. With keys from 0 and companions from 1, first 1 and
  // last 3 sorts keys 3, 1, 2 into 1, 2, 3 and moves companions c, a, b along, while key 9 at
  // index 0 stays. The mixed case orders Integer -1, Empty, Double 2.5, then texts by code unit
  // with "B" before "b", and companions 3, 4, 1, 2, 0 show where each key came from. A first above
  // last sorts nothing and raises nothing, even far outside both arrays.
  const Case cases[] = {
      {"three",
       array(0, {Long{3}, Long{1}, Long{2}}),
       array(0, {u"c", u"a", u"b"}),
       0,
       2,
       {"Long 1", "Long 2", "Long 3"},
       {"String a", "String b", "String c"}},
      {"keys from 0, companions from 1",
       array(0, {Long{9}, Long{3}, Long{1}, Long{2}}),
       array(1, {u"c", u"a", u"b"}),
       1,
       3,
       {"Long 9", "Long 1", "Long 2", "Long 3"},
       {"String a", "String b", "String c"}},
      {"keys from 1, companions from 0",
       array(1, {Long{3}, Long{1}, Long{2}}),
       array(0, {u"z", u"c", u"a", u"b"}),
       1,
       3,
       {"Long 1", "Long 2", "Long 3"},
       {"String z", "String a", "String b", "String c"}},
      {"inner range only",
       array(0, {Long{9}, Long{3}, Long{1}, Long{2}, Long{0}}),
       array(0, {u"n", u"c", u"a", u"b", u"z"}),
       1,
       3,
       {"Long 9", "Long 1", "Long 2", "Long 3", "Long 0"},
       {"String n", "String a", "String b", "String c", "String z"}},
      {"mixed kinds",
       array(0, {u"b", 2.5, u"B", Integer{-1}, Empty{}}),
       array(0, {Long{0}, Long{1}, Long{2}, Long{3}, Long{4}}),
       0,
       4,
       {"Integer -1", "Empty ", "Double 2.5", "String B", "String b"},
       {"Long 3", "Long 4", "Long 1", "Long 2", "Long 0"}},
      {"single element",
       array(0, {Long{3}, Long{1}, Long{2}}),
       array(0, {u"c", u"a", u"b"}),
       1,
       1,
       {"Long 3", "Long 1", "Long 2"},
       {"String c", "String a", "String b"}},
      {"empty range",
       array(0, {Long{3}, Long{1}, Long{2}}),
       array(0, {u"c", u"a", u"b"}),
       2,
       1,
       {"Long 3", "Long 1", "Long 2"},
       {"String c", "String a", "String b"}},
      {"empty range outside the arrays",
       array(0, {Long{3}, Long{1}}),
       array(0, {u"c", u"a"}),
       10,
       -5,
       {"Long 3", "Long 1"},
       {"String c", "String a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Working copies, so the case keeps the original arrays for the bound checks.
    VariantArray keys = c.keys;
    VariantArray companions = c.companions;
    mix->SortVarArr(keys, companions, c.first, c.last);
    EXPECT_EQ(describeAll(keys), c.keysAfter);
    EXPECT_EQ(describeAll(companions), c.companionsAfter);
    // A sort never changes either array's lower bound.
    EXPECT_EQ(keys.lbound(), c.keys.lbound());
    EXPECT_EQ(companions.lbound(), c.companions.lbound());
  }
}

TEST_F(SortVarArrTest, PivotIsTheMiddleIndexRoundedHalfToEven) {
  struct Case {
    Long first;
    Long last;
    Long pivot;
  };
  // Middle of first and last, halves rounded to even: 0..3 gives 1.5 and so 2, 1..4 gives 2.5 and
  // so 2, 3..4 gives 3.5 and so 4, -5..0 gives -2.5 and so -2, -1..0 gives -0.5 and so 0. A single
  // index is its own pivot.
  const Case cases[] = {{0, 3, 2},   {1, 4, 2},   {0, 1, 0},  {3, 4, 4},  {5, 8, 6},
                        {-5, 0, -2}, {-3, 0, -2}, {-1, 0, 0}, {-2, 3, 0}, {2, 2, 2}};
  // The arrays run from -5 to 9, so every case's range lies inside them, negative ones included.
  constexpr Long kLower = -5;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.first << ".." << c.last);
    // Keys that log every read of their value: the first comparison is between the
    // first element of the range and the pivot.
    std::vector<std::string> reads;
    std::vector<Variant> values;
    for (Long i = kLower; i <= 9; ++i) {
      // Each key is tagged with its own index as text, so the read log names indices, and the
      // values are scattered so the keys are not in order.
      values.push_back(tagged((i * 7 + 3) % 15, std::to_string(i)));
      test::asTagged(values.back()).logReadsTo(&reads);
    }
    VariantArray keys = array(kLower, values);
    VariantArray companions = array(kLower, values);
    mix->SortVarArr(keys, companions, c.first, c.last);
    // The first comparison reads two keys, so the log holds at least two entries.
    ASSERT_GE(reads.size(), 2u);
    std::vector<std::string> firstComparison{reads[0], reads[1]};
    std::vector<std::string> expected{std::to_string(c.first), std::to_string(c.pivot)};
    // Both pairs are sorted because which of the two keys is read first is left open; for 2..2
    // both entries are "2".
    std::sort(firstComparison.begin(), firstComparison.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(firstComparison, expected);
  }
}

TEST_F(SortVarArrTest, AnIndexOutsideEitherArrayRaises9AndChangesNothing) {
  struct Case {
    const char* name;
    VariantArray keys;
    VariantArray companions;
    Long first;
    Long last;
  };
  const auto four = [](Long lower) { return array(lower, {Long{1}, Long{2}, Long{3}, Long{9}}); };
  const auto three = [](Long lower) { return array(lower, {u"a", u"b", u"c"}); };
  // Every case puts some index of the range outside at least one array, or uses an array with no
  // dimensions. A single index 3 against companions ending at 2 raises, while an empty range
  // outside the arrays did not.
  const Case cases[] = {
      // The largest key sits at the end, already in place: no exchange reaches it.
      {"last index past the companions", four(0), three(0), 0, 3},
      {"last index past the keys", three(0), four(0), 0, 3},
      {"first index below the companions", four(0), array(1, {u"a", u"b", u"c", u"d"}), 0, 3},
      {"first index below the keys", array(1, {u"a", u"b", u"c", u"d"}), four(0), 0, 3},
      {"companions without dimensions", four(0), VariantArray(), 0, 3},
      {"single index outside the companions", four(0), three(0), 3, 3},
      {"range beyond both", four(0), four(0), 2, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VariantArray keys = c.keys;
    VariantArray companions = c.companions;
    EXPECT_RAISES(err::kSubscriptOutOfRange, mix->SortVarArr(keys, companions, c.first, c.last));
    // Whole arrays are compared, so even a partial sort of the range before the error would fail.
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(companions, c.companions);
  }
}

TEST_F(SortVarArrTest, RandomRangesEndSortedWithTheirCompanions) {
  std::mt19937 random(424242);
  // Returns a value from 0 to n - 1.
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const Variant texts[] = {u"", u"a", u"B", u"b", u"ab"};
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    // The two lower bounds are drawn apart, each from -3 to 3, so the arrays are usually offset
    // from each other.
    const Long keysLower = pick(7) - 3;
    const Long companionsLower = pick(7) - 3;
    // The first 50 rounds use up to 40 elements, the last ten up to 3000.
    const int size = 1 + pick(round < 50 ? 40 : 3000);
    std::vector<Variant> keyValues;
    std::vector<Variant> companionValues;
    for (int i = 0; i < size; ++i) {
      // No Empty keys: equal to "" yet below 1, they admit no consistent order.
      switch (pick(5)) {
        case 0:
          keyValues.emplace_back(texts[pick(5)]);
          break;
        case 1:
          // Doubles from 0 to 3.5 in halves, with Decimals and Integers from 0 to 3, give equal
          // keys of different kinds.
          keyValues.emplace_back(static_cast<Double>(pick(8)) / 2);
          break;
        case 2:
          keyValues.emplace_back(Decimal::fromInteger(pick(4)));
          break;
        default:
          keyValues.emplace_back(static_cast<Integer>(pick(4)));
      }
      // Companion i is unique, so it names the key it started beside.
      companionValues.emplace_back(Long{i});
    }
    VariantArray keys = array(keysLower, keyValues);
    VariantArray companions = array(companionsLower, companionValues);
    // The common index range; without one, any range would raise 9, so the round is skipped.
    const Long lowest = std::max(keys.lbound(), companions.lbound());
    const Long highest = std::min(keys.ubound(), companions.ubound());
    if (lowest > highest) continue;
    // first lies in the common range and last runs from first to its top, so the range is never
    // empty.
    const Long first = lowest + pick(highest - lowest + 1);
    const Long last = first + pick(highest - first + 1);
    const VariantArray keysBefore = keys;
    const VariantArray companionsBefore = companions;
    // Records each companion's key before the sort; afterwards every companion must still sit
    // beside that key.
    std::map<Long, Variant> keyOfCompanion;
    for (Long i = first; i <= last; ++i) keyOfCompanion[*companions(i).getIf<Long>()] = keys(i);

    mix->SortVarArr(keys, companions, first, last);

    std::vector<Long> moved;
    std::vector<Long> stayed;
    for (Long i = first; i <= last; ++i) {
      const Long id = *companions(i).getIf<Long>();
      ASSERT_EQ(keys(i), keyOfCompanion.at(id)) << "index " << i;
      if (i > first) {
        ASSERT_FALSE(less(keys(i), keys(i - 1))) << "index " << i;
      }
      moved.push_back(id);
      stayed.push_back(*companionsBefore(i).getIf<Long>());
    }
    // Equal sorted id lists mean the sort only rearranged what lay inside the range.
    std::sort(moved.begin(), moved.end());
    std::sort(stayed.begin(), stayed.end());
    EXPECT_EQ(moved, stayed);
    // Outside the range both arrays are unchanged, each checked over its own bounds.
    for (Long i = keys.lbound(); i <= keys.ubound(); ++i) {
      if (i < first || i > last) {
        ASSERT_EQ(keys(i), keysBefore(i)) << "index " << i;
      }
    }
    for (Long i = companions.lbound(); i <= companions.ubound(); ++i) {
      if (i < first || i > last) {
        ASSERT_EQ(companions(i), companionsBefore(i)) << "index " << i;
      }
    }
  }
}

TEST_F(SortVarArrTest, NullKeysDoNotStopTheSort) {
  // Nulls sit between Long keys; each companion starting with "n" began beside a Null.
  VariantArray keys = array(0, {Null{}, Long{2}, Null{}, Long{1}, Null{}, Long{0}});
  VariantArray companions = array(0, {u"n0", u"2", u"n2", u"1", u"n4", u"0"});
  mix->SortVarArr(keys, companions, 0, 5);
  // Wherever the Nulls end up, each companion must still mark whether its key is Null.
  for (Long i = 0; i <= 5; ++i) {
    const String& companion = *companions(i).getIf<String>();
    EXPECT_EQ(keys(i).isNull(), companion.front() == u'n') << test::utf8(companion);
  }
}

TEST_F(SortVarArrTest, SurvivesALargeOrganPipe) {
  // Rising then falling keys, each value twice: the middle pivot splits them badly
  // and the ranges nest some two thousand deep.
  constexpr Long kSize = 200000;
  std::vector<Variant> keyValues;
  // Keys run 0, 1, up to 99999, then 99999 down to 0.
  for (Long i = 0; i < kSize; ++i) keyValues.emplace_back(std::min(i, kSize - 1 - i));
  VariantArray keys = array(0, keyValues);
  VariantArray companions = array(0, keyValues);
  mix->SortVarArr(keys, companions, 0, kSize - 1);
  // Each value appears twice, so after sorting index i holds i / 2: indices 4 and 5 hold 2. The
  // companions began equal to the keys and so must still match them.
  for (Long i = 0; i < kSize; ++i) {
    ASSERT_EQ(keys(i), Variant(Long{i / 2})) << i;
    ASSERT_EQ(companions(i), keys(i)) << i;
  }
}

}  // namespace
}  // namespace ra_riz
