// riz angle: an angle in the forms hosts print it in.
#include <iostream>
#include <memory>
#include <string>

#include "ra_riz/frame/cls_mix.h"
#include "ra_riz/platform/error.h"
#include "ra_riz/platform/services.h"
#include "ra_riz/platform/utf.h"
#include "tools/riz/commands.h"

namespace riz {
namespace {

using namespace ra_riz;

struct AngleOptions {
  std::string value;
  std::string from = "rad";
  bool dms = false;
  bool gon = false;
  bool packed = false;
  bool all = false;
  bool dot = false;
};

// The user's notation first, then the point, so "1.5" works under any locale.
std::optional<Double> readNumber(const std::string& text) {
  const String wide = fromUtf8(text);
  if (auto v = platform::userLocale()->textToDouble(wide)) return v;
  return FixedLocale(u'.', 0).textToDouble(wide);
}

std::string split(const clsMix& mix, Double rad, bool gon) {
  Integer fok = 0;
  Integer perc = 0;
  Double mp = 0;
  mix.fAngle_radian2fok_perc_mp(rad, fok, perc, mp, gon);
  return std::to_string(fok) + " " + std::to_string(perc) + " " + toUtf8(mix.fPrintDouble(mp, 2));
}

// One input value: its lines, or an error for this value alone.
std::string render(const clsMix& mix, const AngleOptions& o, Double value) {
  const Double rad = o.from == "deg"   ? mix.fFokRad(value)
                     : o.from == "gon" ? mix.f400Rad(value)
                                       : value;
  const int forms = o.dms + o.gon + o.packed;
  if (forms == 1 && !o.all) {
    if (o.dms) return toUtf8(mix.fvRadFok(rad, true).toText());
    if (o.gon) return toUtf8(mix.fvRad400(rad, true));
    return toUtf8(mix.fvRadFok(rad, false).toText());
  }
  const bool every = o.all || forms == 0;
  std::string out;
  auto line = [&out](const char* label, const std::string& text) {
    if (!out.empty()) out += '\n';
    out += label + text;
  };
  if (every || o.dms) line("dms         ", toUtf8(mix.fvRadFok(rad, true).toText()));
  if (every || o.gon) line("gon         ", toUtf8(mix.fvRad400(rad, true)));
  if (every || o.packed) line("packed      ", toUtf8(mix.fvRadFok(rad, false).toText()));
  if (every) {
    line("gon decimal ", toUtf8(mix.fvRad400(rad, false)));
    line("split deg   ", split(mix, rad, false));
    line("split gon   ", split(mix, rad, true));
  }
  return out;
}

int run(const AngleOptions& o) {
  if (o.dot) platform::install(std::shared_ptr<UserLocale>(std::make_shared<FixedLocale>(u'.', 0)));
  const auto mix = clsMix::create();
  auto one = [&](const std::string& text) {
    const auto value = readNumber(text);
    if (!value) {
      std::cerr << "riz angle: not a number: " << text << '\n';
      return false;
    }
    try {
      std::cout << render(*mix, o, *value) << '\n';
      return true;
    } catch (const Error& e) {
      std::cerr << "riz angle: " << text << ": " << e.what() << '\n';
      return false;
    }
  };
  if (o.value != "-") return one(o.value) ? 0 : 1;
  bool allOk = true;
  std::size_t lineNumber = 0;
  for (std::string line; std::getline(std::cin, line);) {
    ++lineNumber;
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    line.erase(0, line.find_first_not_of(" \t"));
    line.erase(line.find_last_not_of(" \t\r") + 1);
    allOk = one(line) && allOk;
  }
  if (inputFailed(std::cin, "angle", lineNumber)) return 1;
  return allOk ? 0 : 1;
}

}  // namespace

void addAngleCommand(CLI::App& app, int& exitCode) {
  auto o = std::make_shared<AngleOptions>();
  auto* cmd = app.add_subcommand("angle", "Print an angle as degree, gon and packed text");
  cmd->add_option("VALUE", o->value, "the angle, or - to read one value a line from stdin")
      ->required();
  cmd->add_option("--from", o->from, "unit of the value: rad (default), deg or gon")
      ->check(CLI::IsMember({"rad", "deg", "gon"}));
  cmd->add_flag("--dms", o->dms, "degrees, minutes, seconds: 57° 17' 44.81\"");
  cmd->add_flag("--gon", o->gon, "gon, centigon, centi-centigon: 63g 66c 19.77cc");
  cmd->add_flag("--packed", o->packed, "packed degrees: 57.174481");
  cmd->add_flag("--all", o->all, "every form, labelled (the default)");
  cmd->add_flag("--dot", o->dot, "print with a decimal point whatever the locale");
  cmd->callback([o, &exitCode] { exitCode = run(*o); });
}

}  // namespace riz
