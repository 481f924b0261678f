#include <gtest/gtest.h>

#include <string>

#include "ra_riz/model/utf.h"

namespace ra_riz {
namespace {

TEST(Utf, RoundTripsEveryPlane) {
  const struct {
    const char* utf8;
    String utf16;
  } cases[] = {
      {"", u""},
      {"abc", u"abc"},
      {"\x7F", u"\u007F"},
      {"\xC2\x80", u"\u0080"},
      {"\xC3\xA9v", u"\u00E9v"},
      {"\xDF\xBF", u"\u07FF"},
      {"\xE0\xA0\x80", u"\u0800"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xEF\xBF\xBF", u"\uFFFF"},
      {"\xF0\x90\x80\x80", u"\U00010000"},
      {"\xF0\x9D\x84\x9E", u"\U0001D11E"},
      {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {"a\xF0\x9F\x98\x80z", u"a\U0001F600z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(fromUtf8(c.utf8), c.utf16);
    EXPECT_EQ(toUtf8(c.utf16), c.utf8);
  }
  EXPECT_EQ(fromUtf8(std::string("a\0b", 3)), String(u"a\0b", 3));
  EXPECT_EQ(toUtf8(String(u"a\0b", 3)), std::string("a\0b", 3));
}

// Every bad sequence turns into replacement characters; the good text around it survives.
TEST(Utf, InvalidUtf8BecomesReplacementCharacters) {
  const char* cases[] = {
      "\x80",              // lone continuation byte
      "\xBF\x80",          // two of them
      "\xC0\xAF",          // overlong '/'
      "\xE0\x80\xAF",      // overlong, three bytes
      "\xF0\x80\x80\xAF",  // overlong, four bytes
      "\xED\xA0\x80",      // an encoded high surrogate
      "\xED\xBF\xBF",      // an encoded low surrogate
      "\xF4\x90\x80\x80",  // past U+10FFFF
      "\xF8\x88\x80\x80\x80",
      "\xFE",
      "\xFF",
      "\xC3",  // cut short at the end
      "\xE2\x82",
      "\xF0\x9F\x98",
  };
  for (const char* bad : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(bad)));
    const String decoded = fromUtf8(std::string("<") + bad + ">");
    ASSERT_GE(decoded.size(), 3u);
    EXPECT_EQ(decoded.front(), u'<');
    EXPECT_EQ(decoded.back(), u'>');
    for (std::size_t i = 1; i + 1 < decoded.size(); ++i) EXPECT_EQ(decoded[i], u'\uFFFD');
    // And the result is valid text again.
    EXPECT_EQ(fromUtf8(toUtf8(decoded)), decoded);
  }
  // A broken sequence does not swallow the character that follows it.
  EXPECT_EQ(fromUtf8("\xE2\x82"
                     "A"),
            u"\uFFFD\uFFFDA");
  EXPECT_EQ(fromUtf8("\xC3"
                     "\xC3\xA9"),
            u"\uFFFD\u00E9");
}

TEST(Utf, LoneSurrogatesAreWrittenAsReplacement) {
  EXPECT_EQ(toUtf8(u"\xD800"), "\xEF\xBF\xBD");
  EXPECT_EQ(toUtf8(u"a\xDC00"
                   u"b"),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(toUtf8(u"\xDC00\xD800"), "\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(toUtf8(u"\xD800\xD800\xDC00"), "\xEF\xBF\xBD\xF0\x90\x80\x80");
  EXPECT_EQ(toUtf8(u"x\xDBFF"), "x\xEF\xBF\xBD");
}

TEST(Utf, AsciiWidening) {
  EXPECT_EQ(fromAscii("Error 9"), u"Error 9");
  EXPECT_EQ(fromAscii(""), u"");
}

}  // namespace
}  // namespace ra_riz
