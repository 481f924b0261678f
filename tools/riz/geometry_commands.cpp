// riz bearing, polar, arc, isect, orto, proj, circles: survey computations for
// scripts. Each takes its numbers as arguments, or "-" to read one set of
// whitespace-separated numbers a line from stdin (a whole traverse file at once).
// Numbers print as the shortest text that reads back as the same Double, unless
// --digits asks for fewer significant digits.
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
  std::string system = "geod";
  bool gon = false;
  bool deg = false;
  bool dot = false;
};

using Compute =
    std::function<Outcome(const clsMix&, const std::vector<Double>&, const GeometryOptions&)>;

std::string number(Double x, int digits) {
  char buffer[64];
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
  if (words.size() != arity) {
    return {{},
            "expected " + std::to_string(arity) + " numbers, got " + std::to_string(words.size())};
  }
  std::vector<Double> values;
  for (const auto& w : words) {
    const auto v = parseNumber(w);
    if (!v) return {{}, "not a finite number: " + w};
    values.push_back(*v);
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

CLI::App* addGeometry(CLI::App& app, int& exitCode, const std::string& name,
                      const std::string& help, const std::string& operands, std::size_t arity,
                      std::shared_ptr<GeometryOptions> o, Compute compute) {
  auto* cmd = app.add_subcommand(name, help);
  cmd->add_option("NUMBERS", o->values, operands + ", or - to read them a line at a time")
      ->required();
  cmd->add_option("--digits", o->digits, "significant digits (default: all that round-trip)")
      ->check(CLI::Range(1, 17));
  cmd->callback([=, &exitCode] { exitCode = run(name, *o, arity, compute); });
  return cmd;
}

}  // namespace

void addGeometryCommands(CLI::App& app, int& exitCode) {
  {
    auto o = std::make_shared<GeometryOptions>();
    auto* cmd = addGeometry(
        app, exitCode, "bearing", "Bearing, distance and angle text from a start to a destination",
        "YS XS YD XD", 4, o,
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
          return {number(theta, o.digits) + " " + number(dist.toDouble(), o.digits) + " " +
                      toUtf8(text.toText()),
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
        app, exitCode, "polar", "The point reached from Y X by a bearing and a distance",
        "Y X BEARING DIST", 4, o,
        [](const clsMix& mix, const std::vector<Double>& v, const GeometryOptions& o) -> Outcome {
          const Double rad = o.gon ? mix.f400Rad(v[2]) : o.deg ? mix.fFokRad(v[2]) : v[2];
          Double y = 0;
          Double x = 0;
          mix.fPolarPt(v[0], v[1], rad, v[3], y, x);
          return {number(y, o.digits) + " " + number(x, o.digits), ""};
        });
    auto* gon = cmd->add_flag("--gon", o->gon, "the bearing is in gon");
    cmd->add_flag("--deg", o->deg, "the bearing is in degrees")->excludes(gon);
  }
  addGeometry(
      app, exitCode, "arc", "Centre and radius of the circle through three points",
      "X1 Y1 X2 Y2 X3 Y3", 6, std::make_shared<GeometryOptions>(),
      [](const clsMix& mix, const std::vector<Double>& v, const GeometryOptions& o) -> Outcome {
        Double xc = 0, yc = 0, r = 0;
        if (!mix.fCalcArcCenter(v[0], v[1], v[2], v[3], v[4], v[5], xc, yc, r)) {
          return {"", "the points are collinear or two coincide: no circle"};
        }
        return {number(xc, o.digits) + " " + number(yc, o.digits) + " " + number(r, o.digits), ""};
      });
  addGeometry(
      app, exitCode, "isect", "Intersection of the lines 1-2 and 3-4", "X1 Y1 X2 Y2 X3 Y3 X4 Y4", 8,
      std::make_shared<GeometryOptions>(),
      [](const clsMix& mix, const std::vector<Double>& v, const GeometryOptions& o) -> Outcome {
        Double x = 0, y = 0;
        if (!mix.fIsect(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], x, y)) {
          return {"", "the lines are parallel or a point pair coincides: no intersection"};
        }
        return {number(x, o.digits) + " " + number(y, o.digits), ""};
      });
  addGeometry(
      app, exitCode, "orto", "The point at a chainage and offset along the line 1 -> 2",
      "X1 Y1 X2 Y2 ABC ORD", 6, std::make_shared<GeometryOptions>(),
      [](const clsMix& mix, const std::vector<Double>& v, const GeometryOptions& o) -> Outcome {
        Double x = 0, y = 0;
        mix.fOrto(v[0], v[1], v[2], v[3], v[4], v[5], x, y);
        return {number(x, o.digits) + " " + number(y, o.digits), ""};
      });
  addGeometry(
      app, exitCode, "proj",
      "Foot, chainage, offset and on-segment flag of a point on the line Beg -> End",
      "XB YB XE YE X Y", 6, std::make_shared<GeometryOptions>(),
      [](const clsMix& mix, const std::vector<Double>& v, const GeometryOptions& o) -> Outcome {
        Double x = 0, y = 0, abc = 0, ord = 0;
        Boolean on = false;
        mix.fProj(v[0], v[1], v[2], v[3], v[4], v[5], x, y, abc, ord, &on);
        return {number(x, o.digits) + " " + number(y, o.digits) + " " + number(abc, o.digits) +
                    " " + number(ord, o.digits) + (on ? " on" : " off"),
                ""};
      });
  addGeometry(
      app, exitCode, "circles", "Meeting point of two circles, on the left of centre 1 -> centre 2",
      "XS YS XD YD D0 D1", 6, std::make_shared<GeometryOptions>(),
      [](const clsMix& mix, const std::vector<Double>& v, const GeometryOptions& o) -> Outcome {
        Double x = 0, y = 0;
        if (!mix.fIsect_ar(v[0], v[1], v[2], v[3], v[4], v[5], x, y)) {
          return {"", "the circles do not meet"};
        }
        return {number(x, o.digits) + " " + number(y, o.digits), ""};
      });
}

}  // namespace riz
