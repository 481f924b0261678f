// riz sort: sorts lines with VariantSorter, numbers before text with --numeric,
// and shows its progress on a terminal.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "ra_riz/collections/collation.h"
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

// Lines sort by their values (a number, or the text) as plain Variants, which the
// sorter places in a structure of its own; its order() then names the line at
// each place, so each prints as it was read and no result collection is built.
int run(bool numeric, bool collate, const std::string& in) {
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
  const auto locale = platform::userLocale();
  const FixedLocale dot(u'.', 0);
  auto data = Collection::create();
  forEachLine(text, [&](std::string_view line) {
    String wide = fromUtf8(line);
    std::optional<Double> number;
    if (numeric) {
      number = locale->textToDouble(wide);
      if (!number) number = dot.textToDouble(wide);
    }
    data->Add(number ? Variant(*number) : Variant(std::move(wide)));
  });
  if (collate) {
    // By the alphabet: a stable sort of the places, so equal lines keep their order.
    const auto collation = HungarianCollation::create();
    std::vector<Variant> values;
    values.reserve(static_cast<std::size_t>(data->Count()));
    for (Long i = 1; i <= data->Count(); ++i) values.push_back(data->Item(Variant(i)));
    data.reset();
    std::vector<std::size_t> places(values.size());
    for (std::size_t i = 0; i < places.size(); ++i) places[i] = i;
    std::stable_sort(places.begin(), places.end(), [&](std::size_t a, std::size_t b) {
      return collation->compare(values[a], values[b]) < 0;
    });
    std::vector<std::string_view> lines;
    forEachLine(text, [&](std::string_view line) { lines.push_back(line); });
    std::string out;
    for (const auto taken : places) out.append(lines[taken]).push_back('\n');
    std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
    return 0;
  }
  auto sorter = VariantSorter::create();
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
  sorter.reset();  // with the entries of Data it held
  // Where each line starts, found only now: the sort needed no more memory.
  std::vector<std::string_view> lines;
  lines.reserve(order.size());
  forEachLine(text, [&](std::string_view line) { lines.push_back(line); });
  if (order.size() != lines.size()) throw std::logic_error("the sorter kept no order");
  std::string out;
  for (const auto taken : order) {
    out.append(lines[taken - 1]).push_back('\n');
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
  cmd->callback([numeric, collate, in, &exitCode] {
    try {
      exitCode = run(*numeric, !collate->empty(), *in);
    } catch (const Error& e) {
      std::cerr << "riz sort: " << e.what() << '\n';
      exitCode = 1;
    }
  });
}

}  // namespace riz
