// riz sort: sorts lines with VariantSorter, numbers before text with --numeric,
// and shows its progress on a terminal.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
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
  // Lines sorted before the run the sorter reports on.
  void base(Long done) { done_ = done; }
  void OnItem(Long Count, Boolean&) override {
    Count += done_;
    const int width = 40;
    const int filled = static_cast<int>(static_cast<long long>(Count) * width / total_);
    std::cerr << "\rsorting [" << std::string(filled, '#') << std::string(width - filled, ' ')
              << "] " << Count << '/' << total_ << std::flush;
  }

 private:
  Long total_;
  Long done_ = 0;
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

// Writes the lines in the order given, in blocks.
template <typename Next>
void writeLines(Next&& next) {
  std::string out;
  while (const auto line = next()) {
    out.append(*line).push_back('\n');
    if (out.size() >= std::size_t{1} << 16) {
      std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
      out.clear();
    }
  }
  std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
}

// Lines sort by their values (a number, or the text) as plain Variants, which the
// sorter places in a structure of its own; its order() then names the line at
// each place, so each prints as it was read and no result collection is built.
// Texts sort in runs of kRun lines, merged by their units at the end: a text
// Variant costs several times its line, and a run's are all that exist at once.
constexpr std::size_t kRun = std::size_t{1} << 16;

// A line as the sorters take it: with --numeric, a number where the user's locale
// or a decimal point reads one; text otherwise.
Variant lineValue(std::string_view line, bool numeric, const UserLocale& locale,
                  const FixedLocale& dot) {
  String wide = fromUtf8(line);
  std::optional<Double> number;
  if (numeric) {
    number = locale.textToDouble(wide);
    if (!number) number = dot.textToDouble(wide);
  }
  return number ? Variant(*number) : Variant(std::move(wide));
}

// The places of lines [first, first + count) in their sorted order, as indexes
// into lines.
std::vector<std::uint32_t> sortRun(const std::vector<std::string_view>& lines, std::size_t first,
                                   std::size_t count, bool numeric,
                                   const std::shared_ptr<ProgressBar>& bar) {
  const auto locale = platform::userLocale();
  const FixedLocale dot(u'.', 0);
  auto data = Collection::create();
  for (std::size_t i = first; i < first + count; ++i) {
    data->Add(lineValue(lines[i], numeric, *locale, dot));
  }
  auto sorter = VariantSorter::create();
  sorter->Data(data);
  if (bar) {
    bar->base(static_cast<Long>(first));
    sorter->addSink(bar);
    sorter->EventFrequency(std::max<Long>(1, static_cast<Long>(lines.size() / 100)));
  }
  sorter->Sort();
  sorter->removeSink(bar);
  sorter->Data(nullptr);
  data.reset();
  auto order = sorter->order();
  sorter.reset();  // with the entries of Data it held
  if (order.size() != count) throw std::logic_error("the sorter kept no order");
  for (auto& place : order) place = static_cast<std::uint32_t>(first + place - 1);
  return order;
}

// The runs' lines in one order, by their units; of equal lines, the earlier run's
// comes first. Each run's next line is the only text held for it.
void mergeRuns(const std::vector<std::string_view>& lines,
               const std::vector<std::uint32_t>& placed) {
  struct Head {
    String text;
    std::size_t next;  // in placed: the line after this one
    std::size_t run;
  };
  const auto later = [](const Head& a, const Head& b) {
    const int order = a.text.compare(b.text);
    return order != 0 ? order > 0 : a.run > b.run;
  };
  std::vector<Head> heads;
  for (std::size_t first = 0, run = 0; first < placed.size(); first += kRun, ++run) {
    heads.push_back({fromUtf8(lines[placed[first]]), first + 1, run});
  }
  std::make_heap(heads.begin(), heads.end(), later);
  writeLines([&]() -> std::optional<std::string_view> {
    if (heads.empty()) return std::nullopt;
    std::pop_heap(heads.begin(), heads.end(), later);
    Head& head = heads.back();
    const std::string_view taken = lines[placed[head.next - 1]];
    const std::size_t runEnd = std::min(placed.size(), (head.run + 1) * kRun);
    if (head.next < runEnd) {
      head.text = fromUtf8(lines[placed[head.next]]);
      ++head.next;
      std::push_heap(heads.begin(), heads.end(), later);
    } else {
      heads.pop_back();
    }
    return taken;
  });
}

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
  std::vector<std::string_view> lines;
  forEachLine(text, [&](std::string_view line) { lines.push_back(line); });
  if (collate) {
    // By the alphabet: a stable sort of the places, so equal lines keep their order.
    const auto locale = platform::userLocale();
    const FixedLocale dot(u'.', 0);
    const auto collation = HungarianCollation::create();
    std::vector<Variant> values;
    values.reserve(lines.size());
    for (const auto line : lines) values.push_back(lineValue(line, numeric, *locale, dot));
    std::vector<std::size_t> places(values.size());
    for (std::size_t i = 0; i < places.size(); ++i) places[i] = i;
    std::stable_sort(places.begin(), places.end(), [&](std::size_t a, std::size_t b) {
      return collation->compare(values[a], values[b]) < 0;
    });
    std::size_t at = 0;
    writeLines([&]() -> std::optional<std::string_view> {
      if (at == places.size()) return std::nullopt;
      return lines[places[at++]];
    });
    return 0;
  }
  constexpr std::size_t kLarge = 20000;
  std::shared_ptr<ProgressBar> bar;
  if (lines.size() >= kLarge && isatty(STDERR_FILENO)) {
    bar = std::make_shared<ProgressBar>(static_cast<Long>(lines.size()));
  }
  // Numbers and texts mixed sort in one run: the merge knows texts only.
  const std::size_t run = numeric ? std::max<std::size_t>(lines.size(), 1) : kRun;
  std::vector<std::uint32_t> placed;
  placed.reserve(lines.size());
  for (std::size_t first = 0; first < lines.size(); first += run) {
    const auto order = sortRun(lines, first, std::min(run, lines.size() - first), numeric, bar);
    placed.insert(placed.end(), order.begin(), order.end());
  }
  bar.reset();
  if (lines.size() > run) {
    mergeRuns(lines, placed);
    return 0;
  }
  std::size_t at = 0;
  writeLines([&]() -> std::optional<std::string_view> {
    if (at == placed.size()) return std::nullopt;
    return lines[placed[at++]];
  });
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
