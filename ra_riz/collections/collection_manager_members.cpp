// ISort and CollecionManager by name.
#include "ra_riz/collections/collection_manager.h"

#include "ra_riz/model/member_table.h"

namespace ra_riz {
namespace {

using M = InvokeKind;

// The predicates take their two values by reference.
template <Boolean (ISort::*Predicate)(Variant&, Variant&)>
Variant callPredicate(ISort& s, CallArgs& a) {
  // The predicate gets copies of both arguments and may change them; writing them back below is
  // what makes the "inout" parameters listed in the table hold for a host that passes variables.
  auto first = a.get<Variant>(0);
  auto second = a.get<Variant>(1);
  const Boolean answer = (s.*Predicate)(first, second);
  // Written back in the same slots after the call, so arguments 0 and 1 are the values the
  // predicate left.
  a.set(0, first);
  a.set(1, second);
  return answer;
}

// One row per predicate: its host name, its parameter list, and the help text hosts show.
constexpr MemberEntry<ISort> kSortMembers[] = {
    Members<ISort>::member<&ISort::Greater>(u"Greater", u"inout SmallerValue, inout GreaterValue",
                                            u"True when GreaterValue sorts after SmallerValue."),
    Members<ISort>::member<&ISort::Smaller>(u"Smaller", u"inout SmallerValue, inout GreaterValue",
                                            u"True when SmallerValue sorts before GreaterValue."),
    Members<ISort>::member<&ISort::Equal>(u"Equal", u"inout Value1, inout Value2",
                                          u"True when the two values sort as equal."),
};
// The listing runs during static initialization; the flag is kept only so the call happens.
[[maybe_unused]] const bool kISortListed = listMembers<ISort>(u"ISort", kSortMembers);

// Functions, not lambdas: clang 14's UBSan takes the static invoker of a lambda
// that only assigns through its reference for a call on a null object.
Variant setCollection(CollecionManager& m, CallArgs& a) {
  // Any object is accepted as the collection; GainToBack reaches it only by member name.
  m.Collection(a.get<Object>(0));
  return {};
}
Variant setSort(CollecionManager& m, CallArgs& a) {
  // The argument is read as an ISort, the type the Sort setter takes.
  m.Sort(a.object<ISort>(0));
  return {};
}

// Collection and Sort each take two rows, a PropertySet and a PropertyGet, and overload<> picks
// the matching C++ accessor. GainToBack's Key is marked optional, matching its Missing default.
constexpr MemberEntry<CollecionManager> kManagerMembers[] = {
    Members<CollecionManager>::member<&CollecionManager::GainToBack>(
        u"GainToBack", u"inout Item, Key?",
        u"Inserts Item at its place and returns its 1-based position."),
    Members<CollecionManager>::custom<Members<CollecionManager>::overload<void(Object)>(
        &CollecionManager::Collection)>(u"Collection", M::PropertySet, u"value: Object", u"",
                                        u"The collection GainToBack inserts into.", setCollection),
    Members<CollecionManager>::custom<Members<CollecionManager>::overload<Object() const>(
        &CollecionManager::Collection)>(
        u"Collection", M::PropertyGet, u"", u"Object", u"The collection GainToBack inserts into.",
        [](CollecionManager& m, CallArgs&) -> Variant { return m.Collection(); }),
    Members<CollecionManager>::custom<
        Members<CollecionManager>::overload<void(std::shared_ptr<ISort>)>(&CollecionManager::Sort)>(
        u"Sort", M::PropertySet, u"value: ISort", u"", u"The predicate GainToBack orders by.",
        setSort),
    Members<CollecionManager>::custom<Members<CollecionManager>::overload<
        std::shared_ptr<ISort>() const>(&CollecionManager::Sort)>(
        u"Sort", M::PropertyGet, u"", u"ISort", u"The predicate GainToBack orders by.",
        [](CollecionManager& m, CallArgs&) -> Variant { return Object(m.Sort()); }),
};
[[maybe_unused]] const bool kCollecionManagerListed =
    listMembers<CollecionManager>(u"CollecionManager", kManagerMembers);

}  // namespace

// Finds the row by name and call kind and runs it with the arguments.
Variant ISort::invoke(StringView name, InvokeKind kind, std::span<Variant> args) {
  return invokeByTable<ISort>(*this, kSortMembers, name, kind, args);
}

// The manager's members are dispatched through its own table, in the same way as ISort's.
Variant CollecionManager::invoke(StringView name, InvokeKind kind, std::span<Variant> args) {
  return invokeByTable<CollecionManager>(*this, kManagerMembers, name, kind, args);
}

}  // namespace ra_riz
