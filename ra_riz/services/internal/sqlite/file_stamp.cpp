/*
 * Records a file's identity (device and inode) and its change markers (size, modification and
 * status-change times) from stat data. sameFile compares identity only, while sameContent also
 * needs every marker to match exactly, nanoseconds included.
 */
#include "ra_riz/services/internal/sqlite/file_stamp.h"

namespace ra_riz::sqlite {

Stamp::Stamp(const struct stat& info)
    : device(info.st_dev),
      inode(info.st_ino),
      size(info.st_size),
      modified(info.st_mtim),
      changed(info.st_ctim) {}

bool Stamp::sameFile(const Stamp& other) const {
  return device == other.device && inode == other.inode;
}

bool Stamp::sameContent(const Stamp& other) const {
  const auto same = [](const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
  };
  return sameFile(other) && size == other.size && same(modified, other.modified) &&
         same(changed, other.changed);
}

std::optional<Stamp> stampAt(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
  return Stamp(info);
}

bool sameFiles(const std::optional<Stamp>& a, const std::optional<Stamp>& b) {
  // Two absent stamps match; one absent and one present never do.
  return a.has_value() == b.has_value() && (!a || a->sameFile(*b));
}

}  // namespace ra_riz::sqlite
