#include "ra_riz/settings/mix_strategy.h"

namespace ra_riz {

Long IMixStrategy::LongValue(Variant, String) { return 0; }
void IMixStrategy::LongValue(Variant, String, Long) {}
Integer IMixStrategy::IntegerValue(Variant, String) { return 0; }
void IMixStrategy::IntegerValue(Variant, String, Integer) {}
Boolean IMixStrategy::CheckInteger(Variant, String) { return false; }
Boolean IMixStrategy::BoolValue(Variant, String) { return false; }
void IMixStrategy::BoolValue(Variant, String, Boolean) {}
String IMixStrategy::StringValue(Variant, String) { return {}; }
void IMixStrategy::StringValue(Variant, String, String) {}
Variant IMixStrategy::ExtractCategory(ra_riz::Object) { return {}; }
void IMixStrategy::OnLoadFormPosError(ra_riz::Object, Long, Variant, Variant, Variant, Variant) {}

}  // namespace ra_riz

#include "ra_riz/model/member_table.h"

namespace ra_riz {
namespace {

using M = InvokeKind;

constexpr MemberEntry<IMixStrategy> kStrategyMembers[] = {
    {u"Object", M::PropertyGet, 0, 0,
     [](IMixStrategy& s, CallArgs&) -> Variant { return s.Object(); }},
    {u"LongValue", M::PropertyGet, 2, 2,
     [](IMixStrategy& s, CallArgs& a) -> Variant {
       return s.LongValue(a.get<Variant>(0), a.get<String>(1));
     }},
    {u"LongValue", M::PropertyLet, 3, 3,
     [](IMixStrategy& s, CallArgs& a) -> Variant {
       s.LongValue(a.get<Variant>(0), a.get<String>(1), a.get<Long>(2));
       return {};
     }},
    {u"IntegerValue", M::PropertyGet, 2, 2,
     [](IMixStrategy& s, CallArgs& a) -> Variant {
       return s.IntegerValue(a.get<Variant>(0), a.get<String>(1));
     }},
    {u"IntegerValue", M::PropertyLet, 3, 3,
     [](IMixStrategy& s, CallArgs& a) -> Variant {
       s.IntegerValue(a.get<Variant>(0), a.get<String>(1), a.get<Integer>(2));
       return {};
     }},
    {u"CheckInteger", M::Method, 2, 2,
     [](IMixStrategy& s, CallArgs& a) -> Variant {
       return s.CheckInteger(a.get<Variant>(0), a.get<String>(1));
     }},
    {u"BoolValue", M::PropertyGet, 2, 2,
     [](IMixStrategy& s, CallArgs& a) -> Variant {
       return s.BoolValue(a.get<Variant>(0), a.get<String>(1));
     }},
    {u"BoolValue", M::PropertyLet, 3, 3,
     [](IMixStrategy& s, CallArgs& a) -> Variant {
       s.BoolValue(a.get<Variant>(0), a.get<String>(1), a.get<Boolean>(2));
       return {};
     }},
    {u"StringValue", M::PropertyGet, 2, 2,
     [](IMixStrategy& s, CallArgs& a) -> Variant {
       return s.StringValue(a.get<Variant>(0), a.get<String>(1));
     }},
    {u"StringValue", M::PropertyLet, 3, 3,
     [](IMixStrategy& s, CallArgs& a) -> Variant {
       s.StringValue(a.get<Variant>(0), a.get<String>(1), a.get<String>(2));
       return {};
     }},
    {u"ExtractCategory", M::Method, 1, 1,
     [](IMixStrategy& s, CallArgs& a) -> Variant { return s.ExtractCategory(a.get<Object>(0)); }},
    {u"OnLoadFormPosError", M::Method, 2, 6,
     [](IMixStrategy& s, CallArgs& a) -> Variant {
       s.OnLoadFormPosError(a.get<Object>(0), a.get<Long>(1), a.get<Variant>(2, Missing{}),
                            a.get<Variant>(3, Missing{}), a.get<Variant>(4, Missing{}),
                            a.get<Variant>(5, Missing{}));
       return {};
     }},
};
[[maybe_unused]] const bool kIMixStrategyListed =
    listMembers<IMixStrategy>(u"IMixStrategy", kStrategyMembers);

}  // namespace

Variant IMixStrategy::invoke(StringView name, InvokeKind kind, std::span<Variant> args) {
  return invokeByTable<IMixStrategy>(*this, kStrategyMembers, name, kind, args);
}

}  // namespace ra_riz
