/*
 * Classifies SQLite failures and paces retries. isBusy() spots lock conflicts, and pauseUntil()
 * sleeps through a rising delay table bounded by a deadline. explain() turns a result code into
 * the (what, reason) pair that fail() formats into a thrown Error.
 */
#include "ra_riz/services/internal/sqlite/faults.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <thread>

#include "ra_riz/model/utf.h"

namespace ra_riz::sqlite {

// Masking off the extended bits makes codes such as SQLITE_BUSY_SNAPSHOT or
// SQLITE_LOCKED_SHAREDCACHE count as busy too.
bool isBusy(int rc) { return (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED; }

bool pauseUntil(std::chrono::steady_clock::time_point deadline, int tries) {
  static constexpr std::array<int, 8> kDelaysMs = {1, 2, 5, 10, 15, 20, 25, 50};
  const auto now = std::chrono::steady_clock::now();
  if (now >= deadline) return false;
  const auto delay = std::chrono::milliseconds(
      kDelaysMs[std::min<std::size_t>(static_cast<std::size_t>(tries), kDelaysMs.size() - 1)]);
  // With 4 ms left before the deadline and a 10 ms delay, it sleeps 4 ms.
  std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(delay, deadline - now));
  return true;
}

void fail(const std::string& path, const std::string& what, const std::string& reason,
          Long number) {
  throw Error(number, u"SettingsStore",
              fromUtf8("Settings store " + path + ": " + what + ": " + reason));
}

// Faults of the machine are named as such, so that a healthy file is never called
// damaged because the disk is full or another process holds it.
std::pair<std::string, std::string> explain(sqlite3* db, const std::string& what, int rc,
                                            std::chrono::milliseconds busyWait,
                                            const std::string& readOnlyReason) {
  const std::string message = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
  const int primary = rc & 0xFF;
  // The system's error is kept from the last call that failed, which may not be this one.
  const int error = db != nullptr && (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN)
                        ? sqlite3_system_errno(db)
                        : 0;
  if (isBusy(rc)) {
    const auto ms = busyWait.count();
    return {"the store is busy (locked by another process)",
            "gave up after waiting " +
                (ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms")};
  }
  // Checked before the read-only and generic cases, so a full disk reported through an I/O error
  // with ENOSPC is still named as such.
  if (primary == SQLITE_FULL || error == ENOSPC || error == EDQUOT) {
    return {"the disk is full", message};
  }
  if (primary == SQLITE_READONLY || error == EROFS) {
    return {"the store is read-only", readOnlyReason.empty() ? message : readOnlyReason};
  }
  const std::string detail =
      message + (error != 0 ? std::string(" (") + std::strerror(error) + ")" : "");
  switch (primary) {
    case SQLITE_CANTOPEN:
      return {"cannot open", detail};
    case SQLITE_IOERR:
      return {"cannot read or write the file", detail};
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return {"permission denied", detail};
    case SQLITE_NOMEM:
      return {"out of memory", detail};
    default:
      break;
  }
  // Any code not named above keeps the caller's own description with SQLite's message.
  return {what, message};
}

}  // namespace ra_riz::sqlite
