#include "ra_riz/frame/messages.h"

#include <algorithm>

#include "ra_riz/frame/thread_state.h"
#include "ra_riz/services/services.h"

namespace ra_riz::frame {

void initialiseMessages() {
  ThreadState& s = threadState();
  if (s.messagesInitialised) return;
  if (!s.messageSource) s.messageSource = platform::languageRuntime()->createMessageSource();
  s.messageSource->loadStringTables(kLibraryModuleHandle);
  s.messagesInitialised = true;
}

String lookupMessage(Long id, StringView /*hungarianText*/) {
  platform::languageRuntime()->deliverPending();
  ThreadState& s = threadState();
  if (!s.messageSource) initialiseMessages();
  return s.messageSource->getString(id, s.messageLanguage);
}

void onLanguageChanged(Long languageId, const String& /*language*/) {
  ThreadState& s = threadState();
  const bool supported = std::find(kSupportedLanguages.begin(), kSupportedLanguages.end(),
                                   languageId) != kSupportedLanguages.end();
  s.messageLanguage = supported ? languageId : kHungarian;
}

Long currentMessageLanguage() {
  platform::languageRuntime()->deliverPending();
  return threadState().messageLanguage;
}

}  // namespace ra_riz::frame
