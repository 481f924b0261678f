#include "ra_riz/services/file_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "ra_riz/model/error.h"
#include "ra_riz/model/utf.h"

namespace ra_riz {
namespace {

// The descriptor, or minus the errno. Never waits: a FIFO without a writer would
// block the open for input, one without a reader the open for output. Input must be
// a regular file; a folder, socket or device reads as nothing, so it counts as
// missing.
int openFile(const std::string& path, FileMode mode) {
  // Close-on-exec: programs the host starts must not inherit its open files.
  const int flags =
      O_CLOEXEC | O_NONBLOCK | (mode == FileMode::Input ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC);
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) return -errno;
  struct stat info {};
  int error = 0;
  // NOLINTNEXTLINE(bugprone-branch-clone): errno of fstat, or of fcntl after the type check.
  if (::fstat(fd, &info) != 0) {
    error = errno;
  } else if (mode == FileMode::Input && !S_ISREG(info.st_mode)) {
    error = ENOENT;
  } else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    error = errno;
  }
  if (error == 0) return fd;
  ::close(fd);
  return -error;
}

}  // namespace

InProcessFileTable::~InProcessFileTable() {
  for (auto& [nr, file] : open_) std::fclose(file);
}

Integer InProcessFileTable::freeFile() {
  std::lock_guard lock(mutex_);
  for (Integer nr = 1; nr <= kLast; ++nr) {
    if (!open_.contains(nr)) return nr;
  }
  throw Error(err::kTooManyFiles, u"FileTable");
}

void InProcessFileTable::open(Integer fileNr, const String& path, FileMode mode) {
  std::lock_guard lock(mutex_);
  if (fileNr < 1 || fileNr > kLast) throw Error(err::kBadFileNameOrNumber, u"FileTable");
  if (open_.contains(fileNr)) throw Error(err::kFileAlreadyOpen, u"FileTable");
  // Cut short at a NUL, or with a lone surrogate that UTF-8 cannot carry, the name
  // would reach another file.
  if (path.empty() || path.find(u'\0') != String::npos || hasLoneSurrogate(path)) {
    throw Error(err::kBadFileNameOrNumber, u"FileTable");
  }
  const int fd = openFile(toUtf8(path), mode);
  std::FILE* file = fd < 0 ? nullptr : ::fdopen(fd, mode == FileMode::Input ? "rb" : "wb");
  if (file == nullptr) {
    const int error = fd < 0 ? -fd : errno;
    if (fd >= 0) ::close(fd);
    switch (error) {
      case ENOENT:
        throw Error(mode == FileMode::Input ? err::kFileNotFound : err::kPathNotFound, path);
      case EACCES:
      case EPERM:
        throw Error(err::kPermissionDenied, path);
      case EMFILE:
      case ENFILE:
        throw Error(err::kTooManyFiles, path);
      default:
        throw Error(err::kPathFileAccessError, path);
    }
  }
  open_.emplace(fileNr, file);
}

void InProcessFileTable::close(Integer fileNr) {
  std::lock_guard lock(mutex_);
  const auto found = open_.find(fileNr);
  if (found == open_.end()) throw Error(err::kBadFileNameOrNumber, u"FileTable");
  std::FILE* file = found->second;
  open_.erase(found);
  // The last buffered data reaches the file here: losing it must not pass unseen.
  if (std::fclose(file) != 0) {
    const bool full = errno == ENOSPC || errno == EDQUOT;
    throw Error(full ? err::kDiskFull : err::kDeviceIoError, u"FileTable");
  }
}

std::FILE* InProcessFileTable::stream(Integer fileNr) {
  std::lock_guard lock(mutex_);
  const auto found = open_.find(fileNr);
  if (found == open_.end()) throw Error(err::kBadFileNameOrNumber, u"FileTable");
  return found->second;
}

}  // namespace ra_riz
