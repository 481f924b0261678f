/*
 * Implements the two message-box members on the platform's user interface: msgBoxWithChkAll builds
 * a CheckAllBox model from its arguments, has the interface run it, and returns the model's coded
 * result, while fAreYouSure picks a Yes/No style and compares the reply with Yes.
 */
#include "ra_riz/dialogs/check_all_box.h"

#include "ra_riz/frame/language_follower.h"
#include "ra_riz/model/error.h"
#include "ra_riz/services/services.h"

namespace ra_riz::dialogs {

Long CheckAllMembers::msgBoxWithChkAll(const String& prompt, const String& title,
                                       Boolean showChkAll, const String& captionChkAll,
                                       Long cntButton, const String& captionButton1,
                                       const String& captionButton2, const String& captionButton3,
                                       Long defaultButton, Boolean enableEsc) const {
  // All three captions go in whatever cntButton is.
  CheckAllBox box(prompt, title, showChkAll, captionChkAll, cntButton,
                  {captionButton1, captionButton2, captionButton3}, defaultButton, enableEsc);
  // While loaded, the window follows the runtime's language like the other
  // subscribers; it has no texts of its own to refresh.
  const frame::LanguageFollower follower(frame::LanguageFollower::kSubscribeOnly);
  // The follower lives until return, so it covers the whole time the window runs.
  platform::userInterface()->runCheckAllBox(box);
  // Read after the window has run.
  return box.result();
}

Boolean CheckAllMembers::fAreYouSure(const String& sPrompt, const String& sTitle,
                                     Boolean bDefYes) const {
  // With bDefYes false the style is kYesNo + kDefButton2, making No the default button.
  const Long style = bDefYes ? mb::kYesNo : mb::kYesNo + mb::kDefButton2;
  // Any reply other than Yes gives false.
  return platform::userInterface()->msgBox(sPrompt, style, sTitle) == mb::kIdYes;
}

}  // namespace ra_riz::dialogs
