/*
 * Desktop-free defaults for the dialog service: NUL-padded buffer helpers, file titles cut from
 * the path, and the classic colour scheme.
 */
#include "ra_riz/services/common_dialogs.h"

namespace ra_riz {

String platform::upToNul(const String& buffer) { return buffer.substr(0, buffer.find(u'\0')); }

bool platform::fillBuffer(String& buffer, const String& text, std::size_t size) {
  // The terminating NUL must fit too, so "abc" needs a size of at least 4; on failure the buffer
  // stays untouched.
  if (text.size() + 1 > size) return false;
  buffer = text;
  buffer.resize(size, u'\0');
  return true;
}

Long CommonDialogs::fileTitle(const String& file, String& buffer, Long bufferSize) {
  // A backslash, slash or colon each end a folder part, so "C:\a\b.txt" gives "b.txt"; a path
  // ending in a separator leaves an empty title and returns -1.
  const auto at = file.find_last_of(u"\\/:");
  const String title = at == String::npos ? file : file.substr(at + 1);
  if (title.empty() || !platform::fillBuffer(buffer, title, static_cast<std::size_t>(bufferSize))) {
    return -1;
  }
  return 0;
}

Long CommonDialogs::sysColor(Long index) {
  // The classic scheme's colours 0 to 15; 0 beyond them.
  static constexpr Long kClassic[16] = {
      0x00C0C0C0, 0x00A56E3A, 0x00800000, 0x00808080, 0x00C0C0C0, 0x00FFFFFF,
      0x00000000, 0x00000000, 0x00000000, 0x00FFFFFF, 0x00C0C0C0, 0x00C0C0C0,
      0x00808080, 0x00800000, 0x00FFFFFF, 0x00C0C0C0,
  };
  return index >= 0 && index < 16 ? kClassic[index] : 0;
}

}  // namespace ra_riz
