#include "ra_riz/services/services.h"

#include <mutex>

namespace ra_riz::platform {
namespace {

template <typename Service, typename Default>
class Slot {
 public:
  std::shared_ptr<Service> get() {
    std::lock_guard lock(mutex_);
    if (!service_) service_ = std::make_shared<Default>();
    return service_;
  }
  std::shared_ptr<Service> set(std::shared_ptr<Service> service) {
    std::lock_guard lock(mutex_);
    std::swap(service_, service);
    return service;
  }

 private:
  std::mutex mutex_;
  std::shared_ptr<Service> service_;
};

Slot<UserInterface, TerminalUserInterface>& uiSlot() {
  static Slot<UserInterface, TerminalUserInterface> slot;
  return slot;
}
Slot<LanguageRuntime, InProcessLanguageRuntime>& runtimeSlot() {
  static Slot<LanguageRuntime, InProcessLanguageRuntime> slot;
  return slot;
}

Slot<RandomSource, Xoshiro128Source>& randomSlot() {
  static Slot<RandomSource, Xoshiro128Source> slot;
  return slot;
}

Slot<const CodePage, CodePage>& codePageSlot() {
  static Slot<const CodePage, CodePage> slot;
  return slot;
}
Slot<FileTable, InProcessFileTable>& fileTableSlot() {
  static Slot<FileTable, InProcessFileTable> slot;
  return slot;
}
Slot<ProcessLauncher, PosixProcessLauncher>& launcherSlot() {
  static Slot<ProcessLauncher, PosixProcessLauncher> slot;
  return slot;
}

Slot<SettingsStore, SqliteSettingsStore>& settingsSlot() {
  static Slot<SettingsStore, SqliteSettingsStore> slot;
  return slot;
}
Slot<const Screen, FixedScreen>& screenSlot() {
  static Slot<const Screen, FixedScreen> slot;
  return slot;
}

Slot<CommonDialogs, HeadlessCommonDialogs>& dialogsSlot() {
  static Slot<CommonDialogs, HeadlessCommonDialogs> slot;
  return slot;
}

}  // namespace

std::shared_ptr<UserInterface> userInterface() { return uiSlot().get(); }
std::shared_ptr<LanguageRuntime> languageRuntime() { return runtimeSlot().get(); }
std::shared_ptr<RandomSource> randomSource() { return randomSlot().get(); }
std::shared_ptr<const CodePage> codePage() { return codePageSlot().get(); }
std::shared_ptr<FileTable> fileTable() { return fileTableSlot().get(); }
std::shared_ptr<ProcessLauncher> processLauncher() { return launcherSlot().get(); }
std::shared_ptr<SettingsStore> settingsStore() { return settingsSlot().get(); }
std::shared_ptr<const Screen> screen() { return screenSlot().get(); }
std::shared_ptr<CommonDialogs> commonDialogs() { return dialogsSlot().get(); }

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
std::shared_ptr<CommonDialogs> install(std::shared_ptr<CommonDialogs> service) {
  return dialogsSlot().set(std::move(service));
}

}  // namespace ra_riz::platform
