// riz charset, dos2win, path, guid, run: character sets, paths, identifiers and
// programs from a shell.
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/model/error.h"
#include "ra_riz/model/utf.h"
#include "ra_riz/services/services.h"
#include "ra_riz/text/charset.h"
#include "tools/riz/commands.h"
#include "tools/riz/streams.h"

namespace riz {
namespace {

using namespace ra_riz;

struct ConvertOptions {
  std::string from;
  std::string to;
  std::string in;
  std::string out;
  bool utf8 = false;
  bool lettersOnly = false;
  bool strict = false;
};

// What each byte of a page becomes; nullopt where the target has no such character.
using PageTable = std::vector<std::optional<std::string>>;

// Code pages by the names iconv knows them by.
const char* iconvName(const std::string& set) {
  if (set == "cwi") return "CWI";
  if (set == "850") return "CP850";
  if (set == "852") return "CP852";
  if (set == "1250") return "CP1250";
  return "UTF-8";
}

// Every byte of `from` as the C library's converter writes it in `to`. Both pages
// are one byte a character, so each byte converts alone, the same wherever it
// stands. nullopt where the target lacks the character (or the source has none).
PageTable pageTable(const char* from, const char* to) {
  iconv_t cd = ::iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    throw std::runtime_error(std::string("the C library cannot convert ") + from + " to " + to +
                             ": " + std::strerror(errno));
  }
  PageTable table(256);
  for (int b = 0; b < 256; ++b) {
    char in = static_cast<char>(b);
    char out[8];
    char* inPtr = &in;
    char* outPtr = out;
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) &&
        inLeft == 0) {
      table[b] = std::string(out, outPtr);
    }
  }
  ::iconv_close(cd);
  return table;
}

// What dos2win --utf8 shows: the letters as fsDos2Win maps them (CWI's among
// them), line feeds as the spaces it makes of them, and every other byte as the
// character code page 852 has there: a box, a degree sign, a section mark.
PageTable dosTable() {
  PageTable table = pageTable("CP852", "UTF-8");
  const PageTable windows = pageTable("CP1250", "UTF-8");
  const auto& letters = text::dos2WinTable();
  for (int b = 0; b < 256; ++b) {
    if (letters[b] != b) table[b] = windows[letters[b]];
  }
  return table;
}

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

// Bytes become characters of the user's code page and go back the same way, so
// every byte survives; --utf8 writes the characters themselves. One byte is one
// character and each maps alone, so the text goes through in pieces of a fixed
// size: memory stays the same whatever the input.
// With a page table, each byte goes through it, and a character the target
// lacks becomes "?"; they are counted and reported.
int convert(const ConvertOptions& o, const std::function<String(const String&)>& map,
            const PageTable* pageBytes = nullptr) {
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

kvCHAR_SET charSet(const std::string& name) {
  if (name == "cwi") return DOS_CWI;
  if (name == "850") return DOS_IBM_850;
  if (name == "852") return DOS_IBM_852;
  return WIN_1250_CE;
}

void addConvertOptions(CLI::App* cmd, ConvertOptions& o) {
  cmd->add_option("IN", o.in, "input file (default: standard input)");
  cmd->add_option("-o,--output", o.out, "output file (default: standard output)");
  cmd->add_flag("--utf8", o.utf8, "write UTF-8 text instead of code page bytes");
}

// Quotes a word so that the command-line splitter gives it back unchanged.
std::string quoteWord(const std::string& word) {
  if (!word.empty() && word.find_first_of(" \t\n\r\"'\\") == std::string::npos) return word;
  std::string quoted = "\"";
  for (char c : word) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + '"';
}

}  // namespace

void addFileCommands(CLI::App& app, int& exitCode) {
  {
    auto o = std::make_shared<ConvertOptions>();
    auto* cmd =
        app.add_subcommand("charset", "Convert text between the 8-bit sets CWI, 850, 852 and 1250");
    const auto sets = CLI::IsMember({"cwi", "850", "852", "1250"});
    cmd->add_option("--from", o->from, "source set: cwi, 850, 852 or 1250")
        ->required()
        ->check(sets);
    cmd->add_option("--to", o->to, "target set: cwi, 850, 852 or 1250")->required()->check(sets);
    addConvertOptions(cmd, *o);
    cmd->add_flag("--letters-only", o->lettersOnly,
                  "convert only the eighteen accented Hungarian letters, as the library's "
                  "clsHunCharConv does, and pass every other byte through");
    cmd->add_flag("--strict", o->strict,
                  "exit with status 1 when a character has no byte in the target");
    cmd->footer(
        "By default every byte is converted as the C library's iconv converts it: the degree\n"
        "sign of 852 (F8) becomes the degree sign of 1250 (B0). A character the target set\n"
        "does not have (the box-drawing characters of 852 in 1250, for one) becomes \"?\"; riz\n"
        "says how many there were and where the first stood, and with --strict exits with 1.\n"
        "With --utf8 the characters of the source set are written as UTF-8 text.");
    cmd->callback([o, &exitCode] {
      if (o->lettersOnly) {
        const auto conv = clsHunCharConv::create();
        conv->eCHAR_SET_FROM(charSet(o->from));
        conv->eCHAR_SET_TO(charSet(o->to));
        exitCode = convert(*o, [&](const String& t) { return conv->sConvertText(t); });
        return;
      }
      const PageTable table = pageTable(iconvName(o->from), o->utf8 ? "UTF-8" : iconvName(o->to));
      exitCode = convert(*o, {}, &table);
    });
  }
  {
    auto o = std::make_shared<ConvertOptions>();
    auto* cmd = app.add_subcommand(
        "dos2win", "DOS (852 or CWI) Hungarian text to Windows-1250; line feeds become spaces");
    addConvertOptions(cmd, *o);
    cmd->footer(
        "Without --utf8 the bytes are those of fsDos2Win: the Hungarian letters of 852 and CWI\n"
        "in Windows-1250, every other byte as it was. With --utf8, to show a DOS file on a\n"
        "terminal, every other byte shows as the character code page 852 has there (a degree\n"
        "sign, a box line); for the whole page in 1250 bytes use riz charset --from 852.");
    cmd->callback([o, &exitCode] {
      const auto mix = clsMix::create();
      if (o->utf8) {
        const PageTable table = dosTable();
        exitCode = convert(*o, {}, &table);
        return;
      }
      exitCode = convert(*o, [&](const String& t) { return mix->fsDos2Win(t); });
    });
  }
  {
    auto part = std::make_shared<std::string>();
    auto path = std::make_shared<std::string>();
    auto* cmd =
        app.add_subcommand("path", "Take a path apart: dir, name, base, short, ext or trim");
    cmd->add_option("PART", *part,
                    "dir (folder), name, base (name without extension), short (name), ext, trim "
                    "(path without extension)")
        ->required()
        ->check(CLI::IsMember({"dir", "name", "short", "ext", "trim", "base"}));
    cmd->add_option("PATH", *path, "the path")->required();
    cmd->callback([part, path, &exitCode] {
      const auto mix = clsMix::create();
      const String p = fromUtf8(*path);
      String result;
      if (*part == "dir") result = mix->fFile_GetPath(p);
      if (*part == "name") result = mix->fFile_GetName(p);
      if (*part == "base") result = mix->fFile_GetName(p, false);
      if (*part == "short") result = mix->fFile_ShortName(p);
      if (*part == "ext") result = mix->fFile_GetExt(p);
      if (*part == "trim") result = mix->fFile_TrimExt(p);
      std::cout << toUtf8(result) << '\n';
      exitCode = 0;
    });
  }
  {
    auto count = std::make_shared<int>(1);
    auto* cmd = app.add_subcommand("guid", "New random identifiers, one a line");
    cmd->add_option("-n", *count, "how many")->check(CLI::Range(1, 1000000));
    cmd->callback([count, &exitCode] {
      const auto mix = clsMix::create();
      for (int i = 0; i < *count; ++i) std::cout << toUtf8(guidText(mix->CreateGUID())) << '\n';
      exitCode = 0;
    });
  }
  {
    auto wait = std::make_shared<bool>(false);
    auto words = std::make_shared<std::vector<std::string>>();
    auto* cmd = app.add_subcommand(
        "run", "Start a program without a shell (quotes group words; ; | $() are plain text)");
    cmd->add_flag("--wait", *wait, "return when the program has ended");
    cmd->add_option("COMMAND", *words, "the command line (after --)")->required();
    cmd->callback([wait, words, &exitCode] {
      std::string line;
      for (const auto& w : *words) line += (line.empty() ? "" : " ") + quoteWord(w);
      const auto mix = clsMix::create();
      Boolean bWait = *wait;
      try {
        mix->fShellAndWait(fromUtf8(line), bWait);
        exitCode = 0;
      } catch (const Error& e) {
        std::cerr << "riz run: " << toUtf8(e.source()) << ": " << e.what() << '\n';
        exitCode = 1;
      }
    });
  }
}

}  // namespace riz
