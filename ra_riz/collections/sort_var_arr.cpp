#include "ra_riz/collections/sort_var_arr.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "ra_riz/collections/internal/variant_order.h"
#include "ra_riz/model/error.h"

namespace ra_riz::collections {

void SortMembers::SortVarArr(VariantArray& vSortBy, VariantArray& vArr, Long lFirst,
                             Long lLast) const {
  if (lFirst > lLast) return;
  // The whole range must lie in both arrays before anything moves: a partial run
  // would leave keys exchanged without their companions.
  const auto holdsRange = [&](const VariantArray& a) {
    return a.isDimensioned() && a.lbound() <= lFirst && lLast <= a.ubound();
  };
  if (!holdsRange(vSortBy) || !holdsRange(vArr)) throw Error(err::kSubscriptOutOfRange);
  // The ranges still to sort, taken in the order the recursive description visits
  // them (left part first), but kept on the heap: a hostile key order cannot
  // exhaust the call stack.
  std::vector<std::pair<Long, Long>> pending{{lFirst, lLast}};
  while (!pending.empty()) {
    const auto [first, last] = pending.back();
    pending.pop_back();
    if (first > last) continue;
    const long long sum = static_cast<long long>(first) + last;
    if (sum < INT32_MIN || sum > INT32_MAX) throw Error(err::kOverflow);
    const Long p = roundToLong(static_cast<Double>(sum) / 2);
    const Variant pivot = vSortBy(p);
    Long lo = first;
    Long hi = last;
    do {
      while (less(vSortBy(lo), pivot)) ++lo;
      while (greater(vSortBy(hi), pivot)) --hi;
      if (lo <= hi) {
        if (lo != hi) {
          std::swap(vSortBy(lo), vSortBy(hi));
          std::swap(vArr(lo), vArr(hi));
        }
        ++lo;
        --hi;
      }
    } while (lo <= hi);
    if (lo < last) pending.emplace_back(lo, last);
    if (first < hi) pending.emplace_back(first, hi);
  }
}

}  // namespace ra_riz::collections
