#include "ra_riz/model/dispatch.h"

#include <unordered_map>

#include "ra_riz/model/error.h"

namespace ra_riz {

void throwNoSuchMember(StringView name) { throw Error(err::kNoSuchMember, String(name)); }

Variant Dispatch::invoke(StringView name, InvokeKind, std::span<Variant>) {
  throwNoSuchMember(name);
}

Variant Dispatch::get(StringView name, std::span<Variant> args) {
  return invoke(name, InvokeKind::PropertyGet, args);
}

void Dispatch::let(StringView name, Variant value) {
  invoke(name, InvokeKind::PropertyLet, std::span<Variant>(&value, 1));
}

Variant Dispatch::call(StringView name, std::span<Variant> args) {
  return invoke(name, InvokeKind::Method, args);
}

void Dispatch::visitHeld(const std::function<void(const Dispatch&)>&) const {}

void visitHeldIn(const Variant& value, const std::function<void(const Dispatch&)>& visit) {
  if (value.isObject()) {
    if (const Object& object = value.object()) visit(*object);
  } else if (const VariantArray* array = value.array();
             array != nullptr && array->isDimensioned()) {
    for (const Variant& item : array->items()) visitHeldIn(item, visit);
  }
}

std::vector<const Dispatch*> heldOnlyThrough(const Dispatch& root, long rootHolds) {
  // Every object reachable from root, with the references among them.
  std::vector<const Dispatch*> nodes{&root};
  std::vector<std::vector<std::size_t>> edges(1);
  std::unordered_map<const Dispatch*, std::size_t> index{{&root, 0}};
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    nodes[i]->visitHeld([&](const Dispatch& held) {
      auto [found, added] = index.try_emplace(&held, nodes.size());
      if (added) {
        nodes.push_back(&held);
        edges.emplace_back();
      }
      edges[i].push_back(found->second);
    });
  }
  // Owners each object has, against the references inside the set: an object
  // with more owners is held from outside, and so is all it holds, until the
  // count of every object left is explained by the set.
  std::vector<long> inside(nodes.size(), 0);
  inside[0] = rootHolds;
  for (const auto& out : edges) {
    for (std::size_t to : out) ++inside[to];
  }
  std::vector<bool> kept(nodes.size(), true);
  std::vector<std::size_t> pending(nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) pending[i] = i;
  while (!pending.empty()) {
    const std::size_t i = pending.back();
    pending.pop_back();
    if (!kept[i] || nodes[i]->weak_from_this().use_count() == inside[i]) continue;
    kept[i] = false;
    for (std::size_t to : edges[i]) {
      --inside[to];
      if (kept[to]) pending.push_back(to);
    }
  }
  if (!kept[0]) return {};
  std::vector<const Dispatch*> owned;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (kept[i]) owned.push_back(nodes[i]);
  }
  return owned;
}

}  // namespace ra_riz

namespace ra_riz {

bool sameMemberName(StringView a, StringView b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i];
    char16_t y = b[i];
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x - u'A' + u'a');
    if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y - u'A' + u'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace ra_riz

#include "ra_riz/model/member_table.h"
#include "ra_riz/model/utf.h"

#include <charconv>
#include <cmath>
#include <map>
#include <mutex>

namespace ra_riz {

std::vector<std::size_t>& detail::writtenBack() {
  thread_local std::vector<std::size_t> written;
  return written;
}

const std::vector<std::size_t>& writtenBackByLastCall() { return detail::writtenBack(); }

namespace {

// Type name -> members. Filled as the tables' files load, read by hosts at any time.
struct MemberLists {
  std::mutex mutex;
  std::map<String, std::vector<MemberInfo>, std::less<>> byType;
};
MemberLists& memberLists() {
  static MemberLists lists;
  return lists;
}

}  // namespace

Variant declaredDefault(std::u16string_view text) {
  if (text.empty()) return {};
  if (text == u"true") return Variant(true);
  if (text == u"false") return Variant(false);
  if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"') {
    return Variant(String(text.substr(1, text.size() - 2)));
  }
  const std::string number = toUtf8(text);
  double value = 0;
  const auto [end, fault] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (fault != std::errc() || end != number.data() + number.size()) {
    throw Error(err::kTypeMismatch, u"declaredDefault", u"not a default: " + String(text));
  }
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
  lists.byType.try_emplace(String(typeName), std::move(members));
}

std::vector<MemberInfo> membersOf(StringView typeName) {
  auto& lists = memberLists();
  std::lock_guard lock(lists.mutex);
  const auto found = lists.byType.find(typeName);
  return found == lists.byType.end() ? std::vector<MemberInfo>{} : found->second;
}

const MemberInfo* declaredMember(StringView typeName, StringView name, InvokeKind kind) {
  auto& lists = memberLists();
  std::lock_guard lock(lists.mutex);
  const auto type = lists.byType.find(typeName);
  if (type == lists.byType.end()) return nullptr;
  const auto reads = [](InvokeKind k) {
    return k == InvokeKind::Method || k == InvokeKind::PropertyGet;
  };
  const MemberInfo* found = nullptr;
  for (const MemberInfo& info : type->second) {
    if (!sameMemberName(info.name, name) || reads(info.kind) != reads(kind)) continue;
    if (found == nullptr || info.kind == kind) found = &info;
  }
  return found;
}

std::vector<String> typesWithMembers() {
  auto& lists = memberLists();
  std::lock_guard lock(lists.mutex);
  std::vector<String> names;
  names.reserve(lists.byType.size());
  for (const auto& [name, members] : lists.byType) names.push_back(name);
  return names;
}

}  // namespace ra_riz

#include "ra_riz/model/enum_list.h"

namespace ra_riz {
namespace {

struct EnumLists {
  std::mutex mutex;
  std::map<String, EnumInfo, std::less<>> byName;
};
EnumLists& enumLists() {
  static EnumLists lists;
  return lists;
}

// "err::kOverflow" -> "Overflow", "eatDms" -> "eatDms".
String hostName(std::u16string_view cppName) {
  if (const auto colon = cppName.rfind(u':'); colon != std::u16string_view::npos) {
    cppName.remove_prefix(colon + 1);
  }
  if (cppName.size() > 1 && cppName[0] == u'k' && cppName[1] >= u'A' && cppName[1] <= u'Z') {
    cppName.remove_prefix(1);
  }
  return String(cppName);
}

}  // namespace

bool listEnum(StringView name, StringView doc, std::initializer_list<EnumValue> values) {
  EnumInfo info{String(name), String(doc), {}};
  for (const auto& [cppName, value] : values) info.values.emplace_back(hostName(cppName), value);
  auto& lists = enumLists();
  std::lock_guard lock(lists.mutex);
  lists.byName.try_emplace(info.name, std::move(info));
  return true;
}

std::vector<EnumInfo> enumerations() {
  auto& lists = enumLists();
  std::lock_guard lock(lists.mutex);
  std::vector<EnumInfo> all;
  for (const auto& [name, info] : lists.byName) all.push_back(info);
  return all;
}

}  // namespace ra_riz
