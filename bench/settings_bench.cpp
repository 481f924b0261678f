// The per-user settings store, reads and committed writes, each on a fresh
// database in a temporary folder (never the user's own store). With Qt 6 Core the
// same workload runs through QSettings on an INI file, synced after every write so
// that both sides have the write on disk before the next one. After the writes a
// second handle reads every key back: the "lost" counter must stay 0.
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "bench/ratio_report.h"
#include "ra_riz/model/utf.h"
#include "ra_riz/services/settings_store.h"

#ifdef RA_RIZ_HAVE_QT_CORE
#include <QSettings>
#include <QString>
#endif

namespace {

using namespace ra_riz;

// kValues also serves as the "never written" mark in the write benchmarks' last vectors, since
// real value indices run from 0 to 6.
constexpr std::size_t kKeys = 1000;
constexpr std::size_t kValues = 7;

// A folder of its own under the system's temporary folder, removed afterwards.
class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the trailing XXXXXX in place, so the string must be writable and must end
    // in exactly that suffix.
    std::string pattern = (std::filesystem::temp_directory_path() / "ra_riz_bench_XXXXXX").string();
    // On failure nothing is created, and the errno is reported as a std::system_error.
    if (mkdtemp(pattern.data()) == nullptr)
      throw std::system_error(errno, std::generic_category(), "mkdtemp");
    path_ = pattern;
  }
  // The error_code overload keeps the destructor from throwing; a folder that cannot be removed is
  // left behind.
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // Not copyable, so no two objects remove the same folder.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string file(const char* name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

std::vector<std::string> keyNames() {
  std::vector<std::string> out;
  for (std::size_t k = 0; k < kKeys; ++k) out.push_back("Key" + std::to_string(k));
  return out;
}

std::vector<std::string> valueTexts() {
  std::vector<std::string> out;
  for (std::size_t v = 0; v < kValues; ++v) {
    out.push_back("C:\\Survey\\Project" + std::to_string(v) + "\\points.txt");
  }
  return out;
}

std::vector<String> wide(const std::vector<std::string>& texts) {
  std::vector<String> out;
  for (const auto& t : texts) out.push_back(fromUtf8(t));
  return out;
}

// Every key lives under this one application and section.
const String kApp = u"RA_Riz bench";
const String kSection = u"Paths";

void BM_SqliteStore_read(benchmark::State& state) {
  TempDir dir;
  SqliteSettingsStore store(dir.file("settings.sqlite3"));
  const auto keys = wide(keyNames());
  const auto values = wide(valueTexts());
  // Seeded before timing: key k holds value k % 7, so the reads find existing entries.
  for (std::size_t k = 0; k < kKeys; ++k) store.save(kApp, kSection, keys[k], values[k % kValues]);
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(store.read(kApp, kSection, keys[i++ % kKeys], u""));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_SqliteStore_read);

void BM_SqliteStore_write(benchmark::State& state) {
  TempDir dir;
  const std::string path = dir.file("settings.sqlite3");
  const auto keys = wide(keyNames());
  const auto values = wide(valueTexts());
  // Starts at kValues: if the loop runs fewer than kKeys iterations, the keys it never reached are
  // left out of the check.
  std::vector<std::size_t> last(kKeys, kValues);
  {
    SqliteSettingsStore store(path);
    std::size_t i = 0;
    for (auto _ : state) {
      const std::size_t k = i % kKeys;
      // The value shifts by one on each pass over the keys, so a rewrite changes the text; for
      // example i = 1003 gives k = 3 and v = (1 + 3) % 7 = 4, where the first pass wrote 3.
      const std::size_t v = (i / kKeys + k) % kValues;
      store.save(kApp, kSection, keys[k], values[v]);
      last[k] = v;
      ++i;
    }
  }
  SqliteSettingsStore reopened(path);
  int lost = 0;
  for (std::size_t k = 0; k < kKeys; ++k) {
    // A key counts as lost when its stored text differs from the last value written to it.
    if (last[k] != kValues && reopened.read(kApp, kSection, keys[k], u"") != values[last[k]])
      ++lost;
  }
  state.counters["lost"] = lost;
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  // The reporter ignores runs that carry an error, so this pair gets no ratio.
  if (lost != 0) state.SkipWithError("writes were lost");
}
BENCHMARK(BM_SqliteStore_write);

#ifdef RA_RIZ_HAVE_QT_CORE
std::vector<QString> qtKeys() {
  std::vector<QString> out;
  // The "Paths/" group prefix mirrors kSection in the SQLite store.
  for (const auto& k : keyNames()) out.push_back(QString::fromStdString("Paths/" + k));
  return out;
}

std::vector<QString> qtValues() {
  std::vector<QString> out;
  for (const auto& v : valueTexts()) out.push_back(QString::fromStdString(v));
  return out;
}

void BM_QSettings_read(benchmark::State& state) {
  TempDir dir;
  const auto path = QString::fromStdString(dir.file("settings.ini"));
  const auto keys = qtKeys();
  const auto values = qtValues();
  {
    // A scoped writer; its destruction writes the seeded keys out before the reading handle opens
    // the file.
    QSettings writer(path, QSettings::IniFormat);
    for (std::size_t k = 0; k < kKeys; ++k) writer.setValue(keys[k], values[k % kValues]);
  }
  QSettings settings(path, QSettings::IniFormat);
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(settings.value(keys[i++ % kKeys]).toString());
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_QSettings_read);

void BM_QSettings_write(benchmark::State& state) {
  TempDir dir;
  const auto path = QString::fromStdString(dir.file("settings.ini"));
  const auto keys = qtKeys();
  const auto values = qtValues();
  std::vector<std::size_t> last(kKeys, kValues);
  {
    QSettings settings(path, QSettings::IniFormat);
    std::size_t i = 0;
    for (auto _ : state) {
      const std::size_t k = i % kKeys;
      const std::size_t v = (i / kKeys + k) % kValues;
      settings.setValue(keys[k], values[v]);
      // Syncing after every write puts each one on disk, as each save on the SQLite side is
      // committed.
      settings.sync();
      last[k] = v;
      ++i;
    }
  }
  QSettings reopened(path, QSettings::IniFormat);
  int lost = 0;
  for (std::size_t k = 0; k < kKeys; ++k) {
    if (last[k] != kValues && reopened.value(keys[k]).toString() != values[last[k]]) ++lost;
  }
  state.counters["lost"] = lost;
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  if (lost != 0) state.SkipWithError("writes were lost");
}
BENCHMARK(BM_QSettings_write);
#endif

}  // namespace

int main(int argc, char** argv) {
  // Each store's reads and writes are set against the QSettings runs, which are built only with
  // Qt.
  return ra_riz::bench::runWithRatios(argc, argv,
                                      {{"BM_SqliteStore_read", "BM_QSettings_read"},
                                       {"BM_SqliteStore_write", "BM_QSettings_write"}});
}
