/*
 * Reads an angle written as degrees, minutes and seconds, as gon with centigon parts, or as packed
 * degrees whose digits after the point hold minutes and seconds, and gives it in radians with a
 * failure code. read() takes blanks and one leading sign, rejects the words for infinity and NaN,
 * then hands the rest to readParts or readPacked. Both build Part values that checkParts validates
 * and toRadians sums in the last part's unit. The short fbAngleFromText only reads; the longer one
 * also applies limits and, when asked, beeps and shows the number checks' message for the failure.
 */
#include "ra_riz/geometry/angle_text_reader.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "ra_riz/frame/thread_state.h"
#include "ra_riz/model/enum_list.h"
#include "ra_riz/model/user_locale.h"
#include "ra_riz/services/services.h"
#include "ra_riz/text/number_parse.h"

namespace ra_riz::geometry {
namespace {

namespace fail = angle_text_failure;

// Beyond this many digits before the point a value is past the Double range; past
// this many after it, a digit changes nothing a Double can hold.
constexpr long kMaxDigits = 400;

// One number of the text with its unit; the digits stay text until valueOf converts them, and only
// the last part may carry a separator.
struct Part {
  int unit = 0;  // 0 whole units, 1 minutes or centigon, 2 seconds or centi-centigon
  std::string whole;
  std::string fraction;
  bool hasSeparator = false;
};

// base is how many of a smaller unit make one of the next larger; perHalfTurn[u] is how many of
// unit u make half a turn, 180 degrees being 10800 minutes and 648000 seconds.
struct System {
  Double base;
  std::array<Double, 3> perHalfTurn;
};

constexpr System kDegrees{60, {180, 10800, 648000}};
constexpr System kGon{100, {200, 20000, 2000000}};

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool isBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\u00A0' || c == u'\u2009' || c == u'\u202F';
}

bool isSign(char16_t c) { return c == u'+' || c == u'-' || c == u'\u2212'; }

bool isMinuteSign(char16_t c) {
  return c == u'\'' || c == u'\u2032' || c == u'\u2019' || c == u'\u00B4';
}

bool allZero(const std::string& digits) {
  return digits.find_first_not_of('0') == std::string::npos;
}

struct UnitSign {
  int unit;
  std::size_t length;
};

// For gon, g marks whole units, c centigon and cc centi-centigon; for degrees, a degree sign or
// d/D, one minute sign, two minute signs or a double quote for seconds. length is how far the
// cursor moves past the sign; i must be inside the text.
std::optional<UnitSign> unitSignAt(StringView text, std::size_t i, EAngleText kind) {
  const char16_t c = text[i];
  const bool nextToo = i + 1 < text.size();
  if (kind == eatGon) {
    if (c == u'g') return UnitSign{0, 1};
    if (c == u'c') return nextToo && text[i + 1] == u'c' ? UnitSign{2, 2} : UnitSign{1, 1};
    return std::nullopt;
  }
  if (c == u'\u00B0' || c == u'\u00BA' || c == u'\u02DA' || c == u'd' || c == u'D') {
    return UnitSign{0, 1};
  }
  if (isMinuteSign(c)) {
    return nextToo && isMinuteSign(text[i + 1]) ? UnitSign{2, 2} : UnitSign{1, 1};
  }
  if (c == u'"' || c == u'\u2033' || c == u'\u201D') return UnitSign{2, 1};
  return std::nullopt;
}

class Scanner {
 public:
  Scanner(StringView text, char16_t separator) : text_(text), separator_(separator) {}

  bool atEnd() const { return i_ == text_.size(); }
  char16_t peek() const { return text_[i_]; }
  void advance(std::size_t n) { i_ += n; }
  void skipBlanks() {
    while (!atEnd() && isBlank(peek())) ++i_;
  }

  std::optional<UnitSign> unitSign(EAngleText kind) const { return unitSignAt(text_, i_, kind); }

  // digits [separator digits], at least one digit; a second separator is not a number.
  std::optional<Part> number() {
    Part p;
    while (!atEnd() && isDigit(peek())) p.whole.push_back(static_cast<char>(text_[i_++]));
    if (!atEnd() && isSeparator(peek())) {
      ++i_;
      p.hasSeparator = true;
      while (!atEnd() && isDigit(peek())) p.fraction.push_back(static_cast<char>(text_[i_++]));
    }
    if (p.whole.empty() && p.fraction.empty()) return std::nullopt;
    // A second separator, as in 12.5.3, makes the text not a number rather than two parts.
    if (!atEnd() && isSeparator(peek())) return std::nullopt;
    return p;
  }

  // The exponent of the platform's number text: E or e, a sign, digits.
  std::optional<long> exponent() {
    if (atEnd() || (peek() != u'E' && peek() != u'e')) return 0L;
    ++i_;
    bool negative = false;
    if (!atEnd() && (peek() == u'+' || peek() == u'-')) negative = text_[i_++] == u'-';
    if (atEnd() || !isDigit(peek())) return std::nullopt;
    long e = 0;
    for (; !atEnd() && isDigit(peek()); ++i_) {
      // Past a million the exponent stops growing, so the long cannot overflow; its digits are
      // still consumed, and readPacked's digit limit then rejects the value or reduces it to zero.
      if (e < 1'000'000) e = e * 10 + (peek() - u'0');
    }
    return negative ? -e : e;
  }

  // Infinity, inf or NaN in any case, alone to the end: the printers' text for
  // angles that are not finite.
  bool nonFiniteWord() const {
    // Trailing blanks are trimmed and ASCII letters lowercased; a word longer than eight units or
    // with any non-ASCII unit is none of them.
    std::size_t end = text_.size();
    while (end > i_ && isBlank(text_[end - 1])) --end;
    if (end - i_ > 8) return false;
    std::string word;
    for (std::size_t k = i_; k < end; ++k) {
      const char16_t c = text_[k];
      if (c >= 0x80) return false;
      word.push_back(static_cast<char>(c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c));
    }
    return word == "inf" || word == "infinity" || word == "nan";
  }

 private:
  bool isSeparator(char16_t c) const { return c == separator_ || c == u'.'; }

  StringView text_;
  char16_t separator_;
  std::size_t i_ = 0;
};

struct Outcome {
  Integer failure = fail::kNone;
  Double radians = 0;
};

Outcome failed(Integer code) { return Outcome{code, 0}; }

// Correctly rounded; nullopt past the Double range.
std::optional<Double> valueOf(const Part& p) {
  // A part with only a fraction, as in .5, is read as 0.5. Out of range with a non-zero whole part
  // means too large; otherwise the value is too small and reads as 0.
  std::string text = p.whole.empty() ? "0" : p.whole;
  if (!p.fraction.empty()) text += "." + p.fraction;
  Double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec == std::errc::result_out_of_range) {
    if (!allZero(p.whole)) return std::nullopt;
    return 0.0;  // far below the smallest Double
  }
  return value;
}

// The radians of parts already checked. Only the whole units carry the sign when
// floored; otherwise it is the whole angle's.
Outcome toRadians(const std::vector<Part>& parts, bool negative, bool floored,
                  const System& system) {
  // Every part is scaled to the last part's unit before the division: 12°30' gives 12 * 60 + 30 =
  // 750 minutes, and 750 / 10800 * pi is about 0.2182 radians.
  const int last = parts.back().unit;
  Double total = 0;
  for (const Part& p : parts) {
    const auto value = valueOf(p);
    if (!value) return failed(fail::kNotFinite);
    // Floored, -13°30' is -13 * 60 + 30 = -750 minutes (-12.5°); otherwise every part is negative
    // and it is -810 minutes (-13.5°).
    const bool signed_ = negative && (!floored || p.unit == 0);
    const Double scaled = *value * std::pow(system.base, last - p.unit);
    total += signed_ ? -scaled : scaled;
  }
  const Double radians = total / system.perHalfTurn[last] * frame::angleConstants().pi;
  if (!std::isfinite(radians)) return failed(fail::kNotFinite);
  // A zero result is returned as +0, never -0.
  return Outcome{fail::kNone, radians == 0 ? 0.0 : radians};
}

// Only the last part may have a separator; a minute, second or centigon part must stay below base,
// leading zeros ignored, and more than three significant digits fail before the int sum is built.
Integer checkParts(const std::vector<Part>& parts, bool negative, bool floored,
                   const System& system) {
  for (std::size_t k = 0; k + 1 < parts.size(); ++k) {
    if (parts[k].hasSeparator) return fail::kFractionNotLast;
  }
  for (const Part& p : parts) {
    if (p.unit == 0) continue;
    const auto first = p.whole.find_first_not_of('0');
    if (first == std::string::npos) continue;
    if (p.whole.size() - first > 3) return fail::kPartRange;
    int value = 0;
    for (std::size_t k = first; k < p.whole.size(); ++k) value = value * 10 + (p.whole[k] - '0');
    if (value >= system.base) return fail::kPartRange;
  }
  // Floored text never shows a minus without whole units to floor, nor -0 with parts.
  if (floored && negative) {
    if (parts.front().unit != 0) return fail::kMisplacedSign;
    if (parts.size() > 1 && allZero(parts.front().whole)) return fail::kMisplacedSign;
  }
  return fail::kNone;
}

// Degree or gon text: parts, each with its unit sign or in the unit after the last.
Outcome readParts(Scanner& s, EAngleText kind, bool negative, bool floored) {
  std::vector<Part> parts;
  // -1 means no part yet, so a number with no sign after it at the start is whole units.
  int lastUnit = -1;
  while (!s.atEnd()) {
    if (isSign(s.peek())) return failed(fail::kMisplacedSign);
    // A unit sign where a number should start: the same unit again, as in 12°°, is kRepeatedUnit;
    // any other is not an angle.
    if (const auto bare = s.unitSign(kind)) {
      return failed(bare->unit == lastUnit ? fail::kRepeatedUnit : fail::kNotAnAngle);
    }
    auto part = s.number();
    if (!part) return failed(fail::kNotAnAngle);
    s.skipBlanks();
    // The end is checked first because unitSign reads the character at the cursor.
    const auto sign = s.atEnd() ? std::nullopt : s.unitSign(kind);
    if (sign) {
      if (sign->unit == lastUnit) return failed(fail::kRepeatedUnit);
      if (sign->unit < lastUnit) return failed(fail::kUnitOrder);
      part->unit = sign->unit;
      s.advance(sign->length);
      s.skipBlanks();
    } else {
      // A bare number takes the unit after the previous one, so 12 30 is 12° 30'; after seconds no
      // unit is left.
      if (lastUnit == 2) return failed(fail::kNotAnAngle);
      part->unit = lastUnit + 1;
    }
    lastUnit = part->unit;
    parts.push_back(std::move(*part));
  }
  if (parts.empty()) return failed(fail::kNotAnAngle);
  const System& system = kind == eatGon ? kGon : kDegrees;
  if (const Integer code = checkParts(parts, negative, floored, system)) return failed(code);
  return toRadians(parts, negative, floored, system);
}

// 10^n - digits, in n digits: the fraction that floors a negative value.
std::string complement(const std::string& digits) {
  std::string result(digits.size(), '0');
  int borrow = 0;
  for (std::size_t k = digits.size(); k-- > 0;) {
    int d = -(digits[k] - '0') - borrow;
    borrow = d < 0 ? 1 : 0;
    result[k] = static_cast<char>('0' + d + 10 * borrow);
  }
  return result;
}

// Adds one to a decimal digit string with carry: 129 gives 130, 99 gives 100.
std::string incremented(std::string digits) {
  for (std::size_t k = digits.size(); k-- > 0;) {
    if (digits[k] != '9') {
      ++digits[k];
      return digits;
    }
    digits[k] = '0';
  }
  return "1" + digits;
}

// Packed degrees: the digits after the point are minutes, whole seconds and the
// seconds' fraction, read from the text so that no binary rounding moves them.
Outcome readPacked(Scanner& s, bool negative, bool floored) {
  if (s.atEnd()) return failed(fail::kNotAnAngle);
  if (isSign(s.peek())) return failed(fail::kMisplacedSign);
  const auto number = s.number();
  if (!number) return failed(fail::kNotAnAngle);
  const auto exponent = s.exponent();
  if (!exponent) return failed(fail::kNotAnAngle);
  s.skipBlanks();
  if (!s.atEnd()) return failed(isSign(s.peek()) ? fail::kMisplacedSign : fail::kNotAnAngle);

  // The point's position counts from the start of digits and moves with the exponent: 1.23045E1
  // has point 2, whole 12 and fraction 3045.
  const std::string digits = number->whole + number->fraction;
  const auto firstSignificant = digits.find_first_not_of('0');
  // Only zeros, whatever the sign or exponent, is an angle of 0.
  if (firstSignificant == std::string::npos) return Outcome{};
  const long point = static_cast<long>(number->whole.size()) + *exponent;
  if (point - static_cast<long>(firstSignificant) > kMaxDigits) return failed(fail::kNotFinite);
  std::string whole;
  std::string fraction;
  if (point <= 0) {
    // A large negative exponent adds at most kMaxDigits leading zeros, and the fraction is cut to
    // that length below.
    fraction = std::string(static_cast<std::size_t>(std::min(-point, kMaxDigits)), '0') + digits;
  } else if (point >= static_cast<long>(digits.size())) {
    whole = digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
  } else {
    whole = digits.substr(0, static_cast<std::size_t>(point));
    fraction = digits.substr(static_cast<std::size_t>(point));
  }
  if (fraction.size() > static_cast<std::size_t>(kMaxDigits)) fraction.resize(kMaxDigits);
  // Trailing zeros go, so 12.30 reads as 12° 30' with no seconds part.
  fraction.erase(fraction.find_last_not_of('0') + 1);
  // Floored and negative, the whole is raised by one and the fraction replaced by its complement:
  // -12.5 becomes whole 13 and fraction 5, which toRadians reads as -13° + 50'.
  if (floored && negative && !fraction.empty()) {
    whole = incremented(whole);
    fraction = complement(fraction);
    fraction.erase(fraction.find_last_not_of('0') + 1);
  }

  std::vector<Part> parts{Part{0, whole, {}, false}};
  if (!fraction.empty()) {
    // Minutes are the first two digits, padded with zeros, so 12.3 means 12° 30', not 3'.
    fraction.resize(std::max<std::size_t>(fraction.size(), 2), '0');
    parts.push_back(Part{1, fraction.substr(0, 2), {}, false});
  }
  if (fraction.size() > 2) {
    fraction.resize(std::max<std::size_t>(fraction.size(), 4), '0');
    // Seconds are the next two digits and the rest their fraction: 12.304512 gives 45.12 seconds.
    parts.push_back(Part{2, fraction.substr(2, 2), fraction.substr(4), true});
  }
  // The sign was already handled, so only the two-digit ranges matter here: 12.75 has 75 minutes
  // and fails with kPartRange.
  if (const Integer code = checkParts(parts, false, false, kDegrees)) return failed(code);
  return toRadians(parts, negative, floored, kDegrees);
}

Outcome read(StringView text, EAngleText kind, bool floored) {
  if (kind != eatDms && kind != eatGon && kind != eatPacked) return failed(fail::kUnknownKind);
  Scanner s(text, platform::userLocale()->decimalSeparator());
  s.skipBlanks();
  if (s.atEnd()) return failed(fail::kEmpty);
  bool negative = false;
  // One leading sign, +, - or U+2212, may be followed by blanks; a second sign fails later as
  // kMisplacedSign.
  if (isSign(s.peek())) {
    negative = s.peek() != u'+';
    s.advance(1);
    s.skipBlanks();
  }
  // So -inf fails as not finite rather than as not an angle.
  if (s.nonFiniteWord()) return failed(fail::kNotFinite);
  return kind == eatPacked ? readPacked(s, negative, floored)
                           : readParts(s, kind, negative, floored);
}

}  // namespace

// dRad changes only on success; iFailure, when given, receives the code either way.
Boolean AngleTextReaderMembers::fbAngleFromText(const String& sText, EAngleText eKind, Double& dRad,
                                                Boolean bFloored, Integer* iFailure) const {
  const Outcome outcome = read(sText, eKind, bFloored);
  if (iFailure != nullptr) *iFailure = outcome.failure;
  if (outcome.failure != fail::kNone) return false;
  dRad = outcome.radians;
  return true;
}

namespace {

// What the number checks call a failure of the reader; nullopt shows nothing.
std::optional<Integer> numberFailure(StringView text, EAngleText kind, Integer code) {
  // kUnknownKind maps to no code, so the caller shows no message; empty, part range and limit
  // failures have fixed codes.
  switch (code) {
    case fail::kEmpty:
      return text::failure::kEmpty;
    case fail::kPartRange:
    case fail::kOutOfLimits:
      return text::failure::kOutOfRange;
    case fail::kUnknownKind:
      return std::nullopt;
    default:
      break;
  }
  std::size_t end = text.size();
  while (end > 0 && isBlank(text[end - 1])) --end;
  // A text ending in something that is neither a digit nor a unit sign, as 12x, is kLastNotDigit;
  // 12°° ends in a unit sign and is reported as not a number.
  if (code != fail::kNotFinite && end > 0 && !isDigit(text[end - 1])) {
    // A unit sign may end a text ("cc" and two minute signs end in one sign too).
    const bool unit = kind != eatPacked && unitSignAt(text, end - 1, kind);
    if (!unit) return text::failure::kLastNotDigit;
  }
  return text::failure::kNotANumber;
}

// An angle in the unit its text writes: degrees, or gon.
String inTextUnit(Double rad, EAngleText kind) {
  // Limits are shown in the text's unit: pi radians is 180 for degrees and 200 for gon.
  const Double halfTurn = kind == eatGon ? 200 : 180;
  return platform::userLocale()->numberToText(rad * halfTurn / frame::angleConstants().pi);
}

}  // namespace

Boolean AngleTextReaderMembers::fbAngleFromText(const String& sText, EAngleText eKind, Double& dRad,
                                                Boolean bFloored, Integer* iFailure,
                                                Boolean bShowErr, std::optional<Double> dMin,
                                                std::optional<Double> dMax) const {
  Outcome outcome = read(sText, eKind, bFloored);
  // Without a limit the range defaults to 0 to 2*pi, but limits are checked only when one is given
  // and the two differ: dMax = pi alone rejects 200°, about 3.49 radians.
  const Double lo = dMin.value_or(0);
  const Double hi = dMax.value_or(frame::angleConstants().twoPi);
  if (outcome.failure == fail::kNone && (dMin || dMax) && lo != hi &&
      (outcome.radians < lo || outcome.radians > hi)) {
    outcome.failure = fail::kOutOfLimits;
  }
  if (iFailure != nullptr) *iFailure = outcome.failure;
  if (outcome.failure == fail::kNone) {
    dRad = outcome.radians;
    return true;
  }
  if (!bShowErr) return false;
  const auto code = numberFailure(sText, eKind, outcome.failure);
  if (!code) return false;
  String minText;
  String maxText;
  // A part over its base is reported as outside 0 to 59, or 0 to 99 for gon.
  if (outcome.failure == fail::kPartRange) {
    minText = u"0";
    maxText = eKind == eatGon ? u"99" : u"59";
  } else if (outcome.failure == fail::kOutOfLimits) {
    minText = inTextUnit(lo, eKind);
    maxText = inTextUnit(hi, eKind);
  }
  // As a typed number's check does it: the beep, then the box captioned with the text.
  platform::userInterface()->beep();
  if (const auto message = text::valueErrorMessage(*code, minText, maxText)) {
    platform::userInterface()->msgBox(*message, mb::kIconExclamation, sText);
  }
  return false;
}

namespace {
// Registers the enumeration's name, description and members during static initialisation; the flag
// itself is never read.
[[maybe_unused]] const bool kKindsListed =
    listEnum(u"EAngleText", u"The kinds of angle text fbAngleFromText reads.",
             {RA_RIZ_ENUMERATOR(eatDms), RA_RIZ_ENUMERATOR(eatGon), RA_RIZ_ENUMERATOR(eatPacked)});
}  // namespace

}  // namespace ra_riz::geometry
