/*
 * A test double for the language runtime that wraps the in-process runtime's subscriptions and
 * message sources in two local classes, so the test's failure switches and counters reach them.
 * subscribe and createMessageSource check their own switch first, then hand out a Support or a
 * Source that keeps only a weak pointer back to the runtime. Each later call locks that pointer
 * and applies the switches only while the runtime is alive. Once it is gone, the call is forwarded
 * unchanged. The remaining members delegate to InProcessLanguageRuntime.
 */
#include "ra_riz/testing/scripted_language_runtime.h"

#include "ra_riz/model/error.h"

namespace ra_riz::testing {

// The in-process runtime's subscription, which can be told to fail reading the
// language.
class ScriptedLanguageRuntime::Support : public RuntimeSupport {
 public:
  Support(std::weak_ptr<InProcessLanguageRuntime> runtime, std::unique_ptr<RuntimeSupport> link)
      : runtime_(std::move(runtime)), link_(std::move(link)) {}
  Long languageId() override {
    // The weak pointer comes from this class's subscribe, so the downcast matches. An expired
    // runtime locks to null, which skips the check and forwards the read.
    const auto runtime = std::static_pointer_cast<ScriptedLanguageRuntime>(runtime_.lock());
    if (runtime && runtime->failReadLanguage) {
      throw Error(err::kAutomationError, u"ml_RuntimeSupport");
    }
    return link_->languageId();
  }
  String language() override { return link_->language(); }

 private:
  std::weak_ptr<InProcessLanguageRuntime> runtime_;
  std::unique_ptr<RuntimeSupport> link_;
};

class ScriptedLanguageRuntime::Source : public EmbeddedMessageSource {
 public:
  explicit Source(std::weak_ptr<InProcessLanguageRuntime> runtime) : runtime_(std::move(runtime)) {}
  void loadStringTables(Long moduleHandle) override {
    if (const auto runtime = std::static_pointer_cast<ScriptedLanguageRuntime>(runtime_.lock())) {
      // The load is counted before the refusal, so refused loads show up in tablesLoaded.
      ++runtime->tablesLoaded_;
      if (runtime->refuseModule) throw Error(err::kAutomationError, u"MessageSource");
    }
    EmbeddedMessageSource::loadStringTables(moduleHandle);
  }

 private:
  std::weak_ptr<InProcessLanguageRuntime> runtime_;
};

ScriptedLanguageRuntime::ScriptedLanguageRuntime(Long languageId, String language)
    : InProcessLanguageRuntime(languageId, std::move(language)) {}

void ScriptedLanguageRuntime::raise(Long languageId, String language) {
  setLanguage(languageId, std::move(language));
}

void ScriptedLanguageRuntime::setCurrent(Long languageId, String language) {
  setCurrentQuietly(languageId, std::move(language));
}

std::pair<Long, String> ScriptedLanguageRuntime::current() const { return currentLanguage(); }

int ScriptedLanguageRuntime::liveSubscribers() const { return subscriberCount(); }

std::unique_ptr<RuntimeSupport> ScriptedLanguageRuntime::subscribe(LanguageHandler handler) {
  if (failSubscribe) throw Error(err::kCantCreateObject, u"ml_RuntimeSupport");
  // weak_from_this needs the runtime to be owned by a std::shared_ptr. The inner subscription is
  // made only after failSubscribe has been checked.
  return std::make_unique<Support>(weak_from_this(),
                                   InProcessLanguageRuntime::subscribe(std::move(handler)));
}

std::shared_ptr<MessageSource> ScriptedLanguageRuntime::createMessageSource() {
  if (failCreateSource) throw Error(err::kCantCreateObject, u"MessageSource");
  // The count rises only after the switch check, so a refused creation is not counted.
  ++sourcesCreated_;
  return std::make_shared<Source>(weak_from_this());
}

}  // namespace ra_riz::testing
