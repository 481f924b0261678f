// riz sort: sorts lines with VariantSorter, numbers before text with --numeric,
// and shows its progress on a terminal.
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "ra_riz/collections/variant_sorter.h"
#include "ra_riz/model/error.h"
#include "ra_riz/model/utf.h"
#include "ra_riz/services/services.h"
#include "tools/riz/commands.h"

namespace riz {
namespace {

using namespace ra_riz;

// A line that sorts by its value (a number or the text) and prints as it was read.
class Line : public Dispatch {
 public:
  Line(std::string text, Variant value) : text_(std::move(text)), value_(std::move(value)) {}
  const std::string& text() const { return text_; }
  std::optional<Variant> defaultValue() override { return value_; }
  String typeName() const override { return u"Line"; }

 private:
  std::string text_;
  Variant value_;
};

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

int run(bool numeric, const std::string& in) {
  std::ifstream file;
  if (!in.empty() && in != "-") {
    file.open(in, std::ios::binary);
    if (!file) throw CLI::ValidationError("IN", "cannot read " + in);
  }
  std::istream& input = file.is_open() ? file : std::cin;
  const auto locale = platform::userLocale();
  const FixedLocale dot(u'.', 0);
  auto data = Collection::create();
  std::size_t lineNumber = 0;
  for (std::string line; std::getline(input, line);) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const String wide = fromUtf8(line);
    Variant value = wide;
    if (numeric) {
      auto number = locale->textToDouble(wide);
      if (!number) number = dot.textToDouble(wide);
      if (number) value = *number;
    }
    data->Add(std::make_shared<Line>(line, std::move(value)));
  }
  if (inputFailed(input, "sort", lineNumber)) return 1;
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
  for (const Variant& item : *sorter->Result()) {
    std::cout << static_cast<const Line&>(*item.object()).text() << '\n';
  }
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
