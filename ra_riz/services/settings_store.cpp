// The settings store's public face: where its file is by default, and each call
// handed to the store behind it (services/internal/sqlite/).
#include "ra_riz/services/settings_store.h"

#include <unistd.h>

#include <cstdlib>

#include "ra_riz/model/error.h"
#include "ra_riz/model/utf.h"
#include "ra_riz/services/internal/sqlite/private_files.h"
#include "ra_riz/services/internal/sqlite/store.h"

namespace ra_riz {

// The default argument defaultPath() is evaluated before this constructor runs and can throw error
// 76. The given path is resolved against the working folder of this moment, so a later change of
// folder does not move the store.
SqliteSettingsStore::SqliteSettingsStore(const std::string& path,
                                         std::chrono::milliseconds busyWait)
    : store_(std::make_unique<sqlite::Store>(sqlite::absolutePath(path), busyWait)) {}

// Defined here, where sqlite::Store is a complete type, as unique_ptr's deleter requires.
SqliteSettingsStore::~SqliteSettingsStore() = default;

std::string SqliteSettingsStore::defaultPath() {
  // RA_RIZ_SETTINGS wins whenever it is set and non-empty, and is taken as it is, even when
  // relative.
  if (const char* p = std::getenv("RA_RIZ_SETTINGS"); p != nullptr && *p != '\0') return p;
  // XDG_CONFIG_HOME counts only when absolute; for example /home/u/.cfg gives
  // /home/u/.cfg/ra_riz/settings.sqlite3, while a relative value falls through to HOME.
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x != nullptr && *x == '/') {
    return std::string(x) + "/ra_riz/settings.sqlite3";
  }
  // A relative HOME would put the store under whatever the working folder is.
  std::string home;
  if (const char* h = std::getenv("HOME"); h != nullptr && *h == '/') {
    home = h;
  } else {
    home = sqlite::passwordHome();
  }
  // The password database can also give an empty or relative folder; both are refused with
  // kPathNotFound, and the message names the effective user id.
  if (home.empty() || home[0] != '/') {
    throw Error(err::kPathNotFound, u"SettingsStore",
                fromUtf8("Settings store: no home folder: HOME is unset or relative, and user " +
                         std::to_string(::geteuid()) +
                         " has none in the password database; set HOME, XDG_CONFIG_HOME or "
                         "RA_RIZ_SETTINGS"));
  }
  return home + "/.config/ra_riz/settings.sqlite3";
}

// The reference points into the Store, so it is valid only as long as this object.
const std::string& SqliteSettingsStore::path() const { return store_->path(); }

// Forwards unchanged; this class adds no locking or argument checks of its own.
void SqliteSettingsStore::save(const String& application, const String& section, const String& key,
                               const String& value) {
  store_->save(application, section, key, value);
}

String SqliteSettingsStore::read(const String& application, const String& section,
                                 const String& key, const String& defaultValue) {
  return store_->read(application, section, key, defaultValue);
}

std::vector<std::pair<String, String>> SqliteSettingsStore::list(const String& application,
                                                                 const String& section) {
  return store_->list(application, section);
}

}  // namespace ra_riz
