// File names taken apart: every part is a piece of the name, and the pieces fit
// together again. fbFileExists only stats; nothing here writes a file.
#include "fuzz/fuzz_support.h"
#include "ra_riz/files/file_names.h"

using namespace ra_riz;
using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzedDataProvider data(bytes, size);
  const String name = fuzz::takeText(data);
  // A single FileNameMembers serves every call, and each getter gets the same name, so their
  // results can be checked against each other.
  const files::FileNameMembers f;
  const std::string detail = fuzz::show(name);

  const String shortName = f.fFile_ShortName(name);
  const String path = f.fFile_GetPath(name);
  const String trimmed = f.fFile_TrimExt(name);
  const String ext = f.fFile_GetExt(name);
  const String withExt = f.fFile_GetName(name, true);
  const String withoutExt = f.fFile_GetName(name, false);

  check(name.ends_with(shortName), "the short name ends the name", detail);
  check(name.starts_with(path), "the path starts the name", detail);
  check(name.ends_with(withExt), "the file name ends the name", detail);
  check(withExt.starts_with(withoutExt), "the bare name starts the file name", detail);
  // The short name may come out shorter than the file name, and the message ties this to a drive
  // colon; it may never come out longer.
  check(shortName.size() <= withExt.size(), "a drive colon also ends the short name", detail);
  if (name.find(u'.') == String::npos) {
    check(trimmed == name && ext.empty(), "no point, no extension", detail);
  } else {
    // When the name holds a point, the trimmed part, a point and the extension must join back into
    // exactly the name.
    check(trimmed + u'.' + ext == name, "name = trimmed . extension", detail);
  }
  // fbFileExists only has to avoid throwing anything other than an ra_riz::Error; its answer is
  // not checked.
  fuzz::allowingErrors([&] { f.fbFileExists(name); });
  return 0;
}
