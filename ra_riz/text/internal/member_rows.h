// The text area's rows of clsMix's member table, one list beside each member group:
// typed numbers, everyday helpers and character sets. clsMix joins them.
#pragma once

#include "ra_riz/model/member_table.h"
#include "ra_riz/text/charset.h"
#include "ra_riz/text/helpers.h"
#include "ra_riz/text/number_parse.h"

namespace ra_riz::text::rows {

using M = InvokeKind;
using NumberParse = Members<NumberParseMembers>;
using Helper = Members<HelperMembers>;
using Charset = Members<CharsetMembers>;

// A String array argument, fixed when the caller's array is, so that members that
// must refuse to re-size one still see it as fixed.
inline Array<String> stringArray(CallArgs& a, std::size_t i) {
  // The caller's array, as passed, before any element conversion.
  const VariantArray& source = a.array(i);
  // Only a fixed array needs the hand copy below. A resizable one takes the ordinary typed
  // conversion, since nothing has to keep it from being re-sized.
  if (!source.isFixed()) return a.typedArray<String>(i);
  // The caller's bounds are kept, so index k maps to index k: bounds 1 to 3 stay 1 to 3 rather
  // than becoming 0 to 2.
  auto result = Array<String>::fixed(source.lbound(), source.ubound());
  // Each element is turned into text by toText whatever its type. A fixed array holding 1 and 2.5
  // becomes the texts of those numbers.
  for (Long k = source.lbound(); k <= source.ubound(); ++k) result(k) = source(k).toText();
  // The result is fixed, so fStrSplit2Str's assign sees a fixed array and refuses it with error
  // 10, as it would for the caller's own array.
  return result;
}

// Typed numbers.
inline constexpr MemberEntry<NumberParseMembers> kNumberParse[] = {
    NumberParse::member<&NumberParseMembers::fStrTrimChar>(
        u"fStrTrimChar", u"sTxt, bVesszoPontCsere", u"sTxt made ready for parsing."),
    NumberParse::member<&NumberParseMembers::fbIsInLongRange>(
        u"fbIsInLongRange", u"dx", u"Whether dx lies in -2147483647 to 2147483647."),
    NumberParse::member<&NumberParseMembers::fStr2Long>(
        u"fStr2Long", u"out bOk, sTxt, lMin, lMax, bShowErr",
        u"The whole number typed in sTxt, with bOk true."),
    NumberParse::member<&NumberParseMembers::fStr2Double>(
        u"fStr2Double", u"out bOk, sTxt, dMin, dMax, bShowErr, iDecimals = -1",
        u"The decimal number typed in sTxt, with bOk true; iDecimals limits its decimals "
        u"(negative: any)."),
    NumberParse::member<&NumberParseMembers::fStr2Code>(
        u"fStr2Code", u"sTxt, out lCode, lCodeMin, lCodeMax, bShowErr",
        u"fStr2Long that writes lCode only on success; returns whether it succeeded."),
    NumberParse::member<&NumberParseMembers::fStr2Byte>(
        u"fStr2Byte", u"out bOk, sTxt, lMin, lMax, bShowErr",
        u"fStr2Long under another name: no byte range of its own, only lMin to lMax."),
    NumberParse::member<&NumberParseMembers::fbStrToKhV>(
        u"fbStrToKhV", u"Str, out khv, ShowErr = false",
        u"A whole number 0 to 255 by the checks of fStr2Long, stored in the byte only on success."),
    NumberParse::member<&NumberParseMembers::fbStrToKhM>(
        u"fbStrToKhM", u"Str, out khm, ShowErr = false",
        u"A whole number 0 to 255 by the checks of fStr2Long, stored in the byte only on success."),
    NumberParse::custom<&NumberParseMembers::fStr_LongLong>(
        u"fStr_LongLong", M::Method,
        u"out OK: Boolean, Str: String, x_min: Variant = 0, x_max: Variant = 1e20, ShowErr: "
        u"Boolean = false",
        u"String",
        u"A whole number of up to 20 digits typed in Str, as text, with OK true; missing "
        u"limits mean 0 and 1E+20.",
        [](NumberParseMembers& m, CallArgs& a) -> Variant {
          // OK is an in/out argument. It is read from slot 0, passed by reference and written back
          // after the call.
          auto OK = a.get<Boolean>(0);
          // The limits go through as Variants, uninterpreted here, so fStr_LongLong decides how to
          // read them. The ShowErr flag is slot 4.
          String result = m.fStr_LongLong(OK, a.get<String>(1), a.get<Variant>(2),
                                          a.get<Variant>(3), a.get<Boolean>(4));
          // Written back after the call, so the caller's OK reflects the parse while the number
          // itself comes back as the returned text.
          a.set(0, OK);
          // The digits as a String, since up to 20 digits can exceed a Long.
          return result;
        }),
    NumberParse::member<&NumberParseMembers::fValueErrorText>(
        u"fValueErrorText", u"ErrorValue, title, strErr1 = \"\", strErr2 = \"\"",
        u"Shows the message of failure code ErrorValue (see valueErrorMessage) in one message box, "
        u"style 48, captioned title."),
    NumberParse::member<&NumberParseMembers::fstrGetCurrentDecimal>(
        u"fstrGetCurrentDecimal", u"", u"The user's decimal separator, as a one-character text."),
    NumberParse::member<&NumberParseMembers::fstrUseDotDecimal>(
        u"fstrUseDotDecimal", u"strNr",
        u"strNr with its first user decimal separator turned into a point."),
};

// Everyday helpers.
inline constexpr MemberEntry<HelperMembers> kHelpers[] = {
    Helper::member<&HelperMembers::fsQuote>(u"fsQuote", u"sStr", u"sStr between double quotes."),
    Helper::member<&HelperMembers::fiFromPosLong>(u"fiFromPosLong", u"lVal",
                                                  u"The low 16 bits read as signed."),
    Helper::member<&HelperMembers::flPosFromInt>(
        u"flPosFromInt", u"iVal", u"The 16 bits of iVal read as unsigned, 0 to 65535."),
    Helper::member<&HelperMembers::fsAPI2VBString>(u"fsAPI2VBString", u"sStr",
                                                   u"The text before the first NUL."),
    Helper::member<&HelperMembers::fsVB2APIString>(
        u"fsVB2APIString", u"sStr",
        u"sStr with a NUL appended, as a C-style interface expects it."),
    Helper::member<&HelperMembers::flRnd>(u"flRnd", u"lN1, lN2",
                                          u"floor(r * lN2 + lN1) for the next random r in [0, 1)."),
    Helper::member<&HelperMembers::fPrintDouble>(
        u"fPrintDouble", u"x, prec, Width = 0",
        u"x with exactly prec decimals in the user's locale, right-aligned to Width."),
    Helper::member<&HelperMembers::fPrintStr>(u"fPrintStr", u"sTxt, Width = 0",
                                              u"Right-aligned to Width."),
    Helper::member<&HelperMembers::fPrintLong>(
        u"fPrintLong", u"x, Width = 0",
        u"x in plain decimal digits (no grouping), right-aligned to Width."),
    Helper::member<&HelperMembers::fMinim_double>(u"fMinim_double", u"x, y",
                                                  u"The smaller of x and y (y when x > y)."),
    Helper::member<&HelperMembers::fMaxim_double>(u"fMaxim_double", u"x, y",
                                                  u"The larger of x and y (x when x >= y)."),
    Helper::member<&HelperMembers::fMinim_long>(u"fMinim_long", u"x, y",
                                                u"The smaller of x and y (y when x > y)."),
    Helper::member<&HelperMembers::fMaxim_long>(u"fMaxim_long", u"x, y",
                                                u"The larger of x and y (x when x >= y)."),
    Helper::member<&HelperMembers::fMinim_int>(u"fMinim_int", u"x, y",
                                               u"The smaller of x and y (y when x > y)."),
    Helper::member<&HelperMembers::fMaxim_int>(u"fMaxim_int", u"x, y",
                                               u"The larger of x and y (x when x >= y)."),
    Helper::member<&HelperMembers::fMinim_dec>(u"fMinim_dec", u"x, y",
                                               u"The smaller of x and y by the Variant ordering."),
    Helper::member<&HelperMembers::fMaxim_dec>(u"fMaxim_dec", u"x, y",
                                               u"The larger of x and y by the Variant ordering."),
    Helper::member<&HelperMembers::fSwap_int>(u"fSwap_int", u"inout x, inout y",
                                              u"Exchanges the values of x and y."),
    Helper::member<&HelperMembers::fSwap_long>(u"fSwap_long", u"inout x, inout y",
                                               u"Exchanges the values of x and y."),
    Helper::member<&HelperMembers::fSwap_dbl>(u"fSwap_dbl", u"inout x, inout y",
                                              u"Exchanges the values of x and y."),
    Helper::member<&HelperMembers::fStrSplit2Variant>(u"fStrSplit2Variant",
                                                      u"sTxt, sSeparator, out varArr",
                                                      u"Pieces 0..n-1 at every separator."),
    Helper::custom<&HelperMembers::fStrSplit2Str>(
        u"fStrSplit2Str", M::Method,
        u"sTxt: String, sSeparator: String, out sTxtArr: Array<String>", u"Boolean",
        u"Pieces 0..n-1 of sTxt at every separator into a String array; false for an empty "
        u"text or one equal to the separator.",
        [](HelperMembers& m, CallArgs& a) -> Variant {
          // The copy is built before the call so that a fixed caller array stays fixed inside
          // fStrSplit2Str, which then refuses to replace it.
          Array<String> pieces = stringArray(a, 2);
          // If fStrSplit2Str throws error 10 for a fixed array, the exception leaves before
          // setArray, so the caller's array is never touched. An empty text or a text equal to the
          // separator returns false, and the array is not touched either.
          const Boolean result = m.fStrSplit2Str(a.get<String>(0), a.get<String>(1), pieces);
          // A false result leaves the array as it was, element types included.
          if (result) a.setArray(2, pieces);
          // Only this Boolean is the return value. The pieces travel back through argument 2
          // alone.
          return result;
        }),
    Helper::member<&HelperMembers::fsStripRight>(u"fsStripRight", u"sStr, sStrip",
                                                 u"sStr without sStrip at its end, removed once."),
    Helper::custom<Helper::overload<Boolean(const Variant&) const>(
        &HelperMembers::bArrDimensioned)>(u"bArrDimensioned", M::Method, u"vArr: Variant",
                                          u"Boolean", u"Whether the array in vArr has dimensions.",
                                          [](HelperMembers& m, CallArgs& a) -> Variant {
                                            // Argument 0 is passed as a Variant, so values of any
                                            // kind reach bArrDimensioned. A value holding no array
                                            // raises error 13 there and reaches the caller
                                            // unchanged.
                                            return m.bArrDimensioned(a.get<Variant>(0));
                                          }),
};

// Character sets.
inline constexpr MemberEntry<CharsetMembers> kCharset[] = {
    Charset::member<&CharsetMembers::fsDos2Win>(
        u"fsDos2Win", u"sDos", u"DOS text (852, and CWI but for one letter) to Windows-1250."),
};

}  // namespace ra_riz::text::rows
