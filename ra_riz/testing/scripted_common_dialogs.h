/// @file
/// A common-dialog double: records every request and answers each dialog with the
/// next reply queued for it ("cancelled" when none is queued).
#pragma once

#include <deque>
#include <vector>

#include "ra_riz/model/export.h"
#include "ra_riz/services/common_dialogs.h"

namespace ra_riz::testing {

/// Common dialogs answered from queues the test fills; each dialog logs its request.
class RA_RIZ_API ScriptedCommonDialogs : public CommonDialogs {
 public:
  /// The replies still to give, each dialog taking the front of its own queue. An
  /// empty queue answers "cancelled": an empty reply (the colour dialog's keeps the
  /// custom colours).
  ///@{
  std::deque<FileDialogReply> fileReplies;
  std::deque<ColorDialogReply> colorReplies;
  std::deque<FontDialogReply> fontReplies;
  std::deque<PrintDialogReply> printReplies;
  std::deque<PageSetupReply> pageSetupReplies;
  ///@}
  Long printerDC = 0;  ///< what defaultPrinterDC answers

  /// Every request of each dialog, in order.
  ///@{
  std::vector<FileDialogRequest> fileRequests;
  std::vector<ColorDialogRequest> colorRequests;
  std::vector<FontDialogRequest> fontRequests;
  std::vector<PrintDialogRequest> printRequests;
  std::vector<PageSetupRequest> pageSetupRequests;
  ///@}

  FileDialogReply fileDialog(const FileDialogRequest& request) override;
  ColorDialogReply colorDialog(const ColorDialogRequest& request) override;
  FontDialogReply fontDialog(const FontDialogRequest& request) override;
  PrintDialogReply printDialog(const PrintDialogRequest& request) override;
  PageSetupReply pageSetupDialog(const PageSetupRequest& request) override;
  Long defaultPrinterDC() override { return printerDC; }
};

}  // namespace ra_riz::testing
