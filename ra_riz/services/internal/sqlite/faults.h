/// @file
/// The settings store's faults: how a call waits out another process's lock, and
/// the name each failure gets in the error it raises.
#pragma once

#include <chrono>
#include <string>
#include <utility>

#include "ra_riz/model/error.h"

struct sqlite3;

namespace ra_riz::sqlite {

/// Whether an SQLite result says another connection holds what the call needs.
bool isBusy(int rc);

/// Sleeps a little, longer as tries (the pauses made so far) grows; false, at once,
/// once deadline has passed. A pause never runs past the deadline.
bool pauseUntil(std::chrono::steady_clock::time_point deadline, int tries);

/// Raises error number (75 unless given) with "Settings store <path>: <what>: <reason>".
[[noreturn]] void fail(const std::string& path, const std::string& what, const std::string& reason,
                       Long number = err::kPathFileAccessError);

/// What an SQLite result code rc of db (null when it could not be opened) means, as
/// the (what, reason) that fail() takes. what is kept for a fault it does not name;
/// busyWait is how long the call waited before it gave up; readOnlyReason says why
/// the file cannot be written, when the store knows.
std::pair<std::string, std::string> explain(sqlite3* db, const std::string& what, int rc,
                                            std::chrono::milliseconds busyWait,
                                            const std::string& readOnlyReason);

}  // namespace ra_riz::sqlite
