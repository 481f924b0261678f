/// @file
/// The members of every type with a table, as hosts that list members see them: for
/// completion, a scripting language's dir(), type stubs and help.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "ra_riz/model/dispatch.h"
#include "ra_riz/model/export.h"
#include "ra_riz/model/member_decl.h"
#include "ra_riz/model/member_entry.h"
#include "ra_riz/model/types.h"

namespace ra_riz {

/// One parameter of a member as a host that lists members sees it.
struct RA_RIZ_API ParamInfo {
  String name;                  ///< as declared
  ParamDir dir = ParamDir::In;  ///< which way the value goes
  bool optional = false;        ///< may be left out
  String defaultText;           ///< the declared default as written; empty for none
  String type;                  ///< "Long", "String", "Variant", "Array<String>", an enum, a class
};

/// One member of a class as a host that lists members sees it: for completion,
/// for a scripting language's dir(), for type stubs and help.
struct RA_RIZ_API MemberInfo {
  String name;      ///< as the table spells it
  InvokeKind kind;  ///< a property has one entry for its get and one for each let or set
  int minArgs;      ///< arguments a call must pass (for a let or set, the value included)
  int maxArgs;      ///< arguments a call may pass
  std::vector<ParamInfo> params;  ///< maxArgs of them, in order
  String result;                  ///< the result's type name; empty for none
  String doc;                     ///< one line

  /// The member as its table declares it, each parameter with its direction, type
  /// and default, the way listings and help show it:
  /// "fStr2Long(out bOk: Boolean, sTxt: String, ...) -> Long". A parameter optional
  /// without a default carries "?".
  /// @return the declaration
  String declaration() const;
  /// Whether positional arguments pass parameter i by, as hosts with keyword
  /// arguments lay them out: an out-only parameter with a required one after it
  /// (fStr2Long's bOk) can only come back in the result, or be named.
  /// @param i the parameter's position, 0-based, below params.size()
  /// @return true when positional arguments skip it
  bool skippedByPosition(std::size_t i) const;
};

/// A table entry's declaration as the listing gives it.
/// @param declaration the entry's parameters (member_decl.h)
/// @param types one type name per parameter, or null when the declaration has them
/// @return one record per parameter, in order
RA_RIZ_API std::vector<ParamInfo> paramInfos(std::u16string_view declaration,
                                             const char16_t* const* types);

namespace detail {
/// Keeps a type's members for membersOf; the first record of a type name stands.
/// @param typeName the type's name
/// @param members its members, in table order
RA_RIZ_API void recordMembers(StringView typeName, std::vector<MemberInfo> members);
/// The same, with the members made by `list` when they are first asked for: a
/// program that never lists a type does not parse its declarations at start-up.
/// @param typeName the type's name
/// @param list makes its members, in table order
RA_RIZ_API void recordMembersLater(StringView typeName,
                                   std::function<std::vector<MemberInfo>()> list);
}  // namespace detail

/// Records a class's member table under its type name, so that membersOf finds it.
/// Returns true, so that the table's own file can record it as it loads:
/// `const bool kListed = listMembers<clsMix>(u"clsMix", kMixMembers);`.
/// @tparam C the class
/// @param typeName the name hosts see the class under
/// @param table the class's member table
/// @return true
template <typename C>
bool listMembers(StringView typeName, std::span<const MemberEntry<C>> table) {
  detail::recordMembersLater(typeName, [table] {
    std::vector<MemberInfo> members;
    members.reserve(table.size());
    for (const auto& entry : table) {
      members.push_back({String(entry.name), entry.kind, entry.minArgs, entry.maxArgs,
                         paramInfos(entry.params, entry.types), String(entry.result),
                         String(entry.doc)});
    }
    return members;
  });
  return true;
}

/// Records a class's member table under the name the class gives itself
/// (TypeName<C>, its kTypeName): `listMembers<clsMix>(kMixMembers)`.
/// @tparam C the class
/// @param table the class's member table
/// @return true
template <typename C>
bool listMembers(std::span<const MemberEntry<C>> table) {
  return listMembers<C>(TypeName<C>::value, table);
}

/// The members recorded for a type name, in table order; empty for a type without a
/// table (a host's own object, a type name no class of the library has).
/// @param typeName the type's name, compared exactly
/// @return its members, or none
RA_RIZ_API std::vector<MemberInfo> membersOf(StringView typeName);

/// The recorded entry a call by name of that kind takes (by the rules of
/// invokeByTable), or null for none. The entry lives as long as the process, so a
/// host may keep the pointer.
/// @param typeName the type's name, compared exactly
/// @param name the member's name, without regard to ASCII case
/// @param kind how the call reaches it
/// @return the entry, or null
RA_RIZ_API const MemberInfo* declaredMember(StringView typeName, StringView name, InvokeKind kind);

/// Every type name with recorded members, in the order of the names; for type
/// stubs and other listings of the whole object model.
/// @return the type names, sorted
RA_RIZ_API std::vector<String> typesWithMembers();

}  // namespace ra_riz
