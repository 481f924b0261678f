// riz's 8-bit text conversion, shared by charset and dos2win: a file streamed
// through a byte table, or through a text map of the library.
#include "tools/riz/byte_conversion.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "ra_riz/model/utf.h"
#include "ra_riz/services/services.h"
#include "tools/riz/streams.h"

namespace riz {
namespace {

using namespace ra_riz;

// What each byte becomes, worked out once through the whole chain when each maps
// alone, the same wherever it stands (checked on all 256 side by side); empty
// when not, and the text then goes through the chain itself.
std::vector<std::string> byteTable(const CodePage& page,
                                   const std::function<String(const String&)>& map, bool utf8) {
  String all;
  for (int b = 0; b < 256; ++b) all.push_back(page.toChar(static_cast<unsigned char>(b)));
  const String mappedAll = map(all);
  if (mappedAll.size() != all.size()) return {};
  std::vector<std::string> table(256);
  for (std::size_t b = 0; b < all.size(); ++b) {
    const String one = map(String(1, all[b]));
    // A surrogate could pair with its neighbour's in UTF-8: not one character alone.
    if (one.size() != 1 || one[0] != mappedAll[b] || (one[0] >= 0xD800 && one[0] < 0xE000)) {
      return {};
    }
    table[b] =
        utf8 ? toUtf8(one) : std::string(1, static_cast<char>(page.toCode(one[0]).value_or('?')));
  }
  return table;
}

}  // namespace

// One byte is one character and each maps alone, so the text goes through in
// pieces of a fixed size: memory stays the same whatever the input.
int convert(const ConvertOptions& o, const std::function<String(const String&)>& map,
            const ByteConversion* pageBytes) {
  const bool fromStdin = o.in.empty() || o.in == "-";
  std::FILE* in = fromStdin ? stdin : std::fopen(o.in.c_str(), "rbe");
  if (in == nullptr) {
    std::cerr << "riz: cannot read " << o.in << ": " << std::strerror(errno) << '\n';
    return 1;
  }
  // Named after the input is open: the output may be the input, which the
  // temporary replaces only once it has all been read.
  std::optional<Output> out;
  try {
    out.emplace(o.out);
  } catch (const Output::Failed&) {
    if (!fromStdin) std::fclose(in);
    return 1;
  }
  const auto page = platform::codePage();
  std::vector<std::string> table;
  std::vector<bool> lacking(256, false);
  if (pageBytes != nullptr) {
    for (int b = 0; b < 256; ++b) {
      lacking[b] = !(*pageBytes)[b].has_value();
      table.push_back((*pageBytes)[b].value_or("?"));
    }
  } else {
    table = byteTable(*page, map, o.utf8);
  }
  std::uintmax_t lacked = 0;
  std::uintmax_t firstLacked = 0;
  std::uintmax_t offset = 0;
  const bool oneByteEach =
      !table.empty() &&
      std::all_of(table.begin(), table.end(), [](const auto& t) { return t.size() == 1; });
  std::vector<unsigned char> bytes(1 << 16);
  String text;
  std::string converted;
  int readError = 0;
  for (;;) {
    const std::size_t n = std::fread(bytes.data(), 1, bytes.size(), in);
    if (n == 0) {
      if (std::ferror(in) != 0) readError = errno != 0 ? errno : EIO;
      break;
    }
    if (pageBytes != nullptr) {
      for (std::size_t i = 0; i < n; ++i) {
        if (lacking[bytes[i]] && lacked++ == 0) firstLacked = offset + i;
      }
    }
    offset += n;
    if (oneByteEach) {
      converted.resize(n);
      for (std::size_t i = 0; i < n; ++i) converted[i] = table[bytes[i]][0];
    } else if (!table.empty()) {
      converted.clear();
      for (std::size_t i = 0; i < n; ++i) converted += table[bytes[i]];
    } else {
      text.clear();
      for (std::size_t i = 0; i < n; ++i) text.push_back(page->toChar(bytes[i]));
      const String mapped = map(text);
      if (o.utf8) {
        converted = toUtf8(mapped);
      } else {
        converted.clear();
        for (char16_t c : mapped) {
          converted.push_back(static_cast<char>(page->toCode(c).value_or('?')));
        }
      }
    }
    if (!out->write(converted)) break;
  }
  if (!fromStdin) std::fclose(in);
  const std::string source = fromStdin ? "standard input" : o.in;
  if (readError != 0) {
    // What was read is not the whole text: the target stays as it was.
    std::cerr << "riz: cannot read " << source << ": " << std::strerror(readError) << '\n';
    out.reset();
    return 1;
  }
  if (!out->finish()) return 1;
  if (lacked > 0) {
    std::cerr << "riz charset: " << lacked << " character" << (lacked == 1 ? "" : "s")
              << " that code page " << o.to << " does not have became \"?\" (the first at byte "
              << firstLacked << " of " << source << ")\n";
    if (o.strict) return 1;
  }
  return 0;
}

void addConvertOptions(CLI::App* cmd, ConvertOptions& o) {
  cmd->add_option("IN", o.in, "input file (default: standard input)");
  cmd->add_option("-o,--output", o.out, "output file (default: standard output)");
  cmd->add_flag("--utf8", o.utf8, "write UTF-8 text instead of code page bytes");
}

}  // namespace riz
