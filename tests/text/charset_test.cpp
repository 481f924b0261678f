/*
 * Checks the Hungarian letter conversions of clsHunCharConv and clsMix::fsDos2Win against a letter
 * table and glibc's iconv, and checks CodePage, the byte-to-character page these conversions read
 * and write through. Most tests build their input from byte codes through the default page, run a
 * conversion, and read the output back as codes, so each comparison is byte against byte.
 * CharsetTest installs a default CodePage for every test and restores the earlier one in its
 * destructor. A test that installs yet another page must therefore put back what it replaced
 * before the fixture ends. The CodePage tests at the end build their pages directly and use no
 * fixture.
 */
#include "ra_riz/text/charset.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <array>
#include <optional>
#include <vector>

#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/model/error.h"
#include "ra_riz/model/utf.h"
#include "ra_riz/services/code_page.h"
#include "ra_riz/services/services.h"
#include "ra_riz/testing/sandbox.h"
#include "tests/support/error_of.h"

namespace ra_riz {
namespace {

// The letter table as published: á Á é É ó Ó ö Ö ő Ő ú Ú ü Ü ű Ű í Í, by CWI, 850,
// 852 and 1250; 0 where the set lacks the letter.
constexpr int kTable[18][4] = {
    {160, 160, 160, 225}, {143, 181, 181, 193}, {130, 130, 130, 233}, {144, 144, 144, 201},
    {162, 162, 162, 243}, {149, 224, 224, 211}, {148, 148, 148, 246}, {153, 153, 153, 214},
    {147, 0, 139, 245},   {167, 0, 138, 213},   {163, 163, 163, 250}, {151, 233, 233, 218},
    {129, 129, 129, 252}, {154, 154, 154, 220}, {150, 0, 251, 251},   {152, 0, 235, 219},
    {161, 161, 161, 237}, {141, 214, 214, 205},
};
// kTable is indexed by these values as its columns, so their order must match the columns and each
// value must lie in 0 to 3.
constexpr kvCHAR_SET kSets[] = {DOS_CWI, DOS_IBM_850, DOS_IBM_852, WIN_1250_CE};

// Pins the default Windows-1250 page for the test and puts back what was there.
class CharsetTest : public ::testing::Test {
 protected:
  // install returns the page it replaces, which is kept for the destructor.
  CharsetTest() : previous_(platform::install(std::make_shared<const CodePage>())) {}
  ~CharsetTest() override { platform::install(previous_); }

  // Reads the codes through a freshly built default page rather than the installed one, so the
  // characters stay the same whatever page a test installs.
  static String chars(const std::vector<int>& codes) {
    const CodePage page;
    String s;
    for (int c : codes) s += page.toChar(static_cast<Byte>(c));
    return s;
  }
  // The 256 characters in code order, so the index of each character is its code.
  static String allBytes() {
    std::vector<int> codes;
    for (int c = 0; c < 256; ++c) codes.push_back(c);
    return chars(codes);
  }

  testing::Sandbox sandbox_;

 private:
  std::shared_ptr<const CodePage> previous_;
};

// What a converter from `from` to `to` must make of one code, straight from the table.
int expectedCode(int code, kvCHAR_SET from, kvCHAR_SET to) {
  // A zero in the source column means the set lacks the letter, and a zero in the target column
  // leaves the code unchanged. For example, from 852 to CWI, 139 matches the ő row and gives 147.
  // From CWI to 850, 147 stays 147 because 850 has no ő.
  for (const auto& letter : kTable) {
    if (letter[from] != 0 && letter[from] == code && letter[to] != 0) return letter[to];
  }
  return code;
}

TEST_F(CharsetTest, NewConverterReturnsTextUnchanged) {
  const auto conv = clsHunCharConv::create();
  // A converter with neither set written passes everything through, including characters beyond
  // the page and a surrogate pair.
  const String text = allBytes() + u"\u0416\u4E2D\U0001F600";
  EXPECT_EQ(conv->sConvertText(text), text);
}

TEST_F(CharsetTest, EveryPairOfSetsMapsEveryCodeAsTheLetterTableSays) {
  const CodePage page;
  for (const auto from : kSets) {
    for (const auto to : kSets) {
      SCOPED_TRACE(::testing::Message() << "from " << from << " to " << to);
      const auto conv = clsHunCharConv::create();
      // The sets are copied into mutable locals before going to the setters, as everywhere in this
      // file.
      auto f = from;
      auto t = to;
      conv->eCHAR_SET_FROM(f);
      conv->eCHAR_SET_TO(t);
      const String input = allBytes();
      const String output = conv->sConvertText(input);
      // One output unit per input unit, so output[code] lines up with the byte it came from.
      ASSERT_EQ(output.size(), 256u);
      for (int code = 0; code < 256; ++code) {
        EXPECT_EQ(page.toCode(output[code]), expectedCode(code, from, to)) << "code " << code;
      }
    }
  }
}

// A nullopt set means that setter is never called for the case.
struct ConversionCase {
  const char* name;
  std::optional<kvCHAR_SET> from;
  std::optional<kvCHAR_SET> to;
  std::vector<int> in;
  std::vector<int> out;
};

TEST_F(CharsetTest, NamedConversions) {
  // In the CWI-to-852 case only 143, 147 and 141 change, to 181, 139 and 214, because the other
  // letters share a code in both sets. When only the source is written the target acts as 1250:
  // CWI 143 and 147 become 193 and 245.
  const ConversionCase cases[] = {
      {"852 to 1250", DOS_IBM_852, WIN_1250_CE, {160, 181, 139, 138, 65}, {225, 193, 245, 213, 65}},
      {"850 to 1250", DOS_IBM_850, WIN_1250_CE, {163, 233}, {250, 218}},
      {"1250 to 850 keeps o double acute", WIN_1250_CE, DOS_IBM_850, {245, 213}, {245, 213}},
      {"CWI to 852 maps only differing codes",
       DOS_CWI,
       DOS_IBM_852,
       {160, 130, 144, 162, 148, 153, 163, 129, 154, 161, 143, 147, 141},
       {160, 130, 144, 162, 148, 153, 163, 129, 154, 161, 181, 139, 214}},
      {"same set both ways", DOS_IBM_852, DOS_IBM_852, {160, 181, 139}, {160, 181, 139}},
      {"only the source written pairs it with 1250", DOS_CWI, std::nullopt, {143, 147}, {193, 245}},
      {"only the target written pairs it with 852", std::nullopt, DOS_CWI, {181, 139}, {143, 147}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto conv = clsHunCharConv::create();
    if (c.from) {
      auto v = *c.from;
      conv->eCHAR_SET_FROM(v);
    }
    if (c.to) {
      auto v = *c.to;
      conv->eCHAR_SET_TO(v);
    }
    const String input = chars(c.in);
    EXPECT_EQ(conv->sConvertText(input), chars(c.out));
    // The conversion returns a new string and leaves its input as it was.
    EXPECT_EQ(input, chars(c.in));
  }
}

TEST_F(CharsetTest, RewritingASetReplacesTheWholeMap) {
  const auto conv = clsHunCharConv::create();
  auto from = DOS_IBM_852;
  auto to = WIN_1250_CE;
  conv->eCHAR_SET_FROM(from);
  conv->eCHAR_SET_TO(to);
  auto same = DOS_IBM_852;
  // Setting the target to 852 while the source is 852 gives the identity, so each write rebuilds
  // the map from the stored pair instead of stacking on the old map.
  conv->eCHAR_SET_TO(same);
  const String text = allBytes();
  EXPECT_EQ(conv->sConvertText(text), text);
}

TEST_F(CharsetTest, OutOfRangeWritesRaiseError5AndChangeNothing) {
  const auto conv = clsHunCharConv::create();
  auto from = DOS_CWI;
  conv->eCHAR_SET_FROM(from);
  const String input = chars({143, 181});
  const String before = conv->sConvertText(input);
  // With only the source written the target is 1250, so CWI 143 becomes 193. 181 is not in the CWI
  // column, so it passes unchanged.
  ASSERT_EQ(before, chars({193, 181}));

  // 4 is one past the last set; -1 and 1000 lie further out on either side.
  for (const Long bad : {4, -1, 1000}) {
    SCOPED_TRACE(bad);
    auto value = static_cast<kvCHAR_SET>(bad);
    for (const bool source : {true, false}) {
      try {
        source ? conv->eCHAR_SET_FROM(value) : conv->eCHAR_SET_TO(value);
        ADD_FAILURE() << "no error";
      } catch (const Error& e) {
        EXPECT_EQ(e.number(), 5);
        EXPECT_FALSE(e.description().empty());
      }
      // After each rejected write the conversion still gives what it gave before.
      EXPECT_EQ(conv->sConvertText(input), before);
    }
  }
  // The stored pair is still CWI to 1250: rebuilding keeps mapping CWI codes.
  auto to = WIN_1250_CE;
  conv->eCHAR_SET_TO(to);
  EXPECT_EQ(conv->sConvertText(input), before);
}

// The codes come in kTable row order with bounds 0 to 17. An unknown set gives 18 zeros with the
// same bounds rather than the error 5 that the setters raise.
TEST_F(CharsetTest, Codes4CharSetGivesTheColumnOrZeros) {
  const auto conv = clsHunCharConv::create();
  const std::vector<Integer> k852 = {160, 181, 130, 144, 162, 224, 148, 153, 139,
                                     138, 163, 233, 129, 154, 251, 235, 161, 214};
  auto set852 = DOS_IBM_852;
  const auto codes852 = conv->iCodes4CharSet(set852);
  EXPECT_EQ(codes852.lbound(), 0);
  EXPECT_EQ(codes852.ubound(), 17);
  EXPECT_EQ(codes852.items(), k852);

  for (const auto set : kSets) {
    const auto codes = conv->iCodes4CharSet(set);
    ASSERT_EQ(codes.lbound(), 0);
    ASSERT_EQ(codes.ubound(), 17);
    for (Long i = 0; i < 18; ++i) EXPECT_EQ(codes(i), kTable[i][set]) << set << " letter " << i;
  }
  for (const Long bad : {4, -1}) {
    const auto codes = conv->iCodes4CharSet(static_cast<kvCHAR_SET>(bad));
    EXPECT_EQ(codes.lbound(), 0);
    EXPECT_EQ(codes.ubound(), 17);
    EXPECT_EQ(codes.items(), std::vector<Integer>(18, 0)) << bad;
  }
}

// The published DOS-to-Windows table; every other code stays.
int dos2WinExpected(int code) {
  // Both DOS codes of a letter map to the same Windows code, so 143 and 181 both give 193. Byte 10
  // becomes 32, which is why CR LF turns into CR and a space.
  static const std::vector<std::pair<std::vector<int>, int>> table = {
      {{10}, 32},   {{160}, 225},      {{143, 181}, 193}, {{130}, 233},      {{144}, 201},
      {{161}, 237}, {{141, 214}, 205}, {{162}, 243},      {{149, 224}, 211}, {{148}, 246},
      {{153}, 214}, {{139, 147}, 245}, {{138, 167}, 213}, {{163}, 250},      {{151, 233}, 218},
      {{129}, 252}, {{154}, 220},      {{150, 251}, 251}, {{152, 235}, 219},
  };
  for (const auto& [codes, result] : table) {
    for (int c : codes) {
      if (c == code) return result;
    }
  }
  return code;
}

TEST_F(CharsetTest, Dos2WinMapsEveryCodeByItsTable) {
  const auto mix = clsMix::create();
  const CodePage page;
  const String output = mix->fsDos2Win(allBytes());
  ASSERT_EQ(output.size(), 256u);
  for (int code = 0; code < 256; ++code) {
    EXPECT_EQ(page.toCode(output[code]), dos2WinExpected(code)) << "code " << code;
  }
  EXPECT_EQ(mix->fsDos2Win(u"a\r\nb"), u"a\r b");
  EXPECT_EQ(mix->fsDos2Win(chars({143, 181, 141, 214})), u"ÁÁÍÍ");
  EXPECT_EQ(mix->fsDos2Win(u""), u"");
}

TEST_F(CharsetTest, Dos2WinConvertsALongTextInFull) {
  const auto mix = clsMix::create();
  // 'L' stays, 181 gives Á, 10 gives a space, 139 gives ő, 235 gives Ű, 13 stays and 'z' stays.
  // Each code maps to one unit, so cutting both strings at 40000 (5715 × 7 = 40005) keeps them
  // aligned.
  const String pattern = chars({'L', 181, 10, 139, 235, 13, 'z'});
  String input;
  String expected;
  const String expectedPattern = u"LÁ őŰ\rz";
  while (input.size() < 40000) {
    input += pattern;
    expected += expectedPattern;
  }
  input.resize(40000);
  expected.resize(40000);
  EXPECT_EQ(mix->fsDos2Win(input), expected);
}

TEST_F(CharsetTest, CharactersOutsideThePagePassThrough) {
  const auto mix = clsMix::create();
  const auto conv = clsHunCharConv::create();
  auto from = DOS_IBM_852;
  conv->eCHAR_SET_FROM(from);
  // Characters the page lacks, a surrogate pair and a lone surrogate all pass unchanged, with no
  // '?' put in their place.
  const String outside = u"\u0416\u4E2D\U0001F600\uFFFD";
  const String mixed = outside + chars({181}) + u"\xD800" + chars({139});
  const String expected = outside + u"Á" + u"\xD800" + u"ő";
  EXPECT_EQ(conv->sConvertText(mixed), expected);
  EXPECT_EQ(mix->fsDos2Win(mixed), expected);
  EXPECT_EQ(conv->sConvertText(outside).find(u'?'), String::npos);
}

TEST_F(CharsetTest, AnotherUserPageIsUsedBothWays) {
  // With 852 as the user's page the characters of 852 codes are read and written.
  const auto previous =
      platform::install(std::make_shared<const CodePage>(CodePage::fromIconv("CP852")));
  const auto conv = clsHunCharConv::create();
  auto from = DOS_IBM_852;
  auto to = DOS_CWI;
  conv->eCHAR_SET_FROM(from);
  conv->eCHAR_SET_TO(to);
  // 852 Á (181) becomes CWI 143, read back as the character 852 gives that code.
  const String out = conv->sConvertText(u"Áx");
  // Put back straight after the conversion, so the lines that follow and the fixture's destructor
  // see the default page again.
  platform::install(previous);
  const auto cp852 = CodePage::fromIconv("CP852");
  EXPECT_EQ(out, String(1, cp852.toChar(143)) + u"x");
  EXPECT_NE(out[0], u'Á');
}

TEST(CodePage, EveryByteRoundTrips) {
  // ISO646-CN puts the yen sign at 0x24, where its undefined 0xA5 would read.
  const CodePage pages[] = {CodePage(), CodePage::fromIconv("CP852"), CodePage::fromIconv("CP850"),
                            CodePage::fromIconv("ISO646-CN")};
  for (const auto& page : pages) {
    for (int code = 0; code < 256; ++code) {
      // toChar must give a different character for every byte, undefined bytes included, or toCode
      // could not recover the byte.
      const auto c = page.toChar(static_cast<Byte>(code));
      EXPECT_EQ(page.toCode(c), code) << "code " << code;
    }
  }
}

TEST(CodePage, UndefinedBytesGiveWayToDefinedOnes) {
  const auto cn = CodePage::fromIconv("ISO646-CN");
  EXPECT_EQ(cn.toChar(0x24), u'\u00A5');
  EXPECT_EQ(cn.toCode(u'\u00A5'), 0x24);
  // 0xA5 is undefined here and its own number is already taken by 0x24, so it reads as U+F7A5. The
  // undefined 0xA4 keeps U+00A4 because nothing else holds that character.
  EXPECT_EQ(cn.toChar(0xA5), u'\uF7A5');
  EXPECT_EQ(cn.toChar(0xA4), u'\u00A4');  // free: still the byte's own number
}

TEST(CodePage, RefusesATableWithTwoBytesOnOneCharacter) {
  CodePage::Table table{};
  for (int code = 0; code < 256; ++code) table[code] = static_cast<char16_t>(code);
  // The identity table is accepted, but putting 0xA5 on '$', which 0x24 already holds, raises
  // kInvalidProcedureCall.
  EXPECT_EQ(errorOf([&] { CodePage{table}; }), 0);
  table[0xA5] = u'$';
  EXPECT_EQ(errorOf([&] { CodePage{table}; }), err::kInvalidProcedureCall);
}

TEST(CodePage, KnowsItsLettersAndNothingElse) {
  const CodePage win;
  EXPECT_EQ(win.toChar(245), u'ő');
  EXPECT_EQ(win.toChar(213), u'Ő');
  EXPECT_EQ(win.toChar(0x81), u'\x81');  // undefined in 1250: the C1 control
  EXPECT_EQ(win.toChar(0x80), u'\u20AC');
  EXPECT_EQ(win.toCode(u'ű'), 251);
  EXPECT_EQ(win.toCode(u'\0'), 0);
  EXPECT_EQ(win.toCode(u'\u0416'), std::nullopt);
  // Latin-1 õ has code point 245, but the 1250 page holds no such character, so there is no code.
  EXPECT_EQ(win.toCode(u'õ'), std::nullopt);  // Latin-1 245 is not 1250 245

  const auto cp852 = CodePage::fromIconv("CP852");
  EXPECT_EQ(cp852.toChar(160), u'á');
  EXPECT_EQ(cp852.toChar(181), u'Á');
  EXPECT_EQ(cp852.toChar(139), u'ő');
  EXPECT_EQ(cp852.toChar(138), u'Ő');
  EXPECT_EQ(cp852.toChar(65), u'A');
  EXPECT_EQ(cp852.toCode(u'ű'), 251);
  EXPECT_EQ(cp852.toCode(u'\u4E2D'), std::nullopt);

  // 1258 holds base letters back for a following combining mark.
  const auto cp1258 = CodePage::fromIconv("CP1258");
  EXPECT_EQ(cp1258.toChar(0xC3), u'\u0102');
  EXPECT_EQ(cp1258.toChar(0xE3), u'\u0103');
  EXPECT_EQ(cp1258.toChar('a'), u'a');
}

TEST(CodePage, RefusesUnknownAndMultiByteEncodings) {
  // Both names iconv does not know and multi-byte encodings raise error 5.
  for (const char* name : {"NO-SUCH-PAGE", "UTF-8", "UTF-16", "SHIFT_JIS"}) {
    try {
      (void)CodePage::fromIconv(name);
      ADD_FAILURE() << name << " accepted";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), 5) << name;
    }
  }
}

TEST(CodePage, NamesAPageByNumberOrByIconvName) {
  const struct {
    const char* page;
    const char* iconvName;
  } cases[] = {{"852", "CP852"},
               {"1250", "CP1250"},
               {"CWI", "CWI"},
               {"cwi", "cwi"},
               {"ISO-8859-2", "ISO-8859-2"},
               {"UTF-8", "UTF-8"},
               {"", ""},
               {"852x", "852x"}};
  // Only all-digit names get the "CP" prefix. Every other name, the empty one and "852x" included,
  // passes through unchanged.
  for (const auto& c : cases) EXPECT_EQ(CodePage::iconvName(c.page), c.iconvName) << c.page;
}

TEST(CodePage, ByteConversionSaysWhichBytesHaveNoCounterpart) {
  // 852 to 1250: letters move, the degree sign moves, box lines have none.
  const ByteConversion toWindows = byteConversion("852", "1250");
  EXPECT_EQ(toWindows[0xA0], "\xE1");  // á
  EXPECT_EQ(toWindows[0xF8], "\xB0");  // the degree sign
  EXPECT_EQ(toWindows['A'], "A");
  EXPECT_EQ(toWindows[0xC9], std::nullopt);  // a box corner
  // 1250 leaves 0x81 undefined: no character, where a CodePage reads a C1 control.
  const ByteConversion windowsToUtf8 = byteConversion("1250", "UTF-8");
  EXPECT_EQ(windowsToUtf8[0x81], std::nullopt);
  EXPECT_EQ(CodePage::fromIconv("CP1250").toChar(0x81), u'\u0081');
  // A UTF-8 target gives multi-byte entries: ű is two bytes.
  EXPECT_EQ(windowsToUtf8[0xFB], "\xC5\xB1");  // ű
  // Every byte that converts agrees with the page the library reads the source as.
  const CodePage cwi = CodePage::fromIconv("CWI");
  const ByteConversion cwiToUtf8 = byteConversion("CWI", "UTF-8");
  for (int b = 0; b < 256; ++b) {
    if (cwiToUtf8[b]) {
      EXPECT_EQ(*cwiToUtf8[b], toUtf8(String(1, cwi.toChar(static_cast<Byte>(b))))) << b;
    }
  }
  // An unknown page name raises an error here too, tested as kInvalidProcedureCall rather than as
  // 5.
  EXPECT_EQ(errorOf([] { (void)byteConversion("NO-SUCH-PAGE", "UTF-8"); }),
            err::kInvalidProcedureCall);
}

// One byte through glibc's iconv; nullopt when it has no counterpart.
std::optional<int> iconvByte(const char* from, const char* to, int code) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  char in = static_cast<char>(code);
  char out[4] = {};
  char* inPtr = &in;
  char* outPtr = out;
  std::size_t inLeft = 1;
  std::size_t outLeft = sizeof out;
  const std::size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (done == static_cast<std::size_t>(-1) || sizeof out - outLeft != 1) return std::nullopt;
  return static_cast<unsigned char>(out[0]);
}

TEST_F(CharsetTest, HungarianLettersAgreeWithIconv) {
  const CodePage page;
  const struct {
    kvCHAR_SET set;
    const char* iconvName;
  } sources[] = {{DOS_IBM_852, "CP852"}, {DOS_IBM_850, "CP850"}};
  for (const auto& source : sources) {
    const auto conv = clsHunCharConv::create();
    auto from = source.set;
    auto to = WIN_1250_CE;
    conv->eCHAR_SET_FROM(from);
    conv->eCHAR_SET_TO(to);
    const auto mix = clsMix::create();
    int compared = 0;
    for (int letter = 0; letter < 18; ++letter) {
      // Letters missing from the source set are skipped: 852 has all 18, while 850 has zeros in
      // four rows, which leaves 14.
      const int code = kTable[letter][source.set];
      if (code == 0) continue;
      SCOPED_TRACE(::testing::Message() << source.iconvName << " letter " << letter);
      const auto reference = iconvByte(source.iconvName, "CP1250", code);
      // ASSERT, because without a reference byte there is nothing to compare against.
      ASSERT_TRUE(reference.has_value());
      EXPECT_EQ(page.toCode(conv->sConvertText(chars({code}))[0]), *reference);
      // fsDos2Win is checked only with codes from the 852 column.
      if (source.set == DOS_IBM_852) {
        EXPECT_EQ(page.toCode(mix->fsDos2Win(chars({code}))[0]), *reference);
      }
      ++compared;
    }
    EXPECT_EQ(compared, source.set == DOS_IBM_852 ? 18 : 14);
  }
}

}  // namespace
}  // namespace ra_riz
