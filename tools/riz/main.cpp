// riz: the library's functions for shells and scripts.
#include <CLI/CLI.hpp>

#include "tools/riz/commands.h"

int main(int argc, char** argv) {
  CLI::App app{"riz - survey-coordinate helpers from the command line"};
  app.require_subcommand(1);
  int exitCode = 0;
  riz::addParseCommand(app, exitCode);
  CLI11_PARSE(app, argc, argv);
  return exitCode;
}
