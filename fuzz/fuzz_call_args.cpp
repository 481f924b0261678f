// riz call's argument reader: every text is some value, and numbers read back.
#include <charconv>
#include <cmath>
#include <string>

#include "fuzz/fuzz_support.h"
#include "tools/riz/call_args.h"

using namespace ra_riz;
using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const std::string text(reinterpret_cast<const char*>(bytes), size);
  const Variant v = riz::parseArgument(text);
  // The argument reader gives a Long, a Double, a String or one of a few named values; each branch
  // checks the one thing that kind must keep.
  if (const Long* whole = v.getIf<Long>()) {
    // The same number written plainly reads the same.
    check(riz::parseArgument(std::to_string(*whole)) == Variant(*whole), "a Long reads back", text);
  } else if (const Double* real = v.getIf<Double>()) {
    check(std::isfinite(*real), "a finite Double", text);
    char buffer[64];
    // to_chars writes the shortest text that reads back as exactly this double, so reading it
    // again must give the same value, or a Long of equal value when that text has no fraction or
    // exponent.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, *real);
    const Variant back = riz::parseArgument(std::string(buffer, r.ptr));
    check(back == Variant(*real) || (back.getIf<Long>() && *back.getIf<Long>() == *real),
          "a Double reads back", text);
  } else if (const String* s = v.getIf<String>()) {
    // Only a matching pair of the same quote at both ends is stripped; a lone quote character
    // stays in the text.
    const bool quoted = text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
                        text.back() == text.front();
    check(*s == fromUtf8(quoted ? text.substr(1, text.size() - 2) : text), "text stays text", text);
  } else {
    // Anything else must be the missing value or a Boolean.
    check(v.isMissing() || v.getIf<Boolean>(), "only the named values are not numbers or text",
          text);
  }
  return 0;
}
