// clsMix by name: its own rows, joined with the rows each area keeps beside its
// member groups.
#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/collections/internal/member_rows.h"
#include "ra_riz/dialogs/internal/member_rows.h"
#include "ra_riz/files/internal/member_rows.h"
#include "ra_riz/geometry/internal/member_rows.h"
#include "ra_riz/model/member_table.h"
#include "ra_riz/settings/internal/member_rows.h"
#include "ra_riz/text/internal/member_rows.h"

namespace ra_riz {

namespace {

using T = Members<clsMix>;

// Lifecycle and the object itself.
constexpr MemberEntry<clsMix> kOwnRows[] = {
    T::member<&clsMix::lDebugId>(u"lDebugId", u"", u"Always 0.", InvokeKind::PropertyGet),
    T::member<&clsMix::TearDown>(u"TearDown", u"",
                                 u"A hook a host may call before release; changes nothing."),
    T::member<&clsMix::get_clsMix>(
        u"clsMix", u"", u"A new reference to this very object (the member named clsMix).",
        InvokeKind::PropertyGet),
};

// The order hosts list the members in.
constexpr auto kMixMembers =
    joinMembers<clsMix, kOwnRows, settings::rows::kStrategy, text::rows::kNumberParse,
                text::rows::kHelpers, geometry::rows::kAngles, geometry::rows::kAngleText,
                geometry::rows::kAngleRanges, geometry::rows::kBearings,
                geometry::rows::kConstructions, text::rows::kCharset, files::rows::kFileNames,
                files::rows::kProcesses, settings::rows::kSettings, settings::rows::kFormPositions,
                collections::rows::kSort, dialogs::rows::kCheckAll, dialogs::rows::kListBoxes>();
// Own rows come first, then the areas' rows in the order joinMembers receives them, which is the
// order hosts list the members in. The table is registered at static initialisation; the bool only
// forces that call.
[[maybe_unused]] const bool kclsMixListed = listMembers<clsMix>(kMixMembers);

}  // namespace

// One lookup by name and call kind covers every area's rows. A member kept with, say, the settings
// area is therefore invoked on this same clsMix object, which inherits each area's member group.
Variant clsMix::invoke(StringView name, InvokeKind kind, std::span<Variant> args) {
  return invokeByTable<clsMix>(*this, kMixMembers, name, kind, args);
}

}  // namespace ra_riz
