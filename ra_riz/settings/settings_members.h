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
  /// @return the strategy, or none
  ///@{
  std::shared_ptr<IMixStrategy> Strategy() const;
  /// Sets the thread's strategy object.
  /// @param value the strategy; none to go back to the store
  void Strategy(std::shared_ptr<IMixStrategy> value);
  ///@}

  /// Saves the value's text (numbers in the user's locale). Errors of the
  /// conversion (Null 94, arrays and objects 13) and of the store reach the caller.
  /// @param sKey the value's name
  /// @param vIn the value
  /// @throws Error 94 (err::kInvalidUseOfNull) for Null, 13 (err::kTypeMismatch) for an
  /// array or object, and the store's errors (see SettingsStore)
  void fSaveSetting(const String& sKey, const Variant& vIn) const;
  /// The stored text, or the empty text; always a String Variant.
  /// @param sKey the value's name
  /// @return the text
  /// @throws Error as SettingsStore::read raises it
  Variant fGetSetting(const String& sKey) const;
  /// As fSaveSetting, with the user's first decimal separator turned into ".".
  /// @param sKey the value's name
  /// @param vNr the number
  /// @throws Error as fSaveSetting raises it
  void fSaveSettingNr1(const String& sKey, const Variant& vNr) const;
  /// "-1" or "0".
  /// @param sKey the value's name
  /// @param bVal the value
  /// @throws Error as SettingsStore::save raises it
  void fSaveBoolSetting(const String& sKey, Boolean bVal) const;
  /// True exactly when the stored text is "-1".
  /// @param sKey the value's name
  /// @return the value
  /// @throws Error as SettingsStore::read raises it
  Boolean fbGetBoolSetting(const String& sKey) const;

  /// The item under the key text of nKey (never by position) into val: bound as an
  /// object when val holds an object reference, else copied by value. False on any
  /// failure, val then unchanged.
  /// @param c the collection
  /// @param nKey the key, converted to text
  /// @param[in,out] val receives the item
  /// @return true when found
  Boolean fLookupCollection(const std::shared_ptr<Collection>& c, const Variant& nKey,
                            Variant& val) const;
  /// The Boolean item under sKey; any failure raises, its description prefixed with
  /// "RA_Riz/fLookupBooleanCollection error: " (error 1015 "TypeName error" when
  /// the item is not a Boolean).
  /// @param c the collection
  /// @param sKey the key
  /// @return the item
  /// @throws Error 1015 when the item is not a Boolean, or the lookup's own error
  /// (91 for no collection, 5 for an unknown key), its description prefixed
  Boolean fLookupBooleanCollection(const std::shared_ptr<Collection>& c, const String& sKey) const;
};

}  // namespace ra_riz::settings
