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

  /// @fn virtual Long ListCount() const
  /// @return the count of entries

  /// @fn virtual Long SelCount() const
  /// @return the count of selected entries

  /// Whether entry index is selected; an index outside the entries raises 381.
  /// @param index the entry, 0-based
  /// @return true when it is selected
  ///@{
  virtual Boolean Selected(Long index) const = 0;
  /// Selects or clears entry index; an index outside the entries raises 381.
  /// @param index the entry, 0-based
  /// @param value true to select it
  virtual void Selected(Long index, Boolean value) = 0;
  ///@}
};

namespace dialogs {

/// The list-box selection members that clsMix offers.
class RA_RIZ_API ListBoxMembers {
 public:
  /// The box's SelCount; error 6 when it does not fit an Integer.
  /// @param objListBox the list box
  /// @return the count of selected entries
  /// @throws Error 91 (err::kObjectNotSet) for no object, 13 (err::kTypeMismatch) for an
  /// object that is not a list box, 6 (err::kOverflow) when the count does not fit
  Integer fiListBoxGetSelectedCount(const Object& objListBox) const;
  /// Element i = Selected(i) for every entry; false, array untouched, when nothing
  /// is selected or the list is empty.
  /// @param objListBox the list box
  /// @param[out] bSelSave receives one element per entry, from index 0
  /// @return true when the array was filled
  /// @throws Error 91 for no object, 13 for an object that is not a list box
  Boolean fbListBoxSaveSelection(const Object& objListBox, Array<Boolean>& bSelSave) const;
  /// Selected(i) = element i for i from 0 to the array's upper bound; an empty list
  /// is left alone.
  /// @param objListBox the list box
  /// @param bSelSave one element per entry, from index 0
  /// @throws Error 91 for no object, 13 for an object that is not a list box, 381 from
  /// the box for an array longer than its list
  void fListBoxRestoreSelection(const Object& objListBox, const Array<Boolean>& bSelSave) const;
  /// The first selected entry, counted in iIxSel (left at ListCount when none).
  /// @param objListBox the list box
  /// @param[out] iIxSel the entry's index, 0-based
  /// @return true when an entry is selected
  /// @throws Error 91 for no object, 13 for an object that is not a list box
  Boolean fbListBoxGetFirstSelectedIx(const Object& objListBox, Integer& iIxSel) const;
  /// Exactly one selected entry: true and its index; otherwise false, iIxSel untouched.
  /// @param objListBox the list box
  /// @param[out] iIxSel the entry's index, 0-based
  /// @return true when exactly one entry is selected
  /// @throws Error 91 for no object, 13 for an object that is not a list box
  Boolean fbListBoxIs1ItemSelected(const Object& objListBox, Integer& iIxSel) const;
};

}  // namespace dialogs
}  // namespace ra_riz
