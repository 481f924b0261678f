/*
 * Converts angles between radians, degrees and gon, splits them into whole units, parts and a
 * rest, and prints them as text. Every conversion divides and then multiplies by the thread's pi
 * from frame::angleConstants. splitThreeParts does the split for both unit systems; the signed
 * variant runs it on the magnitude and sets the sign apart. fvRadFok rounds once to hundredths of
 * a second and splits with floor, while fvRad400 formats through pictures. Both use the user's
 * decimal separator.
 */
#include "ra_riz/geometry/angles.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "ra_riz/frame/thread_state.h"
#include "ra_riz/model/error.h"
#include "ra_riz/model/utf.h"
#include "ra_riz/services/number_format.h"
#include "ra_riz/services/services.h"
#include "ra_riz/text/helpers.h"

namespace ra_riz::geometry {
namespace {

Double pi() { return frame::angleConstants().pi; }
Double twoPi() { return frame::angleConstants().twoPi; }

// Truncation toward zero, then the Integer conversion with its overflow check:
// trunc(x) lies in -32768..32767 exactly when x lies strictly between -32769 and
// 32768 (NaN fails both tests), and the conversion itself truncates.
Integer truncToInteger(Double x) {
  if (!(x > -32769.0 && x < 32768.0)) detail::throwOverflow();
  return static_cast<Integer>(x);
}

// Callers widen to Long before adding, so a carry such as 32767 + 1 reaches this check instead of
// overflowing in Integer arithmetic.
Integer checkedInteger(Long x) {
  if (x < -32768 || x > 32767) throw Error(err::kOverflow);
  return static_cast<Integer>(x);
}

// The units as template arguments: the steps fold them as constants, with the same
// values and so the same results as when they were passed at run time.
template <int unitsPerPi, int base>
void splitThreeParts(Double radian, Integer& fok, Integer& perc, Double& mp) {
  // Only the magnitude is split; the sign goes back onto the whole units at the end. For radian =
  // 1, x = 57.29578, whole = 57, part = trunc(17.7468) = 17, and rest = 44.8062, which rounds to
  // 44.81.
  const Integer k = radian < 0 ? -1 : 1;
  const Double x = std::fabs(radian) / pi() * Double{unitsPerPi};
  Integer whole = truncToInteger(x);
  Integer part = truncToInteger((x - whole) * Double{base});
  Double rest = (x - (part / Double{base} + whole)) * (Double{base} * Double{base});
  // Rounding to hundredths can reach the base itself (59.996 rounds to 60.00). The rest then
  // carries into part, and part in turn may carry into whole.
  rest = roundToInteger(rest * 100) / 100.0;
  if (rest >= Double{base}) {
    part = checkedInteger(Long{part} + 1);
    rest = rest - Double{base};
  }
  if (part >= base) {
    whole = checkedInteger(Long{whole} + 1);
    part = checkedInteger(Long{part} - base);
  }
  // Only whole carries the sign and parts stay non-negative, so -30 minutes gives fok 0 and perc
  // 30; fAngle_radian2sign_fok_perc_mp keeps the sign separately.
  fok = checkedInteger(Long{whole} * k);
  perc = part;
  mp = rest;
}

char16_t decimalSeparator() { return platform::userLocale()->decimalSeparator(); }

const text::HelperMembers kHelpers;

}  // namespace

Double AngleMembers::fFokRad(Double fok) const { return fok / 180 * pi(); }
Double AngleMembers::fRadFok(Double radian) const { return radian / pi() * 180; }
Double AngleMembers::f400Rad(Double fok) const { return fok / 200 * pi(); }
Double AngleMembers::fRad400(Double radian) const { return radian / pi() * 200; }

Double AngleMembers::fAngle_radian2degree(Double radian, Boolean to400) const {
  return to400 ? radian / pi() * 200 : radian / pi() * 180;
}

Double AngleMembers::fAngle_degree2radian(Double Value, Boolean is400) const {
  return is400 ? Value / 200 * pi() : Value / 180 * pi();
}

void AngleMembers::fRadFokPercMp(Double radian, Integer& fok, Integer& perc, Double& mp) const {
  splitThreeParts<180, 60>(radian, fok, perc, mp);
}

void AngleMembers::fAngle_radian2fok_perc_mp(Double radian, Integer& fok, Integer& perc, Double& mp,
                                             Boolean to400) const {
  if (to400) {
    splitThreeParts<200, 100>(radian, fok, perc, mp);
  } else {
    splitThreeParts<180, 60>(radian, fok, perc, mp);
  }
}

void AngleMembers::fAngle_radian2sign_fok_perc_mp(Double radian, Integer& iSign, Integer& fok,
                                                  Integer& perc, Double& mp, Boolean to400) const {
  Integer whole = 0;
  Integer part = 0;
  Double rest = 0;
  // The magnitude takes the same steps as a positive angle: its parts are those a
  // positive angle of that size gets.
  fAngle_radian2fok_perc_mp(std::fabs(radian), whole, part, rest, to400);
  // A negative angle whose parts all round to zero gets iSign 1, so it prints without a minus.
  iSign = radian < 0 && (whole != 0 || part != 0 || rest != 0) ? -1 : 1;
  fok = whole;
  perc = part;
  mp = rest;
}

String AngleMembers::fPrintFokPercMp(Integer fok, Integer perc, Double mp, Byte fokWidth,
                                     Byte percWidth, Byte mpWidth, String* fokCh,
                                     const String& percCh, const String& mpCh) const {
  // "@" stands for the degree sign, both when fokCh is given and when it is omitted.
  String degreeMark = fokCh != nullptr ? *fokCh : String(u"@");
  if (degreeMark == u"@") {
    degreeMark = String(1, kDegreeSign);
    if (fokCh != nullptr) *fokCh = degreeMark;
  }
  return kHelpers.fPrintLong(fok, fokWidth) + degreeMark + kHelpers.fPrintLong(perc, percWidth) +
         percCh + kHelpers.fPrintDouble(mp, 2, mpWidth) + mpCh;
}

Variant AngleMembers::fAngle_print_fok_perc_mp(Integer fok, Integer perc, Double mp, Boolean is400,
                                               Byte fokWidth, Byte percWidth, Byte mpWidth) const {
  // The mark passed here is never "@", so fPrintFokPercMp leaves it as it is.
  String degreeMark = is400 ? u"g" : String(1, kDegreeSign);
  return fPrintFokPercMp(fok, perc, mp, fokWidth, percWidth, mpWidth, &degreeMark,
                         is400 ? u"c" : u"'", is400 ? u"cc" : u"''");
}

Variant AngleMembers::fvRadFok(Double rad, Boolean F_P_M) const {
  static const Double quarterPi = std::atan(1.0);
  // q is hundredths of a second: a quarter pi (from std::atan, not the thread's pi) is 45 degrees,
  // which is 16200000 hundredths. For rad = 1, q = 20626481.
  const Long q = roundToLong(rad / quarterPi * 16200000);
  // Flooring makes negative angles take floored degrees plus positive parts. For rad = -1, d =
  // -58, r = 253519, m = 42 and s = 15.19.
  const Double d = std::floor(q / 360000.0);
  const Long r = roundToLong(q - d * 360000);
  const Double m = std::floor(r / 6000.0);
  const Double s = (r - m * 6000) / 100;
  // The packed value is degrees + minutes/100 + seconds/10000: 57 + 0.17 + 0.004481 = 57.174481.
  if (!F_P_M) return Double{d + m / 100 + s / 10000};
  const char16_t separator = decimalSeparator();
  char degrees[16];
  const char* end = std::to_chars(degrees, degrees + sizeof degrees, static_cast<Long>(d)).ptr;
  String text(static_cast<const char*>(degrees), end);  // digits and a sign: ASCII
  text.reserve(text.size() + 12);
  // Minutes and hundredths of seconds are whole numbers (0-59, 0-5999) here, so
  // their digits are what the pictures "00" and "00.00" would print.
  const auto minutes = static_cast<int>(m);
  // For r = 106481 and m = 17, hundredths is 4481, printed as 44, the separator, then 81.
  const auto hundredths = static_cast<int>(r - m * 6000);
  const auto digit = [](int n) { return static_cast<char16_t>(u'0' + n); };
  text += kDegreeSign;
  text += u' ';
  text += {digit(minutes / 10),
           digit(minutes % 10),
           u'\'',
           u' ',
           digit(hundredths / 1000),
           digit(hundredths / 100 % 10),
           separator,
           digit(hundredths / 10 % 10),
           digit(hundredths % 10),
           u'"'};
  return text;
}

String AngleMembers::fvRad400(Double rad, Boolean G_C_CC) const {
  const Double g = fRad400(rad);
  // The picture splits g * 10000 into groups, so 636619.77 prints as 63g 66c 19.77cc.
  if (G_C_CC) return formatPicture(g * 10000, u"0g 00c 00.00cc", decimalSeparator());
  // The value passes through its 15-digit text first, as the platform's text
  // conversion would take it.
  char buffer[32];
  // Rounding to 15 significant digits first means the six-decimal picture rounds that text's
  // value, not the full double.
  std::snprintf(buffer, sizeof buffer, "%.15G", g);
  Double shortened = g;
  std::from_chars(buffer, buffer + std::char_traits<char>::length(buffer), shortened);
  return formatPicture(shortened, u"0.000000", decimalSeparator());
}

Variant AngleMembers::fvRadToAngleSystem(Double rad, Boolean bSeparal, Long AngleMode) const {
  if (AngleMode == 1) return fvRad400(rad, bSeparal);
  return fvRadFok(rad, bSeparal);
}

void AngleMembers::fRadLimit(Double& ang) const {
  // The order matters for tiny negatives. When twoPi + ang rounds to exactly twoPi, the second
  // test brings the angle to 0.
  if (ang < 0) ang = twoPi() + ang;
  if (ang >= twoPi()) ang = ang - twoPi();
}

void AngleMembers::fFok10Limit(Long& fok10) const {
  // 7200 becomes 3600 here, which neither this test nor the next one fixes; the last test turns it
  // into 0.
  if (fok10 > 3599) fok10 -= 3600;
  if (fok10 < 0) fok10 += 3600;
  if (fok10 == 3600) fok10 = 0;
}

Long AngleMembers::fRadFok10(Double radian) const {
  Long fok10 = roundToLong(fRadFok(radian) * 10);
  fFok10Limit(fok10);
  return fok10;
}

Boolean AngleMembers::fbCorrectTxDir(Long& wrDirFok10) const {
  // 900 and 2700 themselves stay as they are. For example, 1200 becomes 3000, and 2000 becomes
  // 3800, which fFok10Limit brings down to 200.
  if (!(wrDirFok10 > 900 && wrDirFok10 < 2700)) return false;
  wrDirFok10 += 1800;
  fFok10Limit(wrDirFok10);
  return true;
}

}  // namespace ra_riz::geometry
