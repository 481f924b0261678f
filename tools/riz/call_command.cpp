// riz call: any member of any library class by name, so that shell scripts reach
// everything a host can.
#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "ra_riz/classes/library_classes.h"
#include "ra_riz/model/dispatch.h"
#include "ra_riz/model/error.h"
#include "ra_riz/model/member_table.h"
#include "ra_riz/model/user_locale.h"
#include "ra_riz/model/utf.h"
#include "ra_riz/services/services.h"
#include "tools/riz/call_args.h"
#include "tools/riz/commands.h"

namespace riz {
namespace {

using namespace ra_riz;

struct CallOptions {
  std::string target;
  std::vector<std::string> args;
  bool locale = false;
};

std::string show(const Variant& v) {
  if (v.isEmpty() || v.isMissing()) return {};
  if (v.isNull()) return "Null";
  if (v.isObject()) return toUtf8(v.typeName());
  if (const VariantArray* a = v.array()) {
    std::string out;
    if (!a->isDimensioned()) return out;
    for (const Variant& item : a->items()) {
      if (&item != &a->items().front()) out += '\n';
      out += show(item);
    }
    return out;
  }
  return toUtf8(v.toText());
}

int run(const CallOptions& o) {
  const auto dot = o.target.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == o.target.size()) {
    std::cerr << "riz call: expected CLASS.MEMBER, got " << o.target << '\n';
    return 2;
  }
  std::shared_ptr<UserLocale> previous;
  if (!o.locale)
    previous =
        platform::install(std::shared_ptr<UserLocale>(std::make_shared<FixedLocale>(u'.', 0)));
  int status = 0;
  try {
    const Object object =
        frame::createLibraryObject(u"RA_Riz." + fromUtf8(o.target.substr(0, dot)));
    std::vector<Variant> args;
    for (const auto& text : o.args) args.push_back(parseArgument(text));
    const Variant result =
        object->invoke(fromUtf8(o.target.substr(dot + 1)), InvokeKind::Method, args);
    std::cout << show(result) << '\n';
    // Every by-reference argument the member wrote back, changed or not, in order.
    std::vector<std::size_t> written = writtenBackByLastCall();
    std::sort(written.begin(), written.end());
    for (std::size_t i : written) std::cout << "ARG" << i + 1 << '=' << show(args[i]) << '\n';
  } catch (const Error& e) {
    std::cerr << "riz call: " << e.what() << '\n';
    status = 1;
  }
  if (previous) platform::install(previous);
  return status;
}

}  // namespace

void addCallCommand(CLI::App& app, int& exitCode) {
  auto o = std::make_shared<CallOptions>();
  auto* cmd = app.add_subcommand(
      "call",
      "Call a member of a library class by name; written-back arguments follow as ARGn=value");
  cmd->add_option("target", o->target, "CLASS.MEMBER, for example clsMix.fvRadFok")->required();
  cmd->add_option("args", o->args,
                  "arguments: whole numbers (Long), numbers with a point (Double), "
                  "\"text\" or 'text', true, false, missing; anything else is text");
  cmd->add_flag("--locale", o->locale,
                "print and read numbers in the user's locale instead of with a point");
  cmd->callback([o, &exitCode] { exitCode = run(*o); });
}

}  // namespace riz
