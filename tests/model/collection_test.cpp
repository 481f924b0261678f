/*
 * Unit tests for Collection: direct checks of Add, Item, Remove and Count and their errors, calls
 * by name through Dispatch, collections spread over many chunks, and loops whose bodies change the
 * collection. Two randomized tests predict every call with LoopingCollectionModel, one by calling
 * Add, Remove and Item directly and one through CollectionExercise with nested loops. A third
 * holds many iterators while entries are added and removed around them. It checks that each
 * iterator keeps its value at the same address and steps by the enumeration rule. contents()
 * snapshots by iteration, so most checks compare the whole order at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "ra_riz/model/collection.h"
#include "tests/model/collection_exercise.h"
#include "tests/support/model_test_support.h"

namespace ra_riz {
namespace {

// Built by walking begin to end, so it gives enumeration order rather than a lookup by position.
std::vector<Variant> contents(const Collection& c) { return {c.begin(), c.end()}; }

// Wraps Long literals as Variants, so an expected order can be written as a brace list.
std::vector<Variant> longs(std::initializer_list<Long> values) {
  std::vector<Variant> out;
  for (Long v : values) out.emplace_back(v);
  return out;
}

// Positions are 1-based and are accepted as Long, Integer or a whole Double (3.0 reads the third
// item); a String index is always a key.
TEST(Collection, AddItemRemoveCount) {
  auto c = Collection::create();
  EXPECT_EQ(c->Count(), 0);
  EXPECT_EQ(c->begin(), c->end());
  c->Add(Long{10});
  c->Add(u"twenty", u"b");
  c->Add(30.5, u"c");
  EXPECT_EQ(c->Count(), 3);
  EXPECT_EQ(c->Item(Long{1}), Variant(Long{10}));
  EXPECT_EQ(c->Item(Integer{2}), Variant(u"twenty"));
  EXPECT_EQ(c->Item(u"c"), Variant(30.5));
  EXPECT_EQ(c->Item(3.0), Variant(30.5));
  // Removing "b" moves 30.5 from position 3 to 2, so the following Remove(Long{1}) leaves 30.5
  // alone at position 1.
  c->Remove(u"b");
  EXPECT_EQ(contents(*c), (std::vector<Variant>{Long{10}, 30.5}));
  c->Remove(Long{1});
  EXPECT_EQ(c->Count(), 1);
  EXPECT_EQ(c->Item(Long{1}), Variant(30.5));
  // A removed key can be used again.
  c->Add(Long{2}, u"b");
  EXPECT_EQ(c->Item(u"b"), Variant(Long{2}));
}

// Key matching is exact: "key" and "Key" are different keys, and the empty string is a valid key.
TEST(Collection, KeysAreExactAndCaseSensitive) {
  auto c = Collection::create();
  c->Add(Long{1}, u"key");
  c->Add(Long{2}, u"Key");
  c->Add(Long{3}, u"");
  c->Add(Long{4}, u"1");
  EXPECT_EQ(c->Item(u"Key"), Variant(Long{2}));
  EXPECT_EQ(c->Item(u""), Variant(Long{3}));
  // Text is always a key, never a position.
  EXPECT_EQ(c->Item(u"1"), Variant(Long{4}));
  // Text that names no key raises kInvalidProcedureCall, not the out-of-range error that a bad
  // position gives.
  EXPECT_RAISES(err::kInvalidProcedureCall, c->Item(u"2"));
  EXPECT_RAISES(err::kInvalidProcedureCall, c->Item(u"KEY"));
}

// The third argument places the item before, the fourth after; each takes a position or a key, and
// Missing leaves it unused.
TEST(Collection, AddBeforeAndAfter) {
  auto c = Collection::create();
  c->Add(Long{2}, u"two");
  c->Add(Long{4}, u"four");
  c->Add(Long{1}, Missing{}, Long{1});             // before the first position
  c->Add(Long{3}, Missing{}, u"four");             // before a key
  c->Add(Long{5}, Missing{}, Missing{}, Long{4});  // after the last position
  c->Add(Long{6}, u"six", Missing{}, u"four");     // after a key
  // Trace: [2,4]; 1 before position 1 gives [1,2,4]; 3 before "four" gives [1,2,3,4]; 5 after
  // position 4 gives [1,2,3,4,5]; 6 after "four" gives [1,2,3,4,6,5].
  EXPECT_EQ(contents(*c), longs({1, 2, 3, 4, 6, 5}));
  EXPECT_EQ(c->Item(u"six"), Variant(Long{6}));
  EXPECT_EQ(c->Item(Long{5}), Variant(Long{6}));
}

// The cases cover a taken key, keys that are not text, both anchors at once, an unknown key as
// anchor, and positions 0 and Count+1; each one must leave the contents unchanged.
TEST(Collection, ErrorsLeaveTheCollectionUnchanged) {
  auto c = Collection::create();
  c->Add(Long{1}, u"a");
  c->Add(Long{2}, u"b");
  const auto before = contents(*c);
  EXPECT_RAISES(err::kDuplicateKey, c->Add(Long{3}, u"a"));
  EXPECT_RAISES(err::kTypeMismatch, c->Add(Long{3}, Long{7}));
  EXPECT_RAISES(err::kTypeMismatch, c->Add(Long{3}, Empty{}));
  // Giving both before and after is refused even when each names a valid position.
  EXPECT_RAISES(err::kInvalidProcedureCall, c->Add(Long{3}, u"c", Long{1}, Long{1}));
  EXPECT_RAISES(err::kInvalidProcedureCall, c->Add(Long{3}, u"c", u"zz"));
  EXPECT_RAISES(err::kInvalidProcedureCall, c->Add(Long{3}, u"c", Missing{}, u"zz"));
  // Anchor positions must lie in 1..Count, so with two items both 0 and 3 are out of range, for
  // before and after alike.
  EXPECT_RAISES(err::kSubscriptOutOfRange, c->Add(Long{3}, u"c", Long{0}));
  EXPECT_RAISES(err::kSubscriptOutOfRange, c->Add(Long{3}, u"c", Long{3}));
  EXPECT_RAISES(err::kSubscriptOutOfRange, c->Add(Long{3}, u"c", Missing{}, Long{3}));
  EXPECT_EQ(contents(*c), before);
  // The key of a refused Add was not taken.
  c->Add(Long{3}, u"c");
  EXPECT_EQ(c->Item(u"c"), Variant(Long{3}));

  // 0, Count+1 and a negative position are each out of range, for Item and Remove alike.
  for (const Variant& index : {Variant(Long{0}), Variant(Long{4}), Variant(Long{-1})}) {
    EXPECT_RAISES(err::kSubscriptOutOfRange, c->Item(index));
    EXPECT_RAISES(err::kSubscriptOutOfRange, c->Remove(index));
  }
  EXPECT_RAISES(err::kInvalidProcedureCall, c->Item(u"missing"));
  EXPECT_RAISES(err::kInvalidProcedureCall, c->Remove(u"missing"));
  // A Null index raises its own error, separate from both the position and the key errors.
  EXPECT_RAISES(err::kInvalidUseOfNull, c->Item(Null{}));
  EXPECT_EQ(c->Count(), 3);

  auto empty = Collection::create();
  EXPECT_RAISES(err::kSubscriptOutOfRange, empty->Item(Long{1}));
  // On an empty collection the range 1..Count is empty, so any position anchor is out of range.
  EXPECT_RAISES(err::kSubscriptOutOfRange, empty->Add(Long{1}, Missing{}, Long{1}));
}

// Dispatch reaches the same methods by name, with the arguments in a vector; Item and Count can be
// read through get as well as call.
TEST(Collection, CallsByName) {
  auto c = Collection::create();
  Dispatch& d = *c;
  std::vector<Variant> add = {Long{1}, u"one"};
  d.call(u"Add", add);
  std::vector<Variant> addBefore = {Long{0}, Missing{}, u"one"};
  d.call(u"Add", addBefore);
  EXPECT_EQ(d.get(u"Count"), Variant(Long{2}));
  std::vector<Variant> first = {Long{1}};
  EXPECT_EQ(d.call(u"Item", first), Variant(Long{0}));
  std::vector<Variant> byKey = {u"one"};
  EXPECT_EQ(d.get(u"Item", byKey), Variant(Long{1}));
  d.call(u"Remove", byKey);
  EXPECT_EQ(d.call(u"Count"), Variant(Long{1}));

  // Member names are case-sensitive and Clear is not a member. Argument counts are checked: Add
  // needs at least one and refuses five, and Count cannot be assigned.
  EXPECT_RAISES(err::kNoSuchMember, d.call(u"Clear"));
  EXPECT_RAISES(err::kNoSuchMember, d.call(u"count"));
  EXPECT_RAISES(err::kWrongArgumentCount, d.call(u"Add"));
  EXPECT_RAISES(err::kWrongArgumentCount, d.let(u"Count", Long{3}));
  std::vector<Variant> tooMany(5, Variant(Long{1}));
  EXPECT_RAISES(err::kWrongArgumentCount, d.call(u"Add", tooMany));
  std::vector<Variant> missingKey = {u"nope"};
  EXPECT_RAISES(err::kInvalidProcedureCall, d.call(u"Item", missingKey));
  EXPECT_EQ(c->Count(), 1);
}

// A Dispatch subclass that overrides only typeName knows no members, matches isA only on its own
// name and has no default value.
TEST(Dispatch, DefaultKnowsNoMembers) {
  struct Plain : Dispatch {
    String typeName() const override { return u"Plain"; }
  };
  Plain p;
  EXPECT_RAISES(err::kNoSuchMember, p.call(u"Anything"));
  EXPECT_RAISES(err::kNoSuchMember, p.get(u"Name"));
  EXPECT_RAISES(err::kNoSuchMember, p.let(u"Name", u"x"));
  EXPECT_TRUE(p.isA(u"Plain"));
  EXPECT_FALSE(p.isA(u"Form"));
  EXPECT_FALSE(p.defaultValue().has_value());
}

// 100000 keyed items go alternately to the front and the back, so positions and keys are checked
// far beyond one chunk.
TEST(Collection, LargeCollectionsKeepPositionsAndKeys) {
  constexpr Long kCount = 100000;
  auto c = Collection::create();
  // Every other item goes to the front, the rest to the back.
  for (Long i = 0; i < kCount; ++i) {
    const Variant key = fromAscii("k" + std::to_string(i));
    // i = 0 goes to the back because an anchor at position 1 is out of range while the collection
    // is empty.
    if (i % 2 == 0 && c->Count() > 0) {
      c->Add(i, key, Long{1});
    } else {
      c->Add(i, key);
    }
  }
  ASSERT_EQ(c->Count(), kCount);
  // Front half: the even numbers descending; back half: the odd ones ascending.
  EXPECT_EQ(c->Item(Long{1}), Variant(Long{kCount - 2}));
  // With kCount = 100000 the front half runs from 99998 down to 0, so 0 sits at position 50000 and
  // 1 at 50001.
  EXPECT_EQ(c->Item(Long{kCount / 2}), Variant(Long{0}));
  EXPECT_EQ(c->Item(Long{kCount / 2 + 1}), Variant(Long{1}));
  EXPECT_EQ(c->Item(Long{kCount}), Variant(Long{kCount - 1}));
  // Every 997th key is sampled, so key lookup is checked without 100000 separate reads.
  for (Long i = 0; i < kCount; i += 997) {
    const Variant key = fromAscii("k" + std::to_string(i));
    ASSERT_EQ(c->Item(key), Variant(i));
  }
  Long seen = 0;
  Long previousOdd = -1;
  for (const Variant& v : *c) {
    const Long value = *v.getIf<Long>();
    // Only the back half is checked in sequence; previousOdd starts at -1, so the first odd value,
    // 1, passes as -1 + 2.
    if (seen >= kCount / 2) {
      ASSERT_EQ(value, previousOdd + 2);
      previousOdd = value;
    }
    ++seen;
  }
  EXPECT_EQ(seen, kCount);
  // Emptying from the middle out.
  while (c->Count() > 0) c->Remove(Long{(c->Count() + 1) / 2});
  // Once the collection is empty, begin equals end and the keys of the removed items are gone as
  // well.
  EXPECT_EQ(c->begin(), c->end());
  EXPECT_RAISES(err::kInvalidProcedureCall, c->Item(u"k0"));
}

// Removing position 701 1600 times deletes the values 700..2299, which are model indices 700 to
// 2299. The 400 new items then go before "k2300", which stays 700 entries from the end, so they
// land in ascending order.
TEST(Collection, RemovingARunAcrossManyItemsKeepsOrderAndKeys) {
  auto c = Collection::create();
  std::vector<Long> model;
  for (Long i = 0; i < 3000; ++i) {
    c->Add(i, fromAscii("k" + std::to_string(i)));
    model.push_back(i);
  }
  // A run long enough to empty whole stretches of the storage, then new items
  // placed by key where it was.
  for (int n = 0; n < 1600; ++n) c->Remove(Long{701});
  model.erase(model.begin() + 700, model.begin() + 2300);
  for (Long i = 3000; i < 3400; ++i) {
    c->Add(i, fromAscii("k" + std::to_string(i)), u"k2300");
    model.insert(model.end() - 700, i);
  }
  std::vector<Variant> expected(model.begin(), model.end());
  ASSERT_EQ(contents(*c), expected);
  // Every seventh entry is read both by its key and by its 1-based position.
  for (std::size_t at = 0; at < model.size(); at += 7) {
    const Variant key = fromAscii("k" + std::to_string(model[at]));
    ASSERT_EQ(c->Item(key), Variant(model[at]));
    ASSERT_EQ(c->Item(Long{static_cast<Long>(at + 1)}), Variant(model[at]));
  }
  // The key of a removed item is no longer found.
  EXPECT_RAISES(err::kInvalidProcedureCall, c->Item(u"k1000"));
}

// A loop's body (a sorter's progress handler, a host's predicate) may add or remove
// other items: the loop goes on from the item it stands on.
TEST(Collection, ALoopSurvivesChangesElsewhere) {
  // Builds count unkeyed items holding 0..count-1.
  auto filled = [](Long count) {
    auto c = Collection::create();
    for (Long i = 0; i < count; ++i) c->Add(i);
    return c;
  };
  {
    auto c = filled(512);  // one full chunk: the insert splits it under the loop
    std::vector<Variant> seen;
    for (const Variant& v : *c) {
      seen.push_back(v);
      if (v == Variant(Long{400})) c->Add(Long{-1}, Missing{}, Long{1});
    }
    // The front insert at 400 is behind the loop, so exactly the 512 original values are seen and
    // -1 is not.
    ASSERT_EQ(seen.size(), 512u);
    EXPECT_EQ(seen.back(), Variant(Long{511}));
  }
  {
    auto c = filled(10);
    std::vector<Variant> seen;
    for (const Variant& v : *c) {
      seen.push_back(v);
      // Removing the first item shifts every position, but the loop still goes from 5 to 6.
      if (v == Variant(Long{5})) c->Remove(Long{1});
    }
    EXPECT_EQ(seen, longs({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  }
  {
    auto c = filled(3000);  // the items ahead removed, whole chunks with them
    std::vector<Variant> seen;
    for (const Variant& v : *c) {
      seen.push_back(v);
      // At 100, positions 1..101 hold 0..100; removing position 102 until 102 items remain deletes
      // 101..2998, so the loop jumps from 100 to 2999.
      if (v == Variant(Long{100})) {
        while (c->Count() > 102) c->Remove(Long{102});
      }
    }
    ASSERT_EQ(seen.size(), 102u);  // 0..100, then the last item, which stayed
    EXPECT_EQ(seen.back(), Variant(Long{2999}));
  }
}

// The collection against a plain vector under a long random sequence of operations,
// errors included. The model is the one the loop exercise and the fuzz targets use.
using CollectionModel = test::LoopingCollectionModel;

// 20000 random Adds, Removes and Items, each predicted by the model first. When the model expects
// errors, the call must raise one of them. Otherwise the model changes in the same way. Count is
// compared after every step.
TEST(Collection, MatchesAReferenceModelUnderRandomOperations) {
  std::mt19937 random(20240611);
  // pick(n) yields 0..n-1.
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  auto randomKey = [&]() -> String { return fromAscii("k" + std::to_string(pick(300))); };
  // Positions fall in -1..count+1, so -1, 0 and count+1 test the out-of-range error; one index in
  // three is a key from 300 names.
  auto randomIndex = [&](std::size_t count) -> Variant {
    if (pick(3) == 0) return randomKey();
    return Long{pick(static_cast<int>(count) + 3) - 1};  // a few out of range
  };

  auto c = Collection::create();
  CollectionModel model;
  Long nextValue = 0;
  for (int step = 0; step < 20000; ++step) {
    SCOPED_TRACE(step);
    const int op = pick(10);
    if (op < 5) {
      const Long value = nextValue++;
      const Variant key = pick(2) == 0 ? Variant(Missing{}) : Variant(randomKey());
      Variant before = Missing{};
      Variant after = Missing{};
      // where 1 sets before, 2 sets after, 3 sets both (an error), and 0 or 4 leave the item at
      // the end.
      const int where = pick(5);
      if (where == 1 || where == 3) before = randomIndex(model.entries.size());
      if (where == 2 || where == 3) after = randomIndex(model.entries.size());

      // Several faults at once may be reported in any order.
      std::set<Long> errors;
      if (!before.isMissing() && !after.isMissing()) errors.insert(err::kInvalidProcedureCall);
      if (const String* k = key.getIf<String>(); k && model.hasKey(*k)) {
        errors.insert(err::kDuplicateKey);
      }
      // found is 0-based, so before position 3 inserts at index 2 and after position 3 inserts at
      // index 3; with no anchor the item goes last.
      std::size_t at = model.entries.size();
      if (!before.isMissing() || !after.isMissing()) {
        const bool isBefore = !before.isMissing();
        const auto [found, error] = model.find(isBefore ? before : after);
        if (found) {
          at = *found + (isBefore ? 0 : 1);
        } else {
          errors.insert(error);
        }
      }
      // Add runs without a guard only when no error is expected, so an unexpected throw fails the
      // test.
      if (errors.empty()) {
        c->Add(value, key, before, after);
        std::optional<String> k;
        if (const String* s = key.getIf<String>()) k = *s;
        model.entries.insert(model.entries.begin() + static_cast<std::ptrdiff_t>(at),
                             {value, std::move(k)});
      } else {
        try {
          c->Add(value, key, before, after);
          ADD_FAILURE() << "Add succeeded where it should fail";
        } catch (const Error& e) {
          EXPECT_TRUE(errors.contains(e.number())) << "error " << e.number();
        }
      }
    } else {
      const Variant index = randomIndex(model.entries.size());
      const auto [found, error] = model.find(index);
      // Ops 5 and 6 remove, ops 7 to 9 read.
      if (op < 7) {
        if (found) {
          c->Remove(index);
          model.entries.erase(model.entries.begin() + static_cast<std::ptrdiff_t>(*found));
        } else {
          EXPECT_TRUE(test::raisesError(error, [&] { c->Remove(index); }));
        }
      } else if (found) {
        EXPECT_EQ(c->Item(index), Variant(model.entries[*found].value));
      } else {
        EXPECT_TRUE(test::raisesError(error, [&] { (void)c->Item(index); }));
      }
    }
    ASSERT_EQ(c->Count(), static_cast<Long>(model.entries.size()));
    // Every thousandth step compares the whole order and every key, which the Count check alone
    // cannot catch.
    if (step % 1000 == 999) {
      std::vector<Variant> expected;
      for (const auto& e : model.entries) expected.emplace_back(e.value);
      ASSERT_EQ(contents(*c), expected);
      for (const auto& e : model.entries) {
        if (e.key) {
          ASSERT_EQ(c->Item(*e.key), Variant(e.value));
        }
      }
    }
  }
}

// A loop's body may remove the entry the loop stands on, too: the loop goes on
// with the entry that followed it then, skipping entries removed since.
TEST(Collection, ALoopSurvivesChangesToTheEntryItStandsOn) {
  using Body = std::function<void(Collection&, Long)>;
  // Every entry is keyed "k" plus its value, so bodies can name entries whatever their position.
  const auto key = [](Long v) -> Variant { return fromAscii("k" + std::to_string(v)); };
  // For entries that may already be gone: the error from a missing key is swallowed.
  const auto removeIfThere = [&](Collection& c, Long v) {
    try {
      c.Remove(key(v));
    } catch (const Error&) {
    }
  };
  const auto clear = [](Collection& c) {
    while (c.Count() > 0) c.Remove(Long{1});
  };
  // seen lists the values the loop reaches; left is the contents after the loop ends.
  struct Case {
    const char* name;
    Long count;
    Body body;  // run at every entry reached
    std::vector<Long> seen;
    std::vector<Long> left;
  };
  // Values from `from` up to, but not including, `to`.
  const auto range = [](Long from, Long to) {
    std::vector<Long> out;
    for (Long v = from; v < to; ++v) out.push_back(v);
    return out;
  };
  const Case cases[] = {
      {"remove the current one",
       10,
       [&](Collection& c, Long v) { c.Remove(key(v)); },
       range(0, 10),
       {}},
      {"remove the current one, across many chunks",
       3000,
       [&](Collection& c, Long v) { c.Remove(key(v)); },
       range(0, 3000),
       {}},
      {"remove the current one and the next",
       10,
       [&](Collection& c, Long v) {
         // v is removed with v+1 as its follower, then v+1 goes too, so the rule skips to v+2: the
         // loop sees 0, 2, 4, 6, 8.
         c.Remove(key(v));
         removeIfThere(c, v + 1);
       },
       {0, 2, 4, 6, 8},
       {}},
      {"remove the next one, then the current",
       10,
       [&](Collection& c, Long v) {
         // 3 is removed after 4, so its recorded follower is 5 and the loop goes from 3 to 5.
         if (v != 3) return;
         c.Remove(key(4));
         c.Remove(key(3));
       },
       {0, 1, 2, 3, 5, 6, 7, 8, 9},
       {0, 1, 2, 5, 6, 7, 8, 9}},
      {"replace the current one", 10,
       [&](Collection& c, Long v) {
         // The guard makes the body ignore replacements. Each v is replaced by v+100 placed before
         // v+1, or at the end for 9. The loop goes on to v+1 and never stands on a replacement.
         if (v >= 100) return;
         c.Remove(key(v));
         if (v < 9) {
           c.Add(v + 100, key(v + 100), key(v + 1));
         } else {
           c.Add(v + 100, key(v + 100));
         }
       },
       range(0, 10), range(100, 110)},
      {"add behind the current one",
       10,
       [&](Collection& c, Long v) {
         // An entry added after the current one is its present successor, so 50 is reached between
         // 2 and 3.
         if (v == 2) c.Add(Long{50}, key(50), Missing{}, key(2));
       },
       {0, 1, 2, 50, 3, 4, 5, 6, 7, 8, 9},
       {0, 1, 2, 50, 3, 4, 5, 6, 7, 8, 9}},
      {"add before the current one",
       10,
       [&](Collection& c, Long v) {
         // An entry added before the current one is behind the loop and is never seen.
         if (v == 2) c.Add(Long{50}, key(50), key(2));
       },
       range(0, 10),
       {0, 1, 50, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"remove the current one, add where it was",
       10,
       [&](Collection& c, Long v) {
         // 50 takes the place of 5, but 5's recorded follower is 6, so the loop passes 50 by.
         if (v != 5) return;
         c.Remove(key(5));
         c.Add(Long{50}, key(50), Missing{}, key(4));
       },
       range(0, 10),
       {0, 1, 2, 3, 4, 50, 6, 7, 8, 9}},
      {"clear",
       10,
       [&](Collection& c, Long v) {
         // Clearing removes from the front, so 4's follower chain 5, 6, ..., 9 is all removed as
         // well and ends with none: the loop stops.
         if (v == 4) clear(c);
       },
       range(0, 5),
       {}},
      {"clear and refill",
       10,
       [&](Collection& c, Long v) {
         // 100 and 101 are new entries that no recorded follower leads to, so the loop ends after
         // 4 without reaching them.
         if (v != 4) return;
         clear(c);
         c.Add(Long{100});
         c.Add(Long{101});
       },
       range(0, 5),
       {100, 101}},
      {"remove all behind the current one, then it",
       10,
       [&](Collection& c, Long v) {
         // Removing from the end first leaves 4 last, so it is removed with no follower and the
         // loop ends.
         if (v != 4) return;
         while (c.Count() > 5) c.Remove(c.Count());
         c.Remove(key(4));
       },
       range(0, 5),
       {0, 1, 2, 3}},
      {"a nested loop removes every entry it reaches",
       10,
       [&](Collection& c, Long v) {
         // The inner loop removes position 1, which is always the entry it stands on, so its
         // follower becomes first and all ten are visited and removed. The outer loop's 3 is among
         // them and has no present follower left.
         if (v != 3) return;
         for (auto it = c.begin(); it != c.end(); ++it) c.Remove(Long{1});
       },
       range(0, 4),
       {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    auto c = Collection::create();
    for (Long v = 0; v < test.count; ++v) c->Add(v, key(v));
    std::vector<Variant> seen;
    for (const Variant& v : *c) {
      seen.push_back(v);
      // This bound turns a loop that never ends into a failure.
      ASSERT_LT(seen.size(), 10000u);
      test.body(*c, *v.getIf<Long>());
    }
    EXPECT_EQ(seen, std::vector<Variant>(test.seen.begin(), test.seen.end()));
    EXPECT_EQ(contents(*c), std::vector<Variant>(test.left.begin(), test.left.end()));
  }
}

// Dropping the last reference during a loop must end the loop at its next step, while the
// iterators still read their own entries.
TEST(Collection, ALoopEndsWhenItsCollectionIsDropped) {
  auto c = Collection::create();
  for (Long v = 0; v < 5; ++v) c->Add(v);
  auto again = Collection::create();
  std::vector<Variant> seen;
  for (auto it = c->begin(); it != c->end(); ++it) {
    seen.push_back(*it);
    if (*it == Variant(Long{1})) {
      c->Remove(Long{2});  // the loop's entry is removed first, then the rest go
      // After value 1 is removed, begin stands on 0 and one step lands on 2.
      auto last = c->begin();
      ++last;
      c = again;  // the last reference
      EXPECT_EQ(*it, Variant(Long{1}));
      EXPECT_EQ(*last, Variant(Long{2}));  // an entry held elsewhere stays readable
    }
  }
  // 2, 3 and 4 are never removed one by one; the loop ends only because the collection was
  // dropped.
  EXPECT_EQ(seen, longs({0, 1}));
}

// Each of 300 seeds runs 200 top-level steps of CollectionExercise; the check callback keeps only
// the first mismatch, so it can be reported with its seed.
TEST(Collection, LoopsFollowTheEnumerationRuleUnderRandomChanges) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    std::mt19937 random(seed);
    std::string failure;
    test::CollectionExercise exercise(
        [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); },
        [&](bool ok, const char* what) {
          if (!ok && failure.empty()) failure = what;
        });
    // Stopping at the first failure keeps later steps from acting on a collection that no longer
    // matches the model.
    for (int step = 0; step < 200 && failure.empty(); ++step) exercise.step();
    ASSERT_EQ(failure, "") << "seed " << seed;
  }
}

// Iterators standing on many entries of the same chunks while those chunks shift,
// split and empty around them: each keeps its value at the same address, and steps
// by the enumeration rule. Large enough for several chunks, with keys on some entries.
TEST(Collection, HeldEntriesSurviveTheirChunksShifting) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    std::mt19937 random(seed);
    const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    auto c = Collection::create();
    std::vector<Long> model;  // the values in order; each value is unique
    // Indexed by value: the 1500 initial values plus at most 3000 added ones stay well below
    // 100000.
    std::vector<std::optional<Long>> followedBy(100000);  // of removed values
    std::vector<bool> present(100000);
    Long nextValue = 0;
    const auto keyOf = [](Long v) { return fromAscii("k" + std::to_string(v)); };
    // Before the first entry or after the one at `at` (1-based), keyed every third.
    const auto add = [&](std::size_t at) {
      const Long v = nextValue++;
      const Variant key = v % 3 == 0 ? Variant(keyOf(v)) : Variant(Missing{});
      if (at == 0) {
        // at == 0 means before the first entry; otherwise the item goes after position at, which
        // is model index at.
        c->Add(v, key, Long{1});
      } else {
        c->Add(v, key, Missing{}, Long(at));
      }
      model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), v);
      present[static_cast<std::size_t>(v)] = true;
    };
    c->Add(Long{0}, keyOf(0));
    model.push_back(nextValue++);
    present[0] = true;
    // 1500 appended entries reach past positions 512..1023, which the held iterators below cover.
    for (int i = 1; i < 1500; ++i) add(model.size());

    struct Held {
      Collection::const_iterator it;
      Long value;
      const Variant* address;
    };
    std::vector<Held> held;
    const auto stand = [&](std::size_t at) {
      // entry gives an iterator standing on a 1-based position; the address is recorded so a later
      // check can catch the value moving.
      auto it = c->entry(static_cast<Long>(at + 1));
      held.push_back({it, model[at], &*it});
    };
    // Every entry of the second chunk and a few elsewhere.
    for (std::size_t at = 512; at < 1024; ++at) stand(at);
    for (int i = 0; i < 40; ++i) stand(pick(model.size()));

    // Mirrors LoopingCollectionModel::after with vectors: a present value steps to its successor,
    // a removed one follows the recorded chain past entries removed since.
    const auto expectedStep = [&](Long from) -> std::optional<Long> {
      std::optional<Long> to;
      if (present[static_cast<std::size_t>(from)]) {
        const auto at = std::find(model.begin(), model.end(), from);
        if (at + 1 != model.end()) to = at[1];
      } else {
        to = followedBy[static_cast<std::size_t>(from)];
        while (to && !present[static_cast<std::size_t>(*to)]) {
          to = followedBy[static_cast<std::size_t>(*to)];
        }
      }
      return to;
    };

    for (int step = 0; step < 3000; ++step) {
      switch (pick(6)) {
        case 0:
        case 1:
          add(pick(model.size() + 1));
          break;
        case 2:
        case 3: {
          // Removals happen only with two or more entries, so the collection never empties here.
          if (model.size() < 2) break;
          const std::size_t at = pick(model.size());
          const Long v = model[at];
          if (v % 3 == 0 && pick(2) == 0) {
            c->Remove(keyOf(v));
          } else {
            c->Remove(Long(at + 1));
          }
          // The follower is taken before erasing, because the enumeration rule needs the successor
          // at the moment of removal.
          followedBy[static_cast<std::size_t>(v)] =
              at + 1 < model.size() ? std::optional(model[at + 1]) : std::nullopt;
          present[static_cast<std::size_t>(v)] = false;
          model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
          break;
        }
        case 4:
          if (!held.empty()) {
            const std::size_t i = pick(held.size());
            const auto to = expectedStep(held[i].value);
            ++held[i].it;
            // An iterator with no next entry must equal end; it is dropped because it cannot step
            // any further.
            if (!to) {
              ASSERT_EQ(held[i].it, c->end()) << "seed " << seed << " step " << step;
              held.erase(held.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
              ASSERT_EQ(*held[i].it, Variant(*to)) << "seed " << seed << " step " << step;
              held[i].value = *to;
              // The step reaches a different entry, so its address is recorded again.
              held[i].address = &*held[i].it;
            }
          }
          break;
        default:
          if (pick(2) == 0 && !held.empty()) {
            held.erase(held.begin() + static_cast<std::ptrdiff_t>(pick(held.size())));
          } else if (!model.empty()) {
            stand(pick(model.size()));
          }
      }
      // Each held iterator must still point at the same Variant object, even after its entry was
      // removed or its chunk shifted or split.
      for (const Held& h : held) {
        ASSERT_EQ(&*h.it, h.address) << "seed " << seed << " step " << step;
        ASSERT_EQ(*h.it, Variant(h.value)) << "seed " << seed << " step " << step;
      }
    }
    ASSERT_EQ(contents(*c), std::vector<Variant>(model.begin(), model.end())) << "seed " << seed;
    for (std::size_t at = 0; at < model.size(); ++at) {
      ASSERT_EQ(c->Item(Long(at + 1)), Variant(model[at])) << "seed " << seed;
      if (model[at] % 3 == 0) {
        ASSERT_EQ(c->Item(keyOf(model[at])), Variant(model[at]));
      }
    }
    // The collection goes first: the iterators left read their values and end.
    c.reset();
    for (Held& h : held) {
      // With the collection gone, each iterator still reads its value, and one step makes it equal
      // to a default-constructed iterator.
      EXPECT_EQ(*h.it, Variant(h.value));
      ++h.it;
      EXPECT_EQ(h.it, Collection::const_iterator());
    }
  }
}

}  // namespace
}  // namespace ra_riz
