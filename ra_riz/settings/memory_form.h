/// @file
/// A form kept in memory: the placement properties the window-position members read
/// and write, reached by name as a host's form is. For a host with no windows (a
/// terminal program) and as the base of the test double.
#pragma once

#include <map>
#include <memory>

#include "ra_riz/model/dispatch.h"
#include "ra_riz/model/export.h"

namespace ra_riz::settings {

/// A host form reached by property name, its properties in memory.
class RA_RIZ_API MemoryForm : public Dispatch {
 public:
  /// A normal, sizable form placed manually: Name, Left 0, Top 0, Width 4800,
  /// Height 3600, WindowState 0, BorderStyle 2, StartUpPosition 0, KeyPreview false.
  /// @param name the form's Name
  explicit MemoryForm(String name = u"frmMain");

  /// The property's value, to read or set directly; a new name adds the property,
  /// Empty.
  /// @param property the property's name
  /// @return its value
  Variant& operator[](const String& property) { return properties_[property]; }
  /// @param property the property's name
  /// @return true when the form has it
  bool has(StringView property) const { return properties_.find(property) != properties_.end(); }
  /// Takes the property away: reads and writes of it by name then raise 438.
  /// @param property the property's name
  void remove(const String& property) { properties_.erase(property); }

  String typeName() const override { return u"Form"; }
  /// Reads and writes the properties; a write keeps the property's own type
  /// (Single, Integer, Boolean), as a real form converts what it is given. Error
  /// 438 for a property the form lacks or any method; 450 for the wrong number of
  /// arguments.
  /// @param name the property
  /// @param kind get or let
  /// @param args none to read, the value to write
  /// @return the value read, or Empty
  Variant invoke(StringView name, InvokeKind kind, std::span<Variant> args) override;

 private:
  std::map<String, Variant, std::less<>> properties_;
};

}  // namespace ra_riz::settings
