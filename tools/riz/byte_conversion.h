// riz's 8-bit text conversion, shared by charset and dos2win: a file's bytes through
// a table of what each becomes, or through a text map of the library.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <string>

#include "ra_riz/model/types.h"
#include "ra_riz/services/code_page.h"

namespace riz {

struct ConvertOptions {
  std::string from;
  std::string to;
  std::string in;
  std::string out;
  bool utf8 = false;
  bool lettersOnly = false;
  bool strict = false;
};

// IN, -o and --utf8, as both commands take them.
void addConvertOptions(CLI::App* cmd, ConvertOptions& o);

// Converts o.in to o.out and returns the exit status. Bytes become characters of
// the user's code page, go through `map` and back the same way, so every byte
// survives; --utf8 writes the characters themselves. With a page table instead,
// each byte goes through it, and a character the target lacks becomes "?"; they
// are counted and reported.
int convert(const ConvertOptions& o,
            const std::function<ra_riz::String(const ra_riz::String&)>& map,
            const ra_riz::ByteConversion* pageBytes = nullptr);

}  // namespace riz
