// clsFile, IFileReader and IFileWriter by name.
#include "ra_riz/files/cls_file.h"

#include "ra_riz/model/member_table.h"

namespace ra_riz {
namespace {

using M = InvokeKind;

// FileNr has two rows, one per overload: overload<> picks the getter or setter out of the shared
// name, and the rows' PropertyGet and PropertyLet kinds let a call by name reach the matching one.
constexpr MemberEntry<clsFile> kFileMembers[] = {
    Members<clsFile>::custom<Members<clsFile>::overload<Integer() const>(&clsFile::FileNr)>(
        u"FileNr", M::PropertyGet, u"", u"Integer",
        u"The number of the file this object opened or tried to open last.",
        [](clsFile& f, CallArgs&) -> Variant { return f.FileNr(); }),
    Members<clsFile>::custom<Members<clsFile>::overload<void(Integer)>(&clsFile::FileNr)>(
        u"FileNr", M::PropertyLet, u"value: Integer", u"", u"Stores the number only.",
        [](clsFile& f, CallArgs& a) -> Variant {
          // Argument 0 is taken as an Integer and only stored, so a file that is already open
          // stays open under its old number.
          f.FileNr(a.get<Integer>(0));
          // A property Let gives back an empty Variant.
          return {};
        }),
    Members<clsFile>::member<&clsFile::lDebugId>(u"lDebugId", u"", u"Always 0.", M::PropertyGet),
    Members<clsFile>::member<&clsFile::TearDown>(
        u"TearDown", u"", u"A hook a host may call before release; changes nothing."),
    Members<clsFile>::member<&clsFile::OpenIt>(
        u"OpenIt", u"sInpFileName, bInput = false",
        u"Opens the file under a new number, for reading when bInput, else for writing (created or "
        u"emptied)."),
    Members<clsFile>::member<&clsFile::CloseIt>(u"CloseIt", u"", u"Closes the open file."),
};
// The call runs while this file's statics are set up, which registers the table under the class
// name; the bool exists only to make that call happen.
[[maybe_unused]] const bool kclsFileListed = listMembers<clsFile>(u"clsFile", kFileMembers);

// Both out parameters of ReadHandle default to null pointers in C++, so a call by name may leave
// them out.
constexpr MemberEntry<IFileReader> kReaderMembers[] = {
    Members<IFileReader>::member<&IFileReader::ReadHandle>(
        u"ReadHandle", u"FileNr, out HeaderCommand = \"\", out HeaderExVersion = 0",
        u"A host's override reads the open file FileNr and may give back its header command and "
        u"version."),
};
// The registration call is made once here; the bool's value is never read.
[[maybe_unused]] const bool kIFileReaderListed =
    listMembers<IFileReader>(u"IFileReader", kReaderMembers);

constexpr MemberEntry<IFileWriter> kWriterMembers[] = {
    Members<IFileWriter>::member<&IFileWriter::WriteHandle>(
        u"WriteHandle", u"FileNr, HeaderCommand?, FileDataVersion?",
        u"A host's override writes to the open file FileNr, with an optional header command and "
        u"data version."),
};
// The registration call is made once here; the bool's value is never read.
[[maybe_unused]] const bool kIFileWriterListed =
    listMembers<IFileWriter>(u"IFileWriter", kWriterMembers);

}  // namespace

// The call is looked up in kFileMembers by both name and kind, which is how FileNr's get and let
// rows stay apart.
Variant clsFile::invoke(StringView name, InvokeKind kind, std::span<Variant> args) {
  return invokeByTable<clsFile>(*this, kFileMembers, name, kind, args);
}

// The call is looked up in this class's own table, kReaderMembers.
Variant IFileReader::invoke(StringView name, InvokeKind kind, std::span<Variant> args) {
  return invokeByTable<IFileReader>(*this, kReaderMembers, name, kind, args);
}

// The call is looked up in this class's own table, kWriterMembers.
Variant IFileWriter::invoke(StringView name, InvokeKind kind, std::span<Variant> args) {
  return invokeByTable<IFileWriter>(*this, kWriterMembers, name, kind, args);
}

}  // namespace ra_riz
