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

// NOLINTNEXTLINE(performance-unnecessary-value-param): a host overrides this signature.
void IFileWriter::WriteHandle(Integer, Variant, Variant) {}

}  // namespace ra_riz
