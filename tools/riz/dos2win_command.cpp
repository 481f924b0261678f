// riz dos2win: DOS Hungarian text to Windows-1250, as fsDos2Win converts it.
#include <memory>

#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/services/code_page.h"
#include "ra_riz/text/charset.h"
#include "tools/riz/byte_conversion.h"
#include "tools/riz/commands.h"

namespace riz {
namespace {

using namespace ra_riz;

// What dos2win --utf8 shows: the letters as fsDos2Win maps them (CWI's among
// them), line feeds as the spaces it makes of them, and every other byte as the
// character code page 852 has there: a box, a degree sign, a section mark.
ByteConversion dosTable() {
  ByteConversion table = byteConversion("852", "UTF-8");
  const ByteConversion windows = byteConversion("1250", "UTF-8");
  const auto& letters = text::dos2WinTable();
  for (int b = 0; b < 256; ++b) {
    if (letters[b] != b) table[b] = windows[letters[b]];
  }
  return table;
}

}  // namespace

void addDos2WinCommand(CLI::App& app, int& exitCode) {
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
      const ByteConversion table = dosTable();
      exitCode = convert(*o, {}, &table);
      return;
    }
    exitCode = convert(*o, [&](const String& t) { return mix->fsDos2Win(t); });
  });
}

}  // namespace riz
