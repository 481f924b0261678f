/// @file
/// Values kept between runs under the application title and the section "Settings",
/// the thread's strategy object, and lookups in keyed collections.
#pragma once

#include <memory>

#include "ra_riz/model/collection.h"
#include "ra_riz/model/export.h"
#include "ra_riz/model/variant.h"
#include "ra_riz/settings/mix_strategy.h"

namespace ra_riz::settings {

/// The settings-store section all these values go under.
inline constexpr char16_t kSection[] = u"Settings";

/// The settings and keyed-lookup members that clsMix offers.
class RA_RIZ_API SettingsMembers {
 public:
  /// The thread's strategy object, shared by every clsMix on the thread; none until
  /// set. While none is set, form positions go to the settings store.
  ///@{
  std::shared_ptr<IMixStrategy> Strategy() const;
  void Strategy(std::shared_ptr<IMixStrategy> value);
  ///@}

  /// Saves the value's text (numbers in the user's locale). Errors of the
  /// conversion (Null 94, arrays and objects 13) and of the store reach the caller.
  void fSaveSetting(const String& sKey, const Variant& vIn) const;
  /// The stored text, or the empty text; always a String Variant.
  Variant fGetSetting(const String& sKey) const;
  /// As fSaveSetting, with the user's first decimal separator turned into ".".
  void fSaveSettingNr1(const String& sKey, const Variant& vNr) const;
  /// "-1" or "0".
  void fSaveBoolSetting(const String& sKey, Boolean bVal) const;
  /// True exactly when the stored text is "-1".
  Boolean fbGetBoolSetting(const String& sKey) const;

  /// The item under the key text of nKey (never by position) into val: bound as an
  /// object when val holds an object reference, else copied by value. False on any
  /// failure, val then unchanged.
  Boolean fLookupCollection(const std::shared_ptr<Collection>& c, const Variant& nKey,
                            Variant& val) const;
  /// The Boolean item under sKey; any failure raises, its description prefixed with
  /// "RA_Riz/fLookupBooleanCollection error: " (error 1015 "TypeName error" when
  /// the item is not a Boolean).
  Boolean fLookupBooleanCollection(const std::shared_ptr<Collection>& c, const String& sKey) const;
};

}  // namespace ra_riz::settings
