// Subcommands of riz. Each adds itself to the app and sets exitCode when it runs.
#pragma once

#include <CLI/CLI.hpp>

#include <istream>
#include <optional>
#include <string>
#include "ra_riz/classes/cls_mix.h"
#include "tools/riz/streams.h"

namespace riz {

// After a loop over the lines of `in`: true when it ended because a line could not
// be read (an I/O error, no memory for a very long line) rather than at the end;
// says so on stderr for `command`, naming the line.
bool inputFailed(const std::istream& in, const std::string& command, std::size_t linesRead);
// The same after a loop over a LineInput.
bool inputFailed(const LineInput& in, const std::string& command);

// riz parse long|code|byte|longlong TEXT [--min N --max N] [--lang L] [--show]
void addParseCommand(CLI::App& app, int& exitCode);

// riz angle VALUE|- [--from rad|deg|gon|dms|gon-text|packed] [--floored]
//           [--dms|--gon|--packed|--rad|--deg|--all] [--decimals N] [--dot]
void addAngleCommand(CLI::App& app, int& exitCode);

// Angle text of the form `from` (dms, gon-text, packed) in radians, or why not.
std::optional<ra_riz::Double> readAngleText(const ra_riz::clsMix& mix, const std::string& from,
                                            bool floored, const std::string& text,
                                            std::string& why);

// riz bearing|polar|arc|isect|orto|proj|circles NUMBERS...|- [--digits N]
void addGeometryCommands(CLI::App& app, int& exitCode);

// riz charset --from SET --to SET [IN] [-o OUT] [--utf8] [--letters-only] [--strict]
void addCharsetCommand(CLI::App& app, int& exitCode);

// riz dos2win [IN] [-o OUT] [--utf8]
void addDos2WinCommand(CLI::App& app, int& exitCode);

// riz path dir|name|base|short|ext|trim PATH
void addPathCommand(CLI::App& app, int& exitCode);

// riz guid [-n N]
void addGuidCommand(CLI::App& app, int& exitCode);

// riz run [--wait] -- COMMAND...
void addRunCommand(CLI::App& app, int& exitCode);

// riz settings get|set|set-number|set-bool|list --app TITLE [KEY [VALUE]]
void addSettingsCommand(CLI::App& app, int& exitCode);

// riz sort [--numeric] [--collate hu] [IN]
void addSortCommand(CLI::App& app, int& exitCode);

// riz call CLASS.MEMBER [ARG...] [--locale]
void addCallCommand(CLI::App& app, int& exitCode);

// riz tour: a short survey job through the library.
void addTourCommand(CLI::App& app, int& exitCode);

}  // namespace riz
