// Values kept under the application title, the thread's strategy object, and the
// lookups in keyed collections.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "ra_riz/model/collection.h"
#include "ra_riz/model/error.h"
#include "ra_riz/model/utf.h"
#include "ra_riz/services/services.h"
#include "ra_riz/services/settings_store.h"
#include "ra_riz/testing/property_bag_form.h"
#include "tests/settings/settings_fixture.h"
#include "tests/support/temp_dir.h"

namespace ra_riz {
namespace {

using testing::kApp;

// An object item, with or without a default value.
class Item : public Dispatch {
 public:
  // With no value, defaultValue returns nullopt. The tests use this for an object that has no text
  // of its own.
  explicit Item(std::optional<Variant> value = std::nullopt) : value_(std::move(value)) {}
  String typeName() const override { return u"Item"; }
  std::optional<Variant> defaultValue() override { return value_; }

 private:
  std::optional<Variant> value_;
};

// Returns the Error thrown by call. When nothing is thrown it records a failure and returns
// Error(0), so the caller's comparison fails as well. Exceptions that are not Error propagate.
template <typename Call>
Error raised(Call call) {
  try {
    call();
  } catch (const Error& e) {
    return e;
  }
  ADD_FAILURE() << "no error was raised";
  return Error(0);
}

using SettingsMembersTest = testing::SettingsFixture;

// Flags are stored as "-1" and "0". Reading back is true only when the stored text is exactly
// "-1", and a key that was never written reads false.
TEST_F(SettingsMembersTest, FlagsAreMinusOneAndZeroAndOnlyMinusOneReadsTrue) {
  mix->fSaveBoolSetting(u"on", true);
  mix->fSaveBoolSetting(u"off", false);
  EXPECT_EQ(stored(u"on"), u"-1");
  EXPECT_EQ(stored(u"off"), u"0");
  EXPECT_TRUE(mix->fbGetBoolSetting(u"on"));
  EXPECT_FALSE(mix->fbGetBoolSetting(u"off"));
  EXPECT_FALSE(mix->fbGetBoolSetting(u"never written"));

  // Spaces, "True", "1", "-1.0", a hex literal and empty text all read false. No numeric or
  // boolean parsing is applied.
  for (const String text : {u"True", u"true", u"1", u" -1", u"-1 ", u"-1.0", u"&HFFFF", u""}) {
    store(u"other", text);
    EXPECT_FALSE(mix->fbGetBoolSetting(u"other")) << toUtf8(text);
  }
  store(u"other", u"-1");
  EXPECT_TRUE(mix->fbGetBoolSetting(u"other"));
}

// Under a comma-decimal locale, fSaveSettingNr1 stores 2.25 as "2.25", while fSaveSetting follows
// the locale and stores "2,25".
TEST_F(SettingsMembersTest, NumbersForPositionsAlwaysGetAPoint) {
  sandbox.setLocale(u',', u' ');
  mix->fSaveSettingNr1(u"nr1", 2.25);
  mix->fSaveSetting(u"plain", 2.25);
  EXPECT_EQ(stored(u"nr1"), u"2.25");
  EXPECT_EQ(stored(u"plain"), u"2,25");

  mix->fSaveSettingNr1(u"single", Single{-0.5f});
  mix->fSaveSettingNr1(u"long", Long{1234567});
  mix->fSaveSettingNr1(u"text", u"1,5,6");  // only the first separator
  EXPECT_EQ(stored(u"single"), u"-0.5");
  EXPECT_EQ(stored(u"long"), u"1234567");
  // Only the first comma became a point: "1,5,6" is stored as "1.5,6".
  EXPECT_EQ(stored(u"text"), u"1.5,6");

  // With a point as decimal and a comma as group separator, "1,5" contains no decimal comma to
  // replace, so it is stored unchanged.
  sandbox.setLocale(u'.', u',');
  mix->fSaveSettingNr1(u"nr1", 2.25);
  mix->fSaveSettingNr1(u"text", u"1,5");  // a group separator is left alone
  EXPECT_EQ(stored(u"nr1"), u"2.25");
  EXPECT_EQ(stored(u"text"), u"1,5");
}

// fGetSetting always yields a String: a missing key gives "", Long 12 gives "12", and true gives
// "True", unlike the "-1" that fSaveBoolSetting writes.
TEST_F(SettingsMembersTest, ReadingGivesTheStoredTextAsAString) {
  const Variant missing = mix->fGetSetting(u"missing");
  EXPECT_TRUE(missing.isString());
  EXPECT_EQ(missing, Variant(u""));

  mix->fSaveSetting(u"n", Long{12});
  mix->fSaveSetting(u"b", true);
  const Variant n = mix->fGetSetting(u"n");
  EXPECT_TRUE(n.isString());
  EXPECT_EQ(n, Variant(u"12"));
  EXPECT_EQ(mix->fGetSetting(u"b"), Variant(u"True"));
}

// Each value sits under the current application title, so switching titles hides "mine" until the
// title is set back.
TEST_F(SettingsMembersTest, ValuesLiveUnderTheApplicationTitle) {
  mix->fSaveSetting(u"k", u"mine");
  setTitle(u"Other App");
  EXPECT_EQ(mix->fGetSetting(u"k"), Variant(u""));
  mix->fSaveSetting(u"k", u"theirs");
  EXPECT_EQ(sandbox.settings().read(u"Other App", u"Settings", u"k", u"-"), u"theirs");
  setTitle(kApp);
  EXPECT_EQ(mix->fGetSetting(u"k"), Variant(u"mine"));
  EXPECT_EQ(mix->fGetSetting(u"K"), Variant(u""));  // keys are exact
}

// Null raises 94, and an array or an object without a default value raises 13. Both save members
// raise the same numbers, and the store stays empty.
TEST_F(SettingsMembersTest, AValueWithoutTextRaisesAndStoresNothing) {
  const auto object = std::make_shared<Item>();
  const struct {
    const char* name;
    Variant value;
    Long number;
  } cases[] = {
      {"null", Null{}, 94},
      {"array", VariantArray(0, 2), 13},
      {"object without a default value", Object(object), 13},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(raised([&] { mix->fSaveSetting(u"k", c.value); }).number(), c.number) << c.name;
    EXPECT_EQ(raised([&] { mix->fSaveSettingNr1(u"k", c.value); }).number(), c.number) << c.name;
  }
  EXPECT_EQ(sandbox.settings().size(), 0u);

  // An object with a default value is stored through it.
  mix->fSaveSetting(u"k", Object(std::make_shared<Item>(Variant(u"through default"))));
  EXPECT_EQ(stored(u"k"), u"through default");
}

// A store whose every save and read throws 75 shows that each member passes the store's Error
// through with its number and description unchanged.
TEST_F(SettingsMembersTest, StoreErrorsReachTheCaller) {
  class Failing : public SettingsStore {
    void save(const String&, const String&, const String&, const String&) override {
      throw Error(75, u"store", u"disk says no");
    }
    String read(const String&, const String&, const String&, const String&) override {
      throw Error(75, u"store", u"disk says no");
    }
    std::vector<std::pair<String, String>> list(const String&, const String&) override {
      return {};
    }
  };
  platform::install(std::shared_ptr<SettingsStore>(std::make_shared<Failing>()));
  EXPECT_EQ(raised([&] { mix->fSaveBoolSetting(u"k", true); }).description(), u"disk says no");
  EXPECT_EQ(raised([&] { mix->fGetSetting(u"k"); }).number(), 75);
  EXPECT_EQ(raised([&] { mix->fbGetBoolSetting(u"k"); }).number(), 75);
}

// Every member that writes or reads through the store passes its texts on unit
// for unit, down to the SQLite file: a title, key or value with a lone surrogate,
// a NUL or U+FFFF comes back as it was.
TEST_F(SettingsMembersTest, TextsOfAnyUnitsReachTheFileAndComeBack) {
  // The folder is removed when temp leaves scope, after the block that uses the file.
  const testing::TempDir temp("ra_riz_members");
  const std::string dir = temp.root().string();
  {
    // The store in use before is kept in inMemory and reinstalled at the end of the block, so
    // later tests do not write to the file.
    const auto inMemory = platform::install(std::shared_ptr<SettingsStore>(
        std::make_shared<SqliteSettingsStore>(dir + "/settings.sqlite3")));
    sandbox.setLocale(u',', u' ');
    setTitle(u"App\xD800");
    // The explicit length of 4 keeps the NUL and U+FFFF that follow it. Without it the text would
    // end at the NUL.
    const String odd = String(u"x\xDC00\0\xFFFF", 4);
    mix->fSaveSetting(u"k\xD800", odd);
    // The comma becomes a point, and the lone surrogate after it survives: "1,5\xDBFF" reads back
    // as "1.5\xDBFF".
    mix->fSaveSettingNr1(u"k\xD800n", u"1,5\xDBFF");
    mix->fSaveBoolSetting(odd, true);
    EXPECT_EQ(mix->fGetSetting(u"k\xD800"), Variant(odd));
    EXPECT_EQ(mix->fGetSetting(u"k\xD800n"), Variant(u"1.5\xDBFF"));
    EXPECT_TRUE(mix->fbGetBoolSetting(odd));
    // A key with U+FFFD in place of the lone surrogate finds nothing, so surrogates are not
    // replaced on the way to the file.
    EXPECT_EQ(mix->fGetSetting(u"k\xFFFD"), Variant(u""));

    const auto form = testing::PropertyBagForm::create(u"frm\xDFFF");
    (*form)[u"Left"] = Single{120};
    mix->fSaveFormPos(form);
    // The position is kept under the form's name followed by the property name, and is read back
    // as the text "120".
    EXPECT_EQ(mix->fGetSetting(u"frm\xDFFFLeft"), Variant(u"120"));
    const auto again = testing::PropertyBagForm::create(u"frm\xDFFF");
    mix->fLoadFormPos(again);
    // Loading turns the stored text back into Single 120 on the fresh form.
    EXPECT_EQ((*again)[u"Left"], Variant(Single{120}));
    platform::install(inMemory);
  }
}

// Nine items: one without a key, keyed numbers and texts, an object with and one without a default
// value, the two booleans, Integer -1 and the text "True".
class LookupTest : public testing::SettingsFixture {
 protected:
  LookupTest() {
    c->Add(Variant(u"first, no key"));
    c->Add(Variant(Long{30}), Variant(u"3"));
    c->Add(Variant(u"two and a half"), Variant(u"2.5"));
    c->Add(Variant(object), Variant(u"obj"));
    c->Add(Variant(std::make_shared<Item>(Variant(u"default"))), Variant(u"valued"));
    c->Add(Variant(true), Variant(u"yes"));
    c->Add(Variant(false), Variant(u"no"));
    c->Add(Variant(Integer{-1}), Variant(u"int"));
    c->Add(Variant(u"True"), Variant(u"text"));
  }
  std::shared_ptr<Collection> c = Collection::create();
  std::shared_ptr<Item> object = std::make_shared<Item>();
};

// Keys are turned into text before the lookup: Integer 3 finds "3" and Double 2.5 finds "2.5".
// When nothing is found the result is false and val keeps "before" with its type.
TEST_F(LookupTest, LooksUpByKeyTextOnly) {
  const struct {
    const char* name;
    Variant key;
    bool found;
    Variant result;
  } cases[] = {
      {"position 1 is not a key", Long{1}, false, u"before"},
      {"number 3 is the key \"3\"", Integer{3}, true, Long{30}},
      {"text key", u"3", true, Long{30}},
      {"double key", 2.5, true, u"two and a half"},
      {"keys are exact", u"OBJ ", false, u"before"},
      {"object item through its default value", u"valued", true, u"default"},
      {"object item without a default value", u"obj", false, u"before"},
      {"null key cannot become text", Null{}, false, u"before"},
  };
  for (const auto& t : cases) {
    Variant val(u"before");
    EXPECT_EQ(mix->fLookupCollection(c, t.key, val), t.found) << t.name;
    EXPECT_EQ(val, t.result) << t.name;
    EXPECT_EQ(val.typeName(), t.result.typeName()) << t.name;
  }
  Variant val(u"before");
  // A null collection returns false without touching val.
  EXPECT_FALSE(mix->fLookupCollection(nullptr, Variant(u"3"), val));
  EXPECT_EQ(val, Variant(u"before"));
}

// When val already holds an object, even an empty one, the lookup binds it to the stored item
// itself rather than to its default value.
TEST_F(LookupTest, AnObjectVariantIsBoundToTheVeryItem) {
  Variant val{Object()};  // an empty object reference still asks for binding
  EXPECT_TRUE(mix->fLookupCollection(c, Variant(u"obj"), val));
  ASSERT_TRUE(val.isObject());
  EXPECT_EQ(val.object(), object);

  Variant held{Object(std::make_shared<Item>())};
  const Object before = held.object();
  // An item that is not an object cannot be bound, so the lookup fails and held keeps its previous
  // object.
  EXPECT_FALSE(mix->fLookupCollection(c, Variant(u"3"), held));  // not an object
  EXPECT_EQ(held.object(), before);
}

// Only items whose own type is Boolean are accepted. Integer -1, the text "True", an object and a
// number each raise 1015 with the prefixed description.
TEST_F(LookupTest, BooleanItemsOnly) {
  EXPECT_TRUE(mix->fLookupBooleanCollection(c, u"yes"));
  EXPECT_FALSE(mix->fLookupBooleanCollection(c, u"no"));

  for (const String key : {u"int", u"text", u"obj", u"3"}) {
    const Error e = raised([&] { mix->fLookupBooleanCollection(c, key); });
    EXPECT_EQ(e.number(), 1015) << toUtf8(key);
    EXPECT_EQ(e.description(), u"RA_Riz/fLookupBooleanCollection error: TypeName error")
        << toUtf8(key);
  }
}

// A missing key rethrows the collection's own error 5, keeping its source, help file and context,
// and prefixes only the description.
TEST_F(LookupTest, AMissingKeyKeepsTheCollectionsErrorWithAPrefix) {
  const Error original = raised([&] { c->Item(Variant(u"absent")); });
  const Error e = raised([&] { mix->fLookupBooleanCollection(c, u"absent"); });
  EXPECT_EQ(e.number(), 5);
  EXPECT_EQ(e.number(), original.number());
  EXPECT_EQ(e.source(), original.source());
  EXPECT_EQ(e.helpFile(), original.helpFile());
  EXPECT_EQ(e.helpContext(), original.helpContext());
  EXPECT_FALSE(original.description().empty());
  EXPECT_EQ(e.description(), u"RA_Riz/fLookupBooleanCollection error: " + original.description());
}

TEST_F(LookupTest, AnItemReadThroughItsDefaultValueIsNotABoolean) {
  c->Add(Variant(std::make_shared<Item>(Variant(true))), Variant(u"boolish"));
  // The item is an object, so even a default value of true still raises 1015.
  EXPECT_EQ(raised([&] { mix->fLookupBooleanCollection(c, u"boolish"); }).number(), 1015);
}

using StrategyTest = testing::SettingsFixture;

// The strategy belongs to the thread: every clsMix on it, global() included, sees the same one,
// and it outlives the instance it was set through.
TEST_F(StrategyTest, OneStrategyPerThread) {
  const auto strategy = std::make_shared<IMixStrategy>();
  EXPECT_EQ(mix->Strategy(), nullptr);
  {
    auto setter = clsMix::create();
    setter->Strategy(strategy);
  }  // the object it was set through is gone; the strategy stays
  const auto other = clsMix::create();
  EXPECT_EQ(other->Strategy(), strategy);
  EXPECT_EQ(mix->Strategy(), strategy);
  EXPECT_EQ(clsMix::global()->Strategy(), strategy);

  std::shared_ptr<IMixStrategy> seenElsewhere = strategy;
  // A new thread starts with no strategy, and what it sets stays with that thread.
  std::thread([&] {
    seenElsewhere = clsMix::create()->Strategy();
    clsMix::create()->Strategy(std::make_shared<IMixStrategy>());
  }).join();
  EXPECT_EQ(seenElsewhere, nullptr);
  EXPECT_EQ(mix->Strategy(), strategy);

  const auto replacement = std::make_shared<IMixStrategy>();
  other->Strategy(replacement);
  EXPECT_EQ(mix->Strategy(), replacement);
  EXPECT_EQ(strategy.use_count(), 1);  // the previous one is released
  // Clearing it through one instance clears it for every instance on the thread.
  mix->Strategy(nullptr);
  EXPECT_EQ(other->Strategy(), nullptr);
  EXPECT_EQ(mix->Strategy(), nullptr);
}

// The base IMixStrategy answers 0, false, "" or an empty value everywhere, and ignores every write
// and error report.
TEST_F(StrategyTest, TheLibrarysOwnStrategyDoesNothing) {
  IMixStrategy own;
  const auto form = std::make_shared<Item>();
  EXPECT_EQ(own.Object(), nullptr);
  EXPECT_EQ(own.LongValue(u"c", u"Left"), 0);
  EXPECT_EQ(own.IntegerValue(u"c", u"WinState"), 0);
  EXPECT_FALSE(own.CheckInteger(u"c", u"WinState"));
  EXPECT_FALSE(own.BoolValue(u"c", u"k"));
  EXPECT_EQ(own.StringValue(u"c", u"k"), u"");
  EXPECT_TRUE(own.ExtractCategory(form).isEmpty());
  own.LongValue(u"c", u"Left", 5);
  own.IntegerValue(u"c", u"WinState", 2);
  own.BoolValue(u"c", u"k", true);
  own.StringValue(u"c", u"k", u"v");
  own.OnLoadFormPosError(form, 5, u"src", u"desc");
  EXPECT_EQ(own.LongValue(u"c", u"Left"), 0);  // nothing was kept
}

}  // namespace
}  // namespace ra_riz
