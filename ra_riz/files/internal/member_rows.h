// The files area's rows of clsMix's member table: file names and processes.
// clsMix joins them.
#pragma once

#include <vector>

#include "ra_riz/files/file_names.h"
#include "ra_riz/files/processes.h"
#include "ra_riz/model/member_table.h"

namespace ra_riz::files::rows {

using M = InvokeKind;
using FileName = Members<FileNameMembers>;
using Process = Members<ProcessMembers>;

// The 16 bytes of an identifier as a Byte array from 0, the layout hosts index.
inline Variant guidBytes(const GUID& guid) {
  // Each of the 16 bytes becomes one element in the platform's layout order, so element 0 holds
  // the first group's least significant byte, which guidText prints as the last two digits of the
  // first group.
  std::vector<Variant> bytes(guid.GUIDArr.begin(), guid.GUIDArr.end());
  // With the lower bound at 0 the indices match GUIDArr's: the version nibble CreateGUID writes
  // sits in element 7 and the variant bits in element 8, whatever order guidText prints them in.
  return VariantArray(0, std::move(bytes));
}

// File names.
inline constexpr MemberEntry<FileNameMembers> kFileNames[] = {
    FileName::member<&FileNameMembers::fbFileExists>(
        u"fbFileExists", u"sFile",
        u"Whether the path names anything the file system can stat (a folder too)."),
    FileName::member<&FileNameMembers::fFile_ShortName>(
        u"fFile_ShortName", u"fullName", u"The text after the last backslash, slash or colon."),
    FileName::member<&FileNameMembers::fFile_GetPath>(
        u"fFile_GetPath", u"fullName", u"The text before the last backslash or slash, without it."),
    FileName::member<&FileNameMembers::fFile_TrimExt>(
        u"fFile_TrimExt", u"fullName", u"The text without its last point and what follows."),
    FileName::member<&FileNameMembers::fFile_GetExt>(u"fFile_GetExt", u"fullName",
                                                     u"The text after the last point."),
    FileName::member<&FileNameMembers::fFile_GetName>(
        u"fFile_GetName", u"fullName, WithExt = true",
        u"The text after the last backslash or slash or, when it has "
        u"neither, after the last colon."),
    FileName::member<&FileNameMembers::fbCopyFile>(
        u"fbCopyFile", u"sSour, sDest, bWarn, sWarnMsg = \"\"",
        u"Copies sSour over sDest (replacing it), through a temporary file beside sDest that is "
        u"renamed into place, so sDest is never left half-written."),
};

// Processes, identifiers, objects.
inline constexpr MemberEntry<ProcessMembers> kProcesses[] = {
    Process::member<&ProcessMembers::SafeCreateObject>(
        u"SafeCreateObject", u"Class",
        u"A new object of a registered class (\"RA_Riz.clsMix\", or a host's)."),
    Process::custom<&ProcessMembers::CreateGUID>(
        u"CreateGUID", M::Method, u"", u"Array<Byte>",
        u"A random (version 4, RFC variant) identifier from the kernel's generator.",
        [](ProcessMembers& m, CallArgs&) -> Variant { return guidBytes(m.CreateGUID()); }),
    Process::member<&ProcessMembers::fShellAndWait>(
        u"fShellAndWait", u"sJobToDo, inout bWait",
        u"Starts the command line without a shell and, with bWait, waits until the program ends."),
};

}  // namespace ra_riz::files::rows
