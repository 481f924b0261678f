// Calls by name: clsMix against its direct C++ calls, and the other classes'
// tables through the same Dispatch path a host uses.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "ra_riz/classes/cls_component.h"
#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/classes/library_classes.h"
#include "ra_riz/collections/collection_manager.h"
#include "ra_riz/collections/variant_sorter.h"
#include "ra_riz/dialogs/common_dialog.h"
#include "ra_riz/files/cls_file.h"
#include "ra_riz/model/collection.h"
#include "ra_riz/model/error.h"
#include "ra_riz/model/member_table.h"
#include "ra_riz/model/utf.h"
#include "ra_riz/services/services.h"
#include "ra_riz/testing/list_box_double.h"
#include "ra_riz/testing/sandbox.h"
#include "ra_riz/testing/scripted_common_dialogs.h"
#include "tests/support/error_of.h"

namespace ra_riz {
namespace {

using namespace std::string_literals;

using Args = std::vector<Variant>;

// One row of the agreement table: the member name a host would pass to call, the argument list it
// would pass, and the direct C++ call that should give the same result. The loop runs both sides
// on separate copies of args and then compares the return values and the whole argument vectors.
struct MixCase {
  const char16_t* name;
  // Slots for by-reference parameters carry their starting values here; the by-name call
  // overwrites them, and the direct lambda copies its locals back into the matching slots of its
  // own copy.
  Args args;
  // The direct call; writes the expected by-reference results into its args.
  std::function<Variant(clsMix&, Args&)> direct;
};

// Each test gets its own Sandbox and its own clsMix; sandbox is declared first, so it is built
// before mix and destroyed after it.
class ByNameTest : public ::testing::Test {
 protected:
  testing::Sandbox sandbox;
  std::shared_ptr<clsMix> mix = clsMix::create();
};

// A difference in either the returned Variant or any written-back slot fails the case. The trace
// names the member, because some members appear twice.
TEST_F(ByNameTest, ClsMixMembersAgreeWithTheirDirectCalls) {
  // Both list-box lambdas capture this same object, so the direct call reads exactly the list that
  // the by-name args carry.
  const auto list = testing::ListBoxDouble::create(4, {1, 3});
  const MixCase cases[] = {
      {u"fStr2Long",
       {false, u"42", Long{0}, Long{100}, false},
       [](clsMix& m, Args& a) -> Variant {
         // "42" has plain digits inside 0..100, so parseLong takes its locale-free path and gives
         // 42 with ok true.
         Boolean ok = false;
         const Long r = m.fStr2Long(ok, u"42", 0, 100, false);
         a[0] = ok;
         return r;
       }},
      {u"fStr2Long",
       {true, u"12a", Long{0}, Long{0}, false},
       [](clsMix& m, Args& a) -> Variant {
         // ok starts true, so the case shows the flag really gets written false. "12a" fails the
         // last-digit check (code 2) and gives 0. The equal limits 0 and 0 turn the range check
         // off, and bShowErr false keeps any beep or box out of the test.
         Boolean ok = true;
         const Long r = m.fStr2Long(ok, u"12a", 0, 0, false);
         a[0] = ok;
         return r;
       }},
      {u"fStr2Code",
       {u"7", Long{0}, Long{1}, Long{9}, false},
       [](clsMix& m, Args& a) -> Variant {
         // 7 lies inside 1..9, so code is written. On a failure it would keep its 0, and slot 1
         // would stay as passed.
         Long code = 0;
         const Boolean r = m.fStr2Code(u"7", code, 1, 9, false);
         a[1] = code;
         return r;
       }},
      {u"fbStrToKhV",
       {u"12", Byte{0}},
       [](clsMix& m, Args& a) -> Variant {
         // The by-name list stops after the byte slot, so ShowErr must come from the member
         // table's default; the direct call relies on the C++ default false.
         Byte v = 0;
         const Boolean r = m.fbStrToKhV(u"12", v);
         a[1] = v;
         return r;
       }},
      {u"fStr_LongLong",
       {false, u"123456789012"},
       [](clsMix& m, Args& a) -> Variant {
         // Twelve digits fit plainInteger's 18-digit path. The missing limits become 0 and 1E+20,
         // and with no leading zero the text comes back exactly as typed.
         Boolean ok = false;
         const String r = m.fStr_LongLong(ok, u"123456789012");
         a[0] = ok;
         return r;
       }},
      {u"fRadFokPercMp",
       {Double{1}, Long{0}, Long{0}, Long{0}},
       [](clsMix& m, Args& a) -> Variant {
         // The three outputs land in slots 1 to 3. The by-name side starts them as Long zeros,
         // while the direct side writes its Integer and Double locals there.
         Integer f = 0, p = 0;
         Double s = 0;
         m.fRadFokPercMp(1, f, p, s);
         a[1] = f, a[2] = p, a[3] = s;
         return {};
       }},
      {u"fAngle_radian2fok_perc_mp",
       {Double{2}, Long{0}, Long{0}, Long{0}, true},
       [](clsMix& m, Args& a) -> Variant {
         Integer f = 0, p = 0;
         Double s = 0;
         m.fAngle_radian2fok_perc_mp(2, f, p, s, true);
         a[1] = f, a[2] = p, a[3] = s;
         return {};
       }},
      {u"fAngle_radian2sign_fok_perc_mp",
       {Double{-0.001}, Long{0}, Long{0}, Long{0}, Long{0}, false},
       [](clsMix& m, Args& a) -> Variant {
         Integer sign = 0, f = 0, p = 0;
         Double s = 0;
         m.fAngle_radian2sign_fok_perc_mp(-0.001, sign, f, p, s, false);
         a[1] = sign, a[2] = f, a[3] = p, a[4] = s;
         return {};
       }},
      {u"fSwap_long",
       {Long{1}, Long{2}},
       [](clsMix& m, Args& a) -> Variant {
         // After the swap, expected holds {2, 1}, and the by-name call must write both slots back.
         Long x = 1, y = 2;
         m.fSwap_long(x, y);
         a[0] = x, a[1] = y;
         return {};
       }},
      {u"fSwap_dbl",
       {Double{1.5}, Long{2}},
       [](clsMix& m, Args& a) -> Variant {
         // The by-name list passes y as Long{2} while the direct call uses a Double, so the case
         // also covers converting a by-reference argument and writing it back.
         Double x = 1.5, y = 2;
         m.fSwap_dbl(x, y);
         a[0] = x, a[1] = y;
         return {};
       }},
      {u"fSwap_int",
       {Long{3}, Long{-4}},
       [](clsMix& m, Args& a) -> Variant {
         Integer x = 3, y = -4;
         m.fSwap_int(x, y);
         a[0] = x, a[1] = y;
         return {};
       }},
      {u"fRadLimit",
       {Double{-1}},
       [](clsMix& m, Args& a) -> Variant {
         // The single argument is both input and output, so only slot 0 can differ afterwards.
         Double ang = -1;
         m.fRadLimit(ang);
         a[0] = ang;
         return {};
       }},
      {u"fbCorrectTxDir",
       {Long{1000}},
       [](clsMix& m, Args& a) -> Variant {
         // The member both returns a Boolean and rewrites its argument, so both the return value
         // and slot 0 are compared.
         Long dir = 1000;
         const Boolean r = m.fbCorrectTxDir(dir);
         a[0] = dir;
         return r;
       }},
      {u"fPolarPt",
       {Double{1}, Double{2}, Double{0.5}, Double{10}, Empty{}, Empty{}},
       [](clsMix& m, Args& a) -> Variant {
         // Output slots 4 and 5 start Empty; the by-name call must fill them just as the direct
         // call fills x and y.
         Double x = 0, y = 0;
         m.fPolarPt(1, 2, 0.5, 10, x, y);
         a[4] = x, a[5] = y;
         return {};
       }},
      {u"fGetAngle_Dist",
       {Double{0}, Double{0}, Double{3}, Double{4}, Long{KOORDSYS_GEOD}, Empty{}, Empty{}, Empty{}},
       [](clsMix& m, Args& a) -> Variant {
         // The direct call passes pointers for all three outputs, which matches the three Empty
         // slots at the end of the by-name list.
         Variant rad, dist, fok;
         m.fGetAngle_Dist(0, 0, 3, 4, KOORDSYS_GEOD, &rad, &dist, &fok);
         a[5] = rad, a[6] = dist, a[7] = fok;
         return {};
       }},
      // Only the supplied output is written.
      {u"fGetAngle_Dist",
       {Double{0}, Double{0}, Double{3}, Double{4}, Long{KOORDSYS_MAT}, Missing{}, Empty{}},
       [](clsMix& m, Args& a) -> Variant {
         // A null pointer on the direct side stands for the Missing slot 5. The list also ends
         // before the third output, so only slot 6 is written.
         Variant dist;
         m.fGetAngle_Dist(0, 0, 3, 4, KOORDSYS_MAT, nullptr, &dist);
         a[6] = dist;
         return {};
       }},
      {u"fCalcArcCenter",
       {Double{0}, Double{1}, Double{1}, Double{0}, Double{0}, Double{-1}, Empty{}, Empty{},
        Empty{}},
       [](clsMix& m, Args& a) -> Variant {
         // The Boolean result and the three outputs in slots 6 to 8 must all agree.
         Double xc = 0, yc = 0, r = 0;
         const Boolean ok = m.fCalcArcCenter(0, 1, 1, 0, 0, -1, xc, yc, r);
         a[6] = xc, a[7] = yc, a[8] = r;
         return ok;
       }},
      {u"fProj",
       {Double{0}, Double{0}, Double{10}, Double{0}, Double{4}, Double{3}, Empty{}, Empty{},
        Empty{}, Empty{}, false},
       [](clsMix& m, Args& a) -> Variant {
         // The flag goes by pointer on the direct side and sits in slot 10 on the by-name side,
         // starting false in both.
         Double x = 0, y = 0, abc = 0, ord = 0;
         Boolean on = false;
         m.fProj(0, 0, 10, 0, 4, 3, x, y, abc, ord, &on);
         a[6] = x, a[7] = y, a[8] = abc, a[9] = ord, a[10] = on;
         return {};
       }},
      {u"fIsect_ar",
       {Double{0}, Double{0}, Double{10}, Double{0}, Double{6}, Double{8}, Empty{}, Empty{}},
       [](clsMix& m, Args& a) -> Variant {
         // Both the success flag and the two coordinate outputs are compared.
         Double x = 0, y = 0;
         const Boolean ok = m.fIsect_ar(0, 0, 10, 0, 6, 8, x, y);
         a[6] = x, a[7] = y;
         return ok;
       }},
      {u"fvRadFok",
       {Double{1}, true},
       [](clsMix& m, Args&) -> Variant { return m.fvRadFok(1, true); }},
      {u"fPrintFokPercMp",
       {Long{57}, Long{17}, Double{44.81}, Long{3}, Long{3}, Long{6}, u"@"},
       [](clsMix& m, Args& a) -> Variant {
         // ch is both passed in and written back; the by-name side gets the same "@" in slot 6.
         String ch = u"@";
         const String r = m.fPrintFokPercMp(57, 17, 44.81, 3, 3, 6, &ch);
         a[6] = ch;
         return r;
       }},
      {u"fAngle_print_fok_perc_mp",
       {Long{63}, Long{66}, Double{19.77}, true},
       [](clsMix& m, Args&) -> Variant { return m.fAngle_print_fok_perc_mp(63, 66, 19.77, true); }},
      {u"fMinim_dec",
       {u"b", Long{5}},
       [](clsMix& m, Args&) -> Variant { return m.fMinim_dec(u"b", Long{5}); }},
      {u"fPrintDouble",
       {Double{3.14159}, Long{2}, Long{8}},
       [](clsMix& m, Args&) -> Variant { return m.fPrintDouble(3.14159, 2, 8); }},
      {u"fFile_GetName",
       {u"/a/b.txt", false},
       [](clsMix& m, Args&) -> Variant { return m.fFile_GetName(u"/a/b.txt", false); }},
      {u"fsDos2Win", {u"x\ny"}, [](clsMix& m, Args&) -> Variant { return m.fsDos2Win(u"x\ny"); }},
      {u"fbListBoxIs1ItemSelected",
       {list, Long{-1}},
       [list](clsMix& m, Args& a) -> Variant {
         // ix starts at -1 on both sides, so an unchanged index is also compared faithfully.
         Integer ix = -1;
         const Boolean r = m.fbListBoxIs1ItemSelected(list, ix);
         a[1] = ix;
         return r;
       }},
      {u"fbListBoxGetFirstSelectedIx",
       {list, Long{0}},
       [list](clsMix& m, Args& a) -> Variant {
         // The same list object as the previous case, but with a different starting index.
         Integer ix = 0;
         const Boolean r = m.fbListBoxGetFirstSelectedIx(list, ix);
         a[1] = ix;
         return r;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(toUtf8(c.name));
    // Separate copies: if the two sides shared one vector, the by-name writes would become the
    // direct call's inputs.
    Args byName = c.args;
    Args expected = c.args;
    const Variant got = mix->call(c.name, byName);
    const Variant want = c.direct(*mix, expected);
    EXPECT_TRUE(got == want);
    // This check covers every by-reference result, including slots the member should leave alone.
    EXPECT_TRUE(byName == expected);
  }
}

TEST_F(ByNameTest, OmittedOptionalArgumentsTakeTheirDefaults) {
  // A trailing Missing must act like an omitted argument, so this call has to match fvRadFok(1),
  // which uses the C++ default.
  Args twoArgs = {Double{1}, Missing{}};
  EXPECT_TRUE(mix->call(u"fvRadFok", twoArgs) == mix->fvRadFok(1));
  Args oneArg = {Double{1}};
  // A shorter list gives the same result: the table's default for the second parameter is false.
  EXPECT_TRUE(mix->call(u"fvRadFok", oneArg) == mix->fvRadFok(1, false));
  Args name = {u"/a/b.txt"};
  EXPECT_TRUE(mix->call(u"fFile_GetName", name) == Variant(u"b.txt"));
  // Missing limits are replaced by 0 and 1E+20. "5" lies between them, so the text comes back
  // unchanged and slot 0 turns true.
  Args limits = {false, u"5", Missing{}, Missing{}};
  EXPECT_TRUE(mix->call(u"fStr_LongLong", limits) == Variant(u"5"));
  EXPECT_TRUE(limits[0] == Variant(true));
  Args angle = {Long{57}, Long{17}, Double{44.81}};
  // Omitting the last four arguments must match the direct call's own defaults.
  EXPECT_TRUE(mix->call(u"fPrintFokPercMp", angle) == Variant(mix->fPrintFokPercMp(57, 17, 44.81)));
}

// The expected numbers, as the cases show them: 450 for a wrong argument count, 438 for an unknown
// member, 13 for an argument that does not convert, 6 for a member's own range error, and 0 when
// the call succeeds.
TEST_F(ByNameTest, CallErrors) {
  struct Case {
    const char16_t* name;
    Args args;
    // 0 means the call must not throw; the Strategy case reads the property with no arguments.
    Long error;
  };
  const Case cases[] = {
      {u"fvRadFok", {}, 450},
      {u"fvRadFok", {Double{1}, true, true}, 450},
      {u"fStr2Long", {false, u"1", Long{0}, Long{9}}, 450},
      {u"fStr2Long", {false, u"1", Missing{}, Long{9}, false}, 450},  // required, not optional
      {u"fSwap_long", {Long{1}}, 450},
      {u"fNoSuchThing", {}, 438},
      {u"fvRadFok", {u"abc"}, 13},
      {u"fStrSplit2Variant", {u"a,b", u",", Long{1}}, 13},
      {u"fPrintDouble", {Double{1}, Long{300}}, 6},
      {u"Strategy", {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(toUtf8(c.name));
    Args args = c.args;
    // errorOf turns the thrown Error into its number. All cases share one mix, so the earlier
    // cases must leave nothing that changes the later ones.
    EXPECT_EQ(errorOf([&] { mix->call(c.name, args); }), c.error);
  }
  // A Strategy that is another kind of object is refused.
  EXPECT_EQ(errorOf([&] {
              // Wrapping a Collection gives a valid Object of the wrong kind, which is refused
              // with 13 rather than 438 or 450.
              Args value = {Variant(Object(Collection::create()))};
              mix->invoke(u"Strategy", InvokeKind::PropertySet, value);
            }),
            13);
}

// A host with a long parameter list learns which argument did not convert; the
// number stays, and so does a member's own error 6.
TEST_F(ByNameTest, ConversionErrorsNameTheMemberAndTheArgument) {
  // Each case pairs an error number with the text the description must contain.
  struct Case {
    const char16_t* name;
    Args args;
    Long error;
    const char16_t* said;  ///< in the description; nullptr: no argument named
  };
  const Case cases[] = {
      {u"fvRadFok", {u"abc"}, 13, u"Type mismatch (fvRadFok: argument 1, rad)"},
      {u"fPrintDouble", {Double{1}, Long{300}}, 6, u"(fPrintDouble: argument 2, "},
      {u"fIsect_ar",
       {Double{0}, Double{0}, Double{10}, u"ten", Double{6}, Double{8}, Double{0}, Double{0}},
       13,
       u"(fIsect_ar: argument 4, yd)"},
      {u"fRadFokPercMp", {Double{600}, Long{0}, Long{0}, Long{0}}, 6, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(toUtf8(c.name));
    Args args = c.args;
    try {
      mix->call(c.name, args);
      // A call that returns normally fails the case, because every row expects an error.
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), c.error);
      // When said is nullptr, a member's own error 6 must keep its description free of any
      // "argument" wording that conversion errors add.
      if (c.said != nullptr) {
        EXPECT_NE(e.description().find(c.said), String::npos) << toUtf8(e.description());
      } else {
        EXPECT_EQ(e.description().find(u"argument"), String::npos) << toUtf8(e.description());
      }
    }
  }
}

// Member names match regardless of letter case, for methods and properties alike. The class name
// itself reads as a property that returns the same object.
TEST_F(ByNameTest, NamesMatchWithoutRegardToCase) {
  Args args = {Double{1}, true};
  EXPECT_TRUE(mix->call(u"FVRADFOK", args) == mix->fvRadFok(1, true));
  EXPECT_TRUE(mix->get(u"ldebugid") == Variant(Long{0}));
  const Variant self = mix->get(u"CLSMIX");
  ASSERT_TRUE(self.isObject());
  // Pointer identity shows the property gives back mix itself, not a copy.
  EXPECT_EQ(self.object().get(), mix.get());
}

TEST_F(ByNameTest, ArraysAreChangedInPlace) {
  // The destination starts as an empty array and comes back with lower bound 0 and the three
  // pieces.
  Args split = {u"a;b;c", u";", VariantArray()};
  EXPECT_TRUE(mix->call(u"fStrSplit2Variant", split) == Variant(true));
  EXPECT_TRUE(split[2] == Variant(VariantArray(0, {u"a", u"b", u"c"})));

  // The old array has lower bound 5; the result has lower bound 0, so the call replaces the whole
  // array, bounds included.
  Args strings = {u"x y", u" ", VariantArray(5, {u"old"})};
  EXPECT_TRUE(mix->call(u"fStrSplit2Str", strings) == Variant(true));
  EXPECT_TRUE(strings[2] == Variant(VariantArray(0, {u"x", u"y"})));
  // A false result leaves the caller's array alone.
  Args empty = {u"", u" ", VariantArray(5, std::vector<Variant>{Long{1}})};
  EXPECT_TRUE(mix->call(u"fStrSplit2Str", empty) == Variant(false));
  EXPECT_TRUE(empty[2] == Variant(VariantArray(5, std::vector<Variant>{Long{1}})));

  // The second array is reordered in step with the first: c, a, b paired with 3, 1, 2 ends as a,
  // b, c.
  Args sort = {VariantArray(0, {Long{3}, Long{1}, Long{2}}), VariantArray(0, {u"c", u"a", u"b"}),
               Long{0}, Long{2}};
  mix->call(u"SortVarArr", sort);
  EXPECT_TRUE(sort[0] == Variant(VariantArray(0, {Long{1}, Long{2}, Long{3}})));
  EXPECT_TRUE(sort[1] == Variant(VariantArray(0, {u"a", u"b", u"c"})));

  // Items 0 and 2 start selected, so saving gives one Boolean per item: {true, false, true}.
  const auto list = testing::ListBoxDouble::create(3, {0, 2});
  Args save = {Variant(Object(list)), VariantArray()};
  EXPECT_TRUE(mix->call(u"fbListBoxSaveSelection", save) == Variant(true));
  EXPECT_TRUE(save[1] == Variant(VariantArray(0, {true, false, true})));
  // Restoring {false, true, false} must deselect items 0 and 2 as well as select item 1, so the
  // count drops to one.
  Args restore = {Variant(Object(list)), VariantArray(0, {false, true, false})};
  mix->call(u"fListBoxRestoreSelection", restore);
  EXPECT_EQ(list->SelCount(), 1);
  EXPECT_TRUE(list->Selected(1));
}

TEST_F(ByNameTest, IdentifiersStrategyAndObjects) {
  // The identifier comes back as a 16-element array with bounds 0 to 15, whose elements are Bytes.
  const Variant guid = mix->call(u"CreateGUID");
  const VariantArray* bytes = guid.array();
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(bytes->lbound(), 0);
  EXPECT_EQ(bytes->ubound(), 15);
  EXPECT_EQ((*bytes)(6).typeName(), u"Byte");

  // Setting the property to a real strategy object stores that very pointer.
  const auto strategy = std::make_shared<IMixStrategy>();
  Args value = {Variant(Object(strategy))};
  mix->invoke(u"Strategy", InvokeKind::PropertySet, value);
  EXPECT_EQ(mix->get(u"Strategy").object().get(), strategy.get());
  // Setting an empty Object clears the strategy to nullptr instead of raising an error.
  Args none = {Variant(Object())};
  mix->invoke(u"Strategy", InvokeKind::PropertySet, none);
  EXPECT_EQ(mix->Strategy(), nullptr);

  // The class-name argument uses the library prefix; the object made is a VariantSorter.
  Args cls = {u"RA_Riz.VariantSorter"};
  EXPECT_EQ(mix->call(u"SafeCreateObject", cls).typeName(), u"VariantSorter");

  // The key "k" is found, so the lookup returns true and writes the item, 7, into slot 2.
  auto c = Collection::create();
  c->Add(Long{7}, u"k");
  Args lookup = {Variant(Object(c)), u"k", Empty{}};
  EXPECT_TRUE(mix->call(u"fLookupCollection", lookup) == Variant(true));
  EXPECT_TRUE(lookup[2] == Variant(Long{7}));
}

// A sink reached by name, as a host's event handler would be.
class CancelAtFour : public Dispatch {
 public:
  // The first argument of every OnItem call, in order of arrival.
  std::vector<Long> counts;
  String typeName() const override { return u"Sink"; }
  // The sorter reaches this sink only through invoke. Any name but OnItem throws the
  // no-such-member error, and setting the second argument to true at count 4 is how the sink asks
  // the sorter to stop.
  Variant invoke(StringView name, InvokeKind, std::span<Variant> args) override {
    if (name != u"OnItem") throwNoSuchMember(name);
    counts.push_back(args[0].toLong());
    if (args[0].toLong() == 4) args[1] = true;
    return {};
  }
};

TEST_F(ByNameTest, OtherClassesByName) {
  const Object component = frame::createLibraryObject(u"RA_Riz.clsComponent");
  // Set and read back with differently cased names.
  component->let(u"sAppTitle", u"Survey");
  EXPECT_TRUE(component->get(u"SAPPTITLE") == Variant(u"Survey"));
  Args extra = {u"x"};
  // A property called with an extra argument fails with 450, as a method would.
  EXPECT_EQ(errorOf([&] { component->call(u"sAppTitle", extra); }), 450);

  const Object debug = frame::createLibraryObject(u"RA_Riz.clsDebug");
  EXPECT_TRUE(debug->get(u"sComponentName") == Variant(u"RA_Riz"));
  // Writing a read-only property gives 438.
  EXPECT_EQ(errorOf([&] { debug->let(u"sComponentName", u"x"); }), 438);

  const Object file = frame::createLibraryObject(u"RA_Riz.clsFile");
  file->let(u"FileNr", Long{3});
  // Written as a Long, read back as an Integer.
  EXPECT_TRUE(file->get(u"FileNr") == Variant(Integer{3}));
  // Text that is not a number cannot become FileNr, so the write fails with 13.
  EXPECT_EQ(errorOf([&] { file->let(u"FileNr", u"three"); }), 13);

  const Object conv = frame::createLibraryObject(u"RA_Riz.clsHunCharConv");
  conv->let(u"eCHAR_SET_FROM", Long{DOS_IBM_852});
  conv->let(u"eCHAR_SET_TO", Long{WIN_1250_CE});
  const String dos = String(1, char16_t{0xA0});  // code 0xA0 of 852, "á"
  Args text = {dos};
  // The by-name result must equal the direct call on the same object, reached through a downcast.
  EXPECT_TRUE(conv->call(u"sConvertText", text) ==
              Variant(std::dynamic_pointer_cast<clsHunCharConv>(conv)->sConvertText(dos)));
  // A value outside the known character sets is refused with 5.
  EXPECT_EQ(errorOf([&] { conv->let(u"eCHAR_SET_TO", Long{9}); }), 5);
  Args set = {Long{DOS_CWI}};
  const Variant codes = conv->call(u"iCodes4CharSet", set);
  ASSERT_NE(codes.array(), nullptr);
  // For this character set the returned array has 18 entries.
  EXPECT_EQ(codes.array()->count(), 18);
}

// Every class made by name lists its members under its type name, and what the list
// says a member takes is what a call by name accepts.
TEST_F(ByNameTest, EveryClassListsItsMembers) {
  // Each name is made with the library prefix, and its member list is looked up under the object's
  // own type name.
  for (const char16_t* name :
       {u"clsMix", u"clsComponent", u"clsDebug", u"clsFile", u"clsHunCharConv", u"VariantSorter",
        u"CollecionManager", u"GCommonDialog"}) {
    SCOPED_TRACE(toUtf8(name));
    const Object object = frame::createLibraryObject(u"RA_Riz." + String(name));
    EXPECT_FALSE(membersOf(object->typeName()).empty());
  }
  // An unknown type name gives an empty list, not an error.
  EXPECT_TRUE(membersOf(u"NoSuchClass").empty());

  // Finds a member by name and kind; nullopt when the list has no such entry.
  auto find = [](StringView type, StringView member, InvokeKind kind) {
    for (const MemberInfo& info : membersOf(type)) {
      if (info.name == member && info.kind == kind) return std::optional<MemberInfo>(info);
    }
    return std::optional<MemberInfo>();
  };
  const auto angle = find(u"clsMix", u"fvRadFok", InvokeKind::Method);
  ASSERT_TRUE(angle.has_value());
  const Object mix = frame::createLibraryObject(u"RA_Riz.clsMix");
  // One argument over the listed maximum must fail with 450, which ties the listing to the count
  // check.
  Args tooMany(static_cast<std::size_t>(angle->maxArgs) + 1, Variant(1.0));
  EXPECT_EQ(errorOf([&] { mix->call(u"fvRadFok", tooMany); }), 450);
  // Exactly the listed minimum must be accepted.
  Args enough(static_cast<std::size_t>(angle->minArgs), Variant(1.0));
  EXPECT_NO_THROW(mix->call(u"fvRadFok", enough));
  // A read-write property appears twice, once for each kind.
  EXPECT_TRUE(find(u"VariantSorter", u"EventFrequency", InvokeKind::PropertyGet).has_value());
  EXPECT_TRUE(find(u"VariantSorter", u"EventFrequency", InvokeKind::PropertyLet).has_value());
}

// Six items with EventFrequency 1: the sink is called with counts 1, 2, 3, 4 and cancels at 4, so
// no count after 4 arrives, Cancelled reads true and the result holds fewer than six items.
TEST_F(ByNameTest, SorterReachesItsSinkByName) {
  const Object sorter = frame::createLibraryObject(u"RA_Riz.VariantSorter");
  auto data = Collection::create();
  for (Long v : {5, 3, 9, 1, 7, 2}) data->Add(v);
  Args dataArg = {Variant(Object(data))};
  sorter->invoke(u"Data", InvokeKind::PropertySet, dataArg);
  sorter->let(u"EventFrequency", Long{1});
  const auto sink = std::make_shared<CancelAtFour>();
  Args sinkArg = {Variant(Object(sink))};
  sorter->call(u"Advise", sinkArg);
  sorter->call(u"Sort");
  EXPECT_EQ(sink->counts, (std::vector<Long>{1, 2, 3, 4}));
  EXPECT_TRUE(sorter->get(u"Cancelled") == Variant(true));
  EXPECT_LT(std::dynamic_pointer_cast<VariantSorter>(sorter)->Result()->Count(), 6);
}

// Orders numbers ascending.
class Ascending : public ISort {
 public:
  Boolean Greater(Variant& a, Variant& b) override { return b.toDouble() > a.toDouble(); }
  Boolean Smaller(Variant& a, Variant& b) override { return a.toDouble() < b.toDouble(); }
};

// Once Collection and Sort are set, each GainToBack inserts in sorted place: 4, 1, 3, then 2 give
// 1, 2, 3, 4.
TEST_F(ByNameTest, ManagerInsertsByName) {
  const Object manager = frame::createLibraryObject(u"RA_Riz.CollecionManager");
  auto c = Collection::create();
  Args coll = {Variant(Object(c))};
  manager->invoke(u"Collection", InvokeKind::PropertySet, coll);
  Args sort = {Variant(Object(std::make_shared<Ascending>()))};
  manager->invoke(u"Sort", InvokeKind::PropertySet, sort);
  for (Long v : {4, 1, 3}) {
    Args item = {v};
    manager->call(u"GainToBack", item);
  }
  Args item = {Long{2}, u"two"};
  // The lower-case name also works, and the call returns the item it inserted.
  EXPECT_TRUE(manager->call(u"gaintoback", item) == Variant(Long{2}));
  std::vector<Long> order;
  for (const Variant& v : *c) order.push_back(v.toLong());
  EXPECT_EQ(order, (std::vector<Long>{1, 2, 3, 4}));
  Args notASort = {Variant(Object(Collection::create()))};
  // A Collection is not a sort object, so setting it fails with 13.
  EXPECT_EQ(errorOf([&] { manager->invoke(u"Sort", InvokeKind::PropertySet, notASort); }), 13);
}

TEST_F(ByNameTest, CommonDialogAnswersAndWritesBack) {
  auto dialogs = std::make_shared<testing::ScriptedCommonDialogs>();
  // The scripted dialogs replace the platform's; install returns the previous ones, which the test
  // restores at the end.
  const auto previous = platform::install(std::shared_ptr<CommonDialogs>(dialogs));
  // The std::u16string literals keep their trailing NUL, yet the written-back names below arrive
  // without it.
  dialogs->fileReplies.push_back({1, 0, 1, u"/home/u/b.txt\0"s, u"b.txt\0"s, 0});
  const Object dlg = frame::createLibraryObject(u"RA_Riz.GCommonDialog");
  Args args = {u"a.txt", Empty{}};
  EXPECT_TRUE(dlg->call(u"VBGetOpenFileName", args) == Variant(true));
  // The file name goes back into slot 0, replacing "a.txt", and the title into slot 1.
  EXPECT_TRUE(args[0] == Variant(u"/home/u/b.txt"));
  EXPECT_TRUE(args[1] == Variant(u"b.txt"));
  EXPECT_TRUE(dlg->get(u"APIReturn") == Variant(Long{1}));
  // Unanswered: cancelled.
  Args again = {u"a.txt"};
  // No scripted reply is left, so the dialog counts as cancelled and gives false.
  EXPECT_TRUE(dlg->call(u"VBGetOpenFileName", again) == Variant(false));
  // Called with no arguments, this member fails with the count error 450.
  EXPECT_EQ(errorOf([&] { dlg->call(u"VBGetFileTitle"); }), 450);
  platform::install(previous);
}

// The empty member name is the collection's default member: it reads an item by key through get or
// by 1-based position through call.
TEST(CollectionByName, DefaultMemberReadsAnItem) {
  auto c = Collection::create();
  c->Add(u"x", u"k");
  Args byKey = {u"k"};
  EXPECT_TRUE(c->get(u"", byKey) == Variant(u"x"));
  Args byPosition = {Long{1}};
  EXPECT_TRUE(c->call(u"", byPosition) == Variant(u"x"));
}

}  // namespace
}  // namespace ra_riz
