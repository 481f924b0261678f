/// @file
/// A common-dialog double: records every request and answers each dialog with the
/// next reply queued for it ("cancelled" when none is queued).
#pragma once

#include <deque>
#include <vector>

#include "ra_riz/services/common_dialogs.h"

namespace ra_riz::testing {

class ScriptedCommonDialogs : public CommonDialogs {
 public:
  std::deque<FileDialogReply> fileReplies;
  std::deque<ColorDialogReply> colorReplies;
  std::deque<FontDialogReply> fontReplies;
  std::deque<PrintDialogReply> printReplies;
  std::deque<PageSetupReply> pageSetupReplies;
  Long printerDC = 0;

  std::vector<FileDialogRequest> fileRequests;
  std::vector<ColorDialogRequest> colorRequests;
  std::vector<FontDialogRequest> fontRequests;
  std::vector<PrintDialogRequest> printRequests;
  std::vector<PageSetupRequest> pageSetupRequests;

  FileDialogReply fileDialog(const FileDialogRequest& request) override;
  ColorDialogReply colorDialog(const ColorDialogRequest& request) override;
  FontDialogReply fontDialog(const FontDialogRequest& request) override;
  PrintDialogReply printDialog(const PrintDialogRequest& request) override;
  PageSetupReply pageSetupDialog(const PageSetupRequest& request) override;
  Long defaultPrinterDC() override { return printerDC; }
};

}  // namespace ra_riz::testing
