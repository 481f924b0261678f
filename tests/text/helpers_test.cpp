// The everyday helpers of clsMix: 16-bit folding, fixed-buffer text, quoting,
// fixed-width printing, minimum/maximum/swap, splitting, suffix stripping, the
// array-dimension test and random integers.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/model/decimal.h"
#include "ra_riz/model/error.h"
#include "ra_riz/model/utf.h"
#include "ra_riz/services/random_source.h"
#include "ra_riz/services/services.h"
#include "ra_riz/testing/sandbox.h"
#include "tests/support/error_of.h"

namespace ra_riz {
namespace {

// Each test gets its own Sandbox and clsMix instance. Members are built in declaration order, so
// the sandbox exists before clsMix::create runs and outlives the mix. The locale tests change
// their settings through the sandbox.
class HelpersTest : public ::testing::Test {
 protected:
  testing::Sandbox sandbox;
  std::shared_ptr<clsMix> mix = clsMix::create();
};

// fiFromPosLong keeps the low 16 bits of a Long and reads them as signed. For example, 70000 -
// 65536 = 4464, and 2147483647 has low bits 0xFFFF, so it gives -1. The most negative Long has
// zero low bits, so it gives 0, and -32769 wraps to 32767.
TEST_F(HelpersTest, SixteenBitFolding) {
  const struct {
    Long in;
    Integer out;
  } folds[] = {{0, 0},           {32767, 32767},      {32768, -32768},
               {65535, -1},      {65536, 0},          {70000, 4464},
               {-1, -1},         {-32768, -32768},    {-32769, 32767},
               {2147483647, -1}, {-2147483647 - 1, 0}};
  for (const auto& c : folds) EXPECT_EQ(mix->fiFromPosLong(c.in), c.out) << c.in;

  // flPosFromInt is the reverse reading: it takes the 16 bits as unsigned. So -1 gives 65535 and
  // -32768 gives 32768, while non-negative values pass unchanged.
  const struct {
    Integer in;
    Long out;
  } unsignedReadings[] = {{-1, 65535}, {-32768, 32768}, {5, 5}, {0, 0}, {32767, 32767}};
  for (const auto& c : unsignedReadings) EXPECT_EQ(mix->flPosFromInt(c.in), c.out) << c.in;

  // Every unsigned 16-bit value must survive the fold and the reading. ASSERT stops at the first
  // mismatch instead of reporting thousands of them.
  for (Long v = 0; v <= 65535; ++v) ASSERT_EQ(mix->flPosFromInt(mix->fiFromPosLong(v)), v);
}

// fsAPI2VBString cuts at the first NUL, so a leading NUL gives an empty text. fsVB2APIString
// appends exactly one NUL, even to a text that already holds one. fsQuote only adds the
// surrounding quotes, leaving inner quotes and blanks as they are.
TEST_F(HelpersTest, FixedBufferTextAndQuoting) {
  // A one-character text holding NUL, concatenated into the inputs so that the NUL sits inside the
  // String.
  const String nul(1, u'\0');
  const struct {
    String in, out;
  } api[] = {{u"abc" + nul + u"def", u"abc"},
             {nul + u"abc", u""},
             {u"abc", u"abc"},
             {u"", u""},
             {u"a" + nul + nul, u"a"}};
  for (const auto& c : api) EXPECT_EQ(mix->fsAPI2VBString(c.in), c.out);

  EXPECT_EQ(mix->fsVB2APIString(u""), nul);
  EXPECT_EQ(mix->fsVB2APIString(u"ab"), u"ab" + nul);
  EXPECT_EQ(mix->fsVB2APIString(nul), nul + nul);

  EXPECT_EQ(mix->fsQuote(u""), u"\"\"");
  EXPECT_EQ(mix->fsQuote(u"a\"b"), u"\"a\"b\"");
  EXPECT_EQ(mix->fsQuote(u" x "), u"\" x \"");
}

// Each case carries its expected text under both locales, so one table serves both passes.
struct PrintDoubleCase {
  Double x;
  Byte prec, width;
  const char16_t* point;  // under a "." locale
  const char16_t* comma;  // under a "," locale with " " grouping
};

TEST_F(HelpersTest, PrintDoubleHasExactlyPrecDecimalsAndNoGrouping) {
  // Rounding is half away from zero: 2.5 gives 3, -2.5 gives -3 and 0.125 gives 0.13. A negative
  // value that rounds to zero prints without a minus. Width pads on the left with blanks, and 1e20
  // is written out in full, not in exponent form.
  const PrintDoubleCase cases[] = {
      {1234.5, 3, 0, u"1234.500", u"1234,500"},
      {3.14159, 2, 8, u"    3.14", u"    3,14"},
      {1234567.4, 0, 0, u"1234567", u"1234567"},
      {2.5, 0, 0, u"3", u"3"},
      {-2.5, 0, 4, u"  -3", u"  -3"},
      {0.125, 2, 0, u"0.13", u"0,13"},
      {-0.001, 2, 0, u"0.00", u"0,00"},
      {-1.5, 1, 0, u"-1.5", u"-1,5"},
      {0.5, 1, 0, u"0.5", u"0,5"},
      {1234.5, 1, 2, u"1234.5", u"1234,5"},  // never cut
      {1e20, 2, 0, u"100000000000000000000.00", u"100000000000000000000,00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(mix->fPrintDouble(c.x, c.prec, c.width), c.point);
  }
  // With the width left out, the output has no padding, the same as with width 0.
  EXPECT_EQ(mix->fPrintDouble(1234.5, 3), u"1234.500");

  // Precision reaches 255 decimals. In the next call the text is 4 + 254 = 258 characters, longer
  // than width 255, so no blank is added.
  EXPECT_EQ(mix->fPrintDouble(1, 255), u"1." + String(255, u'0'));
  EXPECT_EQ(mix->fPrintDouble(-2.5, 255, 255), u"-2.5" + String(254, u'0'));

  // From here the decimal separator is a comma and the grouping is a blank. The comma column shows
  // the separator swapped but no grouping blanks, even in 1234567 or 1e20.
  sandbox.setLocale(u',', u' ');
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(mix->fPrintDouble(c.x, c.prec, c.width), c.comma);
  }
}

// fPrintStr right-aligns in the width and returns a longer text whole. fPrintLong does the same
// for signed 32-bit values, including -2147483648.
TEST_F(HelpersTest, PrintStrAndPrintLongPadButNeverCut) {
  const struct {
    const char16_t* text;
    Byte width;
    const char16_t* out;
  } strings[] = {{u"abc", 5, u"  abc"}, {u"abcdef", 3, u"abcdef"}, {u"abc", 3, u"abc"},
                 {u"abc", 0, u"abc"},   {u"", 2, u"  "},           {u"", 0, u""}};
  for (const auto& c : strings) EXPECT_EQ(mix->fPrintStr(c.text, c.width), c.out) << c.width;
  EXPECT_EQ(mix->fPrintStr(u"x"), u"x");
  // Width 255 on a one-character text gives 254 leading blanks.
  EXPECT_EQ(mix->fPrintStr(u"x", 255), String(254, u' ') + u"x");

  const struct {
    Long x;
    Byte width;
    const char16_t* out;
  } longs[] = {{-42, 5, u"  -42"},
               {7, 0, u"7"},
               {0, 1, u"0"},
               {12345, 3, u"12345"},
               {-2147483647 - 1, 0, u"-2147483648"},
               {2147483647, 12, u"  2147483647"}};
  for (const auto& c : longs) EXPECT_EQ(mix->fPrintLong(c.x, c.width), c.out) << c.x;
  EXPECT_EQ(mix->fPrintLong(7), u"7");

  // Whole numbers never take the locale's grouping.
  sandbox.setLocale(u',', u' ');
  EXPECT_EQ(mix->fPrintLong(1234567), u"1234567");
}

TEST_F(HelpersTest, MinimumAndMaximumOfDoubles) {
  // -0.0 and 0.0 compare equal, so only std::signbit shows which argument came back.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(mix->fMinim_double(1, 2), 1);
  EXPECT_EQ(mix->fMinim_double(2, 1), 1);
  EXPECT_EQ(mix->fMaxim_double(1, 2), 2);
  EXPECT_EQ(mix->fMaxim_double(2, 1), 2);
  EXPECT_EQ(mix->fMinim_double(-1e300, 1e300), -1e300);
  // Equal values give x, which the sign of a zero shows.
  EXPECT_TRUE(std::signbit(mix->fMinim_double(-0.0, 0.0)));
  EXPECT_FALSE(std::signbit(mix->fMinim_double(0.0, -0.0)));
  EXPECT_TRUE(std::signbit(mix->fMaxim_double(-0.0, 0.0)));
  EXPECT_FALSE(std::signbit(mix->fMaxim_double(0.0, -0.0)));
  // Unordered: the minimum gives x, the maximum y.
  EXPECT_TRUE(std::isnan(mix->fMinim_double(nan, 1)));
  EXPECT_EQ(mix->fMinim_double(1, nan), 1);
  EXPECT_EQ(mix->fMaxim_double(nan, 1), 1);
  EXPECT_TRUE(std::isnan(mix->fMaxim_double(1, nan)));
}

// The whole-number versions compare as signed: -1 against 1 gives -1. The most negative and most
// positive Long and Integer values are also ordered correctly.
TEST_F(HelpersTest, MinimumAndMaximumOfWholeNumbersAreSigned) {
  const struct {
    Long x, y, min, max;
  } longs[] = {{3, 3, 3, 3},
               {-1, 1, -1, 1},
               {1, -1, -1, 1},
               {-2147483647 - 1, 2147483647, -2147483647 - 1, 2147483647}};
  for (const auto& c : longs) {
    EXPECT_EQ(mix->fMinim_long(c.x, c.y), c.min) << c.x << " " << c.y;
    EXPECT_EQ(mix->fMaxim_long(c.x, c.y), c.max) << c.x << " " << c.y;
  }
  const struct {
    Integer x, y, min, max;
  } ints[] = {{3, 3, 3, 3}, {-1, 1, -1, 1}, {1, -1, -1, 1}, {-32768, 32767, -32768, 32767}};
  for (const auto& c : ints) {
    EXPECT_EQ(mix->fMinim_int(c.x, c.y), c.min) << c.x << " " << c.y;
    EXPECT_EQ(mix->fMaxim_int(c.x, c.y), c.max) << c.x << " " << c.y;
  }
}

// The Variant versions return one of the two arguments unchanged, so its subtype survives. On a
// tie, such as Integer 2 against Double 2.0, both minimum and maximum give x. Any comparison with
// Null gives y for both. Text compares by character code, so "B" (0x42) is below "a" (0x61).
// Decimal 2.5 against Double 2.0 yields the Double as the minimum.
TEST_F(HelpersTest, MinimumAndMaximumOfVariantsKeepTheChosenSubtype) {
  const Variant two = Integer{2};
  const Variant twoDouble = Double{2.0};
  const Variant three = Long{3};
  const Variant text = String(u"a");
  const Variant null = Null{};
  const Variant decimal = *Decimal::parse("2.5");
  const struct {
    Variant x, y, min, max;
  } cases[] = {
      {two, twoDouble, two, two},
      {twoDouble, two, twoDouble, twoDouble},
      {two, three, two, three},
      {three, two, two, three},
      {three, text, three, text},  // a number sorts before any text
      {text, three, three, text},
      {Variant(u"B"), Variant(u"a"), Variant(u"B"), Variant(u"a")},
      {decimal, three, decimal, three},
      {decimal, twoDouble, twoDouble, decimal},
      {Variant(), Long{0}, Variant(), Variant()},  // Empty counts as 0: equal, so x
      {null, two, two, two},                       // no truth value: y
      {two, null, null, null},
      {Variant(true), Long{0}, Variant(true), Long{0}},  // True is -1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "x " << toUtf8(c.x.typeName()) << " y " << toUtf8(c.y.typeName()));
    const Variant min = mix->fMinim_dec(c.x, c.y);
    const Variant max = mix->fMaxim_dec(c.x, c.y);
    EXPECT_EQ(min.varType(), c.min.varType());
    EXPECT_EQ(max.varType(), c.max.varType());
    // Where a Null is expected, only the subtype is checked.
    if (!c.min.isNull()) {
      EXPECT_EQ(min, c.min);
    }
    if (!c.max.isNull()) {
      EXPECT_EQ(max, c.max);
    }
  }

  // An array argument cannot be compared, and it raises a type mismatch in either position.
  const Variant array = VariantArray(0, 1);
  EXPECT_EQ(errorOf([&] { mix->fMinim_dec(array, two); }), err::kTypeMismatch);
  EXPECT_EQ(errorOf([&] { mix->fMaxim_dec(two, array); }), err::kTypeMismatch);
}

// The swap helpers take references and exchange the caller's variables in place.
TEST_F(HelpersTest, SwapsExchangeTheCallersVariables) {
  Integer i1 = 1, i2 = -2;
  mix->fSwap_int(i1, i2);
  EXPECT_EQ(i1, -2);
  EXPECT_EQ(i2, 1);
  Long l1 = 100000, l2 = -7;
  mix->fSwap_long(l1, l2);
  EXPECT_EQ(l1, -7);
  EXPECT_EQ(l2, 100000);
  Double d1 = 0.5, d2 = -1e300;
  mix->fSwap_dbl(d1, d2);
  EXPECT_EQ(d1, -1e300);
  EXPECT_EQ(d2, 0.5);
}

// Shared by both split tests: the text, the separator and the expected pieces.
struct SplitCase {
  const char16_t* text;
  const char16_t* separator;
  std::vector<String> pieces;  // empty: the split gives false
};

// Empty text fails whatever the separator. An empty separator, or one not found, gives the whole
// text as one piece. Matching is case-sensitive, so "X" is not split at "x". Leading and trailing
// separators yield empty pieces.
const SplitCase kSplitCases[] = {
    {u"a,,b", u",", {u"a", u"", u"b"}},
    {u"x;y", u";", {u"x", u"y"}},
    {u",a,", u",", {u"", u"a", u""}},
    {u"abc", u"", {u"abc"}},
    {u"abc", u";", {u"abc"}},
    {u"a--b--", u"--", {u"a", u"b", u""}},
    {u"aaa", u"aa", {u"", u"a"}},  // occurrences do not overlap
    {u"aXbxc", u"x", {u"aXb", u"c"}},
    {u"", u",", {}},
    {u"", u"", {}},
};

TEST_F(HelpersTest, SplitToVariantArray) {
  for (const auto& c : kSplitCases) {
    SCOPED_TRACE(toUtf8(c.text) + " at " + toUtf8(c.separator));
    // The array starts at lower bound 3 with a Long in it. This shows that a failed split leaves
    // it untouched, and that a successful one rebases it to 0 with only String elements.
    VariantArray arr(3, 7);
    arr(3) = Long{42};
    const VariantArray before = arr;
    const bool ok = mix->fStrSplit2Variant(c.text, c.separator, arr);
    EXPECT_EQ(ok, !c.pieces.empty());
    if (!ok) {
      EXPECT_EQ(arr, before);
      continue;
    }
    ASSERT_EQ(arr.lbound(), 0);
    ASSERT_EQ(arr.count(), static_cast<Long>(c.pieces.size()));
    for (Long i = 0; i < arr.count(); ++i) {
      EXPECT_EQ(arr(i).varType(), VarType::String);
      EXPECT_EQ(arr(i), Variant(c.pieces[i]));
    }
  }
  // A text equal to the separator still splits here, into two empty pieces.
  VariantArray arr;
  EXPECT_TRUE(mix->fStrSplit2Variant(u",", u",", arr));
  EXPECT_EQ(arr, VariantArray(0, std::vector<Variant>{String(), String()}));

  // A fixed-size array cannot be re-sized: false, no error, contents kept.
  VariantArray fixed = VariantArray::fixed(0, 2);
  fixed(0) = Long{1};
  EXPECT_FALSE(mix->fStrSplit2Variant(u"a,b", u",", fixed));
  EXPECT_EQ(fixed(0), Variant(Long{1}));
  EXPECT_EQ(fixed.count(), 3);
}

TEST_F(HelpersTest, SplitToStringArray) {
  for (const auto& c : kSplitCases) {
    SCOPED_TRACE(toUtf8(c.text) + " at " + toUtf8(c.separator));
    // Starting at lower bound 1 with one element makes any replacement visible.
    Array<String> arr(1, std::vector<String>{u"old"});
    const bool ok = mix->fStrSplit2Str(c.text, c.separator, arr);
    EXPECT_EQ(ok, !c.pieces.empty());
    if (!ok) {
      EXPECT_EQ(arr, Array<String>(1, std::vector<String>{u"old"}));
      continue;
    }
    EXPECT_EQ(arr, Array<String>(0, c.pieces));
  }
  // A text equal to the separator gives false here.
  Array<String> never;
  EXPECT_FALSE(mix->fStrSplit2Str(u",", u",", never));
  EXPECT_FALSE(never.isDimensioned());
  // Two separators, though, give three empty pieces and the split succeeds.
  EXPECT_TRUE(mix->fStrSplit2Str(u",,", u",", never));
  EXPECT_EQ(never.count(), 3);

  // A fixed-size array that has to be replaced raises to the caller.
  Array<String> fixed = Array<String>::fixed(0, 2);
  // Here the split raises instead of returning false as the Variant version does, and the array
  // keeps its three elements.
  EXPECT_EQ(errorOf([&] { mix->fStrSplit2Str(u"a,b", u",", fixed); }), err::kArrayFixedOrLocked);
  EXPECT_EQ(fixed.count(), 3);
  EXPECT_FALSE(mix->fStrSplit2Str(u"", u",", fixed));  // nothing to replace, nothing raised
}

// fsStripRight removes the suffix once, only at the end, and matches case-sensitively, so "abcab"
// loses just the final "ab". A suffix longer than the text, or an empty one, leaves the text as it
// was.
TEST_F(HelpersTest, StripRightRemovesOneTrailingOccurrence) {
  const struct {
    const char16_t *text, *suffix, *out;
  } cases[] = {{u"name.txt.txt", u".txt", u"name.txt"},
               {u"ABC", u"c", u"ABC"},
               {u"ab", u"abc", u"ab"},
               {u"abc", u"", u"abc"},
               {u"abc", u"abc", u""},
               {u"abcab", u"ab", u"abc"},
               {u"", u"", u""},
               {u"", u"x", u""}};
  for (const auto& c : cases) {
    EXPECT_EQ(mix->fsStripRight(c.text, c.suffix), c.out)
        << toUtf8(c.text) << " without " << toUtf8(c.suffix);
  }
}

// An array counts as dimensioned once it has bounds, even when lower bound 5 above upper bound 4
// gives no elements. erase returns it to the never-sized state. The typed Array overload answers
// the same way. A non-array raises a type mismatch, and an Empty Variant raises an error whose
// code is not pinned down.
TEST_F(HelpersTest, ArrayDimensionedTellsSizedFromNeverSized) {
  EXPECT_FALSE(mix->bArrDimensioned(Variant(VariantArray())));
  EXPECT_TRUE(mix->bArrDimensioned(Variant(VariantArray(0, 2))));
  EXPECT_TRUE(mix->bArrDimensioned(Variant(VariantArray(5, 4))));  // sized, no elements
  VariantArray cleared(0, 3);
  cleared.erase();
  EXPECT_FALSE(mix->bArrDimensioned(Variant(cleared)));

  EXPECT_FALSE(mix->bArrDimensioned(Array<String>()));
  EXPECT_TRUE(mix->bArrDimensioned(Array<Double>(1, 1)));

  EXPECT_EQ(errorOf([&] { mix->bArrDimensioned(Variant(Long{5})); }), err::kTypeMismatch);
  EXPECT_EQ(errorOf([&] { mix->bArrDimensioned(Variant(u"text")); }), err::kTypeMismatch);
  EXPECT_NE(errorOf([&] { mix->bArrDimensioned(Variant()); }), 0);
}

// Installs a random source for one test and puts the previous one back.
class ScopedRandom {
 public:
  // platform::install returns the source it replaced; it is kept here and reinstalled by the
  // destructor, so the replacement lasts for the enclosing scope. Copying is deleted so that the
  // old source is restored only once.
  explicit ScopedRandom(std::shared_ptr<RandomSource> source)
      : previous_(platform::install(std::move(source))) {}
  ~ScopedRandom() { platform::install(previous_); }
  ScopedRandom(const ScopedRandom&) = delete;
  ScopedRandom& operator=(const ScopedRandom&) = delete;

 private:
  std::shared_ptr<RandomSource> previous_;
};

// Hands out the values it was given, to pin down the arithmetic around a draw.
class ScriptedRandom : public RandomSource {
 public:
  explicit ScriptedRandom(std::deque<Single> values) : values_(std::move(values)) {}
  // Values come back in the order they were queued, so a test must queue one value for each draw
  // it makes.
  Single next() override {
    const Single r = values_.front();
    values_.pop_front();
    return r;
  }

 private:
  std::deque<Single> values_;
};

// flRnd gives lowest + floor(count × r) for a draw r in [0, 1). Count 0 always gives lowest. Count
// -3 from 10 floors over (-3, 0], giving 7 to 10; 10 needs r to be exactly 0, so only 7, 8 and 9
// must appear. The fixed seed makes the 5000 rounds repeat exactly.
TEST_F(HelpersTest, RndDrawsFromLowestValueAndCount) {
  ScopedRandom installed(std::make_shared<Xoshiro128Source>(12345));
  std::set<Long> dice, fromTen, downwards;
  for (int i = 0; i < 5000; ++i) {
    const Long die = mix->flRnd(1, 6);
    ASSERT_TRUE(die >= 1 && die <= 6) << die;
    dice.insert(die);
    fromTen.insert(mix->flRnd(10, 5));
    ASSERT_EQ(mix->flRnd(5, 0), 5);
    const Long down = mix->flRnd(10, -3);
    ASSERT_TRUE(down >= 7 && down <= 10) << down;  // floor of (7, 10]
    downwards.insert(down);
  }
  EXPECT_EQ(dice, (std::set<Long>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(fromTen, (std::set<Long>{10, 11, 12, 13, 14}));
  EXPECT_TRUE(downwards.count(7) && downwards.count(8) && downwards.count(9));
}

TEST_F(HelpersTest, RndRepeatsForTheSameSeed) {
  // Each call installs a fresh source with the seed and restores the previous one on return, so
  // the runs share no state.
  auto draw = [&](std::uint64_t seed) {
    ScopedRandom installed(std::make_shared<Xoshiro128Source>(seed));
    std::vector<Long> values;
    for (int i = 0; i < 100; ++i) values.push_back(mix->flRnd(0, 1000000));
    return values;
  };
  EXPECT_EQ(draw(99), draw(99));
  EXPECT_NE(draw(99), draw(100));
}

TEST_F(HelpersTest, RndFloorsInDoublePrecision) {
  // The largest float below 1; the 24-bit float significand makes it 1 - 2^-24.
  const Single belowOne = 1.0f - 0x1p-24f;
  ScopedRandom installed(
      std::make_shared<ScriptedRandom>(std::deque<Single>{0.5f, 0.0f, belowOne, belowOne}));
  // With r = 0.5, 0 + floor(-1.5) = -2. Then r = 0 gives the lowest value, -4. Then 1 + floor(6 ×
  // 0.99999994) = 1 + 5 = 6.
  EXPECT_EQ(mix->flRnd(0, -3), -2);  // floor, not truncation, of -1.5
  EXPECT_EQ(mix->flRnd(-4, 9), -4);
  EXPECT_EQ(mix->flRnd(1, 6), 6);
  // 2147483519.00000006 in double precision; a single-precision product would
  // round up to 2147483520.
  EXPECT_EQ(mix->flRnd(0, 2147483647), 2147483519);
}

// Every value must lie in [0, 1) and be a multiple of 2^-24: scaling by 2^24, flooring and scaling
// back must return it unchanged. The mean of 100000 draws from seed 1 must lie within 0.01 of 0.5.
TEST(Xoshiro128SourceTest, ValuesAreFloatsInTheUnitInterval) {
  Xoshiro128Source source(1);
  double sum = 0;
  for (int i = 0; i < 100000; ++i) {
    const Single r = source.next();
    ASSERT_TRUE(r >= 0.0f && r < 1.0f) << r;
    ASSERT_EQ(r, std::ldexp(std::floor(std::ldexp(r, 24)), -24));  // a multiple of 2^-24
    sum += r;
  }
  EXPECT_NEAR(sum / 100000, 0.5, 0.01);
}

}  // namespace
}  // namespace ra_riz
