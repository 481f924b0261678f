// riz sort: sorts lines with VariantSorter, numbers before text with --numeric,
// and shows its progress on a terminal.
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ra_riz/collections/variant_sorter.h"
#include "ra_riz/model/error.h"
#include "ra_riz/model/utf.h"
#include "ra_riz/services/services.h"
#include "tools/riz/commands.h"

namespace riz {
namespace {

using namespace ra_riz;

class ProgressBar : public VariantSorterEvents {
 public:
  explicit ProgressBar(Long total) : total_(total) {}
  ~ProgressBar() override { std::cerr << "\r\033[K" << std::flush; }
  void OnItem(Long Count, Boolean&) override {
    const int width = 40;
    const int filled = static_cast<int>(static_cast<long long>(Count) * width / total_);
    std::cerr << "\rsorting [" << std::string(filled, '#') << std::string(width - filled, ' ')
              << "] " << Count << '/' << total_ << std::flush;
  }

 private:
  Long total_;
};

// The whole input in one piece, and where each line starts in it. A line ends at
// a line feed or the end of the input; none is counted after a final line feed.
struct Lines {
  std::string text;
  std::vector<std::size_t> starts;

  std::size_t size() const { return starts.size(); }
  std::string_view at(std::size_t i) const {
    const std::size_t begin = starts[i];
    std::size_t end = i + 1 < starts.size() ? starts[i + 1] - 1 : text.size();
    if (end > begin && text[end - 1] == '\n') --end;  // the last line's own
    if (end > begin && text[end - 1] == '\r') --end;
    return std::string_view(text).substr(begin, end - begin);
  }
};

bool readLines(std::istream& input, Lines& lines) {
  std::vector<char> buffer(std::size_t{1} << 16);
  for (;;) {
    input.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const auto got = static_cast<std::size_t>(input.gcount());
    lines.text.append(buffer.data(), got);
    if (got < buffer.size()) break;
  }
  for (std::size_t at = 0; at < lines.text.size();) {
    lines.starts.push_back(at);
    const std::size_t feed = lines.text.find('\n', at);
    at = feed == std::string::npos ? lines.text.size() : feed + 1;
  }
  return !input.bad();
}

// Lines sort by their values (a number, or the text) as plain Variants, which the
// sorter places in a structure of its own; its order() then names the line at
// each place, so each prints as it was read and no result collection is built.
int run(bool numeric, const std::string& in) {
  std::ifstream file;
  if (!in.empty() && in != "-") {
    file.open(in, std::ios::binary);
    if (!file) throw CLI::ValidationError("IN", "cannot read " + in);
  }
  std::istream& input = file.is_open() ? file : std::cin;
  Lines lines;
  if (!readLines(input, lines)) {
    inputFailed(input, "sort", lines.size());
    return 1;
  }
  const auto locale = platform::userLocale();
  const FixedLocale dot(u'.', 0);
  auto data = Collection::create();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const String wide = fromUtf8(lines.at(i));
    std::optional<Double> number;
    if (numeric) {
      number = locale->textToDouble(wide);
      if (!number) number = dot.textToDouble(wide);
    }
    data->Add(number ? Variant(*number) : Variant(wide));
  }
  const auto sorter = VariantSorter::create();
  sorter->Data(data);
  constexpr Long kLarge = 20000;
  std::shared_ptr<ProgressBar> bar;
  if (data->Count() >= kLarge && isatty(STDERR_FILENO)) {
    bar = std::make_shared<ProgressBar>(data->Count());
    sorter->addSink(bar);
    sorter->EventFrequency(data->Count() / 100);
  }
  sorter->Sort();
  sorter->removeSink(bar);
  bar.reset();
  sorter->Data(nullptr);
  data.reset();
  const auto order = sorter->order();
  if (order.size() != lines.size()) throw std::logic_error("the sorter kept no order");
  std::string out;
  for (const auto taken : order) {
    const auto line = lines.at(taken - 1);
    out.append(line).push_back('\n');
    if (out.size() >= std::size_t{1} << 16) {
      std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
      out.clear();
    }
  }
  std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
  return 0;
}

}  // namespace

void addSortCommand(CLI::App& app, int& exitCode) {
  auto numeric = std::make_shared<bool>(false);
  auto in = std::make_shared<std::string>();
  auto* cmd =
      app.add_subcommand("sort", "Sort lines (text by code units; --numeric: numbers first)");
  cmd->add_flag("--numeric", *numeric, "lines that read as numbers sort as numbers, before text");
  cmd->add_option("IN", *in, "input file (default: standard input)");
  cmd->callback([numeric, in, &exitCode] {
    try {
      exitCode = run(*numeric, *in);
    } catch (const Error& e) {
      std::cerr << "riz sort: " << e.what() << '\n';
      exitCode = 1;
    }
  });
}

}  // namespace riz
