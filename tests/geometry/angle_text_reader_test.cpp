// Reading angle text back: what people type, what every angle printer writes, and
// clear failures for everything else.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/model/utf.h"
#include "ra_riz/services/services.h"
#include "ra_riz/testing/sandbox.h"

namespace ra_riz {
namespace {

namespace fail = geometry::angle_text_failure;

constexpr double kPi = 3.14159265358979323846;
constexpr Double kUntouched = 12345.678;

// Each test gets a fresh sandbox and a fresh clsMix; the sandbox is declared first, so it is
// constructed before the clsMix and destroyed after it.
class AngleTextReaderTest : public ::testing::Test {
 protected:
  testing::Sandbox sandbox;
  // Every call in these tests goes through this one object. Its answers depend on the sandbox's
  // locale, language and user interface at the moment of the call.
  std::shared_ptr<clsMix> mix = clsMix::create();

  // The radians, or NaN with the failure code in *code; dRad stays untouched on failure.
  Double read(const String& text, EAngleText kind, bool floored = false, Integer* code = nullptr) {
    // The output is preloaded with the sentinel so that a failed read can be checked to leave it
    // exactly as it was.
    Double rad = kUntouched;
    // The code starts at -1, which is not a failure code, so a call that never writes it cannot
    // pass as kNone.
    Integer failure = -1;
    const bool ok = mix->fbAngleFromText(text, kind, rad, floored, &failure);
    if (code != nullptr) *code = failure;
    // The boolean result and the code must agree: true exactly when the code is kNone.
    EXPECT_EQ(ok, failure == fail::kNone);
    if (!ok) {
      EXPECT_EQ(rad, kUntouched);
      // NaN makes any EXPECT_NEAR or EXPECT_EQ against a real angle fail, so a failed read cannot
      // look right by accident.
      return std::nan("");
    }
    return rad;
  }
};

// A table's text with @ for the degree sign.
String withDegreeSign(const char16_t* text) {
  // Works on a copy and replaces every '@', so the tables can spell the degree sign with a single
  // plain character.
  String s = text;
  for (auto& c : s) {
    if (c == u'@') c = u'\u00B0';
  }
  return s;
}

// Adds the parts, each carrying its own sign. For example, dms(-1, 59, 59.98) = -1 + 0.98333 +
// 0.01666 ≈ -0.0000056 degrees, the floored convention in which only the whole degrees go
// negative.
double dms(double d, double m, double s) { return d + m / 60 + s / 3600; }
// gon(63, 66, 19.77) = 63 + 0.66 + 0.001977 = 63.661977, which is why the decimal row "63.661977"
// expects the same value as the parted row "63g 66c 19.77cc".
double gon(double g, double c, double cc) { return g + c / 100 + cc / 10000; }

TEST_F(AngleTextReaderTest, ReadsWhatPeopleTypeAndWhatThePrintersWrite) {
  struct Case {
    EAngleText kind;
    bool floored;
    const char16_t* text;
    // A negative angle is written as the negated positive one, as in -oneRadian, never as negative
    // parts.
    double units;  // degrees, or gon for eatGon
  };
  // One radian rounded to hundredths of a second, 57.2957806 degrees; packed as
  // degrees.minutes-seconds it is 57.174481.
  const double oneRadian = dms(57, 17, 44.81);
  // In the floored rows the whole degrees are rounded down and the parts are added back. For
  // example, "-58° 42' 15.19"" gives -58 + 0.7 + 0.0042194 = -57.2957806, and packed "-57.578481"
  // floors to -58 with 42' 15.19" left over, so both equal -oneRadian.
  const Case cases[] = {
      {eatDms, false, u"57@ 17' 44.81\"", oneRadian},
      {eatDms, false, u"57 17 44.81", oneRadian},
      {eatDms, false, u"57@17'44.81\"", oneRadian},
      {eatDms, false, u"57@17'44.81", oneRadian},
      {eatDms, false, u"   57@  17' 44.81''", oneRadian},
      {eatDms, false, u"57d 17\u2032 44.81\u2033", oneRadian},
      {eatDms, false, u"57 @ 17 ' 44.81 \"", oneRadian},
      {eatDms, false, u"\t57 17 44.81\u00A0", oneRadian},
      {eatDms, false, u"-0@ 30' 00.00\"", -0.5},
      {eatDms, false, u"- 57@ 17' 44.81\"", -oneRadian},
      {eatDms, false, u"\u22121 30", -1.5},
      {eatDms, false, u"+1@", 1},
      {eatDms, false, u"57.5", 57.5},
      {eatDms, false, u"57.", 57},
      {eatDms, false, u".5", 0.5},
      {eatDms, false, u"57 30", 57.5},
      {eatDms, false, u"57@ 30.5'", dms(57, 30.5, 0)},
      {eatDms, false, u"30'", 0.5},
      {eatDms, false, u"57@ 44.81\"", dms(57, 0, 44.81)},
      {eatDms, false, u"0.5\"", dms(0, 0, 0.5)},
      {eatDms, false, u"00057@ 07' 09\"", dms(57, 7, 9)},
      {eatDms, false, u"59' 59.999\"", dms(0, 59, 59.999)},
      // fvRadFok's own text: whole degrees floored, parts adding.
      {eatDms, true, u"-58@ 42' 15.19\"", -oneRadian},
      {eatDms, true, u"-1@ 59' 59.98\"", dms(-1, 59, 59.98)},
      {eatDms, true, u"-360@ 00' 00.00\"", -360},
      {eatDms, true, u"57@ 17' 44.81\"", oneRadian},
      {eatDms, true, u"-57.5", -57.5},
      {eatDms, true, u"-0.5", -0.5},
      {eatGon, false, u"63g 66c 19.77cc", gon(63, 66, 19.77)},
      {eatGon, false, u"   63g  66c 19.77cc", gon(63, 66, 19.77)},
      {eatGon, false, u"-1g  2c   3.46cc", -gon(1, 2, 3.46)},
      {eatGon, false, u"0g 50c 00.00cc", 0.5},
      {eatGon, false, u"63 66 19.77", gon(63, 66, 19.77)},
      {eatGon, false, u"63.661977", 63.661977},
      {eatGon, false, u"-63.661977", -63.661977},
      {eatGon, false, u"50c", 0.5},
      {eatGon, false, u"19.77cc", gon(0, 0, 19.77)},
      {eatGon, true, u"-64g 33c 80.23cc", -gon(63, 66, 19.77)},
      {eatPacked, false, u"57.174481", oneRadian},
      {eatPacked, false, u" 57.174481 ", oneRadian},
      {eatPacked, false, u"-57.174481", -oneRadian},
      {eatPacked, false, u"57.1", dms(57, 10, 0)},
      {eatPacked, false, u"57", 57},
      {eatPacked, false, u"0.0001", dms(0, 0, 1)},
      {eatPacked, false, u"5E-05", dms(0, 0, 0.5)},
      {eatPacked, false, u"5.7174481e1", oneRadian},
      {eatPacked, false, u"57.17448100", oneRadian},
      {eatPacked, true, u"-57.578481", -oneRadian},
      {eatPacked, true, u"-0.404001", dms(-1, 59, 59.99)},
      {eatPacked, true, u"-57", -57},
      {eatPacked, true, u"57.174481", oneRadian},
  };
  for (const auto& c : cases) {
    const String text = withDegreeSign(c.text);
    SCOPED_TRACE(::testing::Message()
                 << toUtf8(text) << " kind " << c.kind << " floored " << c.floored);
    // Degrees and packed text share 180 per half turn; gon uses 200.
    const double perHalfTurn = c.kind == eatGon ? 200 : 180;
    // The tolerance is absolute and about one ulp near π, so the parsing must lose almost nothing.
    EXPECT_NEAR(read(text, c.kind, c.floored), c.units / perHalfTurn * kPi, 1e-15);
  }
}

TEST_F(AngleTextReaderTest, DecimalUnitsReadExactlyAsTheUnitConversions) {
  // A fixed seed makes the 3000 texts the same on every run.
  std::mt19937_64 gen(20240612);
  std::uniform_real_distribution<double> wide(-2000.0, 2000.0);
  std::uniform_int_distribution<int> decimals(0, 12);
  for (int i = 0; i < 3000; ++i) {
    char buffer[64];
    // Between 0 and 12 decimals, so whole numbers with no point are covered as well.
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals(gen), wide(gen));
    // The expected value is taken from the printed text rather than from the random draw, so both
    // sides start from the same double.
    const double value = std::strtod(buffer, nullptr);
    SCOPED_TRACE(buffer);
    const String text = fromAscii(buffer);
    // EXPECT_EQ, not EXPECT_NEAR: a plain decimal number must convert exactly as fFokRad and
    // f400Rad convert it.
    EXPECT_EQ(read(text, eatDms), mix->fFokRad(value));
    EXPECT_EQ(read(text, eatGon), mix->f400Rad(value));
    // A lone decimal number has no parts, so the floored convention cannot change it.
    EXPECT_EQ(read(text, eatDms, true), mix->fFokRad(value));
  }
  // Zero parts change nothing: a quarter turn is the thread's PI/2 to the last bit.
  EXPECT_EQ(read(withDegreeSign(u"90@ 00' 00.00\""), eatDms), kPi / 2);
  EXPECT_EQ(read(u"100g 00c 00.00cc", eatGon), kPi / 2);
  EXPECT_EQ(read(u"90.000000", eatPacked), kPi / 2);
  // Packed text with no fraction is whole degrees, with zero minutes and seconds.
  EXPECT_EQ(read(u"57", eatPacked), mix->fFokRad(57));
  // Zero is +0 whatever its sign.
  EXPECT_FALSE(std::signbit(read(u"-0", eatDms)));
  EXPECT_FALSE(std::signbit(read(u"-0.000000", eatPacked, true)));
}

TEST_F(AngleTextReaderTest, ReadsTheUsersDecimalSeparatorAndThePoint) {
  // Comma as the decimal separator and point as the group separator.
  sandbox.setLocale(u',', u'.');
  const double oneRadian = dms(57, 17, 44.81) / 180 * kPi;
  EXPECT_NEAR(read(withDegreeSign(u"57@ 17' 44,81\""), eatDms), oneRadian, 1e-15);
  EXPECT_NEAR(read(withDegreeSign(u"57@ 17' 44.81\""), eatDms), oneRadian, 1e-15);
  EXPECT_NEAR(read(u"57,174481", eatPacked), oneRadian, 1e-15);
  EXPECT_NEAR(read(u"63g 66c 19,77cc", eatGon), gon(63, 66, 19.77) / 200 * kPi, 1e-15);
  // The group separator groups nothing here: "1.5" is one and a half.
  EXPECT_EQ(read(u"1.5", eatDms), mix->fFokRad(1.5));
  EXPECT_EQ(read(u"1,5", eatDms), mix->fFokRad(1.5));
  Integer code = 0;
  // Mixing both separators in one number is not read as grouping; it fails.
  read(u"1,5.2", eatDms, false, &code);
  EXPECT_EQ(code, fail::kNotAnAngle);

  // With the separators swapped, the comma is neither the decimal separator nor accepted, so "1,5"
  // fails.
  sandbox.setLocale(u'.', u',');
  read(u"1,5", eatDms, false, &code);
  EXPECT_EQ(code, fail::kNotAnAngle);
}

TEST_F(AngleTextReaderTest, TextThatIsNoAngleFailsWithItsCode) {
  struct Case {
    EAngleText kind;
    bool floored;
    String text;
    Integer code;
  };
  // A one followed by 400 zeros, beyond the largest finite Double, so it must fail as kNotFinite
  // rather than read as infinity.
  const String tooBig = u"1" + String(400, u'0');
  // Points worth noticing: an exponent is accepted only in packed text, and the kind is checked
  // before the text, so an unknown kind with empty text reports kUnknownKind. In packed floored
  // "-0.000001" the floor is -1 and the remainder 0.999999 gives 99 minutes, which is why it fails
  // on range.
  const Case cases[] = {
      {eatDms, false, u"", fail::kEmpty},
      {eatDms, false, u"  \t ", fail::kEmpty},
      {eatPacked, false, u"", fail::kEmpty},
      {eatGon, false, u"\u00A0", fail::kEmpty},
      {eatDms, false, u"abc", fail::kNotAnAngle},
      {eatDms, false, u"-", fail::kNotAnAngle},
      {eatDms, false, u".", fail::kNotAnAngle},
      {eatDms, false, u"1.2.3", fail::kNotAnAngle},
      {eatDms, false, u"\u00B0", fail::kNotAnAngle},
      {eatDms, false, u"57\u00B0 '", fail::kNotAnAngle},
      {eatDms, false, u"57 17 44.81 3", fail::kNotAnAngle},
      {eatDms, false, u"57\u00B0 17' 44.81\" x", fail::kNotAnAngle},
      {eatDms, false, u"1e5", fail::kNotAnAngle},
      {eatDms, false, u"63g", fail::kNotAnAngle},
      {eatGon, false, u"57\u00B0", fail::kNotAnAngle},
      {eatPacked, false, u"57\u00B0", fail::kNotAnAngle},
      {eatPacked, false, u"57 17 44.81", fail::kNotAnAngle},
      {eatPacked, false, u"5E", fail::kNotAnAngle},
      {eatDms, false, String(u"57\0 17", 6), fail::kNotAnAngle},
      {eatDms, false, String(u"57") + char16_t{0xD800}, fail::kNotAnAngle},
      {eatGon, false, String(1, char16_t{0xDC00}) + u"1g", fail::kNotAnAngle},
      {eatDms, false, u"57-17", fail::kMisplacedSign},
      {eatDms, false, u"57\u00B0 -17'", fail::kMisplacedSign},
      {eatDms, false, u"--57", fail::kMisplacedSign},
      {eatDms, false, u"+-57", fail::kMisplacedSign},
      {eatDms, false, u"57-", fail::kMisplacedSign},
      {eatPacked, false, u"57.17-1", fail::kMisplacedSign},
      {eatPacked, false, u"- -57", fail::kMisplacedSign},
      {eatDms, true, u"-30'", fail::kMisplacedSign},
      {eatDms, true, u"-0\u00B0 30'", fail::kMisplacedSign},
      {eatDms, false, u"57\u00B0 17\u00B0", fail::kRepeatedUnit},
      {eatDms, false, u"57\u00B0\u00B0", fail::kRepeatedUnit},
      {eatDms, false, u"57' 17'", fail::kRepeatedUnit},
      {eatDms, false, u"44'' 3\"", fail::kRepeatedUnit},
      {eatDms, false, u"17 57\u00B0", fail::kRepeatedUnit},
      {eatGon, false, u"63g 66g", fail::kRepeatedUnit},
      {eatGon, false, u"66c 19cc 3cc", fail::kRepeatedUnit},
      {eatDms, false, u"17' 57\u00B0", fail::kUnitOrder},
      {eatDms, false, u"44\" 17'", fail::kUnitOrder},
      {eatGon, false, u"19cc 66c", fail::kUnitOrder},
      {eatDms, false, u"57.5\u00B0 30'", fail::kFractionNotLast},
      {eatDms, false, u"57.5 30", fail::kFractionNotLast},
      {eatDms, false, u"57. 30", fail::kFractionNotLast},
      {eatDms, false, u"57\u00B0 60'", fail::kPartRange},
      {eatDms, false, u"57\u00B0 17' 60.00\"", fail::kPartRange},
      {eatDms, false, u"57 17 0060", fail::kPartRange},
      {eatDms, false, u"60'", fail::kPartRange},
      {eatDms, false, u"1 2 1000", fail::kPartRange},
      // What fPrintFokPercMp makes of seconds a host rounded up itself.
      {eatDms, false, u"12345\u00B059'60.00''", fail::kPartRange},
      {eatGon, false, u"63g 100c", fail::kPartRange},
      {eatGon, false, u"63g 66c 100.00cc", fail::kPartRange},
      {eatPacked, false, u"57.6", fail::kPartRange},
      {eatPacked, false, u"57.1760", fail::kPartRange},
      {eatPacked, true, u"-0.000001", fail::kPartRange},
      {eatDms, false, u"Infinity", fail::kNotFinite},
      {eatGon, false, u"-Infinity", fail::kNotFinite},
      {eatPacked, false, u"NaN", fail::kNotFinite},
      {eatDms, false, u" inf ", fail::kNotFinite},
      {eatDms, false, tooBig, fail::kNotFinite},
      {eatGon, false, tooBig + u"g 1c", fail::kNotFinite},
      {eatPacked, false, u"1E400", fail::kNotFinite},
      {eatPacked, false, u"1E999999999", fail::kNotFinite},
      {static_cast<EAngleText>(3), false, u"57", fail::kUnknownKind},
      {static_cast<EAngleText>(-1), false, u"", fail::kUnknownKind},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << toUtf8(c.text) << " kind " << c.kind << " floored " << c.floored);
    Integer code = -1;
    // Each case goes through read(), so every failure is also checked to leave the output alone.
    read(c.text, c.kind, c.floored, &code);
    EXPECT_EQ(code, c.code);
  }
  // Far below anything a Double holds is zero, not a failure.
  EXPECT_EQ(read(u"1E-999999999", eatPacked), 0.0);
  // A fraction with 400 zeros before the 1 also underflows to zero.
  EXPECT_EQ(read(u"0." + String(400, u'0') + u"1", eatDms), 0.0);
  // The failure code is optional.
  Double rad = kUntouched;
  // Called without the code pointer, the read still fails and still leaves the output as it was.
  EXPECT_FALSE(mix->fbAngleFromText(u"x", eatDms, rad));
  EXPECT_EQ(rad, kUntouched);
}

// The printers, each with the kind and sign convention that reads its text back.
struct Printer {
  // Names the printer in the failure trace.
  const char* name;
  // The kind and the floored flag that together read this printer's text back.
  EAngleText kind;
  bool floored;
  // Prints the given radians with the given object.
  String (*print)(const clsMix&, Double);
};

// fvRadFok writes floored text, so its two printers read back with floored set. fvRad400 and the
// part printers negate the whole angle. The two fAngle_print_fok_perc_mp entries differ only in
// their last flag, false for degrees and true for gon.
const Printer kPrinters[] = {
    {"fvRadFok text", eatDms, true,
     [](const clsMix& m, Double rad) { return m.fvRadFok(rad, true).toText(); }},
    {"fvRadFok packed", eatPacked, true,
     [](const clsMix& m, Double rad) {
       // The packed value comes out as a Double inside a variant and is printed in the user
       // locale, so it picks up the locale's decimal separator.
       return platform::userLocale()->numberToText(*m.fvRadFok(rad).getIf<Double>());
     }},
    {"fvRad400 parts", eatGon, false,
     [](const clsMix& m, Double rad) { return m.fvRad400(rad, true); }},
    {"fvRad400 decimal", eatGon, false,
     [](const clsMix& m, Double rad) { return m.fvRad400(rad); }},
    {"fPrintFokPercMp", eatDms, false,
     [](const clsMix& m, Double rad) {
       Integer fok = 0, perc = 0;
       Double mp = 0;
       // Splits the angle into parts first; the printer then formats those parts.
       m.fRadFokPercMp(rad, fok, perc, mp);
       return m.fPrintFokPercMp(fok, perc, mp);
     }},
    {"fAngle_print_fok_perc_mp degrees", eatDms, false,
     [](const clsMix& m, Double rad) {
       Integer fok = 0, perc = 0;
       Double mp = 0;
       m.fAngle_radian2fok_perc_mp(rad, fok, perc, mp, false);
       return m.fAngle_print_fok_perc_mp(fok, perc, mp, false).toText();
     }},
    {"fAngle_print_fok_perc_mp gon", eatGon, false,
     [](const clsMix& m, Double rad) {
       Integer fok = 0, perc = 0;
       Double mp = 0;
       m.fAngle_radian2fok_perc_mp(rad, fok, perc, mp, true);
       return m.fAngle_print_fok_perc_mp(fok, perc, mp, true).toText();
     }},
};

// Printable angles: the edges of a turn and of the printers' rounding, angles on
// and beside whole units, and a seeded spread of both any value and whole
// hundredths of a second or centi-centigon, where the printers round.
std::vector<double> roundTripAngles() {
  // The fixed cases cover both zeros, tiny angles of either sign, π, just under a full turn either
  // way, and 104.1 radians, which is many turns.
  std::vector<double> rads = {0,
                              -0.0,
                              1,
                              -1,
                              0.5,
                              -0.001,
                              -1e-7,
                              1e-12,
                              -1e-12,
                              kPi,
                              -kPi,
                              kPi / 400,
                              2 * kPi,
                              -2 * kPi,
                              2 * kPi - 1e-9,
                              -2 * kPi + 1e-9,
                              1.5727355769620857,
                              0.017453290774614043,
                              -0.017453290774614043,
                              104.1,
                              -104.1};
  // For each k: just under k degrees, just over -k degrees, just past k gon, and -k arc minutes,
  // since a half turn holds 180 × 60 = 10800 minutes.
  for (int k = 1; k < 400; ++k) {
    rads.push_back(k * kPi / 180 - 1e-9);
    rads.push_back(-k * kPi / 180 + 1e-9);
    rads.push_back(k * kPi / 200 + 2e-11);
    rads.push_back(-k * kPi / 10800);
  }
  std::mt19937_64 gen(31);
  std::uniform_real_distribution<double> any(-104.1, 104.1);
  std::uniform_real_distribution<double> small(-7.0, 7.0);
  // About ±31 half turns once scaled, well beyond a single turn.
  std::uniform_int_distribution<long long> hundredths(-2'000'000'000LL, 2'000'000'000LL);
  for (int i = 0; i < 2000; ++i) rads.push_back(any(gen));
  for (int i = 0; i < 2000; ++i) rads.push_back(small(gen));
  for (int i = 0; i < 2000; ++i) {
    const auto q = static_cast<double>(hundredths(gen));
    // A half turn holds 180 × 3600 × 100 = 64,800,000 hundredths of a second, so q is a whole
    // count of hundredths of a second.
    rads.push_back(q / 64'800'000 * kPi);
    // A half turn holds 200 × 10000 = 2,000,000 centi-centigon, and the extra /100 makes q whole
    // hundredths of one.
    rads.push_back(q / 2'000'000 / 100 * kPi);
    // Exactly halfway between two hundredths of a second, where the printer's rounding must pick a
    // side.
    rads.push_back((q + 0.5) / 64'800'000 * kPi);
  }
  return rads;
}

TEST_F(AngleTextReaderTest, EveryPrintedAngleReadsBackToTheSameText) {
  for (const char16_t separator : {u'.', u','}) {
    // A zero group separator, so only the decimal separator varies.
    sandbox.setLocale(separator, 0);
    for (double rad : roundTripAngles()) {
      for (const Printer& p : kPrinters) {
        const String text = p.print(*mix, rad);
        SCOPED_TRACE(::testing::Message() << std::hexfloat << rad << std::defaultfloat << " "
                                          << p.name << " [" << toUtf8(text) << "]");
        Integer code = -1;
        // The round trip is checked on the text, not the angle: printing rounds, so the angle read
        // back need only print the same text.
        const Double back = read(text, p.kind, p.floored, &code);
        // ASSERT stops the whole test at the first failure instead of repeating it for thousands
        // of angles.
        ASSERT_EQ(code, fail::kNone);
        EXPECT_EQ(p.print(*mix, back), text);
        // For angles at or above zero the sign conventions agree.
        if (rad >= 0) {
          // Reading with the opposite convention must give the same angle here, since no negative
          // part is involved.
          EXPECT_EQ(read(text, p.kind, !p.floored), back);
        }
      }
    }
  }
}

TEST_F(AngleTextReaderTest, AnyUnitsGiveAResultOrACodeNeverACrash) {
  // Digits, both separators, whitespace, every sign and unit form, exponent letters, NUL, lone
  // surrogates and letters from "Infinity" and "NaN".
  const char16_t alphabet[] = {u'0',      u'1',      u'5',      u'9',      u'.',      u',',  u' ',
                               u'\t',     u'-',      u'+',      u'\u2212', u'\u00B0', u'\'', u'"',
                               u'g',      u'c',      u'd',      u'E',      u'e',      u'x',  u'\0',
                               u'\xD800', u'\xDC00', u'\u00A0', u'\u2032', u'\u2033', u'I',  u'n'};
  std::mt19937_64 gen(99);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(alphabet) - 1);
  // Zero length is included, so empty text is tried as well.
  std::uniform_int_distribution<int> length(0, 24);
  for (int i = 0; i < 20000; ++i) {
    String text;
    for (int n = length(gen); n > 0; --n) text.push_back(alphabet[pick(gen)]);
    for (EAngleText kind : {eatDms, eatGon, eatPacked}) {
      for (bool floored : {false, true}) {
        Double rad = kUntouched;
        Integer code = -1;
        const bool ok = mix->fbAngleFromText(text, kind, rad, floored, &code);
        if (ok) {
          EXPECT_EQ(code, fail::kNone);
          EXPECT_TRUE(std::isfinite(rad)) << toUtf8(text);
        } else {
          // All the kinds here are known, so a failure must be a text failure, and that relies on
          // those codes lying numerically between kEmpty and kNotFinite.
          EXPECT_TRUE(code >= fail::kEmpty && code <= fail::kNotFinite) << toUtf8(text);
          EXPECT_EQ(rad, kUntouched);
        }
      }
    }
  }
}

// A typed bearing: each failure in the number checks' words, the text as caption,
// the beep first; with limits, the angle must lie within them.
TEST_F(AngleTextReaderTest, ShowsTheNumberChecksBoxesAndChecksLimits) {
  constexpr auto kNone = std::nullopt;
  constexpr Double kTurn = 2 * kPi;
  struct Case {
    const char16_t* text;  // @ for the degree sign
    EAngleText kind;
    std::optional<Double> min;
    std::optional<Double> max;
    Integer code;
    const char16_t* prompt;  // nullptr: no box and no beep
  };
  // A part out of range names that part's own range, 0-59 or 0-99. A limits failure names the
  // limits in the kind's unit, so π/4 to π/2 shows 45-90. Either limit alone means 0 to a full
  // turn, inclusive at both ends, and equal limits turn the check off.
  const Case cases[] = {
      {u"45 30 00", eatDms, kNone, kNone, fail::kNone, nullptr},
      {u"   ", eatDms, kNone, kNone, fail::kEmpty, u"Nem lehet üresen hagyni a mezőt!"},
      {u"45 75 00", eatDms, kNone, kNone, fail::kPartRange,
       u"Min/max. tartományon kivüli érték:0-59"},
      {u"45 30 60", eatDms, kNone, kNone, fail::kPartRange,
       u"Min/max. tartományon kivüli érték:0-59"},
      {u"45g 100c", eatGon, kNone, kNone, fail::kPartRange,
       u"Min/max. tartományon kivüli érték:0-99"},
      {u"45 3x 00", eatDms, kNone, kNone, fail::kNotAnAngle,
       u"Hibás karakterek! Számot kell megadni!"},
      {u"45 30 00x", eatDms, kNone, kNone, fail::kNotAnAngle,
       u"Hibás az utolsó karakter! Számot kell megadni!"},
      {u"45 30-", eatDms, kNone, kNone, fail::kMisplacedSign,
       u"Hibás az utolsó karakter! Számot kell megadni!"},
      {u"45@ 30@ ", eatDms, kNone, kNone, fail::kRepeatedUnit,
       u"Hibás karakterek! Számot kell megadni!"},
      {u"45.5 30", eatDms, kNone, kNone, fail::kFractionNotLast,
       u"Hibás karakterek! Számot kell megadni!"},
      {u"Infinity", eatDms, kNone, kNone, fail::kNotFinite,
       u"Hibás karakterek! Számot kell megadni!"},
      // A caller's mistake, not the user's: nothing shown.
      {u"45", static_cast<EAngleText>(7), kNone, kNone, fail::kUnknownKind, nullptr},
      // Limits: either one given asks for a bearing's, 0 to a full turn, inclusive.
      {u"400 00 00", eatDms, kNone, kNone, fail::kNone, nullptr},
      {u"400 00 00", eatDms, 0.0, kNone, fail::kOutOfLimits,
       u"Min/max. tartományon kivüli érték:0-360"},
      {u"-1", eatDms, kNone, kTurn, fail::kOutOfLimits, u"Min/max. tartományon kivüli érték:0-360"},
      {u"360", eatDms, 0.0, kTurn, fail::kNone, nullptr},
      {u"0", eatDms, 0.0, kTurn, fail::kNone, nullptr},
      {u"400g", eatGon, 0.0, kNone, fail::kNone, nullptr},
      {u"400g 00c 01cc", eatGon, 0.0, kNone, fail::kOutOfLimits,
       u"Min/max. tartományon kivüli érték:0-400"},
      {u"91", eatDms, kPi / 4, kPi / 2, fail::kOutOfLimits,
       u"Min/max. tartományon kivüli érték:45-90"},
      {u"91", eatDms, 1.0, 1.0, fail::kNone, nullptr},  // equal limits: no check
  };
  for (const Case& c : cases) {
    const String text = withDegreeSign(c.text);
    SCOPED_TRACE(toUtf8(text));
    // Every case runs with and without showing, and without showing no event is recorded even on
    // failure.
    for (const bool show : {true, false}) {
      // Clears the recorded events and boxes so each run checks only its own.
      sandbox.ui().clear();
      Double rad = kUntouched;
      Integer code = -1;
      const bool ok = mix->fbAngleFromText(text, c.kind, rad, false, &code, show, c.min, c.max);
      EXPECT_EQ(code, c.code);
      EXPECT_EQ(ok, c.code == fail::kNone);
      if (!ok) {
        EXPECT_EQ(rad, kUntouched);
      }
      if (!show || c.prompt == nullptr) {
        EXPECT_TRUE(sandbox.ui().events().empty());
        continue;
      }
      using Event = testing::RecordingUserInterface::Event;
      // Exactly one beep and then one box, in that order.
      EXPECT_EQ(sandbox.ui().events(), (std::vector<Event>{Event::Beep, Event::Box}));
      EXPECT_EQ(sandbox.ui().boxes(), (std::vector<testing::ShownBox>{{c.prompt, 48, text}}));
    }
  }
}

TEST_F(AngleTextReaderTest, BoxesFollowTheLanguageAndLimitsTheLocale) {
  // Raises a language change through the sandbox's runtime, so the boxes below come out in
  // English.
  sandbox.runtime().raise(2057, u"English");
  // The decimal comma makes "100,5" read as 100.5 degrees.
  sandbox.setLocale(u',', u' ');
  Double rad = 0;
  // Arguments by position: text, kind, angle, floored, code, show, min and max. π/2.25 radians is
  // 180 / 2.25 = 80 degrees, the "0-80" in the first box.
  std::vector<Variant> args = {u"100,5", Long{eatDms}, Empty{},   false,
                               Empty{},  true,         Double{0}, Double{kPi / 2.25}};
  EXPECT_EQ(mix->invoke(u"fbAngleFromText", InvokeKind::Method, args), Variant(false));
  EXPECT_EQ(args[4], Variant(fail::kOutOfLimits));
  // No clear in between, so both boxes are recorded, in call order.
  EXPECT_FALSE(mix->fbAngleFromText(u"12 60", eatDms, rad, false, nullptr, true));
  EXPECT_EQ(sandbox.ui().boxes(),
            (std::vector<testing::ShownBox>{{u"Out of min./max. range :0-80", 48, u"100,5"},
                                            {u"Out of min./max. range :0-59", 48, u"12 60"}}));
}

TEST_F(AngleTextReaderTest, ByNameWritesTheAngleOnlyOnSuccessAndTheCodeAlways) {
  // 0.5 gon is 0.5 / 200 × π = π/400 radians.
  std::vector<Variant> args = {u"0g 50c 00.00cc", Long{eatGon}, Empty{}, false, Empty{}};
  EXPECT_EQ(mix->invoke(u"fbAngleFromText", InvokeKind::Method, args), Variant(true));
  EXPECT_EQ(args[2], Variant(Double{kPi / 400}));
  // The code comes back as Integer 0 on success.
  EXPECT_EQ(args[4], Variant(Integer{0}));

  args = {u"57\u00B0 60'", Long{eatDms}, u"keep", Empty{}, Empty{}};
  EXPECT_EQ(mix->invoke(u"fbAngleFromText", InvokeKind::Method, args), Variant(false));
  // On failure the angle argument keeps its old value, even one that is not a number.
  EXPECT_EQ(args[2], Variant(u"keep"));
  EXPECT_EQ(args[4], Variant(fail::kPartRange));

  // With only three arguments, floored defaults to off, so the minus applies to every part: -(58 +
  // 0.7 + 0.0042194) = -58.7042194 degrees, not the floored reading that gives -oneRadian.
  std::vector<Variant> three = {u"-58\u00B0 42' 15.19\"", Long{eatDms}, Double{0}};
  EXPECT_EQ(mix->invoke(u"fbAngleFromText", InvokeKind::Method, three), Variant(true));
  EXPECT_NEAR(*three[2].getIf<Double>(), -58.7042194444444 / 180 * kPi, 1e-14);
}

}  // namespace
}  // namespace ra_riz
