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
  /// @param sFile the path
  /// @return true when it exists
  Boolean fbFileExists(const String& sFile) const;
  /// The text after the last backslash, slash or colon; the whole text when it has
  /// none.
  /// @param fullName the path
  /// @return the last part
  String fFile_ShortName(const String& fullName) const;
  /// The text before the last backslash or slash, without it; the whole text when
  /// it has none (a colon does not count here).
  /// @param fullName the path
  /// @return the folder part
  String fFile_GetPath(const String& fullName) const;
  /// The text without its last point and what follows; unchanged without a point.
  /// @param fullName the path
  /// @return the path without its extension
  String fFile_TrimExt(const String& fullName) const;
  /// The text after the last point; empty without a point.
  /// @param fullName the path
  /// @return the extension, without the point
  String fFile_GetExt(const String& fullName) const;
  /// The text after the last backslash or slash or, when it has neither, after the
  /// last colon; without its extension unless WithExt.
  /// @param fullName the path
  /// @param WithExt false to drop the extension
  /// @return the file's name
  String fFile_GetName(const String& fullName, Boolean WithExt = true) const;
  /// Copies sSour over sDest (replacing it), through a temporary file beside sDest
  /// that is renamed into place, so sDest is never left half-written. On failure,
  /// false and, when bWarn, an OK box with sWarnMsg or the "copy failed" message.
  /// @param sSour the file copied
  /// @param sDest the file replaced or made
  /// @param bWarn true to show a box on failure
  /// @param sWarnMsg the box's text; empty for the standard one
  /// @return true when the copy is in place
  Boolean fbCopyFile(const String& sSour, const String& sDest, Boolean bWarn,
                     const String& sWarnMsg = {}) const;
};

/// The caption of library boxes that name none: the host's application title, or
/// "RA_Riz" while it has none.
/// @return the caption
RA_RIZ_API String defaultCaption();

}  // namespace ra_riz::files
