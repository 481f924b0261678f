/// @file
/// Numbered sequential files: small positive numbers, unique among the open files
/// of the process, through which any component reaches a file another one opened.
#pragma once

#include <cstdio>
#include <map>
#include <mutex>

#include "ra_riz/model/export.h"
#include "ra_riz/model/types.h"

namespace ra_riz {

/// How open() opens a file: Input to read, Output to write.
enum class FileMode { Input, Output };

/// The process's numbered files (see the top of the file).
class RA_RIZ_API FileTable {
 public:
  virtual ~FileTable() = default;
  /// The lowest number not in use; error 67 when all are taken.
  /// @return a free file number
  /// @throws Error 67 (err::kTooManyFiles) when none is free
  virtual Integer freeFile() = 0;
  /// Input reads an existing file; Output creates or empties it. Errors: 52 for a
  /// number outside the range or an unusable name (empty, or with a NUL or a lone
  /// surrogate), 55 when the number is in use, 53 missing file (76 missing folder
  /// for Output), 70 permission denied, 67 no descriptor left, 75 other path errors.
  /// @param fileNr the file number, from freeFile()
  /// @param path the file's path, any 16-bit units
  /// @param mode to read or to write
  /// @throws Error 52, 55, 53, 76, 70, 67 or 75, as above
  virtual void open(Integer fileNr, const String& path, FileMode mode) = 0;
  /// Error 52 when nothing is open under the number. The number is free afterwards
  /// even when writing out the last data failed: error 61 for a full disk, 57 for
  /// any other failure.
  /// @param fileNr the file number
  /// @throws Error 52 (err::kBadFileNameOrNumber), 61 (err::kDiskFull) or 57
  /// (err::kDeviceIoError), as above
  virtual void close(Integer fileNr) = 0;
  /// The open stream under the number; error 52 when nothing is open there.
  /// @param fileNr the file number
  /// @return the stream, owned by the table
  /// @throws Error 52 (err::kBadFileNameOrNumber) when nothing is open there
  virtual std::FILE* stream(Integer fileNr) = 0;
};

/// The default: numbers 1 to 511, one table for the process, safe from any thread.
class RA_RIZ_API InProcessFileTable : public FileTable {
 public:
  static constexpr Integer kLast = 511;  ///< the highest file number
  ~InProcessFileTable() override;
  Integer freeFile() override;
  void open(Integer fileNr, const String& path, FileMode mode) override;
  void close(Integer fileNr) override;
  std::FILE* stream(Integer fileNr) override;

 private:
  std::mutex mutex_;
  std::map<Integer, std::FILE*> open_;
};

}  // namespace ra_riz
