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
  void SortVarArr(VariantArray& vSortBy, VariantArray& vArr, Long lFirst, Long lLast) const;
};

}  // namespace ra_riz::collections
