// Splitting: text at a separator (splitText, fStrSplit2Variant, fStrSplit2Str,
// fsStripRight) and angles into whole units, parts and rests (fRadFokPercMp,
// fAngle_radian2fok_perc_mp) with the angle texts built on them.
#include <cmath>
#include <string>

#include "fuzz/fuzz_support.h"
#include "ra_riz/geometry/angles.h"
#include "ra_riz/text/helpers.h"

using namespace ra_riz;
using fuzz::check;

namespace {

// Puts the separator between pieces only, never at either end; it is the inverse that splitText is
// checked against.
String join(const std::vector<String>& pieces, const String& separator) {
  String out;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) out += separator;
    out += pieces[i];
  }
  return out;
}

void splitTexts(FuzzedDataProvider& data) {
  const text::HelperMembers h;
  const String separator = fuzz::takeText(data, 8);
  const String text = fuzz::takeText(data);
  const std::string detail = fuzz::show(text) + " at " + fuzz::show(separator);

  const auto pieces = text::splitText(text, separator);
  // Empty text gives no pieces and any other text at least one; with pieces, joining them with the
  // separator must rebuild the text.
  check(text.empty() == pieces.empty(), "only empty text gives no pieces", detail);
  if (!text.empty()) check(join(pieces, separator) == text, "the pieces join back", detail);

  VariantArray variants;
  // Half the runs hand in an array made by VariantArray::fixed; fStrSplit2Variant must then
  // refuse. Otherwise it succeeds exactly when splitText gave pieces.
  if (data.ConsumeBool()) variants = VariantArray::fixed(0, data.ConsumeIntegralInRange(-1, 3));
  const bool wasFixed = variants.isFixed();
  const Boolean splitVariant = h.fStrSplit2Variant(text, separator, variants);
  check(splitVariant == (!pieces.empty() && !wasFixed), "fStrSplit2Variant succeeds", detail);
  if (splitVariant) {
    // On success the elements start at index 0, with one element for each piece of splitText.
    check(variants.lbound() == 0 && variants.count() == static_cast<Long>(pieces.size()),
          "one element per piece", detail);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      check(variants(static_cast<Long>(i)) == Variant(pieces[i]), "the pieces in order", detail);
    }
  }

  Array<String> strings;
  if (data.ConsumeBool()) strings = Array<String>::fixed(0, 1);
  // A fixed array may make fStrSplit2Str throw an ra_riz::Error; the piece count is checked only
  // when it reports success.
  fuzz::allowingErrors([&] {
    if (h.fStrSplit2Str(text, separator, strings)) {
      check(strings.count() == static_cast<Long>(pieces.size()), "fStrSplit2Str pieces", detail);
    }
  });

  const String stripped = h.fsStripRight(text, separator);
  // At most one separator is removed from the end: the result is the text itself or the text
  // without one trailing separator.
  check(stripped == text || stripped + separator == text, "fsStripRight takes one suffix", detail);
}

void splitAngle(FuzzedDataProvider& data) {
  const geometry::AngleMembers a;
  const bool gon = data.ConsumeBool();
  const int form = data.ConsumeIntegralInRange(0, 4);
  Double radian = fuzz::takeDouble(data);
  // Most doubles are far outside every angle; fold many back into a few turns.
  if (data.ConsumeBool() && std::isfinite(radian)) radian = std::fmod(radian, 700.0);
  const std::string detail = std::to_string(radian) + (gon ? " gon" : " deg");

  fuzz::allowingErrors([&] {
    switch (form) {
      case 0: {
        Integer fok = 0, perc = 0;
        Double mp = 0;
        if (gon) {
          a.fAngle_radian2fok_perc_mp(radian, fok, perc, mp, true);
        } else if (data.ConsumeBool()) {
          a.fRadFokPercMp(radian, fok, perc, mp);
        } else {
          a.fAngle_radian2fok_perc_mp(radian, fok, perc, mp, false);
        }
        // base is 100 for gon and 60 for degrees; the second and third outputs must both lie in
        // [0, base).
        const double base = gon ? 100 : 60;
        check(perc >= 0 && perc < base, "the part is below one unit", detail);
        check(mp >= 0 && mp < base, "the rest is below one part", detail);
        const double units = std::fabs(a.fAngle_radian2degree(radian, gon));
        const double back = std::abs(fok) + perc / base + mp / (base * base);
        // Rebuilds |fok| + perc / base + mp / base² and compares it with the angle in units; for
        // degrees the tolerance is 0.005 / 3600 plus a relative 1e-12 for large angles.
        check(std::fabs(back - units) <= 0.005 / (base * base) + units * 1e-12,
              "the parts add up to the angle", detail);
        // The parts are printed with any three byte arguments; only the absence of a non-Error
        // throw is tested.
        a.fAngle_print_fok_perc_mp(fok, perc, mp, gon, data.ConsumeIntegral<Byte>(),
                                   data.ConsumeIntegral<Byte>(), data.ConsumeIntegral<Byte>());
        break;
      }
      case 1: {
        String mark = fuzz::takeText(data, 8);
        a.fPrintFokPercMp(data.ConsumeIntegral<Integer>(), data.ConsumeIntegral<Integer>(),
                          fuzz::takeDouble(data), data.ConsumeIntegral<Byte>(),
                          data.ConsumeIntegral<Byte>(), data.ConsumeIntegral<Byte>(), &mark,
                          fuzz::takeText(data, 8), fuzz::takeText(data, 8));
        break;
      }
      case 2: {
        const Variant packed = a.fvRadFok(radian, false);
        const Variant text = a.fvRadFok(radian, true);
        // The text form must be a String ending in a double quote.
        check(text.isString() && text.getIf<String>()->ends_with(u"\""), "degree text", detail);
        // Packed degrees: minutes and seconds after the point, each below 60.
        const double d = packed.toDouble();
        // For example, 12.3045 has the fraction .3045; minutes of 60 or more would push the
        // fraction to 0.6 or above.
        check(d - std::floor(d) < 0.6, "packed minutes below 60", detail);
        break;
      }
      case 3:
        a.fvRad400(radian, data.ConsumeBool());
        break;
      default:
        a.fvRadToAngleSystem(radian, data.ConsumeBool(), data.ConsumeIntegral<Long>());
        break;
    }
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzedDataProvider data(bytes, size);
  // The first choice sends the input either to text splitting or to the angle functions, never
  // both.
  if (data.ConsumeBool()) {
    splitTexts(data);
  } else {
    splitAngle(data);
  }
  return 0;
}
