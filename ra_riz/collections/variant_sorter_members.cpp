// VariantSorter by name.
#include "ra_riz/collections/variant_sorter.h"
#include "ra_riz/model/member_table.h"

#include <cstdint>
#include <vector>

namespace ra_riz {
namespace {

using M = InvokeKind;

using T = Members<VariantSorter>;

// Each name can appear twice, told apart by the invoke kind: Cancelled and EventFrequency pair a
// PropertyGet with a PropertyLet, while Data pairs its PropertyGet with a PropertySet because it
// takes an object. Result and Sort bind the member directly with T::member; every other entry
// wraps the call in a lambda that converts the arguments and wraps the result as a Variant.
constexpr MemberEntry<VariantSorter> kSorterMembers[] = {
    T::custom<T::overload<Boolean() const>(&VariantSorter::Cancelled)>(
        u"Cancelled", M::PropertyGet, u"", u"Boolean", u"Whether the run was cancelled.",
        [](VariantSorter& s, CallArgs&) -> Variant { return s.Cancelled(); }),
    T::custom<T::overload<void(Boolean)>(&VariantSorter::Cancelled)>(
        u"Cancelled", M::PropertyLet, u"value: Boolean", u"", u"Whether the run was cancelled.",
        [](VariantSorter& s, CallArgs& a) -> Variant {
          // The first argument is converted to Boolean; setting it during a run stops that run
          // before its next item.
          s.Cancelled(a.get<Boolean>(0));
          return {};
        }),
    T::custom<T::overload<Long() const>(&VariantSorter::EventFrequency)>(
        u"EventFrequency", M::PropertyGet, u"", u"Long", u"OnItem every this many items.",
        [](VariantSorter& s, CallArgs&) -> Variant { return s.EventFrequency(); }),
    T::custom<T::overload<void(Long)>(&VariantSorter::EventFrequency)>(
        u"EventFrequency", M::PropertyLet, u"value: Long", u"", u"OnItem every this many items.",
        [](VariantSorter& s, CallArgs& a) -> Variant {
          // Any Long is accepted; 0 or less turns the events and the cancellation check off.
          s.EventFrequency(a.get<Long>(0));
          return {};
        }),
    T::member<&VariantSorter::Result>(
        u"Result", u"", u"The collection built by the last Sort (the sorter's own, not a copy).",
        M::PropertyGet),
    T::custom<T::overload<std::shared_ptr<Collection>() const>(&VariantSorter::Data)>(
        u"Data", M::PropertyGet, u"", u"Collection", u"The collection Sort reads.",
        [](VariantSorter& s, CallArgs&) -> Variant { return Object(s.Data()); }),
    T::custom<T::overload<void(std::shared_ptr<Collection>)>(&VariantSorter::Data)>(
        u"Data", M::PropertySet, u"value: Collection", u"", u"The collection Sort reads.",
        [](VariantSorter& s, CallArgs& a) -> Variant {
          // The first argument is read as a Collection; none clears Data, and a running Sort goes
          // on with the collection it started with.
          s.Data(a.object<Collection>(0));
          return {};
        }),
    T::member<&VariantSorter::Sort>(u"Sort", u"",
                                    u"Replaces Result with a new collection, then inserts the "
                                    u"items of Data in order, without their keys."),
    T::custom<&VariantSorter::order>(
        u"order", M::Method, u"", u"Array<Long>",
        u"For each place of the last run's result, the number of its Data item (1 for "
        u"the first the run took); empty when the run placed its items as it went.",
        [](VariantSorter& s, CallArgs&) -> Variant {
          // Each 1-based walk number becomes a Long Variant, so an empty order() gives an array
          // with no elements.
          std::vector<Variant> numbers;
          for (const std::uint32_t n : s.order()) numbers.emplace_back(static_cast<Long>(n));
          return VariantArray(0, std::move(numbers));
        }),
    T::custom<&VariantSorter::advise>(
        u"Advise", M::Method, u"sink: Object", u"",
        u"Adds an event sink whose OnItem(Count, Cancel) the sorter calls by name.",
        [](VariantSorter& s, CallArgs& a) -> Variant {
          // A missing object raises error 91 inside advise, before any adapter is registered.
          s.advise(a.get<Object>(0));
          return {};
        }),
    T::custom<&VariantSorter::unadvise>(u"Unadvise", M::Method, u"sink: Object", u"",
                                        u"Removes the first advise of that very object.",
                                        [](VariantSorter& s, CallArgs& a) -> Variant {
                                          // Only the first advise of that very object is removed;
                                          // an object never advised changes nothing.
                                          s.unadvise(a.get<Object>(0));
                                          return {};
                                        }),
};
// The call runs during static initialisation and registers the table under the type's name; the
// bool exists only so that the call is made.
[[maybe_unused]] const bool kVariantSorterListed =
    listMembers<VariantSorter>(u"VariantSorter", kSorterMembers);

}  // namespace

Variant VariantSorter::invoke(StringView name, InvokeKind kind, std::span<Variant> args) {
  // The table picks the entry by name and kind, converts args and runs the handler.
  return invokeByTable<VariantSorter>(*this, kSorterMembers, name, kind, args);
}

}  // namespace ra_riz
