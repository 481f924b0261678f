/// @file
/// A file replaced whole or not at all. The new content takes shape under a
/// temporary name in the target's folder (".ra_riz-" and six letters or digits) and
/// takes the target's name only once it is complete and on the disk, so a reader,
/// a full disk, a crash or a kill finds the old file or the new one, never a part.
/// Errors are std::system_error with the system's reason and the path it concerns.
#pragma once

#include <sys/types.h>

#include <string>

#include "ra_riz/model/export.h"

namespace ra_riz::files {

/// The temporary file that becomes `target` on commit(); dropped uncommitted, it is
/// removed and the target is left as it was.
class RA_RIZ_API FileReplacement {
 public:
  /// Creates the temporary beside the target.
  /// @param target the file to replace; it need not exist. A symbolic link is
  ///   followed: the file it names is replaced and the link stays.
  /// @param newFileMode the permission bits when there is no file to replace
  ///   (the umask is applied); a replaced file keeps its own
  /// @throws std::system_error when the target is a folder or its folder takes no
  ///   new file
  explicit FileReplacement(std::string target, mode_t newFileMode = 0666);
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  ~FileReplacement();

  /// The temporary's descriptor, open for writing; -1 after commit() or discard().
  /// @return the descriptor
  int fd() const { return fd_; }
  /// The temporary's path, for a signal handler that must remove it.
  /// @return the path
  const std::string& tempPath() const { return temp_; }
  /// The file that is replaced (the target with its links followed).
  /// @return the path
  const std::string& target() const { return target_; }

  /// Gives the temporary the replaced file's permissions, flushes it to the disk
  /// and renames it over the target.
  /// @throws std::system_error when one of these fails; the target is then as it
  ///   was and the temporary gone
  void commit();
  /// Removes the temporary; the target stays as it was.
  void discard() noexcept;

 private:
  std::string target_;
  std::string temp_;
  int fd_ = -1;
  bool replacing_ = false;
  mode_t mode_ = 0;
};

}  // namespace ra_riz::files
