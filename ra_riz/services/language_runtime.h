/// @file
/// The multi-language runtime the library shares with its host: the application's
/// current language, its change notification, and the message source that serves
/// string tables by id and language.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "ra_riz/model/export.h"
#include "ra_riz/model/types.h"

namespace ra_riz {

/// Told the new language id and name at each change.
using LanguageHandler = std::function<void(Long languageId, const String& language)>;

/// One subscriber's link to the runtime; dropping it ends the subscription.
class RA_RIZ_API RuntimeSupport {
 public:
  virtual ~RuntimeSupport() = default;
  /// The runtime's current language: its id (1038, 2057, ...) and its name.
  /// Error 440 once the runtime is gone.
  /// @return the id, or the name
  /// @throws Error 440 (err::kAutomationError) once the runtime is gone
  ///@{
  virtual Long languageId() = 0;
  virtual String language() = 0;
  ///@}
};

/// The string tables: message texts by id and language.
class RA_RIZ_API MessageSource {
 public:
  virtual ~MessageSource() = default;
  /// Makes the string tables of the given module available; may refuse with an Error.
  /// @param moduleHandle the module whose tables are loaded
  /// @throws Error when the source refuses
  virtual void loadStringTables(Long moduleHandle) = 0;
  /// The text of a message in a language; the empty text when there is none.
  /// @param id the message's id
  /// @param languageId the language's id
  /// @return the text, or the empty text
  virtual String getString(Long id, Long languageId) = 0;
};

/// The runtime the library shares with its host (see the top of the file).
class RA_RIZ_API LanguageRuntime {
 public:
  virtual ~LanguageRuntime() = default;
  /// The handler runs on the subscribing thread, once per notification.
  /// @param handler called at each change
  /// @return the subscription
  virtual std::unique_ptr<RuntimeSupport> subscribe(LanguageHandler handler) = 0;
  /// A new message source, its tables not yet loaded; the library makes one per
  /// thread. Errors pass to the caller.
  /// @return the source
  virtual std::shared_ptr<MessageSource> createMessageSource() = 0;
  /// Delivers notifications raised on other threads to this thread's subscribers.
  virtual void deliverPending() {}
};

/// The handle under which the library's own string tables are found.
inline constexpr Long kLibraryModuleHandle = 0x52415A;  ///< "RAZ"

/// The embedded five-language table of the library. Language 100000, the runtime's
/// pseudo-language, has no table of its own and is served the English (United
/// Kingdom) texts; ids without a text, and languages the runtime does not know, give
/// the empty text. Tables must be loaded first (Error 5 otherwise); any module handle
/// but the library's is refused with Error 5.
class RA_RIZ_API EmbeddedMessageSource : public MessageSource {
 public:
  void loadStringTables(Long moduleHandle) override;
  String getString(Long id, Long languageId) override;

 private:
  bool loaded_ = false;
};

/// The in-process runtime: one current language for the process. setLanguage()
/// notifies the calling thread's subscribers at once, and every other thread's
/// subscribers when that thread next calls deliverPending() (the library does so
/// before each message lookup), so a handler always runs on its own thread.
/// Several changes before a thread delivers reach its handlers once, with the
/// latest language.
///
/// A handler may change the language again, subscribe, drop a subscription (its own
/// or another's, and with it the object that holds it), call back into the library,
/// or throw. Each handler is called with the language current when its turn comes, a
/// dropped subscription's handler is not called again, and the first exception
/// passes out once every other due handler has run; the runtime may even be released
/// meanwhile. Dropping a subscription on another thread while its handler runs on
/// its own is the host's to avoid.
/// Hold it in a std::shared_ptr; subscriptions refer back to it weakly.
class RA_RIZ_API InProcessLanguageRuntime
    : public LanguageRuntime,
      public std::enable_shared_from_this<InProcessLanguageRuntime> {
 public:
  /// Starts in the given language.
  /// @param languageId the language's id
  /// @param language its name
  explicit InProcessLanguageRuntime(Long languageId = 1038, String language = u"Hungarian");
  /// Makes the language current and notifies the subscribers, as described above.
  /// @param languageId the language's id
  /// @param language its name
  /// @throws what a handler of this thread throws, once the others have run
  void setLanguage(Long languageId, String language);

  std::unique_ptr<RuntimeSupport> subscribe(LanguageHandler handler) override;
  /// A new EmbeddedMessageSource.
  /// @return the source
  std::shared_ptr<MessageSource> createMessageSource() override;
  /// Runs this thread's handlers for the changes they have not heard yet.
  /// @throws what a handler throws, once the others have run
  void deliverPending() override;

 protected:
  /// For a double that scripts the runtime: makes the language current without
  /// notifying anyone.
  /// @param languageId the language's id
  /// @param language its name
  void setCurrentQuietly(Long languageId, String language);
  /// @return the current language's id and name
  std::pair<Long, String> currentLanguage() const;
  /// @return the subscriptions not dropped yet, on every thread
  int subscriberCount() const;

 private:
  struct Subscriber {
    std::thread::id thread;
    LanguageHandler handler;
    unsigned long seen;  ///< the version last delivered
  };
  class Support;

  mutable std::mutex mutex_;
  Long languageId_;
  String language_;
  unsigned long version_ = 0;
  std::vector<std::shared_ptr<Subscriber>> subscribers_;
};

/// A language id for one of the names hu, en, vi, sr, ro; 0 for others.
/// @param code a two-letter code
/// @return the id, or 0
RA_RIZ_API Long languageIdForCode(std::string_view code);

}  // namespace ra_riz
