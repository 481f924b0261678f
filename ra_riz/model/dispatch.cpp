// Late binding: the calls by member name, and the objects each one holds for a host's
// garbage collector.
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
