/*
 * Tests the bounded array template and the runtime error type. An Array carries its own lower and
 * upper bound and raises a subscript error outside them. Redim resizes it, keeping or zeroing its
 * elements, and a fixed array refuses any change of shape. Error pairs a number with a source and
 * a standard text, and builds a UTF-8 what() from them.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "ra_riz/model/array.h"
#include "ra_riz/model/error.h"
#include "tests/support/model_test_support.h"

namespace ra_riz {
namespace {

TEST(Array, WithoutDimensionsHasNoBounds) {
  Array<Long> a;
  EXPECT_FALSE(a.isDimensioned());
  EXPECT_EQ(a.count(), 0);
  EXPECT_RAISES(err::kSubscriptOutOfRange, a.lbound());
  EXPECT_RAISES(err::kSubscriptOutOfRange, a.ubound());
  EXPECT_RAISES(err::kSubscriptOutOfRange, a(0));
}

TEST(Array, OwnLowerBoundAndCheckedSubscripts) {
  Array<Long> a(-2, 1);
  EXPECT_EQ(a.lbound(), -2);
  EXPECT_EQ(a.ubound(), 1);
  EXPECT_EQ(a.count(), 4);
  a(-2) = 7;
  a(1) = 9;
  EXPECT_EQ(a.items(), (std::vector<Long>{7, 0, 0, 9}));
  // The lowest value is written as -2147483647 - 1 because the literal 2147483648 does not fit in
  // an int before negation.
  for (Long outside : {-3, 2, -2147483647 - 1, 2147483647}) {
    SCOPED_TRACE(outside);
    EXPECT_RAISES(err::kSubscriptOutOfRange, a(outside));
  }

  // An upper bound one below the lower is accepted and dimensioned, but leaves no valid subscript,
  // so even the lower bound 5 raises.
  const Array<Long> empty(5, 4);
  EXPECT_TRUE(empty.isDimensioned());
  EXPECT_EQ(empty.lbound(), 5);
  EXPECT_EQ(empty.ubound(), 4);
  EXPECT_RAISES(err::kSubscriptOutOfRange, empty(5));

  // A lower bound and a list of values give ubound = lbound + size - 1, here 1 + 3 - 1 = 3.
  const Array<Long> fromValues(1, std::vector<Long>{4, 5, 6});
  EXPECT_EQ(fromValues.ubound(), 3);
  EXPECT_EQ(fromValues(3), 6);
}

// Bounds at the very ends of the Long range must still count two elements, so kMax - 1 to kMax
// holds two.
TEST(Array, BoundsAtTheEndsOfTheLongRange) {
  constexpr Long kMin = std::numeric_limits<Long>::min();
  constexpr Long kMax = std::numeric_limits<Long>::max();
  Array<Long> low;
  low.redim(kMin, kMin + 1);
  EXPECT_EQ(low.lbound(), kMin);
  EXPECT_EQ(low.ubound(), kMin + 1);
  low(kMin) = 3;
  EXPECT_EQ(low.items(), (std::vector<Long>{3, 0}));

  Array<Long> high(kMax - 1, kMax);
  EXPECT_EQ(high.ubound(), kMax);
  high(kMax) = 4;
  EXPECT_EQ(high.items(), (std::vector<Long>{0, 4}));
  high.redim(kMax, kMax);
  EXPECT_EQ(high.lbound(), kMax);
  EXPECT_EQ(high.ubound(), kMax);
}

TEST(Array, RedimKeepsOrDiscardsElements) {
  Array<Long> a(0, std::vector<Long>{1, 2, 3});
  // With preserve set, growing keeps the old values and zero-fills the new slots, and shrinking
  // drops the tail; without it every element is reset to zero.
  a.redim(0, 4, true);
  EXPECT_EQ(a.items(), (std::vector<Long>{1, 2, 3, 0, 0}));
  a.redim(0, 1, true);
  EXPECT_EQ(a.items(), (std::vector<Long>{1, 2}));
  a.redim(3, 4);
  EXPECT_EQ(a.lbound(), 3);
  EXPECT_EQ(a.items(), (std::vector<Long>{0, 0}));
  // An upper bound two below the lower is refused here, unlike the 5..4 construction above.
  EXPECT_RAISES(err::kSubscriptOutOfRange, a.redim(3, 1));
  EXPECT_EQ(a.ubound(), 4);  // a refused redim leaves the array alone
  a.erase();
  EXPECT_FALSE(a.isDimensioned());
  EXPECT_RAISES(err::kSubscriptOutOfRange, a.ubound());
}

TEST(Array, FixedArrayRefusesToChangeShape) {
  auto a = Array<Long>::fixed(1, 3);
  a(2) = 5;
  EXPECT_RAISES(err::kArrayFixedOrLocked, a.redim(1, 4));
  EXPECT_RAISES(err::kArrayFixedOrLocked, a.redim(1, 3, true));
  EXPECT_RAISES(err::kArrayFixedOrLocked, a.erase());
  EXPECT_RAISES(err::kArrayFixedOrLocked, a.assign(Array<Long>(0, 9)));
  EXPECT_EQ(a.lbound(), 1);
  EXPECT_EQ(a.items(), (std::vector<Long>{0, 5, 0}));
  EXPECT_RAISES(err::kSubscriptOutOfRange, a(4));

  // A dynamic array that receives a fixed one stays dynamic.
  Array<Long> b;
  // assign copies the bounds and elements but not the fixed flag.
  b.assign(a);
  EXPECT_FALSE(b.isFixed());
  EXPECT_EQ(b.items(), a.items());
  b.redim(0, 0);
  EXPECT_EQ(b.count(), 1);
}

TEST(Error, CarriesNumberSourceAndStandardText) {
  const Error e(err::kSubscriptOutOfRange, u"Collection");
  EXPECT_EQ(e.number(), 9);
  EXPECT_EQ(e.source(), u"Collection");
  EXPECT_EQ(e.description(), u"Subscript out of range");
  EXPECT_STREQ(e.what(), "Subscript out of range (9)");
  EXPECT_EQ(defaultErrorText(err::kOverflow), u"Overflow");
  EXPECT_EQ(defaultErrorText(err::kTypeMismatch), u"Type mismatch");
  // A number the runtime does not define itself has its general text, never none.
  EXPECT_EQ(defaultErrorText(12345), u"Application-defined or object-defined error");
  EXPECT_EQ(Error(1001, u"frmMsgBoxWithChkAll/1").description(),
            u"Application-defined or object-defined error");

  const Error own(1001, u"frmMsgBoxWithChkAll/1", u"N\u00E9v", u"help.chm", 42);
  EXPECT_EQ(own.helpFile(), u"help.chm");
  EXPECT_EQ(own.helpContext(), 42);
  // what() converts the UTF-16 description to UTF-8, so U+00E9 becomes the bytes C3 A9, followed
  // by the number in parentheses.
  EXPECT_STREQ(own.what(), "N\xC3\xA9v (1001)");
}

}  // namespace
}  // namespace ra_riz
