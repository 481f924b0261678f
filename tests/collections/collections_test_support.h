// Values the collection tests can tell apart although they compare equal.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ra_riz/model/collection.h"
#include "ra_riz/model/dispatch.h"
#include "ra_riz/model/utf.h"
#include "tests/support/model_test_support.h"

namespace ra_riz::test {

// An object that sorts by its default value and carries a name of its own. Every
// read of the default value can be logged or can run a hook, which shows the
// comparisons a sort makes.
class Tagged : public Dispatch {
 public:
  Tagged(Variant value, std::string tag) : value_(std::move(value)), tag_(std::move(tag)) {}

  std::optional<Variant> defaultValue() override {
    if (log_ != nullptr) log_->push_back(tag_);
    if (onRead_) onRead_();
    return value_;
  }
  String typeName() const override { return u"Tagged"; }

  const std::string& tag() const { return tag_; }
  const Variant& value() const { return value_; }
  void logReadsTo(std::vector<std::string>* log) { log_ = log; }
  void onRead(std::function<void()> hook) { onRead_ = std::move(hook); }

 private:
  Variant value_;
  std::string tag_;
  std::vector<std::string>* log_ = nullptr;
  std::function<void()> onRead_;
};

inline Variant tagged(Variant value, std::string tag) {
  return Object(std::make_shared<Tagged>(std::move(value), std::move(tag)));
}

inline Tagged& asTagged(const Variant& v) { return dynamic_cast<Tagged&>(*v.object()); }

// The tag of a Tagged item, otherwise the item's type and text ("Integer 2").
inline std::string describe(const Variant& v) {
  if (const Object* o = v.getIf<Object>(); o && *o) {
    if (const auto* t = dynamic_cast<const Tagged*>(o->get())) return t->tag();
  }
  if (v.isNull()) return "Null";
  return toUtf8(v.typeName()) + " " + toUtf8(v.toText());
}

inline std::vector<std::string> describeAll(const Collection& c) {
  std::vector<std::string> out;
  for (const Variant& v : c) out.push_back(describe(v));
  return out;
}

}  // namespace ra_riz::test
