#include "ra_riz/collections/internal/placed_items.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ra_riz/collections/internal/binary_insertion.h"
#include "ra_riz/collections/internal/variant_order.h"
#include "ra_riz/model/collection.h"
#include "ra_riz/model/decimal.h"
#include "ra_riz/model/utf.h"

namespace ra_riz::collections {
namespace {

// The insertion steps, one item at a time, on a plain vector.
struct VectorTests {
  const std::vector<Variant>& placed;
  const Variant& item;
  bool belowNew(std::size_t position) const { return less(placed[position - 1], item); }
  bool newAtLeast(std::size_t position) const { return atLeast(item, placed[position - 1]); }
  bool newAtMost(std::size_t position) const { return atMost(item, placed[position - 1]); }
};

struct Steps {
  std::vector<Variant> items;
  std::vector<std::uint32_t> walkNumbers;
};

Steps insertionSteps(const std::vector<Variant>& data) {
  Steps out;
  for (std::size_t i = 0; i < data.size(); ++i) {
    VectorTests tests{out.items, data[i]};
    const auto at =
        static_cast<std::ptrdiff_t>(findInsertionPoint(out.items.size(), tests).position() - 1);
    out.items.insert(out.items.begin() + at, data[i]);
    out.walkNumbers.insert(out.walkNumbers.begin() + at, static_cast<std::uint32_t>(i + 1));
  }
  return out;
}

// Tells -0 from 0, one NaN from another and a Long 1 from a Double 1.
std::string representation(const Variant& v) {
  if (const Double* d = v.getIf<Double>()) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, d, sizeof bits);
    return "Double " + std::to_string(bits);
  }
  if (v.isNull()) return "Null";
  return toUtf8(v.typeName()) + " " + toUtf8(v.toText());
}

// PlacedItems over a collection of the data, walked as a run walks it.
struct Placed {
  explicit Placed(const std::vector<Variant>& data) {
    for (const Variant& v : data) collection->Add(v);
    placed.expect(data.size());
    std::uint32_t walkNumber = 0;
    for (auto it = collection->begin(); it != collection->end(); ++it) placed.add(it, ++walkNumber);
  }
  std::vector<std::string> takeAll() {
    std::vector<std::string> out;
    placed.takeAllInOrder(
        [&](Variant&& item, std::uint32_t) { out.push_back(representation(item)); });
    return out;
  }
  std::shared_ptr<Collection> collection = Collection::create();
  PlacedItems placed;
};

std::vector<std::string> representations(const std::vector<Variant>& items) {
  std::vector<std::string> out;
  for (const Variant& v : items) out.push_back(representation(v));
  return out;
}

// Data that is gathered and put in order at once (Doubles, texts), data where an
// item of another kind part way switches to the insertion steps (and the later
// items to chunks that split), and data that takes the steps from the start.
// Equal items of one look abound: the walk numbers tell them apart.
TEST(PlacedItemsTest, PlacesEveryItemWhereTheInsertionStepsPutIt) {
  const Variant numbersAndTexts[] = {Double{0.0},
                                     Double{-0.0},
                                     Double{1.0},
                                     Double{-1.0},
                                     Double{2.5},
                                     Variant(u""),
                                     Variant(u"a"),
                                     Variant(u"ab"),
                                     Variant(u"abcd"),
                                     Variant(u"abcde"),
                                     Variant(u"abcdf"),
                                     Variant(String(u"a\0", 2)),
                                     Variant(String(1, char16_t(0xD800))),
                                     Variant(String(1, char16_t(0xFFFF)))};
  const Variant others[] = {
      Long{1}, Null{}, std::nan("1"), Empty{}, Boolean{true}, *Decimal::parse("2.5"), Integer{0}};
  struct Case {
    const char* name;
    std::size_t size;
    std::size_t otherAt;  // where the first item of another kind goes; size: nowhere
    int othersInEvery;    // after it, one item in this many is of another kind
  };
  const Case cases[] = {
      {"one", 1, 1, 0},
      {"two", 2, 2, 0},
      {"gathered only", 3000, 3000, 0},
      {"another kind part way", 2600, 40, 5},
      {"another kind first", 2600, 0, 3},
      {"another kind last", 500, 499, 0},
  };
  std::mt19937 random(2024);
  for (const Case& c : cases) {
    for (int round = 0; round < 5; ++round) {
      SCOPED_TRACE(::testing::Message() << c.name << " round " << round);
      std::vector<Variant> data;
      for (std::size_t i = 0; i < c.size; ++i) {
        const bool other = i == c.otherAt || (i > c.otherAt && c.othersInEvery > 0 &&
                                              random() % c.othersInEvery == 0);
        data.push_back(other ? others[random() % std::size(others)]
                             : numbersAndTexts[random() % std::size(numbersAndTexts)]);
      }
      const Steps expected = insertionSteps(data);
      Placed placed(data);
      ASSERT_EQ(placed.placed.size(), data.size());
      ASSERT_EQ(placed.placed.walkNumbers(), expected.walkNumbers);
      ASSERT_EQ(placed.takeAll(), representations(expected.items));
      EXPECT_EQ(placed.placed.size(), 0u);
    }
  }
}

// The structure holds the entries: items removed from Data meanwhile still come out.
TEST(PlacedItemsTest, ItemsRemovedFromTheCollectionStillComeOut) {
  const std::vector<Variant> data = {Variant(u"b"), Long{2}, Variant(u"a"), Double{1.0}};
  Placed placed(data);
  while (placed.collection->Count() > 0) placed.collection->Remove(Long{1});
  EXPECT_EQ(placed.takeAll(), (std::vector<std::string>{"Double 4607182418800017408", "Long 2",
                                                        "String a", "String b"}));
}

}  // namespace
}  // namespace ra_riz::collections
