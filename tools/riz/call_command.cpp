// riz call: any member of any library class by name, so that shell scripts reach
// everything a host can.
#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "ra_riz/classes/library_classes.h"
#include "ra_riz/model/class_registry.h"
#include "ra_riz/model/dispatch.h"
#include "ra_riz/model/enum_list.h"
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

// Holds what the call subcommand collects from its command line; run splits target into class and
// member at the first dot.
struct CallOptions {
  std::string target;
  std::vector<std::string> args;
  bool locale = false;
  std::string list;  // "-" for every class
  bool enums = false;
};

// Formats a result or a written-back argument: nothing for Empty and Missing, the type name for an
// object, and each item of a dimensioned array on its own line, with nested arrays handled by
// recursion.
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

// "get lDebugId() -> Long": the declaration with the kind of a property's entry.
std::string declaration(const MemberInfo& info) {
  // The table is indexed by the member's kind, and the kind at index 0 gets no prefix.
  static const char* const kKinds[] = {"", "get ", "let ", "set "};
  return kKinds[static_cast<int>(info.kind)] + toUtf8(info.declaration());
}

// The classes, a class's members, or one member, with their declarations and docs.
int list(const std::string& what) {
  // Registers the classes first, so that isRegistered below can answer for them.
  frame::registerLibraryClasses();
  if (what == "-") {
    for (const String& type : typesWithMembers()) {
      if (platform::isRegistered(u"RA_Riz." + type)) std::cout << toUtf8(type) << '\n';
    }
    return 0;
  }
  // Without a dot the whole text is the class and every member is shown; "clsMix.fvRadFok" shows
  // only the matching member.
  const auto dot = what.find('.');
  const std::vector<MemberInfo> members = membersOf(fromUtf8(what.substr(0, dot)));
  const String member = dot == std::string::npos ? String() : fromUtf8(what.substr(dot + 1));
  bool found = false;
  for (const MemberInfo& info : members) {
    if (dot != std::string::npos && !sameMemberName(info.name, member)) continue;
    found = true;
    std::cout << declaration(info) << '\n';
    if (!info.doc.empty()) std::cout << "    " << toUtf8(info.doc) << '\n';
  }
  // An unknown class yields no members, so both an unknown class and an unmatched member end here
  // with status 1.
  if (!found) {
    std::cerr << "riz call: no class or member " << what
              << " (riz call --list names the classes)\n";
    return 1;
  }
  return 0;
}

int listEnums() {
  for (const EnumInfo& e : enumerations()) {
    std::cout << toUtf8(e.name) << ": " << toUtf8(e.doc) << '\n';
    for (const auto& [name, value] : e.values)
      std::cout << "    " << toUtf8(name) << " = " << value << '\n';
  }
  return 0;
}

int run(const CallOptions& o) {
  // --list takes precedence over --enums, and both take precedence over a target.
  if (!o.list.empty()) return list(o.list);
  if (o.enums) return listEnums();
  const auto dot = o.target.find('.');
  // Both sides of the dot must be non-empty, so "clsMix", ".x" and "clsMix." are refused with
  // status 2.
  if (dot == std::string::npos || dot == 0 || dot + 1 == o.target.size()) {
    std::cerr << "riz call: expected CLASS.MEMBER, got " << o.target << '\n';
    return 2;
  }
  std::shared_ptr<UserLocale> previous;
  // Unless --locale is given, a fixed locale with a point is installed for the call, and the
  // locale it replaced is kept so it can be put back afterwards.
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
    // Sorting puts the ARGn lines in argument order; n counts from 1, so index 0 prints as ARG1.
    std::sort(written.begin(), written.end());
    for (std::size_t i : written) std::cout << "ARG" << i + 1 << '=' << show(args[i]) << '\n';
  } catch (const Error& e) {
    std::cerr << "riz call: " << e.what() << '\n';
    status = 1;
  }
  // Also reached after a caught Error, so the user's locale is restored before returning.
  if (previous) platform::install(previous);
  return status;
}

}  // namespace

void addCallCommand(CLI::App& app, int& exitCode) {
  // The options are shared so they outlive this function: CLI11 fills them while parsing, and the
  // callback reads them later.
  auto o = std::make_shared<CallOptions>();
  auto* cmd = app.add_subcommand(
      "call",
      "Call a member of a library class by name; written-back arguments follow as ARGn=value");
  cmd->add_option("target", o->target, "CLASS.MEMBER, for example clsMix.fvRadFok");
  cmd->add_option("args", o->args,
                  "arguments: whole numbers (Long), numbers with a point (Double), "
                  "\"text\" or 'text', true, false, missing; anything else is text");
  cmd->add_flag("--locale", o->locale,
                "print and read numbers in the user's locale instead of with a point");
  cmd->add_option("--list", o->list,
                  "list the classes; with CLASS its members, with CLASS.MEMBER that member: each "
                  "declaration (out and inout mark written parameters, ? an optional one) and doc")
      ->expected(0, 1)
      ->default_str("-");
  cmd->add_flag("--enums", o->enums, "list the library's enumerations and constants");
  cmd->callback([o, &exitCode] {
    // Having nothing to do is a usage error with status 2, the same as a malformed target.
    if (o->target.empty() && o->list.empty() && !o->enums) {
      std::cerr << "riz call: expected CLASS.MEMBER (riz call --list names the classes)\n";
      exitCode = 2;
      return;
    }
    exitCode = run(*o);
  });
}

}  // namespace riz
