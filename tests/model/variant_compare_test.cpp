/*
 * Tests compare on Variants, a three-way ordering where an empty optional means the comparison has
 * no truth value. Each case in the table is run with its operands in both orders, and the reversed
 * result must be the mirror of the expected one. Holder supplies an object's default value, so
 * objects are compared by what they hold. The other tests cover operands that raise instead of
 * ordering, and nested or self-referring default values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "ra_riz/model/collection.h"
#include "ra_riz/model/dispatch.h"
#include "ra_riz/model/variant.h"
#include "tests/support/model_test_support.h"

namespace ra_riz {
namespace {

enum class Ord { Less, Equal, Greater, None };

// An empty result maps to None, and otherwise the strong ordering maps to its matching Ord.
Ord ordOf(const std::optional<std::strong_ordering>& r) {
  if (!r) return Ord::None;
  if (*r == std::strong_ordering::less) return Ord::Less;
  if (*r == std::strong_ordering::greater) return Ord::Greater;
  return Ord::Equal;
}

// Swapping operands turns less into greater and greater into less, while equal and None stay as
// they are.
Ord mirrored(Ord o) {
  if (o == Ord::Less) return Ord::Greater;
  if (o == Ord::Greater) return Ord::Less;
  return o;
}

const char* nameOf(Ord o) {
  switch (o) {
    case Ord::Less:
      return "less";
    case Ord::Equal:
      return "equal";
    case Ord::Greater:
      return "greater";
    case Ord::None:
      return "no truth value";
  }
  return "?";
}

// value() throws when parse fails, so a mistyped literal stops the test at construction.
Decimal dec(const char* text) { return Decimal::parse(text).value(); }
// A decimal with trailing zeros kept, as arithmetic can leave it.
Decimal scaled(Decimal::Magnitude magnitude, int scale) {
  // The magnitude is kept at the given scale, so 250 at scale 2 is 2.50, with its trailing zero
  // kept.
  return Decimal::make(false, magnitude, scale).value();
}

// An object whose default member returns a fixed value, or none at all.
class Holder : public Dispatch {
 public:
  explicit Holder(std::optional<Variant> value) : value_(std::move(value)) {}
  String typeName() const override { return u"Holder"; }
  // nullopt stands for an object with no default value.
  std::optional<Variant> defaultValue() override { return value_; }

 private:
  std::optional<Variant> value_;
};

Variant holding(Variant v) { return Variant(std::make_shared<Holder>(std::move(v))); }

struct OrderCase {
  const char* what;
  Variant a;
  Variant b;
  Ord expected;
};

// The table shows that Boolean true counts as -1 and Byte is unsigned. A Decimal is compared with
// a binary float exactly. The double 0.1 lies slightly above one tenth, between the two 28-digit
// decimals listed, and the Single 0.1f lies above the double. 16777217 (2^24 + 1) is above the
// Single 2^24. Strings order by UTF-16 code unit, so U+FFFF sorts after a surrogate pair's leading
// unit 0xD800. Any number sorts below any string, and Empty acts as 0 or "" to match its partner.
TEST(VariantCompare, FollowsTheOrderingTableBothWays) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<OrderCase> cases = {
      // Numbers of every kind compare by value.
      {"Integer 1 vs Long 1", Integer{1}, Long{1}, Ord::Equal},
      {"Long vs Double just above", Long{2147483647}, 2147483647.5, Ord::Less},
      {"Byte is unsigned", Byte{255}, Integer{-1}, Ord::Greater},
      {"Boolean true is -1", true, Integer{-1}, Ord::Equal},
      {"Boolean true below Byte 0", true, Byte{0}, Ord::Less},
      {"Boolean false is 0", false, 0.0, Ord::Equal},
      {"Boolean true vs Decimal -1", true, dec("-1"), Ord::Equal},
      {"Single 0.1 is above Double 0.1", Single{0.1f}, 0.1, Ord::Greater},
      {"Single 0.5 equals Double 0.5", Single{0.5f}, 0.5, Ord::Equal},
      {"Long vs Single", Long{16777217}, Single{16777216.0f}, Ord::Greater},
      {"Double 1e300 vs Long", 1e300, Long{2147483647}, Ord::Greater},
      {"Double -inf vs Integer", -inf, Integer{-32768}, Ord::Less},
      // Decimal against binary floating point is exact, not via a rounded double.
      {"Decimal 0.1 vs Double 0.1", dec("0.1"), 0.1, Ord::Less},
      {"Decimal -0.1 vs Double -0.1", dec("-0.1"), -0.1, Ord::Greater},
      {"Decimal 0.1 vs Single 0.1", dec("0.1"), Single{0.1f}, Ord::Less},
      {"Decimal 0.1000000000000000055511151231 vs Double 0.1",
       dec("0.1000000000000000055511151231"), 0.1, Ord::Less},
      {"Decimal 0.1000000000000000055511151232 vs Double 0.1",
       dec("0.1000000000000000055511151232"), 0.1, Ord::Greater},
      {"Decimal 2^53+1 vs Double 2^53", dec("9007199254740993"), 9007199254740992.0, Ord::Greater},
      {"Decimal 2^53 vs Double 2^53", dec("9007199254740992"), 9007199254740992.0, Ord::Equal},
      {"Decimal 0.5 vs Double 0.5", dec("0.5"), 0.5, Ord::Equal},
      {"Decimal max vs Double 2^96", dec("79228162514264337593543950335"),
       79228162514264337593543950336.0, Ord::Less},
      {"Decimal max vs +inf", dec("79228162514264337593543950335"), inf, Ord::Less},
      {"Decimal -max vs -inf", dec("-79228162514264337593543950335"), -inf, Ord::Greater},
      {"Decimal 1e-28 vs smallest subnormal", dec("1e-28"), 5e-324, Ord::Greater},
      {"Decimal 0 vs Double -0", Decimal{}, -0.0, Ord::Equal},
      {"Decimal -1e-28 vs Double 0", dec("-1e-28"), 0.0, Ord::Less},
      {"Decimal 2.50 vs Decimal 2.5", scaled(250, 2), scaled(25, 1), Ord::Equal},
      {"Decimal 0.10 vs Decimal 0.09", scaled(10, 2), scaled(9, 2), Ord::Greater},
      {"Decimal 1.0 vs Long 1", scaled(10, 1), Long{1}, Ord::Equal},
      {"Decimal vs Long below", dec("2147483647.0000000000000000001"), Long{2147483647},
       Ord::Greater},
      {"Decimal vs Byte", dec("255.5"), Byte{255}, Ord::Greater},
      // Strings by 16-bit code units, case-sensitive.
      {"lower case after upper case", u"a", u"B", Ord::Greater},
      {"prefix first", u"ab", u"abc", Ord::Less},
      {"equal strings", u"abc", u"abc", Ord::Equal},
      {"case differs", u"abc", u"ABC", Ord::Greater},
      {"U+FFFF after a surrogate pair", u"\uFFFF", u"\U00010000", Ord::Greater},
      {"accented after plain", u"\u00E9", u"z", Ord::Greater},
      // Any number is below any string, whatever the text says.
      {"Long below digit text", Long{5}, u"1", Ord::Less},
      {"Double below empty text", 1e300, u"", Ord::Less},
      {"Decimal below text", dec("79228162514264337593543950335"), u"0", Ord::Less},
      {"Boolean below text", true, u"", Ord::Less},
      // Empty is 0 against numbers and "" against strings.
      {"Empty vs Long 0", Empty{}, Long{0}, Ord::Equal},
      {"Empty vs Double -0.5", Empty{}, -0.5, Ord::Greater},
      {"Empty vs Boolean true", Empty{}, true, Ord::Greater},
      {"Empty vs Decimal 1e-28", Empty{}, dec("1e-28"), Ord::Less},
      {"Empty vs empty text", Empty{}, u"", Ord::Equal},
      {"Empty vs text", Empty{}, u"a", Ord::Less},
      {"Empty vs Empty", Empty{}, Empty{}, Ord::Equal},
      // Null has no truth value against anything.
      {"Null vs Null", Null{}, Null{}, Ord::None},
      {"Null vs Empty", Null{}, Empty{}, Ord::None},
      {"Null vs Long", Null{}, Long{0}, Ord::None},
      {"Null vs text", Null{}, u"", Ord::None},
      {"NaN vs Double", nan, 1.0, Ord::None},
      {"NaN vs Decimal", nan, dec("1"), Ord::None},
      // Objects compare by their default value.
      {"object holding Long vs Long", holding(Long{5}), Long{5}, Ord::Equal},
      {"object holding text vs text", holding(u"x"), u"w", Ord::Greater},
      {"object holding Double vs text", holding(1.0), u"", Ord::Less},
      {"two objects by value", holding(Long{1}), holding(2.0), Ord::Less},
  };
  // Running each case both ways checks that the ordering stays antisymmetric, including for None.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Ord forward = ordOf(compare(c.a, c.b));
    const Ord backward = ordOf(compare(c.b, c.a));
    EXPECT_EQ(forward, c.expected) << "got " << nameOf(forward);
    EXPECT_EQ(backward, mirrored(c.expected)) << "reversed, got " << nameOf(backward);
  }
}

// An array, an object without a default value, and a Collection raise a type mismatch against
// every partner, including another array. The array and the valueless object are tried in both
// positions.
TEST(VariantCompare, ArraysAndObjectsWithoutValueRaiseTypeMismatch) {
  const Variant array = VariantArray(0, {Variant(Long{1})});
  const Variant noValue = std::make_shared<Holder>(std::nullopt);
  const Variant collection = Collection::create();
  const std::vector<Variant> partners = {Long{1}, u"a", Empty{}, array};
  for (const Variant& p : partners) {
    SCOPED_TRACE(test::utf8(p.typeName()));
    EXPECT_RAISES(err::kTypeMismatch, compare(array, p));
    EXPECT_RAISES(err::kTypeMismatch, compare(p, array));
    EXPECT_RAISES(err::kTypeMismatch, compare(noValue, p));
    EXPECT_RAISES(err::kTypeMismatch, compare(p, collection));
  }
}

// An object whose default member is another object with a value is compared by that
// value, as the platform follows default members until it reaches one.
TEST(VariantCompare, FollowsNestedDefaultValues) {
  // The outer Holder's value is another Holder, which is followed to the Long 7 inside it.
  const Variant outer = holding(holding(Long{7}));
  EXPECT_EQ(ordOf(compare(outer, Long{7})), Ord::Equal);
  EXPECT_EQ(ordOf(compare(u"a", outer)), Ord::Greater);
  // The inner Holder has no value, so following the chain ends in a type mismatch.
  EXPECT_RAISES(err::kTypeMismatch,
                compare(holding(Variant(std::make_shared<Holder>(std::nullopt))), Long{1}));
  // A default value that is an Object not set raises object-not-set rather than a type mismatch.
  EXPECT_RAISES(err::kObjectNotSet, compare(holding(Object{}), Long{1}));

  // An object that names itself as its value must not send the comparison round forever.
  class Itself : public Dispatch {
   public:
    String typeName() const override { return u"Itself"; }
    // Its default value is the object itself. The comparison must stop and raise a type mismatch
    // rather than follow it forever.
    std::optional<Variant> defaultValue() override { return Variant(shared_from_this()); }
  };
  EXPECT_RAISES(err::kTypeMismatch, compare(std::make_shared<Itself>(), Long{1}));
}

}  // namespace
}  // namespace ra_riz
