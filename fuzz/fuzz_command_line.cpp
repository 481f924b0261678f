// splitCommandLine, the quoting rules of processes started without a shell.
// Nothing is started: the split arguments are quoted back and must split the same.
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "ra_riz/services/process_launcher.h"

using namespace ra_riz;
using fuzz::check;

namespace {

// Each argument in single quotes; a quote inside becomes '\''.
std::string quote(const std::vector<std::string>& args) {
  std::string out;
  for (const auto& a : args) {
    if (!out.empty()) out += ' ';
    out += '\'';
    for (char c : a) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    out += '\'';
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzedDataProvider data(bytes, size);
  const String line = fuzz::takeText(data);
  const auto args = splitCommandLine(line);
  for (const auto& a : args) {
    check(toUtf8(fromUtf8(a)) == a, "arguments are whole UTF-8", fuzz::show(line));
  }
  const auto again = splitCommandLine(fromUtf8(quote(args)));
  check(again == args, "quoted arguments split the same", fuzz::show(line));
  return 0;
}
