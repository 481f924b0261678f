/*
 * Maps file numbers 1..kLast to open C streams under one mutex: freeFile reports the lowest unused
 * number without reserving it, open checks the number and the path before recording a stream,
 * close and stream look one up, and the destructor closes whatever is still open.
 */
#include "ra_riz/platform/file_table.h"

#include <cerrno>

#include "ra_riz/platform/error.h"
#include "ra_riz/platform/utf.h"

namespace ra_riz {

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
  // The UTF-8 path ends at a NUL, so a path holding one would open a different file.
  if (path.empty() || path.find(u'\0') != String::npos) {
    throw Error(err::kBadFileNameOrNumber, u"FileTable");
  }
  // Close-on-exec: programs the host starts must not inherit its open files.
  std::FILE* file = std::fopen(toUtf8(path).c_str(), mode == FileMode::Input ? "rbe" : "wbe");
  if (file == nullptr) {
    switch (errno) {
      // A missing file when reading is file not found; when writing it means a missing folder, so
      // path not found.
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
  // A number is recorded only once its stream is open.
  open_.emplace(fileNr, file);
}

void InProcessFileTable::close(Integer fileNr) {
  std::lock_guard lock(mutex_);
  const auto found = open_.find(fileNr);
  if (found == open_.end()) throw Error(err::kBadFileNameOrNumber, u"FileTable");
  std::fclose(found->second);
  open_.erase(found);
}

std::FILE* InProcessFileTable::stream(Integer fileNr) {
  std::lock_guard lock(mutex_);
  const auto found = open_.find(fileNr);
  if (found == open_.end()) throw Error(err::kBadFileNameOrNumber, u"FileTable");
  return found->second;
}

}  // namespace ra_riz
