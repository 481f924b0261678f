/// @file
/// clsMix: the library's main utility class. Its members live with their areas as
/// member groups; this class joins them and adds the lifecycle members.
#pragma once

#include <memory>

#include "ra_riz/collections/sort_var_arr.h"
#include "ra_riz/dialogs/check_all_box.h"
#include "ra_riz/dialogs/list_box.h"
#include "ra_riz/files/file_names.h"
#include "ra_riz/files/processes.h"
#include "ra_riz/frame/language_follower.h"
#include "ra_riz/geometry/angle_text_reader.h"
#include "ra_riz/geometry/angles.h"
#include "ra_riz/geometry/bearings.h"
#include "ra_riz/geometry/constructions.h"
#include "ra_riz/model/dispatch.h"
#include "ra_riz/model/export.h"
#include "ra_riz/settings/form_position.h"
#include "ra_riz/settings/settings_members.h"
#include "ra_riz/text/charset.h"
#include "ra_riz/text/helpers.h"
#include "ra_riz/text/number_parse.h"

namespace ra_riz {

/// The library's main utility class: the member groups of the areas under one object.
class RA_RIZ_API clsMix : public Dispatch,
                          public text::NumberParseMembers,
                          public text::HelperMembers,
                          public geometry::AngleMembers,
                          public geometry::AngleTextReaderMembers,
                          public geometry::BearingMembers,
                          public geometry::ConstructionMembers,
                          public text::CharsetMembers,
                          public files::FileNameMembers,
                          public files::ProcessMembers,
                          public settings::SettingsMembers,
                          public settings::FormPositionMembers,
                          public collections::SortMembers,
                          public dialogs::CheckAllMembers,
                          public dialogs::ListBoxMembers {
 public:
  /// A new object. Creation sets up the thread's messages, follows the language
  /// runtime's current language from now on, and computes the angle constants;
  /// an error of the runtime passes to the caller and no object is made.
  /// @return the object
  /// @throws Error from the language runtime (429, 440 and the like)
  static std::shared_ptr<clsMix> create();
  /// The thread's implicit instance, made on first use.
  /// @return the thread's object
  /// @throws Error as create() raises it
  static std::shared_ptr<clsMix> global();

  /// Always 0.
  /// @return 0
  Long lDebugId() const { return lDebugId_; }
  /// Does nothing; the object stays usable.
  void TearDown() {}
  /// A new reference to this very object (the member named clsMix).
  /// @return this object
  std::shared_ptr<clsMix> get_clsMix();

  /// The name hosts see the class under, here and nowhere else.
  static constexpr char16_t kTypeName[] = u"clsMix";
  String typeName() const override { return kTypeName; }
  Variant invoke(StringView name, InvokeKind kind, std::span<Variant> args) override;

 private:
  struct Key {};

 public:
  /// For create() only: Key is private, so that every object is counted.
  explicit clsMix(Key);

 private:
  static frame::LanguageFollower startUp();

  Long lDebugId_ = 0;
  frame::LanguageFollower language_;
};

}  // namespace ra_riz
