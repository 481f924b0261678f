// The arguments' shared part: which ones the last call wrote back, and the
// declared defaults as values.
#include "ra_riz/model/call_args.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "ra_riz/model/error.h"
#include "ra_riz/model/utf.h"

namespace ra_riz {

std::vector<std::size_t>& detail::writtenBack() {
  // Each thread keeps its own list, so calls by name running on different threads do not mix the
  // positions they wrote back.
  thread_local std::vector<std::size_t> written;
  return written;
}

const std::vector<std::size_t>& writtenBackByLastCall() { return detail::writtenBack(); }

Variant declaredDefault(std::u16string_view text) {
  if (text.empty()) return {};
  if (text == u"true") return Variant(true);
  if (text == u"false") return Variant(false);
  // Only the outer quotes are stripped, and nothing inside is unescaped; a lone quote (size 1)
  // falls through to the number parse and fails there.
  if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"') {
    return Variant(String(text.substr(1, text.size() - 2)));
  }
  const std::string number = toUtf8(text);
  double value = 0;
  const auto [end, fault] = std::from_chars(number.data(), number.data() + number.size(), value);
  // A partial parse is also rejected: "12abc" stops before the end and raises error 13.
  if (fault != std::errc() || end != number.data() + number.size()) {
    throw Error(err::kTypeMismatch, u"declaredDefault", u"not a default: " + String(text));
  }
  // "42" becomes Long 42, but "42.0" and "4e1" stay Double, and "3000000000" stays Double because
  // it is outside the 32-bit range.
  if (value == std::trunc(value) && value >= INT32_MIN && value <= INT32_MAX &&
      number.find_first_of(".eE") == std::string::npos) {
    return Variant(static_cast<Long>(value));
  }
  return Variant(value);
}

}  // namespace ra_riz
