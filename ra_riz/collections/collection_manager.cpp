#include "ra_riz/collections/collection_manager.h"
#include "ra_riz/model/live_objects.h"

#include "ra_riz/frame/messages.h"
#include "ra_riz/model/collection.h"
#include "ra_riz/model/error.h"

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

// After the last item, or as the only one when a predicate emptied the collection.
Long append(const Object& collection, const Variant& item, const Variant& key) {
  const Long count = countOf(collection);
  add(collection, item, key, Missing{}, count > 0 ? Variant(count) : Variant(Missing{}));
  return countOf(collection);
}

// A predicate may have shrunk the collection: a position past its end appends.
Long insertBefore(const Object& collection, const Variant& item, const Variant& key,
                  Long position) {
  if (position > countOf(collection)) return append(collection, item, key);
  add(collection, item, key, position, Missing{});
  return position;
}

}  // namespace

// NOLINTNEXTLINE(performance-unnecessary-value-param): predicates may change the caller's Key.
Long CollecionManager::GainToBack(Variant& Item, Variant Key) {
  // Local references: a predicate may replace either property or drop the manager.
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
  if (sort->Greater(last, Item)) return append(collection, Item, Key);
  // Enumerate from the first item; a platform Collection walks its own order, by
  // its enumeration rule when a predicate changes it.
  Long i = 0;
  if (auto* native = dynamic_cast<ra_riz::Collection*>(collection.get())) {
    for (auto it = native->begin(); it != native->end(); ++it) {
      ++i;
      Variant element = *it;
      if (sort->Smaller(Item, element)) return insertBefore(collection, Item, Key, i);
    }
    return 0;
  }
  for (i = 1; i <= countOf(collection); ++i) {
    Variant index = i;
    Variant element = collection->get(u"Item", std::span<Variant>(&index, 1));
    if (sort->Smaller(Item, element)) return insertBefore(collection, Item, Key, i);
  }
  return 0;
}

}  // namespace ra_riz
