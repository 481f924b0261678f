// riz settings: the per-user store as the library sees it, to inspect or repair
// what an application saved.
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "ra_riz/classes/cls_component.h"
#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/model/error.h"
#include "ra_riz/model/utf.h"
#include "ra_riz/services/services.h"
#include "tools/riz/commands.h"

namespace riz {
namespace {

using namespace ra_riz;

// key and value are optional because which ones an action needs is checked in run.
struct SettingsOptions {
  std::string action;
  std::string app;
  std::optional<std::string> key;
  std::optional<std::string> value;
};

// Only these exact lowercase words are read; True or 1 are refused.
std::optional<bool> readFlag(const std::string& text) {
  if (text == "true" || text == "-1" || text == "yes" || text == "on") return true;
  if (text == "false" || text == "0" || text == "no" || text == "off") return false;
  return std::nullopt;
}

int run(const SettingsOptions& o) {
  const bool needsKey = o.action != "list";
  // A prefix test: set, set-number and set-bool need a value, while get and list must not have
  // one.
  const bool needsValue = o.action.rfind("set", 0) == 0;
  // Thrown as usage errors, which main reports with status 2.
  if (needsKey && !o.key) throw CLI::ValidationError("KEY", "this action needs a key");
  if (needsValue && !o.value) throw CLI::ValidationError("VALUE", "this action needs a value");
  if (!needsValue && o.value) throw CLI::ValidationError("VALUE", "this action takes no value");

  // The title is set before the mix exists and before any store call, naming the application whose
  // values are used.
  clsComponent::create()->sAppTitle(fromUtf8(o.app));
  const auto mix = clsMix::create();
  // list takes no key, so it gets an empty String.
  const String key = o.key ? fromUtf8(*o.key) : String();
  try {
    if (o.action == "get") {
      std::cout << toUtf8(mix->fGetSetting(key).toText()) << '\n';
    } else if (o.action == "set") {
      mix->fSaveSetting(key, fromUtf8(*o.value));
    } else if (o.action == "set-number") {
      // Read as the user writes numbers, or with a point; stored with a point.
      const String wide = fromUtf8(*o.value);
      // The user's own number reading comes first, then a point, so 2.5 is accepted where the
      // user's locale does not read it.
      auto number = platform::userLocale()->textToDouble(wide);
      if (!number) number = FixedLocale(u'.', 0).textToDouble(wide);
      // Not an Error, so this passes the catch below and ends as a usage error with status 2.
      if (!number) throw CLI::ValidationError("VALUE", "not a number: " + *o.value);
      mix->fSaveSettingNr1(key, *number);
    } else if (o.action == "set-bool") {
      const auto flag = readFlag(*o.value);
      if (!flag) throw CLI::ValidationError("VALUE", "use true/false, -1/0, yes/no or on/off");
      mix->fSaveBoolSetting(key, *flag);
    } else {
      // Printed as UTF-8 for the terminal: a lone surrogate shows as U+FFFD here,
      // though the store keeps it.
      for (const auto& [k, v] : platform::settingsStore()->list(fromUtf8(o.app), u"Settings")) {
        std::cout << toUtf8(k) << '=' << toUtf8(v) << '\n';
      }
    }
  } catch (const Error& e) {
    // Errors from the library give status 1.
    std::cerr << "riz settings: " << toUtf8(e.description()) << '\n';
    return 1;
  }
  return 0;
}

}  // namespace

void addSettingsCommand(CLI::App& app, int& exitCode) {
  // Shared so the bound fields outlive this function until the callback runs.
  auto o = std::make_shared<SettingsOptions>();
  auto* cmd = app.add_subcommand(
      "settings", "Read and write the per-user settings store (section \"Settings\")");
  cmd->add_option("ACTION", o->action, "get, set, set-number, set-bool or list")
      ->required()
      ->check(CLI::IsMember({"get", "set", "set-number", "set-bool", "list"}));
  cmd->add_option("KEY", o->key, "the key");
  cmd->add_option("VALUE", o->value, "the value to store");
  // Required for every action, list included.
  cmd->add_option("--app", o->app, "the application title the values belong to")->required();
  cmd->footer(
      "The store is $RA_RIZ_SETTINGS, else $XDG_CONFIG_HOME/ra_riz/settings.sqlite3, else\n"
      "~/.config/ra_riz/settings.sqlite3. Numbers are stored with a point, flags as -1 and 0.");
  cmd->callback([o, &exitCode] { exitCode = run(*o); });
}

}  // namespace riz
