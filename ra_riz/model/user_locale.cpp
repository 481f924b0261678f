// The user's number conventions and their default backend.
#include "ra_riz/model/user_locale.h"

#include <langinfo.h>
#include <locale.h>  // NOLINT(modernize-deprecated-headers): POSIX's newlocale is here

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "ra_riz/model/internal/service_slot.h"
#include "ra_riz/model/utf.h"

namespace ra_riz {
namespace {

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Rounds digits * 10^exponent to a whole number, halves to even; nullopt past 2^63.
std::optional<long long> roundWhole(const ScannedNumber& n) {
  std::string_view digits = n.digits;
  // Leading zeros are stripped, so count holds only significant digits. An all-zero number gives
  // 0.
  const auto first = digits.find_first_not_of('0');
  if (first == std::string_view::npos) return 0;
  digits.remove_prefix(first);
  const long count = static_cast<long>(digits.size());
  // integerDigits is the number of digits before the decimal point. Example: digits "12345" with
  // exponent -2 ("123.45") gives 3. Capping it at 18 keeps the value, plus one for rounding up, at
  // or below 10^18, which lies under 2^63.
  const long integerDigits = count + n.exponent;
  if (integerDigits > 18) return std::nullopt;
  unsigned long long value = 0;
  for (long i = 0; i < integerDigits; ++i) {
    // Positions past count add zeros: digits "12" with exponent 2 gives 1200. A negative
    // integerDigits skips the loop and leaves 0.
    value = value * 10 + (i < count ? static_cast<unsigned>(digits[i] - '0') : 0);
  }
  if (integerDigits < count) {
    const long at = std::max(integerDigits, 0L);
    // Below half a unit when the first fractional digit is further right.
    const char firstDropped = integerDigits < 0 ? '0' : digits[at];
    const bool restNonZero = digits.find_first_not_of('0', at + 1) != std::string_view::npos;
    // Example: "2.5" gives value 2 with the dropped digit 5 and nothing after it. 2 is even, so
    // the result stays 2, while "3.5" gives 4. "0.7" has integerDigits 0, so the dropped digit is
    // 7 and the result is 1.
    if (firstDropped > '5' || (firstDropped == '5' && (restNonZero || (value & 1) != 0))) ++value;
  }
  const auto magnitude = static_cast<long long>(value);
  return n.negative ? -magnitude : magnitude;
}

}  // namespace

std::optional<ScannedNumber> scanNumber(StringView text, char16_t decimalSeparator,
                                        char16_t groupSeparator) {
  std::size_t i = 0;
  const std::size_t size = text.size();
  auto isGroup = [&](char16_t c) {
    // A character equal to the decimal separator is never a group separator. With a no-break group
    // separator, a plain space also counts as one.
    if (groupSeparator == 0 || c == decimalSeparator) return false;
    if (c == groupSeparator) return true;
    return c == u' ' && (groupSeparator == u'\u00A0' || groupSeparator == u'\u202F');
  };
  while (i < size && text[i] == u' ') ++i;
  ScannedNumber n;
  // A sign is allowed only once, right after the leading spaces.
  if (i < size && (text[i] == u'+' || text[i] == u'-')) n.negative = text[i++] == u'-';
  while (i < size) {
    if (isDigit(text[i])) {
      n.digits.push_back(static_cast<char>(text[i++]));
    } else if (isGroup(text[i]) && !n.digits.empty() && i + 1 < size && isDigit(text[i + 1])) {
      ++i;
    } else {
      break;
    }
  }
  if (i < size && text[i] == decimalSeparator) {
    ++i;
    while (i < size && isDigit(text[i])) {
      n.digits.push_back(static_cast<char>(text[i++]));
      // Every fractional digit lowers the exponent by one, so "-,5" with ',' as the decimal
      // separator gives digits "5", exponent -1, negative.
      --n.exponent;
    }
  }
  // This check comes before the exponent is read, so "-", "," and "e5" fail for having no digits.
  if (n.digits.empty()) return std::nullopt;
  if (i < size && (text[i] == u'E' || text[i] == u'e')) {
    ++i;
    bool negative = false;
    if (i < size && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    if (i == size || !isDigit(text[i])) return std::nullopt;
    long e = 0;
    for (; i < size && isDigit(text[i]); ++i) {
      // Capping e at 1,000,000 keeps it from overflowing. Further digits are still consumed but
      // leave it unchanged.
      if (e < 1'000'000) e = e * 10 + (text[i] - u'0');  // far past any finite value
    }
    n.exponent += negative ? -e : e;
  }
  while (i < size && text[i] == u' ') ++i;
  // Any unread character fails the scan. Example: a trailing sign or a currency sign.
  if (i != size) return std::nullopt;
  return n;
}

std::optional<Long> UserLocale::textToLong(StringView text) const {
  const auto n = scanNumber(text, decimalSeparator(), groupSeparator());
  if (!n) return std::nullopt;
  const auto whole = roundWhole(*n);
  if (!whole || *whole < INT32_MIN || *whole > INT32_MAX) return std::nullopt;
  return static_cast<Long>(*whole);
}

std::optional<Double> UserLocale::textToDouble(StringView text) const {
  const auto n = scanNumber(text, decimalSeparator(), groupSeparator());
  if (!n) return std::nullopt;
  // The number is rebuilt in ASCII as "<digits>e<exponent>", and from_chars reads it the same way
  // under every locale. Example: "1.234,5" under ',' becomes "12345e-1".
  const std::string ascii = n->digits + "e" + std::to_string(n->exponent);
  double value = 0;
  const auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  if (ec == std::errc::result_out_of_range) {
    const auto first = n->digits.find_first_not_of('0');
    // On out_of_range, a positive count of digits before the point means the value is at least 1,
    // so it overflows and the result is nullopt. Otherwise the value underflows and becomes 0.
    const long magnitude = static_cast<long>(n->digits.size() - first) + n->exponent;
    if (magnitude > 0) return std::nullopt;  // overflow
    value = 0;
  } else if (ec != std::errc{}) {
    return std::nullopt;
  }
  // The sign is applied after parsing, so "-0" gives -0.0.
  return n->negative ? -value : value;
}

std::optional<Decimal> UserLocale::textToDecimal(StringView text) const {
  const auto n = scanNumber(text, decimalSeparator(), groupSeparator());
  if (!n) return std::nullopt;
  // The scanned sign, digits and exponent go straight to Decimal::fromDigits, and its result is
  // returned.
  return Decimal::fromDigits(n->negative, n->digits, n->exponent);
}

namespace {

String formatG(double value, int precision, char16_t decimalSeparator) {
  char buffer[64];
  // %G with this precision gives that many significant digits, drops trailing zeros, and writes an
  // exponent as "E+20". Each '.' is then swapped for the locale's separator, so 0.5 under ','
  // becomes "0,5".
  std::snprintf(buffer, sizeof buffer, "%.*G", precision, value);
  String text = fromAscii(buffer);
  for (auto& c : text) {
    if (c == u'.') c = decimalSeparator;
  }
  return text;
}

}  // namespace

String UserLocale::numberToText(Double value) const {
  return formatG(value, 15, decimalSeparator());
}

String UserLocale::numberToText(Single value) const {
  return formatG(value, 7, decimalSeparator());
}

// The object starts as '.' with no grouping and keeps those values whenever a step below fails.
EnvironmentLocale::EnvironmentLocale() : FixedLocale(u'.', 0) {
  const char* name = nullptr;
  // The first non-empty variable wins, in the order LC_ALL, LC_NUMERIC, LANG.
  for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') {
      name = value;
      break;
    }
  }
  if (name == nullptr) return;
  // The separators are read through a locale object of the process's own, which is freed right
  // after, so the global locale is never set.
  locale_t locale = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return;
  const String decimal = fromUtf8(nl_langinfo_l(RADIXCHAR, locale));
  const String group = fromUtf8(nl_langinfo_l(THOUSEP, locale));
  freelocale(locale);
  // A decimal separator longer than one UTF-16 unit keeps the fallback. A group separator that is
  // not a single unit, such as an empty one, means no grouping.
  if (decimal.size() != 1) return;
  decimal_ = decimal[0];
  group_ = group.size() == 1 ? group[0] : 0;
}

}  // namespace ra_riz

namespace ra_riz::platform {
namespace {

ServiceSlot<UserLocale, EnvironmentLocale>& localeSlot() {
  // A function-local static exists on the first call, whatever the static initialisation order.
  static ServiceSlot<UserLocale, EnvironmentLocale> slot;
  return slot;
}

}  // namespace

std::shared_ptr<UserLocale> userLocale() { return localeSlot().get(); }

std::shared_ptr<UserLocale> install(std::shared_ptr<UserLocale> service) {
  return localeSlot().set(std::move(service));
}

}  // namespace ra_riz::platform
