#include "ra_riz/frame/messages.h"

#include <algorithm>
#include <new>

#include "ra_riz/frame/thread_state.h"
#include "ra_riz/model/error.h"
#include "ra_riz/model/utf.h"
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

// What the host is told when the runtime it installed refuses the library, in the
// thread's language: the refusing runtime's own tables cannot be asked. The
// runtime's description stands between the two parts. Vietnamese as TCVN3 bytes,
// as in the message table.
struct RefusalText {
  Long language;
  const char16_t* before;
  const char16_t* after;
};

constexpr RefusalText kRefusalTexts[] = {
    {1038,
     u"A gazdaprogram \u00E1ltal telep\u00EDtett nyelvi futtat\u00F3k\u00F6rnyezet "
     u"elutas\u00EDtotta a k\u00F6nyvt\u00E1rat (",
     u"). Telep\u00EDtsen a platform::install h\u00EDv\u00E1ssal olyat, amely elfogadja, "
     u"vagy tegye vissza az el\u0151z\u0151t."},
    {2057, u"The language runtime the host installed refused the library (",
     u"). Install one that accepts it with platform::install, or put the previous one back."},
    {1066,
     u"M\u00ABi tr\u00AD\u00EAng ng\u00ABn ng\u00F7 do ch\u00AD\u00ACng tr\u00D7nh c\u00B5i "
     u"\u00AE\u00C6t \u00AE\u00B7 t\u00F5 ch\u00E8i th\u00AD vi\u00D6n (",
     u"). H\u00B7y d\u00EFng platform::install c\u00B5i \u00AE\u00C6t m\u00ABi tr\u00AD\u00EAng "
     u"ch\u00CAp nh\u00CBn th\u00AD vi\u00D6n, ho\u00C6c \u00AE\u00C6t l\u00B9i m\u00ABi "
     u"tr\u00AD\u00EAng tr\u00AD\u00EDc \u00AE\u00E3."},
    {2074, u"Jezi\u010Dko okru\u017Eenje koje je program instalirao odbilo je biblioteku (",
     u"). Instalirajte pomo\u0107u platform::install okru\u017Eenje koje je prihvata ili "
     u"vratite prethodno."},
    {1048, u"Mediul de limb\u0103 instalat de aplica\u0163ie a refuzat biblioteca (",
     u"). Instala\u0163i cu platform::install unul care o accept\u0103 sau pune\u0163i la loc "
     u"pe cel anterior."},
};

// The refusal as an error of the runtime's number and source, its description
// inside the library's advice.
Error refusal(Long number, const String& source, const String& why, const String& helpFile = {},
              Long helpContext = 0) {
  Long language = threadState().messageLanguage;
  if (language == 100000) language = 2057;  // served English, as by the message table
  const auto* text = std::find_if(std::begin(kRefusalTexts), std::end(kRefusalTexts),
                                  [&](const RefusalText& t) { return t.language == language; });
  if (text == std::end(kRefusalTexts)) text = std::begin(kRefusalTexts);  // Hungarian
  return Error(number, source, text->before + why + text->after, helpFile, helpContext);
}

// The installed runtime, followed from now on if the thread followed another, or
// none while it needs a message. Everything the runtime is asked comes first, so a
// refusal changes nothing and the thread's next message asks again.
std::shared_ptr<LanguageRuntime> followedRuntime(bool needsMessage) {
  auto runtime = platform::languageRuntime();
  Following& f = tFollowing;
  if (f.following ? f.runtime.lock() == runtime : !needsMessage) return runtime;
  std::unique_ptr<RuntimeSupport> link;
  Long languageId = 0;
  String language;
  std::shared_ptr<MessageSource> source;  // the old runtime's tables may not be the new one's
  try {
    link = runtime->subscribe([](Long id, const String& name) { onLanguageChanged(id, name); });
    languageId = link->languageId();
    language = link->language();
    source = runtime->createMessageSource();
    source->loadStringTables(kLibraryModuleHandle);
  } catch (const Error& e) {
    throw refusal(e.number(), e.source(), e.description(), e.helpFile(), e.helpContext());
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& e) {
    throw refusal(err::kAutomationError, u"LanguageRuntime", fromUtf8(e.what()));
  }
  onLanguageChanged(languageId, language);
  ThreadState& s = threadState();
  s.messageSource = std::move(source);
  s.messagesInitialised = true;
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
