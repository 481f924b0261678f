/*
 * Holds SQLite's reader lock on a descriptor of its own: take() opens the file and sets the read
 * lock through set(), unlock() clears it, and close() releases the descriptor.
 */
#include "ra_riz/services/internal/sqlite/description_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace ra_riz::sqlite {
namespace {

// The bytes SQLite's readers lock, in the lock-byte page past 1 GiB.
constexpr off_t kSharedFirst = 0x40000000 + 2;
constexpr off_t kSharedSize = 510;

}  // namespace

DescriptionLock::Taken DescriptionLock::take(const std::string& file) {
  close();
  fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd_ < 0) return Taken::kUnavailable;
  if (set(F_RDLCK)) return Taken::kHeld;
  const int error = errno;
  close();
  // EAGAIN or EACCES means a conflicting lock is held; any other errno, such as a refused
  // F_OFD_SETLK, counts as unavailable.
  return error == EAGAIN || error == EACCES ? Taken::kBusy : Taken::kUnavailable;
}

void DescriptionLock::unlock() {
  if (fd_ >= 0) set(F_UNLCK);
}

void DescriptionLock::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool DescriptionLock::set(short type) const {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = kSharedFirst;
  lock.l_len = kSharedSize;
  // F_OFD_SETLK does not wait: a conflict fails at once.
  return ::fcntl(fd_, F_OFD_SETLK, &lock) == 0;
}

std::mutex& closeMutex() {
  static auto* mutex = new std::mutex;  // outlives the stores destroyed at exit
  return *mutex;
}

}  // namespace ra_riz::sqlite
