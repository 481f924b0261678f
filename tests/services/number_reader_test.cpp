// The locale-independent reader that turns stored positions back into numbers.
#include <gtest/gtest.h>

#include "ra_riz/model/error.h"
#include "ra_riz/model/utf.h"
#include "ra_riz/services/number_reader.h"
#include "ra_riz/testing/sandbox.h"

namespace ra_riz {
namespace {

// Each text yields the number at its start: spaces, tabs and newlines are skipped even between
// digits, reading stops at the first character that cannot continue it, and text with no digits
// gives 0. D works like E. Hex and octal up to four digits wrap as 16-bit signed, so &H8000 gives
// -32768, while &H10000 gives 65536.
TEST(ReadNumberInvariant, ReadsTheLeadingNumber) {
  const struct {
    String text;
    Double value;
  } cases[] = {
      {u"", 0},
      {u"abc", 0},
      {u"-", 0},
      {u".", 0},
      {u"+-5", 0},
      {u"123", 123},
      {u"1 2 3", 123},
      {u" \t-\n4 5 ", -45},
      {u"+7", 7},
      {u"-0.25", -0.25},
      {u".5", 0.5},
      {u"-.5", -0.5},
      {u"5.", 5},
      {u"007", 7},
      {u"1.2.3", 1.2},
      {u"12abc", 12},
      {u"1,5", 1},
      {u"1 234,5", 1234},
      {u"1\r2", 1},  // a carriage return is not a blank
      {u"1e3", 1000},
      {u"1E3", 1000},
      {u"1D3", 1000},
      {u"1d-2", 0.01},
      {u"2.5E+2", 250},
      {u"1.e2", 100},
      {u"1 e 2", 100},
      {u"1e", 1},
      {u"1e+", 1},
      {u"1ex", 1},
      {u"3e2.5", 300},
      {u"1e-0000001", 0.1},
      {u"1e00000000002", 100},
      {u"1e-000", 1},
      {u"1e-999", 0},
      // Underflow and overflow go by the first significant digit, not the exponent's sign.
      {u"0." + String(400, u'0') + u"1e5", 0},
      {u"-0." + String(330, u'0') + u"1e+2", 0},
      {u"&HFF", 255},
      {u"&hff", 255},
      {u"& H 1 0", 16},
      {u"&H7FFF", 32767},
      {u"&H8000", -32768},
      {u"&HFFFF", -1},
      {u"&H10000", 65536},
      {u"&H7FFFFFFF", 2147483647},
      {u"&HFFFFFFFF", -1},
      {u"&H1G", 1},
      {u"&HG", 0},
      {u"&O17", 15},
      {u"&o17", 15},
      {u"&O177777", -1},
      {u"&O18", 1},
      {u"&", 0},
      {u"&5", 0},
      {u"-&H10", 0},
      {u"1.5e1.5", 15},
  };
  testing::Sandbox sandbox;
  // Under this locale "1,5" still reads 1 and "-0.25" still -0.25.
  sandbox.setLocale(u',', u'.');  // the user's locale plays no part
  for (const auto& c : cases) {
    EXPECT_EQ(readNumberInvariant(c.text), c.value) << '"' << toUtf8(c.text) << '"';
  }
}

// Error 6 comes from the size of the value, not the exponent's sign: a 1 with 400 zeros stays
// about 1e395 even after e-5, and &H100000000 needs more than 32 bits.
TEST(ReadNumberInvariant, ANumberBeyondItsRangeIsAnOverflow) {
  for (const String& text :
       {String(u"1e999"), String(u"-1e999"), String(u"1e309"), String(u"1D400"),
        String(u"&H100000000"), u"1" + String(400, u'0') + u"e-5",
        u"-" + String(330, u'7') + u"D-2"}) {
    try {
      readNumberInvariant(text);
      // ADD_FAILURE, not FAIL, so the remaining texts are still tried; an exception other than
      // Error escapes and fails the test.
      ADD_FAILURE() << toUtf8(text) << " raised nothing";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), 6) << toUtf8(text);
    }
  }
}

}  // namespace
}  // namespace ra_riz
