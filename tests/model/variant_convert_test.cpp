/*
 * Tests how a Variant converts between kinds: rounding to Long or Integer, conversion to Long,
 * Integer, a Single argument, text and Decimal, and also type names and equality. Halves always
 * round to the even neighbour. A failed conversion raises a specific error for overflow, Null,
 * type mismatch or an unset object. Tests that print or parse numbers first set a ScopedLocale:
 * its first character is the decimal separator and its second the group separator. An object takes
 * part through its default value, which the Valued class supplies.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "ra_riz/model/collection.h"
#include "ra_riz/model/dispatch.h"
#include "ra_riz/model/member_table.h"
#include "ra_riz/model/variant.h"
#include "tests/support/model_test_support.h"

namespace ra_riz {
namespace {

using test::ScopedLocale;

// Parses a Decimal literal and unwraps it; every caller passes text that parses.
Decimal dec(const char* text) { return Decimal::parse(text).value(); }

// A Dispatch whose default value is whatever it was built with; std::nullopt stands for an object
// with no default value, which conversions reject as a type mismatch.
class Valued : public Dispatch {
 public:
  explicit Valued(std::optional<Variant> value) : value_(std::move(value)) {}
  String typeName() const override { return u"Valued"; }
  std::optional<Variant> defaultValue() override { return value_; }

 private:
  std::optional<Variant> value_;
};

TEST(RoundToWhole, HalvesGoToTheEvenNeighbour) {
  // 0.49999999999999994 is the largest double below one half, so it must go to 0; computing
  // floor(x + 0.5) would give 1, because the sum rounds up to 1.0. 2.5000000000000004 is the next
  // double above 2.5, so it is no half and goes to 3.
  const struct {
    double in;
    Long out;
  } cases[] = {
      {0.5, 0},
      {1.5, 2},
      {2.5, 2},
      {3.5, 4},
      {-0.5, 0},
      {-1.5, -2},
      {-2.5, -2},
      {0.49999999999999994, 0},
      {2.5000000000000004, 3},
      {-0.0, 0},
      {2147483647.4, 2147483647},
      {-2147483648.5, -2147483648},
      {2147483646.5, 2147483646},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(roundToLong(c.in), c.out);
  }
  // The same even rule in 16 bits: 32766.5 and -32768.5 stay at their even neighbours, and -3.5
  // goes down to -4.
  EXPECT_EQ(roundToInteger(32766.5), 32766);
  EXPECT_EQ(roundToInteger(-32768.5), -32768);
  EXPECT_EQ(roundToInteger(-3.5), -4);
}

TEST(RoundToWhole, OverflowAtTheEdges) {
  const double inf = std::numeric_limits<double>::infinity();
  // 2147483647.5 halves to the even 2147483648, one past the top, and -2147483648.6 rounds to
  // -2147483649; infinities and NaN have no whole value, so all of these overflow.
  for (double v : {2147483647.5, -2147483648.6, 2147483648.0, -2147483649.0, 1e300, inf, -inf,
                   std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(v);
    EXPECT_RAISES(err::kOverflow, roundToLong(v));
  }
  // In 16 bits 32767.5 halves to the even 32768, one past the top.
  for (double v : {32767.5, -32768.6, 40000.0, std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(v);
    EXPECT_RAISES(err::kOverflow, roundToInteger(v));
  }
}

TEST(VariantToLong, EveryKindRoundsOnceAndExactly) {
  // With '.' as the decimal separator, the text case "2.5" reads as two and a half.
  ScopedLocale locale(u'.', u',');
  // Boolean true converts to -1 and Empty to 0; an object converts through its default value, so
  // 1.5 rounds to 2.
  const struct {
    const char* what;
    Variant in;
    Long out;
  } cases[] = {
      {"Double half", 2.5, 2},
      {"Single half", Single{3.5f}, 4},
      {"text half", u"2.5", 2},
      {"Decimal half down", dec("2.5"), 2},
      {"Decimal half up", dec("3.5"), 4},
      {"Decimal negative half", dec("-2.5"), -2},
      // Rounding the nearest double instead of the exact value would give 0 and
      // 2147483646 here.
      {"Decimal just above a half", dec("0.5000000000000000000000000001"), 1},
      {"Decimal just above a half, large", dec("2147483646.5000000000000000001"), 2147483647},
      {"Decimal lowest", dec("-2147483648.5"), -2147483648},
      {"Boolean true", true, -1},
      {"Byte", Byte{255}, 255},
      {"Integer", Integer{-32768}, -32768},
      {"Empty", Empty{}, 0},
      {"object with a value", Variant(std::make_shared<Valued>(Variant(1.5))), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.in.toLong(), c.out);
  }
}

TEST(VariantToLong, Errors) {
  ScopedLocale locale(u'.', u',');
  // Decimals keep the same bounds: 2147483647.5 halves up past the top and -2147483648.6 rounds
  // past the bottom.
  EXPECT_RAISES(err::kOverflow, Variant(dec("2147483647.5")).toLong());
  EXPECT_RAISES(err::kOverflow, Variant(dec("-2147483648.6")).toLong());
  EXPECT_RAISES(err::kOverflow, Variant(dec("79228162514264337593543950335")).toLong());
  EXPECT_RAISES(err::kOverflow, Variant(2147483647.5).toLong());
  // Text is parsed first and range-checked afterwards, so a number one past the top overflows and
  // is not reported as unreadable.
  EXPECT_RAISES(err::kOverflow, Variant(u"2147483648").toLong());
  EXPECT_RAISES(err::kInvalidUseOfNull, Variant(Null{}).toLong());
  EXPECT_RAISES(err::kTypeMismatch, Variant(u"abc").toLong());
  EXPECT_RAISES(err::kTypeMismatch, Variant(VariantArray(0, -1)).toLong());
  EXPECT_RAISES(err::kTypeMismatch, Variant(std::make_shared<Valued>(std::nullopt)).toLong());
  // An Object holding nothing raises object-not-set, while an object without a default value is a
  // type mismatch.
  EXPECT_RAISES(err::kObjectNotSet, Variant(Object{}).toLong());
}

// A Single argument: rounded to the nearest Single, error 6 past the last value that
// rounds to a finite one (converting such a Double is undefined in C++).
TEST(ArgumentToSingle, RoundsIntoRangeOrRaisesOverflow) {
  EXPECT_EQ(fromVariant<Single>(Variant(0.1)), 0.1f);
  // This Double lies between the largest Single and the halfway point to 2^128, so it rounds down
  // to the largest Single.
  EXPECT_EQ(fromVariant<Single>(Variant(-0x1.fffffefp+127)), -std::numeric_limits<Single>::max());
  // Exactly halfway between the largest Single and 2^128; the tie goes to the even neighbour,
  // 2^128, which is not finite, so it overflows.
  EXPECT_RAISES(err::kOverflow, fromVariant<Single>(Variant(0x1.ffffffp+127)));
  EXPECT_RAISES(err::kOverflow, fromVariant<Single>(Variant(-1e39)));
  EXPECT_RAISES(err::kTypeMismatch, fromVariant<Single>(Variant(u"abc")));
}

TEST(VariantToInteger, RangeIsSixteenBits) {
  EXPECT_EQ(Variant(dec("-32768.5")).toInteger(), -32768);
  EXPECT_EQ(Variant(32766.5).toInteger(), 32766);
  EXPECT_EQ(Variant(true).toInteger(), -1);
  EXPECT_RAISES(err::kOverflow, Variant(32767.5).toInteger());
  // A Long that fits 32 bits but not 16 still overflows.
  EXPECT_RAISES(err::kOverflow, Variant(Long{40000}).toInteger());
  EXPECT_RAISES(err::kOverflow, Variant(dec("-32768.6")).toInteger());
}

struct TextCase {
  const char* what;
  Variant in;
  String out;
};

void expectTexts(const std::vector<TextCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.in.toText(), c.out);
  }
}

TEST(VariantToText, NumbersAsThePlatformPrintsThem) {
  ScopedLocale locale(u'.', u',');
  // Doubles print up to 15 significant digits and Singles up to 7, without trailing zeros. The
  // exponent form, with a sign and at least two digits, is used once the exponent reaches 15 or
  // falls below -4: 1e15 and 0.00001 use it, 123456789012345 and 0.0001 do not. 16777216 needs 8
  // digits as a Single, so it prints as 1.677722E+07. Decimals print their exact digits without
  // leading or trailing zeros, and negative zero prints as 0.
  expectTexts({
      {"Double exponent", 1e20, u"1E+20"},
      {"Double small exponent", 0.00001, u"1E-05"},
      {"Double smallest plain", 0.0001, u"0.0001"},
      {"Double 15 digits hide the binary error", 0.1 + 0.2, u"0.3"},
      {"Double third", 1.0 / 3.0, u"0.333333333333333"},
      {"Double 15 digits stay plain", 123456789012345.0, u"123456789012345"},
      {"Double 1e15 needs the exponent", 1e15, u"1E+15"},
      {"Double rounded to 15 digits", 1234567890123456.0, u"1.23456789012346E+15"},
      {"Double negative", -1.5, u"-1.5"},
      {"Double whole", 100.0, u"100"},
      {"Double negative exponent", -2.5e-10, u"-2.5E-10"},
      {"Single 0.1", Single{0.1f}, u"0.1"},
      {"Single third", Single{1.0f / 3.0f}, u"0.3333333"},
      {"Single 7 digits", Single{1234567.0f}, u"1234567"},
      {"Single exponent", Single{16777216.0f}, u"1.677722E+07"},
      {"Decimal canonical", dec("-012.500"), u"-12.5"},
      {"Decimal max", dec("79228162514264337593543950335"), u"79228162514264337593543950335"},
      {"Decimal smallest", dec("1e-28"), u"0.0000000000000000000000000001"},
      {"Decimal zero", dec("-0.000"), u"0"},
      {"Integer", Integer{-32768}, u"-32768"},
      {"Long", Long{-2147483647 - 1}, u"-2147483648"},
      {"Byte", Byte{255}, u"255"},
      {"Boolean true", true, u"True"},
      {"Boolean false", false, u"False"},
      {"Empty", Empty{}, u""},
      {"String", u"as is", u"as is"},
      {"object with a value", Variant(std::make_shared<Valued>(Variant(2.5))), u"2.5"},
  });
}

TEST(VariantToText, UsesTheLocaleDecimalSeparatorAndNoGrouping) {
  // Comma as the decimal separator and space as the group separator: output uses the comma and
  // never groups digits, while reading accepts both.
  ScopedLocale locale(u',', u' ');
  expectTexts({
      {"Double", 0.5, u"0,5"},
      {"Double large", 1234567.5, u"1234567,5"},
      {"Double exponent", 1.5e-5, u"1,5E-05"},
      {"Single", Single{2.5f}, u"2,5"},
      {"Decimal", dec("1234.25"), u"1234,25"},
      {"Long", Long{1234567}, u"1234567"},
  });
  // Reading follows the same conventions.
  EXPECT_EQ(Variant(u"0,5").toDouble(), 0.5);
  // "2,5" reads as two and a half and halves to the even 2.
  EXPECT_EQ(Variant(u"2,5").toLong(), 2);
  EXPECT_EQ(Variant(u"1 234,75").toDecimal().toString(), "1234.75");
}

TEST(VariantToText, Errors) {
  EXPECT_RAISES(err::kInvalidUseOfNull, Variant(Null{}).toText());
  EXPECT_RAISES(err::kTypeMismatch, Variant(VariantArray(0, 1)).toText());
  EXPECT_RAISES(err::kTypeMismatch, Variant(std::make_shared<Valued>(std::nullopt)).toText());
  EXPECT_RAISES(err::kObjectNotSet, Variant(Object{}).toText());
}

TEST(VariantToDecimal, FloatingPointKeepsItsPrintedDigits) {
  // Floating values convert through their printed digits, not their exact binary value: 0.1
  // becomes exactly 0.1, and 123456789012345678 keeps 15 digits, 1.23456789012346E+17, which reads
  // back as 123456789012346000.
  const struct {
    const char* what;
    Variant in;
    const char* out;
  } cases[] = {
      {"Double 0.1", 0.1, "0.1"},
      {"Double third keeps 15 digits", 1.0 / 3.0, "0.333333333333333"},
      {"Double sum", 0.1 + 0.2, "0.3"},
      {"Double large", 123456789012345678.0, "123456789012346000"},
      {"Single keeps 7 digits", Single{0.1f}, "0.1"},
      {"Single third", Single{1.0f / 3.0f}, "0.3333333"},
      {"Long", Long{-5}, "-5"},
      {"Boolean", true, "-1"},
      {"Empty", Empty{}, "0"},
      {"Decimal", dec("1.50"), "1.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.in.toDecimal().toString(), c.out);
  }
  // 1e29 lies past the largest Decimal, and infinity has no Decimal at all.
  EXPECT_RAISES(err::kOverflow, Variant(1e29).toDecimal());
  EXPECT_RAISES(err::kOverflow, Variant(std::numeric_limits<double>::infinity()).toDecimal());
  EXPECT_RAISES(err::kInvalidUseOfNull, Variant(Null{}).toDecimal());
  EXPECT_RAISES(err::kTypeMismatch, Variant(u"x").toDecimal());
}

TEST(VariantTypeName, EveryKind) {
  // Missing reports the name "Error", an array "Variant()", and an Object holding nothing
  // "Nothing" while its kind is still Object.
  const struct {
    Variant in;
    const char16_t* name;
    VarType type;
  } cases[] = {
      {Empty{}, u"Empty", VarType::Empty},
      {Null{}, u"Null", VarType::Null},
      {Missing{}, u"Error", VarType::Missing},
      {Integer{1}, u"Integer", VarType::Integer},
      {Long{1}, u"Long", VarType::Long},
      {Single{1}, u"Single", VarType::Single},
      {1.0, u"Double", VarType::Double},
      {Decimal{}, u"Decimal", VarType::Decimal},
      {u"", u"String", VarType::String},
      {false, u"Boolean", VarType::Boolean},
      {Byte{1}, u"Byte", VarType::Byte},
      {VariantArray(), u"Variant()", VarType::Array},
      {Collection::create(), u"Collection", VarType::Object},
      {Object{}, u"Nothing", VarType::Object},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.in.typeName(), c.name);
    EXPECT_EQ(c.in.varType(), c.type) << test::utf8(c.name);
  }
}

TEST(VariantValue, ArraysAreCopiedAndObjectsShared) {
  Variant a = VariantArray(1, {Variant(Long{1}), Variant(Long{2})});
  // Copying the Variant copies its array, so writing index 1 (here the first element) through b
  // leaves a holding 1.
  Variant b = a;
  (*b.array())(1) = Long{10};
  EXPECT_EQ((*a.array())(1), Variant(Long{1}));
  EXPECT_FALSE(a == b);

  auto collection = Collection::create();
  // Objects are held by reference: both Variants reach the same Collection, so a change through
  // one is seen through the other.
  Variant c = collection;
  Variant d = c;
  collection->Add(Long{1});
  EXPECT_EQ(d.object(), c.object());
  EXPECT_RAISES(err::kTypeMismatch, Variant(Long{1}).object());
}

TEST(VariantValue, EqualityMeansSameRepresentation) {
  // Equality compares kind and stored form, not numeric value: Integer 1 differs from Long 1, and
  // magnitude 10 at scale 1 (that is 1.0) differs from Decimal 1.
  EXPECT_FALSE(Variant(Integer{1}) == Variant(Long{1}));
  EXPECT_FALSE(Variant(Decimal::make(false, 10, 1).value()) == Variant(dec("1")));
  // Two NaNs compare equal here, unlike the IEEE comparison of doubles.
  EXPECT_TRUE(Variant(std::nan("")) == Variant(std::nan("")));
  EXPECT_TRUE(Variant(u"a") == Variant(String(u"a")));
}

}  // namespace
}  // namespace ra_riz
