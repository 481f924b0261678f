/*
 * Implements the everyday helpers of clsMix and the splitting rule shared by both split members.
 * Most members depend only on their arguments. flRnd also reads the platform's random source, and
 * fPrintDouble reads the user's decimal separator. Both split members go through splitText and
 * differ only in which inputs they refuse and how they fill the caller's array.
 */
#include "ra_riz/text/helpers.h"

#include <cmath>
#include <utility>

#include "ra_riz/model/error.h"
#include "ra_riz/model/utf.h"
#include "ra_riz/services/number_format.h"
#include "ra_riz/services/services.h"

namespace ra_riz::text {

// Pieces lie between separators, so empty pieces are kept. "a,,b" split at "," gives "a", "", "b",
// and "a," gives "a", "". An empty separator is returned early because find would match it at
// every position and the loop would never advance.
std::vector<String> splitText(StringView text, StringView separator) {
  std::vector<String> pieces;
  if (text.empty()) return pieces;
  if (separator.empty()) return {String(text)};
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(separator, start)) != StringView::npos;) {
    pieces.emplace_back(text.substr(start, at - start));
    // The scan resumes after the whole separator, so matches never overlap: "aaa" split at "aa"
    // gives "" and "a".
    start = at + separator.size();
  }
  pieces.emplace_back(text.substr(start));
  return pieces;
}

String HelperMembers::fsQuote(const String& sStr) const { return u"\"" + sStr + u"\""; }

Integer HelperMembers::fiFromPosLong(Long lVal) const {
  // Going through uint32 and then uint16 keeps only the low 16 bits, which are then read as
  // signed. 65535 gives -1, and 70000 gives 4464.
  return static_cast<Integer>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(lVal)));
}

Long HelperMembers::flPosFromInt(Integer iVal) const {
  // -1 gives 65535, and 5 stays 5.
  return iVal < 0 ? Long{iVal} + 65536 : Long{iVal};
}

String HelperMembers::fsAPI2VBString(String sStr) const {
  const auto nul = sStr.find(u'\0');
  // resize drops the first NUL and everything after it, so "ab\0cd" gives "ab".
  if (nul != String::npos) sStr.resize(nul);
  return sStr;
}

String HelperMembers::fsVB2APIString(String sStr) const {
  sStr.push_back(u'\0');
  return sStr;
}

Long HelperMembers::flRnd(Long lN1, Long lN2) const {
  const double r = platform::randomSource()->next();
  // With lN1 = 1, lN2 = 6 and r = 0.5, floor(3 + 1) gives 4. Because r is below 1, the result
  // stays below lN1 + lN2.
  return roundToLong(std::floor(r * lN2 + lN1));
}

String HelperMembers::fPrintDouble(Double x, Byte prec, Byte Width) const {
  String picture = u"0";
  if (prec > 0) {
    picture.push_back(u'.');
    // prec = 2 builds the picture "0.00". prec = 0 leaves "0", with no separator.
    picture.append(prec, u'0');
  }
  return fPrintStr(formatPicture(x, picture, platform::userLocale()->decimalSeparator()), Width);
}

String HelperMembers::fPrintStr(const String& sTxt, Byte Width) const {
  // Width is compared with the length in 16-bit units. Text that is already as wide or wider comes
  // back whole.
  if (Width <= sTxt.size()) return sTxt;
  return String(Width - sTxt.size(), u' ') + sTxt;
}

String HelperMembers::fPrintLong(Long x, Byte Width) const {
  return fPrintStr(fromAscii(std::to_string(x)), Width);
}

Double HelperMembers::fMinim_double(Double x, Double y) const { return x > y ? y : x; }
Double HelperMembers::fMaxim_double(Double x, Double y) const { return x >= y ? x : y; }
Long HelperMembers::fMinim_long(Long x, Long y) const { return x > y ? y : x; }
Long HelperMembers::fMaxim_long(Long x, Long y) const { return x >= y ? x : y; }
Integer HelperMembers::fMinim_int(Integer x, Integer y) const { return x > y ? y : x; }
Integer HelperMembers::fMaxim_int(Integer x, Integer y) const { return x >= y ? x : y; }

Variant HelperMembers::fMinim_dec(const Variant& x, const Variant& y) const {
  const auto order = compare(x, y);
  // An empty order, as with a Null operand, falls through to y.
  return order && *order <= 0 ? x : y;
}

Variant HelperMembers::fMaxim_dec(const Variant& x, const Variant& y) const {
  const auto order = compare(x, y);
  return order && *order >= 0 ? x : y;
}

void HelperMembers::fSwap_int(Integer& x, Integer& y) const { std::swap(x, y); }
void HelperMembers::fSwap_long(Long& x, Long& y) const { std::swap(x, y); }
void HelperMembers::fSwap_dbl(Double& x, Double& y) const { std::swap(x, y); }

Boolean HelperMembers::fStrSplit2Variant(const String& sTxt, const String& sSeparator,
                                         VariantArray& varArr) const {
  try {
    const auto pieces = splitText(sTxt, sSeparator);
    if (pieces.empty()) return false;
    varArr.redim(0, static_cast<Long>(pieces.size()) - 1);
    for (std::size_t i = 0; i < pieces.size(); ++i) varArr(static_cast<Long>(i)) = pieces[i];
    return true;
  } catch (const Error&) {
    return false;
  }
}

Boolean HelperMembers::fStrSplit2Str(const String& sTxt, const String& sSeparator,
                                     Array<String>& sTxtArr) const {
  // Text equal to the separator is refused here, though splitText would give two empty pieces for
  // it. fStrSplit2Variant accepts it.
  if (sTxt.empty() || sTxt == sSeparator) return false;
  // The pieces form a new 0-based array that replaces the caller's whole. Nothing is caught, so an
  // Error from assign reaches the caller.
  sTxtArr.assign(Array<String>(0, splitText(sTxt, sSeparator)));
  return true;
}

String HelperMembers::fsStripRight(const String& sStr, const String& sStrip) const {
  // ends_with is true for an empty suffix, hence the explicit empty check. Only one copy is
  // removed, so "axx" stripped of "x" gives "ax".
  if (sStrip.empty() || !sStr.ends_with(sStrip)) return sStr;
  return sStr.substr(0, sStr.size() - sStrip.size());
}

Boolean HelperMembers::bArrDimensioned(const Variant& vArr) const {
  // array() returns null when vArr holds something other than an array.
  const VariantArray* array = vArr.array();
  if (array == nullptr) throw Error(err::kTypeMismatch);
  return array->isDimensioned();
}

}  // namespace ra_riz::text
