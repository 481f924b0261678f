// The two number readers: the locale grammar (scanNumber and textToLong, textToDouble,
// textToDecimal) under a point and under a comma locale, and the locale-independent
// reader of stored settings.
#include <cmath>
#include <string>

#include "fuzz/fuzz_support.h"
#include "ra_riz/model/user_locale.h"
#include "ra_riz/services/number_reader.h"

using namespace ra_riz;
using fuzz::check;

namespace {

// The input picks one of indexes 0 to 3. Entry 3 has a point and a zero group separator, and it is
// the locale compared with the invariant reader on plain numbers.
const FixedLocale kLocales[] = {
    FixedLocale(u'.', u','),
    FixedLocale(u',', u'.'),
    FixedLocale(u',', u'\u00A0'),
    FixedLocale(u'.', 0),
};

void checkLocaleReaders(const UserLocale& locale, const String& text) {
  const auto scanned = scanNumber(text, locale.decimalSeparator(), locale.groupSeparator());
  const auto whole = locale.textToLong(text);
  const auto real = locale.textToDouble(text);
  const auto decimal = locale.textToDecimal(text);
  // When scanNumber finds no number, all three locale readers must refuse as well; none may accept
  // text that the scanner rejects.
  if (!scanned) {
    check(!whole && !real && !decimal, "no number, no value", fuzz::show(text));
    return;
  }
  check(!scanned->digits.empty() &&
            scanned->digits.find_first_not_of("0123456789") == std::string::npos,
        "scanned digits are digits", fuzz::show(text));
  if (whole) {
    check(real.has_value(), "a Long is also a Double", fuzz::show(text));
    // A Long may be rounded, but only to within half a unit of the Double read from the same text;
    // for example, if 2.4 gives a Long, that Long must be 2.
    check(std::fabs(*real - *whole) <= 0.5, "the Long is the nearest whole number",
          fuzz::show(text));
  }
  if (real) check(std::isfinite(*real), "a finite Double", fuzz::show(text));
  if (decimal) {
    // Zero must come back unsigned. Any nonzero decimal must carry the sign that scanNumber found.
    check(!decimal->isZero() || !decimal->negative(), "no negative zero decimal", fuzz::show(text));
    check(decimal->isZero() || decimal->negative() == scanned->negative, "the sign is kept",
          fuzz::show(text));
    const auto again = Decimal::parse(decimal->toString());
    check(again && *again == *decimal, "canonical decimal text reads back", fuzz::show(text));
    // The comparison is made only at scale 0, where roundToWhole has no fraction to round and must
    // give the Long exactly.
    if (whole && decimal->scale() == 0) {
      check(decimal->roundToWhole() == std::optional<std::int64_t>(*whole),
            "a whole decimal and the Long agree", fuzz::show(text));
    }
  }
}

// [sign] digits [. digits] [(e|E) [sign] digits] with at least one mantissa digit:
// the part of the grammar both readers share, where they must agree.
bool plainNumber(const String& text) {
  // For example, "-1.5e+3", ".5" and "1." pass, while "." and "1e" fail: the mantissa needs a
  // digit, and an exponent mark needs digits after it.
  std::size_t i = 0;
  const auto digitsFrom = [&] {
    const std::size_t start = i;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') ++i;
    return i - start;
  };
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
  std::size_t mantissa = digitsFrom();
  if (i < text.size() && text[i] == u'.') {
    ++i;
    mantissa += digitsFrom();
  }
  if (mantissa == 0) return false;
  if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
    ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
    if (digitsFrom() == 0) return false;
  }
  // Any character left over, such as a blank or a comma, makes the text not plain.
  return i == text.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzedDataProvider data(bytes, size);
  // Values 0 to 3 pick a locale for the locale readers; 4 tests readNumberInvariant.
  const int which = data.ConsumeIntegralInRange(0, 4);
  const String text = fuzz::takeText(data);
  if (which < 4) {
    checkLocaleReaders(kLocales[which], text);
    return 0;
  }
  std::optional<Double> read;
  // If the invariant reader throws an ra_riz::Error, read stays empty and is treated as a refusal.
  fuzz::allowingErrors([&] { read = readNumberInvariant(text); });
  if (read)
    check(std::isfinite(*read), "the invariant reader gives a finite value", fuzz::show(text));
  if (plainNumber(text)) {
    // Against the point locale with no group separator, plain text follows one grammar for both
    // readers, so they must accept and reject alike and give the identical double.
    const auto local = kLocales[3].textToDouble(text);
    check(read.has_value() == local.has_value(), "both readers take the same plain numbers",
          fuzz::show(text));
    if (read) check(*read == *local, "both readers give the same value", fuzz::show(text));
  }
  return 0;
}
