/*
 * Keeps one process-wide slot per platform service and gives each service a getter and an install
 * overload. Each slot is a function-local static, so it is built on the first call that reaches
 * it, even when that call comes from another static's initializer. Getters return whatever the
 * slot's get() gives, and each install returns what the slot's set() gives back. All reading and
 * swapping of a service goes through its slot.
 */
#include "ra_riz/services/services.h"

#include "ra_riz/model/internal/service_slot.h"

namespace ra_riz::platform {
namespace {

// The second type argument names the service's default backend, the one the registry's contract
// makes on first use.
ServiceSlot<UserInterface, TerminalUserInterface>& uiSlot() {
  static ServiceSlot<UserInterface, TerminalUserInterface> slot;
  return slot;
}
ServiceSlot<LanguageRuntime, InProcessLanguageRuntime>& runtimeSlot() {
  static ServiceSlot<LanguageRuntime, InProcessLanguageRuntime> slot;
  return slot;
}

ServiceSlot<RandomSource, Xoshiro128Source>& randomSlot() {
  static ServiceSlot<RandomSource, Xoshiro128Source> slot;
  return slot;
}

// The code page and the screen are held as const, so codePage() and screen() give read-only
// access, and their install overloads take a pointer to const.
ServiceSlot<const CodePage, CodePage>& codePageSlot() {
  static ServiceSlot<const CodePage, CodePage> slot;
  return slot;
}
ServiceSlot<FileTable, InProcessFileTable>& fileTableSlot() {
  static ServiceSlot<FileTable, InProcessFileTable> slot;
  return slot;
}
ServiceSlot<ProcessLauncher, PosixProcessLauncher>& launcherSlot() {
  static ServiceSlot<ProcessLauncher, PosixProcessLauncher> slot;
  return slot;
}

ServiceSlot<SettingsStore, SqliteSettingsStore>& settingsSlot() {
  static ServiceSlot<SettingsStore, SqliteSettingsStore> slot;
  return slot;
}
ServiceSlot<const Screen, FixedScreen>& screenSlot() {
  static ServiceSlot<const Screen, FixedScreen> slot;
  return slot;
}

ServiceSlot<CommonDialogs, HeadlessCommonDialogs>& dialogsSlot() {
  static ServiceSlot<CommonDialogs, HeadlessCommonDialogs> slot;
  return slot;
}

}  // namespace

// Getters hand out shared ownership, so a service replaced by a later install stays alive until
// its last holder drops it.
std::shared_ptr<UserInterface> userInterface() { return uiSlot().get(); }
std::shared_ptr<LanguageRuntime> languageRuntime() { return runtimeSlot().get(); }
std::shared_ptr<RandomSource> randomSource() { return randomSlot().get(); }
std::shared_ptr<const CodePage> codePage() { return codePageSlot().get(); }
std::shared_ptr<FileTable> fileTable() { return fileTableSlot().get(); }
std::shared_ptr<ProcessLauncher> processLauncher() { return launcherSlot().get(); }
std::shared_ptr<SettingsStore> settingsStore() { return settingsSlot().get(); }
std::shared_ptr<const Screen> screen() { return screenSlot().get(); }
std::shared_ptr<CommonDialogs> commonDialogs() { return dialogsSlot().get(); }

// install is overloaded on the pointer type, so a bare nullptr matches every overload and is
// ambiguous. To restore a default, pass a typed null such as std::shared_ptr<UserInterface>().
std::shared_ptr<UserInterface> install(std::shared_ptr<UserInterface> service) {
  return uiSlot().set(std::move(service));
}
std::shared_ptr<LanguageRuntime> install(std::shared_ptr<LanguageRuntime> service) {
  return runtimeSlot().set(std::move(service));
}
std::shared_ptr<RandomSource> install(std::shared_ptr<RandomSource> service) {
  return randomSlot().set(std::move(service));
}
std::shared_ptr<const CodePage> install(std::shared_ptr<const CodePage> service) {
  return codePageSlot().set(std::move(service));
}
std::shared_ptr<FileTable> install(std::shared_ptr<FileTable> service) {
  return fileTableSlot().set(std::move(service));
}
std::shared_ptr<ProcessLauncher> install(std::shared_ptr<ProcessLauncher> service) {
  return launcherSlot().set(std::move(service));
}
std::shared_ptr<SettingsStore> install(std::shared_ptr<SettingsStore> service) {
  return settingsSlot().set(std::move(service));
}
std::shared_ptr<const Screen> install(std::shared_ptr<const Screen> service) {
  return screenSlot().set(std::move(service));
}
// The returned previous service lets a caller put it back after installing a double.
std::shared_ptr<CommonDialogs> install(std::shared_ptr<CommonDialogs> service) {
  return dialogsSlot().set(std::move(service));
}

}  // namespace ra_riz::platform
