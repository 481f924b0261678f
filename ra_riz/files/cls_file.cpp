#include "ra_riz/files/cls_file.h"
#include "ra_riz/model/live_objects.h"

#include "ra_riz/files/file_names.h"
#include "ra_riz/frame/messages.h"
#include "ra_riz/model/error.h"
#include "ra_riz/services/services.h"

namespace ra_riz {

frame::LanguageFollower clsFile::startUp() {
  frame::initialiseMessages();
  return frame::LanguageFollower();
}

clsFile::clsFile(Key) : language_(startUp()) {}

std::shared_ptr<clsFile> clsFile::create() { return makeCounted<clsFile>(Key{}); }

std::shared_ptr<clsFile> clsFile::global() {
  thread_local std::shared_ptr<clsFile> instance = create();
  return instance;
}

Boolean clsFile::OpenIt(const String& sInpFileName, Boolean bInput) {
  if (open_) return true;
  const auto table = platform::fileTable();
  try {
    fileName_ = sInpFileName;
    for (;;) {
      FileNr_ = table->freeFile();
      try {
        table->open(FileNr_, fileName_, bInput ? FileMode::Input : FileMode::Output);
        break;
      } catch (const Error& e) {
        // Another thread took the number between the two steps: take the next.
        if (e.number() != err::kFileAlreadyOpen) throw;
      }
    }
    open_ = true;
    return true;
  } catch (const Error&) {
    platform::userInterface()->msgBox(
        frame::lookupMessage(5, u"Fájl megnyitási hiba: ") + fileName_, mb::kIconExclamation,
        files::defaultCaption());
    return false;
  }
}

void clsFile::CloseIt() {
  if (!open_) return;
  open_ = false;
  try {
    platform::fileTable()->close(FileNr_);
  } catch (const Error& e) {
    // Closed behind this object's back there is nothing left to close; data that
    // did not reach the file is the caller's to hear of.
    if (e.number() != err::kBadFileNameOrNumber) throw;
  }
}

void IFileReader::ReadHandle(Integer, String*, Long*) {}

void IFileWriter::WriteHandle(Integer, Variant, Variant) {}

}  // namespace ra_riz

#include "ra_riz/model/member_table.h"

namespace ra_riz {
namespace {

using M = InvokeKind;

constexpr MemberEntry<clsFile> kFileMembers[] = {
    {u"FileNr", M::PropertyGet, 0, 0, [](clsFile& f, CallArgs&) -> Variant { return f.FileNr(); }},
    {u"FileNr", M::PropertyLet, 1, 1,
     [](clsFile& f, CallArgs& a) -> Variant {
       f.FileNr(a.get<Integer>(0));
       return {};
     }},
    {u"lDebugId", M::PropertyGet, 0, 0,
     [](clsFile& f, CallArgs&) -> Variant { return f.lDebugId(); }},
    {u"TearDown", M::Method, 0, 0,
     [](clsFile& f, CallArgs&) -> Variant {
       f.TearDown();
       return {};
     }},
    {u"OpenIt", M::Method, 1, 2,
     [](clsFile& f, CallArgs& a) -> Variant {
       return f.OpenIt(a.get<String>(0), a.get<Boolean>(1, false));
     }},
    {u"CloseIt", M::Method, 0, 0,
     [](clsFile& f, CallArgs&) -> Variant {
       f.CloseIt();
       return {};
     }},
};
[[maybe_unused]] const bool kclsFileListed = listMembers<clsFile>(u"clsFile", kFileMembers);

constexpr MemberEntry<IFileReader> kReaderMembers[] = {
    {u"ReadHandle", M::Method, 1, 3,
     [](IFileReader& r, CallArgs& a) -> Variant {
       String header = a.get<String>(1, String());
       Long version = a.get<Long>(2, 0);
       r.ReadHandle(a.get<Integer>(0), a.supplied(1) ? &header : nullptr,
                    a.supplied(2) ? &version : nullptr);
       a.set(1, header);
       a.set(2, version);
       return {};
     }},
};
[[maybe_unused]] const bool kIFileReaderListed =
    listMembers<IFileReader>(u"IFileReader", kReaderMembers);

constexpr MemberEntry<IFileWriter> kWriterMembers[] = {
    {u"WriteHandle", M::Method, 1, 3,
     [](IFileWriter& w, CallArgs& a) -> Variant {
       w.WriteHandle(a.get<Integer>(0), a.get<Variant>(1, Missing{}), a.get<Variant>(2, Missing{}));
       return {};
     }},
};
[[maybe_unused]] const bool kIFileWriterListed =
    listMembers<IFileWriter>(u"IFileWriter", kWriterMembers);

}  // namespace

Variant clsFile::invoke(StringView name, InvokeKind kind, std::span<Variant> args) {
  return invokeByTable<clsFile>(*this, kFileMembers, name, kind, args);
}

Variant IFileReader::invoke(StringView name, InvokeKind kind, std::span<Variant> args) {
  return invokeByTable<IFileReader>(*this, kReaderMembers, name, kind, args);
}

Variant IFileWriter::invoke(StringView name, InvokeKind kind, std::span<Variant> args) {
  return invokeByTable<IFileWriter>(*this, kWriterMembers, name, kind, args);
}

}  // namespace ra_riz
