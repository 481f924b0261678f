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
  String fsQuote(const String& sStr) const;
  /// The low 16 bits read as signed; no overflow is ever reported.
  Integer fiFromPosLong(Long lVal) const;
  /// The 16 bits of iVal read as unsigned, 0 to 65535: a negative value gains 65536.
  Long flPosFromInt(Integer iVal) const;
  /// The text before the first NUL.
  String fsAPI2VBString(String sStr) const;
  /// sStr with a NUL appended, as a C-style interface expects it.
  String fsVB2APIString(String sStr) const;
  /// floor(r * lN2 + lN1) for the next random r in [0, 1): lN1 is the lowest value and
  /// lN2 the count of values. Error 6 when the result does not fit a Long.
  Long flRnd(Long lN1, Long lN2) const;

  /// x with exactly prec decimals in the user's locale, right-aligned to Width.
  String fPrintDouble(Double x, Byte prec, Byte Width = 0) const;
  /// Right-aligned to Width; never cut.
  String fPrintStr(const String& sTxt, Byte Width = 0) const;
  /// x in plain decimal digits (no grouping), right-aligned to Width; never cut.
  String fPrintLong(Long x, Byte Width = 0) const;

  /// The minimum returns y when x > y, the maximum x when x >= y: on equal values
  /// both give x; with a NaN the minimum gives x and the maximum y.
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
  ///@{
  Variant fMinim_dec(const Variant& x, const Variant& y) const;
  Variant fMaxim_dec(const Variant& x, const Variant& y) const;
  ///@}

  /// Exchanges the values of x and y.
  ///@{
  void fSwap_int(Integer& x, Integer& y) const;
  void fSwap_long(Long& x, Long& y) const;
  void fSwap_dbl(Double& x, Double& y) const;
  ///@}

  /// Pieces 0..n-1 at every separator; an empty text gives false and leaves the
  /// array alone. Any error (a fixed-size array) gives false.
  Boolean fStrSplit2Variant(String sTxt, String sSeparator, VariantArray& varArr) const;
  /// As above, but a text equal to the separator also gives false, and an array
  /// that cannot be replaced raises error 10.
  Boolean fStrSplit2Str(String sTxt, String sSeparator, Array<String>& sTxtArr) const;
  /// sStr without sStrip at its end, removed once; sStr itself when it does not end
  /// with sStrip or sStrip is empty.
  String fsStripRight(const String& sStr, const String& sStrip) const;

  /// Whether the array in vArr has dimensions; error 13 when vArr holds no array.
  Boolean bArrDimensioned(const Variant& vArr) const;
  /// Whether a typed array has dimensions.
  template <typename T>
  Boolean bArrDimensioned(const Array<T>& vArr) const {
    return vArr.isDimensioned();
  }
};

/// The splitting rule shared by both split members.
RA_RIZ_API std::vector<String> splitText(StringView text, StringView separator);

}  // namespace ra_riz::text
