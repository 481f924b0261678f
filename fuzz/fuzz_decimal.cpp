// The 96-bit decimal: parse, canonical text, rounding, and the exact comparisons
// with another decimal and with a double.
#include <cmath>
#include <compare>
#include <string>

#include "fuzz/fuzz_support.h"
#include "ra_riz/model/decimal.h"

using namespace ra_riz;
using fuzz::check;

// Each input gives two texts of up to 256 bytes and one double; the second text and the double are
// checked only after the first text parses.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzedDataProvider data(bytes, size);
  const std::string first = data.ConsumeRandomLengthString(256);
  const std::string second = data.ConsumeRandomLengthString(256);
  const double other = fuzz::takeDouble(data);

  const auto a = Decimal::parse(first);
  // Text that Decimal::parse rejects ends the input here, because only a parsed value has limits
  // and round trips to check.
  if (!a) return 0;
  check(a->scale() >= 0 && a->scale() <= Decimal::kMaxScale && a->magnitude() < Decimal::kLimit,
        "a decimal within its limits", first);
  const std::string text = a->toString();
  const auto again = Decimal::parse(text);
  check(again && *again == *a, "canonical text reads back", first + " -> " + text);
  check(again->toString() == text, "canonical text is stable", first + " -> " + text);
  // toString(',') must equal the default text with every point swapped for a comma, so the
  // argument may change the separator character and nothing else.
  check(
      fromAscii(a->toString(',')) ==
          [&] {
            String t = fromAscii(text);
            for (auto& c : t) c = c == u'.' ? u',' : c;
            return t;
          }(),
      "the separator is the only difference", first);

  if (const auto whole = a->roundToWhole()) {
    // The nearest whole number: within half a unit either way.
    const auto tenths = [](__int128 v) {
      // Builds v / 10 as a decimal with one decimal place; for example, a whole of 3 gives w10 =
      // 30 and the bounds 25 and 35, which become 2.5 and 3.5.
      return *Decimal::make(v < 0, static_cast<Decimal::Magnitude>(v < 0 ? -v : v), 1);
    };
    // The result is widened to __int128 before the multiply, so ten times any int64 result, plus
    // or minus 5, cannot overflow.
    const __int128 w10 = static_cast<__int128>(*whole) * 10;
    check(tenths(w10 - 5) <= *a && *a <= tenths(w10 + 5), "roundToWhole is the nearest", first);
  }

  const double d = a->toDouble();
  check(std::isfinite(d), "a decimal fits a double", first);
  // An empty result means the two values have no order; the checks below allow that only when the
  // double is NaN.
  const auto order = compareExact(*a, d);
  check(order.has_value(), "a decimal compares with its double", first);
  const auto back = compareExact(*a, other);
  if (std::isnan(other)) {
    check(!back.has_value(), "NaN compares with nothing", first);
  } else {
    check(back.has_value(), "a decimal compares with every non-NaN double", first);
  }

  const auto b = Decimal::parse(second);
  if (b) {
    const auto ab = *a <=> *b;
    const auto ba = *b <=> *a;
    // 0 <=> ba reverses ba, so a less than b must come with b greater than a, and equal with
    // equal.
    check(ab == (0 <=> ba), "the ordering is antisymmetric", first + " | " + second);
    // The check runs both ways: values that compare equal must print the same, and values with the
    // same text must compare equal.
    check((ab == 0) == (a->toString() == b->toString()), "equal decimals have one text",
          first + " | " + second);
    // The doubles keep the order, never reversing it.
    if (ab < 0)
      check(a->toDouble() <= b->toDouble(), "toDouble is monotone", first + " | " + second);
  }
  return 0;
}
