/// @file
/// The process-wide registry of platform services. Each service has a default
/// backend made on first use; a host installs its own before use (tests install the
/// doubles of ra_riz/testing). Reading is safe from any thread; a service stays
/// alive for as long as a caller holds the pointer it got.
#pragma once

#include <memory>

#include "ra_riz/model/export.h"
#include "ra_riz/model/user_locale.h"
#include "ra_riz/services/code_page.h"
#include "ra_riz/services/common_dialogs.h"
#include "ra_riz/services/file_table.h"
#include "ra_riz/services/language_runtime.h"
#include "ra_riz/services/process_launcher.h"
#include "ra_riz/services/random_source.h"
#include "ra_riz/services/screen.h"
#include "ra_riz/services/settings_store.h"
#include "ra_riz/services/user_interface.h"

namespace ra_riz::platform {

/// The service installed now; when there is none, the default backend, made on first
/// use.
/// @return the service; never null
///@{
RA_RIZ_API std::shared_ptr<UserInterface> userInterface();
RA_RIZ_API std::shared_ptr<UserLocale> userLocale();  ///< model/user_locale.h
RA_RIZ_API std::shared_ptr<LanguageRuntime> languageRuntime();
RA_RIZ_API std::shared_ptr<RandomSource> randomSource();
RA_RIZ_API std::shared_ptr<const CodePage> codePage();
RA_RIZ_API std::shared_ptr<FileTable> fileTable();
RA_RIZ_API std::shared_ptr<ProcessLauncher> processLauncher();
RA_RIZ_API std::shared_ptr<SettingsStore> settingsStore();
RA_RIZ_API std::shared_ptr<const Screen> screen();
RA_RIZ_API std::shared_ptr<CommonDialogs> commonDialogs();
///@}

/// Installing nullptr restores the default backend. Each returns the previous one.
/// @param service the host's backend; nullptr for the default one
/// @return the service installed before
///@{
RA_RIZ_API std::shared_ptr<UserInterface> install(std::shared_ptr<UserInterface> service);
RA_RIZ_API std::shared_ptr<UserLocale> install(
    std::shared_ptr<UserLocale> service);  ///< model/user_locale.h
RA_RIZ_API std::shared_ptr<LanguageRuntime> install(std::shared_ptr<LanguageRuntime> service);
RA_RIZ_API std::shared_ptr<RandomSource> install(std::shared_ptr<RandomSource> service);
RA_RIZ_API std::shared_ptr<const CodePage> install(std::shared_ptr<const CodePage> service);
RA_RIZ_API std::shared_ptr<FileTable> install(std::shared_ptr<FileTable> service);
RA_RIZ_API std::shared_ptr<ProcessLauncher> install(std::shared_ptr<ProcessLauncher> service);
RA_RIZ_API std::shared_ptr<SettingsStore> install(std::shared_ptr<SettingsStore> service);
RA_RIZ_API std::shared_ptr<const Screen> install(std::shared_ptr<const Screen> service);
RA_RIZ_API std::shared_ptr<CommonDialogs> install(std::shared_ptr<CommonDialogs> service);
///@}

}  // namespace ra_riz::platform
