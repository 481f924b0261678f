// Saving and restoring window state, position and size through the settings store
// and through a host's strategy object, and the two key members.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ra_riz/model/error.h"
#include "ra_riz/model/utf.h"
#include "ra_riz/testing/property_bag_form.h"
#include "tests/settings/settings_fixture.h"

namespace ra_riz {
namespace {

using testing::PropertyBagForm;
using Lines = std::vector<String>;

// Returns the Error that call throws. If nothing is thrown, it records a failure and returns
// Error(0), so the caller's checks still run and fail visibly.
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

// Joins the lines as UTF-8 with "; " so that a failed EXPECT_EQ prints both sides readably.
std::string show(const Lines& lines) {
  std::string out;
  for (const auto& line : lines) out += toUtf8(line) + "; ";
  return out;
}

// Logs every call with its arguments as "Member(category,key)" for reads and
// "Member(category,key)=value" for writes.
class RecordingStrategy : public IMixStrategy {
 public:
  // Each member logs before it may throw, so the log also shows the call that failed. A key
  // missing from longs reads as 0.
  Long LongValue(Variant category, String key) override {
    log.push_back(u"LongValue(" + category.toText() + u"," + key + u")");
    raiseIfChosen(key);
    const auto value = longs.find(key);
    return value == longs.end() ? 0 : value->second;
  }
  void LongValue(Variant category, String key, Long value) override {
    log.push_back(u"LongValue(" + category.toText() + u"," + key + u")=" + Variant(value).toText());
    raiseIfChosen(key);
  }
  // Returns state whatever the key, so one field drives the window state for every read.
  Integer IntegerValue(Variant category, String key) override {
    log.push_back(u"IntegerValue(" + category.toText() + u"," + key + u")");
    raiseIfChosen(key);
    return state;
  }
  void IntegerValue(Variant category, String key, Integer value) override {
    log.push_back(u"IntegerValue(" + category.toText() + u"," + key + u")=" +
                  Variant(value).toText());
    raiseIfChosen(key);
  }
  // Never throws, which lets a test stop the restore right after this call by setting checkInteger
  // false.
  Boolean CheckInteger(Variant category, String key) override {
    log.push_back(u"CheckInteger(" + category.toText() + u"," + key + u")");
    return checkInteger;
  }
  // A null form is logged with an empty name, as in "ExtractCategory()". The call can be made to
  // throw by setting raiseOn to "ExtractCategory".
  Variant ExtractCategory(ra_riz::Object form) override {
    log.push_back(u"ExtractCategory(" + (form ? form->get(u"Name").toText() : String()) + u")");
    raiseIfChosen(u"ExtractCategory");
    return category;
  }
  // Logs every error field, in order, so tests can see what reached the handler. If raiseInHandler
  // is set, it throws that error on to the caller.
  void OnLoadFormPosError(ra_riz::Object, Long number, Variant source, Variant description,
                          Variant helpFile, Variant helpContext) override {
    log.push_back(u"OnLoadFormPosError(" + Variant(number).toText() + u"," + source.toText() +
                  u"," + description.toText() + u"," + helpFile.toText() + u"," +
                  helpContext.toText() + u")");
    if (raiseInHandler) throw *raiseInHandler;
  }

  Lines log;
  Variant category = u"cat";
  Boolean checkInteger = true;
  Integer state = 0;
  std::map<String, Long> longs;
  std::optional<String> raiseOn;  // a key, or "ExtractCategory"
  // These values show up in the log as "OnLoadFormPosError(5,Host.Strategy,no such
  // value,host.hlp,42)".
  Error raiseWith{5, u"Host.Strategy", u"no such value", u"host.hlp", 42};
  std::optional<Error> raiseInHandler;

 private:
  // An empty raiseOn never equals a key, so nothing is thrown until a test chooses a key.
  void raiseIfChosen(const String& key) {
    if (raiseOn == key) throw raiseWith;
  }
};

// Without useStrategy, mix reads and writes the settings store. After useStrategy, it goes through
// the recording strategy instead.
class FormPositionTest : public testing::SettingsFixture {
 protected:
  std::shared_ptr<PropertyBagForm> form = PropertyBagForm::create();
  std::shared_ptr<RecordingStrategy> strategy = std::make_shared<RecordingStrategy>();

  void useStrategy() { mix->Strategy(strategy); }
  // The stored record of frmMain, "<none>" for keys never written.
  Lines record() {
    Lines out;
    for (const String key : {u"WinState", u"Left", u"Top", u"Width", u"Height"}) {
      out.push_back(key + u"=" + stored(u"frmMain" + key));
    }
    return out;
  }
};

// Restores through the settings store: what is stored for frmMain, the form and the
// screen, and every property written to the form, in order.
struct RestoreCase {
  const char* name;
  std::map<String, String> stored;  // key suffix -> text
  Lines expected;
  std::map<String, Variant> form = {};
  FixedScreen screen = FixedScreen();  // 1920 x 1080 px at 15 twips: 28800 x 16200
  // False makes the object not a form, which for restores skips the border-style check on the
  // stored size.
  bool isForm = true;
};

class RestoreFromStore : public FormPositionTest,
                         public ::testing::WithParamInterface<RestoreCase> {};

// Stores each suffix under the frmMain prefix and sets up the form and the screen. It then
// compares every property write, in order, including second writes that pull the form back onto
// the screen.
TEST_P(RestoreFromStore, WritesExactlyThis) {
  const RestoreCase& c = GetParam();
  for (const auto& [suffix, text] : c.stored) store(u"frmMain" + suffix, text);
  for (const auto& [property, value] : c.form) (*form)[property] = value;
  form->isForm = c.isForm;
  sandbox.setScreen(c.screen);
  mix->fLoadFormPos(form);
  EXPECT_EQ(show(form->writes()), show(c.expected));
}

// The refit keeps a 100-twip margin, and the form's own size is 4800 x 3600. On the default 28800
// x 16200 screen, Left 25000 becomes 28800 - 4800 - 100 = 23900, and Top 15000 becomes 16200 -
// 3600 - 100 = 12500. A 30000-wide form goes to -1300, and a negative Left or Top goes to 100. An
// edge that lands exactly on the screen's edge, such as 16200 + 3000 = 19200, stays where it is.
// States that round to 0, 1 or 2, half to even, are used; 7, -1 and text count as normal.
const RestoreCase kRestoreCases[] = {
    {"FirstRunMovesToTheOrigin", {}, {u"WindowState=0", u"Left=0", u"Top=0"}},
    {"FirstRunFitsATooWideForm",
     {},
     {u"WindowState=0", u"Left=0", u"Top=0", u"Left=-1300", u"Top=-1000"},
     {{u"Width", Single{30000}}, {u"Height", Single{17100}}}},
    {"StoredPositionAndSize",
     {{u"WinState", u"0"},
      {u"Left", u"1000.5"},
      {u"Top", u"2000"},
      {u"Width", u"6000"},
      {u"Height", u"5000"}},
     {u"WindowState=0", u"Left=1000.5", u"Top=2000", u"Width=6000", u"Height=5000"}},
    {"MaximizedReadsNothingElse",
     {{u"WinState", u"2"}, {u"Left", u"-300"}, {u"Width", u"99999"}},
     {u"WindowState=2"}},
    {"Minimized", {{u"WinState", u"1"}, {u"Left", u"500"}}, {u"WindowState=1"}},
    {"StateHalfRoundsToEven", {{u"WinState", u"1.5"}}, {u"WindowState=2"}},
    {"StateHalfRoundsToEvenZero",
     {{u"WinState", u" 0.5"}, {u"Left", u"500"}},
     {u"WindowState=0", u"Left=500", u"Top=0"}},
    {"StateSevenIsNormal",
     {{u"WinState", u"7"}, {u"Left", u"500"}, {u"Top", u"600"}},
     {u"WindowState=0", u"Left=500", u"Top=600"}},
    {"StateTextIsNormal",
     {{u"WinState", u"abc"}, {u"Left", u"500"}, {u"Top", u"600"}},
     {u"WindowState=0", u"Left=500", u"Top=600"}},
    {"StateMinusOneIsNormal", {{u"WinState", u"-1"}}, {u"WindowState=0", u"Left=0", u"Top=0"}},
    {"StateInHexIsRead", {{u"WinState", u"&H2"}}, {u"WindowState=2"}},
    {"NegativeLeftAndTopGoToTheMargin",
     {{u"Left", u"-300"}, {u"Top", u"-0.5"}},
     {u"WindowState=0", u"Left=-300", u"Top=-0.5", u"Left=100", u"Top=100"}},
    {"ACommaEndsTheNumber",
     {{u"Left", u"1234,5"}, {u"Top", u"1 000"}},
     {u"WindowState=0", u"Left=1234", u"Top=1000"}},
    {"FixedBorderIgnoresTheStoredSize",
     {{u"Left", u"25000"}, {u"Width", u"2000"}, {u"Height", u"2000"}},
     {u"WindowState=0", u"Left=25000", u"Top=0", u"Left=23900"},
     {{u"BorderStyle", Integer{1}}}},
    {"SizableToolWindowTakesTheStoredSize",
     {{u"Width", u"6000"}, {u"Height", u"5000"}},
     {u"WindowState=0", u"Left=0", u"Top=0", u"Width=6000", u"Height=5000"},
     {{u"BorderStyle", Integer{5}}}},
    {"ZeroWidthKeepsTheSizeAndFitsWithTheCurrentOne",
     {{u"Left", u"25000"}, {u"Width", u"0"}, {u"Height", u"2000"}},
     {u"WindowState=0", u"Left=25000", u"Top=0", u"Left=23900"}},
    {"MissingWidthKeepsTheSize",
     {{u"Left", u"25000"}, {u"Height", u"2000"}},
     {u"WindowState=0", u"Left=25000", u"Top=0", u"Left=23900"}},
    {"NegativeWidthIsNotApplied",
     {{u"Left", u"25000"}, {u"Width", u"-2000"}, {u"Height", u"2000"}},
     {u"WindowState=0", u"Left=25000", u"Top=0"}},
    {"WideVirtualScreen",
     {{u"Left", u"18000"}, {u"Top", u"100"}, {u"Width", u"3000"}, {u"Height", u"2000"}},
     {u"WindowState=0", u"Left=18000", u"Top=100", u"Width=3000", u"Height=2000", u"Left=16100"},
     {},
     FixedScreen(1280, 1024, 15, 15, 1024 * 15.0, 768 * 15.0)},
    {"RightEdgeOnTheScreenEdgeStays",
     {{u"Left", u"16200"}, {u"Top", u"12360"}, {u"Width", u"3000"}, {u"Height", u"3000"}},
     {u"WindowState=0", u"Left=16200", u"Top=12360", u"Width=3000", u"Height=3000"},
     {},
     FixedScreen(1280, 1024, 15, 15)},
    {"BottomBeyondTheScreen",
     {{u"Top", u"15000"}},
     {u"WindowState=0", u"Left=0", u"Top=15000", u"Top=12500"}},
    {"TwipsAreRoundedHalfToEven",  // 1001 x 14.5 = 14514.5 -> 14514
     {{u"Left", u"9714.5"}},
     {u"WindowState=0", u"Left=9714.5", u"Top=0", u"Left=9614"},
     {},
     FixedScreen(1001, 1000, 14.5, 15)},
    {"NoVirtualScreenUsesThePrimary",
     {{u"Left", u"10000"}, {u"Top", u"7000"}},
     {u"WindowState=0", u"Left=10000", u"Top=7000", u"Left=7100", u"Top=5300"},
     {},
     FixedScreen(0, 0, 15, 15, 12000, 9000)},
    {"OneMissingMetricUsesThePrimaryForBoth",
     {{u"Left", u"10000"}},
     {u"WindowState=0", u"Left=10000", u"Top=0", u"Left=7100"},
     {},
     FixedScreen(1920, 0, 15, 15, 12000, 9000)},
    {"StartUpRuleKeepsLeftAndTop",
     {{u"Left", u"5000"}, {u"Top", u"5000"}, {u"Width", u"6000"}, {u"Height", u"5000"}},
     {u"WindowState=0", u"Width=6000", u"Height=5000"},
     {{u"StartUpPosition", Integer{2}}}},
    {"StartUpRuleStillFitsAWideForm",
     {{u"Left", u"5000"}, {u"Width", u"30000"}, {u"Height", u"5000"}},
     {u"WindowState=0", u"Width=30000", u"Height=5000", u"Left=-1300"},
     {{u"StartUpPosition", Integer{1}}}},
    {"NotAFormReadsTheSizeWithoutTheBorderTest",
     {{u"Width", u"6000"}, {u"Height", u"5000"}},
     {u"WindowState=0", u"Left=0", u"Top=0", u"Width=6000", u"Height=5000"},
     {{u"BorderStyle", Integer{1}}},
     FixedScreen(),
     false},
};

// Each instance is named by its case's name field.
INSTANTIATE_TEST_SUITE_P(Cases, RestoreFromStore, ::testing::ValuesIn(kRestoreCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A non-form without a BorderStyle still gets the stored size, with the second argument false.
TEST_F(FormPositionTest, RestoringAnObjectWithoutBorderStyleNeedsNoBorder) {
  form->isForm = false;
  form->remove(u"BorderStyle");
  store(u"frmMainWidth", u"6000");
  store(u"frmMainHeight", u"5000");
  mix->fLoadFormPos(form, false);
  EXPECT_EQ(show(form->writes()),
            show({u"WindowState=0", u"Left=0", u"Top=0", u"Width=6000", u"Height=5000"}));
}

// Without a strategy, nothing traps the error: WindowState is written before the failure, and a
// value out of range fails before the next property is set. WinState 40000 fails before any write.
TEST_F(FormPositionTest, WithoutAStrategyErrorsReachTheCallerAndKeepWhatWasSet) {
  form->remove(u"StartUpPosition");
  store(u"frmMainLeft", u"500");
  EXPECT_EQ(raised([&] { mix->fLoadFormPos(form); }).number(), 438);
  EXPECT_EQ(show(form->writes()), show({u"WindowState=0"}));

  const auto second = PropertyBagForm::create();
  store(u"frmMainTop", u"1e39");  // beyond a Single: fails before Left is set
  EXPECT_EQ(raised([&] { mix->fLoadFormPos(second); }).number(), 6);
  EXPECT_EQ(show(second->writes()), show({u"WindowState=0"}));

  const auto third = PropertyBagForm::create();
  store(u"frmMainWinState", u"40000");  // beyond an Integer
  EXPECT_EQ(raised([&] { mix->fLoadFormPos(third); }).number(), 6);
  EXPECT_TRUE(third->writes().empty());
}

// An empty title stops both save and restore before anything is read, written or type-checked. The
// single setting present is the one stored here, and nothing is added under Settings.
TEST_F(FormPositionTest, WithoutATitleNothingIsSavedOrRestored) {
  setTitle(u"");
  store(u"frmMainWinState", u"2");
  mix->fLoadFormPos(form);
  mix->fSaveFormPos(form);
  form->isForm = false;
  mix->fSaveFormPos(form);  // not even the type is checked
  EXPECT_TRUE(form->writes().empty());
  EXPECT_EQ(sandbox.settings().size(), 1u);
  EXPECT_EQ(sandbox.settings().list(u"", u"Settings").size(), 0u);
}

// Even under a comma locale, the values are stored with a point. A maximized save updates only
// WinState, and the other keys keep their earlier values.
TEST_F(FormPositionTest, SavingWritesPointNumbersUnderTheFormsName) {
  sandbox.setLocale(u',', u' ');
  (*form)[u"Left"] = Single{100.5f};
  (*form)[u"Top"] = Single{-20};
  (*form)[u"Width"] = Single{6000.25f};
  mix->fSaveFormPos(form);
  EXPECT_EQ(show(record()),
            show({u"WinState=0", u"Left=100.5", u"Top=-20", u"Width=6000.25", u"Height=3600"}));

  (*form)[u"WindowState"] = Integer{2};
  (*form)[u"Left"] = Single{-60};
  (*form)[u"Width"] = Single{30000};
  mix->fSaveFormPos(form);
  EXPECT_EQ(show(record()),
            show({u"WinState=2", u"Left=-60", u"Top=-20", u"Width=6000.25", u"Height=3600"}));
  EXPECT_TRUE(form->writes().empty());
}

// The restore turns the stored point numbers back into values shown in the comma locale, and it
// resets the form's minimized state to normal.
TEST_F(FormPositionTest, SavedPositionComesBackOnAnotherForm) {
  sandbox.setLocale(u',', u' ');
  (*form)[u"Left"] = Single{1200.5f};
  (*form)[u"Top"] = Single{900};
  (*form)[u"Width"] = Single{7000};
  (*form)[u"Height"] = Single{5000};
  mix->fSaveFormPos(form);

  const auto again = PropertyBagForm::create();
  (*again)[u"WindowState"] = Integer{1};
  mix->fLoadFormPos(again);
  EXPECT_EQ(show(again->writes()),
            show({u"WindowState=0", u"Left=1200,5", u"Top=900", u"Width=7000", u"Height=5000"}));
}

// Any non-form, and also null, gives error 13, whichever key is pressed, and nothing is stored,
// written or unloaded. With a strategy, the category is asked for before the type check fails.
TEST_F(FormPositionTest, OnlyAFormCanBeSavedSetUpOrKeyed) {
  form->isForm = false;
  EXPECT_EQ(raised([&] { mix->fSaveFormPos(form); }).number(), 13);
  EXPECT_EQ(raised([&] { mix->fFormSetup(form); }).number(), 13);
  for (const Integer key : {Integer{27}, Integer{13}, Integer{0}}) {
    EXPECT_EQ(raised([&] { mix->fFormKeyPress(key, form); }).number(), 13) << key;
  }
  EXPECT_EQ(raised([&] { mix->fFormKeyPress(27, nullptr); }).number(), 13);
  EXPECT_EQ(sandbox.settings().size(), 0u);
  EXPECT_TRUE(form->writes().empty());
  EXPECT_FALSE(form->unloaded());

  useStrategy();
  EXPECT_EQ(raised([&] { mix->fSaveFormPos(form); }).number(), 13);
  EXPECT_EQ(show(strategy->log), show({u"ExtractCategory(frmMain)"}));
}

// Only key 27 unloads the form, and it raises a single Unload event on the user interface.
TEST_F(FormPositionTest, EscapeUnloadsTheFormAndOtherKeysDoNothing) {
  mix->fFormKeyPress(13, form);
  mix->fFormKeyPress(0, form);
  EXPECT_FALSE(form->unloaded());
  EXPECT_TRUE(sandbox.ui().events().empty());
  mix->fFormKeyPress(27, form);
  EXPECT_TRUE(form->unloaded());
  EXPECT_EQ(sandbox.ui().events(), std::vector{testing::RecordingUserInterface::Event::Unload});
  EXPECT_TRUE(form->writes().empty());
}

TEST_F(FormPositionTest, SetupTurnsKeyPreviewOn) {
  mix->fFormSetup(form);
  EXPECT_EQ(show(form->writes()), show({u"KeyPreview=True"}));
  EXPECT_EQ((*form)[u"KeyPreview"], Variant(true));
}

// The strategy is read in a fixed order, and Left -300 is refit to the 100-twip margin at the end.
// The settings store is never touched.
TEST_F(FormPositionTest, StrategyRestoreReadsInOrder) {
  useStrategy();
  strategy->longs = {{u"Left", -300}, {u"Top", 2000}, {u"Width", 6000}, {u"Height", 5000}};
  mix->fLoadFormPos(form);
  EXPECT_EQ(show(strategy->log),
            show({u"ExtractCategory(frmMain)", u"CheckInteger(cat,WinState)",
                  u"IntegerValue(cat,WinState)", u"LongValue(cat,Left)", u"LongValue(cat,Top)",
                  u"LongValue(cat,Width)", u"LongValue(cat,Height)"}));
  EXPECT_EQ(show(form->writes()), show({u"WindowState=0", u"Left=-300", u"Top=2000", u"Width=6000",
                                        u"Height=5000", u"Left=100"}));
  EXPECT_EQ(sandbox.settings().size(), 0u);
}

// Each case uses a fresh form and resets the strategy. The restore stops after CheckInteger when
// it reports false, after the state when it is maximized, and after ExtractCategory when the title
// is empty.
TEST_F(FormPositionTest, StrategyRestoreStopsEarly) {
  const struct {
    const char* name;
    bool checkInteger;
    Integer state;
    String title;
    Lines calls;
    Lines writes;
  } cases[] = {
      {"no usable state",
       false,
       2,
       testing::kApp,
       {u"ExtractCategory(frmMain)", u"CheckInteger(cat,WinState)"},
       {}},
      {"maximized",
       true,
       2,
       testing::kApp,
       {u"ExtractCategory(frmMain)", u"CheckInteger(cat,WinState)", u"IntegerValue(cat,WinState)"},
       {u"WindowState=2"}},
      {"no title", true, 0, u"", {u"ExtractCategory(frmMain)"}, {}},
  };
  for (const auto& c : cases) {
    const auto own = PropertyBagForm::create();
    strategy->log.clear();
    strategy->checkInteger = c.checkInteger;
    strategy->state = c.state;
    strategy->longs = {{u"Left", 500}, {u"Width", 6000}, {u"Height", 5000}};
    setTitle(c.title);
    useStrategy();
    mix->fLoadFormPos(own);
    EXPECT_EQ(show(strategy->log), show(c.calls)) << c.name;
    EXPECT_EQ(show(own->writes()), show(c.writes)) << c.name;
  }
}

// A state of 9 is treated as normal. Top is missing from longs, so it reads as 0.
TEST_F(FormPositionTest, StrategyStateOutOfRangeIsNormal) {
  useStrategy();
  strategy->state = 9;
  strategy->longs = {{u"Left", 500}};
  mix->fLoadFormPos(form);
  EXPECT_EQ(show(form->writes()), show({u"WindowState=0", u"Left=500", u"Top=0"}));
}

// The strategy's default members do nothing, so the form is not written and the store keeps only
// the one setting put there.
TEST_F(FormPositionTest, TheLibrarysOwnStrategyLeavesEverythingAlone) {
  mix->Strategy(std::make_shared<IMixStrategy>());
  store(u"frmMainWinState", u"2");
  mix->fLoadFormPos(form);
  mix->fSaveFormPos(form);
  EXPECT_TRUE(form->writes().empty());
  EXPECT_EQ(sandbox.settings().size(), 1u);
}

// The handler absorbs the error from reading Left, and the restore ends there, with only the state
// applied.
TEST_F(FormPositionTest, AStrategyErrorWhileReadingLeftGoesToItsHandler) {
  useStrategy();
  strategy->raiseOn = u"Left";
  mix->fLoadFormPos(form);  // returns normally
  EXPECT_EQ(show(form->writes()), show({u"WindowState=0"}));
  EXPECT_EQ(show(strategy->log),
            show({u"ExtractCategory(frmMain)", u"CheckInteger(cat,WinState)",
                  u"IntegerValue(cat,WinState)", u"LongValue(cat,Left)",
                  u"OnLoadFormPosError(5,Host.Strategy,no such value,host.hlp,42)"}));
}

// The trap also covers the category lookup and a failing write to the form. An error raised by the
// form reaches the handler with an empty help file and help context 0.
TEST_F(FormPositionTest, TheTrapCoversTheCategoryAndTheForm) {
  useStrategy();
  strategy->raiseOn = u"ExtractCategory";
  mix->fLoadFormPos(form);
  EXPECT_EQ(strategy->log.back(), u"OnLoadFormPosError(5,Host.Strategy,no such value,host.hlp,42)");

  strategy->raiseOn.reset();
  strategy->log.clear();
  strategy->longs = {{u"Left", 700}};
  form->failOnWrite(u"Top", Error(383, u"Form", u"read-only"));
  mix->fLoadFormPos(form);
  EXPECT_EQ(show(form->writes()), show({u"WindowState=0", u"Left=700"}));
  EXPECT_EQ(strategy->log.back(), u"OnLoadFormPosError(383,Form,read-only,,0)");
}

// With no state stored, the null form is never used. Once a state is stored, using it raises error
// 91, which goes to the handler.
TEST_F(FormPositionTest, StrategyRestoreWithoutAFormFailsOnlyWhenAStateIsStored) {
  useStrategy();
  strategy->checkInteger = false;
  mix->fLoadFormPos(Object());
  EXPECT_EQ(show(strategy->log), show({u"ExtractCategory()", u"CheckInteger(cat,WinState)"}));

  strategy->log.clear();
  strategy->checkInteger = true;
  mix->fLoadFormPos(Object());
  EXPECT_EQ(show(strategy->log),
            show({u"ExtractCategory()", u"CheckInteger(cat,WinState)",
                  u"OnLoadFormPosError(91,,Object variable or With block variable not set,,0)"}));
}

// An error thrown by the handler is not trapped again, and the writes made before Width stay.
TEST_F(FormPositionTest, AnErrorInTheHandlerReachesTheCaller) {
  useStrategy();
  strategy->raiseOn = u"Width";
  strategy->raiseInHandler = Error(1234, u"Host", u"handler failed");
  const Error e = raised([&] { mix->fLoadFormPos(form); });
  EXPECT_EQ(e.number(), 1234);
  EXPECT_EQ(e.description(), u"handler failed");
  EXPECT_EQ(show(form->writes()), show({u"WindowState=0", u"Left=0", u"Top=0"}));
}

// Singles are rounded half to even into Longs: 100.5 gives 100, 101.5 gives 102, -0.5 gives 0, and
// 3600.4 gives 3600.
TEST_F(FormPositionTest, StrategySaveRoundsHalvesToEven) {
  useStrategy();
  (*form)[u"Left"] = Single{100.5f};
  (*form)[u"Top"] = Single{101.5f};
  (*form)[u"Width"] = Single{-0.5f};
  (*form)[u"Height"] = Single{3600.4f};
  mix->fSaveFormPos(form);
  EXPECT_EQ(show(strategy->log), show({u"ExtractCategory(frmMain)", u"IntegerValue(cat,WinState)=0",
                                       u"LongValue(cat,Left)=100", u"LongValue(cat,Top)=102",
                                       u"LongValue(cat,Width)=0", u"LongValue(cat,Height)=3600"}));
  EXPECT_EQ(sandbox.settings().size(), 0u);
}

// For a minimized form, only the state, Left and Top are saved, and with a strategy an empty title
// does not stop the save.
TEST_F(FormPositionTest, StrategySaveOfAMinimizedFormSkipsTheSizeAndNeedsNoTitle) {
  setTitle(u"");
  useStrategy();
  (*form)[u"WindowState"] = Integer{1};
  mix->fSaveFormPos(form);
  EXPECT_EQ(show(strategy->log), show({u"ExtractCategory(frmMain)", u"IntegerValue(cat,WinState)=1",
                                       u"LongValue(cat,Left)=0", u"LongValue(cat,Top)=0"}));
}

// The Top call is logged before it throws, so Width and Height are never reached, and the error
// goes to the caller.
TEST_F(FormPositionTest, StrategySaveErrorsReachTheCaller) {
  useStrategy();
  strategy->raiseOn = u"Top";
  EXPECT_EQ(raised([&] { mix->fSaveFormPos(form); }).number(), 5);
  EXPECT_EQ(show(strategy->log), show({u"ExtractCategory(frmMain)", u"IntegerValue(cat,WinState)=0",
                                       u"LongValue(cat,Left)=0", u"LongValue(cat,Top)=0"}));
}

}  // namespace
}  // namespace ra_riz
