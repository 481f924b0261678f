#include "ra_riz/collections/collection_manager.h"
#include "ra_riz/platform/live_objects.h"

#include "ra_riz/frame/messages.h"
#include "ra_riz/platform/collection.h"
#include "ra_riz/platform/error.h"

namespace ra_riz {

Boolean ISort::Greater(Variant&, Variant&) { return false; }
Boolean ISort::Smaller(Variant&, Variant&) { return false; }
Boolean ISort::Equal(Variant&, Variant&) { return false; }

CollecionManager::CollecionManager(Key) { frame::initialiseMessages(); }

std::shared_ptr<CollecionManager> CollecionManager::create() {
  return makeCounted<CollecionManager>(Key{});
}

namespace {

Long countOf(const Object& collection) { return collection->get(u"Count").toLong(); }

void add(const Object& collection, const Variant& item, const Variant& key, const Variant& before,
         const Variant& after) {
  Variant args[] = {item, key, before, after};
  collection->call(u"Add", args);
}

}  // namespace

Long CollecionManager::GainToBack(Variant& Item, Variant Key) {
  const Object collection = collection_;
  if (!collection) throw Error(err::kObjectNotSet, u"CollecionManager");
  const Long count = countOf(collection);
  if (count == 0) {
    add(collection, Item, Key, Missing{}, Missing{});
    return 1;
  }
  const auto sort = sort_;
  if (!sort) throw Error(err::kObjectNotSet, u"CollecionManager");
  Variant position = count;
  Variant last = collection->get(u"Item", std::span<Variant>(&position, 1));
  if (sort->Greater(last, Item)) {
    add(collection, Item, Key, Missing{}, countOf(collection));
    return countOf(collection);
  }
  // Enumerate from the first item; a platform Collection walks its own order.
  Long i = 0;
  if (auto* native = dynamic_cast<ra_riz::Collection*>(collection.get())) {
    for (const Variant& item : *native) {
      ++i;
      Variant element = item;
      if (sort->Smaller(Item, element)) {
        add(collection, Item, Key, i, Missing{});
        return i;
      }
    }
    return 0;
  }
  for (i = 1; i <= countOf(collection); ++i) {
    Variant index = i;
    Variant element = collection->get(u"Item", std::span<Variant>(&index, 1));
    if (sort->Smaller(Item, element)) {
      add(collection, Item, Key, i, Missing{});
      return i;
    }
  }
  return 0;
}

}  // namespace ra_riz

#include "ra_riz/platform/member_table.h"

namespace ra_riz {
namespace {

using M = InvokeKind;

// The predicates take their two values by reference.
template <Boolean (ISort::*Predicate)(Variant&, Variant&)>
Variant callPredicate(ISort& s, CallArgs& a) {
  Variant first = a.get<Variant>(0);
  Variant second = a.get<Variant>(1);
  const Boolean answer = (s.*Predicate)(first, second);
  a.set(0, first);
  a.set(1, second);
  return answer;
}

constexpr MemberEntry<ISort> kSortMembers[] = {
    {u"Greater", M::Method, 2, 2, callPredicate<&ISort::Greater>},
    {u"Smaller", M::Method, 2, 2, callPredicate<&ISort::Smaller>},
    {u"Equal", M::Method, 2, 2, callPredicate<&ISort::Equal>},
};

constexpr MemberEntry<CollecionManager> kManagerMembers[] = {
    {u"GainToBack", M::Method, 1, 2,
     [](CollecionManager& m, CallArgs& a) -> Variant {
       Variant item = a.get<Variant>(0);
       const Long at = m.GainToBack(item, a.get<Variant>(1, Missing{}));
       a.set(0, item);
       return at;
     }},
    {u"Collection", M::PropertySet, 1, 1,
     [](CollecionManager& m, CallArgs& a) -> Variant {
       m.Collection(a.get<Object>(0));
       return {};
     }},
    {u"Collection", M::PropertyGet, 0, 0,
     [](CollecionManager& m, CallArgs&) -> Variant { return m.Collection(); }},
    {u"Sort", M::PropertySet, 1, 1,
     [](CollecionManager& m, CallArgs& a) -> Variant {
       m.Sort(a.object<ISort>(0));
       return {};
     }},
    {u"Sort", M::PropertyGet, 0, 0,
     [](CollecionManager& m, CallArgs&) -> Variant { return Object(m.Sort()); }},
};

}  // namespace

Variant ISort::invoke(StringView name, InvokeKind kind, std::span<Variant> args) {
  return invokeByTable<ISort>(*this, kSortMembers, name, kind, args);
}

Variant CollecionManager::invoke(StringView name, InvokeKind kind, std::span<Variant> args) {
  return invokeByTable<CollecionManager>(*this, kManagerMembers, name, kind, args);
}

}  // namespace ra_riz
