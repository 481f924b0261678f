/// @file
/// A host form double: the in-memory form with every write logged in order,
/// "Unload" recorded, and errors injectable on reading or writing a property.
#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "ra_riz/model/error.h"
#include "ra_riz/model/export.h"
#include "ra_riz/settings/memory_form.h"

namespace ra_riz::testing {

/// A host form reached by property name, for tests of the form members.
class RA_RIZ_API PropertyBagForm : public settings::MemoryForm {
 public:
  /// A normal, sizable form placed manually: Name, Left 0, Top 0, Width 4800,
  /// Height 3600, WindowState 0, BorderStyle 2, StartUpPosition 0, KeyPreview false.
  /// @param name the form's Name
  explicit PropertyBagForm(String name = u"frmMain") : MemoryForm(std::move(name)) {}
  /// As the constructor, held by a shared_ptr.
  /// @param name the form's Name
  /// @return the form
  static std::shared_ptr<PropertyBagForm> create(String name = u"frmMain") {
    return std::make_shared<PropertyBagForm>(std::move(name));
  }

  // The properties are read, set, added and taken away directly (operator[],
  // has, remove) as on the in-memory form: not logged, never failing.

  /// Writes as "Property=text", in order.
  /// @return the log
  const std::vector<String>& writes() const { return writes_; }
  /// @return true once unloaded
  bool unloaded() const { return unloaded_; }  ///< whether "Unload" was called

  /// Answer as something other than a Form (still with the properties).
  bool isForm = true;
  /// The next read (or write) of that property raises this error, once; a write that
  /// fails is not logged.
  /// @param property the property's name
  /// @param error the error raised
  ///@{
  void failOnRead(const String& property, Error error);
  void failOnWrite(const String& property, Error error);
  ///@}

  String typeName() const override { return isForm ? u"Form" : u"PictureBox"; }
  /// @param name a type name
  /// @return true for the form's own type name
  bool isA(StringView name) const override { return name == typeName(); }
  Variant invoke(StringView name, InvokeKind kind, std::span<Variant> args) override;

 private:
  std::vector<String> writes_;
  std::map<String, Error, std::less<>> readErrors_;
  std::map<String, Error, std::less<>> writeErrors_;
  bool unloaded_ = false;
};

}  // namespace ra_riz::testing
