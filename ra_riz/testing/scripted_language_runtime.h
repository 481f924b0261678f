/// @file
/// A language-runtime double: the test sets the current language, raises
/// LanguageChanged to every live subscriber at once, counts what the library asks of
/// it, and can be told to fail. Objects of the library subscribe from whatever
/// thread makes them, so its state is guarded.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "ra_riz/model/export.h"
#include "ra_riz/services/language_runtime.h"

namespace ra_riz::testing {

/// Hold it in a std::shared_ptr: subscriptions and message sources refer back to it
/// weakly, since per-thread library state may outlive a test's runtime.
class RA_RIZ_API ScriptedLanguageRuntime
    : public LanguageRuntime,
      public std::enable_shared_from_this<ScriptedLanguageRuntime> {
 public:
  /// Starts with this current language; 1038 is Hungarian.
  /// @param languageId the language's id
  /// @param language its name
  explicit ScriptedLanguageRuntime(Long languageId = 1038, String language = u"Hungarian");

  /// Sets the current language and notifies every live subscriber synchronously.
  /// @param languageId the language's id
  /// @param language its name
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
  struct Subscriber {
    LanguageHandler handler;
  };

  void unsubscribe(const std::shared_ptr<Subscriber>& subscriber);

  mutable std::mutex mutex_;
  Long languageId_;
  String language_;
  std::vector<std::shared_ptr<Subscriber>> subscribers_;
  std::atomic<int> sourcesCreated_ = 0;
  std::atomic<int> tablesLoaded_ = 0;
};

}  // namespace ra_riz::testing
