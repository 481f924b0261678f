/// @file
/// A language-runtime double: the test sets the current language, raises
/// LanguageChanged, counts what the library asks of it, and can be told to fail.
/// It delivers changes as the in-process runtime does, which it extends: the raising
/// thread's subscribers at once, every other thread's at that thread's next call
/// into the library, so each handler runs on its own thread.
#pragma once

#include <atomic>
#include <memory>
#include <utility>

#include "ra_riz/model/export.h"
#include "ra_riz/services/language_runtime.h"

namespace ra_riz::testing {

/// Hold it in a std::shared_ptr: subscriptions and message sources refer back to it
/// weakly, since per-thread library state may outlive a test's runtime.
class RA_RIZ_API ScriptedLanguageRuntime : public InProcessLanguageRuntime {
 public:
  /// Starts with this current language; 1038 is Hungarian.
  /// @param languageId the language's id
  /// @param language its name
  explicit ScriptedLanguageRuntime(Long languageId = 1038, String language = u"Hungarian");

  /// Sets the current language and notifies every live subscriber on its own
  /// thread: this thread's at once, the others' at their thread's next message
  /// (InProcessLanguageRuntime::setLanguage). A thread with no object of its own
  /// takes the language at its first message.
  /// @param languageId the language's id
  /// @param language its name
  /// @throws what a handler of this thread throws, once the others have run
  void raise(Long languageId, String language);
  /// Sets the current language without notifying anyone.
  /// @param languageId the language's id
  /// @param language its name
  void setCurrent(Long languageId, String language);

  /// @return the count
  int liveSubscribers() const;  ///< subscriptions whose link has not been dropped
  /// @return the count
  int sourcesCreated() const { return sourcesCreated_; }  ///< message sources made so far
  /// String-table loads asked of its sources so far, refused ones included.
  /// @return the count
  int tablesLoaded() const { return tablesLoaded_; }
  /// @return the id and the name
  std::pair<Long, String> current() const;  ///< the current language id and name

  /// Failure switches: subscribe and createMessageSource throw Error 429; reading
  /// the language id through a subscription, and loading string tables, Error 440.
  ///@{
  bool failSubscribe = false;
  bool failReadLanguage = false;
  bool failCreateSource = false;
  bool refuseModule = false;
  ///@}

  std::unique_ptr<RuntimeSupport> subscribe(LanguageHandler handler) override;
  std::shared_ptr<MessageSource> createMessageSource() override;

 private:
  class Support;
  class Source;

  std::atomic<int> sourcesCreated_ = 0;
  std::atomic<int> tablesLoaded_ = 0;
};

}  // namespace ra_riz::testing
