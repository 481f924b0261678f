/// @file
/// Paths taken apart, tested and copied. Folders are separated by "\" and, on this
/// platform, also by "/"; a colon ends a drive prefix; the last point of the whole
/// text starts the extension (also inside a folder name, when the file has none).
#pragma once

#include "ra_riz/model/export.h"
#include "ra_riz/model/types.h"

namespace ra_riz::files {

/// The path and file members that clsMix offers.
class RA_RIZ_API FileNameMembers {
 public:
  /// Whether the path names anything the file system can stat (a folder too).
  Boolean fbFileExists(const String& sFile) const;
  /// The text after the last backslash, slash or colon; the whole text when it has
  /// none.
  String fFile_ShortName(const String& fullName) const;
  /// The text before the last backslash or slash, without it; the whole text when
  /// it has none (a colon does not count here).
  String fFile_GetPath(const String& fullName) const;
  /// The text without its last point and what follows; unchanged without a point.
  String fFile_TrimExt(const String& fullName) const;
  /// The text after the last point; empty without a point.
  String fFile_GetExt(const String& fullName) const;
  /// The text after the last backslash or slash or, when it has neither, after the
  /// last colon; without its extension unless WithExt.
  String fFile_GetName(const String& fullName, Boolean WithExt = true) const;
  /// Copies sSour over sDest (replacing it), through a temporary file beside sDest
  /// that is renamed into place, so sDest is never left half-written. On failure,
  /// false and, when bWarn, an OK box with sWarnMsg or the "copy failed" message.
  Boolean fbCopyFile(const String& sSour, const String& sDest, Boolean bWarn,
                     const String& sWarnMsg = {}) const;
};

/// The caption of library boxes that name none: the host's application title, or
/// "RA_Riz" while it has none.
RA_RIZ_API String defaultCaption();

}  // namespace ra_riz::files
