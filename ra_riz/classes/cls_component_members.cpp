// clsComponent and clsDebug by name.
#include "ra_riz/classes/cls_component.h"

#include "ra_riz/model/member_table.h"

namespace ra_riz {
namespace {

using M = InvokeKind;

// These are the host-visible rows for clsComponent. sAppTitle has two rows, a PropertyGet and a
// PropertyLet, and overload picks the matching C++ overload for each, since the name alone is
// ambiguous.
constexpr MemberEntry<clsComponent> kComponentMembers[] = {
    Members<clsComponent>::member<&clsComponent::lDebugId>(u"lDebugId", u"", u"Always 0.",
                                                           M::PropertyGet),
    Members<clsComponent>::member<&clsComponent::TearDown>(
        u"TearDown", u"", u"A hook a host may call before release; changes nothing."),
    Members<clsComponent>::custom<Members<clsComponent>::overload<String() const>(
        &clsComponent::sAppTitle)>(
        u"sAppTitle", M::PropertyGet, u"", u"String", u"The thread's application title.",
        [](clsComponent& c, CallArgs&) -> Variant { return c.sAppTitle(); }),
    Members<clsComponent>::custom<Members<clsComponent>::overload<void(const String&)>(
        &clsComponent::sAppTitle)>(u"sAppTitle", M::PropertyLet, u"sAppTitleIn: String", u"",
                                   u"The thread's application title.",
                                   [](clsComponent& c, CallArgs& a) -> Variant {
                                     // The first argument is read as a String. A Let needs no
                                     // result, so an empty Variant is returned.
                                     c.sAppTitle(a.get<String>(0));
                                     return {};
                                   }),
};
// Registering the table runs during static initialisation; the bool exists only to force that call
// and is never read.
[[maybe_unused]] const bool kclsComponentListed = listMembers<clsComponent>(kComponentMembers);

// clsDebug exposes only two properties, both PropertyGet, so hosts can read them but not assign
// them.
constexpr MemberEntry<clsDebug> kDebugMembers[] = {
    Members<clsDebug>::member<&clsDebug::colTraceObj>(
        u"colTraceObj", u"", u"The thread's trace collection, made empty on the first request.",
        M::PropertyGet),
    Members<clsDebug>::member<&clsDebug::sComponentName>(
        u"sComponentName", u"", u"The library's name, \"RA_Riz\".", M::PropertyGet),
};
[[maybe_unused]] const bool kclsDebugListed = listMembers<clsDebug>(kDebugMembers);

}  // namespace

// The name and the call kind are looked up together in the table, so reading sAppTitle and
// assigning it reach different rows.
Variant clsComponent::invoke(StringView name, InvokeKind kind, std::span<Variant> args) {
  return invokeByTable<clsComponent>(*this, kComponentMembers, name, kind, args);
}

Variant clsDebug::invoke(StringView name, InvokeKind kind, std::span<Variant> args) {
  return invokeByTable<clsDebug>(*this, kDebugMembers, name, kind, args);
}

}  // namespace ra_riz
