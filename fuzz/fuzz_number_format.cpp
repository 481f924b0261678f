// The picture formatter: any picture, any double, any separator; and for plain
// "0.000" pictures the printed text must read back within half a last digit.
#include <cmath>
#include <string>

#include "fuzz/fuzz_support.h"
#include "ra_riz/model/user_locale.h"
#include "ra_riz/services/number_format.h"

using namespace ra_riz;
using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzedDataProvider data(bytes, size);
  const Double value = fuzz::takeDouble(data);
  const bool plain = data.ConsumeBool();

  // The plain branch builds 1 to 4 zeros and, when decimals is positive, a point and 0 to 40 more
  // zeros; for example, 2 and 3 give 00.000.
  if (plain) {
    const int decimals = data.ConsumeIntegralInRange(0, 40);
    String picture(data.ConsumeIntegralInRange(1, 4), u'0');
    if (decimals > 0) picture += u'.' + String(static_cast<std::size_t>(decimals), u'0');
    const String out = formatPicture(value, picture, u'.');
    const std::string detail =
        std::to_string(value) + " " + fuzz::show(picture) + " -> " + fuzz::show(out);
    if (!std::isfinite(value)) {
      // A non-finite value has only these three texts; no slot or decimal check applies to them.
      check(out == u"NaN" || out == u"Infinity" || out == u"-Infinity", "non-finite names", detail);
      return 0;
    }
    const auto point = out.find(u'.');
    // The digit count after the last position of the point must equal decimals; for example, 1.5
    // through 00.000 needs three digits there.
    check(decimals == 0 ? point == String::npos : out.size() - point - 1 == std::size_t(decimals),
          "as many decimals as the picture", detail);
    check(out.size() >= picture.size(), "every slot is filled", detail);
    const auto back = FixedLocale(u'.', 0).textToDouble(out);
    check(back.has_value(), "the text is a number", detail);
    const double unit = std::pow(10.0, -decimals);
    // Half a unit of the last digit, plus the double's own spacing at both ends.
    const double slack = unit / 2 + 4 * std::fabs(value) * 0x1p-52 + 0x1p-1074;
    check(std::fabs(*back - value) <= slack, "the text is the value rounded", detail);
    check(!(value < 0 && *back > 0) && !(value > 0 && *back < 0), "the sign is kept", detail);
    return 0;
  }

  // The free branch takes any separator unit and any picture of up to 512 bytes; only the output
  // length is checked, and only for finite values.
  const char16_t separator = data.ConsumeIntegral<char16_t>();
  const String picture = fuzz::takeText(data, 512);
  const String out = formatPicture(value, picture, separator);
  if (std::isfinite(value))
    check(out.size() >= picture.size(), "every picture character shows", fuzz::show(picture));
  return 0;
}
