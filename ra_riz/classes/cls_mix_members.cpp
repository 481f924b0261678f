// clsMix by name: one entry for every member of every group joined into clsMix.
#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/model/member_table.h"

namespace ra_riz {

RA_RIZ_TYPE_NAME(clsMix, "clsMix");
RA_RIZ_TYPE_NAME(enumKoordinataSystem, "enumKoordinataSystem");

namespace {

using M = InvokeKind;

// A String array argument, fixed when the caller's array is, so that members that
// must refuse to re-size one still see it as fixed.
Array<String> stringArray(CallArgs& a, std::size_t i) {
  const VariantArray& source = a.array(i);
  if (!source.isFixed()) return a.typedArray<String>(i);
  auto result = Array<String>::fixed(source.lbound(), source.ubound());
  for (Long k = source.lbound(); k <= source.ubound(); ++k) result(k) = source(k).toText();
  return result;
}

// The 16 bytes of an identifier as a Byte array from 0, the layout hosts index.
Variant guidBytes(const GUID& guid) {
  std::vector<Variant> bytes(guid.GUIDArr.begin(), guid.GUIDArr.end());
  return VariantArray(0, std::move(bytes));
}

using T = Members<clsMix>;

constexpr MemberEntry<clsMix> kMixMembers[] = {
    // Lifecycle and the object itself.
    T::member<&clsMix::lDebugId>(u"lDebugId", u"", u"Always 0.", M::PropertyGet),
    T::member<&clsMix::TearDown>(u"TearDown", u"",
                                 u"A hook a host may call before release; changes nothing."),
    T::member<&clsMix::get_clsMix>(
        u"clsMix", u"", u"A new reference to this very object (the member named clsMix).",
        M::PropertyGet),
    T::custom(u"Strategy", M::PropertyGet, u"", u"IMixStrategy",
              u"The thread's strategy object, shared by every clsMix on the thread.",
              [](clsMix& m, CallArgs&) -> Variant { return Object(m.Strategy()); }),
    T::custom(u"Strategy", M::PropertySet, u"value: IMixStrategy", u"",
              u"The thread's strategy object, shared by every clsMix on the thread.",
              [](clsMix& m, CallArgs& a) -> Variant {
                m.Strategy(a.object<IMixStrategy>(0));
                return {};
              }),

    // Typed numbers.
    T::member<&clsMix::fStrTrimChar>(u"fStrTrimChar", u"sTxt, bVesszoPontCsere",
                                     u"sTxt made ready for parsing."),
    T::member<&clsMix::fbIsInLongRange>(u"fbIsInLongRange", u"dx",
                                        u"Whether dx lies in -2147483647 to 2147483647."),
    T::member<&clsMix::fStr2Long>(u"fStr2Long", u"out bOk, sTxt, lMin, lMax, bShowErr",
                                  u"The whole number typed in sTxt, with bOk true."),
    T::member<&clsMix::fStr2Double>(
        u"fStr2Double", u"out bOk, sTxt, dMin, dMax, bShowErr, iDecimals = -1",
        u"The decimal number typed in sTxt, with bOk true; iDecimals limits its decimals "
        u"(negative: any)."),
    T::member<&clsMix::fStr2Code>(u"fStr2Code", u"sTxt, out lCode, lCodeMin, lCodeMax, bShowErr",
                                  u"fStr2Long that writes lCode only on success."),
    T::member<&clsMix::fStr2Byte>(u"fStr2Byte", u"out bOk, sTxt, lMin, lMax, bShowErr",
                                  u"fStr2Long under another name."),
    T::member<&clsMix::fbStrToKhV>(
        u"fbStrToKhV", u"Str, out khv, ShowErr = false",
        u"A whole number 0 to 255 by the checks of fStr2Long, stored in the byte only on success."),
    T::member<&clsMix::fbStrToKhM>(
        u"fbStrToKhM", u"Str, out khm, ShowErr = false",
        u"A whole number 0 to 255 by the checks of fStr2Long, stored in the byte only on success."),
    T::custom(u"fStr_LongLong", M::Method,
              u"out OK: Boolean, Str: String, x_min: Variant = 0, x_max: Variant = 1e20, ShowErr: "
              u"Boolean = false",
              u"String",
              u"A whole number of up to 20 digits typed in Str, as text, with OK true; missing "
              u"limits mean 0 and 1E+20.",
              [](clsMix& m, CallArgs& a) -> Variant {
                auto OK = a.get<Boolean>(0);
                String result = m.fStr_LongLong(OK, a.get<String>(1), a.get<Variant>(2),
                                                a.get<Variant>(3), a.get<Boolean>(4));
                a.set(0, OK);
                return result;
              }),
    T::member<&clsMix::fValueErrorText>(
        u"fValueErrorText", u"ErrorValue, title, strErr1 = \"\", strErr2 = \"\"",
        u"Shows the message of failure code ErrorValue (see valueErrorMessage) in one message box, "
        u"style 48, captioned title."),
    T::member<&clsMix::fstrGetCurrentDecimal>(
        u"fstrGetCurrentDecimal", u"", u"The user's decimal separator, as a one-character text."),
    T::member<&clsMix::fstrUseDotDecimal>(
        u"fstrUseDotDecimal", u"strNr",
        u"strNr with its first user decimal separator turned into a point."),

    // Everyday helpers.
    T::member<&clsMix::fsQuote>(u"fsQuote", u"sStr", u"sStr between double quotes."),
    T::member<&clsMix::fiFromPosLong>(u"fiFromPosLong", u"lVal",
                                      u"The low 16 bits read as signed."),
    T::member<&clsMix::flPosFromInt>(u"flPosFromInt", u"iVal",
                                     u"The 16 bits of iVal read as unsigned, 0 to 65535."),
    T::member<&clsMix::fsAPI2VBString>(u"fsAPI2VBString", u"sStr",
                                       u"The text before the first NUL."),
    T::member<&clsMix::fsVB2APIString>(
        u"fsVB2APIString", u"sStr",
        u"sStr with a NUL appended, as a C-style interface expects it."),
    T::member<&clsMix::flRnd>(u"flRnd", u"lN1, lN2",
                              u"floor(r * lN2 + lN1) for the next random r in [0, 1)."),
    T::member<&clsMix::fPrintDouble>(
        u"fPrintDouble", u"x, prec, Width = 0",
        u"x with exactly prec decimals in the user's locale, right-aligned to Width."),
    T::member<&clsMix::fPrintStr>(u"fPrintStr", u"sTxt, Width = 0", u"Right-aligned to Width."),
    T::member<&clsMix::fPrintLong>(
        u"fPrintLong", u"x, Width = 0",
        u"x in plain decimal digits (no grouping), right-aligned to Width."),
    T::member<&clsMix::fMinim_double>(u"fMinim_double", u"x, y",
                                      u"The smaller of x and y (y when x > y)."),
    T::member<&clsMix::fMaxim_double>(u"fMaxim_double", u"x, y",
                                      u"The larger of x and y (x when x >= y)."),
    T::member<&clsMix::fMinim_long>(u"fMinim_long", u"x, y",
                                    u"The smaller of x and y (y when x > y)."),
    T::member<&clsMix::fMaxim_long>(u"fMaxim_long", u"x, y",
                                    u"The larger of x and y (x when x >= y)."),
    T::member<&clsMix::fMinim_int>(u"fMinim_int", u"x, y",
                                   u"The smaller of x and y (y when x > y)."),
    T::member<&clsMix::fMaxim_int>(u"fMaxim_int", u"x, y",
                                   u"The larger of x and y (x when x >= y)."),
    T::member<&clsMix::fMinim_dec>(u"fMinim_dec", u"x, y",
                                   u"The smaller of x and y by the Variant ordering."),
    T::member<&clsMix::fMaxim_dec>(u"fMaxim_dec", u"x, y",
                                   u"The larger of x and y by the Variant ordering."),
    T::member<&clsMix::fSwap_int>(u"fSwap_int", u"inout x, inout y",
                                  u"Exchanges the values of x and y."),
    T::member<&clsMix::fSwap_long>(u"fSwap_long", u"inout x, inout y",
                                   u"Exchanges the values of x and y."),
    T::member<&clsMix::fSwap_dbl>(u"fSwap_dbl", u"inout x, inout y",
                                  u"Exchanges the values of x and y."),
    T::member<&clsMix::fStrSplit2Variant>(u"fStrSplit2Variant", u"sTxt, sSeparator, out varArr",
                                          u"Pieces 0..n-1 at every separator."),
    T::custom(u"fStrSplit2Str", M::Method,
              u"sTxt: String, sSeparator: String, out sTxtArr: Array<String>", u"Boolean",
              u"Pieces 0..n-1 of sTxt at every separator into a String array; false for an empty "
              u"text or one equal to the separator.",
              [](clsMix& m, CallArgs& a) -> Variant {
                Array<String> pieces = stringArray(a, 2);
                const Boolean result = m.fStrSplit2Str(a.get<String>(0), a.get<String>(1), pieces);
                // A false result leaves the array as it was, element types included.
                if (result) a.setArray(2, pieces);
                return result;
              }),
    T::member<&clsMix::fsStripRight>(u"fsStripRight", u"sStr, sStrip",
                                     u"sStr without sStrip at its end, removed once."),
    T::custom(
        u"bArrDimensioned", M::Method, u"vArr: Variant", u"Boolean",
        u"Whether the array in vArr has dimensions.",
        [](clsMix& m, CallArgs& a) -> Variant { return m.bArrDimensioned(a.get<Variant>(0)); }),

    // Angles.
    T::member<&clsMix::fFokRad>(u"fFokRad", u"fok", u"Radians from degrees."),
    T::member<&clsMix::fRadFok>(u"fRadFok", u"radian", u"Degrees from radians."),
    T::member<&clsMix::f400Rad>(u"f400Rad", u"fok", u"Radians from gon."),
    T::member<&clsMix::fRad400>(u"fRad400", u"radian", u"Gon from radians."),
    T::member<&clsMix::fAngle_radian2degree>(u"fAngle_radian2degree", u"radian, to400",
                                             u"fRad400 when to400, else fRadFok."),
    T::member<&clsMix::fAngle_degree2radian>(
        u"fAngle_degree2radian", u"Value, is400",
        u"Radians from gon when is400 (as f400Rad), else from degrees (as fFokRad)."),
    T::member<&clsMix::fRadFokPercMp>(
        u"fRadFokPercMp", u"radian, out fok, out perc, out mp",
        u"Whole degrees (carrying the sign), minutes, seconds rounded to hundredths."),
    T::member<&clsMix::fAngle_radian2fok_perc_mp>(
        u"fAngle_radian2fok_perc_mp", u"radian, out fok, out perc, out mp, to400",
        u"The same in degrees, or in gon, centigon and centi-centigon when to400."),
    T::member<&clsMix::fAngle_radian2sign_fok_perc_mp>(
        u"fAngle_radian2sign_fok_perc_mp",
        u"radian, out iSign, out fok, out perc, out mp, to400 = false",
        u"The same split with the sign apart (iSign -1 or 1), so -0° 0' 12\" keeps its minus."),
    T::custom(u"fPrintFokPercMp", M::Method,
              u"fok: Integer, perc: Integer, mp: Double, fokWidth: Byte = 5, percWidth: Byte = 4, "
              u"mpWidth: Byte = 6, inout fokCh: String = \"@\", percCh: String = \"'\", mpCh: "
              u"String = \"''\"",
              u"String",
              u"Three parts of an angle printed in fixed columns, each followed by its mark.",
              [](clsMix& m, CallArgs& a) -> Variant {
                auto fokCh = a.get<String>(6);
                String result = m.fPrintFokPercMp(a.get<Integer>(0), a.get<Integer>(1),
                                                  a.get<Double>(2), a.get<Byte>(3), a.get<Byte>(4),
                                                  a.get<Byte>(5), a.supplied(6) ? &fokCh : nullptr,
                                                  a.get<String>(7), a.get<String>(8));
                a.set(6, fokCh);
                return result;
              }),
    T::member<&clsMix::fAngle_print_fok_perc_mp>(
        u"fAngle_print_fok_perc_mp",
        u"fok, perc, mp, is400, fokWidth = 5, percWidth = 4, mpWidth = 6",
        u"Three parts of an angle printed with the marks of degrees or gon (is400)."),
    T::member<&clsMix::fvRadFok>(
        u"fvRadFok", u"rad, F_P_M = false",
        u"Radians as degree text, rounded once at hundredths of a second."),
    T::member<&clsMix::fvRad400>(u"fvRad400", u"rad, G_C_CC = false", u"Radians as gon text."),
    T::member<&clsMix::fvRadToAngleSystem>(u"fvRadToAngleSystem",
                                           u"rad, bSeparal = false, AngleMode = 0",
                                           u"fvRad400 when AngleMode is 1, fvRadFok otherwise."),
    T::custom(u"fbAngleFromText", M::Method,
              u"sText: String, eKind: EAngleText, out dRad: Double, bFloored: Boolean = false, out "
              u"iFailure?: Integer, bShowErr: Boolean = false, dMin?: Double, dMax?: Double",
              u"Boolean",
              u"True and the angle in dRad when sText is an angle of the kind (within dMin to "
              u"dMax when either is given).",
              [](clsMix& m, CallArgs& a) -> Variant {
                Double rad = 0;
                Integer failure = 0;
                const auto limit = [&a](std::size_t i) {
                  return a.supplied(i) ? std::optional<Double>(a.get<Double>(i)) : std::nullopt;
                };
                const Boolean result = m.fbAngleFromText(
                    a.get<String>(0), static_cast<EAngleText>(a.get<Long>(1)), rad,
                    a.get<Boolean>(3), &failure, a.get<Boolean>(5), limit(6), limit(7));
                // A failure leaves the caller's variable as it was, type included.
                if (result) a.set(2, rad);
                a.set(4, failure);
                return result;
              }),
    T::member<&clsMix::fRadLimit>(u"fRadLimit", u"inout ang", u"At most one correction each way."),
    T::member<&clsMix::fFok10Limit>(
        u"fFok10Limit", u"inout fok10",
        u"Tenths of a degree into 0 to 3599 by at most one turn each way."),
    T::member<&clsMix::fRadFok10>(
        u"fRadFok10", u"radian",
        u"Whole tenths of a degree, rounded (halves to even) and put in 0 to 3599 by fFok10Limit."),
    T::member<&clsMix::fbCorrectTxDir>(
        u"fbCorrectTxDir", u"inout wrDirFok10",
        u"Turns a text direction (tenths of a degree) strictly between 900 and 2700 by 1800."),

    // Bearings and distances.
    T::member<&clsMix::fGetAngle_Dist>(
        u"fGetAngle_Dist", u"dYs, dXs, dYd, dXd, KoordSys, out rad?, out dist?, out fok?",
        u"Length, direction angle in the chosen convention (any unknown value acts as "
        u"KOORDSYS_GEOD) and its degree text, each written only when supplied. Y is east, X "
        u"north: east first."),
    T::member<&clsMix::fGetAngle_Dist_AngleMode>(
        u"fGetAngle_Dist_AngleMode",
        u"dYs, dXs, dYd, dXd, KoordSys, out rad?, out dist?, out Angle?, AngleMode = 0",
        u"As fGetAngle_Dist with the angle text of AngleMode (1 gon, else degrees); always the "
        u"survey bearing. Y is east, X north: east first."),
    T::member<&clsMix::fdGetRad>(
        u"fdGetRad", u"dYs, dXs, dYd, dXd",
        u"The survey bearing before any range step. Y is east, X north: east first."),
    T::member<&clsMix::fLi_angle>(u"fLi_angle", u"xs, ys, xd, yd",
                                  u"Counter-clockwise from +x, in [0, 2 pi]. x is east, y north."),
    T::member<&clsMix::fGet_Dist_xy>(
        u"fGet_Dist_xy", u"xs, ys, xd, yd",
        u"The plane distance from (xs, ys) to (xd, yd); x east, y north."),
    T::member<&clsMix::fGet_Dist_xyz>(u"fGet_Dist_xyz", u"x1, y1, z1, x2, y2, z2",
                                      u"The distance in space between two points."),
    T::member<&clsMix::fGet_Area_nm>(
        u"fGet_Area_nm", u"xPrevMeter, yPrevMeter, xCurrMeter, yCurrMeter, xNextMeter, yNextMeter",
        u"Signed area of Prev, Curr, Next, positive clockwise; x east, y north."),
    T::member<&clsMix::fdX_dY>(
        u"fdX_dY", u"rad, t, out dx, out dy",
        u"Differences along a bearing measured from +y (north) toward +x (east)."),
    T::member<&clsMix::fPolarPt>(
        u"fPolarPt", u"x1, y1, rad, t, out x2, out y2",
        u"The point at distance t from (x1, y1) along bearing rad, by fdX_dY; x east, y north."),

    // Constructions.
    T::member<&clsMix::fCalcArcCenter>(
        u"fCalcArcCenter", u"x1, y1, x2, y2, x3, y3, out Xc, out Yc, out rad",
        u"Centre and radius (a length) of the circle through three points; x east, y north."),
    T::member<&clsMix::fIsect>(
        u"fIsect", u"x1, y1, x2, y2, x3, y3, x4, y4, out xIsect, out yIsect",
        u"The meeting point of the infinite lines 1-2 and 3-4; false for parallel lines. x "
        u"east, y north."),
    T::member<&clsMix::fOrto>(
        u"fOrto", u"x1, y1, x2, y2, abc, ord, out xRes, out yRes",
        u"The point at chainage abc and offset ord (left positive) along 1 -> 2; x east, y north."),
    T::member<&clsMix::fProj>(
        u"fProj",
        u"xBeg, yBeg, xEnd, yEnd, x, y, out xRes, out yRes, out abc, out ord, out blnISect = false",
        u"Foot, chainage and offset of a point on Beg -> End; x east, y north."),
    T::member<&clsMix::fIsect_ar>(
        u"fIsect_ar", u"xs, ys, xd, yd, d0, d1, out x, out y",
        u"The meeting point of two circles (radii |d0|, |d1|) on the "
        u"left of the direction from the first centre to the second; x east, y north (north "
        u"first answers the other point)."),

    // Character sets.
    T::member<&clsMix::fsDos2Win>(u"fsDos2Win", u"sDos",
                                  u"DOS text (852, and CWI but for one letter) to Windows-1250."),

    // File names.
    T::member<&clsMix::fbFileExists>(
        u"fbFileExists", u"sFile",
        u"Whether the path names anything the file system can stat (a folder too)."),
    T::member<&clsMix::fFile_ShortName>(u"fFile_ShortName", u"fullName",
                                        u"The text after the last backslash, slash or colon."),
    T::member<&clsMix::fFile_GetPath>(u"fFile_GetPath", u"fullName",
                                      u"The text before the last backslash or slash, without it."),
    T::member<&clsMix::fFile_TrimExt>(u"fFile_TrimExt", u"fullName",
                                      u"The text without its last point and what follows."),
    T::member<&clsMix::fFile_GetExt>(u"fFile_GetExt", u"fullName",
                                     u"The text after the last point."),
    T::member<&clsMix::fFile_GetName>(u"fFile_GetName", u"fullName, WithExt = true",
                                      u"The text after the last backslash or slash or, when it has "
                                      u"neither, after the last colon."),
    T::member<&clsMix::fbCopyFile>(
        u"fbCopyFile", u"sSour, sDest, bWarn, sWarnMsg = \"\"",
        u"Copies sSour over sDest (replacing it), through a temporary file beside sDest that is "
        u"renamed into place, so sDest is never left half-written."),

    // Processes, identifiers, objects.
    T::member<&clsMix::SafeCreateObject>(
        u"SafeCreateObject", u"Class",
        u"A new object of a registered class (\"RA_Riz.clsMix\", or a host's)."),
    T::custom(u"CreateGUID", M::Method, u"", u"Array<Byte>",
              u"A random (version 4, RFC variant) identifier from the kernel's generator.",
              [](clsMix& m, CallArgs&) -> Variant { return guidBytes(m.CreateGUID()); }),
    T::member<&clsMix::fShellAndWait>(
        u"fShellAndWait", u"sJobToDo, inout bWait",
        u"Starts the command line without a shell and, with bWait, waits until the program ends."),

    // Settings.
    T::member<&clsMix::fSaveSetting>(u"fSaveSetting", u"sKey, vIn",
                                     u"Saves the value's text (numbers in the user's locale)."),
    T::member<&clsMix::fGetSetting>(u"fGetSetting", u"sKey",
                                    u"The stored text, or the empty text."),
    T::member<&clsMix::fSaveSettingNr1>(
        u"fSaveSettingNr1", u"sKey, vNr",
        u"As fSaveSetting, with the user's first decimal separator turned into \".\"."),
    T::member<&clsMix::fSaveBoolSetting>(u"fSaveBoolSetting", u"sKey, bVal", u"\"-1\" or \"0\"."),
    T::member<&clsMix::fbGetBoolSetting>(u"fbGetBoolSetting", u"sKey",
                                         u"True exactly when the stored text is \"-1\"."),
    T::member<&clsMix::fLookupCollection>(
        u"fLookupCollection", u"c, nKey, out val",
        u"The item under the key text of nKey (never by position) into val."),
    T::member<&clsMix::fLookupBooleanCollection>(u"fLookupBooleanCollection", u"c, sKey",
                                                 u"The Boolean item under sKey."),

    // Form positions.
    T::member<&clsMix::fFormKeyPress>(u"fFormKeyPress", u"iKeyAscii, objDlg",
                                      u"Escape (27) unloads the form."),
    T::member<&clsMix::fFormSetup>(
        u"fFormSetup", u"objDlg",
        u"KeyPreview on, so the form's key handler sees keys before its controls."),
    T::member<&clsMix::fSaveFormPos>(
        u"fSaveFormPos", u"objDlg",
        u"Saves state, left, top, and (for a normal window) width and height."),
    T::member<&clsMix::fLoadFormPos>(u"fLoadFormPos", u"objDlg, bLoadMainIcon = true",
                                     u"Restores and fits the form onto the screen."),

    // Sorting.
    T::member<&clsMix::SortVarArr>(
        u"SortVarArr", u"inout vSortBy, inout vArr, lFirst, lLast",
        u"Sorts vSortBy(lFirst..lLast) ascending in place with a middle-value pivot, moving vArr's "
        u"elements with the same index the same way."),

    // Dialogs.
    T::member<&clsMix::msgBoxWithChkAll>(
        u"msgBoxWithChkAll",
        u"prompt, title = \"\", showChkAll = true, captionChkAll = \"\", cntButton = 1, "
        u"captionButton1 = \"\", captionButton2 = \"\", captionButton3 = \"\", defaultButton = 1, "
        u"enableEsc = true",
        u"Shows the box (a fresh window each call) and returns its coded result."),
    T::member<&clsMix::fAreYouSure>(u"fAreYouSure", u"sPrompt, sTitle, bDefYes",
                                    u"Yes/No without an icon, Yes or No as the default."),
    T::member<&clsMix::fiListBoxGetSelectedCount>(u"fiListBoxGetSelectedCount", u"objListBox",
                                                  u"The box's SelCount."),
    T::custom(
        u"fbListBoxSaveSelection", M::Method, u"objListBox: Object, out bSelSave: Array<Boolean>",
        u"Boolean", u"Element i = Selected(i) for every entry.",
        [](clsMix& m, CallArgs& a) -> Variant {
          Array<Boolean> selection = a.typedArray<Boolean>(1);
          const Boolean result = m.fbListBoxSaveSelection(a.get<Object>(0), selection);
          // A false result leaves the array as it was, element types included.
          if (result) a.setArray(1, selection);
          return result;
        }),
    T::member<&clsMix::fListBoxRestoreSelection>(
        u"fListBoxRestoreSelection", u"objListBox, bSelSave",
        u"Selected(i) = element i for i from 0 to the array's upper bound."),
    T::member<&clsMix::fbListBoxGetFirstSelectedIx>(
        u"fbListBoxGetFirstSelectedIx", u"objListBox, out iIxSel",
        u"The first selected entry, counted in iIxSel (left at ListCount when none)."),
    T::member<&clsMix::fbListBoxIs1ItemSelected>(
        u"fbListBoxIs1ItemSelected", u"objListBox, out iIxSel", u"Exactly one selected entry."),
};
[[maybe_unused]] const bool kclsMixListed = listMembers<clsMix>(u"clsMix", kMixMembers);

}  // namespace

Variant clsMix::invoke(StringView name, InvokeKind kind, std::span<Variant> args) {
  return invokeByTable<clsMix>(*this, kMixMembers, name, kind, args);
}

}  // namespace ra_riz
