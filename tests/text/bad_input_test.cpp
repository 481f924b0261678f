// No text, however long or strange, makes a parser throw or crash: every failure
// comes back as a failure code with the neutral result.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/testing/sandbox.h"
#include "ra_riz/text/number_parse.h"

namespace ra_riz {
namespace {

namespace rt = ra_riz::testing;
using Event = rt::RecordingUserInterface::Event;

// ASCII digits only, so Arabic-Indic or fullwidth digits count as non-digits.
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Digits, an optional fraction with no trailing zero, a minus only before a
// non-zero value, no leading zero.
bool isCanonicalDecimal(const String& text) {
  // Trace for "-12.5": i starts at 1, the digit loop stops at 3, integerDigits is 2 and the first
  // digit is '1'. Then '.' is not last, the last unit '5' is not zero and every fraction unit is a
  // digit, so the text passes. "007" fails the leading-zero test and "1.50" the trailing-zero
  // test.
  std::size_t i = text.starts_with(u'-') ? 1 : 0;
  const std::size_t start = i;
  while (i < text.size() && isDigit(text[i])) ++i;
  const std::size_t integerDigits = i - start;
  if (integerDigits == 0 || (integerDigits > 1 && text[start] == u'0')) return false;
  if (i < text.size()) {
    if (text[i] != u'.' || i + 1 == text.size() || text.back() == u'0') return false;
    for (++i; i < text.size(); ++i) {
      if (!isDigit(text[i])) return false;
    }
  }
  // "-0" passes every structural test, so it is rejected only here; "-0.5" stays accepted.
  return text != u"-0";
}

class BadInput : public ::testing::Test {
 protected:
  // Every parser, with and without messages, on one text.
  void expectWellBehaved(const String& text) {
    // The parsers' failure messages. A box that is shown must carry one of these or the range
    // message of the parser that raised it.
    const std::set<String> parseMessages = {
        u"Nem lehet üresen hagyni a mezőt!", u"Hibás karakterek! Számot kell megadni!",
        u"Hibás az utolsó karakter! Számot kell megadni!", u"Egész számot kell megadni!"};
    const String longRange = u"Min/max. tartományon kivüli érték:-1000-1000";
    const String longLongRange = u"Min/max. tartományon kivüli érték:0-1E+20";
    const String byteRange = u"Min/max. tartományon kivüli érték:0-255";
    auto& ui = sandbox.ui();

    // Each parser runs once silently and once showing messages, and ui is cleared before each
    // call, so the recorded events belong to that call alone.
    for (const bool show : {false, true}) {
      ui.clear();
      // The starting values differ from what a failure must give, so a parser that leaves its
      // outputs untouched is caught.
      Boolean ok = true;
      Long value = 1;
      ASSERT_NO_THROW(value = mix->fStr2Long(ok, text, -1000, 1000, show));
      if (ok) {
        // Whatever fStr2Long accepts must end in a digit, whatever characters come before it.
        EXPECT_TRUE(isDigit(text.back()));
        EXPECT_GE(value, -1000);
        EXPECT_LE(value, 1000);
      } else {
        EXPECT_EQ(value, 0);
      }
      checkBox(ok, show, text, {Event::Beep, Event::Box}, parseMessages, longRange);

      ui.clear();
      String result = u"x";
      // Missing{} for both bounds. On success the result must be a canonical decimal string, on
      // failure it must be empty.
      ASSERT_NO_THROW(result = mix->fStr_LongLong(ok, text, Missing{}, Missing{}, show));
      if (ok) {
        EXPECT_TRUE(isCanonicalDecimal(result)) << result.size();
      } else {
        EXPECT_EQ(result, u"");
      }
      // Unlike the other two parsers, fStr_LongLong reports a failure with a box and no beep.
      checkBox(ok, show, text, {Event::Box}, parseMessages, longLongRange);

      ui.clear();
      Byte byte = 77;
      // fbStrToKhV returns its status and writes through byte, so a failure must leave byte at 77.
      ASSERT_NO_THROW(ok = mix->fbStrToKhV(text, byte, show));
      if (!ok) {
        EXPECT_EQ(byte, 77);
      }
      checkBox(ok, show, text, {Event::Beep, Event::Box}, parseMessages, byteRange);
    }
  }

  // A failure shown is one box of a known message with the text as its caption.
  void checkBox(bool ok, bool show, const String& text, const std::vector<Event>& failureEvents,
                const std::set<String>& messages, const String& rangeMessage) {
    auto& ui = sandbox.ui();
    // A call that succeeded, or one run with messages off, must record no events at all.
    if (ok || !show) {
      EXPECT_TRUE(ui.events().empty());
      return;
    }
    EXPECT_EQ(ui.events(), failureEvents);
    const auto boxes = ui.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(messages.contains(boxes[0].prompt) || boxes[0].prompt == rangeMessage);
    // The box style must be exactly 48 and its caption the text that failed.
    EXPECT_EQ(boxes[0].style, 48);
    EXPECT_EQ(boxes[0].title, text);
  }

  rt::Sandbox sandbox;
  std::shared_ptr<clsMix> mix = clsMix::create();
};

std::vector<String> strangeTexts() {
  // The embedded NUL texts are built with an explicit length so the NUL stays part of the string.
  // "\xDC00" and "1" are separate literals because a hex escape would otherwise swallow the
  // following digit.
  std::vector<String> texts = {
      String(u"\0", 1),
      String(u"1\0", 2),
      String(u"1\0002", 3),
      String(u"\0001", 2),
      u"\xD800",
      u"1\xD800",
      u"\xDC00"
      u"1",
      u"12\xDBFF\xDFFF"
      u"3",
      u"\uFEFF1",
      u"\uFFFF9",
      u"1e999999999",
      u"-1e999999999",
      u"1e-999999999",
      u"9e2147483647",
      u"9e-2147483648",
      u"1e99999999999999999999999999",
      u"0e999999999",
      u"1e+",
      u"e5",
      u"E-5",
      u"5e-1",
      u"1.5e1",
      u"0x10",
      u"1_000",
      u"+-1",
      u"-+1",
      u"- 1",
      u"1-",
      u"--",
      u"..1",
      u"1..2",
      u".1",
      u"-.1",
      u",1",
      u"1,2,3",
      u",,,,,,9",
      u"'1'",
      u"\"1\"",
      u";1",
      u"\t1",
      u"1\t2",
      u" ",
      u"   7",
      u"\u00A01",
      u"1\u00A0000",
      u"1\u202F000",
      u"\u0661\u0662",
      u"\uFF11",
      u"\u221E",
      u"NaN",
      u"inf",
      u"-inf",
      u"4294967296",
      u"18446744073709551616",
      u"-9223372036854775809",
      u"79228162514264337593543950336",
      u"-79228162514264337593543950336",
      u"0.00000000000000000000000000001",
      u"99999999999999999999999999999.5",
  };
  // Every separator the library or the locales know, alone and around a digit.
  for (const char16_t sep : {u'.', u',', u';', u'\'', u'"', u'\t', u' ', u'\u00A0', u'\u202F',
                             u'\u066B', u'-', u'+', u'e', u'E'}) {
    // Each separator alone, in front of a digit, between two digits, and repeated 50 times in
    // front of a digit.
    texts.push_back(String(1, sep));
    texts.push_back(String(1, sep) + u"1");
    texts.push_back(u"1" + String(1, sep) + u"1");
    texts.push_back(String(50, sep) + u"1");
  }
  // Very long texts.
  texts.push_back(String(100000, u'9'));
  texts.push_back(String(100000, u'0') + u"1");
  texts.push_back(u"1" + String(100000, u'0'));
  // "0." plus 99997 zeros plus "1" comes to exactly 100000 units.
  texts.push_back(u"0." + String(99997, u'0') + u"1");
  texts.push_back(u"1." + String(99998, u'9'));
  texts.push_back(String(100000, u'x') + u"1");
  texts.push_back(String(99999, u' ') + u"1");
  texts.push_back(u"1e" + String(100000, u'9'));
  texts.push_back(u"1e-" + String(100000, u'9'));
  // Grows by ",000" until it reaches the limit: 1 + 4 × 25000 gives 100001 units.
  String grouped = u"1";
  while (grouped.size() < 100000) grouped += u",000";
  texts.push_back(grouped);
  String stray;
  while (stray.size() < 100000) stray += String(u"\xD800\0x,", 4);
  texts.push_back(stray + u"5");
  return texts;
}

TEST_F(BadInput, StrangeTextsGiveFailureCodesNotErrors) {
  // Three conventions: a dot decimal with comma groups, a comma decimal with space groups, and a
  // comma decimal with no-break space groups.
  for (const auto& [decimal, group] :
       {std::pair{u'.', u','}, std::pair{u',', u' '}, std::pair{u',', u'\u00A0'}}) {
    sandbox.setLocale(decimal, group);
    for (const String& text : strangeTexts()) {
      // The trace shows only the size and the first unit, since a text may be 100000 units long or
      // unprintable.
      SCOPED_TRACE(::testing::Message() << "text of " << text.size() << " units starting with "
                                        << static_cast<unsigned>(text.empty() ? 0 : text[0]));
      expectWellBehaved(text);
      EXPECT_NO_THROW(mix->fStrTrimChar(text, true));
      EXPECT_NO_THROW(mix->fstrUseDotDecimal(text));
      // An ASSERT inside expectWellBehaved returns only from that helper, so the test checks for a
      // fatal failure itself and stops instead of repeating it for every later text.
      if (HasFatalFailure()) return;
    }
  }
}

// A fixed-seed stream of short texts built from the characters parsers care about.
TEST_F(BadInput, RandomTextsGiveFailureCodesNotErrors) {
  // The digits are repeated four times to weight the alphabet toward them, so that enough texts
  // actually parse.
  const std::u16string alphabet =
      u"0123456789012345678901234567890123456789.,;'\"\t  -+eE\u00A0\u202Fx"
      u"\xD800\xDFFF\uFEFF\u0660\uFF10";
  // A fixed seed gives the same 4000 texts on every run, so any failure can be reproduced.
  std::mt19937 generator(20240611);
  int accepted = 0;
  for (int round = 0; round < 4000; ++round) {
    // The second half of the rounds runs under comma-decimal conventions.
    if (round == 2000) sandbox.setLocale(u',', u' ');
    // Lengths range from 0 to 15 units, and about one text in eight gets a trailing NUL.
    String text(generator() % 16, u' ');
    for (auto& c : text) c = alphabet[generator() % alphabet.size()];
    if (generator() % 8 == 0) text.push_back(u'\0');
    SCOPED_TRACE(round);
    expectWellBehaved(text);
    if (HasFatalFailure()) return;
    Boolean ok = false;
    // With bounds of 0 and 0, ok counts only texts that parse and also pass the range check.
    mix->fStr2Long(ok, text, 0, 0, false);
    accepted += ok ? 1 : 0;
  }
  // The stream must reach past the early checks, or it tests nothing.
  EXPECT_GT(accepted, 50);
}

}  // namespace
}  // namespace ra_riz
