// VariantSorter by name, with the sinks it calls by name.
#include "ra_riz/collections/variant_sorter.h"

#include <memory>

#include "ra_riz/model/error.h"
#include "ra_riz/model/member_table.h"

namespace ra_riz {
namespace {

// The sorter holds the sink itself beside its adapter; the adapter only reaches it,
// so that the sink is held once and a host's collector can account for it.
class NamedSink : public VariantSorterEvents {
 public:
  explicit NamedSink(const Object& target) : target_(target) {}
  void OnItem(Long Count, Boolean& Cancel) override {
    const Object target = target_.lock();
    if (!target) return;
    const Boolean before = Cancel;
    Variant args[] = {Count, Cancel};
    target->call(u"OnItem", args);
    // Cancel aliases the sorter's flag: a sink that set Cancelled and left its
    // argument alone must not be undone by writing the old value back.
    const Boolean after = args[1].toBoolean();
    if (after != before) Cancel = after;
  }

 private:
  std::weak_ptr<Dispatch> target_;
};

using M = InvokeKind;

using T = Members<VariantSorter>;

constexpr MemberEntry<VariantSorter> kSorterMembers[] = {
    T::custom(u"Cancelled", M::PropertyGet, u"", u"Boolean", u"Whether the run was cancelled.",
              [](VariantSorter& s, CallArgs&) -> Variant { return s.Cancelled(); }),
    T::custom(u"Cancelled", M::PropertyLet, u"value: Boolean", u"",
              u"Whether the run was cancelled.",
              [](VariantSorter& s, CallArgs& a) -> Variant {
                s.Cancelled(a.get<Boolean>(0));
                return {};
              }),
    T::custom(u"EventFrequency", M::PropertyGet, u"", u"Long", u"OnItem every this many items.",
              [](VariantSorter& s, CallArgs&) -> Variant { return s.EventFrequency(); }),
    T::custom(u"EventFrequency", M::PropertyLet, u"value: Long", u"",
              u"OnItem every this many items.",
              [](VariantSorter& s, CallArgs& a) -> Variant {
                s.EventFrequency(a.get<Long>(0));
                return {};
              }),
    T::member<&VariantSorter::Result>(
        u"Result", u"", u"The collection built by the last Sort (the sorter's own, not a copy).",
        M::PropertyGet),
    T::custom(u"Data", M::PropertyGet, u"", u"Collection", u"The collection Sort reads.",
              [](VariantSorter& s, CallArgs&) -> Variant { return Object(s.Data()); }),
    T::custom(u"Data", M::PropertySet, u"value: Collection", u"", u"The collection Sort reads.",
              [](VariantSorter& s, CallArgs& a) -> Variant {
                s.Data(a.object<Collection>(0));
                return {};
              }),
    T::member<&VariantSorter::Sort>(u"Sort", u"",
                                    u"Replaces Result with a new collection, then inserts the "
                                    u"items of Data in order, without their keys."),
    T::custom(u"order", M::Method, u"", u"Array<Long>",
              u"For each place of the last run's result, the number of its Data item (1 for "
              u"the first the run took); empty when the run placed its items as it went.",
              [](VariantSorter& s, CallArgs&) -> Variant {
                std::vector<Variant> numbers;
                for (const std::uint32_t n : s.order()) numbers.emplace_back(static_cast<Long>(n));
                return VariantArray(0, std::move(numbers));
              }),
    T::custom(u"Advise", M::Method, u"sink: Object", u"",
              u"Adds an event sink whose OnItem(Count, Cancel) the sorter calls by name.",
              [](VariantSorter& s, CallArgs& a) -> Variant {
                s.advise(a.get<Object>(0));
                return {};
              }),
    T::custom(u"Unadvise", M::Method, u"sink: Object", u"",
              u"Removes the first advise of that very object.",
              [](VariantSorter& s, CallArgs& a) -> Variant {
                s.unadvise(a.get<Object>(0));
                return {};
              }),
};
[[maybe_unused]] const bool kVariantSorterListed =
    listMembers<VariantSorter>(u"VariantSorter", kSorterMembers);

}  // namespace

void VariantSorter::advise(const Object& sink) {
  if (!sink) throw Error(err::kObjectNotSet, u"VariantSorter");
  auto adapter = std::make_shared<NamedSink>(sink);
  namedSinks_.emplace_back(sink, adapter);
  addSink(adapter);
}

void VariantSorter::unadvise(const Object& sink) {
  for (auto it = namedSinks_.begin(); it != namedSinks_.end(); ++it) {
    if (it->first == sink) {
      removeSink(it->second);
      namedSinks_.erase(it);
      return;
    }
  }
}

Variant VariantSorter::invoke(StringView name, InvokeKind kind, std::span<Variant> args) {
  return invokeByTable<VariantSorter>(*this, kSorterMembers, name, kind, args);
}

}  // namespace ra_riz
