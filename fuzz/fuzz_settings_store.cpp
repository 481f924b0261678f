// The SQLite settings store on a real file: keys and values of any 16-bit units
// (lone surrogates, NULs, pairs, U+FFFF, plain ASCII) are saved, read back and
// listed, and every answer must match a std::map of what was saved.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "ra_riz/services/settings_store.h"

using namespace ra_riz;
using fuzz::check;

namespace {

// One store per process, started afresh every so often so the file stays small
// and opening a store is fuzzed too.
constexpr int kInputsPerFile = 200;

class Workspace {
 public:
  Workspace() {
    char pattern[] = "/tmp/ra_riz_fuzz_store_XXXXXX";
    if (::mkdtemp(pattern) == nullptr) fuzz::fail("cannot make a folder");
    dir_ = pattern;
  }
  ~Workspace() {
    store_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  SqliteSettingsStore& store() {
    if (!store_ || ++inputs_ % kInputsPerFile == 0) {
      store_.reset();
      std::error_code ignored;
      for (const char* side : {"", "-wal", "-shm"}) std::filesystem::remove(file() + side, ignored);
      store_ = std::make_unique<SqliteSettingsStore>(file());
    }
    return *store_;
  }
  std::string file() const { return dir_ + "/settings.sqlite3"; }

 private:
  std::string dir_;
  std::unique_ptr<SqliteSettingsStore> store_;
  long inputs_ = 0;
};

// Units chosen one by one from the kinds SQLite's text conversion treats apart.
String takeUnits(FuzzedDataProvider& data, std::size_t maxUnits) {
  String text;
  const std::size_t size = data.ConsumeIntegralInRange<std::size_t>(0, maxUnits);
  while (text.size() < size && data.remaining_bytes() > 0) {
    switch (data.ConsumeIntegralInRange(0, 7)) {
      case 0:
        text.push_back(0);
        break;
      case 1:
        text.push_back(data.ConsumeIntegralInRange<char16_t>(0xD800, 0xDBFF));
        break;
      case 2:
        text.push_back(data.ConsumeIntegralInRange<char16_t>(0xDC00, 0xDFFF));
        break;
      case 3:
        text.push_back(data.ConsumeIntegralInRange<char16_t>(0xD800, 0xDBFF));
        text.push_back(data.ConsumeIntegralInRange<char16_t>(0xDC00, 0xDFFF));
        break;
      case 4:
        text.push_back(data.ConsumeIntegralInRange<char16_t>(0xFFFC, 0xFFFF));
        break;
      case 5:
        text.push_back(data.ConsumeIntegral<char16_t>());
        break;
      default:
        text.push_back(data.ConsumeIntegralInRange<char16_t>(u'0', u'z'));
        break;
    }
  }
  return text;
}

std::string showUnits(const String& text) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string out;
  for (const char16_t unit : text) {
    out += ' ';
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
  }
  return "[" + out + " ]";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static Workspace workspace;
  static long input = 0;
  FuzzedDataProvider data(bytes, size);
  SqliteSettingsStore& store = workspace.store();

  // Addresses of any units too; the input's number before a separator keeps each
  // input's section its own.
  const String application = takeUnits(data, 8);
  const String section = fromUtf8(std::to_string(++input)) + u'\x01' + takeUnits(data, 8);
  std::map<String, String> model;
  std::vector<String> keys;

  const auto expectRead = [&](SettingsStore& from, const String& key) {
    const auto found = model.find(key);
    const String expected = found == model.end() ? String(
                                                       u"\xDFFF"
                                                       u"absent")
                                                 : found->second;
    const String got = from.read(application, section, key,
                                 u"\xDFFF"
                                 u"absent");
    check(got == expected, "read gives what was saved",
          "key " + showUnits(key) + " got " + showUnits(got) + " expected " + showUnits(expected));
  };

  while (data.remaining_bytes() > 0) {
    const int op = data.ConsumeIntegralInRange(0, 3);
    // A key seen before, so values are overwritten and near keys meet.
    String key = !keys.empty() && data.ConsumeBool()
                     ? keys[data.ConsumeIntegralInRange<std::size_t>(0, keys.size() - 1)]
                     : takeUnits(data, 6);
    if (op <= 1) {
      const String value = takeUnits(data, 12);
      store.save(application, section, key, value);
      model[key] = value;
      keys.push_back(std::move(key));
    } else {
      expectRead(store, key);
    }
  }

  std::vector<std::pair<String, String>> listed = store.list(application, section);
  check(listed.size() == model.size(), "list has every key once",
        std::to_string(listed.size()) + " listed, " + std::to_string(model.size()) + " saved");
  auto expected = model.begin();
  for (const auto& [key, value] : listed) {
    check(key == expected->first && value == expected->second, "list is the model, in order",
          showUnits(key) + " = " + showUnits(value) + " where " + showUnits(expected->first) +
              " = " + showUnits(expected->second));
    ++expected;
  }

  // Now and then a second store on the file: what the first wrote is on disk.
  if (!model.empty() && size % 16 == 0) {
    SqliteSettingsStore other(workspace.file());
    for (const auto& [key, value] : model) expectRead(other, key);
  }
  return 0;
}
