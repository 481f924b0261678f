// riz: the library's functions for shells and scripts.
// Exit status: 0 success, 1 the value or operation failed, 2 wrong usage.
#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>

#include "tools/riz/commands.h"

int main(int argc, char** argv) {
  CLI::App app{"riz - survey-coordinate helpers from the command line"};
  app.require_subcommand(1);
  app.set_version_flag("--version", "1.7.0.3");
  int exitCode = 0;
  riz::addParseCommand(app, exitCode);
  riz::addAngleCommand(app, exitCode);
  riz::addGeometryCommands(app, exitCode);
  riz::addFileCommands(app, exitCode);
  riz::addSettingsCommand(app, exitCode);
  riz::addSortCommand(app, exitCode);
  riz::addCallCommand(app, exitCode);
  riz::addTourCommand(app, exitCode);
  // Set last: subcommands made after it would inherit it.
  app.footer(
      "Exit status: 0 done, 1 the value or computation failed, 2 wrong usage.\n"
      "riz COMMAND --help describes each command.");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int shown = app.exit(e);
    return shown == 0 ? 0 : 2;  // --help is not an error
  } catch (const std::exception& e) {
    std::cerr << "riz: " << e.what() << '\n';
    return 2;
  }
  return exitCode;
}
