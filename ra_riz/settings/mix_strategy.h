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
  virtual ra_riz::Object Object() { return nullptr; }
  /// Read for "Left", "Top", "Width", "Height".
  virtual Long LongValue(Variant Category, String Key);
  /// Written for "Left" and "Top", and for "Width" and "Height" of a normal window.
  virtual void LongValue(Variant Category, String Key, Long value);
  /// Read for "WinState".
  virtual Integer IntegerValue(Variant Category, String Key);
  /// Written for "WinState", the form's WindowState.
  virtual void IntegerValue(Variant Category, String Key, Integer value);
  /// Whether a usable Integer is stored; asked for "WinState" before any restore.
  virtual Boolean CheckInteger(Variant Category, String Key);
  /// For the host's own use; the library never calls them.
  ///@{
  virtual Boolean BoolValue(Variant Category, String Key);
  virtual void BoolValue(Variant Category, String Key, Boolean value);
  virtual String StringValue(Variant Category, String Key);
  virtual void StringValue(Variant Category, String Key, String value);
  ///@}
  /// The category of a form's values; asked once at the start of every save and restore.
  virtual Variant ExtractCategory(ra_riz::Object Form);
  /// An error while a form was restored through the strategy; the restore then ends.
  virtual void OnLoadFormPosError(ra_riz::Object Form, Long Number, Variant Source = Missing{},
                                  Variant Description = Missing{}, Variant HelpFile = Missing{},
                                  Variant HelpContext = Missing{});

  String typeName() const override { return u"IMixStrategy"; }
  Variant invoke(StringView name, InvokeKind kind, std::span<Variant> args) override;
};

}  // namespace ra_riz
