#include "ra_riz/testing/scripted_language_runtime.h"

#include <algorithm>

#include "ra_riz/model/error.h"

namespace ra_riz::testing {

class ScriptedLanguageRuntime::Support : public RuntimeSupport {
 public:
  Support(std::weak_ptr<ScriptedLanguageRuntime> runtime, std::shared_ptr<Subscriber> subscriber)
      : runtime_(std::move(runtime)), subscriber_(std::move(subscriber)) {}
  ~Support() override {
    if (auto runtime = runtime_.lock()) runtime->unsubscribe(subscriber_);
  }
  Long languageId() override {
    auto runtime = alive();
    if (runtime->failReadLanguage) throw Error(err::kAutomationError, u"ml_RuntimeSupport");
    return runtime->current().first;
  }
  String language() override { return alive()->current().second; }

 private:
  std::shared_ptr<ScriptedLanguageRuntime> alive() const {
    auto runtime = runtime_.lock();
    if (!runtime) throw Error(err::kAutomationError, u"ml_RuntimeSupport");
    return runtime;
  }
  std::weak_ptr<ScriptedLanguageRuntime> runtime_;
  std::shared_ptr<Subscriber> subscriber_;
};

class ScriptedLanguageRuntime::Source : public EmbeddedMessageSource {
 public:
  explicit Source(std::weak_ptr<ScriptedLanguageRuntime> runtime) : runtime_(std::move(runtime)) {}
  void loadStringTables(Long moduleHandle) override {
    if (auto runtime = runtime_.lock()) {
      ++runtime->tablesLoaded_;
      if (runtime->refuseModule) throw Error(err::kAutomationError, u"MessageSource");
    }
    EmbeddedMessageSource::loadStringTables(moduleHandle);
  }

 private:
  std::weak_ptr<ScriptedLanguageRuntime> runtime_;
};

ScriptedLanguageRuntime::ScriptedLanguageRuntime(Long languageId, String language)
    : languageId_(languageId), language_(std::move(language)) {}

// NOLINTNEXTLINE(performance-unnecessary-value-param): a handler may change the caller's text.
void ScriptedLanguageRuntime::raise(Long languageId, String language) {
  setCurrent(languageId, language);
  std::vector<std::shared_ptr<Subscriber>> live;
  {
    std::lock_guard lock(mutex_);
    live = subscribers_;  // a handler may subscribe or unsubscribe
  }
  for (const auto& s : live) s->handler(languageId, language);
}

void ScriptedLanguageRuntime::setCurrent(Long languageId, String language) {
  std::lock_guard lock(mutex_);
  languageId_ = languageId;
  language_ = std::move(language);
}

std::pair<Long, String> ScriptedLanguageRuntime::current() const {
  std::lock_guard lock(mutex_);
  return {languageId_, language_};
}

int ScriptedLanguageRuntime::liveSubscribers() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(subscribers_.size());
}

void ScriptedLanguageRuntime::unsubscribe(const std::shared_ptr<Subscriber>& subscriber) {
  std::lock_guard lock(mutex_);
  std::erase(subscribers_, subscriber);
}

std::unique_ptr<RuntimeSupport> ScriptedLanguageRuntime::subscribe(LanguageHandler handler) {
  if (failSubscribe) throw Error(err::kCantCreateObject, u"ml_RuntimeSupport");
  auto subscriber = std::make_shared<Subscriber>(Subscriber{std::move(handler)});
  {
    std::lock_guard lock(mutex_);
    subscribers_.push_back(subscriber);
  }
  return std::make_unique<Support>(weak_from_this(), std::move(subscriber));
}

std::shared_ptr<MessageSource> ScriptedLanguageRuntime::createMessageSource() {
  if (failCreateSource) throw Error(err::kCantCreateObject, u"MessageSource");
  ++sourcesCreated_;
  return std::make_shared<Source>(weak_from_this());
}

}  // namespace ra_riz::testing
