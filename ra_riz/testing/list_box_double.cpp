/*
 * Models a list box as one selected flag per entry, the list count being the vector's length.
 * Every index is checked against that count and raises 381 when outside it, and only the Selected
 * setter appends to the write log.
 */
#include "ra_riz/testing/list_box_double.h"

#include <algorithm>

#include "ra_riz/model/error.h"

namespace ra_riz::testing {

namespace {
constexpr Long kInvalidPropertyArrayIndex = 381;
}

ListBoxDouble::ListBoxDouble(Long count, const std::vector<Long>& selected)
    : selected_(static_cast<std::size_t>(std::max<Long>(count, 0)), false) {
  // Going through the setter checks each index against count; clearing the log afterwards keeps
  // these starting selections out of it.
  for (Long i : selected) Selected(i, true);
  writes_.clear();
}

Long ListBoxDouble::SelCount() const {
  return static_cast<Long>(std::count(selected_.begin(), selected_.end(), true));
}

Boolean ListBoxDouble::Selected(Long index) const {
  if (index < 0 || index >= ListCount()) {
    throw Error(kInvalidPropertyArrayIndex, u"ListBox", u"Invalid property array index");
  }
  return selected_[static_cast<std::size_t>(index)];
}

void ListBoxDouble::Selected(Long index, Boolean value) {
  if (index < 0 || index >= ListCount()) {
    throw Error(kInvalidPropertyArrayIndex, u"ListBox", u"Invalid property array index");
  }
  selected_[static_cast<std::size_t>(index)] = value;
  writes_.emplace_back(index, value);
}

void ListBoxDouble::RemoveItem(Long index) {
  if (index < 0 || index >= ListCount()) {
    throw Error(kInvalidPropertyArrayIndex, u"ListBox", u"Invalid property array index");
  }
  selected_.erase(selected_.begin() + index);
}

}  // namespace ra_riz::testing
