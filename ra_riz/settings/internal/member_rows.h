// The settings area's rows of clsMix's member table: the strategy object, the
// settings and lookups, and form positions. clsMix joins them.
#pragma once

#include "ra_riz/model/member_table.h"
#include "ra_riz/settings/form_position.h"
#include "ra_riz/settings/settings_members.h"

namespace ra_riz::settings::rows {

using M = InvokeKind;
using Settings = Members<SettingsMembers>;
using FormPosition = Members<FormPositionMembers>;

// The thread's strategy object.
inline constexpr MemberEntry<SettingsMembers> kStrategy[] = {
    Settings::custom<Settings::overload<std::shared_ptr<IMixStrategy>() const>(
        &SettingsMembers::Strategy)>(
        u"Strategy", M::PropertyGet, u"", u"IMixStrategy",
        u"The thread's strategy object, shared by every clsMix on the thread.",
        [](SettingsMembers& m, CallArgs&) -> Variant { return Object(m.Strategy()); }),
    Settings::custom<Settings::overload<void(std::shared_ptr<IMixStrategy>)>(
        &SettingsMembers::Strategy)>(
        u"Strategy", M::PropertySet, u"value: IMixStrategy", u"",
        u"The thread's strategy object, shared by every clsMix on the thread.",
        [](SettingsMembers& m, CallArgs& a) -> Variant {
          // Takes argument 0 as an IMixStrategy and hands it to SettingsMembers::Strategy; the
          // getter above reads it back wrapped in an Object. The entries' descriptions say the
          // object is shared by every clsMix on the thread. form_position.cpp reads the thread's
          // strategy at each save and load, so whatever is installed decides whether those members
          // use the settings store or the strategy's LongValue, IntegerValue, CheckInteger,
          // ExtractCategory and OnLoadFormPosError.
          m.Strategy(a.object<IMixStrategy>(0));
          // A property set yields no value, so the entry answers Empty; callers by name get
          // nothing back from the assignment.
          return {};
        }),
};

// Settings and keyed lookups.
inline constexpr MemberEntry<SettingsMembers> kSettings[] = {
    Settings::member<&SettingsMembers::fSaveSetting>(
        u"fSaveSetting", u"sKey, vIn", u"Saves the value's text (numbers in the user's locale)."),
    Settings::member<&SettingsMembers::fGetSetting>(u"fGetSetting", u"sKey",
                                                    u"The stored text, or the empty text."),
    Settings::member<&SettingsMembers::fSaveSettingNr1>(
        u"fSaveSettingNr1", u"sKey, vNr",
        u"As fSaveSetting, with the user's first decimal separator turned into \".\"."),
    Settings::member<&SettingsMembers::fSaveBoolSetting>(u"fSaveBoolSetting", u"sKey, bVal",
                                                         u"\"-1\" or \"0\"."),
    Settings::member<&SettingsMembers::fbGetBoolSetting>(
        u"fbGetBoolSetting", u"sKey", u"True exactly when the stored text is \"-1\"."),
    Settings::member<&SettingsMembers::fLookupCollection>(
        u"fLookupCollection", u"c, nKey, out val",
        u"The item under the key text of nKey (never by position) into val."),
    Settings::member<&SettingsMembers::fLookupBooleanCollection>(
        u"fLookupBooleanCollection", u"c, sKey", u"The Boolean item under sKey."),
};

// Form positions.
inline constexpr MemberEntry<FormPositionMembers> kFormPositions[] = {
    FormPosition::member<&FormPositionMembers::fFormKeyPress>(
        u"fFormKeyPress", u"iKeyAscii, objDlg", u"Escape (27) unloads the form."),
    FormPosition::member<&FormPositionMembers::fFormSetup>(
        u"fFormSetup", u"objDlg",
        u"KeyPreview on, so the form's key handler sees keys before its controls."),
    FormPosition::member<&FormPositionMembers::fSaveFormPos>(
        u"fSaveFormPos", u"objDlg",
        u"Saves state, left, top, and (for a normal window) width and height."),
    FormPosition::member<&FormPositionMembers::fLoadFormPos>(
        u"fLoadFormPos", u"objDlg, bLoadMainIcon = true",
        u"Restores and fits the form onto the screen."),
};

}  // namespace ra_riz::settings::rows
