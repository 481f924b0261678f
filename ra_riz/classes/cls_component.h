/// @file
/// clsComponent: the application title that names the host in the settings store,
/// and clsDebug: the host's trace registry.
#pragma once

#include <memory>

#include "ra_riz/model/collection.h"
#include "ra_riz/model/dispatch.h"
#include "ra_riz/model/export.h"

namespace ra_riz {

/// The application title that names the host in the settings store.
class RA_RIZ_API clsComponent : public Dispatch {
 public:
  /// A new object; its creation runs the thread's message and constants set-up.
  /// @return the object
  static std::shared_ptr<clsComponent> create();
  /// The thread's implicit instance, made on first use.
  /// @return the thread's object
  static std::shared_ptr<clsComponent> global();

  /// Always 0.
  /// @return 0
  Long lDebugId() const { return lDebugId_; }
  /// Does nothing; the object stays usable.
  void TearDown() {}
  /// The thread's application title; any text, the empty one included. Empty until
  /// set.
  /// @return the title
  ///@{
  String sAppTitle() const;
  /// Sets the thread's application title.
  /// @param sAppTitleIn the title, any text
  void sAppTitle(const String& sAppTitleIn);
  ///@}

  /// The name hosts see the class under, here and nowhere else.
  static constexpr char16_t kTypeName[] = u"clsComponent";
  String typeName() const override { return kTypeName; }
  Variant invoke(StringView name, InvokeKind kind, std::span<Variant> args) override;

 private:
  struct Key {};

 public:
  /// For create() only: Key is private, so that every object is counted.
  explicit clsComponent(Key);

 private:
  Long lDebugId_ = 0;
};

/// The host's trace registry: a collection per thread for the host's own use.
class RA_RIZ_API clsDebug : public Dispatch {
 public:
  /// A new object; its creation runs the thread's message set-up.
  /// @return the object
  static std::shared_ptr<clsDebug> create();
  /// The thread's implicit instance, made on first use.
  /// @return the thread's object
  static std::shared_ptr<clsDebug> global();

  /// The thread's trace collection, made empty on the first request. The library
  /// never adds to it: hosts fill and read it.
  /// @return the collection
  std::shared_ptr<Collection> colTraceObj() const;
  /// The library's name, "RA_Riz".
  /// @return the name
  String sComponentName() const { return u"RA_Riz"; }

  /// The name hosts see the class under, here and nowhere else.
  static constexpr char16_t kTypeName[] = u"clsDebug";
  String typeName() const override { return kTypeName; }
  Variant invoke(StringView name, InvokeKind kind, std::span<Variant> args) override;

 private:
  struct Key {};

 public:
  /// For create() only: Key is private, so that every object is counted.
  explicit clsDebug(Key);
};

}  // namespace ra_riz
