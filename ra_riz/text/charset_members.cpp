// clsHunCharConv by name.
#include "ra_riz/text/charset.h"

#include "ra_riz/model/member_table.h"

namespace ra_riz {
namespace {

using M = InvokeKind;

// The Long is cast without a range check. An out-of-range value reaches eCHAR_SET_FROM or
// eCHAR_SET_TO, which refuse it with error 5, or iCodes4CharSet, which returns all zeros.
kvCHAR_SET charSetArg(CallArgs& a) { return static_cast<kvCHAR_SET>(a.get<Long>(0)); }

using T = Members<clsHunCharConv>;

// The table that invoke searches. Both set entries are PropertyLet only, so callers by name can
// write them but never read them.
constexpr MemberEntry<clsHunCharConv> kConverterMembers[] = {
    T::custom<&clsHunCharConv::eCHAR_SET_FROM>(
        u"eCHAR_SET_FROM", M::PropertyLet, u"value: kvCHAR_SET", u"",
        u"The character set sConvertText converts from (write-only).",
        [](clsHunCharConv& c, CallArgs& a) -> Variant {
          c.eCHAR_SET_FROM(charSetArg(a));
          return {};
        }),
    T::custom<&clsHunCharConv::eCHAR_SET_TO>(
        u"eCHAR_SET_TO", M::PropertyLet, u"value: kvCHAR_SET", u"",
        u"The character set sConvertText converts to (write-only).",
        [](clsHunCharConv& c, CallArgs& a) -> Variant {
          c.eCHAR_SET_TO(charSetArg(a));
          return {};
        }),
    T::member<&clsHunCharConv::sConvertText>(u"sConvertText", u"sTxtFrom", u"The converted text."),
    T::custom<&clsHunCharConv::iCodes4CharSet>(
        u"iCodes4CharSet", M::Method, u"eCHAR_SET: kvCHAR_SET", u"Array<Integer>",
        u"The 18 letter codes of a set, indices 0 to 17.",
        [](clsHunCharConv& c, CallArgs& a) -> Variant {
          const Array<Integer> codes = c.iCodes4CharSet(charSetArg(a));
          // The typed array is copied element by element into a Variant array with the same lower
          // bound, so callers by name see indices 0 to 17.
          return VariantArray(codes.lbound(),
                              std::vector<Variant>(codes.items().begin(), codes.items().end()));
        }),
};
// The registration runs while this file's statics are initialised. The bool only gives the call a
// place to run.
[[maybe_unused]] const bool kclsHunCharConvListed =
    listMembers<clsHunCharConv>(u"clsHunCharConv", kConverterMembers);

}  // namespace

Variant clsHunCharConv::invoke(StringView name, InvokeKind kind, std::span<Variant> args) {
  // Name and kind are looked up in kConverterMembers, and the matching entry decodes args.
  return invokeByTable<clsHunCharConv>(*this, kConverterMembers, name, kind, args);
}

}  // namespace ra_riz
