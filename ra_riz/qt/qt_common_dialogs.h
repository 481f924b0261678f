/// @file
/// The common dialogs on Qt's file, colour, font, print and page-setup dialogs.
/// Each reads the request record the library filled and answers with the reply
/// record the desktop's dialog functions would give (returnValue 1 chosen, 0
/// cancelled), so GCommonDialog's argument handling is the same as headless.
///
/// What Qt has no counterpart for is accepted and not honoured:
/// - file: the read-only check box (OFN_READONLY comes back as it went in;
///   OFN_HIDEREADONLY has nothing to hide), OFN_SHOWHELP, OFN_NOVALIDATE,
///   OFN_SHAREAWARE, OFN_NONETWORKBUTTON, OFN_NOTESTFILECREATE, the name-length
///   flags; Qt never changes the working directory, so OFN_NOCHANGEDIR always holds.
/// - colour: CC_FULLOPEN and CC_PREVENTFULLOPEN (Qt's dialog is always open),
///   CC_SOLIDCOLOR / CC_ANYCOLOR (no dithered colours on this desktop).
/// - font: the text colour (no colour in Qt's font dialog: Color comes back as it
///   went in), the size limits of CF_LIMITSIZE, printer fonts and the printer DC,
///   CF_NOFACESEL / CF_NOSTYLESEL / CF_NOSIZESEL, scripts.
/// - print: no device context exists (hdc comes back 0); "disable" and "hide" the
///   print-to-file box are the same; the initial print-to-file state.
/// - page setup: minimum margins are the printer's own (the requested ones are not
///   enforced, the reply gives the printer's), and the four "disable" flags.
/// - owner: an owner handle is matched against the native window ids of the
///   application's top-level widgets; one that matches none gives no owner.
#pragma once

#include "ra_riz/model/export.h"
#include "ra_riz/services/common_dialogs.h"

namespace ra_riz::qt {

/// The common-dialog service on Qt's dialogs; each runs modal on the GUI thread.
class RA_RIZ_API QtCommonDialogs : public CommonDialogs {
 public:
  FileDialogReply fileDialog(const FileDialogRequest& request) override;
  ColorDialogReply colorDialog(const ColorDialogRequest& request) override;
  FontDialogReply fontDialog(const FontDialogRequest& request) override;
  PrintDialogReply printDialog(const PrintDialogRequest& request) override;
  PageSetupReply pageSetupDialog(const PageSetupRequest& request) override;
};

}  // namespace ra_riz::qt
