// Positional inserts at the ends and in the middle, the pattern sorting produces,
// must leave every key naming the item it was given with.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ra_riz/model/collection.h"
#include "tests/collections/collections_test_support.h"

namespace ra_riz {
namespace {

// Values are unique, so each key such as "k17" names exactly one item.
String keyOf(Long value) { return fromAscii("k" + std::to_string(value)); }

// model is the expected order; every item must match in enumeration order, by its key and by its
// 1-based position.
void expectConsistent(const Collection& c, const std::vector<Long>& model) {
  std::vector<Variant> expected(model.begin(), model.end());
  ASSERT_EQ(std::vector<Variant>(c.begin(), c.end()), expected);
  for (std::size_t i = 0; i < model.size(); ++i) {
    ASSERT_EQ(c.Item(keyOf(model[i])), Variant(model[i])) << "key of position " << i + 1;
    ASSERT_EQ(c.Item(static_cast<Long>(i + 1)), Variant(model[i]));
  }
}

TEST(CollectionPositions, BeforeAndAfterAtTheEndsAndInTheMiddleKeepKeys) {
  auto c = Collection::create();
  std::vector<Long> model;
  const auto insert = [&](Long value, std::size_t at, const Variant& before, const Variant& after) {
    c->Add(value, keyOf(value), before, after);
    model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), value);
  };
  for (Long value = 0; value < 3000; ++value) {
    const Long count = c->Count();
    // The position nearest the middle, rounding up: a count of 4 gives 2 and a count of 5 gives 3.
    const Long middle = (count + 1) / 2;
    // The first two items are plain appends, so every switch case has a front, a back and a middle
    // to work with.
    if (count < 2) {
      insert(value, model.size(), Missing{}, Missing{});
      continue;
    }
    switch (value % 8) {
      case 0:
        insert(value, 0, Long{1}, Missing{});
        break;
      case 1:
        insert(value, model.size(), Missing{}, count);
        break;
      case 2:
        // "before middle" puts the item at 0-based index middle-1, pushing the old middle item one
        // place back.
        insert(value, static_cast<std::size_t>(middle - 1), middle, Missing{});
        break;
      case 3:
        insert(value, static_cast<std::size_t>(middle), Missing{}, middle);
        break;
      case 4:
        insert(value, 0, keyOf(model.front()), Missing{});
        break;
      case 5:
        insert(value, model.size(), Missing{}, keyOf(model.back()));
        break;
      case 6: {
        // Take one out of the middle by key, one off an end by position.
        const std::size_t at = static_cast<std::size_t>(middle - 1);
        // Removes two items, so the count goes down by two.
        c->Remove(keyOf(model[at]));
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
        // Values with remainder 6 modulo 16 (6, 22, ...) take position 1; the other case-6 values
        // (14, 30, ...) take the last position.
        c->Remove(value % 16 == 6 ? Long{1} : c->Count());
        if (value % 16 == 6) {
          model.erase(model.begin());
        } else {
          model.pop_back();
        }
        break;
      }
      default:
        // Case 7 inserts after the key of the item at position middle, the same place as case 3
        // but reached by key.
        insert(value, static_cast<std::size_t>(middle), Missing{}, keyOf(model[middle - 1]));
    }
    // Full checks run every 250 values, so a drift between keys and positions shows up close to
    // where it began.
    if (value % 250 == 0) {
      SCOPED_TRACE(value);
      expectConsistent(*c, model);
    }
  }
  expectConsistent(*c, model);
  // Emptying by key, alternately from both ends and the middle.
  while (!model.empty()) {
    // The size modulo 3 picks the front, the middle or the back in turn.
    const std::size_t at = model.size() % 3 == 0   ? 0
                           : model.size() % 3 == 1 ? model.size() / 2
                                                   : model.size() - 1;
    c->Remove(keyOf(model[at]));
    model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
    // Sizes that are multiples of 300 are checked, the final size 0 included.
    if (model.size() % 300 == 0) expectConsistent(*c, model);
  }
  EXPECT_EQ(c->Count(), 0);
  // Keys of removed items are free again.
  c->Add(Long{1}, keyOf(0));
  EXPECT_EQ(c->Item(keyOf(0)), Variant(Long{1}));
}

}  // namespace
}  // namespace ra_riz
