// riz bearing, polar, arc, isect, orto, proj, circles: survey computations for
// scripts. Each takes its numbers as arguments, or "-" to read one set of
// whitespace-separated numbers a line from stdin (a whole traverse file at once).
// Numbers print as the shortest text that reads back as the same Double, unless
// --digits asks for fewer significant digits or --decimals for fixed decimals.
// Every command takes and prints east before north: E is the survey Y and the
// mathematical x, N the survey X and the mathematical y.
#include <charconv>
#include <cmath>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/model/error.h"
#include "ra_riz/model/utf.h"
#include "ra_riz/services/services.h"
#include "tools/riz/commands.h"
#include "tools/riz/streams.h"

namespace riz {
namespace {

using namespace ra_riz;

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

// Appends the result line for one set of numbers to `line`, or returns the reason
// there is none.
using Compute = std::function<std::string(const clsMix&, const std::vector<Double>&,
                                          const GeometryOptions&, std::string& line)>;

void appendNumber(std::string& line, Double x, int digits, int decimals) {
  // to_chars prints as printf's %.*f and %.*g do, without the locale and the
  // format string to read each time.
  char buffer[400];
  const auto format = decimals >= 0 ? std::chars_format::fixed : std::chars_format::general;
  const int precision = decimals >= 0 ? decimals : digits;
  const auto [end, ec] = precision > 0 || decimals == 0
                             ? std::to_chars(buffer, buffer + sizeof buffer, x, format, precision)
                             : std::to_chars(buffer, buffer + sizeof buffer, x);
  std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
  // -0.000 is 0 to the user.
  if (decimals >= 0 && text[0] == '-' && text.find_first_not_of("-0.") == std::string_view::npos) {
    text.remove_prefix(1);
  }
  line += text;
}

// The numbers, a blank between them.
void put(std::string& line, const GeometryOptions& o, std::initializer_list<Double> numbers) {
  const char* blank = "";
  for (const Double x : numbers) {
    line += blank;
    blank = " ";
    appendNumber(line, x, o.digits, o.decimals);
  }
}

std::optional<Double> parseNumber(std::string_view text) {
  Double value = 0;
  const char* first = text.data();
  if (!text.empty() && text[0] == '+') ++first;
  const auto [end, ec] = std::from_chars(first, text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  // nan and inf read as numbers but measure nothing: every result would be nan.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// The words of a line, split at blanks as a shell's read does.
void splitWords(std::string_view line, std::vector<std::string_view>& words) {
  words.clear();
  const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  for (std::size_t i = 0; i < line.size();) {
    while (i < line.size() && blank(line[i])) ++i;
    const std::size_t begin = i;
    while (i < line.size() && !blank(line[i])) ++i;
    if (i > begin) words.push_back(line.substr(begin, i - begin));
  }
}

// One set of numbers through the computation: its result appended to `line`, or
// the reason there is none.
std::string runOne(const clsMix& mix, const Compute& compute, const GeometryOptions& o,
                   const std::vector<std::string_view>& words, std::size_t arity,
                   std::vector<Double>& values, std::string& line) {
  values.assign(arity, 0.0);
  std::string_view numbers[8];
  std::size_t count = words.size();
  if (!o.from.empty() && words.size() >= arity) {
    // The bearing is angle text, blanks and all: every word between E N and DIST.
    std::string bearing;
    for (std::size_t i = 2; i + 1 < words.size(); ++i) {
      if (i > 2) bearing += ' ';
      bearing += words[i];
    }
    std::string why;
    const auto rad = readAngleText(mix, o.from, o.floored, bearing, why);
    if (!rad) return why + ": " + bearing;
    numbers[0] = words[0];
    numbers[1] = words[1];
    numbers[3] = words.back();
    count = 4;
    values[2] = *rad;
  } else if (count == arity) {
    std::copy(words.begin(), words.end(), numbers);
  }
  if (count != arity) {
    return "expected " + std::to_string(arity) + " numbers, got " + std::to_string(words.size());
  }
  for (std::size_t i = 0; i < arity; ++i) {
    if (!o.from.empty() && i == 2) continue;
    const auto v = parseNumber(numbers[i]);
    if (!v) return "not a finite number: " + std::string(numbers[i]);
    values[i] = *v;
  }
  try {
    return compute(mix, values, o, line);
  } catch (const Error& e) {
    return e.what();
  }
}

// In a batch every input line gets exactly one output line, so that line N of the
// output answers line N of the input: the result, an "ERROR: " line for a set that
// has none, or the blank or comment line itself.
int run(const std::string& name, const GeometryOptions& o, std::size_t arity,
        const Compute& compute) {
  if (o.dot) platform::install(std::shared_ptr<UserLocale>(std::make_shared<FixedLocale>(u'.', 0)));
  const auto mix = clsMix::create();
  std::vector<Double> values;
  std::string out;
  if (!(o.values.size() == 1 && o.values[0] == "-")) {
    const std::vector<std::string_view> words(o.values.begin(), o.values.end());
    const std::string failure = runOne(*mix, compute, o, words, arity, values, out);
    if (failure.empty()) {
      std::cout << out << '\n';
      return 0;
    }
    std::cerr << "riz " << name << ": " << failure << '\n';
    return 1;
  }
  bool allOk = true;
  LineInput input;
  Output output("");
  std::vector<std::string_view> words;
  for (std::string_view line; input.next(line);) {
    splitWords(line, words);
    out.clear();
    if (words.empty() || words[0][0] == '#') {
      out = line;
    } else if (const std::string failure = runOne(*mix, compute, o, words, arity, values, out);
               !failure.empty()) {
      out = "ERROR: " + failure;
      allOk = false;
    }
    out += '\n';
    if (!output.write(out)) return 1;
  }
  if (inputFailed(input, name)) return 1;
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
                      const std::shared_ptr<GeometryOptions>& o, const Compute& compute) {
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
        [](const clsMix& mix, const std::vector<Double>& v, const GeometryOptions& o,
           std::string& line) -> std::string {
          const auto system = o.system == "mat"      ? KOORDSYS_MAT
                              : o.system == "screen" ? KOORDSYS_SCREEN
                                                     : KOORDSYS_GEOD;
          Variant rad;
          Variant dist;
          mix.fGetAngle_Dist(v[0], v[1], v[2], v[3], system, &rad, &dist);
          if (rad.isEmpty()) return "start and destination coincide: no bearing";
          const Double theta = rad.toDouble();
          const Variant text = mix.fvRadToAngleSystem(theta, true, o.gon ? 1 : 0);
          put(line, o, {theta, dist.toDouble()});
          line += ' ';
          line += toUtf8(text.toText());
          return {};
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
        [](const clsMix& mix, const std::vector<Double>& v, const GeometryOptions& o,
           std::string& line) -> std::string {
          const Double rad = !o.from.empty() ? v[2]
                             : o.gon         ? mix.f400Rad(v[2])
                             : o.deg         ? mix.fFokRad(v[2])
                                             : v[2];
          Double y = 0;
          Double x = 0;
          mix.fPolarPt(v[0], v[1], rad, v[3], y, x);
          put(line, o, {y, x});
          return {};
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
  addGeometry(app, exitCode, "arc", "Centre (E N) and radius of the circle through three points",
              "E1 N1 E2 N2 E3 N3", 6, std::make_shared<GeometryOptions>(),
              [](const clsMix& mix, const std::vector<Double>& v, const GeometryOptions& o,
                 std::string& line) -> std::string {
                Double xc = 0, yc = 0, r = 0;
                if (!mix.fCalcArcCenter(v[0], v[1], v[2], v[3], v[4], v[5], xc, yc, r)) {
                  return "the points are collinear or two coincide: no circle";
                }
                put(line, o, {xc, yc, r});
                return {};
              });
  addGeometry(app, exitCode, "isect", "Intersection (E N) of the lines 1-2 and 3-4",
              "E1 N1 E2 N2 E3 N3 E4 N4", 8, std::make_shared<GeometryOptions>(),
              [](const clsMix& mix, const std::vector<Double>& v, const GeometryOptions& o,
                 std::string& line) -> std::string {
                Double x = 0, y = 0;
                if (!mix.fIsect(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], x, y)) {
                  return "the lines are parallel or a point pair coincides: no intersection";
                }
                put(line, o, {x, y});
                return {};
              });
  addGeometry(app, exitCode, "orto",
              "The point (E N) at a chainage and offset along the line 1 -> 2",
              "E1 N1 E2 N2 CHAINAGE OFFSET (offset to the left positive)", 6,
              std::make_shared<GeometryOptions>(),
              [](const clsMix& mix, const std::vector<Double>& v, const GeometryOptions& o,
                 std::string& line) -> std::string {
                Double x = 0, y = 0;
                mix.fOrto(v[0], v[1], v[2], v[3], v[4], v[5], x, y);
                put(line, o, {x, y});
                return {};
              });
  addGeometry(app, exitCode, "proj",
              "Foot (E N), chainage, offset and on-segment flag of a point on the line Beg -> End",
              "E_BEG N_BEG E_END N_END E N", 6, std::make_shared<GeometryOptions>(),
              [](const clsMix& mix, const std::vector<Double>& v, const GeometryOptions& o,
                 std::string& line) -> std::string {
                Double x = 0, y = 0, abc = 0, ord = 0;
                Boolean on = false;
                mix.fProj(v[0], v[1], v[2], v[3], v[4], v[5], x, y, abc, ord, &on);
                put(line, o, {x, y, abc, ord});
                line += on ? " on" : " off";
                return {};
              });
  addGeometry(app, exitCode, "circles",
              "Meeting point (E N) of two circles, on the left of centre 1 -> centre 2",
              "E1 N1 E2 N2 R1 R2 (centres east first, then the radii)", 6,
              std::make_shared<GeometryOptions>(),
              [](const clsMix& mix, const std::vector<Double>& v, const GeometryOptions& o,
                 std::string& line) -> std::string {
                Double x = 0, y = 0;
                if (!mix.fIsect_ar(v[0], v[1], v[2], v[3], v[4], v[5], x, y)) {
                  return "the circles do not meet";
                }
                put(line, o, {x, y});
                return {};
              });
}

}  // namespace riz
