/*
 * Wraps the in-memory form's invoke to record Unload, raise each injected error once, and log
 * property writes that succeed.
 */
#include "ra_riz/testing/property_bag_form.h"

namespace ra_riz::testing {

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
  // An injected error stands for the host's, on a property the form has.
  const bool read = kind == InvokeKind::PropertyGet && args.empty();
  const bool write = kind == InvokeKind::PropertyLet && args.size() == 1;
  auto& errors = read ? readErrors_ : writeErrors_;
  if ((read || write) && has(name)) {
    if (auto e = errors.find(name); e != errors.end()) {
      // The error is copied before its entry is erased, since the iterator dies with the erase;
      // erasing makes it fire only once.
      const Error error = e->second;
      errors.erase(e);
      throw error;
    }
  }
  Variant result = MemoryForm::invoke(name, kind, args);
  // The log reads the value back from the form after the base call, so it shows the stored text; a
  // write that throws never reaches this line.
  if (write) writes_.push_back(String(name) + u"=" + (*this)[String(name)].toText());
  return result;
}

}  // namespace ra_riz::testing
