/// @file
/// VariantSorter: builds a new, ascending Collection from a host's Collection by
/// binary insertion, one item at a time, raising OnItem every EventFrequency items;
/// a handler can cancel the run. It orders by the Variant ordering and passes every
/// error to the caller as it arises.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ra_riz/model/collection.h"
#include "ra_riz/model/dispatch.h"
#include "ra_riz/model/export.h"

namespace ra_riz {

/// The sorter's outgoing event interface (the platform names it __VariantSorter,
/// which C++ reserves). Cancel is the sorter's own flag: setting it stops the sort.
class RA_RIZ_API VariantSorterEvents {
 public:
  virtual ~VariantSorterEvents() = default;
  /// Raised every EventFrequency items; Count is the number taken from Data so far,
  /// the one about to be inserted included. Setting Cancel stops the sort before
  /// that item is inserted.
  /// @param Count items taken from Data so far
  /// @param[in,out] Cancel set to stop the sort
  virtual void OnItem(Long Count, Boolean& Cancel) = 0;
};

/// Sorts a Collection into a new one, with progress events that can cancel it.
class RA_RIZ_API VariantSorter : public Dispatch {
 public:
  /// Creation sets up the thread's messages and nothing else.
  /// @return the sorter
  static std::shared_ptr<VariantSorter> create();

  /// Whether the run was cancelled; each Sort clears it as it starts. While a run
  /// with EventFrequency above 0 goes on, it is tested before every item, so a
  /// handler that sets it stops the run there.
  /// @return the flag
  ///@{
  Boolean Cancelled() const { return cancelled_; }
  /// Sets or clears the flag.
  /// @param value the new flag
  void Cancelled(Boolean value) { cancelled_ = value; }
  ///@}
  /// OnItem every this many items; 0 or less: never (and no cancellation check).
  /// 0 until set.
  /// @return the count of items
  ///@{
  Long EventFrequency() const { return eventFrequency_; }
  /// Sets the count of items between events.
  /// @param value the count; 0 or less for no events
  void EventFrequency(Long value) { eventFrequency_ = value; }
  ///@}
  /// The collection built by the last Sort (the sorter's own, not a copy). Read
  /// while a run goes on, it holds the items inserted so far, in order.
  /// @return the collection, or none before any Sort
  std::shared_ptr<Collection> Result() const;
  /// For each item of the last run's result, in order, its number in that run's
  /// walk of Data (1 for the first item taken): what a caller that keeps its own
  /// records beside Data needs to find them, without Result's collection ever being
  /// built. Empty when the run placed its items in the collection as it went (an
  /// object among them, or Result read before it ended), and before any Sort.
  /// @return 1-based numbers, one per item, or none
  std::vector<std::uint32_t> order() const;
  /// The collection Sort reads; it is never changed by the sorter. None until set.
  /// @return the collection, or none
  ///@{
  std::shared_ptr<Collection> Data() const { return data_; }
  /// Sets the collection to sort.
  /// @param value the collection; none to clear it
  void Data(std::shared_ptr<Collection> value) { data_ = std::move(value); }
  ///@}

  /// Replaces Result with a new collection, then inserts the items of Data in
  /// order, without their keys. Error 91 when no Data is set.
  ///
  /// A handler may change Data (the current item included) as the collection's
  /// enumeration rule allows, set Data to another collection (this run goes on
  /// with the one it started with), drop the sorter, or call Sort again. Each run
  /// has its own current item and result collection: a nested run shows its own
  /// result in Result until it returns, the outer one's is shown again from then
  /// on, and a run that ends (normally or by an error) leaves its own result in
  /// Result. The cancelled flag is the sorter's, shared by nested runs.
  /// @throws Error 91 (err::kObjectNotSet) when no Data is set; 13
  /// (err::kTypeMismatch) for items without an order; and any error a handler raises
  void Sort();

  /// Event sinks, called in the order they were added. Sinks added by a handler are
  /// called from the next event on; a sink removed by a handler is not called again.
  /// @param sink the sink; the sorter holds it
  void addSink(std::shared_ptr<VariantSorterEvents> sink);
  /// Removes every registration of sink; a sink never added is ignored.
  /// @param sink the sink
  void removeSink(const std::shared_ptr<VariantSorterEvents>& sink);
  /// A sink reached by name: its "OnItem" method gets Count and Cancel. When it
  /// changes Cancel, that is the sorter's flag; when it leaves Cancel as it was, the
  /// flag keeps whatever the sink did to it meanwhile (set Cancelled, say). By name,
  /// "Advise" and "Unadvise".
  /// @param sink the object called by name
  /// @throws Error 91 (err::kObjectNotSet) for no object
  void advise(const Object& sink);
  /// Removes the first advise of that very object; one never advised is ignored.
  /// @param sink the object advised before
  void unadvise(const Object& sink);

  String typeName() const override { return u"VariantSorter"; }
  Variant invoke(StringView name, InvokeKind kind, std::span<Variant> args) override;
  /// Data, Result and the sinks advised by name.
  /// @param visit called with each object held
  void visitHeld(const std::function<void(const Dispatch&)>& visit) const override;
  /// Lets go of Data, Result and the sinks advised by name.
  void dropHeld() override;

 private:
  struct Key {};

 public:
  /// For create() only: Key is private, so that every object is counted.
  explicit VariantSorter(Key);
  ~VariantSorter() override;

 private:
  struct Run;
  void raiseOnItem(Long count);
  static void insertInto(Collection& result, const Variant& current);

  std::shared_ptr<Collection> data_;
  std::shared_ptr<Collection> result_;
  Run* shown_ = nullptr;               ///< the run whose result Result shows while it goes on
  mutable std::unique_ptr<Run> last_;  ///< the run that ended last, with its items
  Long eventFrequency_ = 0;
  Boolean cancelled_ = false;
  std::vector<std::shared_ptr<VariantSorterEvents>> sinks_;
  std::vector<std::pair<Object, std::shared_ptr<VariantSorterEvents>>> namedSinks_;
};

}  // namespace ra_riz
