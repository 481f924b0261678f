// riz's input and output as a shell tool's: a named output file is replaced whole
// or not at all, and standard input is read in blocks that flush standard output
// first whenever riz would wait for more.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ra_riz/files/file_replacement.h"

namespace riz {

// Where a command writes: standard output ("" or "-"), a device or FIFO the user
// named (written as it is), or a file that a temporary beside it replaces on
// finish(). Until then, and on SIGINT, SIGTERM or SIGHUP, the file stays as it
// was and the temporary is removed.
class Output {
 public:
  // Says on stderr why the file cannot be written, and throws Failed.
  explicit Output(const std::string& path);
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;
  ~Output();

  struct Failed {};

  bool toStdout() const { return stream_ == stdout; }
  // Writes all of data; false (and the reason kept) when it cannot.
  bool write(std::string_view data);
  // Flushes and puts the file in place. False, said on stderr with the file's name
  // and the system's reason, when a write, the flush or the rename failed: the
  // file is then as it was. Standard output is checked once, at riz's exit.
  bool finish();

 private:
  std::string path_;
  std::unique_ptr<ra_riz::files::FileReplacement> replacement_;
  std::FILE* stream_ = nullptr;
  int error_ = 0;
};

// Standard input a line at a time, for batches.
class LineInput {
 public:
  // The next line, without its line feed (a carriage return stays); false at the
  // end of the input or when it cannot be read (failed()). The view lasts until the
  // next call.
  bool next(std::string_view& line);
  bool failed() const { return failed_; }
  std::size_t lines() const { return lines_; }

 private:
  bool fill();

  std::vector<char> buffer_ = std::vector<char>(std::size_t{1} << 16);
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::size_t lines_ = 0;
  bool atEnd_ = false;
  bool failed_ = false;
};

// Standard output fully buffered in large blocks unless it is a terminal; once, at
// the start.
void bufferStandardOutput();

}  // namespace riz
