// Typed numbers: failure codes, the messages a user sees, and the helpers that
// prepare text for parsing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/testing/sandbox.h"
#include "ra_riz/text/number_parse.h"

namespace ra_riz {
namespace {

namespace rt = ra_riz::testing;
using Event = rt::RecordingUserInterface::Event;

// The Hungarian texts of failure codes 0 to 4, in code order. The range text is appended to the
// last one.
const String kMsgEmpty = u"Nem lehet üresen hagyni a mezőt!";
const String kMsgNotNumber = u"Hibás karakterek! Számot kell megadni!";
const String kMsgLastChar = u"Hibás az utolsó karakter! Számot kell megadni!";
const String kMsgNotInteger = u"Egész számot kell megadni!";
const String kMsgRange = u"Min/max. tartományon kivüli érték:";

// What the user is told for a failure code, in Hungarian; range is "min-max".
String hungarianMessage(Integer code, const String& range) {
  // Codes outside 0 to 4 give a placeholder that matches no shown message, so a wrong code makes
  // the box comparison fail.
  switch (code) {
    case 0:
      return kMsgEmpty;
    case 1:
      return kMsgNotNumber;
    case 2:
      return kMsgLastChar;
    case 3:
      return kMsgNotInteger;
    case 4:
      return kMsgRange + range;
  }
  return u"<no message>";
}

// Widens each byte to a char16_t. This is only right for ASCII, which is all std::to_string
// produces here.
String ascii(const std::string& s) { return String(s.begin(), s.end()); }

// A readable trace of a text: ASCII as it is, everything else as \uXXXX.
std::string shown(StringView text) {
  std::string out;
  for (const char16_t c : text) {
    if (c >= 0x20 && c < 0x7F) {
      out.push_back(static_cast<char>(c));
    } else {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(c));
      out += buffer;
    }
  }
  return out;
}

// Marks success in the case tables, since codes 0 to 4 are failures.
constexpr Integer kOk = -1;

// Fixture for the parsing tests. ui() reaches the sandbox's recording interface; its events and
// boxes are cleared before each call under test and read afterwards.
class NumberParse : public ::testing::Test {
 protected:
  rt::RecordingUserInterface& ui() { return sandbox.ui(); }

  rt::Sandbox sandbox;
  std::shared_ptr<clsMix> mix = clsMix::create();
};

// One fStr2Long case. The value is checked only on success.
struct LongCase {
  const char16_t* text;
  Long min;
  Long max;
  Integer code;  // kOk for success
  Long value;
};

class Str2Long : public NumberParse {
 protected:
  // The code, the flag, the result, and the one beep-then-box with the rejected text
  // as caption; with bShowErr false the same outcome in silence.
  void check(const LongCase& c) {
    SCOPED_TRACE(::testing::Message()
                 << "text \"" << shown(c.text) << "\" limits " << c.min << ".." << c.max);
    const String text = c.text;
    // text::parseLong is checked first, for the failure code alone. Then fStr2Long runs both with
    // and without messages.
    const auto parsed = text::parseLong(text, c.min, c.max);
    if (c.code == kOk) {
      EXPECT_TRUE(parsed.ok());
    } else {
      EXPECT_EQ(parsed.failure, std::optional<Integer>(c.code));
    }
    for (const bool show : {true, false}) {
      ui().clear();
      // Starting the flag at the opposite of the expected outcome proves that fStr2Long writes it.
      Boolean ok = c.code != kOk;  // the opposite of what must come back
      const Long value = mix->fStr2Long(ok, text, c.min, c.max, show);
      if (c.code == kOk) {
        EXPECT_TRUE(ok);
        EXPECT_EQ(value, c.value);
        EXPECT_TRUE(ui().events().empty());
        continue;
      }
      EXPECT_FALSE(ok);
      // A failed parse returns 0, whatever the text held.
      EXPECT_EQ(value, 0);
      if (!show) {
        EXPECT_TRUE(ui().events().empty());
        continue;
      }
      // The range text is the two limits joined with "-", as std::to_string writes them, so
      // negative limits give "-10--1".
      const String range = ascii(std::to_string(c.min) + "-" + std::to_string(c.max));
      EXPECT_EQ(ui().events(), (std::vector<Event>{Event::Beep, Event::Box}));
      EXPECT_EQ(ui().boxes(),
                (std::vector<rt::ShownBox>{{hungarianMessage(c.code, range), 48, text}}));
    }
  }
};

TEST_F(Str2Long, FailureCodesUnderAPointLocale) {
  // Empty text gives 0. A last character that is not an ASCII digit gives 2 ("12a", "12 ", "+"),
  // while a bad character earlier with a digit last gives 1, as do values beyond the Long range. A
  // non-zero fraction gives 3, so "2147483647.4" is refused as a fraction, not for its range. A
  // zero fraction passes, and any number of leading zeros is accepted.
  const LongCase cases[] = {
      {u"", 0, 0, 0, 0},
      {u"12a", 0, 0, 2, 0},
      {u"1a2", 0, 0, 1, 0},
      {u"12 ", 0, 0, 2, 0},
      {u"+", 0, 0, 2, 0},
      {u"2.5", 0, 0, 3, 0},
      {u"0.5", 0, 0, 3, 0},
      {u"2147483647.4", 0, 0, 3, 0},
      {u"3.0", 0, 0, kOk, 3},
      {u"-7", 0, 0, kOk, -7},
      {u"1.2.3", 0, 0, 1, 0},
      {u"--1", 0, 0, 1, 0},
      // Only ASCII digits count as the last digit.
      {u"\u0663", 0, 0, 2, 0},
      {u"\uFF11\uFF12", 0, 0, 2, 0},
      // The Long range itself.
      {u"2147483647", 0, 0, kOk, 2147483647},
      {u"-2147483648", 0, 0, kOk, -2147483647 - 1},
      {u"2147483648", 0, 0, 1, 0},
      {u"-2147483649", 0, 0, 1, 0},
      {u"9999999999", 0, 0, 1, 0},
      {u"-0", 0, 0, kOk, 0},
      {u"0000000012", 0, 0, kOk, 12},
      {u"000000000000000012", 0, 0, kOk, 12},
      {u"-000000000002147483648", 0, 0, kOk, -2147483647 - 1},
      // Inclusive limits; equal limits mean no check; reversed limits reject all.
      {u"1", 1, 10, kOk, 1},
      {u"10", 1, 10, kOk, 10},
      {u"0", 1, 10, 4, 0},
      {u"11", 1, 10, 4, 0},
      {u"-1", -10, -1, kOk, -1},
      {u"0", -10, -1, 4, 0},
      {u"123456", 5, 5, kOk, 123456},
      {u"-9", 5, 5, kOk, -9},
      {u"5", 0, 0, kOk, 5},
      {u"1", 10, 1, 4, 0},
      {u"5", 10, 1, 4, 0},
      {u"10", 10, 1, 4, 0},
      // The range test comes after the integer test.
      {u"11.5", 1, 10, 3, 0},
  };
  for (const LongCase& c : cases) check(c);
}

// Under a comma locale, "3,0" and "-4,000" read as whole numbers, "2,5" is a fraction and a point
// counts as a wrong character.
TEST_F(Str2Long, CommaLocaleAcceptsAZeroFractionOnly) {
  sandbox.setLocale(u',', u' ');
  const LongCase cases[] = {
      {u"3,0", 0, 0, kOk, 3},      {u"2,5", 0, 0, 3, 0},
      {u"-4,000", -5, 5, kOk, -4}, {u"2.5", 0, 0, 1, 0},  // a point is not a separator here
      {u"11,0", 1, 10, 4, 0},
  };
  for (const LongCase& c : cases) check(c);
}

// The box shows the limits exactly as passed, reversed ones included, joined by "-".
TEST_F(Str2Long, RangeMessageShowsTheLimitsAsTyped) {
  struct Case {
    const char16_t* text;
    Long min;
    Long max;
    const char16_t* prompt;
  };
  const Case cases[] = {
      {u"11", 1, 10, u"Min/max. tartományon kivüli érték:1-10"},
      {u"0", -10, -1, u"Min/max. tartományon kivüli érték:-10--1"},
      {u"3", 10, 1, u"Min/max. tartományon kivüli érték:10-1"},
  };
  for (const Case& c : cases) {
    ui().clear();
    Boolean ok = true;
    mix->fStr2Long(ok, c.text, c.min, c.max, true);
    EXPECT_EQ(ui().boxes(), (std::vector<rt::ShownBox>{{c.prompt, 48, c.text}}));
  }
}

TEST_F(Str2Long, MessagesFollowTheThreadsLanguage) {
  // After this call both messages come in English, with the same flags value and the rejected text
  // as caption.
  sandbox.runtime().raise(2057, u"English");
  Boolean ok = true;
  mix->fStr2Long(ok, u"1a2", 0, 0, true);
  mix->fStr2Long(ok, u"20", 1, 10, true);
  EXPECT_EQ(ui().boxes(),
            (std::vector<rt::ShownBox>{{u"Wrong chars. You must enter number!", 48, u"1a2"},
                                       {u"Out of min./max. range :1-10", 48, u"20"}}));
}

// A decimal field: the integer checks' order, codes and beep, with the limits and
// the allowed decimals in the box in the user's own notation.
TEST_F(NumberParse, Str2DoubleCodesAndBoxesInTwoLanguagesAndBothSeparators) {
  // kAnyDecimals lifts the limit on decimals; any other value caps them.
  constexpr Integer kAny = text::kAnyDecimals;
  struct Case {
    char16_t decimal;
    Long language;
    const char16_t* text;
    Double min;
    Double max;
    Integer decimals;
    Integer code;  // kOk for success
    Double value;
    const char16_t* prompt;  // the box's text on failure
  };
  // Grouping separators are accepted ("1,234.5", "1 234,5"). An exponent is allowed unless it
  // overflows, so "1E999" gives 1. A trailing separator or blank gives 2. With decimals capped
  // above zero, extra decimals are reported as code 4, with the limits printed to that many
  // decimals ("0.00-100.00"). With 0 decimals they give 3, which is checked before the range. A
  // limit of 1e20 prints as "1E+20".
  const Case cases[] = {
      // Point locale, Hungarian.
      {u'.', 1038, u"650000.25", 0, 0, kAny, kOk, 650000.25, nullptr},
      {u'.', 1038, u"-12.5", 0, 0, kAny, kOk, -12.5, nullptr},
      {u'.', 1038, u"1.5E3", 0, 0, kAny, kOk, 1500, nullptr},
      {u'.', 1038, u"1,234.5", 0, 0, kAny, kOk, 1234.5, nullptr},
      {u'.', 1038, u"", 0, 0, kAny, 0, 0, u"Nem lehet üresen hagyni a mezőt!"},
      {u'.', 1038, u"12.", 0, 0, kAny, 2, 0, u"Hibás az utolsó karakter! Számot kell megadni!"},
      {u'.', 1038, u"1.5 ", 0, 0, kAny, 2, 0, u"Hibás az utolsó karakter! Számot kell megadni!"},
      {u'.', 1038, u"1a2.5", 0, 0, kAny, 1, 0, u"Hibás karakterek! Számot kell megadni!"},
      {u'.', 1038, u"1.2.5", 0, 0, kAny, 1, 0, u"Hibás karakterek! Számot kell megadni!"},
      {u'.', 1038, u"1E999", 0, 0, kAny, 1, 0, u"Hibás karakterek! Számot kell megadni!"},
      // Inclusive limits; equal ones mean no check; the range after the characters.
      {u'.', 1038, u"0.5", 0.5, 99.5, kAny, kOk, 0.5, nullptr},
      {u'.', 1038, u"99.5", 0.5, 99.5, kAny, kOk, 99.5, nullptr},
      {u'.', 1038, u"99.51", 0.5, 99.5, kAny, 4, 0, u"Min/max. tartományon kivüli érték:0.5-99.5"},
      {u'.', 1038, u"-1", 0, 1e20, kAny, 4, 0, u"Min/max. tartományon kivüli érték:0-1E+20"},
      // Decimals allowed: trailing zeros and exponents count as the value has them.
      {u'.', 1038, u"1.25", 0, 0, 2, kOk, 1.25, nullptr},
      {u'.', 1038, u"1.2500", 0, 0, 2, kOk, 1.25, nullptr},
      {u'.', 1038, u"125E-2", 0, 0, 2, kOk, 1.25, nullptr},
      {u'.', 1038, u"1.255", 0, 100, 2, 4, 0, u"Min/max. tartományon kivüli érték:0.00-100.00"},
      {u'.', 1038, u"125E-3", 0, 100, 2, 4, 0, u"Min/max. tartományon kivüli érték:0.00-100.00"},
      {u'.', 1038, u"3.0", 0, 0, 0, kOk, 3, nullptr},
      {u'.', 1038, u"2.5", 0, 0, 0, 3, 0, u"Egész számot kell megadni!"},
      {u'.', 1038, u"101.5", 0, 100, 1, 4, 0, u"Min/max. tartományon kivüli érték:0.0-100.0"},
      // The decimals come before the range, as the integer test does.
      {u'.', 1038, u"101.55", 0, 100, 0, 3, 0, u"Egész számot kell megadni!"},
      // Comma locale, English: the comma is the separator, the point is no number.
      {u',', 2057, u"650000,25", 0, 0, kAny, kOk, 650000.25, nullptr},
      {u',', 2057, u"1 234,5", 0, 0, kAny, kOk, 1234.5, nullptr},
      {u',', 2057, u"650000.25", 0, 0, kAny, 1, 0, u"Wrong chars. You must enter number!"},
      {u',', 2057, u"", 0, 0, kAny, 0, 0, u"Fields must be filled!"},
      {u',', 2057, u"7,", 0, 0, kAny, 2, 0, u"The last char is wrong. It must be a number!"},
      {u',', 2057, u"400,5", 0, 360, kAny, 4, 0, u"Out of min./max. range :0-360"},
      {u',', 2057, u"-0,25", -0.125, 1.5, kAny, 4, 0, u"Out of min./max. range :-0,125-1,5"},
      {u',', 2057, u"1,005", 0, 2, 2, 4, 0, u"Out of min./max. range :0,00-2,00"},
      {u',', 2057, u"1,5", 0, 0, 0, 3, 0, u"You must enter an integer number."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "text \"" << shown(c.text) << "\" decimals " << c.decimals
                                      << " language " << c.language);
    // The grouping character is the blank in a comma locale and the comma in a point locale, so
    // "1,234.5" and "1 234,5" exercise grouping.
    sandbox.setLocale(c.decimal, c.decimal == u',' ? u' ' : u',');
    sandbox.runtime().raise(c.language, u"");
    const auto parsed = text::parseDouble(c.text, c.min, c.max, c.decimals);
    // parseDouble must report no failure on success and the listed code otherwise.
    EXPECT_EQ(parsed.failure, c.code == kOk ? std::nullopt : std::optional<Integer>(c.code));
    for (const bool show : {true, false}) {
      ui().clear();
      Boolean ok = c.code != kOk;  // the opposite of what must come back
      const Double value = mix->fStr2Double(ok, c.text, c.min, c.max, show, c.decimals);
      EXPECT_EQ(ok, c.code == kOk);
      // On failure the value returned is 0.
      EXPECT_EQ(value, c.value);
      if (c.code == kOk || !show) {
        EXPECT_TRUE(ui().events().empty());
        continue;
      }
      EXPECT_EQ(ui().events(), (std::vector<Event>{Event::Beep, Event::Box}));
      EXPECT_EQ(ui().boxes(), (std::vector<rt::ShownBox>{{c.prompt, 48, c.text}}));
    }
  }
}

TEST_F(NumberParse, Str2DoubleByNameTakesAnyDecimalsUnlessTold) {
  // Arguments in call order: the flag passed by reference, the text, the two limits and the
  // message switch. invoke writes the flag back into args[0].
  std::vector<Variant> args{false, String(u"1.125"), Double{0}, Double{10}, false};
  EXPECT_EQ(mix->invoke(u"fStr2Double", InvokeKind::Method, args), Variant(Double{1.125}));
  EXPECT_EQ(args[0], Variant(true));
  // A sixth argument of 2 caps the decimals, so 1.125 now fails: the result is 0 and the flag is
  // false.
  args.push_back(Integer{2});
  EXPECT_EQ(mix->invoke(u"fStr2Double", InvokeKind::Method, args), Variant(Double{0}));
  EXPECT_EQ(args[0], Variant(false));
}

// fStr2Code runs the integer checks with limits 1 to 10 and writes the code only when they pass;
// 77 marks a variable that was left untouched. With messages on, it beeps and shows the range box
// as fStr2Long does.
TEST_F(NumberParse, Str2CodeWritesTheCodeOnlyOnSuccess) {
  struct Case {
    const char16_t* text;
    bool ok;
    Long code;
  };
  const Case cases[] = {{u"7", true, 7},   {u"1", true, 1},     {u"10", true, 10},
                        {u"", false, 77},  {u"abc", false, 77}, {u"11", false, 77},
                        {u"0", false, 77}, {u"7.5", false, 77}, {u"7 ", false, 77}};
  for (const Case& c : cases) {
    Long code = 77;
    EXPECT_EQ(mix->fStr2Code(c.text, code, 1, 10, false), c.ok);
    EXPECT_EQ(code, c.code);
  }
  EXPECT_TRUE(ui().events().empty());
  Long code = 77;
  EXPECT_FALSE(mix->fStr2Code(u"11", code, 1, 10, true));
  EXPECT_EQ(ui().events(), (std::vector<Event>{Event::Beep, Event::Box}));
  EXPECT_EQ(ui().boxes().at(0).prompt, kMsgRange + u"1-10");
}

// The result is not clamped to 0..255. 300 passes under limits 0 to 1000, and -5 passes under the
// equal limits 5 and 5, which skip the check. Only the given limits refuse 300.
TEST_F(NumberParse, Str2ByteHasNoRangeOfItsOwn) {
  Boolean ok = false;
  EXPECT_EQ(mix->fStr2Byte(ok, u"300", 0, 1000, false), 300);
  EXPECT_TRUE(ok);
  EXPECT_EQ(mix->fStr2Byte(ok, u"-5", 5, 5, false), -5);
  EXPECT_TRUE(ok);
  EXPECT_EQ(mix->fStr2Byte(ok, u"300", 0, 255, true), 0);
  EXPECT_FALSE(ok);
  EXPECT_EQ(ui().boxes(), (std::vector<rt::ShownBox>{{kMsgRange + u"0-255", 48, u"300"}}));
}

TEST_F(NumberParse, ByteParsersStoreOnlyWhatFits) {
  using Parser = Boolean (clsMix::*)(const String&, Byte&, Boolean) const;
  struct Case {
    const char16_t* text;
    Integer code;
    Byte value;
  };
  // The range is fixed at 0 to 255 and shown as "0-255". A zero fraction passes, so "2.0" gives 2.
  // 256, -1 and 65536 give 4 without wrapping, and on failure the variable keeps its 99.
  const Case cases[] = {{u"255", kOk, 255}, {u"0", kOk, 0},  {u"17", kOk, 17}, {u"2.0", kOk, 2},
                        {u"256", 4, 99},    {u"-1", 4, 99},  {u"", 0, 99},     {u"2x", 2, 99},
                        {u"x2", 1, 99},     {u"2.5", 3, 99}, {u"65536", 4, 99}};
  for (const Parser parse : {Parser{&clsMix::fbStrToKhV}, Parser{&clsMix::fbStrToKhM}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(shown(c.text));
      for (const bool show : {false, true}) {
        ui().clear();
        Byte value = 99;
        EXPECT_EQ(((*mix).*parse)(c.text, value, show), c.code == kOk);
        EXPECT_EQ(value, c.value);
        if (c.code == kOk || !show) {
          EXPECT_TRUE(ui().events().empty());
        } else {
          EXPECT_EQ(ui().events(), (std::vector<Event>{Event::Beep, Event::Box}));
          EXPECT_EQ(ui().boxes(),
                    (std::vector<rt::ShownBox>{{hungarianMessage(c.code, u"0-255"), 48, c.text}}));
        }
      }
    }
  }
  // The message flag defaults to silence.
  ui().clear();
  Byte value = 1;
  // Called with two arguments, both parsers refuse 256 without any beep or box.
  EXPECT_FALSE(mix->fbStrToKhV(u"256", value));
  EXPECT_FALSE(mix->fbStrToKhM(u"256", value));
  EXPECT_TRUE(ui().events().empty());
}

// result holds the expected digits on success and, for code 4, the range text of the message.
struct LongLongCase {
  const char16_t* text;
  Variant min;
  Variant max;
  Integer code;
  const char16_t* result;  // on success; the "min-max" text of the message for code 4
};

class StrLongLong : public NumberParse {
 protected:
  // The result, the flag, and with ShowErr one box and never a beep.
  void check(const LongLongCase& c) {
    SCOPED_TRACE(::testing::Message() << "text \"" << shown(c.text) << "\"");
    for (const bool show : {true, false}) {
      ui().clear();
      Boolean ok = c.code != kOk;
      const String result = mix->fStr_LongLong(ok, c.text, c.min, c.max, show);
      if (c.code == kOk) {
        EXPECT_TRUE(ok);
        EXPECT_EQ(result, c.result);
        EXPECT_TRUE(ui().events().empty());
        continue;
      }
      EXPECT_FALSE(ok);
      EXPECT_EQ(result, u"");
      if (!show) {
        EXPECT_TRUE(ui().events().empty());
        continue;
      }
      EXPECT_EQ(ui().events(), std::vector<Event>{Event::Box});
      EXPECT_EQ(ui().boxes(),
                (std::vector<rt::ShownBox>{
                    {hungarianMessage(c.code, c.code == 4 ? c.result : u""), 48, c.text}}));
    }
  }
};

// A one-element array, used as a limit that cannot be compared with a number.
VariantArray someArray() { return VariantArray(0, std::vector<Variant>{Variant(Long{1})}); }

TEST_F(StrLongLong, OutcomesUnderAPointLocale) {
  const Variant dflt = Missing{};
  const Variant null = Null{};
  // Missing limits mean 0 to 1E+20, both inclusive. Results drop leading zeros and the minus on
  // zero, and an exponent is expanded when the value stays whole, so "250e-1" gives "25". Both a
  // comma and a point give 3. Double limits appear in the message with 15 significant digits, yet
  // the comparison uses the exact value: ...679 passes and ...681 fails against
  // 123456789012345680. A NaN minimum lets 5 pass.
  const LongLongCase cases[] = {
      {u"123456789012345678", dflt, dflt, kOk, u"123456789012345678"},
      {u"200000000000000000000", dflt, dflt, 4, u"0-1E+20"},
      {u"100000000000000000000", dflt, dflt, kOk, u"100000000000000000000"},
      {u"0", dflt, dflt, kOk, u"0"},
      {u"-1", dflt, dflt, 4, u"0-1E+20"},
      {u"007", dflt, dflt, kOk, u"7"},
      {u"-007", Long{-10}, Long{10}, kOk, u"-7"},
      {u"", dflt, dflt, 0, u""},
      {u"12a", dflt, dflt, 2, u""},
      {u"12 ", dflt, dflt, 2, u""},
      {u"1a2", dflt, dflt, 1, u""},
      {u"1,000", dflt, dflt, 3, u""},
      {u"1.000", dflt, dflt, 3, u""},
      {u",5", dflt, dflt, 3, u""},
      // An exponent may make a fraction, which an integer field must refuse.
      {u"5e-1", dflt, dflt, 3, u""},
      {u"15E-1", dflt, dflt, 3, u""},
      {u"1e5", dflt, dflt, kOk, u"100000"},
      {u"250e-1", dflt, dflt, kOk, u"25"},
      // Beyond the 96-bit decimal, even without a range check.
      {u"79228162514264337593543950335", Long{0}, Long{0}, kOk, u"79228162514264337593543950335"},
      {u"79228162514264337593543950336", Long{0}, Long{0}, 1, u""},
      // Equal limits: no check.
      {u"-5", Integer{0}, Integer{0}, kOk, u"-5"},
      {u"5", Long{7}, Double{7.0}, kOk, u"5"},
      // A Null limit never fails the check.
      {u"1000", null, Long{10}, kOk, u"1000"},
      {u"-1000", Long{0}, null, kOk, u"-1000"},
      {u"5", null, null, kOk, u"5"},
      // A limit that cannot be compared ends the parse as not a number.
      {u"5", someArray(), Long{10}, 1, u""},
      {u"5", Long{0}, someArray(), 1, u""},
      // Mixed numeric limits compare by value.
      {u"20", Long{10}, Double{20.5}, kOk, u"20"},
      {u"21", Long{10}, Double{20.5}, 4, u"10-20.5"},
      {u"9", Long{10}, Double{20.5}, 4, u"10-20.5"},
      // 18 digits against a Double limit that rounds them: compared exactly.
      {u"123456789012345679", Long{0}, Double{123456789012345680.0}, kOk, u"123456789012345679"},
      {u"123456789012345681", Long{0}, Double{123456789012345680.0}, 4, u"0-1.23456789012346E+17"},
      {u"-123456789012345681", Double{-123456789012345680.0}, Long{0}, 4,
       u"-1.23456789012346E+17-0"},
      // A minus zero, leading zeros, and 18 and 19 digits read alike.
      {u"-0", Long{-1}, Long{1}, kOk, u"0"},
      {u"-000000000000000000", Long{-1}, Long{1}, kOk, u"0"},
      {u"000000000000000012", dflt, dflt, kOk, u"12"},
      {u"0000000000000000012", dflt, dflt, kOk, u"12"},
      {u"999999999999999999", dflt, dflt, kOk, u"999999999999999999"},
      {u"-999999999999999999", Double{-1e18}, Long{0}, kOk, u"-999999999999999999"},
      {u"5", Double{std::nan("")}, Long{1}, kOk, u"5"},
      // Fractional, infinite and far limits bound the integers exactly.
      {u"10", Double{10.5}, Long{20}, 4, u"10.5-20"},
      {u"11", Double{10.5}, Long{20}, kOk, u"11"},
      {u"-11", Double{-10.5}, Double{-0.5}, 4, u"-10.5--0.5"},
      {u"0", Double{-10.5}, Double{-0.5}, 4, u"-10.5--0.5"},
      {u"-1", Double{-10.5}, Double{-0.5}, kOk, u"-1"},
      {u"-999999999999999999", Double{-INFINITY}, Double{INFINITY}, kOk, u"-999999999999999999"},
      {u"999999999999999999", Double{-5e18}, Double{5e18}, kOk, u"999999999999999999"},
      {u"999999999999999999", Long{0}, Double{1e17}, 4, u"0-1E+17"},
      {u"5", Byte{6}, Byte{9}, 4, u"6-9"},
  };
  for (const LongLongCase& c : cases) check(c);
}

// With both limits omitted, 2e20 fails and twenty nines pass without any event. The range in the
// message is "0-1E+20".
TEST_F(StrLongLong, DefaultLimitsAreZeroAndOneE20) {
  Boolean ok = true;
  EXPECT_EQ(mix->fStr_LongLong(ok, u"200000000000000000000"), u"");
  EXPECT_FALSE(ok);
  EXPECT_EQ(mix->fStr_LongLong(ok, u"99999999999999999999"), u"99999999999999999999");
  EXPECT_TRUE(ok);
  EXPECT_TRUE(ui().events().empty());
  mix->fStr_LongLong(ok, u"-3", Missing{}, Missing{}, true);
  EXPECT_EQ(ui().boxes(), (std::vector<rt::ShownBox>{{kMsgRange + u"0-1E+20", 48, u"-3"}}));
}

// Each locale pair tried here, including no grouping and a non-breaking space, refuses both a
// point and a comma with code 3. Only the message follows the locale, writing 20.5 as "20,5".
TEST_F(StrLongLong, PointsAndCommasFailUnderEveryLocale) {
  const std::pair<char16_t, char16_t> locales[] = {
      {u'.', u','}, {u',', u' '}, {u',', u'.'}, {u'.', 0}, {u',', u'\u00A0'}};
  for (const auto& [decimal, group] : locales) {
    sandbox.setLocale(decimal, group);
    for (const char16_t* text : {u"1,000", u"1.000", u"3,0", u"1.0", u"1,000,000"}) {
      check({text, Missing{}, Missing{}, 3, u""});
    }
  }
  sandbox.setLocale(u',', u' ');
  check({u"21", Long{-10}, Double{20.5}, 4, u"-10-20,5"});
}

// fValueErrorText shows one box with the given caption and no beep for codes 0 to 5, and nothing
// for the other codes tried.
TEST_F(NumberParse, ValueErrorTextShowsOneBoxOrNothingAndNeverBeeps) {
  struct Case {
    Integer code;
    std::optional<String> prompt;
  };
  const Case cases[] = {
      {0, kMsgEmpty},           {1, kMsgNotNumber},
      {2, kMsgLastChar},        {3, kMsgNotInteger},
      {4, kMsgRange + u"3-40"}, {5, u"Maximum 40 karakter hosszú lehet a mező!"},
      {6, std::nullopt},        {7, std::nullopt},
      {-1, std::nullopt},       {32767, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    ui().clear();
    // The second argument is the caption. The third and fourth fill the range for code 4 and the
    // length for code 5.
    mix->fValueErrorText(c.code, u"Cím", u"3", u"40");
    if (c.prompt) {
      EXPECT_EQ(ui().events(), std::vector<Event>{Event::Box});
      EXPECT_EQ(ui().boxes(), (std::vector<rt::ShownBox>{{*c.prompt, 48, u"Cím"}}));
    } else {
      EXPECT_TRUE(ui().events().empty());
    }
  }
  ui().clear();
  // Left out, the limits leave empty spots, which give "-" as the range and a doubled blank in the
  // length text.
  mix->fValueErrorText(4, u"t");
  mix->fValueErrorText(5, u"t");
  sandbox.runtime().raise(2057, u"English");
  mix->fValueErrorText(5, u"t", u"3", u"40");
  mix->fValueErrorText(4, u"t", u"3", u"40");
  EXPECT_EQ(ui().boxes(),
            (std::vector<rt::ShownBox>{{kMsgRange + u"-", 48, u"t"},
                                       {u"Maximum  karakter hosszú lehet a mező!", 48, u"t"},
                                       {u"Max40  char long can be", 48, u"t"},
                                       {u"Out of min./max. range :3-40", 48, u"t"}}));
}

// Accepted values run from -2147483647 to 2147483647 inclusive, fractions within included, so
// 2147483646.75 passes while 2147483647.5 and -2147483647.5 do not. NaN and both infinities are
// refused.
TEST_F(NumberParse, IsInLongRangeExcludesTheMostNegativeLong) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::pair<Double, bool> cases[] = {
      {2147483647.0, true},  {2147483648.0, false}, {-2147483647.0, true}, {-2147483648.0, false},
      {0.0, true},           {-0.0, true},          {2147483647.5, false}, {-2147483647.5, false},
      {2147483646.75, true}, {nan, false},          {-nan, false},         {inf, false},
      {-inf, false},         {1e300, false},        {-1e300, false}};
  for (const auto& [dx, expected] : cases) {
    EXPECT_EQ(mix->fbIsInLongRange(dx), expected) << dx;
  }
}

// fstrGetCurrentDecimal returns the locale's decimal separator. fstrUseDotDecimal turns only its
// first occurrence into a point, so "1,2,3" gives "1.2,3". Every other character is left alone,
// including a point or comma that is not the separator. Under a point locale nothing changes.
TEST_F(NumberParse, DecimalSeparatorAndDotConversion) {
  struct Case {
    char16_t decimal;
    char16_t group;
    const char16_t* separator;
    std::vector<std::pair<const char16_t*, const char16_t*>> conversions;
  };
  const Case cases[] = {
      {u',',
       u' ',
       u",",
       {{u"1,25", u"1.25"},
        {u"1,2,3", u"1.2,3"},
        {u"125", u"125"},
        {u"", u""},
        {u",5", u".5"},
        {u"1.5", u"1.5"}}},
      {u'.',
       u',',
       u".",
       {{u"1,25", u"1,25"}, {u"1.25", u"1.25"}, {u"1,2,3", u"1,2,3"}, {u"", u""}}},
      {u'\u066B', 0, u"\u066B", {{u"1\u066B5\u066B0", u"1.5\u066B0"}, {u"1,5", u"1,5"}}},
  };
  for (const Case& c : cases) {
    sandbox.setLocale(c.decimal, c.group);
    EXPECT_EQ(mix->fstrGetCurrentDecimal(), c.separator);
    for (const auto& [in, out] : c.conversions) EXPECT_EQ(mix->fstrUseDotDecimal(in), out);
  }
}

// fStrTrimChar turns apostrophes, double quotes, semicolons, commas and tabs into blanks, or turns
// commas into points when commaToPoint is set. It then collapses runs of blanks to one and trims
// the ends. So "1,,5" gives "1..5" with the flag and "1 5" without it, and the all-separator text
// leaves a lone "." with the flag.
TEST_F(NumberParse, TrimCharCleansSeparatorsAndBlanks) {
  struct Case {
    const char16_t* text;
    bool commaToPoint;
    const char16_t* expected;
  };
  const Case cases[] = {
      {u"a'b;c", false, u"a b c"},
      {u"1,5", true, u"1.5"},
      {u"1,5", false, u"1 5"},
      {u"   x  ", false, u"x"},
      {u"a   b", false, u"a b"},
      {u"a  \t ;  b", false, u"a b"},
      {u"\t\"12\"\t", false, u"12"},
      {u"1,,5", true, u"1..5"},
      {u"1,,5", false, u"1 5"},
      {u"", false, u""},
      {u"    ", true, u""},
      {u"'\";,\t", false, u""},
      {u"'\";,\t", true, u"."},
      // Only the blank is trimmed; other white space stays.
      {u"a\u00A0\u00A0b", false, u"a\u00A0\u00A0b"},
      {u"\na b\n", false, u"\na b\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mix->fStrTrimChar(c.text, c.commaToPoint), c.expected) << shown(c.text);
  }
}

}  // namespace
}  // namespace ra_riz
