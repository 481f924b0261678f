/*
 * Reads and writes named text values in the platform settings store, always under the current
 * thread's application title and the section kSection, and looks items up in keyed collections.
 * The number and Boolean savers only reshape the text before it reaches the same save helper, and
 * the Boolean reader compares the text it reads back. The strategy object is held in the
 * per-thread state rather than in the instance, so every instance on one thread sees the same one.
 */
#include "ra_riz/settings/settings_members.h"

#include "ra_riz/frame/thread_state.h"
#include "ra_riz/model/dispatch.h"
#include "ra_riz/model/error.h"
#include "ra_riz/services/services.h"
#include "ra_riz/text/number_parse.h"

namespace ra_riz::settings {
namespace {

void save(const String& key, const String& value) {
  platform::settingsStore()->save(frame::threadState().appTitle, kSection, key, value);
}

// A key never saved yields the empty text, the default passed here.
String read(const String& key) {
  return platform::settingsStore()->read(frame::threadState().appTitle, kSection, key, {});
}

}  // namespace

std::shared_ptr<IMixStrategy> SettingsMembers::Strategy() const {
  return frame::threadState().strategy;
}

void SettingsMembers::Strategy(std::shared_ptr<IMixStrategy> value) {
  frame::threadState().strategy = std::move(value);
}

void SettingsMembers::fSaveSetting(const String& sKey, const Variant& vIn) const {
  save(sKey, vIn.toText());
}

Variant SettingsMembers::fGetSetting(const String& sKey) const { return read(sKey); }

void SettingsMembers::fSaveSettingNr1(const String& sKey, const Variant& vNr) const {
  save(sKey, text::NumberParseMembers().fstrUseDotDecimal(vNr.toText()));
}

void SettingsMembers::fSaveBoolSetting(const String& sKey, Boolean bVal) const {
  save(sKey, bVal ? u"-1" : u"0");
}

// Only the exact text "-1" counts as true; "0", the empty text of a missing key, or "True" all
// give false.
Boolean SettingsMembers::fbGetBoolSetting(const String& sKey) const { return read(sKey) == u"-1"; }

Boolean SettingsMembers::fLookupCollection(const std::shared_ptr<Collection>& c,
                                           const Variant& nKey, Variant& val) const {
  // val is only assigned once every check has passed, so any error caught below leaves it as it
  // was.
  try {
    if (!c) throw Error(err::kObjectNotSet);
    // The key is always turned to text, so a numeric key 3 looks up the key "3", not the third
    // item.
    const Variant item = c->Item(Variant(nKey.toText()));
    if (val.isObject()) {
      if (!item.isObject()) throw Error(err::kObjectRequired);
      val = item;
    } else if (item.isObject()) {
      const Object& object = item.object();
      if (!object) throw Error(err::kObjectNotSet);
      auto value = object->defaultValue();
      if (!value) throw Error(err::kNoSuchMember);
      val = std::move(*value);
    } else {
      val = item;
    }
    return true;
  } catch (const Error&) {
    return false;
  }
}

Boolean SettingsMembers::fLookupBooleanCollection(const std::shared_ptr<Collection>& c,
                                                  const String& sKey) const {
  try {
    if (!c) throw Error(err::kObjectNotSet);
    if (c->Item(sKey).typeName() != u"Boolean") {
      throw Error(1015, u"RA_Riz.clsMix", u"TypeName error");
    }
    return c->Item(sKey).toBoolean();
  } catch (const Error& e) {
    // The 1015 raised above is caught here as well, so it also gets the prefix; number, source and
    // help fields pass through unchanged.
    throw Error(e.number(), e.source(),
                u"RA_Riz/fLookupBooleanCollection error: " + e.description(), e.helpFile(),
                e.helpContext());
  }
}

}  // namespace ra_riz::settings
