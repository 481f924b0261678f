/// @file
/// SortVarArr (clsMix): an in-place quicksort of one Variant array that moves a
/// second array the same way, by the Variant ordering, passing every error to the
/// caller as it arises.
#pragma once

#include "ra_riz/model/export.h"
#include "ra_riz/model/types.h"
#include "ra_riz/model/variant.h"

namespace ra_riz::collections {

/// The array-sorting member that clsMix offers.
class RA_RIZ_API SortMembers {
 public:
  /// Sorts vSortBy(lFirst..lLast) ascending in place with a middle-value pivot,
  /// moving vArr's elements with the same index the same way. Arrays are paired by
  /// index value, whatever their lower bounds. An empty range (lFirst > lLast) does
  /// nothing; an index outside either array raises error 9.
  /// @param[in,out] vSortBy the array sorted
  /// @param[in,out] vArr the array moved with it
  /// @param lFirst, lLast the range of indices sorted, inclusive
  /// @throws Error 9 (err::kSubscriptOutOfRange) for an index outside either array; 13
  /// (err::kTypeMismatch) for elements without an order
  void SortVarArr(VariantArray& vSortBy, VariantArray& vArr, Long lFirst, Long lLast) const;
};

}  // namespace ra_riz::collections
