// riz angle: an angle in the forms hosts print it in.
#include <charconv>
#include <cmath>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/model/error.h"
#include "ra_riz/model/utf.h"
#include "ra_riz/services/services.h"
#include "tools/riz/commands.h"
#include "tools/riz/streams.h"

namespace riz {
namespace {

using namespace ra_riz;

// Implements the riz angle subcommand. VALUE is read as a number in radians, degrees or gon, or as
// degree, gon or packed angle text, and converted to radians; render then prints it in one or
// several forms. Negative values take one minus before the whole magnitude unless --floored hands
// signs to the library's floored text. addAngleCommand registers options into one shared
// AngleOptions, and its callback calls run. run answers a single value, or with "-" reads one
// value per stdin line, echoing blank and comment lines. readAngleText sits outside the unnamed
// namespace, so it has external linkage.
struct AngleOptions {
  std::string value;
  std::string from = "rad";
  bool floored = false;
  bool dms = false;
  bool gon = false;
  bool packed = false;
  bool rad = false;
  bool deg = false;
  int decimals = -1;
  bool all = false;
  bool dot = false;
};

// The user's notation first, then the point, so "1.5" works under any locale.
std::optional<Double> readNumber(const String& text) {
  if (auto v = platform::userLocale()->textToDouble(text)) return v;
  return FixedLocale(u'.', 0).textToDouble(text);
}

// Any code not listed here, 0 included, reads as "not an angle".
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

// Maps "dms" to eatDms and both "gon" and "gon-text" to eatGon; any other value, which in practice
// means "packed", maps to eatPacked.
EAngleText textKind(const std::string& from) {
  return from == "dms" ? eatDms : from == "gon-text" || from == "gon" ? eatGon : eatPacked;
}

}  // namespace

std::optional<Double> readAngleText(const clsMix& mix, const std::string& from, bool floored,
                                    const std::string& text, std::string& why) {
  const String wide = fromUtf8(text);
  Double rad = 0;
  Integer failure = 0;
  if (mix.fbAngleFromText(wide, textKind(from), rad, floored, &failure)) return rad;
  // The label is "degree" for dms, "packed" for packed, and "gon" otherwise, so gon-text and gon
  // both say "gon".
  why = std::string("not ") +
        (from == "dms"      ? "degree"
         : from == "packed" ? "packed"
                            : "gon") +
        " angle text (failure " + std::to_string(failure) + ": " + failureText(failure) + ")";
  return std::nullopt;
}

namespace {

// The value in radians, or why it is not one.
std::optional<Double> readAngle(const clsMix& mix, const AngleOptions& o, const std::string& text,
                                std::string& why) {
  // The text forms go straight to the library parser; only rad, deg and gon are tried as numbers
  // first.
  if (o.from == "dms" || o.from == "gon-text" || o.from == "packed") {
    return readAngleText(mix, o.from, o.floored, text, why);
  }
  const String wide = fromUtf8(text);
  auto value = readNumber(wide);
  // inf and NaN are treated as unreadable.
  if (value && !std::isfinite(*value)) value.reset();
  // The gon-text attempt's reason is discarded, so a failure reports "not a finite number" along
  // with the hints below.
  if (!value && o.from == "gon") {
    // Gon text with its units (100g 00c 00cc) reads as the text form does.
    std::string ignored;
    if (auto rad = readAngleText(mix, "gon-text", o.floored, text, ignored)) return rad;
  }
  if (!value) {
    why = "not a finite number";
    Double rad = 0;
    // Say which form would read it, rather than leave the user guessing.
    if (mix.fbAngleFromText(wide, eatDms, rad)) {
      why += " (degree text such as this reads with --from dms)";
    } else if (mix.fbAngleFromText(wide, eatGon, rad)) {
      why += " (gon text such as this reads with --from gon-text)";
    }
    return std::nullopt;
  }
  // deg goes through fFokRad and gon through f400Rad; rad is returned as it was read.
  return o.from == "deg" ? mix.fFokRad(*value) : o.from == "gon" ? mix.f400Rad(*value) : *value;
}

// A printed magnitude with the angle's sign before it; no sign before a text that
// rounded to zero.
std::string signed_(Double rad, const std::function<std::string(Double)>& print) {
  // Both the magnitude and zero are printed with the same printer. For example, -1e-12 rad prints
  // as zero, so it gets no minus.
  const std::string magnitude = print(std::fabs(rad));
  return rad < 0 && magnitude != print(0.0) ? "-" + magnitude : magnitude;
}

std::string split(const clsMix& mix, Double rad, bool gon) {
  Integer sign = 1;
  Integer fok = 0;
  Integer perc = 0;
  Double mp = 0;
  // Fills a separate sign, the whole degrees or gon, and the minutes or centigon. The gon flag
  // picks gon units.
  mix.fAngle_radian2sign_fok_perc_mp(rad, sign, fok, perc, mp, gon);
  return (sign < 0 ? "-" : "") + std::to_string(fok) + " " + std::to_string(perc) + " " +
         toUtf8(mix.fPrintDouble(mp, 2));
}

std::string decimal(const clsMix& mix, Double x, int decimals) {
  // A negative decimals value means not fixed: to_chars gives the shortest text that reads back to
  // the same double, so 1.0 prints as "1".
  if (decimals < 0) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x);
    return std::string(buffer, end);
  }
  std::string text = toUtf8(mix.fPrintDouble(x, static_cast<Byte>(decimals)));
  // -0.000 is 0 to the user.
  if (text.find_first_not_of("-0.,") == std::string::npos && text[0] == '-') text.erase(0, 1);
  return text;
}

// The forms: by default a minus before the whole angle (sign and magnitude, as
// people write and as riz reads it); --floored, the library's floored text.
std::string dmsText(const clsMix& mix, const AngleOptions& o, Double rad) {
  // --floored passes the signed radians straight to the library, so no minus is put in front.
  if (o.floored) return toUtf8(mix.fvRadFok(rad, true).toText());
  return signed_(rad, [&](Double r) { return toUtf8(mix.fvRadFok(r, true).toText()); });
}
std::string packedText(const clsMix& mix, const AngleOptions& o, Double rad) {
  if (o.floored) return toUtf8(mix.fvRadFok(rad, false).toText());
  return signed_(rad, [&](Double r) { return toUtf8(mix.fvRadFok(r, false).toText()); });
}
std::string gonText(const clsMix& mix, Double rad) {
  return signed_(rad, [&](Double r) { return toUtf8(mix.fvRad400(r, true)); });
}
std::string gonDecimal(const clsMix& mix, Double rad) {
  return signed_(rad, [&](Double r) { return toUtf8(mix.fvRad400(r, false)); });
}

// One input value: its lines, or an error for this value alone.
std::string render(const clsMix& mix, const AngleOptions& o, Double rad) {
  // Counts the chosen form flags. Exactly one flag without --all prints the bare text with no
  // label, which keeps stdin output at one line per input line.
  const int forms = o.dms + o.gon + o.packed + o.rad + o.deg;
  if (forms == 1 && !o.all) {
    if (o.dms) return dmsText(mix, o, rad);
    if (o.gon) return gonText(mix, rad);
    if (o.rad) return decimal(mix, rad, o.decimals);
    if (o.deg) return decimal(mix, mix.fRadFok(rad), o.decimals);
    return packedText(mix, o, rad);
  }
  // With no flags, every form is printed, as with --all; the extra gon decimal and split lines
  // appear only in that case.
  const bool every = o.all || forms == 0;
  std::string out;
  auto line = [&out](const char* label, const std::string& text) {
    if (!out.empty()) out += '\n';
    out += label + text;
  };
  if (every || o.dms) line("dms         ", dmsText(mix, o, rad));
  if (every || o.gon) line("gon         ", gonText(mix, rad));
  if (every || o.packed) line("packed      ", packedText(mix, o, rad));
  if (every) {
    line("gon decimal ", gonDecimal(mix, rad));
    line("split deg   ", split(mix, rad, false));
    line("split gon   ", split(mix, rad, true));
  }
  if (every || o.rad) line("rad         ", decimal(mix, rad, o.decimals));
  if (every || o.deg) line("deg         ", decimal(mix, mix.fRadFok(rad), o.decimals));
  return out;
}

int run(const AngleOptions& o) {
  // Installed before anything reads or prints, so readNumber's first attempt also uses the point.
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
  // A single value prints to stdout on success or to stderr on failure, and the exit code is 1 on
  // failure.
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
  LineInput input;
  Output output("");
  std::string out;
  for (std::string_view view; input.next(view);) {
    const auto first = view.find_first_not_of(" \t\r");
    // Lines that are empty, all whitespace or start with '#' after indentation are echoed
    // unchanged.
    if (first == std::string_view::npos || view[first] == '#') {
      out = view;
    } else {
      // Cannot be npos, because the blank case was handled above. Trailing \r is trimmed as well,
      // so CRLF input reads the same as LF input.
      view.remove_prefix(view.find_first_not_of(" \t"));
      view.remove_suffix(view.size() - (view.find_last_not_of(" \t\r") + 1));
      const std::string line(view);
      std::string why;
      auto lines = one(line, why);
      out = lines ? std::move(*lines) : "ERROR: " + why;
      // Once any line fails, allOk stays false, but later lines are still answered.
      allOk = lines.has_value() && allOk;
    }
    out += '\n';
    // A failed write ends at once with 1; the remaining input is not read.
    if (!output.write(out)) return 1;
  }
  // A read error on stdin exits with 1 even if every answered line succeeded.
  if (inputFailed(input, "angle")) return 1;
  return allOk ? 0 : 1;
}

}  // namespace

void addAngleCommand(CLI::App& app, int& exitCode) {
  // Shared so that the callback keeps the options alive after this returns. CLI11 writes parsed
  // values into these fields before the callback runs.
  auto o = std::make_shared<AngleOptions>();
  auto* cmd = app.add_subcommand("angle", "Print an angle as degree, gon and packed text");
  cmd->add_option("VALUE", o->value, "the angle, or - to read one value a line from stdin")
      ->required();
  cmd->add_option("--from", o->from,
                  "form of VALUE: rad (default), deg (decimal degrees), gon (decimal gon, or gon "
                  "text with its units), or the text forms dms (57 17 44.81, -0 0 12), gon-text "
                  "(63g 66c 19.77cc), packed (57.174481)")
      ->check(CLI::IsMember({"rad", "deg", "gon", "dms", "gon-text", "packed"}));
  cmd->add_flag("--floored", o->floored,
                "the library's floored degrees, read and printed: -58° 42' 15.19\" is -57° 17' "
                "44.81\" (without it, a minus negates the whole angle both ways)");
  cmd->add_flag("--dms", o->dms, "degrees, minutes, seconds: 57° 17' 44.81\"");
  cmd->add_flag("--gon", o->gon, "gon, centigon, centi-centigon: 63g 66c 19.77cc");
  cmd->add_flag("--packed", o->packed, "packed degrees: 57.174481");
  cmd->add_flag("--rad", o->rad, "radians: 1");
  cmd->add_flag("--deg", o->deg, "decimal degrees: 57.29577951308232");
  cmd->add_option("--decimals", o->decimals, "fixed decimals for --rad and --deg")
      ->check(CLI::Range(0, 15));
  cmd->add_flag("--all", o->all, "every form, labelled (the default)");
  cmd->add_flag("--dot", o->dot, "print with a decimal point whatever the locale");
  cmd->footer(
      "Negative angles: riz prints and reads a minus before the whole angle, as people\n"
      "write it: -0° 00' 12.00\" is twelve seconds below zero, and every line riz prints\n"
      "reads back with the matching --from. --floored switches both ways to the library's\n"
      "floored text (fvRadFok), where the whole degrees are floored and the minutes and\n"
      "seconds add to them: -1° 59' 48.00\" is the same twelve seconds below zero.");
  // exitCode is captured by reference, so the caller's variable must outlive parsing.
  cmd->callback([o, &exitCode] { exitCode = run(*o); });
}

}  // namespace riz
