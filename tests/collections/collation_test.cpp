// The Hungarian collation as a host uses it: handed to CollecionManager, in C++ and
// by name, building a list that a person reads in alphabetical order.
#include "ra_riz/collections/collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "ra_riz/classes/library_classes.h"
#include "ra_riz/model/collection.h"
#include "ra_riz/model/error.h"
#include "ra_riz/model/utf.h"

namespace ra_riz {
namespace {

using Items = std::vector<Variant>;

// Every item put into an empty collection through the manager, in the order given.
Items gained(const std::shared_ptr<ISort>& sort, const Items& items) {
  auto manager = CollecionManager::create();
  auto collection = Collection::create();
  manager->Collection(Object(collection));
  manager->Sort(sort);
  for (Variant item : items) manager->GainToBack(item);
  Items out;
  for (Long i = 1; i <= collection->Count(); ++i) out.push_back(collection->Item(Variant(i)));
  return out;
}

std::string show(const Items& items) {
  std::string text;
  for (const auto& v : items) text += toUtf8(v.toText()) + " | ";
  return text;
}

TEST(HungarianCollation, PlacesNamesAsTheAlphabetDoes) {
  // Each list in the order a Hungarian reader expects it.
  const std::vector<Items> lists = {
      {u"Ágfalva", u"Budapest", u"Érd", u"Győr-2", u"Győr-10", u"Öttevény", u"Üröm", u"Zirc"},
      // Digraphs are letters of their own: cs after c, zs after z.
      {u"Cegléd", u"Csorna", u"Zalaegerszeg", u"Zsámbék"},
      // ö before ő only as a tie-break; o words before ö words.
      {u"Orosháza", u"Ózd", u"Ödenburg", u"Őriszentpéter"},
      // Case after letters: lower before upper at a tie.
      {u"érd", u"Érd", u"érdekes"},
      // Numbers before text, as the Variant ordering has them; numbers as numbers.
      {Long{2}, Double{10.5}, u"P-2", u"P-11", u"P-100"},
  };
  auto collation = HungarianCollation::create();
  std::mt19937 shuffle(28);
  for (const auto& want : lists) {
    SCOPED_TRACE(show(want));
    for (int round = 0; round < 4; ++round) {
      Items input = want;
      std::shuffle(input.begin(), input.end(), shuffle);
      const Items got = gained(collation, input);
      ASSERT_EQ(got.size(), want.size()) << show(got);
      for (std::size_t i = 0; i < want.size(); ++i) EXPECT_TRUE(got[i] == want[i]) << show(got);
    }
  }
}

TEST(HungarianCollation, OnlyEqualStringsAreEqualAndOddUnitsSort) {
  auto c = HungarianCollation::create();
  Variant a = u"Győr";
  Variant b = u"Győr";
  Variant nfd = u"Gyo\u030Br";  // the same text decomposed: a different String
  EXPECT_TRUE(c->Equal(a, b));
  EXPECT_FALSE(c->Equal(a, nfd));
  EXPECT_NE(c->compare(a, nfd), 0);
  EXPECT_EQ(c->compare(a, nfd), -c->compare(nfd, a));
  // Lone surrogates and NULs are Strings too: a strict order, no error.
  Items odd = {String(u"a\0b", 3), String(1, u'\xD800'), String(1, u'\xDC00'), u"a", String()};
  for (auto& x : odd) {
    for (auto& y : odd) {
      const int xy = c->compare(x, y);
      EXPECT_EQ(xy, -c->compare(y, x));
      EXPECT_EQ(xy == 0, x == y);
    }
  }
  Variant null = Variant(Null{});
  EXPECT_FALSE(c->Equal(null, null));
  EXPECT_FALSE(c->Smaller(null, a));
}

TEST(HungarianCollation, IsCreatedAndUsedByName) {
  const Object sort = frame::createLibraryObject(u"RA_Riz.HungarianCollation");
  ASSERT_TRUE(sort);
  std::vector<Variant> args = {Variant(u"Zirc"), Variant(u"Ágfalva")};
  EXPECT_EQ(sort->call(u"Smaller", args).toBoolean(), false);
  EXPECT_EQ(sort->call(u"Greater", args).toBoolean(), false);
  std::vector<Variant> reversed = {Variant(u"Ágfalva"), Variant(u"Zirc")};
  EXPECT_EQ(sort->call(u"Smaller", reversed).toBoolean(), true);

  const Object manager = frame::createLibraryObject(u"RA_Riz.CollecionManager");
  auto collection = Collection::create();
  std::vector<Variant> set = {Variant(Object(collection))};
  manager->invoke(u"Collection", InvokeKind::PropertySet, set);
  std::vector<Variant> setSort = {Variant(sort)};
  manager->invoke(u"Sort", InvokeKind::PropertySet, setSort);
  for (const char16_t* name : {u"Győr-10", u"Zirc", u"Győr-2", u"Érd"}) {
    std::vector<Variant> item = {Variant(name)};
    manager->call(u"GainToBack", item);
  }
  const char16_t* want[] = {u"Érd", u"Győr-2", u"Győr-10", u"Zirc"};
  ASSERT_EQ(collection->Count(), 4);
  for (Long i = 1; i <= 4; ++i) EXPECT_EQ(collection->Item(Variant(i)).toText(), want[i - 1]);
}

}  // namespace
}  // namespace ra_riz
