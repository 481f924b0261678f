#include "ra_riz/frame/language_follower.h"

#include "ra_riz/frame/messages.h"
#include "ra_riz/services/services.h"

namespace ra_riz::frame {

LanguageFollower::LanguageFollower(Start start)
    : support_(platform::languageRuntime()->subscribe([](Long languageId, const String& language) {
        onLanguageChanged(languageId, language);
      })) {
  if (start == kApplyCurrent) onLanguageChanged(support_->languageId(), support_->language());
}

}  // namespace ra_riz::frame
