// riz sort: sorts lines with VariantSorter, numbers before text with --numeric,
// and shows its progress on a terminal.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "ra_riz/collections/collation.h"
#include "ra_riz/collections/variant_sorter.h"
#include "ra_riz/model/error.h"
#include "ra_riz/model/utf.h"
#include "ra_riz/services/services.h"
#include "tools/riz/commands.h"
#include "tools/riz/streams.h"

namespace riz {
namespace {

using namespace ra_riz;

// Lines sorted of the whole input, on a terminal. Runs sort on several threads at
// once, each reporting its own count; the bar adds them up.
class ProgressBar {
 public:
  explicit ProgressBar(Long total) : total_(total) {}
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;
  ~ProgressBar() { std::cerr << "\r\033[K" << std::flush; }
  void advance(Long lines) {
    const std::lock_guard lock(mutex_);
    done_ += lines;
    const int width = 40;
    const int filled = static_cast<int>(static_cast<long long>(done_) * width / total_);
    std::cerr << "\rsorting [" << std::string(filled, '#') << std::string(width - filled, ' ')
              << "] " << done_ << '/' << total_ << std::flush;
  }

 private:
  std::mutex mutex_;
  Long total_;
  Long done_ = 0;
};

// One run's events: the lines its sorter placed since it last reported.
class RunProgress : public VariantSorterEvents {
 public:
  explicit RunProgress(ProgressBar& bar) : bar_(bar) {}
  void OnItem(Long Count, Boolean&) override { reached(Count); }
  // Events come every so many lines; the run's last ones are counted when it ends.
  void reached(Long count) {
    bar_.advance(count - reported_);
    reported_ = count;
  }

 private:
  ProgressBar& bar_;
  Long reported_ = 0;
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

// Writes the lines in the order given, in blocks; false when they could not all be
// written.
template <typename Next>
bool writeLines(Output& output, Next&& next) {
  std::string out;
  while (const auto line = next()) {
    out.append(*line).push_back('\n');
    if (out.size() >= std::size_t{1} << 16) {
      if (!output.write(out)) return false;
      out.clear();
    }
  }
  return output.write(out);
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

// Sorts lines [first, first + count) in place.
void sortRun(std::vector<std::string_view>& lines, std::size_t first, std::size_t count,
             bool numeric, ProgressBar* bar) {
  const auto locale = platform::userLocale();
  const FixedLocale dot(u'.', 0);
  auto data = Collection::create();
  for (std::size_t i = first; i < first + count; ++i) {
    data->Add(lineValue(lines[i], numeric, *locale, dot));
  }
  auto sorter = VariantSorter::create();
  sorter->Data(data);
  std::shared_ptr<RunProgress> progress;
  if (bar) {
    progress = std::make_shared<RunProgress>(*bar);
    sorter->addSink(progress);
    sorter->EventFrequency(std::max<Long>(1, static_cast<Long>(lines.size() / 100)));
  }
  sorter->Sort();
  if (progress) progress->reached(static_cast<Long>(count));
  sorter->removeSink(progress);
  sorter->Data(nullptr);
  data.reset();
  const auto order = sorter->order();
  sorter.reset();  // with the entries of Data it held
  if (order.size() != count) throw std::logic_error("the sorter kept no order");
  std::vector<std::string_view> sorted(count);
  for (std::size_t i = 0; i < count; ++i) sorted[i] = lines[first + order[i] - 1];
  std::copy(sorted.begin(), sorted.end(), lines.begin() + static_cast<std::ptrdiff_t>(first));
}

// Sorts the runs of run lines each, on as many threads as the machine has cores (at
// most kWorkers: each holds one run's Variants). Runs are independent and each
// writes only its own part of the result. The first failure is rethrown here.
void sortRuns(std::vector<std::string_view>& lines, std::size_t run, bool numeric,
              ProgressBar* bar) {
  constexpr unsigned kWorkers = 8;
  const std::size_t runs = (lines.size() + run - 1) / run;
  std::atomic<std::size_t> next{0};
  std::mutex failedMutex;
  std::exception_ptr failed;
  const auto work = [&] {
    try {
      for (std::size_t r; (r = next.fetch_add(1)) < runs;) {
        const std::size_t first = r * run;
        sortRun(lines, first, std::min(run, lines.size() - first), numeric, bar);
      }
    } catch (...) {
      next = runs;  // the others stop after their current run
      const std::lock_guard lock(failedMutex);
      if (!failed) failed = std::current_exception();
    }
  };
  const auto workers =
      static_cast<std::size_t>(std::clamp(std::thread::hardware_concurrency(), 1U, kWorkers));
  std::vector<std::thread> helpers;
  helpers.reserve(workers);
  for (std::size_t i = 1; i < std::min(workers, runs); ++i) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // no thread to be had (a process or memory limit): fewer sort it
    }
  }
  work();
  for (auto& helper : helpers) helper.join();
  if (failed) std::rethrow_exception(failed);
}

// Writes the sorted runs of kRun lines in one order, by their units; of equal
// lines, the earlier run's comes first. Each run's next line is the only text held
// for it, and the line after it is fetched while the others are compared.
bool mergeRuns(const std::vector<std::string_view>& lines, Output& output) {
  struct Head {
    String text;
    std::size_t next;  // in lines: the line after this one
    std::size_t end;   // the run's end
    std::size_t run;
  };
  const auto later = [](const Head& a, const Head& b) {
    const int order = a.text.compare(b.text);
    return order != 0 ? order > 0 : a.run > b.run;
  };
  std::vector<Head> heads;
  for (std::size_t first = 0, run = 0; first < lines.size(); first += kRun, ++run) {
    heads.push_back({fromUtf8(lines[first]), first + 1, std::min(lines.size(), first + kRun), run});
  }
  std::make_heap(heads.begin(), heads.end(), later);
  return writeLines(output, [&]() -> std::optional<std::string_view> {
    if (heads.empty()) return std::nullopt;
    std::pop_heap(heads.begin(), heads.end(), later);
    Head& head = heads.back();
    const std::string_view taken = lines[head.next - 1];
    if (head.next < head.end) {
      if (head.next + 1 < head.end) __builtin_prefetch(lines[head.next + 1].data());
      head.text = fromUtf8(lines[head.next]);
      ++head.next;
      std::push_heap(heads.begin(), heads.end(), later);
    } else {
      heads.pop_back();
    }
    return taken;
  });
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
    // A failed write is kept by the output, which names it and its reason.
    writeLines(*output, [&]() -> std::optional<std::string_view> {
      if (at == places.size()) return std::nullopt;
      return lines[places[at++]];
    });
    return output->finish() ? 0 : 1;
  }
  constexpr std::size_t kLarge = 20000;
  std::optional<ProgressBar> bar;
  if (lines.size() >= kLarge && isatty(STDERR_FILENO)) bar.emplace(static_cast<Long>(lines.size()));
  // Numbers and texts mixed sort in one run: the merge knows texts only.
  const std::size_t run = numeric ? std::max<std::size_t>(lines.size(), 1) : kRun;
  sortRuns(lines, run, numeric, bar ? &*bar : nullptr);
  bar.reset();
  if (lines.size() > run) {
    mergeRuns(lines, *output);
  } else {
    std::size_t at = 0;
    writeLines(*output, [&]() -> std::optional<std::string_view> {
      if (at == lines.size()) return std::nullopt;
      return lines[at++];
    });
  }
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
