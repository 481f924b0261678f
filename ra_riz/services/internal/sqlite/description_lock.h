/// @file
/// The read lock that keeps the settings store's journals where they are while
/// its connection uses them, held as an open-file-description lock.
#pragma once

#include <mutex>
#include <string>

namespace ra_riz::sqlite {

/// SQLite's readers of a database file hold a read lock on its shared bytes, and a
/// connection that closes checkpoints the journal and deletes it, with the shared
/// memory, only when it can lock them for writing: when no one else has the file.
///
/// This is the same read lock on a descriptor of the store's own. SQLite's locks
/// are POSIX locks, which belong to the process, and closing any descriptor of the
/// file drops them all: a host that copies the store or opens and closes it
/// through clsFile would let another process's close delete the journal this
/// connection still writes to. A description lock goes only with its description;
/// it conflicts with POSIX locks, SQLite's in this process too, so it is taken in
/// WAL mode only, where SQLite locks the file for writing only to close (and the
/// lock is let go first).
class DescriptionLock {
 public:
  DescriptionLock() = default;
  DescriptionLock(const DescriptionLock&) = delete;
  DescriptionLock& operator=(const DescriptionLock&) = delete;
  ~DescriptionLock() { close(); }

  /// kBusy: another process holds the file for writing (it is closing it).
  /// kUnavailable: no descriptor, or a file system without such locks.
  enum class Taken { kHeld, kBusy, kUnavailable };
  /// Opens file (never through a link) and takes the lock, letting go of any held.
  Taken take(const std::string& file);
  bool held() const { return fd_ >= 0; }
  /// Lets the lock go; a child of a fork may share the description, and must not
  /// keep it. The descriptor stays open until close().
  void unlock();
  /// In a child of a fork, without unlock(): the description is the parent's too.
  /// Closing the descriptor drops the process's POSIX locks on the file: callers
  /// hold closeMutex() and have let SQLite's connection go first.
  void close();

 private:
  bool set(short type) const;

  int fd_ = -1;
};

/// Closing a descriptor of a file drops the process's POSIX locks on it, those of
/// other connections to it included: no store closes one while another store of
/// the process is closing its connection (and so may hold SQLite's exclusive lock).
std::mutex& closeMutex();

}  // namespace ra_riz::sqlite
