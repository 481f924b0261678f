#include "ra_riz/files/file_names.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "ra_riz/files/file_replacement.h"
#include "ra_riz/frame/messages.h"
#include "ra_riz/frame/thread_state.h"
#include "ra_riz/model/utf.h"
#include "ra_riz/services/services.h"

namespace ra_riz::files {
namespace {

bool isFolderSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

std::size_t findLast(const String& text, bool (*match)(char16_t)) {
  for (std::size_t i = text.size(); i-- > 0;) {
    if (match(text[i])) return i;
  }
  return String::npos;
}

// A NUL would cut the name short and a lone surrogate has no UTF-8 form: either
// would reach a file the caller did not name.
bool validPath(const String& path) {
  return !path.empty() && path.find(u'\0') == String::npos && !hasLoneSurrogate(path);
}

// Writes all of data, retrying short writes.
bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool copyFile(const std::string& source, const std::string& dest) {
  // Not blocking: a FIFO without a writer would hold the open for ever. It is
  // refused below with everything else that is not a regular file.
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (in < 0) return false;
  struct stat info {};
  if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode) ||
      ::fcntl(in, F_SETFL, ::fcntl(in, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(in);
    return false;
  }
  // A copy never widens who may read a file: an existing destination keeps its
  // mode; a new one takes the source's permission bits (never set-user or set-group
  // id) less the umask, as any new file would.
  bool ok = true;
  try {
    FileReplacement out(dest, info.st_mode & 0777);
    char buffer[1 << 16];
    for (;;) {
      const ssize_t n = ::read(in, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) ok = false;
      if (n <= 0) break;
      if (!writeAll(out.fd(), buffer, static_cast<std::size_t>(n))) {
        ok = false;
        break;
      }
    }
    if (ok) out.commit();
  } catch (const std::system_error&) {
    ok = false;
  }
  ::close(in);
  return ok;
}

}  // namespace

String defaultCaption() {
  const String& title = frame::threadState().appTitle;
  return title.empty() ? String(u"RA_Riz") : title;
}

Boolean FileNameMembers::fbFileExists(const String& sFile) const {
  if (!validPath(sFile)) return false;
  struct stat info {};
  return ::stat(toUtf8(sFile).c_str(), &info) == 0;
}

String FileNameMembers::fFile_ShortName(const String& fullName) const {
  const auto at = findLast(fullName, [](char16_t c) { return isFolderSeparator(c) || c == u':'; });
  return at == String::npos ? fullName : fullName.substr(at + 1);
}

String FileNameMembers::fFile_GetPath(const String& fullName) const {
  const auto at = findLast(fullName, isFolderSeparator);
  return at == String::npos ? fullName : fullName.substr(0, at);
}

String FileNameMembers::fFile_TrimExt(const String& fullName) const {
  const auto at = fullName.rfind(u'.');
  return at == String::npos ? fullName : fullName.substr(0, at);
}

String FileNameMembers::fFile_GetExt(const String& fullName) const {
  const auto at = fullName.rfind(u'.');
  return at == String::npos ? String() : fullName.substr(at + 1);
}

String FileNameMembers::fFile_GetName(const String& fullName, Boolean WithExt) const {
  auto at = findLast(fullName, isFolderSeparator);
  if (at == String::npos) at = fullName.rfind(u':');
  const String name = at == String::npos ? fullName : fullName.substr(at + 1);
  return WithExt ? name : fFile_TrimExt(name);
}

Boolean FileNameMembers::fbCopyFile(const String& sSour, const String& sDest, Boolean bWarn,
                                    const String& sWarnMsg) const {
  if (validPath(sSour) && validPath(sDest) && copyFile(toUtf8(sSour), toUtf8(sDest))) return true;
  if (bWarn) {
    const String text =
        sWarnMsg.empty() ? frame::lookupMessage(13, u"Sikertelen másolás") : sWarnMsg;
    platform::userInterface()->msgBox(text, mb::kOk, defaultCaption());
  }
  return false;
}

}  // namespace ra_riz::files
