// riz charset: text between the 8-bit sets CWI, 850, 852 and 1250.
#include <memory>
#include <string>

#include "ra_riz/services/code_page.h"
#include "ra_riz/text/charset.h"
#include "tools/riz/byte_conversion.h"
#include "tools/riz/commands.h"

namespace riz {
namespace {

using namespace ra_riz;

// Any name other than cwi, 850 and 852 gives WIN_1250_CE; the IsMember check on --from and --to
// leaves only 1250 to reach that line.
kvCHAR_SET charSet(const std::string& name) {
  if (name == "cwi") return DOS_CWI;
  if (name == "850") return DOS_IBM_850;
  if (name == "852") return DOS_IBM_852;
  return WIN_1250_CE;
}

}  // namespace

void addCharsetCommand(CLI::App& app, int& exitCode) {
  auto o = std::make_shared<ConvertOptions>();
  auto* cmd =
      app.add_subcommand("charset", "Convert text between the 8-bit sets CWI, 850, 852 and 1250");
  // One check serves both options, so an unknown set is rejected during parsing, before the
  // callback runs.
  const auto sets = CLI::IsMember({"cwi", "850", "852", "1250"});
  cmd->add_option("--from", o->from, "source set: cwi, 850, 852 or 1250")->required()->check(sets);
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
      // With --letters-only the text goes through clsHunCharConv as a map with no page table, so
      // no byte is counted as lacking and --strict has nothing to act on.
      const auto conv = clsHunCharConv::create();
      conv->eCHAR_SET_FROM(charSet(o->from));
      conv->eCHAR_SET_TO(charSet(o->to));
      exitCode = convert(*o, [&](const String& t) { return conv->sConvertText(t); });
      return;
    }
    // Otherwise a whole-page table does the work; with --utf8 its target is UTF-8, and --to only
    // names the page in the report of lacking characters.
    const ByteConversion table = byteConversion(o->from, o->utf8 ? "UTF-8" : o->to);
    // The map is empty because convert uses only the table when one is given.
    exitCode = convert(*o, {}, &table);
  });
}

}  // namespace riz
