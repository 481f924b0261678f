// Installs the platform doubles for the lifetime of a test and restores what was
// installed before. Per-thread library state outlives it, so a test that needs a
// thread's first object runs its body through onFreshThread().
#pragma once

#include <functional>
#include <memory>

#include "ra_riz/platform/user_locale.h"
#include "ra_riz/testing/recording_user_interface.h"
#include "ra_riz/testing/scripted_language_runtime.h"

namespace ra_riz::testing {

class Sandbox {
 public:
  // Point decimal, comma grouping, Hungarian as the runtime's language.
  Sandbox();
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  RecordingUserInterface& ui() { return *ui_; }
  ScriptedLanguageRuntime& runtime() { return *runtime_; }
  void setLocale(char16_t decimalSeparator, char16_t groupSeparator);

 private:
  std::shared_ptr<RecordingUserInterface> ui_;
  std::shared_ptr<ScriptedLanguageRuntime> runtime_;
  std::shared_ptr<UserInterface> previousUi_;
  std::shared_ptr<UserLocale> previousLocale_;
  std::shared_ptr<LanguageRuntime> previousRuntime_;
};

// Runs body on a new thread, so it meets fresh per-thread state; rethrows what
// body throws.
void onFreshThread(const std::function<void()>& body);

}  // namespace ra_riz::testing
