/// @file
/// The message box with a check-all box, as the library's members show it
/// (msgBoxWithChkAll, fAreYouSure). The window's model, CheckAllBox, is in
/// services/check_all_window.h.
#pragma once

#include "ra_riz/model/export.h"
#include "ra_riz/model/types.h"
#include "ra_riz/services/check_all_window.h"

namespace ra_riz::dialogs {

/// The message-box members that clsMix offers: the check-all box and a yes/no question.
class RA_RIZ_API CheckAllMembers {
 public:
  /// Shows the box (a fresh window each call) and returns its coded result.
  /// @param prompt the text shown
  /// @param title the caption; empty for the default one
  /// @param showChkAll true to show the check box
  /// @param captionChkAll the check box's text; empty shows the box without a text
  /// @param cntButton how many buttons show, 1 to 3
  /// @param captionButton1, captionButton2, captionButton3 the buttons' texts
  /// @param defaultButton the button with the focus, from 1
  /// @param enableEsc true to let Escape dismiss the box
  /// @return the button number from 1 (+10 when checked), 0 when dismissed
  /// @throws Error 1001 for a button count or default button out of range
  Long msgBoxWithChkAll(const String& prompt, const String& title = {}, Boolean showChkAll = true,
                        const String& captionChkAll = {}, Long cntButton = 1,
                        const String& captionButton1 = {}, const String& captionButton2 = {},
                        const String& captionButton3 = {}, Long defaultButton = 1,
                        Boolean enableEsc = true) const;
  /// Yes/No without an icon, Yes or No as the default; true exactly for Yes.
  /// @param sPrompt the question
  /// @param sTitle the caption
  /// @param bDefYes true for Yes as the default button
  /// @return true for Yes
  Boolean fAreYouSure(const String& sPrompt, const String& sTitle, Boolean bDefYes) const;
};

}  // namespace ra_riz::dialogs
