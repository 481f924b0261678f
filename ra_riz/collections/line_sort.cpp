#include "ra_riz/collections/line_sort.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "ra_riz/collections/collation.h"
#include "ra_riz/collections/variant_sorter.h"
#include "ra_riz/model/collection.h"
#include "ra_riz/model/user_locale.h"
#include "ra_riz/model/utf.h"

namespace ra_riz::collections {
namespace {

// The runs' threads report to one progress callback, one at a time.
class SharedProgress {
 public:
  explicit SharedProgress(const std::function<void(std::size_t)>& report) : report_(report) {}
  void advance(std::size_t lines) {
    const std::lock_guard lock(mutex_);
    report_(lines);
  }

 private:
  std::mutex mutex_;
  const std::function<void(std::size_t)>& report_;
};

// One run's events: the lines its sorter placed since it last reported.
class RunProgress : public VariantSorterEvents {
 public:
  explicit RunProgress(SharedProgress& shared) : shared_(shared) {}
  void OnItem(Long Count, Boolean&) override { reached(Count); }
  // Events come every so many lines; the run's last ones are counted when it ends.
  void reached(Long count) {
    shared_.advance(static_cast<std::size_t>(count - reported_));
    reported_ = count;
  }

 private:
  SharedProgress& shared_;
  Long reported_ = 0;
};

// Lines sort by their values (a number, or the text) as plain Variants, which the
// sorter places in a structure of its own; its order() then names the line at
// each place, so each keeps the bytes it was read with and no result collection
// is built. Texts sort in runs of kRun lines, merged by their units at the end: a
// text Variant costs several times its line, and a run's are all that exist at once.
constexpr std::size_t kRun = std::size_t{1} << 16;

// A line as the sorters take it: with numeric, a number where the user's locale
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
             bool numeric, SharedProgress* progress) {
  const auto locale = platform::userLocale();
  const FixedLocale dot(u'.', 0);
  auto data = Collection::create();
  for (std::size_t i = first; i < first + count; ++i) {
    data->Add(lineValue(lines[i], numeric, *locale, dot));
  }
  auto sorter = VariantSorter::create();
  sorter->Data(data);
  std::shared_ptr<RunProgress> events;
  if (progress != nullptr) {
    events = std::make_shared<RunProgress>(*progress);
    sorter->addSink(events);
    sorter->EventFrequency(std::max<Long>(1, static_cast<Long>(lines.size() / 100)));
  }
  sorter->Sort();
  if (events) events->reached(static_cast<Long>(count));
  sorter->removeSink(events);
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
              SharedProgress* progress) {
  constexpr unsigned kWorkers = 8;
  const std::size_t runs = (lines.size() + run - 1) / run;
  std::atomic<std::size_t> next{0};
  std::mutex failedMutex;
  std::exception_ptr failed;
  const auto work = [&] {
    try {
      for (std::size_t r; (r = next.fetch_add(1)) < runs;) {
        const std::size_t first = r * run;
        sortRun(lines, first, std::min(run, lines.size() - first), numeric, progress);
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

// Emits the sorted runs of kRun lines in one order, by their units; of equal
// lines, the earlier run's comes first. Each run's next line is the only text held
// for it, and the line after it is fetched while the others are compared.
bool mergeRuns(const std::vector<std::string_view>& lines,
               const std::function<bool(std::string_view)>& emit) {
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
  while (!heads.empty()) {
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
    if (!emit(taken)) return false;
  }
  return true;
}

bool emitAll(const std::vector<std::string_view>& lines,
             const std::function<bool(std::string_view)>& emit) {
  return std::all_of(lines.begin(), lines.end(), emit);
}

}  // namespace

bool sortLines(std::vector<std::string_view>& lines, LineOrder order,
               const std::function<bool(std::string_view)>& emit,
               const std::function<void(std::size_t)>& progress) {
  if (order.collate) {
    // By the alphabet: a stable sort of the places, so equal lines keep their order.
    const auto locale = platform::userLocale();
    const FixedLocale dot(u'.', 0);
    const auto collation = HungarianCollation::create();
    std::vector<Variant> values;
    values.reserve(lines.size());
    for (const auto line : lines) values.push_back(lineValue(line, order.numeric, *locale, dot));
    std::vector<std::size_t> places(values.size());
    for (std::size_t i = 0; i < places.size(); ++i) places[i] = i;
    std::stable_sort(places.begin(), places.end(), [&](std::size_t a, std::size_t b) {
      return collation->compare(values[a], values[b]) < 0;
    });
    return std::all_of(places.begin(), places.end(),
                       [&](std::size_t place) { return emit(lines[place]); });
  }
  std::optional<SharedProgress> shared;
  if (progress) shared.emplace(progress);
  // Numbers and texts mixed sort in one run: the merge knows texts only.
  const std::size_t run = order.numeric ? std::max<std::size_t>(lines.size(), 1) : kRun;
  sortRuns(lines, run, order.numeric, shared ? &*shared : nullptr);
  return lines.size() > run ? mergeRuns(lines, emit) : emitAll(lines, emit);
}

}  // namespace ra_riz::collections
