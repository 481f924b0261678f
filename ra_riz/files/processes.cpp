#include "ra_riz/files/processes.h"

#include <sys/random.h>

#include <cstdio>

#include "ra_riz/model/class_registry.h"
#include "ra_riz/model/error.h"
#include "ra_riz/model/utf.h"
#include "ra_riz/services/services.h"

namespace ra_riz {

String guidText(const GUID& guid) {
  const auto& b = guid.GUIDArr;
  char text[40];
  std::snprintf(text, sizeof text,
                "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", b[3],
                b[2], b[1], b[0], b[5], b[4], b[7], b[6], b[8], b[9], b[10], b[11], b[12], b[13],
                b[14], b[15]);
  return fromAscii(text);
}

namespace files {

// NOLINTNEXTLINE(performance-unnecessary-value-param): a host's factory may change the caller's.
Object ProcessMembers::SafeCreateObject(String Class) const {
  try {
    // The library's own classes are registered by clsMix, whose member this is.
    return platform::createObject(Class);
  } catch (const Error& e) {
    throw Error(e.number(), e.source(),
                u"CreateObject failed : " + Class + u"\r\n<" + e.description() + u">", e.helpFile(),
                e.helpContext());
  }
}

GUID ProcessMembers::CreateGUID() const {
  GUID guid;
  if (getrandom(guid.GUIDArr.data(), guid.GUIDArr.size(), 0) !=
      static_cast<ssize_t>(guid.GUIDArr.size())) {
    throw Error(9001, {}, {});
  }
  // Version 4 in the high nibble of the third group (its second byte in memory),
  // the RFC variant in the top bits of byte 8.
  guid.GUIDArr[7] = static_cast<Byte>((guid.GUIDArr[7] & 0x0F) | 0x40);
  guid.GUIDArr[8] = static_cast<Byte>((guid.GUIDArr[8] & 0x3F) | 0x80);
  return guid;
}

void ProcessMembers::fShellAndWait(const String& sJobToDo, Boolean& bWait) const {
  auto child = platform::processLauncher()->start(sJobToDo);
  if (!bWait) return;
  const auto ui = platform::userInterface();
  // The host's events run between passes of at most 100 ms; the wait itself ends
  // as soon as the program does.
  constexpr int kPassMs = 100;
  do {
    ui->doEvents();
  } while (!child->waitFor(kPassMs));
}

}  // namespace files
}  // namespace ra_riz
