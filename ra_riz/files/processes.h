/// @file
/// Programs started and awaited, new GUIDs, and objects created by class name.
#pragma once

#include <array>

#include "ra_riz/model/export.h"
#include "ra_riz/model/types.h"
#include "ra_riz/model/variant.h"

namespace ra_riz {

/// The 16 bytes of an identifier in the platform's layout: a 32-bit, then two
/// 16-bit groups least significant byte first, then eight bytes as written.
struct RA_RIZ_API GUID {
  std::array<Byte, 16> GUIDArr{};                              ///< all zeros until set
  friend bool operator==(const GUID&, const GUID&) = default;  ///< byte for byte
};

/// The usual text form, {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}.
/// @param guid the identifier
/// @return the text, 38 units, upper-case hexadecimal
RA_RIZ_API String guidText(const GUID& guid);

namespace files {

/// The members of clsMix that start programs, make identifiers and create objects.
class RA_RIZ_API ProcessMembers {
 public:
  /// A new object of a registered class ("RA_Riz.clsMix", or a host's). A failure is
  /// raised with the platform's number, source, help file and context, and the
  /// description "CreateObject failed : <Class>\r\n<original description>".
  /// @param Class the class's registered name
  /// @return the new object
  /// @throws Error 429 (err::kCantCreateObject) for an unknown class, or the creator's
  /// own error, its description prefixed as above
  Object SafeCreateObject(String Class) const;
  /// A random (version 4, RFC variant) identifier from the kernel's generator;
  /// error 9001 when the generator fails.
  /// @return the identifier
  /// @throws Error 9001 when the generator fails
  GUID CreateGUID() const;
  /// Starts the command line without a shell (see ra_riz/services/process_launcher.h);
  /// error 53 when the program cannot be started. With bWait, returns when the
  /// program has ended, running the host's pending events between checks that
  /// start a millisecond apart and slow down to 100 ms. The exit code is not
  /// reported.
  /// @param sJobToDo the command line
  /// @param bWait true to wait for the program's end
  /// @throws Error 53 (err::kFileNotFound) when the program cannot be started
  void fShellAndWait(const String& sJobToDo, Boolean& bWait) const;
};

}  // namespace files
}  // namespace ra_riz
