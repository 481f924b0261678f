// The dialogs area's rows of clsMix's member table: the check-all box and list
// boxes. clsMix joins them.
#pragma once

#include "ra_riz/dialogs/check_all_box.h"
#include "ra_riz/dialogs/list_box.h"
#include "ra_riz/model/member_table.h"

namespace ra_riz::dialogs::rows {

using M = InvokeKind;
using CheckAll = Members<CheckAllMembers>;
using ListBox = Members<ListBoxMembers>;

// The check-all box.
inline constexpr MemberEntry<CheckAllMembers> kCheckAll[] = {
    CheckAll::member<&CheckAllMembers::msgBoxWithChkAll>(
        u"msgBoxWithChkAll",
        u"prompt, title = \"\", showChkAll = true, captionChkAll = \"\", cntButton = 1, "
        u"captionButton1 = \"\", captionButton2 = \"\", captionButton3 = \"\", defaultButton = 1, "
        u"enableEsc = true",
        u"Shows the box (a fresh window each call) and returns its coded result."),
    CheckAll::member<&CheckAllMembers::fAreYouSure>(
        u"fAreYouSure", u"sPrompt, sTitle, bDefYes",
        u"Yes/No without an icon, Yes or No as the default."),
};

// List boxes.
inline constexpr MemberEntry<ListBoxMembers> kListBoxes[] = {
    ListBox::member<&ListBoxMembers::fiListBoxGetSelectedCount>(
        u"fiListBoxGetSelectedCount", u"objListBox", u"The box's SelCount."),
    ListBox::custom<&ListBoxMembers::fbListBoxSaveSelection>(
        u"fbListBoxSaveSelection", M::Method, u"objListBox: Object, out bSelSave: Array<Boolean>",
        u"Boolean", u"Element i = Selected(i) for every entry.",
        [](ListBoxMembers& m, CallArgs& a) -> Variant {
          // Argument 1 is read as a Boolean array into a local that the member can redim and fill;
          // argument 0, the list box, is read separately on the next line.
          Array<Boolean> selection = a.typedArray<Boolean>(1);
          // The member fills the array only when the box has a selected entry and a non-empty
          // list: for three entries with entry 1 selected, the array becomes indexes 0 to 2
          // holding false, true, false, and the result is true.
          const Boolean result = m.fbListBoxSaveSelection(a.get<Object>(0), selection);
          // A false result leaves the array as it was, element types included.
          if (result) a.setArray(1, selection);
          // The result is the only sign of whether argument 1 was replaced, so a caller reads the
          // array only after a true result.
          return result;
        }),
    ListBox::member<&ListBoxMembers::fListBoxRestoreSelection>(
        u"fListBoxRestoreSelection", u"objListBox, bSelSave",
        u"Selected(i) = element i for i from 0 to the array's upper bound."),
    ListBox::member<&ListBoxMembers::fbListBoxGetFirstSelectedIx>(
        u"fbListBoxGetFirstSelectedIx", u"objListBox, out iIxSel",
        u"The first selected entry, counted in iIxSel (left at ListCount when none)."),
    ListBox::member<&ListBoxMembers::fbListBoxIs1ItemSelected>(
        u"fbListBoxIs1ItemSelected", u"objListBox, out iIxSel", u"Exactly one selected entry."),
};

}  // namespace ra_riz::dialogs::rows
