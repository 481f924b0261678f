// The member tables' shared part: names matched as hosts spell them, arguments
// written back, declared defaults, and the listings of every type's members.
#include "ra_riz/model/member_table.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>

#include "ra_riz/model/error.h"
#include "ra_riz/model/utf.h"

namespace ra_riz {

bool sameMemberName(StringView a, StringView b) {
  // Names of different lengths never match. Otherwise each code unit is compared after
  // detail::foldedUnit.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (detail::foldedUnit(a[i]) != detail::foldedUnit(b[i])) return false;
  }
  return true;
}

std::vector<std::size_t>& detail::writtenBack() {
  // thread_local gives every thread its own vector, so calls on other threads do not change what
  // writtenBackByLastCall returns on this one.
  thread_local std::vector<std::size_t> written;
  return written;
}

const std::vector<std::size_t>& writtenBackByLastCall() { return detail::writtenBack(); }

namespace {

// A type's members, or what makes them on first use.
struct Listed {
  std::vector<MemberInfo> members;
  std::function<std::vector<MemberInfo>()> list;

  // The first call runs list once and keeps its result. The callers below hold the mutex while it
  // runs.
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
// A function-local static exists before any table file's initialiser records into it, whatever the
// load order.
MemberLists& memberLists() {
  static MemberLists lists;
  return lists;
}

}  // namespace

Variant declaredDefault(std::u16string_view text) {
  // An empty default yields a default-constructed Variant.
  if (text.empty()) return {};
  if (text == u"true") return Variant(true);
  if (text == u"false") return Variant(false);
  // A quoted text becomes the String between the quotes: "\"ab\"" gives ab. A lone quote is too
  // short for this test and fails as a number below.
  if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"') {
    return Variant(String(text.substr(1, text.size() - 2)));
  }
  const std::string number = toUtf8(text);
  double value = 0;
  const auto [end, fault] = std::from_chars(number.data(), number.data() + number.size(), value);
  // Text that from_chars cannot read in full throws kTypeMismatch. Example: "42x" stops before the
  // x.
  if (fault != std::errc() || end != number.data() + number.size()) {
    throw Error(err::kTypeMismatch, u"declaredDefault", u"not a default: " + String(text));
  }
  // Only a whole value within the Long range, written without a point or exponent, becomes a Long.
  // "42" gives Long 42, while "4.0", "1e3" and "3000000000" stay Double.
  if (value == std::trunc(value) && value >= INT32_MIN && value <= INT32_MAX &&
      number.find_first_of(".eE") == std::string::npos) {
    return Variant(static_cast<Long>(value));
  }
  return Variant(value);
}

std::vector<ParamInfo> paramInfos(std::u16string_view declaration, const char16_t* const* types) {
  std::vector<ParamInfo> params;
  forEachParam(declaration, [&](std::size_t i, const ParamDecl& p) {
    params.push_back({String(p.name), p.dir, p.optional, String(p.defaultText),
                      String(types != nullptr ? std::u16string_view(types[i]) : p.type)});
  });
  return params;
}

void detail::recordMembers(StringView typeName, std::vector<MemberInfo> members) {
  auto& lists = memberLists();
  std::lock_guard lock(lists.mutex);
  // The first record of a name stands, and later ones are ignored.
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
  // The result is a copy, and a lazily recorded list is built on first lookup.
  return found == lists.byType.end() ? std::vector<MemberInfo>{} : found->second.get();
}

const MemberInfo* declaredMember(StringView typeName, StringView name, InvokeKind kind) {
  auto& lists = memberLists();
  std::lock_guard lock(lists.mutex);
  const auto type = lists.byType.find(typeName);
  if (type == lists.byType.end()) return nullptr;
  // Method and PropertyGet count as reads. A candidate must fall in the same group as the
  // requested kind.
  const auto reads = [](InvokeKind k) {
    return k == InvokeKind::Method || k == InvokeKind::PropertyGet;
  };
  const MemberInfo* found = nullptr;
  for (const MemberInfo& info : type->second.get()) {
    if (!sameMemberName(info.name, name) || reads(info.kind) != reads(kind)) continue;
    // An exact kind match overrides an earlier match from the same group. Otherwise the first
    // match is kept.
    if (found == nullptr || info.kind == kind) found = &info;
  }
  return found;
}

std::vector<String> typesWithMembers() {
  auto& lists = memberLists();
  std::lock_guard lock(lists.mutex);
  std::vector<String> names;
  names.reserve(lists.byType.size());
  // Sorted by name, following the map's ordering.
  for (const auto& [name, members] : lists.byType) names.push_back(name);
  return names;
}

}  // namespace ra_riz
