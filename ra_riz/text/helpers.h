/// @file
/// Everyday helpers of clsMix: quoting, 16-bit folding, fixed-buffer text, random
/// integers, fixed-width printing, minimum/maximum/swap, splitting, suffix
/// stripping and the array-dimension test.
#pragma once

#include "ra_riz/model/array.h"
#include "ra_riz/model/export.h"
#include "ra_riz/model/types.h"
#include "ra_riz/model/variant.h"

namespace ra_riz::text {

/// The everyday helpers that clsMix offers.
class RA_RIZ_API HelperMembers {
 public:
  /// sStr between double quotes; quotes inside it are left as they are.
  /// @param sStr the text, any 16-bit units
  /// @return the quoted text
  String fsQuote(const String& sStr) const;
  /// The low 16 bits read as signed; no overflow is ever reported.
  /// @param lVal the value whose low 16 bits are read
  /// @return -32768 to 32767
  Integer fiFromPosLong(Long lVal) const;
  /// The 16 bits of iVal read as unsigned, 0 to 65535: a negative value gains 65536.
  /// @param iVal the value read as unsigned
  /// @return 0 to 65535
  Long flPosFromInt(Integer iVal) const;
  /// The text before the first NUL.
  /// @param sStr the text, possibly ending in a NUL-padded buffer
  /// @return the units before the first NUL; all of them when there is none
  String fsAPI2VBString(String sStr) const;
  /// sStr with a NUL appended, as a C-style interface expects it.
  /// @param sStr the text
  /// @return sStr and one NUL
  String fsVB2APIString(String sStr) const;
  /// floor(r * lN2 + lN1) for the next random r in [0, 1): lN1 is the lowest value and
  /// lN2 the count of values. Error 6 when the result does not fit a Long.
  /// @param lN1 the lowest value
  /// @param lN2 how many values may come
  /// @return the random whole number
  /// @throws Error 6 (err::kOverflow) when the result does not fit a Long
  Long flRnd(Long lN1, Long lN2) const;

  /// x with exactly prec decimals in the user's locale, right-aligned to Width.
  /// @param x the number
  /// @param prec the count of decimals
  /// @param Width the least width in 16-bit units, padded with spaces on the left
  /// @return the text, never cut
  String fPrintDouble(Double x, Byte prec, Byte Width = 0) const;
  /// Right-aligned to Width; never cut.
  /// @param sTxt the text
  /// @param Width the least width in 16-bit units, padded with spaces on the left
  /// @return the padded text
  String fPrintStr(const String& sTxt, Byte Width = 0) const;
  /// x in plain decimal digits (no grouping), right-aligned to Width; never cut.
  /// @param x the number
  /// @param Width the least width in 16-bit units, padded with spaces on the left
  /// @return the padded digits
  String fPrintLong(Long x, Byte Width = 0) const;

  /// The minimum returns y when x > y, the maximum x when x >= y: on equal values
  /// both give x; with a NaN the minimum gives x and the maximum y.
  /// @param x, y the values compared
  /// @return the smaller (minimum) or the larger (maximum) of the two
  ///@{
  Double fMinim_double(Double x, Double y) const;
  Double fMaxim_double(Double x, Double y) const;
  Long fMinim_long(Long x, Long y) const;
  Long fMaxim_long(Long x, Long y) const;
  Integer fMinim_int(Integer x, Integer y) const;
  Integer fMaxim_int(Integer x, Integer y) const;
  ///@}
  /// By the Variant ordering; x when x <= y (minimum) or x >= y (maximum), else y,
  /// so a Null operand gives y. Errors of the ordering pass to the caller.
  /// @param x, y the values compared
  /// @return x or y, as the rule says
  /// @throws Error 13 (err::kTypeMismatch) for an array or an object without a default
  /// value
  ///@{
  Variant fMinim_dec(const Variant& x, const Variant& y) const;
  Variant fMaxim_dec(const Variant& x, const Variant& y) const;
  ///@}

  /// Exchanges the values of x and y.
  /// @param[in,out] x, y the values exchanged
  ///@{
  void fSwap_int(Integer& x, Integer& y) const;
  void fSwap_long(Long& x, Long& y) const;
  void fSwap_dbl(Double& x, Double& y) const;
  ///@}

  /// Pieces 0..n-1 at every separator; an empty text gives false and leaves the
  /// array alone. Any error (a fixed-size array) gives false.
  /// @param sTxt the text split
  /// @param sSeparator the separator; empty gives one piece
  /// @param[out] varArr receives the pieces, from index 0
  /// @return true when the array was filled
  Boolean fStrSplit2Variant(const String& sTxt, const String& sSeparator,
                            VariantArray& varArr) const;
  /// As above, but a text equal to the separator also gives false, and an array
  /// that cannot be replaced raises error 10.
  /// @param sTxt the text split
  /// @param sSeparator the separator; empty gives one piece
  /// @param[out] sTxtArr receives the pieces, from index 0
  /// @return true when the array was filled
  /// @throws Error 10 (err::kArrayFixedOrLocked) when sTxtArr is of fixed size
  Boolean fStrSplit2Str(const String& sTxt, const String& sSeparator, Array<String>& sTxtArr) const;
  /// sStr without sStrip at its end, removed once; sStr itself when it does not end
  /// with sStrip or sStrip is empty.
  /// @param sStr the text
  /// @param sStrip the suffix removed
  /// @return the text without the suffix
  String fsStripRight(const String& sStr, const String& sStrip) const;

  /// Whether the array in vArr has dimensions; error 13 when vArr holds no array.
  /// @param vArr the value holding the array
  /// @return true when the array has dimensions
  /// @throws Error 13 (err::kTypeMismatch) when vArr holds no array
  Boolean bArrDimensioned(const Variant& vArr) const;
  /// Whether a typed array has dimensions.
  /// @tparam T the element type
  /// @param vArr the array
  /// @return true when it has dimensions
  template <typename T>
  Boolean bArrDimensioned(const Array<T>& vArr) const {
    return vArr.isDimensioned();
  }
};

/// The splitting rule shared by both split members.
/// @param text the text split
/// @param separator the separator; empty gives text as the one piece
/// @return the pieces, in order
RA_RIZ_API std::vector<String> splitText(StringView text, StringView separator);

}  // namespace ra_riz::text
