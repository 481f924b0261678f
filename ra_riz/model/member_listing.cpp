// The listings of every type's members, recorded as the tables' files load.
#include "ra_riz/model/member_listing.h"

#include <functional>
#include <map>
#include <mutex>

#include "ra_riz/model/invoke_by_table.h"

namespace ra_riz {

namespace {

// A type's members, or what makes them on first use.
struct Listed {
  std::vector<MemberInfo> members;
  std::function<std::vector<MemberInfo>()> list;

  // The first call runs list and stores its result, and clearing list means later calls return the
  // stored vector without running it again. Every caller in this file holds the registry mutex, so
  // two threads never run list at once.
  const std::vector<MemberInfo>& get() {
    if (list) {
      members = list();
      list = nullptr;
    }
    return members;
  }
};

// Type name -> members. Filled as the tables' files load, read by hosts at any time.
struct MemberLists {
  std::mutex mutex;
  std::map<String, Listed, std::less<>> byType;
};
// A function-local static is built on first use, so a table's file can record into it from its own
// static initialiser, whatever order the files load in.
MemberLists& memberLists() {
  static MemberLists lists;
  return lists;
}

}  // namespace

// Example: name "f", params out bOk: Boolean and an optional sTxt: String without a default, and
// result Long, give "f(out bOk: Boolean, sTxt?: String) -> Long". An empty result drops the arrow.
String MemberInfo::declaration() const {
  String text = name + u"(";
  for (const ParamInfo& p : params) {
    // Comparing addresses with the first parameter puts ", " before every parameter except the
    // first.
    if (&p != &params.front()) text += u", ";
    if (p.dir != ParamDir::In) text += p.dir == ParamDir::Out ? u"out " : u"inout ";
    text += p.name + (p.optional && p.defaultText.empty() ? u"?" : u"") + u": " + p.type;
    if (!p.defaultText.empty()) text += u" = " + p.defaultText;
  }
  return text + u")" + (result.empty() ? String() : u" -> " + result);
}

// Requires i < params.size(). Example: (out a, b) gives true for a. (out a, optional b) or (out a,
// out b) gives false. Any parameter that is not out-only gives false.
bool MemberInfo::skippedByPosition(std::size_t i) const {
  if (params[i].dir != ParamDir::Out) return false;
  for (std::size_t j = i + 1; j < params.size(); ++j) {
    if (params[j].dir != ParamDir::Out && !params[j].optional) return true;
  }
  return false;
}

std::vector<ParamInfo> paramInfos(std::u16string_view declaration, const char16_t* const* types) {
  std::vector<ParamInfo> params;
  // When types is given, it is indexed by each parameter's position i, so it needs one entry per
  // parameter. Otherwise the declaration's own type text is used.
  forEachParam(declaration, [&](std::size_t i, const ParamDecl& p) {
    params.push_back({String(p.name), p.dir, p.optional, String(p.defaultText),
                      String(types != nullptr ? std::u16string_view(types[i]) : p.type)});
  });
  return params;
}

void detail::recordMembers(StringView typeName, std::vector<MemberInfo> members) {
  auto& lists = memberLists();
  std::lock_guard lock(lists.mutex);
  // try_emplace leaves an existing name untouched, so a later record of the same type is dropped
  // and the first one stands.
  const auto [entry, added] = lists.byType.try_emplace(String(typeName));
  if (added) entry->second.members = std::move(members);
}

void detail::recordMembersLater(StringView typeName,
                                std::function<std::vector<MemberInfo>()> list) {
  auto& lists = memberLists();
  std::lock_guard lock(lists.mutex);
  const auto [entry, added] = lists.byType.try_emplace(String(typeName));
  if (added) entry->second.list = std::move(list);
}

std::vector<MemberInfo> membersOf(StringView typeName) {
  auto& lists = memberLists();
  std::lock_guard lock(lists.mutex);
  const auto found = lists.byType.find(typeName);
  // The caller gets a copy and keeps it after the lock is released. The first lookup of a lazily
  // recorded type builds its list here, under the lock.
  return found == lists.byType.end() ? std::vector<MemberInfo>{} : found->second.get();
}

const MemberInfo* declaredMember(StringView typeName, StringView name, InvokeKind kind) {
  auto& lists = memberLists();
  std::lock_guard lock(lists.mutex);
  const auto type = lists.byType.find(typeName);
  if (type == lists.byType.end()) return nullptr;
  // Method and PropertyGet form the reading group, and every other kind the writing group. A name
  // only matches an entry of the same group.
  const auto reads = [](InvokeKind k) {
    return k == InvokeKind::Method || k == InvokeKind::PropertyGet;
  };
  const MemberInfo* found = nullptr;
  for (const MemberInfo& info : type->second.get()) {
    if (!sameMemberName(info.name, name) || reads(info.kind) != reads(kind)) continue;
    // An entry of exactly the requested kind replaces an earlier match. Example: a request for
    // PropertyGet "Foo" over a Method "Foo" and a PropertyGet "Foo" returns the PropertyGet.
    if (found == nullptr || info.kind == kind) found = &info;
  }
  return found;
}

std::vector<String> typesWithMembers() {
  auto& lists = memberLists();
  std::lock_guard lock(lists.mutex);
  std::vector<String> names;
  names.reserve(lists.byType.size());
  // The names come out sorted, because the map orders its keys by std::less on String.
  for (const auto& [name, members] : lists.byType) names.push_back(name);
  return names;
}

}  // namespace ra_riz
