// Shared pieces of the fuzz targets: text from fuzz bytes, a silent user interface,
// and the one rule of every target: an ra_riz::Error is an answer, anything else
// that escapes is a fault.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "ra_riz/model/error.h"
#include "ra_riz/model/types.h"
#include "ra_riz/model/utf.h"
#include "ra_riz/services/services.h"
#include "ra_riz/services/user_interface.h"

namespace ra_riz::fuzz {

// Text as a caller could hand it over: raw 16-bit units (lone surrogates and NULs
// included) or decoded UTF-8, chosen by one byte.
inline String takeText(FuzzedDataProvider& data, std::size_t maxBytes = 4096) {
  const bool raw = data.ConsumeBool();
  const std::string bytes = data.ConsumeRandomLengthString(maxBytes);
  if (!raw) return fromUtf8(bytes);
  String text;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                         static_cast<unsigned char>(bytes[i + 1]) << 8));
  }
  return text;
}

// A double of any bit pattern (NaN, infinities, subnormals), or a short decimal
// such as a user types: FuzzedDataProvider's own floating point gives almost
// only 0 and huge values.
inline double takeDouble(FuzzedDataProvider& data) {
  if (data.ConsumeBool()) {
    const auto bits = data.ConsumeIntegral<std::uint64_t>();
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  const auto whole = data.ConsumeIntegral<std::int32_t>();
  const int decimals = data.ConsumeIntegralInRange(0, 9);
  return whole / std::pow(10.0, decimals);
}

// Boxes answer OK at once and nothing is recorded, so runs stay small and fast.
class SilentUserInterface : public UserInterface {
 public:
  Long msgBox(const String&, Long, const String&) override { return 1; }
  void beep() override {}
  void doEvents() override {}
};

inline void installSilentUserInterface() {
  static const bool done = [] {
    platform::install(std::shared_ptr<UserInterface>(std::make_shared<SilentUserInterface>()));
    return true;
  }();
  (void)done;
}

// Runs the body; an ra_riz::Error is a normal outcome.
template <typename Body>
void allowingErrors(Body&& body) {
  try {
    body();
  } catch (const Error&) {
  }
}

[[noreturn]] inline void fail(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "invariant broken: %s %s\n", what, detail.c_str());
  std::abort();
}

inline void check(bool condition, const char* what, const std::string& detail = {}) {
  if (!condition) fail(what, detail);
}

inline std::string show(StringView text) { return "\"" + toUtf8(text) + "\""; }

}  // namespace ra_riz::fuzz
