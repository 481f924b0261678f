// Which file the settings store has open: the file and folder it checks and
// creates, the journals it holds, and noticing that the path names others now.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "ra_riz/model/error.h"
#include "ra_riz/services/internal/sqlite/faults.h"
#include "ra_riz/services/internal/sqlite/private_files.h"
#include "ra_riz/services/internal/sqlite/store.h"

namespace ra_riz::sqlite {

// No file at the path, nor perhaps its folder: nothing to read. A folder that is
// there is still checked, so that a reader hears of one others could write;
// anything else that keeps lstat from answering (a file where a folder should
// be) is left to opening, which says what it is.
bool Store::absent() {
  struct stat info {};
  if (::lstat(path_.c_str(), &info) == 0 || errno != ENOENT) return false;
  const std::string folder = folderOf(path_);
  if (::stat(folder.c_str(), &info) != 0) return errno == ENOENT;
  checkFolder();
  return true;
}

// Checks that the store's folder is the user's alone; its real path, and file_.
std::string Store::checkFolder() {
  // The folder is taken as it really is once, so that every later look at the file
  // and its journals names the same ones.
  std::string realFolder = realFolderOf(path_);
  file_ = (realFolder == "/" ? "" : realFolder) + "/" + nameOf(path_);
  checkOwnFolder(path_, realFolder);
  return realFolder;
}

// Makes the folders, checks the folder and the file, and creates the file
// user-only when there is none.
void Store::openFile() {
  if (path_.empty()) fail("cannot open", "the path is empty");
  if (path_[0] != '/') fail("cannot open", "the path is relative, and the working folder unknown");
  if (!makeFolders(path_)) {
    sqlite::fail(path_, "cannot create its folder", std::strerror(errno), err::kPathNotFound);
  }
  const std::string folder = folderOf(path_);
  const std::string realFolder = checkFolder();
  files_.file = Stamp(ownFile(path_, file_));
  readOnly_ = false;
  readOnlyReason_.clear();
  if (::faccessat(AT_FDCWD, file_.c_str(), W_OK, AT_EACCESS) != 0) {
    if (errno != EACCES && errno != EPERM && errno != EROFS)
      fail("cannot open", std::strerror(errno));
    readOnly_ = true;
    readOnlyReason_ = std::string("the file cannot be written (") + std::strerror(errno) + ")";
    return;
  }
  // Where the journals are missing and the folder cannot be written, SQLite cannot
  // make them, not even to read.
  const bool journals = stampAt(file_ + "-wal") && stampAt(file_ + "-shm");
  if (!journals && ::faccessat(AT_FDCWD, realFolder.c_str(), W_OK, AT_EACCESS) != 0) {
    readOnly_ = true;
    readOnlyReason_ = "its folder " + folder + " cannot be written (" + std::strerror(errno) + ")";
    return;
  }
  // This user can write the file: journals left unwritable by a reader are made
  // writable again.
  repairJournalModes(file_);
}

// Once the connection is in WAL mode with its journals open: the lock that keeps
// them where they are, and which files they are.
void Store::holdFiles() {
  if (files_.lock.held() || files_.immutable) return;
  // Should the path name another file by now than SQLite opened, the next look at
  // it notices: the file checked is the one openFile() found.
  for (int tries = 0;; ++tries) {
    const auto taken = files_.lock.take(file_);
    if (taken != DescriptionLock::Taken::kBusy) break;  // held, or the store goes on without
    if (!pause(tries)) refuse("cannot open", SQLITE_BUSY);
  }
  files_.wal = stampAt(file_ + "-wal");
  files_.shm = stampAt(file_ + "-shm");
}

// These are system calls: made where a call goes to SQLite anyway, never for a
// value served from memory.
Store::Moved Store::moved() {
  const std::optional<Stamp> now = stampAt(file_);
  if (files_.immutable) {
    // Written since by someone who could, or in WAL mode with a journal now.
    const bool same = now && files_.file && now->sameContent(*files_.file) &&
                      !stampAt(file_ + "-wal").has_value();
    return same ? Moved::kNothing : Moved::kFile;
  }
  if (wal_ && (!sameFiles(stampAt(file_ + "-wal"), files_.wal) ||
               !sameFiles(stampAt(file_ + "-shm"), files_.shm))) {
    return Moved::kJournals;
  }
  return sameFiles(now, files_.file) ? Moved::kNothing : Moved::kFile;
}

// Lets the connection go when the path names other files than it has open; the
// next call opens what it names. SQLite never checkpoints a file that moved when
// it closes, nor deletes its journals: left at the path, they would be read as the
// journals of the file that is there now. So the journals go here, once as much of
// them as no reader needs is in the old file. Other processes that still have the
// old file open keep their descriptors of them.
void Store::letGo(Moved what) {
  if (what != Moved::kFile || !wal_) {
    disconnect(what == Moved::kJournals ? Close::kLeavingFiles : Close::kNormally);
    return;
  }
  sqlite3_exec(db_, "PRAGMA wal_checkpoint(PASSIVE)", nullptr, nullptr, nullptr);
  const std::optional<Stamp> wal = files_.wal;
  const std::optional<Stamp> shm = files_.shm;
  disconnect(Close::kLeavingFiles);
  if (wal && sameFiles(stampAt(file_ + "-wal"), wal)) ::unlink((file_ + "-wal").c_str());
  if (shm && sameFiles(stampAt(file_ + "-shm"), shm)) ::unlink((file_ + "-shm").c_str());
}

bool Store::checkFiles(Access access) {
  if (db_ == nullptr) return false;
  if (const Moved what = moved(); what != Moved::kNothing) {
    letGo(what);
    connection(access);
  }
  return db_ != nullptr;
}

}  // namespace ra_riz::sqlite
