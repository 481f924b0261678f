// Typed-number validation: fStr2Long and its siblings, fStr_LongLong with limits of
// any kind, fStrTrimChar, fstrUseDotDecimal and the failure messages.
#include <cfloat>
#include <cmath>
#include <string>

#include "fuzz/fuzz_support.h"
#include "ra_riz/model/decimal.h"
#include "ra_riz/model/user_locale.h"
#include "ra_riz/text/number_parse.h"

using namespace ra_riz;
using fuzz::check;

namespace {

void installLocale(FuzzedDataProvider& data) {
  // The four locales are built once and kept for the process. Each input installs one through
  // platform::install, so the readers see a point or a comma as the decimal separator with
  // different group separators.
  static const std::shared_ptr<UserLocale> locales[] = {
      std::make_shared<FixedLocale>(u'.', u','),
      std::make_shared<FixedLocale>(u',', u' '),
      std::make_shared<FixedLocale>(u',', u'\u00A0'),
      std::make_shared<FixedLocale>(u'.', 0),
  };
  platform::install(locales[data.ConsumeIntegralInRange<int>(0, 3)]);
}

Variant takeLimit(FuzzedDataProvider& data) {
  // The limits come as every Variant kind here, including Missing, Null, Boolean, text and an
  // empty Variant, so fStr_LongLong is fed limits of any type.
  switch (data.ConsumeIntegralInRange(0, 9)) {
    case 0:
      return Missing{};
    case 1:
      return data.ConsumeIntegral<Integer>();
    case 2:
      return data.ConsumeIntegral<Long>();
    case 3:
      return fuzz::takeDouble(data);
    case 4: {
      // Beyond the float range the cast itself would be undefined: saturate.
      const double d = fuzz::takeDouble(data);
      // copysign keeps the sign, so a huge negative double becomes negative infinity rather than
      // positive infinity.
      return std::fabs(d) > FLT_MAX ? static_cast<Single>(std::copysign(INFINITY, d))
                                    : static_cast<Single>(d);
    }
    case 5: {
      const auto d = Decimal::parse(data.ConsumeRandomLengthString(40));
      // Text that is not a decimal becomes Null, which is still a limit kind worth feeding.
      return d ? Variant(*d) : Variant(Null{});
    }
    case 6:
      return fuzz::takeText(data, 64);
    case 7:
      return Null{};
    case 8:
      return Boolean{data.ConsumeBool()};
    default:
      return Variant{};
  }
}

void checkWholeResult(Boolean ok, Long value, Long min, Long max, const String& text) {
  if (!ok) {
    check(value == 0, "a failed parse returns 0", fuzz::show(text));
    return;
  }
  // When min equals max, this check does not bound the value.
  if (min != max) check(value >= min && value <= max, "value within the limits", fuzz::show(text));
}

// No quote, semicolon, tab, double quote or comma may remain, and there may be no edge blank and
// no double blank. With commaToPoint set, input holding a comma or a point must give a point.
void checkTrimmed(const String& in, const String& out, Boolean commaToPoint) {
  for (char16_t c : out) {
    check(c != u'\'' && c != u';' && c != u'\t' && c != u'"' && c != u',',
          "fStrTrimChar leaves none of ' , ; tab \"", fuzz::show(in));
  }
  check(out.empty() || (out.front() != u' ' && out.back() != u' '), "fStrTrimChar trims",
        fuzz::show(in));
  check(out.find(u"  ") == String::npos, "fStrTrimChar collapses blanks", fuzz::show(in));
  check(!commaToPoint || out.find(u'.') != String::npos || in.find_first_of(u",.") == String::npos,
        "a comma becomes a point", fuzz::show(in));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzedDataProvider data(bytes, size);
  // Message boxes answer at once, so a true showErr does not stop the run.
  fuzz::installSilentUserInterface();
  installLocale(data);
  const text::NumberParseMembers m;
  const int which = data.ConsumeIntegralInRange(0, 7);
  const Boolean showErr = data.ConsumeBool();
  const Long min = data.ConsumeIntegral<Long>();
  // min and max are any two Longs, so min may be greater than max.
  const Long max = data.ConsumeIntegral<Long>();

  // Every case runs inside allowingErrors, so a reader that throws an ra_riz::Error ends the input
  // without a failure.
  fuzz::allowingErrors([&] {
    switch (which) {
      case 0: {
        const String text = fuzz::takeText(data);
        Boolean ok = false;
        const Long value = m.fStr2Long(ok, text, min, max, showErr);
        checkWholeResult(ok, value, min, max, text);
        // The same text read back from the value's own digits gives the value.
        if (ok) {
          Boolean again = false;
          // Reading back the value's own decimal digits, under the same limits and with showErr
          // false, must succeed and give the same Long, whatever locale is installed.
          const Long reread = m.fStr2Long(again, fromAscii(std::to_string(value)), min, max, false);
          check(again && reread == value, "a value reads back", fuzz::show(text));
        }
        break;
      }
      case 1: {
        const String text = fuzz::takeText(data);
        // 12345 marks an untouched output: a failed call must leave it as it was.
        Long code = 12345;
        const Boolean ok = m.fStr2Code(text, code, min, max, showErr);
        if (!ok) check(code == 12345, "a failed fStr2Code leaves lCode alone", fuzz::show(text));
        // On failure, 0 is passed so that checkWholeResult sees the value it expects from a
        // failure.
        checkWholeResult(ok, ok ? code : 0, min, max, text);
        break;
      }
      case 2: {
        const String text = fuzz::takeText(data);
        Boolean ok = false;
        const Long value = m.fStr2Byte(ok, text, min, max, showErr);
        checkWholeResult(ok, value, min, max, text);
        break;
      }
      case 3: {
        const String text = fuzz::takeText(data);
        Byte khv = 77;
        // One input byte chooses fbStrToKhV or fbStrToKhM; both share the same rule that a failure
        // leaves the byte as 77.
        const Boolean ok = data.ConsumeBool() ? m.fbStrToKhV(text, khv, showErr)
                                              : m.fbStrToKhM(text, khv, showErr);
        if (!ok) check(khv == 77, "a failed byte read leaves the byte alone", fuzz::show(text));
        break;
      }
      case 4: {
        const Variant lo = takeLimit(data);
        const Variant hi = takeLimit(data);
        const String text = fuzz::takeText(data);
        Boolean ok = false;
        const String value = m.fStr_LongLong(ok, text, lo, hi, showErr);
        if (!ok) {
          check(value.empty(), "a failed fStr_LongLong returns nothing", fuzz::show(text));
          break;
        }
        // The result is the canonical text of a whole number.
        const auto d = Decimal::parse(toUtf8(value));
        // The result must parse to scale 0 and print back unchanged, so it can hold no form other
        // than the one toString prints.
        check(d && d->scale() == 0 && fromAscii(d->toString()) == value,
              "fStr_LongLong gives canonical whole text",
              fuzz::show(text) + " -> " + fuzz::show(value));
        break;
      }
      case 5: {
        const String text = fuzz::takeText(data);
        const Boolean commaToPoint = data.ConsumeBool();
        const String out = m.fStrTrimChar(text, commaToPoint);
        checkTrimmed(text, out, commaToPoint);
        // Trimming a second time must change nothing.
        check(m.fStrTrimChar(out, commaToPoint) == out, "fStrTrimChar is idempotent",
              fuzz::show(text));
        break;
      }
      case 6: {
        const String text = fuzz::takeText(data);
        const String out = m.fstrUseDotDecimal(text);
        // Only the length is checked, so units may be swapped but never added or dropped.
        check(out.size() == text.size(), "fstrUseDotDecimal keeps the length", fuzz::show(text));
        break;
      }
      default: {
        // These calls are only required not to fail in any way other than an ra_riz::Error; their
        // results are dropped.
        const auto code = data.ConsumeIntegral<Integer>();
        const String e1 = fuzz::takeText(data, 64);
        const String e2 = fuzz::takeText(data, 64);
        m.fValueErrorText(code, fuzz::takeText(data, 64), e1, e2);
        text::valueErrorMessage(code, e1, e2);
        break;
      }
    }
  });
  return 0;
}
