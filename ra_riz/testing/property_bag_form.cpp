#include "ra_riz/testing/property_bag_form.h"

namespace ra_riz::testing {

PropertyBagForm::PropertyBagForm(String name) {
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

void PropertyBagForm::failOnRead(const String& property, Error error) {
  readErrors_.insert_or_assign(property, std::move(error));
}

void PropertyBagForm::failOnWrite(const String& property, Error error) {
  writeErrors_.insert_or_assign(property, std::move(error));
}

Variant PropertyBagForm::invoke(StringView name, InvokeKind kind, std::span<Variant> args) {
  if (kind == InvokeKind::Method && name == u"Unload" && args.empty()) {
    unloaded_ = true;
    return {};
  }
  const auto property = properties_.find(name);
  if (property == properties_.end() || kind == InvokeKind::Method) throwNoSuchMember(name);
  if (kind == InvokeKind::PropertyGet && args.empty()) {
    if (auto e = readErrors_.find(name); e != readErrors_.end()) {
      const Error error = e->second;
      readErrors_.erase(e);
      throw error;
    }
    return property->second;
  }
  if (kind == InvokeKind::PropertyLet && args.size() == 1) {
    if (auto e = writeErrors_.find(name); e != writeErrors_.end()) {
      const Error error = e->second;
      writeErrors_.erase(e);
      throw error;
    }
    // Keep the property's own type, as a real form converts what it is given.
    const Variant& current = property->second;
    Variant value = args[0];
    if (current.getIf<Single>()) value = static_cast<Single>(value.toDouble());
    if (current.getIf<Integer>()) value = value.toInteger();
    if (current.getIf<Boolean>()) value = value.toBoolean();
    writes_.push_back(String(name) + u"=" + value.toText());
    property->second = std::move(value);
    return {};
  }
  throw Error(err::kWrongArgumentCount, String(name));
}

}  // namespace ra_riz::testing
