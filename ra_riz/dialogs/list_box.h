/// @file
/// Selection helpers for the platform's list box, reached through its list box
/// interface (an object that is not a list box raises error 13; a bad entry index
/// raises the list box's own error, 381).
#pragma once

#include "ra_riz/model/array.h"
#include "ra_riz/model/export.h"
#include "ra_riz/model/variant.h"

namespace ra_riz {

/// The three members of the platform's list box that the helpers use. Entries are
/// numbered 0 to ListCount - 1.
class RA_RIZ_API IListBox {
 public:
  virtual ~IListBox() = default;
  virtual Long ListCount() const = 0;  ///< the number of entries
  virtual Long SelCount() const = 0;   ///< the number of selected entries
  /// Whether entry index is selected; an index outside the entries raises 381.
  ///@{
  virtual Boolean Selected(Long index) const = 0;
  virtual void Selected(Long index, Boolean value) = 0;
  ///@}
};

namespace dialogs {

/// The list-box selection members that clsMix offers.
class RA_RIZ_API ListBoxMembers {
 public:
  /// The box's SelCount; error 6 when it does not fit an Integer.
  Integer fiListBoxGetSelectedCount(const Object& objListBox) const;
  /// Element i = Selected(i) for every entry; false, array untouched, when nothing
  /// is selected or the list is empty.
  Boolean fbListBoxSaveSelection(const Object& objListBox, Array<Boolean>& bSelSave) const;
  /// Selected(i) = element i for i from 0 to the array's upper bound; an empty list
  /// is left alone.
  void fListBoxRestoreSelection(const Object& objListBox, const Array<Boolean>& bSelSave) const;
  /// The first selected entry, counted in iIxSel (left at ListCount when none).
  Boolean fbListBoxGetFirstSelectedIx(const Object& objListBox, Integer& iIxSel) const;
  /// Exactly one selected entry: true and its index; otherwise false, iIxSel untouched.
  Boolean fbListBoxIs1ItemSelected(const Object& objListBox, Integer& iIxSel) const;
};

}  // namespace dialogs
}  // namespace ra_riz
