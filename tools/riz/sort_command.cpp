// riz sort: the lines of a file sorted by the library (numbers before text with
// --numeric, by the Hungarian alphabet with --collate hu), with progress on a
// terminal.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "ra_riz/collections/line_sort.h"
#include "ra_riz/model/error.h"
#include "tools/riz/commands.h"
#include "tools/riz/streams.h"

namespace riz {
namespace {

using namespace ra_riz;

// Lines sorted of the whole input, on a terminal; the sort reports one count at a
// time, and the bar adds them up.
class ProgressBar {
 public:
  explicit ProgressBar(std::size_t total) : total_(total) {}
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;
  ~ProgressBar() { std::cerr << "\r\033[K" << std::flush; }
  void advance(std::size_t lines) {
    done_ += lines;
    const std::size_t width = 40;
    const std::size_t filled = done_ * width / total_;
    std::cerr << "\rsorting [" << std::string(filled, '#') << std::string(width - filled, ' ')
              << "] " << done_ << '/' << total_ << std::flush;
  }

 private:
  std::size_t total_;
  std::size_t done_ = 0;
};

// Calls f with each line of text, without its line end (a line feed, after a
// carriage return or not). The text's end ends a line too; none is counted after
// a final line feed.
template <typename F>
void forEachLine(std::string_view text, F&& f) {
  for (std::size_t begin = 0; begin < text.size();) {
    const std::size_t feed = text.find('\n', begin);
    const std::size_t next = feed == std::string_view::npos ? text.size() : feed + 1;
    std::size_t end = feed == std::string_view::npos ? text.size() : feed;
    if (end > begin && text[end - 1] == '\r') --end;
    f(text.substr(begin, end - begin));
    begin = next;
  }
}

// The whole input; sizeHint is the file's size where it is known, so that the
// text is allocated once. False when reading failed.
bool readAll(std::istream& input, std::size_t sizeHint, std::string& text) {
  text.reserve(sizeHint);
  std::vector<char> buffer(std::size_t{1} << 16);
  for (;;) {
    input.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const auto got = static_cast<std::size_t>(input.gcount());
    text.append(buffer.data(), got);
    if (got < buffer.size()) break;
  }
  return !input.bad();
}

int run(bool numeric, bool collate, const std::string& in, const std::string& outPath) {
  std::ifstream file;
  if (!in.empty() && in != "-") {
    file.open(in, std::ios::binary);
    if (!file) throw CLI::ValidationError("IN", "cannot read " + in);
  }
  std::istream& input = file.is_open() ? file : std::cin;
  std::size_t sizeHint = 0;
  std::error_code noSize;
  if (file.is_open()) sizeHint = static_cast<std::size_t>(std::filesystem::file_size(in, noSize));
  if (noSize) sizeHint = 0;  // not a regular file: read as it comes
  std::string text;
  if (!readAll(input, sizeHint, text)) {
    inputFailed(input, "sort",
                static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
    return 1;
  }
  std::vector<std::string_view> lines;
  forEachLine(text, [&](std::string_view line) { lines.push_back(line); });
  // Opened once the input is read, so the output may be the input.
  std::optional<Output> output;
  try {
    output.emplace(outPath);
  } catch (const Output::Failed&) {
    return 1;
  }
  constexpr std::size_t kLarge = 20000;
  std::optional<ProgressBar> bar;
  std::function<void(std::size_t)> progress;
  if (!collate && lines.size() >= kLarge && isatty(STDERR_FILENO)) {
    bar.emplace(lines.size());
    progress = [&bar](std::size_t placed) { bar->advance(placed); };
  }
  // Written in blocks; a failed write is kept by the output, which names it and
  // its reason, and stops the sort's output.
  std::string block;
  const auto emit = [&](std::string_view line) {
    bar.reset();  // sorted: the output follows
    block.append(line).push_back('\n');
    if (block.size() < std::size_t{1} << 16) return true;
    const bool written = output->write(block);
    block.clear();
    return written;
  };
  if (collections::sortLines(lines, {.numeric = numeric, .collate = collate}, emit, progress)) {
    output->write(block);
  }
  bar.reset();
  return output->finish() ? 0 : 1;
}

}  // namespace

void addSortCommand(CLI::App& app, int& exitCode) {
  auto numeric = std::make_shared<bool>(false);
  auto in = std::make_shared<std::string>();
  auto* cmd = app.add_subcommand(
      "sort",
      "Sort lines (text by code units; --numeric: numbers first; --collate hu: alphabetical)");
  cmd->add_flag("--numeric", *numeric, "lines that read as numbers sort as numbers, before text");
  auto collate = std::make_shared<std::string>();
  cmd->add_option("--collate", *collate,
                  "hu: by the Hungarian alphabet (Á after A, Győr-2 before Győr-10, case after "
                  "letters), through ICU")
      ->check(CLI::IsMember({"hu"}));
  cmd->add_option("IN", *in, "input file (default: standard input)");
  auto out = std::make_shared<std::string>();
  cmd->add_option("-o,--output", *out,
                  "output file (default: standard output); it may be the input, which is read "
                  "whole first");
  cmd->callback([numeric, collate, in, out, &exitCode] {
    try {
      exitCode = run(*numeric, !collate->empty(), *in, *out);
    } catch (const Error& e) {
      std::cerr << "riz sort: " << e.what() << '\n';
      exitCode = 1;
    }
  });
}

}  // namespace riz
