/// @file
/// The Variant ordering's yes-or-no tests, as the sorters ask them: a comparison
/// with no truth value (Null on either side) answers false to every one, so
/// "not less" does not mean "at least".
#pragma once

#include "ra_riz/model/variant.h"

namespace ra_riz::collections {

/// a < b.
/// @param a, b the values compared
/// @return true when the order holds; false without one
/// @throws Error 13 (err::kTypeMismatch) as compare() raises it
inline bool less(const Variant& a, const Variant& b) {
  const auto order = compare(a, b);
  return order && *order < 0;
}
/// a > b.
/// @param a, b the values compared
/// @return true when the order holds; false without one
/// @throws Error 13 (err::kTypeMismatch) as compare() raises it
inline bool greater(const Variant& a, const Variant& b) {
  const auto order = compare(a, b);
  return order && *order > 0;
}
/// a >= b.
/// @param a, b the values compared
/// @return true when the order holds; false without one
/// @throws Error 13 (err::kTypeMismatch) as compare() raises it
inline bool atLeast(const Variant& a, const Variant& b) {
  const auto order = compare(a, b);
  return order && *order >= 0;
}
/// a <= b.
/// @param a, b the values compared
/// @return true when the order holds; false without one
/// @throws Error 13 (err::kTypeMismatch) as compare() raises it
inline bool atMost(const Variant& a, const Variant& b) {
  const auto order = compare(a, b);
  return order && *order <= 0;
}

}  // namespace ra_riz::collections
