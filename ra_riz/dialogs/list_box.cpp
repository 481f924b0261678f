#include "ra_riz/dialogs/list_box.h"

#include "ra_riz/model/dispatch.h"
#include "ra_riz/model/error.h"

namespace ra_riz::dialogs {
namespace {

// The caller's reference is copied first by each member: a host's list box may
// drop the variable it passed while the member is still using the box.
IListBox& listBox(const Object& object) {
  if (!object) throw Error(err::kObjectNotSet);
  auto* box = dynamic_cast<IListBox*>(object.get());
  if (box == nullptr) throw Error(err::kTypeMismatch);
  return *box;
}

Integer toInteger(Long value) {
  if (value < -32768 || value > 32767) throw Error(err::kOverflow);
  return static_cast<Integer>(value);
}

}  // namespace

Integer ListBoxMembers::fiListBoxGetSelectedCount(const Object& objListBox) const {
  const Object held = objListBox;
  return toInteger(listBox(held).SelCount());
}

Boolean ListBoxMembers::fbListBoxSaveSelection(const Object& objListBox,
                                               Array<Boolean>& bSelSave) const {
  const Object held = objListBox;
  IListBox& box = listBox(held);
  if (fiListBoxGetSelectedCount(held) == 0) return false;
  const Long count = box.ListCount();
  if (count == 0) return false;
  bSelSave.redim(0, count - 1);
  Boolean result = false;
  for (Long i = 0; i < count; ++i) {
    bSelSave(i) = box.Selected(i);
    if (bSelSave(i)) result = true;
  }
  return result;
}

void ListBoxMembers::fListBoxRestoreSelection(const Object& objListBox,
                                              const Array<Boolean>& bSelSave) const {
  const Object held = objListBox;
  IListBox& box = listBox(held);
  if (box.ListCount() == 0) return;
  const Long last = bSelSave.ubound();
  for (Long i = 0; i <= last; ++i) box.Selected(i, bSelSave(i));
}

Boolean ListBoxMembers::fbListBoxGetFirstSelectedIx(const Object& objListBox,
                                                    Integer& iIxSel) const {
  const Object held = objListBox;
  IListBox& box = listBox(held);
  const Long count = box.ListCount();
  // The caller's variable is the loop counter, so it ends at ListCount when nothing is found.
  for (iIxSel = 0; iIxSel <= count - 1; iIxSel = toInteger(Long{iIxSel} + 1)) {
    if (box.Selected(iIxSel)) return true;
  }
  return false;
}

Boolean ListBoxMembers::fbListBoxIs1ItemSelected(const Object& objListBox, Integer& iIxSel) const {
  const Object held = objListBox;
  if (listBox(held).SelCount() != 1) return false;
  return fbListBoxGetFirstSelectedIx(held, iIxSel);
}

}  // namespace ra_riz::dialogs
