/// @file
/// IMixStrategy: what a host implements to take over the storage of window
/// positions. The library's own class is only the interface: every member does
/// nothing and answers 0, false, the empty text, Empty or no object.
#pragma once

#include <memory>

#include "ra_riz/model/dispatch.h"
#include "ra_riz/model/export.h"

namespace ra_riz {

/// What a host implements to keep window positions its own way; installed with
/// clsMix.Strategy.
class RA_RIZ_API IMixStrategy : public Dispatch {
 public:
  /// For the host's own use; the library never calls it.
  /// @return the host's object; none by default
  virtual ra_riz::Object Object() { return nullptr; }
  /// Read for "Left", "Top", "Width", "Height".
  /// @param Category the form's category, as ExtractCategory gave it
  /// @param Key the value's name
  /// @return the stored value; 0 by default
  virtual Long LongValue(Variant Category, String Key);
  /// Written for "Left" and "Top", and for "Width" and "Height" of a normal window.
  /// @param Category the form's category, as ExtractCategory gave it
  /// @param Key the value's name
  /// @param value the value, in twips for a position or size
  virtual void LongValue(Variant Category, String Key, Long value);
  /// Read for "WinState".
  /// @param Category the form's category, as ExtractCategory gave it
  /// @param Key the value's name
  /// @return the stored value; 0 by default
  virtual Integer IntegerValue(Variant Category, String Key);
  /// Written for "WinState", the form's WindowState.
  /// @param Category the form's category, as ExtractCategory gave it
  /// @param Key the value's name
  /// @param value the window state
  virtual void IntegerValue(Variant Category, String Key, Integer value);
  /// Whether a usable Integer is stored; asked for "WinState" before any restore.
  /// @param Category the form's category, as ExtractCategory gave it
  /// @param Key the value's name
  /// @return true when one is stored; false by default
  virtual Boolean CheckInteger(Variant Category, String Key);
  /// For the host's own use; the library never calls them.
  /// @param Category the category
  /// @param Key the value's name
  /// @return the stored value; false by default
  ///@{
  virtual Boolean BoolValue(Variant Category, String Key);
  /// For the host's own use.
  /// @param Category the category
  /// @param Key the value's name
  /// @param value the value
  virtual void BoolValue(Variant Category, String Key, Boolean value);
  /// For the host's own use.
  /// @param Category the category
  /// @param Key the value's name
  /// @return the stored value; "" by default
  virtual String StringValue(Variant Category, String Key);
  /// For the host's own use.
  /// @param Category the category
  /// @param Key the value's name
  /// @param value the value
  virtual void StringValue(Variant Category, String Key, String value);
  ///@}
  /// The category of a form's values; asked once at the start of every save and restore.
  /// @param Form the host's form
  /// @return the category; Empty by default
  virtual Variant ExtractCategory(ra_riz::Object Form);
  /// An error while a form was restored through the strategy; the restore then ends.
  /// @param Form the form being restored
  /// @param Number the error's number
  /// @param Source, Description, HelpFile, HelpContext the error's other parts
  virtual void OnLoadFormPosError(ra_riz::Object Form, Long Number, Variant Source = Missing{},
                                  Variant Description = Missing{}, Variant HelpFile = Missing{},
                                  Variant HelpContext = Missing{});

  String typeName() const override { return u"IMixStrategy"; }
  Variant invoke(StringView name, InvokeKind kind, std::span<Variant> args) override;
};

}  // namespace ra_riz
