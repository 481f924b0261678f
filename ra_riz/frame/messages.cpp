#include "ra_riz/frame/messages.h"

#include <algorithm>

#include "ra_riz/frame/thread_state.h"
#include "ra_riz/services/services.h"

namespace ra_riz::frame {
namespace {

// The runtime the thread's language follows. Objects subscribe to the runtime that
// was installed when they were made; a host that installs another one afterwards
// would otherwise go on hearing the old one's language (or none), so the thread
// keeps a link of its own to the new one. A thread that needs a message before any
// object of its own applied a language (it calls an object made on another thread)
// follows the installed runtime the same way, rather than look up language 0.
struct Following {
  std::weak_ptr<LanguageRuntime> runtime;
  bool following = false;
  std::unique_ptr<RuntimeSupport> link;
};

thread_local Following tFollowing;

// The installed runtime, followed from now on if the thread followed another, or
// none while it needs a message.
std::shared_ptr<LanguageRuntime> followedRuntime(bool needsMessage) {
  auto runtime = platform::languageRuntime();
  Following& f = tFollowing;
  if (f.following ? f.runtime.lock() == runtime : !needsMessage) return runtime;
  auto link = runtime->subscribe(
      [](Long languageId, const String& language) { onLanguageChanged(languageId, language); });
  onLanguageChanged(link->languageId(), link->language());
  // The old runtime's tables may not be the new one's.
  ThreadState& s = threadState();
  s.messageSource.reset();
  s.messagesInitialised = false;
  f.link = std::move(link);
  f.runtime = runtime;
  f.following = true;
  return runtime;
}

}  // namespace

void followRuntime(const std::shared_ptr<LanguageRuntime>& runtime) {
  Following& f = tFollowing;
  if (f.following && f.runtime.lock() == runtime) return;
  f.following = true;
  f.runtime = runtime;
  f.link.reset();
}

void initialiseMessages() {
  ThreadState& s = threadState();
  if (s.messagesInitialised) return;
  if (!s.messageSource) s.messageSource = platform::languageRuntime()->createMessageSource();
  s.messageSource->loadStringTables(kLibraryModuleHandle);
  s.messagesInitialised = true;
}

String lookupMessage(Long id, StringView /*hungarianText*/) {
  followedRuntime(true)->deliverPending();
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
  followedRuntime(false)->deliverPending();
  return threadState().messageLanguage;
}

}  // namespace ra_riz::frame
