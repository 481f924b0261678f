// traverse: a plain C++ host of ra_riz. Reads a traverse, one station a line
// ("NUMBER Y X", point numbers 1 to 99999), checks each point number as a typed
// field would, and prints every leg's length and bearing in degrees and in gon.
//
//   traverse [--lang hu|en|vi|sr|ro] [FILE]     (stdin without FILE)
//
// A bad point number shows the library's message in the chosen language (on
// stderr, the library's terminal box) and the line is skipped.
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "ra_riz/ra_riz.h"

namespace {

using namespace ra_riz;

struct Station {
  Long number;
  Double y;
  Double x;
};

bool readDouble(const std::string& text, Double& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc{} && end == text.data() + text.size();
}

std::vector<Station> readStations(std::istream& in, const clsMix& mix) {
  std::vector<Station> stations;
  std::string line;
  for (int lineNo = 1; std::getline(in, line); ++lineNo) {
    std::istringstream fields(line);
    std::string number, y, x;
    if (!(fields >> number) || number.front() == '#') continue;
    Boolean ok = false;
    const Long n = mix.fStr2Long(ok, fromUtf8(number), 1, 99999, /*bShowErr=*/true);
    Station s{n, 0, 0};
    if (!ok) continue;
    if (!(fields >> y >> x) || !readDouble(y, s.y) || !readDouble(x, s.x)) {
      std::cerr << "line " << lineNo << ": expected NUMBER Y X\n";
      continue;
    }
    stations.push_back(s);
  }
  return stations;
}

}  // namespace

int main(int argc, char** argv) {
  std::string file;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--lang" && i + 1 < argc) {
      const std::string code = argv[++i];
      const Long id = languageIdForCode(code);
      if (id == 0) {
        std::cerr << "traverse: --lang takes hu, en, vi, sr or ro\n";
        return 2;
      }
      platform::install(std::shared_ptr<LanguageRuntime>(
          std::make_shared<InProcessLanguageRuntime>(id, fromUtf8(code))));
    } else {
      file = arg;
    }
  }
  std::ifstream opened;
  if (!file.empty() && file != "-") {
    opened.open(file);
    if (!opened) {
      std::cerr << "traverse: cannot read " << file << '\n';
      return 2;
    }
  }
  std::istream& in = opened.is_open() ? opened : std::cin;

  const auto mix = clsMix::global();  // this thread's instance
  const std::vector<Station> stations = readStations(in, *mix);
  Double total = 0;
  for (std::size_t i = 0; i + 1 < stations.size(); ++i) {
    const Station& a = stations[i];
    const Station& b = stations[i + 1];
    Variant rad, dist, degrees;
    mix->fGetAngle_Dist(a.y, a.x, b.y, b.x, KOORDSYS_GEOD, &rad, &dist, &degrees);
    if (dist.isEmpty()) {
      std::cout << a.number << " -> " << b.number << "  same point\n";
      continue;
    }
    total += dist.toDouble();
    char length[32];
    std::snprintf(length, sizeof length, "%.3f", dist.toDouble());
    std::cout << a.number << " -> " << b.number << "  " << length << " m  "
              << toUtf8(degrees.toText()) << "  " << toUtf8(mix->fvRad400(rad.toDouble(), true))
              << '\n';
  }
  char length[32];
  std::snprintf(length, sizeof length, "%.3f", total);
  std::cout << "total " << length << " m over " << stations.size() << " stations\n";
  return 0;
}
