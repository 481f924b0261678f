// riz run: a program started without a shell, as fShellAndWait starts it.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/model/error.h"
#include "ra_riz/model/utf.h"
#include "tools/riz/commands.h"

namespace riz {
namespace {

// Quotes a word so that the command-line splitter gives it back unchanged.
std::string quoteWord(const std::string& word) {
  // A non-empty word with no blank, quote or backslash goes as it stands; an empty word becomes a
  // quoted pair so it is not lost.
  if (!word.empty() && word.find_first_of(" \t\n\r\"'\\") == std::string::npos) return word;
  std::string quoted = "\"";
  for (char c : word) {
    // Inside the quotes only a quote and a backslash are escaped: a"b becomes "a\"b".
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + '"';
}

}  // namespace

void addRunCommand(CLI::App& app, int& exitCode) {
  using namespace ra_riz;
  auto wait = std::make_shared<bool>(false);
  auto words = std::make_shared<std::vector<std::string>>();
  auto* cmd = app.add_subcommand(
      "run", "Start a program without a shell (quotes group words; ; | $() are plain text)");
  cmd->add_flag("--wait", *wait, "return when the program has ended");
  cmd->add_option("COMMAND", *words, "the command line (after --)")->required();
  cmd->callback([wait, words, &exitCode] {
    std::string line;
    // The quoted words are joined by single blanks into one command line.
    for (const auto& w : *words) line += (line.empty() ? "" : " ") + quoteWord(w);
    const auto mix = clsMix::create();
    Boolean bWait = *wait;
    try {
      // bWait decides whether the call returns only after the program ends, as --wait says.
      mix->fShellAndWait(fromUtf8(line), bWait);
      exitCode = 0;
    } catch (const Error& e) {
      // A library error is printed with its source and gives status 1.
      std::cerr << "riz run: " << toUtf8(e.source()) << ": " << e.what() << '\n';
      exitCode = 1;
    }
  });
}

}  // namespace riz
