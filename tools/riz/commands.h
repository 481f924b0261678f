// Subcommands of riz. Each adds itself to the app and returns the exit code holder.
#pragma once

#include <CLI/CLI.hpp>

namespace riz {

// riz parse long|code|byte|longlong TEXT [--min N --max N] [--lang L] [--show]
void addParseCommand(CLI::App& app, int& exitCode);

}  // namespace riz
