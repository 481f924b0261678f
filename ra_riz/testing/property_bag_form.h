/// @file
/// A host form double: properties kept by name, every write logged in order,
/// "Unload" recorded, and errors injectable on reading or writing a property.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "ra_riz/model/dispatch.h"
#include "ra_riz/model/error.h"

namespace ra_riz::testing {

class PropertyBagForm : public Dispatch {
 public:
  /// A normal, sizable form placed manually: Name, Left 0, Top 0, Width 4800,
  /// Height 3600, WindowState 0, BorderStyle 2, StartUpPosition 0, KeyPreview false.
  explicit PropertyBagForm(String name = u"frmMain");
  static std::shared_ptr<PropertyBagForm> create(String name = u"frmMain") {
    return std::make_shared<PropertyBagForm>(std::move(name));
  }

  Variant& operator[](const String& property) { return properties_[property]; }
  bool has(const String& property) const { return properties_.contains(property); }
  void remove(const String& property) { properties_.erase(property); }

  /// Writes as "Property=text", in order.
  const std::vector<String>& writes() const { return writes_; }
  bool unloaded() const { return unloaded_; }

  /// Answer as something other than a Form (still with the properties).
  bool isForm = true;
  /// The next read or write of that property raises this error.
  void failOnRead(const String& property, Error error);
  void failOnWrite(const String& property, Error error);

  String typeName() const override { return isForm ? u"Form" : u"PictureBox"; }
  bool isA(StringView name) const override { return name == typeName(); }
  Variant invoke(StringView name, InvokeKind kind, std::span<Variant> args) override;

 private:
  std::map<String, Variant, std::less<>> properties_;
  std::vector<String> writes_;
  std::map<String, Error, std::less<>> readErrors_;
  std::map<String, Error, std::less<>> writeErrors_;
  bool unloaded_ = false;
};

}  // namespace ra_riz::testing
