// riz: the library's functions for shells and scripts.
// Exit status: 0 success, 1 the value or operation failed, 2 wrong usage.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <new>
#include <string_view>

#include "tools/riz/commands.h"

bool riz::inputFailed(const std::istream& in, const std::string& command, std::size_t linesRead) {
  if (!in.bad()) return false;
  std::cerr << "riz " << command << ": cannot read line " << linesRead + 1
            << " of the input; stopped there\n";
  return true;
}

bool riz::inputFailed(const LineInput& in, const std::string& command) {
  if (!in.failed()) return false;
  std::cerr << "riz " << command << ": cannot read line " << in.lines() + 1
            << " of the input; stopped there\n";
  return true;
}

namespace {

int runRiz(int argc, char** argv) {
  riz::bufferStandardOutput();
  CLI::App app{"riz - survey-coordinate helpers from the command line"};
  app.require_subcommand(1);
  app.set_version_flag("--version", "1.7.0.3");
  int exitCode = 0;
  // A command sets up only its own group: a one-line command starts in the time
  // its own options take. Help, the version and a word riz does not know get all.
  using Add = void (*)(CLI::App&, int&);
  struct Group {
    std::initializer_list<std::string_view> commands;
    Add add;
  };
  static const Group kGroups[] = {
      {{"parse"}, riz::addParseCommand},
      {{"angle"}, riz::addAngleCommand},
      {{"bearing", "polar", "arc", "isect", "orto", "proj", "circles"}, riz::addGeometryCommands},
      {{"charset"}, riz::addCharsetCommand},
      {{"dos2win"}, riz::addDos2WinCommand},
      {{"path"}, riz::addPathCommand},
      {{"guid"}, riz::addGuidCommand},
      {{"run"}, riz::addRunCommand},
      {{"settings"}, riz::addSettingsCommand},
      {{"sort"}, riz::addSortCommand},
      {{"call"}, riz::addCallCommand},
      {{"tour"}, riz::addTourCommand},
  };
  const std::string_view first = argc > 1 ? argv[1] : "";
  const auto named = std::find_if(std::begin(kGroups), std::end(kGroups), [&](const Group& g) {
    return std::find(g.commands.begin(), g.commands.end(), first) != g.commands.end();
  });
  if (named != std::end(kGroups)) {
    named->add(app, exitCode);
  } else {
    for (const Group& group : kGroups) group.add(app, exitCode);
  }
  // Set last: subcommands made after it would inherit it.
  app.footer(
      "Exit status: 0 done, 1 the value or computation failed, 2 wrong usage.\n"
      "riz COMMAND --help describes each command.");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int shown = app.exit(e);
    exitCode = shown == 0 ? 0 : 2;  // --help is not an error
  } catch (const std::bad_alloc&) {
    std::cerr << "riz: out of memory\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "riz: " << e.what() << '\n';
    return 2;
  }
  // Output that never arrived is a failure, not a success (a full disk, a closed
  // pipe's reader gone with SIGPIPE ignored).
  std::cout.flush();
  if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::cerr << "riz: cannot write the output: " << std::strerror(errno) << '\n';
    return 1;
  }
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  // Setting the commands up can fail too (memory): a message and status 2, never
  // std::terminate's abort.
  try {
    return runRiz(argc, argv);
  } catch (const std::exception& e) {
    std::fputs("riz: ", stderr);
    std::fputs(e.what(), stderr);
    std::fputc('\n', stderr);
  } catch (...) {
    std::fputs("riz: an unexpected error\n", stderr);
  }
  return 2;
}
