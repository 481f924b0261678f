// riz angle: an angle in the forms hosts print it in.
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/model/error.h"
#include "ra_riz/model/utf.h"
#include "ra_riz/services/services.h"
#include "tools/riz/commands.h"

namespace riz {
namespace {

using namespace ra_riz;

struct AngleOptions {
  std::string value;
  std::string from = "rad";
  bool floored = false;
  bool dms = false;
  bool gon = false;
  bool packed = false;
  bool all = false;
  bool dot = false;
};

// The user's notation first, then the point, so "1.5" works under any locale.
std::optional<Double> readNumber(const String& text) {
  if (auto v = platform::userLocale()->textToDouble(text)) return v;
  return FixedLocale(u'.', 0).textToDouble(text);
}

const char* failureText(Integer code) {
  namespace fail = geometry::angle_text_failure;
  switch (code) {
    case fail::kEmpty:
      return "empty";
    case fail::kMisplacedSign:
      return "a sign out of place";
    case fail::kRepeatedUnit:
      return "a unit sign given twice";
    case fail::kUnitOrder:
      return "unit signs out of order";
    case fail::kFractionNotLast:
      return "a fraction before the last part";
    case fail::kPartRange:
      return "minutes or seconds out of range";
    case fail::kNotFinite:
      return "not finite";
    default:
      return "not an angle";
  }
}

// The value in radians, or why it is not one.
std::optional<Double> readAngle(const clsMix& mix, const AngleOptions& o, const std::string& text,
                                std::string& why) {
  const String wide = fromUtf8(text);
  if (o.from == "dms" || o.from == "gon-text" || o.from == "packed") {
    const EAngleText kind = o.from == "dms" ? eatDms : o.from == "gon-text" ? eatGon : eatPacked;
    Double rad = 0;
    Integer failure = 0;
    if (mix.fbAngleFromText(wide, kind, rad, o.floored, &failure)) return rad;
    why = "not an angle (failure " + std::to_string(failure) + ": " + failureText(failure) + ")";
    return std::nullopt;
  }
  const auto value = readNumber(wide);
  if (!value) {
    why = "not a number";
    return std::nullopt;
  }
  return o.from == "deg" ? mix.fFokRad(*value) : o.from == "gon" ? mix.f400Rad(*value) : *value;
}

std::string split(const clsMix& mix, Double rad, bool gon) {
  Integer fok = 0;
  Integer perc = 0;
  Double mp = 0;
  mix.fAngle_radian2fok_perc_mp(rad, fok, perc, mp, gon);
  return std::to_string(fok) + " " + std::to_string(perc) + " " + toUtf8(mix.fPrintDouble(mp, 2));
}

// One input value: its lines, or an error for this value alone.
std::string render(const clsMix& mix, const AngleOptions& o, Double rad) {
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
  // The lines for one value, or the reason there are none.
  auto one = [&](const std::string& text, std::string& why) -> std::optional<std::string> {
    const auto rad = readAngle(*mix, o, text, why);
    if (!rad) {
      why += ": " + text;
      return std::nullopt;
    }
    try {
      return render(*mix, o, *rad);
    } catch (const Error& e) {
      why = text + ": " + e.what();
      return std::nullopt;
    }
  };
  if (o.value != "-") {
    std::string why;
    const auto lines = one(o.value, why);
    if (lines) std::cout << *lines << '\n';
    if (!lines) std::cerr << "riz angle: " << why << '\n';
    return lines ? 0 : 1;
  }
  // Output line N answers input line N (with one form chosen): blank and comment
  // lines come back as they are, a value without an answer as an ERROR line.
  bool allOk = true;
  std::size_t lineNumber = 0;
  for (std::string line; std::getline(std::cin, line);) {
    ++lineNumber;
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') {
      std::cout << line << '\n';
      continue;
    }
    line.erase(0, line.find_first_not_of(" \t"));
    line.erase(line.find_last_not_of(" \t\r") + 1);
    std::string why;
    const auto lines = one(line, why);
    std::cout << (lines ? *lines : "ERROR: " + why) << '\n';
    allOk = lines.has_value() && allOk;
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
  cmd->add_option("--from", o->from,
                  "form of VALUE: rad (default), deg, gon, or the text forms dms (57 17 44.81), "
                  "gon-text (63g 66c 19.77cc), packed (57.174481)")
      ->check(CLI::IsMember({"rad", "deg", "gon", "dms", "gon-text", "packed"}));
  cmd->add_flag("--floored", o->floored,
                "read a minus as --dms and --packed print it: -58° 42' 15.19\" is -57.29°");
  cmd->add_flag("--dms", o->dms, "degrees, minutes, seconds: 57° 17' 44.81\"");
  cmd->add_flag("--gon", o->gon, "gon, centigon, centi-centigon: 63g 66c 19.77cc");
  cmd->add_flag("--packed", o->packed, "packed degrees: 57.174481");
  cmd->add_flag("--all", o->all, "every form, labelled (the default)");
  cmd->add_flag("--dot", o->dot, "print with a decimal point whatever the locale");
  cmd->callback([o, &exitCode] { exitCode = run(*o); });
}

}  // namespace riz
