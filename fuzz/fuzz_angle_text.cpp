// Angle text: fbAngleFromText on any 16-bit text, every kind, both sign readings,
// under a point or a comma locale; what it reads prints and reads back unchanged.
#include <cmath>

#include "fuzz/fuzz_support.h"
#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/model/user_locale.h"

using namespace ra_riz;
using fuzz::check;

namespace fail = geometry::angle_text_failure;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzedDataProvider data(bytes, size);
  fuzz::installSilentUserInterface();
  // Both locales are built once and kept across inputs; each input picks one of them, a point
  // decimal or a comma decimal, and installs it before any text is read.
  static const std::shared_ptr<UserLocale> locales[] = {
      std::make_shared<FixedLocale>(u'.', u','),
      std::make_shared<FixedLocale>(u',', u' '),
  };
  platform::install(locales[data.ConsumeIntegralInRange<int>(0, 1)]);
  static const auto mix = clsMix::create();
  const auto kind = static_cast<EAngleText>(data.ConsumeIntegralInRange<Long>(-1, 3));
  const Boolean floored = data.ConsumeBool();
  const String text = fuzz::takeText(data, 256);

  // These sentinels are not values a call would normally leave, so a failure can be seen to set a
  // code in the failure range and leave the angle exactly as it was.
  Double rad = 12345.678;
  Integer code = -1;
  const Boolean ok = mix->fbAngleFromText(text, kind, rad, floored, &code);
  if (!ok) {
    check(code >= fail::kEmpty && code <= fail::kUnknownKind, "a failure has its code",
          fuzz::show(text));
    check(rad == 12345.678, "a failure leaves dRad alone", fuzz::show(text));
    return 0;
  }
  check(code == fail::kNone && std::isfinite(rad), "a success is a finite angle", fuzz::show(text));
  if (std::fabs(rad) > 104) return 0;  // beyond what fvRadFok prints
  const String dms = mix->fvRadFok(rad, true).toText();
  Double back = 0;
  // The round trip compares printed text, not numbers, because the degree text rounds: the angle
  // read back only needs to print the same text again.
  check(mix->fbAngleFromText(dms, eatDms, back, true) && mix->fvRadFok(back, true).toText() == dms,
        "degree text reads back", fuzz::show(text) + " -> " + fuzz::show(dms));
  const String gon = mix->fvRad400(rad, true);
  // The gon text is read back with the default sign reading, unlike the degree text, which passes
  // floored as true.
  check(mix->fbAngleFromText(gon, eatGon, back) && mix->fvRad400(back, true) == gon,
        "gon text reads back", fuzz::show(text) + " -> " + fuzz::show(gon));
  return 0;
}
