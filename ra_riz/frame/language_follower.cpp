/*
 * Subscribes to the installed language runtime and, with kApplyCurrent, applies its current
 * language to the thread at once.
 */
#include "ra_riz/frame/language_follower.h"

#include "ra_riz/frame/messages.h"
#include "ra_riz/services/services.h"

namespace ra_riz::frame {

LanguageFollower::LanguageFollower(Start start) {
  const auto runtime = platform::languageRuntime();
  support_ = runtime->subscribe(
      [](Long languageId, const String& language) { onLanguageChanged(languageId, language); });
  if (start == kApplyCurrent) {
    onLanguageChanged(support_->languageId(), support_->language());
    // Records this runtime as followed, so a later lookup notices when a different one is
    // installed.
    followRuntime(runtime);
  }
}

}  // namespace ra_riz::frame
