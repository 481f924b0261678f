/// @file
/// One-dimensional automation array: its own lower bound, possibly no dimensions at
/// all (a dynamic array never sized), bounds-checked access (error 9), and a
/// fixed-size form that refuses to be re-sized (error 10).
#pragma once

#include <deque>
#include <optional>
#include <type_traits>
#include <vector>

#include "ra_riz/model/error.h"
#include "ra_riz/model/types.h"

namespace ra_riz {

/// One-dimensional array of T with its own bounds (see the top of the file).
template <typename T>
class Array {
 public:
  /// Boolean elements live in a deque: std::vector<bool> cannot hand out a bool&.
  using Storage = std::conditional_t<std::is_same_v<T, bool>, std::deque<bool>, std::vector<T>>;

  /// A dynamic array without dimensions.
  Array() = default;
  /// A dynamic array sized lower..upper (upper = lower - 1 gives zero elements).
  /// @param lower, upper the bounds
  /// @throws Error 9 (err::kSubscriptOutOfRange) when upper < lower - 1
  Array(Long lower, Long upper) { redim(lower, upper); }
  /// Elements at lower, lower + 1, ...
  /// @param lower the first index
  /// @param values the elements
  Array(Long lower, std::vector<T> values) : lower_(lower), items_(store(std::move(values))) {}

  /// A fixed-size array lower..upper: redim, erase and assign raise error 10.
  /// @param lower, upper the bounds
  /// @return the array
  /// @throws Error 9 (err::kSubscriptOutOfRange) when upper < lower - 1
  static Array fixed(Long lower, Long upper) {
    Array a(lower, upper);
    a.fixed_ = true;
    return a;
  }

  /// Whether the array has bounds: not when never sized or erased.
  /// @return true when it has bounds
  bool isDimensioned() const { return lower_.has_value(); }
  /// Whether it was made by fixed(), and so keeps its size.
  /// @return true for a fixed-size array
  bool isFixed() const { return fixed_; }

  /// The lower and upper bound (upper = lower - 1 with no elements); error 9 when the
  /// array has no dimensions.
  /// @return the bound
  /// @throws Error 9 (err::kSubscriptOutOfRange) without dimensions
  ///@{
  Long lbound() const { return checkedLower(); }
  Long ubound() const {
    // Wide arithmetic: bounds may sit at either end of the Long range.
    return static_cast<Long>(checkedLower() + static_cast<long long>(items_.size()) - 1);
  }
  ///@}
  /// The number of elements; 0 when the array has no dimensions.
  /// @return the count
  Long count() const { return static_cast<Long>(items_.size()); }

  /// The element at an index; error 9 outside the bounds or without dimensions.
  /// @param index from lbound() to ubound()
  /// @return the element
  /// @throws Error 9 (err::kSubscriptOutOfRange) outside the bounds
  ///@{
  T& operator()(Long index) { return items_[offset(index)]; }
  const T& operator()(Long index) const { return items_[offset(index)]; }
  ///@}

  /// Re-dimensions, discarding or keeping the elements that stay in range.
  /// @param lower, upper the new bounds
  /// @param preserve true to keep the elements that stay in range
  /// @throws Error 10 (err::kArrayFixedOrLocked) for a fixed-size array, 9
  /// (err::kSubscriptOutOfRange) when upper < lower - 1
  void redim(Long lower, Long upper, bool preserve = false) {
    if (fixed_) throw Error(err::kArrayFixedOrLocked);
    if (upper < static_cast<long long>(lower) - 1) throw Error(err::kSubscriptOutOfRange);
    const auto size = static_cast<std::size_t>(static_cast<long long>(upper) - lower + 1);
    if (!preserve) items_.clear();
    items_.resize(size);
    lower_ = lower;
  }
  /// Back to no dimensions.
  /// @throws Error 10 (err::kArrayFixedOrLocked) for a fixed-size array
  void erase() {
    if (fixed_) throw Error(err::kArrayFixedOrLocked);
    items_.clear();
    lower_.reset();
  }
  /// Replaces the whole array, as assigning a new array to a dynamic one does.
  /// @param other the new array; this one stays dynamic
  /// @throws Error 10 (err::kArrayFixedOrLocked) for a fixed-size array
  void assign(Array other) {
    if (fixed_) throw Error(err::kArrayFixedOrLocked);
    other.fixed_ = false;
    *this = std::move(other);
  }

  /// The elements in index order, the first at lbound(); empty without dimensions.
  /// @return the elements
  ///@{
  const Storage& items() const { return items_; }
  Storage& items() { return items_; }
  ///@}

  /// The same bounds and equal elements; two arrays without dimensions are equal.
  /// Whether either is fixed does not count.
  /// @param a, b the arrays compared
  /// @return true when they are equal
  friend bool operator==(const Array& a, const Array& b) {
    return a.lower_ == b.lower_ && a.items_ == b.items_;
  }

 private:
  static Storage store(std::vector<T>&& values) {
    if constexpr (std::is_same_v<T, bool>) {
      return Storage(values.begin(), values.end());
    } else {
      return std::move(values);
    }
  }
  Long checkedLower() const {
    if (!lower_) throw Error(err::kSubscriptOutOfRange);
    return *lower_;
  }
  std::size_t offset(Long index) const {
    const long long i = static_cast<long long>(index) - checkedLower();
    if (i < 0 || i >= static_cast<long long>(items_.size())) {
      throw Error(err::kSubscriptOutOfRange);
    }
    return static_cast<std::size_t>(i);
  }

  std::optional<Long> lower_;
  Storage items_;
  bool fixed_ = false;
};

}  // namespace ra_riz
