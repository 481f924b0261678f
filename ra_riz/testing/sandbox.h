/// @file
/// Installs the platform doubles for the lifetime of a test and restores what was
/// installed before. Per-thread library state outlives it, so a test that needs a
/// thread's first object runs its body through onFreshThread().
#pragma once

#include <functional>
#include <memory>

#include "ra_riz/model/export.h"
#include "ra_riz/model/user_locale.h"
#include "ra_riz/services/screen.h"
#include "ra_riz/services/settings_store.h"
#include "ra_riz/testing/in_memory_settings_store.h"
#include "ra_riz/testing/recording_user_interface.h"
#include "ra_riz/testing/scripted_language_runtime.h"

namespace ra_riz::testing {

/// The platform doubles of one test, installed while it lives.
class RA_RIZ_API Sandbox {
 public:
  /// Point decimal, comma grouping, Hungarian as the runtime's language, an empty
  /// in-memory settings store, and one 1920 x 1080 screen at 15 twips per pixel.
  Sandbox();
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  /// @return the double, owned by the sandbox
  RecordingUserInterface& ui() { return *ui_; }             ///< the installed user interface
  ScriptedLanguageRuntime& runtime() { return *runtime_; }  ///< the installed language runtime
  InMemorySettingsStore& settings() { return *settings_; }  ///< the installed settings store

  /// @fn ScriptedLanguageRuntime& runtime()
  /// @return the double, owned by the sandbox

  /// @fn InMemorySettingsStore& settings()
  /// @return the double, owned by the sandbox

  /// Installs a copy of screen until the next call or the sandbox's end.
  /// @param screen the measures
  void setScreen(const FixedScreen& screen);
  /// Installs a FixedLocale with these separators (0: no grouping) until the next
  /// call or the sandbox's end.
  /// @param decimalSeparator the decimal separator
  /// @param groupSeparator the group separator; 0 for none
  void setLocale(char16_t decimalSeparator, char16_t groupSeparator);

 private:
  std::shared_ptr<RecordingUserInterface> ui_;
  std::shared_ptr<ScriptedLanguageRuntime> runtime_;
  std::shared_ptr<InMemorySettingsStore> settings_;
  std::shared_ptr<UserInterface> previousUi_;
  std::shared_ptr<UserLocale> previousLocale_;
  std::shared_ptr<LanguageRuntime> previousRuntime_;
  std::shared_ptr<SettingsStore> previousSettings_;
  std::shared_ptr<const Screen> previousScreen_;
};

/// Runs body on a new thread, so it meets fresh per-thread state; rethrows what
/// body throws.
/// @param body the test's body
RA_RIZ_API void onFreshThread(const std::function<void()>& body);

}  // namespace ra_riz::testing
