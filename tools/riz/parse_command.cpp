// riz parse: validates a typed value exactly as a host's input field would.
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/model/utf.h"
#include "ra_riz/services/services.h"
#include "ra_riz/text/number_parse.h"
#include "tools/riz/commands.h"

namespace riz {
namespace {

using namespace ra_riz;

// Options bound by CLI11; min and max stay text because how they are read depends on KIND.
struct ParseOptions {
  std::string kind;
  std::string text;
  std::optional<std::string> min;
  std::optional<std::string> max;
  std::string lang;
  int decimals = text::kAnyDecimals;
  bool show = false;
};

// A limit from the command line: a Long, else any number, with "." as decimal point.
Variant limitVariant(const std::string& text) {
  const FixedLocale dot(u'.', 0);
  const String wide = fromUtf8(text);
  // Kept as a Long only when the Double reading of the same text equals it; any other text falls
  // to textToDecimal, and text that neither reads is a usage error.
  if (auto l = dot.textToLong(wide); l && dot.textToDouble(wide) == static_cast<Double>(*l)) {
    return *l;
  }
  if (auto d = dot.textToDecimal(wide)) return *d;
  throw CLI::ValidationError("--min/--max", "not a number: " + text);
}

// Without the option the limit is 0, so with neither option both are 0, which the --min help calls
// no range check.
Double doubleLimit(const std::optional<std::string>& text) {
  if (!text) return 0;
  const FixedLocale dot(u'.', 0);
  if (auto d = dot.textToDouble(fromUtf8(*text))) return *d;
  throw CLI::ValidationError("--min/--max", "not a number: " + *text);
}

// fallback stands for an absent option; a limit that reads only as a decimal, such as 2.5, is
// refused as not a Long.
Long longLimit(const std::optional<std::string>& text, Long fallback) {
  if (!text) return fallback;
  const Variant v = limitVariant(*text);
  if (const Long* l = v.getIf<Long>()) return *l;
  throw CLI::ValidationError("--min/--max", "not a Long: " + *text);
}

// Returns 0 when the text is valid and 1 when it is not; a bad option is thrown as
// CLI::ValidationError, which main turns into status 2.
int run(const ParseOptions& o) {
  if (!o.lang.empty()) {
    // languageIdForCode answers 0 for a code it does not know, and that code is refused.
    const Long id = languageIdForCode(o.lang);
    if (id == 0) throw CLI::ValidationError("--lang", "use hu, en, vi, sr or ro");
    // Installed before the mix is created and before any message is built.
    platform::install(std::shared_ptr<LanguageRuntime>(
        std::make_shared<InProcessLanguageRuntime>(id, fromUtf8(o.lang))));
  }
  const auto mix = clsMix::create();
  const String text = fromUtf8(o.text);

  std::optional<Integer> failure;
  String value;
  String minText;
  String maxText;
  if (o.kind == "longlong") {
    // Absent limits default to 0 and 1e20; lo and hi stay Variants so their own text goes into the
    // message.
    const Variant lo = o.min ? limitVariant(*o.min) : Variant(Integer{0});
    const Variant hi = o.max ? limitVariant(*o.max) : Variant(Double{1e20});
    value = text;
    failure = text::parseLongLong(value, lo, hi);
    minText = lo.toText();
    maxText = hi.toText();
  } else if (o.kind == "double") {
    // Typed in the user's locale, as a host field reads it; the limits on the command
    // line take a point.
    const Double lo = doubleLimit(o.min);
    const Double hi = doubleLimit(o.max);
    const auto decimals = static_cast<Integer>(o.decimals);  // -1 or the option's 0 to 99
    const auto parsed = text::parseDouble(text, lo, hi, decimals);
    failure = parsed.failure;
    // Printed back in the user's locale, as the field would show it.
    value = platform::userLocale()->numberToText(parsed.value);
    minText = text::doubleLimitText(lo, decimals);
    maxText = text::doubleLimitText(hi, decimals);
  } else {
    // A byte field is a Byte parameter of a host: 0 to 255 unless narrowed.
    const bool byte = o.kind == "byte";
    const Long lo = longLimit(o.min, 0);
    // For long and code an absent max is 0, equal to the default min.
    const Long hi = longLimit(o.max, byte ? 255 : 0);
    const auto parsed = text::parseLong(text, lo, hi);
    failure = parsed.failure;
    // The parsed value is printed, not the typed text.
    value = fromAscii(std::to_string(parsed.value));
    minText = fromAscii(std::to_string(lo));
    maxText = fromAscii(std::to_string(hi));
  }

  if (!failure) {
    std::cout << toUtf8(value) << '\n';
    return 0;
  }
  // A failure code with no message prints an empty text after the colon.
  const auto message = text::valueErrorMessage(*failure, minText, maxText);
  // std::endl flushes, so this line is out before any box --show writes to stderr.
  std::cout << "failure " << *failure << ": " << toUtf8(message.value_or(String())) << std::endl;
  if (o.show) {
    // The same path a host field takes, so the box (and the beep) look as they would there.
    if (o.kind == "longlong") {
      mix->fValueErrorText(*failure, text, minText, maxText);
    } else {
      platform::userInterface()->beep();
      mix->fValueErrorText(*failure, text, minText, maxText);
    }
  }
  return 1;
}

}  // namespace

void addParseCommand(CLI::App& app, int& exitCode) {
  // Shared so the bound options outlive this function until the callback runs during parsing.
  auto options = std::make_shared<ParseOptions>();
  auto* cmd = app.add_subcommand("parse", "Validate a typed number as a host input field does");
  cmd->add_option("KIND", options->kind, "long, code, byte, longlong or double")
      ->required()
      ->check(CLI::IsMember({"long", "code", "byte", "longlong", "double"}));
  cmd->add_option("TEXT", options->text, "the typed text")->required();
  // Taken as text and read in run, where KIND decides whether a limit is a Long, a Double or
  // either.
  cmd->add_option("--min", options->min, "smallest value allowed (equal limits: no range check)");
  cmd->add_option("--max", options->max, "largest value allowed");
  cmd->add_option("--decimals", options->decimals, "double: the decimals allowed (default: any)")
      ->check(CLI::Range(0, 99));
  cmd->add_option("--lang", options->lang, "message language: hu, en, vi, sr or ro");
  cmd->add_flag("--show", options->show, "also show the message box (on stderr)");
  cmd->callback([options, &exitCode] { exitCode = run(*options); });
}

}  // namespace riz
