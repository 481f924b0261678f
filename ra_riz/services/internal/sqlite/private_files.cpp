/*
 * Path helpers and ownership checks for the store's files. The store path is made absolute and its
 * folders are created 0700. Its real folder is resolved with realpath and checked for owner and
 * write bits. ownFile creates the file when it is missing and confirms it is regular, and
 * repairJournalModes restores user read and write on the journals. Failures throw through fail().
 */
#include "ra_riz/services/internal/sqlite/private_files.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "ra_riz/services/internal/sqlite/faults.h"

namespace ra_riz::sqlite {
namespace {

const char* kindOf(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

std::string octal(mode_t mode) {
  char text[8];
  // Keeps the permission and special bits only, so a mode of 0100644 prints as "0644"; eight bytes
  // hold four digits and the terminator.
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

}  // namespace

std::string absolutePath(const std::string& path) {
  if (path.empty() || path.starts_with('/')) return path;
  std::vector<char> buffer(4096);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    // ERANGE means the buffer is too small, so it doubles from 4096 bytes; another error, or
    // passing 1 MiB, returns path unchanged.
    if (errno != ERANGE || buffer.size() > (1u << 20)) return path;  // refused at opening
    buffer.resize(buffer.size() * 2);
  }
  const std::string folder = buffer.data();
  // At the root, "/" and "a" give "/a" rather than "//a".
  return (folder == "/" ? "" : folder) + "/" + path;
}

std::string folderOf(const std::string& file) {
  const std::size_t slash = file.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : file.substr(0, slash);
}

// rfind gives npos for a bare name, and npos + 1 wraps to 0, so the whole string is returned.
std::string nameOf(const std::string& file) { return file.substr(file.rfind('/') + 1); }

std::string passwordHome() {
  std::vector<char> buffer(1024);
  for (;;) {
    passwd entry{};
    passwd* found = nullptr;
    const int rc = ::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found);
    // getpwuid_r reports ERANGE when the entry does not fit; the buffer doubles from 1024 bytes
    // while it is under 1 MiB.
    if (rc == ERANGE && buffer.size() < (1u << 20)) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (rc != 0 || found == nullptr || found->pw_dir == nullptr) return {};
    return found->pw_dir;
  }
}

bool makeFolders(const std::string& file) {
  // Starting at index 1 skips the leading slash, so "/a/b/f" makes "/a" and then "/a/b", never the
  // file's own name.
  for (std::size_t at = file.find('/', 1); at != std::string::npos; at = file.find('/', at + 1)) {
    const std::string folder = file.substr(0, at);
    // EEXIST leaves an existing entry as it is.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

std::string realFolderOf(const std::string& path) {
  const std::string folder = folderOf(path);
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(folder.c_str(), nullptr), &std::free);
  if (real == nullptr) fail(path, "cannot use the folder " + folder, std::strerror(errno));
  return real.get();
}

void checkOwnFolder(const std::string& path, const std::string& realFolder) {
  const std::string folder = folderOf(path);
  struct stat info {};
  if (::stat(realFolder.c_str(), &info) != 0)
    fail(path, "cannot use the folder " + folder, std::strerror(errno));
  if (info.st_uid != ::geteuid()) {
    fail(path, "the folder " + folder + " belongs to another user",
         "its owner is user " + std::to_string(info.st_uid) + ", not " +
             std::to_string(::geteuid()) + "; the store's folder must be the user's own");
  }
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    fail(path, "the folder " + folder + " is writable by others",
         "its mode is " + octal(info.st_mode) +
             "; the store's folder must be writable by its user alone");
  }
}

struct stat ownFile(const std::string& path, const std::string& file) {
  struct stat info {};
  // A new file is made 0600 under another name and linked into place: were this
  // process to open and close the store itself, the close would drop every POSIX
  // lock it holds on the file, those of another connection to it included. A file
  // system without hard links gets the file made in place.
  for (int tries = 0;; ++tries) {
    if (::lstat(file.c_str(), &info) == 0) break;
    // A missing file is created and looked at again; on any error but ENOENT, or after three
    // creation rounds, opening fails.
    if (errno != ENOENT || tries == 3) fail(path, "cannot open", std::strerror(errno));
    std::string temporary = file + ".new-XXXXXX";
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) fail(path, "cannot create the file", std::strerror(errno));
    ::close(fd);
    // EEXIST means another process linked its file first, and the next lstat examines that file.
    const bool linked = ::link(temporary.c_str(), file.c_str()) == 0 || errno == EEXIST;
    const int error = errno;
    ::unlink(temporary.c_str());
    if (linked) continue;
    // Only a file system refusing hard links falls back to creating in place with O_EXCL; other
    // link errors fail.
    if (error != EPERM && error != EOPNOTSUPP && error != ENOSYS) {
      fail(path, "cannot create the file", std::strerror(error));
    }
    fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) fail(path, "cannot create the file", std::strerror(errno));
    if (fd >= 0) ::close(fd);
  }
  if (!S_ISREG(info.st_mode))
    fail(path, "not a regular file", std::string("it is ") + kindOf(info.st_mode));
  return info;
}

void repairJournalModes(const std::string& file) {
  for (const char* side : {"-wal", "-shm"}) {
    struct stat journal {};
    const std::string name = file + side;
    // Only the user's own regular journals that lack user read or write are set to 0600, which
    // also clears any group and other bits.
    if (::lstat(name.c_str(), &journal) == 0 && S_ISREG(journal.st_mode) &&
        journal.st_uid == ::geteuid() && (journal.st_mode & 0600) != 0600) {
      ::chmod(name.c_str(), 0600);
    }
  }
}

}  // namespace ra_riz::sqlite
