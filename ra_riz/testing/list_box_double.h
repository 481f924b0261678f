/// @file
/// A host list box double: entries with a selected flag; an index outside the list
/// raises error 381, as the platform's list box does.
#pragma once

#include <memory>
#include <vector>

#include "ra_riz/dialogs/list_box.h"
#include "ra_riz/model/dispatch.h"
#include "ra_riz/model/export.h"

namespace ra_riz::testing {

/// A list box of count entries, reached through IListBox; it logs every write of
/// Selected.
class RA_RIZ_API ListBoxDouble : public Dispatch, public IListBox {
 public:
  /// count entries (none when negative), the indices in selected already selected;
  /// an index outside the list raises 381. The log starts empty.
  /// @param count the number of entries
  /// @param selected the entries selected, 0-based
  /// @throws Error 381 for an index outside the list
  ///@{
  explicit ListBoxDouble(Long count = 0, const std::vector<Long>& selected = {});
  /// As the constructor, held by a shared_ptr.
  /// @param count the number of entries
  /// @param selected the entries selected, 0-based
  /// @return the list box
  /// @throws Error 381 for an index outside the list
  static std::shared_ptr<ListBoxDouble> create(Long count = 0,
                                               const std::vector<Long>& selected = {}) {
    return std::make_shared<ListBoxDouble>(count, selected);
  }
  ///@}

  Long ListCount() const override { return static_cast<Long>(selected_.size()); }
  Long SelCount() const override;
  Boolean Selected(Long index) const override;
  void Selected(Long index, Boolean value) override;
  /// Takes one entry out of the list, as a host's code may do at any time.
  /// @param index the entry, 0-based
  /// @throws Error 381 for an index outside the list
  void RemoveItem(Long index);

  /// Every write of Selected, in order, as index and value.
  /// @return the log
  const std::vector<std::pair<Long, Boolean>>& writes() const { return writes_; }

  String typeName() const override { return u"ListBox"; }

 private:
  std::vector<Boolean> selected_;
  std::vector<std::pair<Long, Boolean>> writes_;
};

}  // namespace ra_riz::testing
