/// @file
/// CollecionManager keeps a host's collection in ascending order as items arrive,
/// by the host's ISort predicate. The collection is used by member name only
/// (Count, Item, Add) and may be any collection-like object.
#pragma once

#include <memory>

#include "ra_riz/model/dispatch.h"
#include "ra_riz/model/export.h"

namespace ra_riz {

/// The sort predicate a host implements; the library's own class answers false.
class RA_RIZ_API ISort : public Dispatch {
 public:
  /// The interface's help text, as hosts show it.
  static constexpr char16_t kHelp[] = u"Sort predicate interface.";
  /// True when GreaterValue sorts after SmallerValue.
  /// @param SmallerValue, GreaterValue the items compared
  /// @return the answer; false by default
  virtual Boolean Greater(Variant& SmallerValue, Variant& GreaterValue);
  /// True when SmallerValue sorts before GreaterValue.
  /// @param SmallerValue, GreaterValue the items compared
  /// @return the answer; false by default
  virtual Boolean Smaller(Variant& SmallerValue, Variant& GreaterValue);
  /// Part of the interface; the manager never calls it.
  /// @param Value1, Value2 the items compared
  /// @return the answer; false by default
  virtual Boolean Equal(Variant& Value1, Variant& Value2);
  String typeName() const override { return u"ISort"; }
  Variant invoke(StringView name, InvokeKind kind, std::span<Variant> args) override;
};

/// Inserts items into a host's sorted collection at their place. The name, spelling
/// and all, is the one hosts know the class by.
class RA_RIZ_API CollecionManager : public Dispatch {
 public:
  /// The help texts of the class and of its members, as hosts show them; kept word
  /// for word, the double space included.
  ///@{
  static constexpr char16_t kHelp[] =
      u"This class is useful to sort and manage  any type of collection object.";
  static constexpr char16_t kGainToBackHelp[] =
      u"Inserts the Item to the proper place into the sorted, ascendant collection.\r\n"
      u"The Collection and Sort properties of this class must be set before call this method.";
  static constexpr char16_t kCollectionHelp[] = u"Sets, gets the Collection to work with.";
  static constexpr char16_t kSortHelp[] = u"Sets, gets the Sort object to sort with.";
  ///@}

  /// Creation sets up the thread's messages and nothing else.
  /// @return the manager
  static std::shared_ptr<CollecionManager> create();

  /// Inserts Item at its place and returns its 1-based position: appended after one
  /// Greater call when it sorts after the last item, else before the first element
  /// it is Smaller than; 0 (nothing added) when there is none. Key goes to Add as
  /// given. Error 91 without a collection, or without a predicate once the
  /// collection has items; errors of the predicate and of Add reach the caller,
  /// and then nothing was added.
  ///
  /// A predicate may change the collection, call GainToBack again or replace the
  /// manager's properties; the call goes on with the collection and predicate it
  /// started with. A platform Collection is then walked by its enumeration rule,
  /// a host's by position up to its present Count. When the position the item
  /// should go to is past the end by then, the item is appended and its position,
  /// the new Count, is returned.
  /// @param Item the item inserted
  /// @param Key the key for Add; Missing for none
  /// @return the 1-based position, or 0
  /// @throws Error 91 (err::kObjectNotSet) without a collection or predicate, and the
  /// errors of the predicate and of Add
  Long GainToBack(Variant& Item, Variant Key = Missing{});

  /// The collection GainToBack inserts into; none until set.
  /// @param value the collection; none to clear it
  ///@{
  void Collection(Object value) { collection_ = std::move(value); }
  /// The collection GainToBack inserts into.
  /// @return the collection, or none
  Object Collection() const { return collection_; }
  ///@}
  /// The predicate GainToBack orders by; none until set.
  /// @param value the predicate; none to clear it
  ///@{
  void Sort(std::shared_ptr<ISort> value) { sort_ = std::move(value); }
  /// The predicate GainToBack orders by.
  /// @return the predicate, or none
  std::shared_ptr<ISort> Sort() const { return sort_; }
  ///@}

  String typeName() const override { return u"CollecionManager"; }
  Variant invoke(StringView name, InvokeKind kind, std::span<Variant> args) override;
  /// The collection and the predicate.
  /// @param visit called with each object held
  void visitHeld(const std::function<void(const Dispatch&)>& visit) const override {
    if (collection_) visit(*collection_);
    if (sort_) visit(*sort_);
  }
  /// Lets go of the collection and the predicate.
  void dropHeld() override {
    const auto collection = std::move(collection_);
    const auto sort = std::move(sort_);
    collection_ = nullptr;
    sort_ = nullptr;
  }

 private:
  struct Key {};

 public:
  /// For create() only: Key is private, so that every object is counted.
  explicit CollecionManager(Key);

 private:
  Object collection_;
  std::shared_ptr<ISort> sort_;
};

}  // namespace ra_riz
