#include "ra_riz/files/file_replacement.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace ra_riz::files {
namespace {

// Six letters or digits from the kernel's generator, for a temporary name.
std::string randomSuffix() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[6] = {};
  if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    // Without randomness the names still differ between tries of one process.
    static std::atomic<unsigned> counter{0};
    const unsigned n = counter++ ^ static_cast<unsigned>(::getpid());
    for (std::size_t i = 0; i < sizeof bytes; ++i)
      bytes[i] = static_cast<unsigned char>(n >> (i * 5));
  }
  std::string suffix;
  for (const unsigned char b : bytes) suffix += kLetters[b % (sizeof kLetters - 1)];
  return suffix;
}

[[noreturn]] void fail(int error, const std::string& path) {
  throw std::system_error(error, std::generic_category(), path);
}

}  // namespace

FileReplacement::FileReplacement(std::string target, mode_t newFileMode)
    : target_(std::move(target)) {
  // Through a link to the file it names: renaming over the link would cut it.
  struct stat link {};
  if (::lstat(target_.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    if (char* real = ::realpath(target_.c_str(), nullptr)) {
      target_ = real;
      std::free(real);  // NOLINT(cppcoreguidelines-no-malloc): realpath's own
    }
  }
  struct stat existing {};
  const bool exists = ::stat(target_.c_str(), &existing) == 0;
  // Said before any work is done, rather than by the rename at the end.
  if (exists && S_ISDIR(existing.st_mode)) fail(EISDIR, target_);
  replacing_ = exists && S_ISREG(existing.st_mode);
  mode_ = existing.st_mode & 07777;
  // A short name beside the target, so that any name the file system accepts as
  // the target also leaves room for it, and the rename stays in one file system.
  const auto slash = target_.rfind('/');
  const std::string folder = slash == std::string::npos ? "./" : target_.substr(0, slash + 1);
  for (int attempt = 0; fd_ < 0 && attempt < 100; ++attempt) {
    temp_ = folder + ".ra_riz-" + randomSuffix();
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                 replacing_ ? 0600 : newFileMode);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    const int error = errno;
    temp_.clear();
    fail(error, folder);
  }
  if (replacing_) {
    // Root replacing a user's file leaves it the user's; anyone else cannot give a
    // file away, and keeps it as their own, as any new file would be.
    if (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid()) {
      [[maybe_unused]] const int ignored = ::fchown(fd_, existing.st_uid, existing.st_gid);
    }
  }
}

FileReplacement::~FileReplacement() { discard(); }

void FileReplacement::commit() {
  if (fd_ < 0) fail(EBADF, temp_);
  // Its permissions and content on the disk before it takes the name: a crash
  // leaves the old file or the new one, never a short one.
  int error = 0;
  if (replacing_ && ::fchmod(fd_, mode_) != 0) error = errno;
  if (error == 0 && ::fsync(fd_) != 0) error = errno;
  if (::close(fd_) != 0 && error == 0) error = errno;
  fd_ = -1;
  if (error == 0 && ::rename(temp_.c_str(), target_.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp_.c_str());
    temp_.clear();
    fail(error, target_);
  }
  temp_.clear();
  // The new name on the disk too. The file is in place whatever this says; some
  // file systems cannot sync a folder at all.
  const auto slash = target_.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : target_.substr(0, slash + 1);
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

void FileReplacement::discard() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

}  // namespace ra_riz::files
