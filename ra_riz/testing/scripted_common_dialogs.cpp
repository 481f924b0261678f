/*
 * Logs each common-dialog request in its public vector, then answers from that dialog's own reply
 * queue, falling back to a default-built reply when the queue is empty.
 */
#include "ra_riz/testing/scripted_common_dialogs.h"

namespace ra_riz::testing {
namespace {

template <typename Reply>
Reply next(std::deque<Reply>& replies, Reply fallback) {
  if (replies.empty()) return fallback;
  // The reply is moved out before pop_front removes the slot it lives in.
  Reply reply = std::move(replies.front());
  replies.pop_front();
  return reply;
}

}  // namespace

FileDialogReply ScriptedCommonDialogs::fileDialog(const FileDialogRequest& request) {
  fileRequests.push_back(request);
  return next(fileReplies, FileDialogReply{});
}

ColorDialogReply ScriptedCommonDialogs::colorDialog(const ColorDialogRequest& request) {
  colorRequests.push_back(request);
  // The fallback hands the request's custom colours back, so a cancelled colour dialog leaves them
  // as they were.
  return next(colorReplies, ColorDialogReply{0, 0, request.customColors, 0});
}

FontDialogReply ScriptedCommonDialogs::fontDialog(const FontDialogRequest& request) {
  fontRequests.push_back(request);
  return next(fontReplies, FontDialogReply{});
}

PrintDialogReply ScriptedCommonDialogs::printDialog(const PrintDialogRequest& request) {
  printRequests.push_back(request);
  return next(printReplies, PrintDialogReply{});
}

PageSetupReply ScriptedCommonDialogs::pageSetupDialog(const PageSetupRequest& request) {
  pageSetupRequests.push_back(request);
  return next(pageSetupReplies, PageSetupReply{});
}

}  // namespace ra_riz::testing
