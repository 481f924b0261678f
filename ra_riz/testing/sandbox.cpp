/*
 * Swaps the platform services for test doubles while a Sandbox lives, keeping each service it
 * replaced and putting those back in its destructor. setScreen and setLocale install further
 * doubles and drop whatever they replace, so the sandbox's end still restores the services from
 * before it.
 */
#include "ra_riz/testing/sandbox.h"

#include <exception>
#include <thread>

#include "ra_riz/services/services.h"

namespace ra_riz::testing {

Sandbox::Sandbox()
    : ui_(std::make_shared<RecordingUserInterface>()),
      runtime_(std::make_shared<ScriptedLanguageRuntime>()),
      settings_(std::make_shared<InMemorySettingsStore>()) {
  previousUi_ = platform::install(std::shared_ptr<UserInterface>(ui_));
  previousLocale_ = platform::install(std::shared_ptr<UserLocale>(std::make_shared<FixedLocale>()));
  previousRuntime_ = platform::install(std::shared_ptr<LanguageRuntime>(runtime_));
  previousSettings_ = platform::install(std::shared_ptr<SettingsStore>(settings_));
  previousScreen_ =
      platform::install(std::shared_ptr<const Screen>(std::make_shared<FixedScreen>()));
}

void Sandbox::setScreen(const FixedScreen& screen) {
  platform::install(std::shared_ptr<const Screen>(std::make_shared<FixedScreen>(screen)));
}

Sandbox::~Sandbox() {
  platform::install(previousUi_);
  platform::install(previousLocale_);
  platform::install(previousRuntime_);
  platform::install(previousSettings_);
  platform::install(previousScreen_);
}

void Sandbox::setLocale(char16_t decimalSeparator, char16_t groupSeparator) {
  platform::install(
      std::shared_ptr<UserLocale>(std::make_shared<FixedLocale>(decimalSeparator, groupSeparator)));
}

void onFreshThread(const std::function<void()>& body) {
  std::exception_ptr failure;
  // failure is captured by reference and read only after join, so the worker's exception is handed
  // to the calling thread without a race.
  std::thread worker([&] {
    try {
      body();
    } catch (...) {
      failure = std::current_exception();
    }
  });
  worker.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace ra_riz::testing
