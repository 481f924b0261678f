// The collections area's row of clsMix's member table: SortVarArr. clsMix joins it.
#pragma once

#include "ra_riz/collections/sort_var_arr.h"
#include "ra_riz/model/member_table.h"

namespace ra_riz::collections::rows {

using M = InvokeKind;
using Sort = Members<SortMembers>;

// Sorting.
inline constexpr MemberEntry<SortMembers> kSort[] = {
    Sort::member<&SortMembers::SortVarArr>(
        u"SortVarArr", u"inout vSortBy, inout vArr, lFirst, lLast",
        u"Sorts vSortBy(lFirst..lLast) ascending in place with a middle-value pivot, moving vArr's "
        u"elements with the same index the same way."),
};

}  // namespace ra_riz::collections::rows
