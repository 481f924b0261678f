// Collection by name.
#include "ra_riz/model/collection.h"

#include "ra_riz/model/error.h"
#include "ra_riz/model/member_table.h"

namespace ra_riz {

namespace {

using M = InvokeKind;

using T = Members<Collection>;

constexpr MemberEntry<Collection> kCollectionMembers[] = {
    // Add has a second overload, for C++ callers that hand their item over.
    T::member<T::overload<void(const Variant&, const Variant&, const Variant&, const Variant&)>(
        &Collection::Add)>(
        u"Add", u"item, key?, before?, after?",
        u"Adds an item at the end, or before or after the entry that a position or key names, "
        u"under a key if one is given."),
    T::member<&Collection::Item>(u"Item", u"index",
                                 u"A copy of the item under a key (an index that is text) or at a "
                                 u"1-based position (any other index, converted to Long).",
                                 M::PropertyGet),

    // The default member, so that c(1) and c("key") read an item.
    T::member<&Collection::Item>(u"", u"index",
                                 u"A copy of the item under a key (an index that is text) or at a "
                                 u"1-based position (any other index, converted to Long).",
                                 M::PropertyGet),
    T::member<&Collection::Remove>(u"Remove", u"index",
                                   u"Removes the entry that Item would read, with its key."),
    T::member<&Collection::Count>(u"Count", u"", u"The number of items.", M::PropertyGet),
};
[[maybe_unused]] const bool kCollectionListed =
    listMembers<Collection>(u"Collection", kCollectionMembers);

}  // namespace

// The platform's collection matches its member names exactly, unlike the library's
// classes, and reports a known member used the wrong way as a wrong argument count.
Variant Collection::invoke(StringView name, InvokeKind kind, std::span<Variant> args) {
  const bool reading = kind == M::Method || kind == M::PropertyGet;
  bool known = false;
  for (const auto& entry : kCollectionMembers) {
    if (name != entry.name) continue;
    known = true;
    const bool entryReads = entry.kind == M::Method || entry.kind == M::PropertyGet;
    const auto count = static_cast<int>(args.size());
    if (reading != entryReads || count < entry.minArgs || count > entry.maxArgs) break;
    CallArgs callArgs(args, entry.params);
    return entry.call(*this, callArgs);
  }
  if (known) throw Error(err::kWrongArgumentCount, u"Collection");
  throwNoSuchMember(name);
}

}  // namespace ra_riz
