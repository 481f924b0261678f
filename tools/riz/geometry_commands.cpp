// riz bearing, polar, arc, isect, orto, proj, circles: survey computations for
// scripts. Each takes its numbers as arguments, or "-" to read one set of
// whitespace-separated numbers a line from stdin (a whole traverse file at once).
// Numbers print as the shortest text that reads back as the same Double, unless
// --digits asks for fewer significant digits or --decimals for fixed decimals.
// Every command takes and prints east before north: E is the survey Y and the
// mathematical x, N the survey X and the mathematical y.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/model/error.h"
#include "ra_riz/model/utf.h"
#include "ra_riz/services/services.h"
#include "tools/riz/commands.h"

namespace riz {
namespace {

using namespace ra_riz;

// A result line, or the reason there is none for this input.
struct Outcome {
  std::string line;
  std::string failure;
};

struct GeometryOptions {
  std::vector<std::string> values;
  int digits = 0;
  int decimals = -1;
  std::string from;
  bool floored = false;
  std::string system = "geod";
  bool gon = false;
  bool deg = false;
  bool dot = false;
};

using Compute =
    std::function<Outcome(const clsMix&, const std::vector<Double>&, const GeometryOptions&)>;

std::string number(Double x, int digits, int decimals) {
  char buffer[400];
  if (decimals >= 0) {
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, x);
    std::string text = buffer;
    // -0.000 is 0 to the user.
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
  }
  if (digits > 0) {
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, x);
    return buffer;
  }
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x);
  return std::string(buffer, end);
}

std::optional<Double> parseNumber(const std::string& text) {
  Double value = 0;
  const char* first = text.data();
  if (!text.empty() && text[0] == '+') ++first;
  const auto [end, ec] = std::from_chars(first, text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  // nan and inf read as numbers but measure nothing: every result would be nan.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// One set of numbers through the computation: the result line, or the reason
// there is none.
Outcome runOne(const clsMix& mix, const Compute& compute, const GeometryOptions& o,
               const std::vector<std::string>& words, std::size_t arity) {
  std::vector<Double> values;
  std::vector<std::string> numbers = words;
  if (!o.from.empty() && words.size() >= arity) {
    // The bearing is angle text, blanks and all: every word between E N and DIST.
    std::string bearing;
    for (std::size_t i = 2; i + 1 < words.size(); ++i) bearing += (i > 2 ? " " : "") + words[i];
    std::string why;
    const auto rad = readAngleText(mix, o.from, o.floored, bearing, why);
    if (!rad) return {{}, why + ": " + bearing};
    numbers = {words[0], words[1], "0", words.back()};
    values.resize(3);
    values[2] = *rad;
  }
  if (numbers.size() != arity) {
    return {{},
            "expected " + std::to_string(arity) + " numbers, got " + std::to_string(words.size())};
  }
  values.resize(arity);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (!o.from.empty() && i == 2) continue;
    const auto v = parseNumber(numbers[i]);
    if (!v) return {{}, "not a finite number: " + numbers[i]};
    values[i] = *v;
  }
  try {
    Outcome outcome = compute(mix, values, o);
    if (!outcome.failure.empty()) outcome.line.clear();
    return outcome;
  } catch (const Error& e) {
    return {{}, e.what()};
  }
}

// In a batch every input line gets exactly one output line, so that line N of the
// output answers line N of the input: the result, an "ERROR: " line for a set that
// has none, or the blank or comment line itself.
int run(const std::string& name, const GeometryOptions& o, std::size_t arity,
        const Compute& compute) {
  if (o.dot) platform::install(std::shared_ptr<UserLocale>(std::make_shared<FixedLocale>(u'.', 0)));
  const auto mix = clsMix::create();
  if (!(o.values.size() == 1 && o.values[0] == "-")) {
    const Outcome outcome = runOne(*mix, compute, o, o.values, arity);
    if (outcome.failure.empty()) {
      std::cout << outcome.line << '\n';
      return 0;
    }
    std::cerr << "riz " << name << ": " << outcome.failure << '\n';
    return 1;
  }
  bool allOk = true;
  std::size_t lineNumber = 0;
  for (std::string line; std::getline(std::cin, line);) {
    ++lineNumber;
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    if (words.empty() || words[0][0] == '#') {
      std::cout << line << '\n';
      continue;
    }
    const Outcome outcome = runOne(*mix, compute, o, words, arity);
    if (outcome.failure.empty()) {
      std::cout << outcome.line << '\n';
    } else {
      std::cout << "ERROR: " << outcome.failure << '\n';
      allOk = false;
    }
  }
  if (inputFailed(std::cin, name, lineNumber)) return 1;
  return allOk ? 0 : 1;
}

// Said under every geometry command: which value is east and which is north.
constexpr const char* kAxes =
    "Coordinates go east first, then north, in every geometry command and its output:\n"
    "E is east, the survey Y and the mathematical x; N is north, the survey X and the\n"
    "mathematical y. (The library's survey members take Y before X, its construction\n"
    "members x before y: both are east first.) North first gives the mirror image,\n"
    "without a warning: circles then answers the other intersection.";

CLI::App* addGeometry(CLI::App& app, int& exitCode, const std::string& name,
                      const std::string& help, const std::string& operands, std::size_t arity,
                      std::shared_ptr<GeometryOptions> o, Compute compute) {
  auto* cmd = app.add_subcommand(name, help);
  cmd->add_option("NUMBERS", o->values, operands + ", or - to read them a line at a time")
      ->required();
  auto* digits =
      cmd->add_option("--digits", o->digits, "significant digits (default: all that round-trip)")
          ->check(CLI::Range(1, 17));
  cmd->add_option("--decimals", o->decimals,
                  "fixed decimals, 3 for millimetres (default: all that round-trip)")
      ->check(CLI::Range(0, 15))
      ->excludes(digits);
  cmd->footer(kAxes);
  cmd->callback([=, &exitCode] { exitCode = run(name, *o, arity, compute); });
  return cmd;
}

}  // namespace

void addGeometryCommands(CLI::App& app, int& exitCode) {
  {
    auto o = std::make_shared<GeometryOptions>();
    auto* cmd = addGeometry(
        app, exitCode, "bearing", "Bearing, distance and angle text from a start to a destination",
        "E1 N1 E2 N2 (start east, start north, destination east, destination north)", 4, o,
        [](const clsMix& mix, const std::vector<Double>& v, const GeometryOptions& o) -> Outcome {
          const auto system = o.system == "mat"      ? KOORDSYS_MAT
                              : o.system == "screen" ? KOORDSYS_SCREEN
                                                     : KOORDSYS_GEOD;
          Variant rad;
          Variant dist;
          mix.fGetAngle_Dist(v[0], v[1], v[2], v[3], system, &rad, &dist);
          if (rad.isEmpty()) return {"", "start and destination coincide: no bearing"};
          const Double theta = rad.toDouble();
          const Variant text = mix.fvRadToAngleSystem(theta, true, o.gon ? 1 : 0);
          return {number(theta, o.digits, o.decimals) + " " +
                      number(dist.toDouble(), o.digits, o.decimals) + " " + toUtf8(text.toText()),
                  ""};
        });
    cmd->add_option("--system", o->system, "geod (survey, default), mat or screen")
        ->check(CLI::IsMember({"geod", "mat", "screen"}));
    cmd->add_flag("--gon", o->gon, "angle text in gon instead of degrees");
    cmd->add_flag("--dot", o->dot, "angle text with a decimal point whatever the locale");
  }
  {
    auto o = std::make_shared<GeometryOptions>();
    auto* cmd = addGeometry(
        app, exitCode, "polar", "The point (E N) reached from E N by a bearing and a distance",
        "E N BEARING DIST (east, north; the bearing from north turning toward east)", 4, o,
        [](const clsMix& mix, const std::vector<Double>& v, const GeometryOptions& o) -> Outcome {
          const Double rad = !o.from.empty() ? v[2]
                             : o.gon         ? mix.f400Rad(v[2])
                             : o.deg         ? mix.fFokRad(v[2])
                                             : v[2];
          Double y = 0;
          Double x = 0;
          mix.fPolarPt(v[0], v[1], rad, v[3], y, x);
          return {number(y, o.digits, o.decimals) + " " + number(x, o.digits, o.decimals), ""};
        });
    auto* gon = cmd->add_flag("--gon", o->gon, "the bearing is in decimal gon");
    auto* deg = cmd->add_flag("--deg", o->deg, "the bearing is in decimal degrees")->excludes(gon);
    cmd->add_option("--from", o->from,
                    "the bearing is angle text: dms (36 52 11.63), gon-text (40g 96c 39.36cc) or "
                    "packed (36.521163); blanks may stand in it")
        ->check(CLI::IsMember({"dms", "gon-text", "packed"}))
        ->excludes(gon)
        ->excludes(deg);
    cmd->add_flag("--floored", o->floored, "read --from text as the library's floored degrees");
  }
  addGeometry(
      app, exitCode, "arc", "Centre (E N) and radius of the circle through three points",
      "E1 N1 E2 N2 E3 N3", 6, std::make_shared<GeometryOptions>(),
      [](const clsMix& mix, const std::vector<Double>& v, const GeometryOptions& o) -> Outcome {
        Double xc = 0, yc = 0, r = 0;
        if (!mix.fCalcArcCenter(v[0], v[1], v[2], v[3], v[4], v[5], xc, yc, r)) {
          return {"", "the points are collinear or two coincide: no circle"};
        }
        return {number(xc, o.digits, o.decimals) + " " + number(yc, o.digits, o.decimals) + " " +
                    number(r, o.digits, o.decimals),
                ""};
      });
  addGeometry(
      app, exitCode, "isect", "Intersection (E N) of the lines 1-2 and 3-4",
      "E1 N1 E2 N2 E3 N3 E4 N4", 8, std::make_shared<GeometryOptions>(),
      [](const clsMix& mix, const std::vector<Double>& v, const GeometryOptions& o) -> Outcome {
        Double x = 0, y = 0;
        if (!mix.fIsect(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], x, y)) {
          return {"", "the lines are parallel or a point pair coincides: no intersection"};
        }
        return {number(x, o.digits, o.decimals) + " " + number(y, o.digits, o.decimals), ""};
      });
  addGeometry(
      app, exitCode, "orto", "The point (E N) at a chainage and offset along the line 1 -> 2",
      "E1 N1 E2 N2 CHAINAGE OFFSET (offset to the left positive)", 6,
      std::make_shared<GeometryOptions>(),
      [](const clsMix& mix, const std::vector<Double>& v, const GeometryOptions& o) -> Outcome {
        Double x = 0, y = 0;
        mix.fOrto(v[0], v[1], v[2], v[3], v[4], v[5], x, y);
        return {number(x, o.digits, o.decimals) + " " + number(y, o.digits, o.decimals), ""};
      });
  addGeometry(
      app, exitCode, "proj",
      "Foot (E N), chainage, offset and on-segment flag of a point on the line Beg -> End",
      "E_BEG N_BEG E_END N_END E N", 6, std::make_shared<GeometryOptions>(),
      [](const clsMix& mix, const std::vector<Double>& v, const GeometryOptions& o) -> Outcome {
        Double x = 0, y = 0, abc = 0, ord = 0;
        Boolean on = false;
        mix.fProj(v[0], v[1], v[2], v[3], v[4], v[5], x, y, abc, ord, &on);
        return {number(x, o.digits, o.decimals) + " " + number(y, o.digits, o.decimals) + " " +
                    number(abc, o.digits, o.decimals) + " " + number(ord, o.digits, o.decimals) +
                    (on ? " on" : " off"),
                ""};
      });
  addGeometry(
      app, exitCode, "circles",
      "Meeting point (E N) of two circles, on the left of centre 1 -> centre 2",
      "E1 N1 E2 N2 R1 R2 (centres east first, then the radii)", 6,
      std::make_shared<GeometryOptions>(),
      [](const clsMix& mix, const std::vector<Double>& v, const GeometryOptions& o) -> Outcome {
        Double x = 0, y = 0;
        if (!mix.fIsect_ar(v[0], v[1], v[2], v[3], v[4], v[5], x, y)) {
          return {"", "the circles do not meet"};
        }
        return {number(x, o.digits, o.decimals) + " " + number(y, o.digits, o.decimals), ""};
      });
}

}  // namespace riz
