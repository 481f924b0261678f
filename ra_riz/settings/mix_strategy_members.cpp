// IMixStrategy by name.
#include "ra_riz/settings/mix_strategy.h"

#include "ra_riz/model/member_table.h"

namespace ra_riz {
namespace {

using M = InvokeKind;

using T = Members<IMixStrategy>;

// Searched by name and kind. The overloaded getters and letters need custom entries with an
// explicit overload signature, since a pointer to an overloaded member is otherwise ambiguous.
// Each lambda unpacks the call's arguments by position.
constexpr MemberEntry<IMixStrategy> kStrategyMembers[] = {
    T::member<&IMixStrategy::Object>(
        u"Object", u"", u"The strategy object itself, for the host's own use.", M::PropertyGet),
    T::custom<T::overload<Long(Variant, String)>(&IMixStrategy::LongValue)>(
        u"LongValue", M::PropertyGet, u"Category: Variant, Key: String", u"Long",
        u"Read for \"Left\", \"Top\", \"Width\", \"Height\".",
        [](IMixStrategy& s, CallArgs& a) -> Variant {
          // Arguments 0 and 1 become Category and Key. The call is virtual, so a host's override
          // answers, and its result converts to a Variant.
          return s.LongValue(a.get<Variant>(0), a.get<String>(1));
        }),
    T::custom<T::overload<void(Variant, String, Long)>(&IMixStrategy::LongValue)>(
        u"LongValue", M::PropertyLet, u"Category: Variant, Key: String, value: Long", u"",
        u"Written for \"Left\" and \"Top\", and for \"Width\" and \"Height\" of a normal window.",
        [](IMixStrategy& s, CallArgs& a) -> Variant {
          // A let passes the value last, at index 2; the letter returns Empty because it has no
          // result.
          s.LongValue(a.get<Variant>(0), a.get<String>(1), a.get<Long>(2));
          return {};
        }),
    T::custom<T::overload<Integer(Variant, String)>(&IMixStrategy::IntegerValue)>(
        u"IntegerValue", M::PropertyGet, u"Category: Variant, Key: String", u"Integer",
        u"Read for \"WinState\".",
        [](IMixStrategy& s, CallArgs& a) -> Variant {
          // Same positions as LongValue's getter: Category at 0, Key at 1.
          return s.IntegerValue(a.get<Variant>(0), a.get<String>(1));
        }),
    T::custom<T::overload<void(Variant, String, Integer)>(&IMixStrategy::IntegerValue)>(
        u"IntegerValue", M::PropertyLet, u"Category: Variant, Key: String, value: Integer", u"",
        u"Written for \"WinState\", the form's WindowState.",
        [](IMixStrategy& s, CallArgs& a) -> Variant {
          // The value at index 2 is converted to Integer before the call.
          s.IntegerValue(a.get<Variant>(0), a.get<String>(1), a.get<Integer>(2));
          return {};
        }),
    T::member<&IMixStrategy::CheckInteger>(u"CheckInteger", u"Category, Key",
                                           u"Whether a usable Integer is stored."),
    T::custom<T::overload<Boolean(Variant, String)>(&IMixStrategy::BoolValue)>(
        u"BoolValue", M::PropertyGet, u"Category: Variant, Key: String", u"Boolean",
        u"A flag stored under Category and Key (for the host's own use).",
        [](IMixStrategy& s, CallArgs& a) -> Variant {
          // Getters and letters share the name BoolValue; the table tells them apart by the invoke
          // kind.
          return s.BoolValue(a.get<Variant>(0), a.get<String>(1));
        }),
    T::custom<T::overload<void(Variant, String, Boolean)>(&IMixStrategy::BoolValue)>(
        u"BoolValue", M::PropertyLet, u"Category: Variant, Key: String, value: Boolean", u"",
        u"A flag stored under Category and Key (for the host's own use).",
        [](IMixStrategy& s, CallArgs& a) -> Variant {
          // The value at index 2 is converted to Boolean before the call.
          s.BoolValue(a.get<Variant>(0), a.get<String>(1), a.get<Boolean>(2));
          return {};
        }),
    T::custom<T::overload<String(Variant, String)>(&IMixStrategy::StringValue)>(
        u"StringValue", M::PropertyGet, u"Category: Variant, Key: String", u"String",
        u"A text stored under Category and Key (for the host's own use).",
        [](IMixStrategy& s, CallArgs& a) -> Variant {
          // A host without an override answers the empty text from the default body.
          return s.StringValue(a.get<Variant>(0), a.get<String>(1));
        }),
    T::custom<T::overload<void(Variant, String, String)>(&IMixStrategy::StringValue)>(
        u"StringValue", M::PropertyLet, u"Category: Variant, Key: String, value: String", u"",
        u"A text stored under Category and Key (for the host's own use).",
        [](IMixStrategy& s, CallArgs& a) -> Variant {
          // All three arguments are required by position; Category is passed on as a Variant
          // without conversion.
          s.StringValue(a.get<Variant>(0), a.get<String>(1), a.get<String>(2));
          return {};
        }),
    T::member<&IMixStrategy::ExtractCategory>(u"ExtractCategory", u"Form",
                                              u"The category of a form's values."),
    T::member<&IMixStrategy::OnLoadFormPosError>(
        u"OnLoadFormPosError", u"Form, Number, Source?, Description?, HelpFile?, HelpContext?",
        u"An error while a form was restored through the strategy."),
};
// Registers the table under "IMixStrategy" when the namespace's statics are initialized; the flag
// itself is never read, so [[maybe_unused]] keeps the compiler quiet.
[[maybe_unused]] const bool kIMixStrategyListed =
    listMembers<IMixStrategy>(u"IMixStrategy", kStrategyMembers);

}  // namespace

// Looks the name and kind up in the same table that was listed. Every entry calls through a
// virtual member, so a host's override is what answers a call made by name.
Variant IMixStrategy::invoke(StringView name, InvokeKind kind, std::span<Variant> args) {
  return invokeByTable<IMixStrategy>(*this, kStrategyMembers, name, kind, args);
}

}  // namespace ra_riz
