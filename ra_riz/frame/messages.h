/// @file
/// Localized messages: the per-thread message language and the lookup of a message
/// by id through the runtime's message source.
#pragma once

#include <array>
#include <memory>

#include "ra_riz/model/export.h"
#include "ra_riz/model/types.h"
#include "ra_riz/services/language_runtime.h"

namespace ra_riz::frame {

/// The languages a thread may select, in the order the change handler scans them.
/// 100000 is the runtime's pseudo-language, which has no table of its own.
inline constexpr std::array<Long, 6> kSupportedLanguages = {1038, 2057, 1066, 100000, 2074, 1048};
inline constexpr Long kHungarian = 1038;  ///< the language for any unsupported one

/// Once per thread: creates the message source and hands it the library's module.
/// Errors pass to the caller and leave the thread uninitialised, so a later call
/// tries again.
RA_RIZ_API void initialiseMessages();

/// The text of a message in the thread's current language. The Hungarian text only
/// names the message for the reader of the calling code. A thread that has not
/// applied a language yet (it calls an object made on another thread) follows the
/// installed runtime from here on, as after followRuntime().
/// @param id the message's id
/// @param hungarianText the Hungarian text, for the reader only
/// @return the text; empty when the table has none
/// @throws Error as initialiseMessages raises it; as a runtime to be followed refuses
/// the subscription, its language or its message source: the runtime's number and
/// source, its description inside advice in the thread's language (install one
/// that accepts the library, or put the previous one back), asked again at the
/// next lookup; or what a language-change handler of this thread throws
RA_RIZ_API String lookupMessage(Long id, StringView hungarianText);

/// Notes that the thread's language now follows this runtime (a LanguageFollower
/// applied its current language). When a host later installs another runtime, the
/// thread's next lookup follows that one instead: it subscribes to it, applies its
/// current language and takes its message source, or, if the runtime refuses any
/// of these, changes nothing and fails as lookupMessage() says.
/// @param runtime the runtime followed
void followRuntime(const std::shared_ptr<LanguageRuntime>& runtime);

/// Selects the language if it is supported, Hungarian otherwise. The name is unused.
/// @param languageId the new language's id
/// @param language its name, unused
RA_RIZ_API void onLanguageChanged(Long languageId, const String& language);

/// The thread's message language once pending changes are delivered (and a runtime
/// the host installed since is followed); 0 until a language has been applied on the
/// thread.
/// @return the language's id, or 0
/// @throws Error as lookupMessage() does, but never for a thread yet to apply one
RA_RIZ_API Long currentMessageLanguage();

}  // namespace ra_riz::frame
