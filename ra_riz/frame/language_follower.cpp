#include "ra_riz/frame/language_follower.h"

#include "ra_riz/frame/messages.h"
#include "ra_riz/platform/services.h"

namespace ra_riz::frame {

LanguageFollower::LanguageFollower()
    : support_(platform::languageRuntime()->subscribe([](Long languageId, const String& language) {
        onLanguageChanged(languageId, language);
      })) {
  onLanguageChanged(support_->languageId(), support_->language());
}

}  // namespace ra_riz::frame
