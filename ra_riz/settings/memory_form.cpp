/*
 * Keeps a form's placement properties in a name-keyed map and answers get and let calls by name,
 * as a host form reached through Dispatch does. The constructor seeds the properties the
 * form-position members read. invoke converts each written value to the type the property already
 * holds.
 */
#include "ra_riz/settings/memory_form.h"

#include <utility>

#include "ra_riz/model/error.h"

namespace ra_riz::settings {

MemoryForm::MemoryForm(String name) {
  properties_[u"Name"] = std::move(name);
  properties_[u"Left"] = Single{0};
  properties_[u"Top"] = Single{0};
  properties_[u"Width"] = Single{4800};
  properties_[u"Height"] = Single{3600};
  properties_[u"WindowState"] = Integer{0};
  properties_[u"BorderStyle"] = Integer{2};
  properties_[u"StartUpPosition"] = Integer{0};
  properties_[u"KeyPreview"] = false;
}

Variant MemoryForm::invoke(StringView name, InvokeKind kind, std::span<Variant> args) {
  const auto property = properties_.find(name);
  // Method calls and unknown names both raise 438 through throwNoSuchMember.
  if (property == properties_.end() || kind == InvokeKind::Method) throwNoSuchMember(name);
  if (kind == InvokeKind::PropertyGet && args.empty()) return property->second;
  if (kind == InvokeKind::PropertyLet && args.size() == 1) {
    Variant& current = property->second;
    Variant value = args[0];
    // Left holds a Single, so letting a Long 250 stores Single 250; a property holding a String or
    // Empty takes the value as given.
    if (current.getIf<Single>()) value = static_cast<Single>(value.toDouble());
    if (current.getIf<Integer>()) value = value.toInteger();
    if (current.getIf<Boolean>()) value = value.toBoolean();
    current = std::move(value);
    return {};
  }
  // Any other combination, such as a get with arguments or a let with two, raises 450 with the
  // property's name.
  throw Error(err::kWrongArgumentCount, String(name));
}

}  // namespace ra_riz::settings
