// Hungarian 8-bit conversion of a 1 MB text beside glibc's iconv, what a Linux
// programmer would otherwise call: the same CP852 bytes to CP1250. Ours reads the
// text as characters of the user's code page (Windows-1250 by default) and maps
// only the Hungarian letters; iconv maps every byte.
#include <iconv.h>

#include <random>
#include <string>

#include "bench/ratio_report.h"
#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/services/code_page.h"
#include "ra_riz/services/services.h"
#include "ra_riz/testing/sandbox.h"

namespace {

using namespace ra_riz;

constexpr std::size_t kTextBytes = 1 << 20;

// Hungarian-looking prose in CP852: words of ASCII letters with about one accented
// letter in eight, spaces, CR LF line ends, and now and then an angle with its
// degree sign (852 byte F8), as a DOS survey file has them. Every byte converts
// under iconv.
const std::string& dosText() {
  static const std::string text = [] {
    testing::Sandbox sandbox;
    const auto accented = clsHunCharConv::create()->iCodes4CharSet(DOS_IBM_852);
    std::mt19937 random(9);
    std::uniform_int_distribution<int> letter('a', 'z');
    std::uniform_int_distribution<int> wordLength(1, 10);
    std::uniform_int_distribution<int> oneIn(0, 7);
    std::uniform_int_distribution<Long> pickAccented(accented.lbound(), accented.ubound());
    std::string out;
    out.reserve(kTextBytes);
    std::size_t lineLength = 0;
    while (out.size() < kTextBytes) {
      const int n = wordLength(random);
      if (n == 10) {
        out += std::string("180") + '\xF8' + "00'00\"";
        lineLength += 10;
      }
      for (int k = 0; k < n; ++k) {
        out += oneIn(random) == 0 ? static_cast<char>(accented(pickAccented(random)))
                                  : static_cast<char>(letter(random));
      }
      lineLength += static_cast<std::size_t>(n) + 1;
      if (lineLength > 70) {
        out += "\r\n";
        lineLength = 0;
      } else {
        out += ' ';
      }
    }
    out.resize(kTextBytes);
    return out;
  }();
  return text;
}

// The same bytes as the library holds them: characters of the user's code page.
String asPageText(const std::string& bytes) {
  const auto page = platform::codePage();
  String out(bytes.size(), u'\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    out[i] = page->toChar(static_cast<Byte>(static_cast<unsigned char>(bytes[i])));
  }
  return out;
}

void BM_sConvertText(benchmark::State& state) {
  testing::Sandbox sandbox;
  const auto conv = clsHunCharConv::create();
  conv->eCHAR_SET_FROM(DOS_IBM_852);
  conv->eCHAR_SET_TO(WIN_1250_CE);
  const String text = asPageText(dosText());
  for (auto _ : state) benchmark::DoNotOptimize(conv->sConvertText(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(kTextBytes));
}
BENCHMARK(BM_sConvertText)->Unit(benchmark::kMillisecond);

void BM_fsDos2Win(benchmark::State& state) {
  testing::Sandbox sandbox;
  const auto mix = clsMix::create();
  const String text = asPageText(dosText());
  for (auto _ : state) benchmark::DoNotOptimize(mix->fsDos2Win(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(kTextBytes));
}
BENCHMARK(BM_fsDos2Win)->Unit(benchmark::kMillisecond);

// The floor: a copy of the same text, which any conversion that returns a new
// String makes anyway.
void BM_copy(benchmark::State& state) {
  const String text = asPageText(dosText());
  for (auto _ : state) {
    String copy(text);
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(kTextBytes));
}
BENCHMARK(BM_copy)->Unit(benchmark::kMillisecond);

// One descriptor for the run, a fresh output buffer per conversion, as a caller
// converting whole texts would write it.
void BM_iconv(benchmark::State& state) {
  const iconv_t cd = iconv_open("CP1250", "CP852");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    state.SkipWithError("iconv has no CP852 -> CP1250");
    return;
  }
  std::string in = dosText();
  for (auto _ : state) {
    std::string out(in.size(), '\0');
    char* from = in.data();
    std::size_t fromLeft = in.size();
    char* to = out.data();
    std::size_t toLeft = out.size();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &from, &fromLeft, &to, &toLeft) == static_cast<std::size_t>(-1)) {
      state.SkipWithError("iconv refused the text");
      break;
    }
    benchmark::DoNotOptimize(out.data());
  }
  iconv_close(cd);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(kTextBytes));
}
BENCHMARK(BM_iconv)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return ra_riz::bench::runWithRatios(argc, argv,
                                      {{"BM_sConvertText", "BM_iconv"},
                                       {"BM_fsDos2Win", "BM_iconv"},
                                       {"BM_sConvertText", "BM_copy"},
                                       {"BM_fsDos2Win", "BM_copy"}});
}
