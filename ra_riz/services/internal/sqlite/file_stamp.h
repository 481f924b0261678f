/// @file
/// Which file a path names, and as what it was last changed: how the settings
/// store notices that its file was moved, deleted or replaced.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

namespace ra_riz::sqlite {

struct Stamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};

  explicit Stamp(const struct stat& info);
  /// The same file, whatever became of its content.
  bool sameFile(const Stamp& other) const;
  /// The same file, not changed since.
  bool sameContent(const Stamp& other) const;
};

/// The stamp of what path names itself, links not followed; none when nothing does.
std::optional<Stamp> stampAt(const std::string& path);

/// Whether a and b name the same file, or both none.
bool sameFiles(const std::optional<Stamp>& a, const std::optional<Stamp>& b);

}  // namespace ra_riz::sqlite
