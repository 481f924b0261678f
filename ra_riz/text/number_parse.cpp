#include "ra_riz/text/number_parse.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "ra_riz/frame/messages.h"
#include "ra_riz/model/error.h"
#include "ra_riz/model/user_locale.h"
#include "ra_riz/model/utf.h"
#include "ra_riz/services/number_format.h"
#include "ra_riz/services/services.h"

namespace ra_riz::text {
namespace {

bool endsWithDigit(StringView text) {
  return !text.empty() && text.back() >= u'0' && text.back() <= u'9';
}

String longText(Long value) { return fromAscii(std::to_string(value)); }

// The text form of a limit for a message; a limit that has none shows as nothing,
// so that reporting a failure never fails itself.
String limitText(const Variant& limit) {
  try {
    return limit.toText();
  } catch (const Error&) {
    return {};
  }
}

void replaceAll(String& text, char16_t from, char16_t to) {
  for (auto& c : text) {
    if (c == from) c = to;
  }
}

// Up to maxDigits plain digits, perhaps after a minus sign: every number
// convention reads them alike, so the locale need not be asked. Most typed fields
// hold exactly this. Eighteen digits still fit 64 bits.
std::optional<std::int64_t> plainInteger(StringView text, std::size_t maxDigits) {
  const bool negative = text.size() > 1 && text[0] == u'-';
  std::size_t i = negative ? 1 : 0;
  if (text.size() - i > maxDigits) return std::nullopt;
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    const unsigned digit = static_cast<unsigned>(text[i]) - u'0';
    if (digit > 9) return std::nullopt;
    value = value * 10 + digit;
  }
  return negative ? -value : value;
}

// Plain digits that make a Long.
std::optional<Long> plainDigits(StringView text) {
  const auto value = plainInteger(text, 10);
  if (!value || *value < std::numeric_limits<Long>::min() ||
      *value > std::numeric_limits<Long>::max()) {
    return std::nullopt;
  }
  return static_cast<Long>(*value);
}

// A whole-number or Double limit as a long double, whose 64-bit mantissa holds both
// exactly, so that comparing it with 18 digits is as exact as the general ordering.
// Other limits (text, Decimal, NaN, Null, ...) take the general path.
std::optional<long double> plainLimit(const Variant& limit) {
  if (const auto* i = limit.getIf<Integer>()) return *i;
  if (const auto* l = limit.getIf<Long>()) return *l;
  if (const auto* b = limit.getIf<Byte>()) return *b;
  if (const auto* d = limit.getIf<Double>(); d && !std::isnan(*d)) return *d;
  return std::nullopt;
}

}  // namespace

Parsed<Long> parseLong(StringView text, Long min, Long max) {
  if (text.empty()) return {0, failure::kEmpty};
  if (!endsWithDigit(text)) return {0, failure::kLastNotDigit};
  if (const auto plain = plainDigits(text)) {
    if (min != max && (*plain < min || *plain > max)) return {0, failure::kOutOfRange};
    return {*plain, std::nullopt};
  }
  const auto locale = platform::userLocale();
  const auto whole = locale->textToLong(text);
  if (!whole) return {0, failure::kNotANumber};
  const auto real = locale->textToDouble(text);
  if (!real || *real != static_cast<Double>(*whole)) return {0, failure::kNotInteger};
  if (min != max && (*whole < min || *whole > max)) return {0, failure::kOutOfRange};
  return {*whole, std::nullopt};
}

namespace {

// The decimals a number as written really has: trailing zeros of its digits do not
// count, an exponent moves the point ("1.5E-3" has four).
long decimalsWritten(const ScannedNumber& number) {
  long exponent = number.exponent;
  auto last = number.digits.find_last_not_of('0');
  if (last == std::string::npos) return 0;
  exponent += static_cast<long>(number.digits.size() - 1 - last);
  return exponent < 0 ? -exponent : 0;
}

}  // namespace

Parsed<Double> parseDouble(StringView text, Double min, Double max, Integer decimals) {
  if (text.empty()) return {0, failure::kEmpty};
  if (!endsWithDigit(text)) return {0, failure::kLastNotDigit};
  const auto locale = platform::userLocale();
  const auto value = locale->textToDouble(text);
  if (!value) return {0, failure::kNotANumber};
  if (decimals >= 0) {
    const auto scanned = scanNumber(text, locale->decimalSeparator(), locale->groupSeparator());
    if (!scanned) return {0, failure::kNotANumber};  // a host's locale that reads more
    if (decimalsWritten(*scanned) > decimals) {
      return {0, decimals == 0 ? failure::kNotInteger : failure::kOutOfRange};
    }
  }
  if (min != max && (*value < min || *value > max)) return {0, failure::kOutOfRange};
  return {*value, std::nullopt};
}

String doubleLimitText(Double limit, Integer decimals) {
  const auto locale = platform::userLocale();
  if (decimals < 0) return locale->numberToText(limit);
  String picture = u"0";
  if (decimals > 0) {
    picture.push_back(u'.');
    picture.append(static_cast<std::size_t>(decimals), u'0');
  }
  return formatPicture(limit, picture, locale->decimalSeparator());
}

namespace {

constexpr Integer kParsed = -1;

// parseLongLong's checks, kParsed on success. A plain code comes back in a register;
// an optional<Integer> returned from here was assembled in memory and read back
// whole, a stall on every call.
Integer longLongFailure(String& number, const Variant& min, const Variant& max) {
  const StringView text = number;
  if (text.empty()) return failure::kEmpty;
  if (!endsWithDigit(text)) return failure::kLastNotDigit;
  if (const auto plain = plainInteger(text, 18)) {
    const auto lo = min.isMissing() ? std::optional<long double>(0) : plainLimit(min);
    const auto hi = max.isMissing() ? std::optional<long double>(1e20) : plainLimit(max);
    if (lo && hi) {
      const auto v = static_cast<long double>(*plain);
      if (*lo != *hi && (v < *lo || v > *hi)) return failure::kOutOfRange;
      // The digits as typed are the result unless a zero leads them ("007", "-0").
      const std::size_t sign = text[0] == u'-' ? 1 : 0;
      if (text[sign] != u'0' || text.size() == 1) return kParsed;
      char digits[24];
      const auto end = std::to_chars(digits, digits + sizeof digits, *plain).ptr;
      number.assign(digits, end);
      return kParsed;
    }
  }
  if (text.find_first_of(u".,") != StringView::npos) return failure::kNotInteger;
  const auto value = platform::userLocale()->textToDecimal(text);
  if (!value) return failure::kNotANumber;
  // An exponent can still make a fraction ("5e-1"): an integer field must not take it.
  if (value->scale() > 0) return failure::kNotInteger;
  const Variant v = *value;
  const Variant lo = min.isMissing() ? Variant(Integer{0}) : min;
  const Variant hi = max.isMissing() ? Variant(Double{1e20}) : max;
  try {
    const auto differ = compare(lo, hi);
    if (differ && *differ != 0) {
      const auto below = compare(v, lo);
      const auto above = compare(v, hi);
      if ((below && *below < 0) || (above && *above > 0)) return failure::kOutOfRange;
    }
  } catch (const Error&) {
    return failure::kNotANumber;  // a limit the ordering cannot compare
  }
  number = fromAscii(value->toString('.'));
  return kParsed;
}

}  // namespace

std::optional<Integer> parseLongLong(String& number, const Variant& min, const Variant& max) {
  const Integer code = longLongFailure(number, min, max);
  if (code == kParsed) return std::nullopt;
  return code;
}

std::optional<String> valueErrorMessage(Integer code, StringView strErr1, StringView strErr2) {
  switch (code) {
    case failure::kEmpty:
      return frame::lookupMessage(6, u"Nem lehet üresen hagyni a mezőt!");
    case failure::kNotANumber:
      return frame::lookupMessage(7, u"Hibás karakterek! Számot kell megadni!");
    case failure::kLastNotDigit:
      return frame::lookupMessage(8, u"Hibás az utolsó karakter! Számot kell megadni!");
    case failure::kNotInteger:
      return frame::lookupMessage(9, u"Egész számot kell megadni!");
    case failure::kOutOfRange:
      return frame::lookupMessage(10, u"Min/max. tartományon kivüli érték:") + String(strErr1) +
             u"-" + String(strErr2);
    case failure::kTooLong:
      return frame::lookupMessage(11, u"Maximum ") + String(strErr2) +
             frame::lookupMessage(12, u" karakter hosszú lehet a mező!");
    default:
      return std::nullopt;
  }
}

String NumberParseMembers::fStrTrimChar(String sTxt, Boolean bVesszoPontCsere) const {
  replaceAll(sTxt, u'\'', u' ');
  replaceAll(sTxt, u',', bVesszoPontCsere ? u'.' : u' ');
  replaceAll(sTxt, u';', u' ');
  replaceAll(sTxt, u'\t', u' ');
  replaceAll(sTxt, u'"', u' ');
  const auto first = sTxt.find_first_not_of(u' ');
  if (first == String::npos) return {};
  sTxt = sTxt.substr(first, sTxt.find_last_not_of(u' ') - first + 1);
  // Collapsing every run in one pass gives what repeated pair replacement reaches.
  String out;
  out.reserve(sTxt.size());
  for (char16_t c : sTxt) {
    if (c != u' ' || out.empty() || out.back() != u' ') out.push_back(c);
  }
  return out;
}

Boolean NumberParseMembers::fbIsInLongRange(Double dx) const {
  return dx >= -2147483647.0 && dx <= 2147483647.0;
}

Long NumberParseMembers::fStr2Long(Boolean& bOk, const String& sTxt, Long lMin, Long lMax,
                                   Boolean bShowErr) const {
  const auto parsed = parseLong(sTxt, lMin, lMax);
  bOk = parsed.ok();
  if (parsed.ok()) return parsed.value;
  if (bShowErr) fValueErrorBeep(*parsed.failure, sTxt, longText(lMin), longText(lMax));
  return 0;
}

Double NumberParseMembers::fStr2Double(Boolean& bOk, const String& sTxt, Double dMin, Double dMax,
                                       Boolean bShowErr, Integer iDecimals) const {
  const auto parsed = parseDouble(sTxt, dMin, dMax, iDecimals);
  bOk = parsed.ok();
  if (parsed.ok()) return parsed.value;
  if (bShowErr) {
    fValueErrorBeep(*parsed.failure, sTxt, doubleLimitText(dMin, iDecimals),
                    doubleLimitText(dMax, iDecimals));
  }
  return 0;
}

Boolean NumberParseMembers::fStr2Code(const String& sTxt, Long& lCode, Long lCodeMin, Long lCodeMax,
                                      Boolean bShowErr) const {
  Boolean ok = false;
  const Long value = fStr2Long(ok, sTxt, lCodeMin, lCodeMax, bShowErr);
  if (ok) lCode = value;
  return ok;
}

Long NumberParseMembers::fStr2Byte(Boolean& bOk, const String& sTxt, Long lMin, Long lMax,
                                   Boolean bShowErr) const {
  return fStr2Long(bOk, sTxt, lMin, lMax, bShowErr);
}

Boolean NumberParseMembers::fbStrToKhV(const String& Str, Byte& khv, Boolean ShowErr) const {
  Boolean ok = false;
  const Long value = fStr2Byte(ok, Str, 0, 255, ShowErr);
  if (ok) khv = static_cast<Byte>(value);
  return ok;
}

Boolean NumberParseMembers::fbStrToKhM(const String& Str, Byte& khm, Boolean ShowErr) const {
  return fbStrToKhV(Str, khm, ShowErr);
}

String NumberParseMembers::fStr_LongLong(Boolean& OK, const String& Str, Variant x_min,
                                         Variant x_max, Boolean ShowErr) const {
  if (x_min.isMissing()) x_min = Integer{0};
  if (x_max.isMissing()) x_max = Double{1e20};
  // Parsed in place: most results are the text as typed, and a returned local is
  // not copied again.
  String number = Str;
  const auto failure = parseLongLong(number, x_min, x_max);
  OK = !failure;
  if (!failure) return number;
  if (ShowErr) fValueErrorText(*failure, Str, limitText(x_min), limitText(x_max));
  return {};
}

void NumberParseMembers::fValueErrorText(Integer ErrorValue, const String& title,
                                         const String& strErr1, const String& strErr2) const {
  const auto message = valueErrorMessage(ErrorValue, strErr1, strErr2);
  if (message) platform::userInterface()->msgBox(*message, mb::kIconExclamation, title);
}

void NumberParseMembers::fValueErrorBeep(Integer ErrorValue, const String& title,
                                         const String& strErr1, const String& strErr2) const {
  platform::userInterface()->beep();
  fValueErrorText(ErrorValue, title, strErr1, strErr2);
}

String NumberParseMembers::fstrGetCurrentDecimal() const {
  const Double half = 1.0 / 2;
  return platform::userLocale()->numberToText(half).substr(1, 1);
}

String NumberParseMembers::fstrUseDotDecimal(const String& strNr) const {
  const String separator = fstrGetCurrentDecimal();
  if (separator.empty()) return strNr;
  const auto at = strNr.find(separator[0]);
  if (at == String::npos) return strNr;
  String out = strNr;
  out[at] = u'.';
  return out;
}

}  // namespace ra_riz::text
