// The settings store's operations: save, read and list, each one call under the
// store's mutex.
#include <sqlite3.h>

#include <algorithm>

#include "ra_riz/services/internal/sqlite/faults.h"
#include "ra_riz/services/internal/sqlite/store.h"
#include "ra_riz/services/internal/sqlite/text_binding.h"

namespace ra_riz::sqlite {
namespace {

constexpr const char* kNotText = "a stored text is a BLOB of an odd length";

}  // namespace

void Store::save(const String& application, const String& section, const String& key,
                 const String& value) {
  std::lock_guard lock(mutex_);
  deadline_ = std::chrono::steady_clock::now() + busyWait_;
  // A store found read-only may have been made writable since: it is looked at
  // afresh.
  const bool wasOpen = db_ != nullptr && !fork_.forked();
  connection();
  if (wasOpen && readOnly_) {
    disconnect();
    connection();
  }
  // The files are looked at after the commit only: a change found then sends the
  // value again to what the path names, whenever the change happened.
  for (int attempt = 0;; ++attempt) {
    prepareForWrites();
    {
      Statement upsert(
          db_, upsert_,
          "INSERT INTO settings (application, section, key, value) VALUES (?, ?, ?, ?)"
          " ON CONFLICT (application, section, key) DO UPDATE SET value = excluded.value");
      if (!upsert.ok()) fail("cannot prepare a write", upsert.rc());
      upsert.bind(1, application);
      upsert.bind(2, section);
      upsert.bind(3, key);
      upsert.bind(4, value);
      // A single statement is its own transaction, committed when it is done.
      int rc = SQLITE_OK;
      for (int tries = 0; isBusy(rc = upsert.step()) && pause(tries); ++tries) upsert.reset();
      if (rc != SQLITE_DONE) fail("cannot write", rc);
    }
    // Committed into the files the connection has open. Should the path name others
    // now, no one will read these again: the value goes into what it names.
    const Moved what = moved();
    if (what == Moved::kNothing) return;
    letGo(what);
    if (attempt > 0) {
      fail("cannot write", "the file was moved or deleted while the value was being saved");
    }
    connection();
  }
}

String Store::read(const String& application, const String& section, const String& key,
                   const String& defaultValue) {
  std::lock_guard lock(mutex_);
  deadline_ = std::chrono::steady_clock::now() + busyWait_;
  if (connection(Access::kRead) == nullptr) return defaultValue;
  // The header is read before the file: a value read now is at least that new.
  if (tableReady_ && cache_.current()) {
    if (const auto* kept = cache_.find(application, section, key)) {
      return *kept ? **kept : defaultValue;
    }
  }
  if (!checkFiles(Access::kRead) || !hasTable()) return defaultValue;
  cache_.current();
  std::optional<String> found;
  {
    Statement select(
        db_, select_,
        "SELECT value FROM settings WHERE application = ? AND section = ? AND key = ?");
    if (!select.ok()) fail("cannot prepare a read", select.rc());
    select.bind(1, application);
    select.bind(2, section);
    select.bind(3, key);
    int rc = SQLITE_OK;
    for (int tries = 0; isBusy(rc = select.step()) && pause(tries); ++tries) select.reset();
    if (rc == SQLITE_ROW) {
      if (!select.column(0, found.emplace())) fail("cannot read", kNotText);
    } else if (rc != SQLITE_DONE) {
      fail("cannot read", rc);
    }
  }
  noticeWal();
  if (!cache_.watching() && wal_) {
    watchChanges();
  } else if (cache_.tagged()) {
    cache_.put(application, section, key, found);
  }
  return found ? *std::move(found) : defaultValue;
}

std::vector<std::pair<String, String>> Store::list(const String& application,
                                                   const String& section) {
  std::lock_guard lock(mutex_);
  deadline_ = std::chrono::steady_clock::now() + busyWait_;
  if (connection(Access::kRead) == nullptr) return {};
  if (!checkFiles(Access::kRead) || !hasTable()) return {};
  Statement select(db_, list_,
                   "SELECT key, value FROM settings WHERE application = ? AND section = ?");
  if (!select.ok()) fail("cannot prepare a listing", select.rc());
  select.bind(1, application);
  select.bind(2, section);
  std::vector<std::pair<String, String>> rows;
  int rc = SQLITE_OK;
  for (int tries = 0;; ++tries) {
    rows.clear();
    while ((rc = select.step()) == SQLITE_ROW) {
      auto& [key, value] = rows.emplace_back();
      if (!select.column(0, key) || !select.column(1, value)) fail("cannot list", kNotText);
    }
    if (!isBusy(rc) || !pause(tries)) break;
    select.reset();
  }
  if (rc != SQLITE_DONE) fail("cannot list", rc);
  // SQLite orders TEXT before BLOB and either by its bytes; a String orders by units.
  std::sort(rows.begin(), rows.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  return rows;
}

}  // namespace ra_riz::sqlite
