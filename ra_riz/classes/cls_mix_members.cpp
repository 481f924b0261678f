// clsMix by name: one entry for every member of every group joined into clsMix.
#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/model/member_table.h"

namespace ra_riz {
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

constexpr MemberEntry<clsMix> kMixMembers[] = {
    // Lifecycle and the object itself.
    {u"lDebugId", M::PropertyGet, 0, 0, [](clsMix& m, CallArgs&) -> Variant { return m.lDebugId(); }},
    {u"TearDown", M::Method, 0, 0,
     [](clsMix& m, CallArgs&) -> Variant {
       m.TearDown();
       return {};
     }},
    {u"clsMix", M::PropertyGet, 0, 0, [](clsMix& m, CallArgs&) -> Variant { return m.get_clsMix(); }},
    {u"Strategy", M::PropertyGet, 0, 0,
     [](clsMix& m, CallArgs&) -> Variant { return Object(m.Strategy()); }},
    {u"Strategy", M::PropertySet, 1, 1,
     [](clsMix& m, CallArgs& a) -> Variant {
       m.Strategy(a.object<IMixStrategy>(0));
       return {};
     }},

    // Typed numbers.
    {u"fStrTrimChar", M::Method, 2, 2,
     [](clsMix& m, CallArgs& a) -> Variant {
       return m.fStrTrimChar(a.get<String>(0), a.get<Boolean>(1));
     }},
    {u"fbIsInLongRange", M::Method, 1, 1,
     [](clsMix& m, CallArgs& a) -> Variant { return m.fbIsInLongRange(a.get<Double>(0)); }},
    {u"fStr2Long", M::Method, 5, 5,
     [](clsMix& m, CallArgs& a) -> Variant {
       Boolean bOk = a.get<Boolean>(0);
       const Long result = m.fStr2Long(bOk, a.get<String>(1), a.get<Long>(2), a.get<Long>(3),
                                       a.get<Boolean>(4));
       a.set(0, bOk);
       return result;
     }},
    {u"fStr2Code", M::Method, 5, 5,
     [](clsMix& m, CallArgs& a) -> Variant {
       Long lCode = a.get<Long>(1);
       const Boolean result = m.fStr2Code(a.get<String>(0), lCode, a.get<Long>(2), a.get<Long>(3),
                                          a.get<Boolean>(4));
       a.set(1, lCode);
       return result;
     }},
    {u"fStr2Byte", M::Method, 5, 5,
     [](clsMix& m, CallArgs& a) -> Variant {
       Boolean bOk = a.get<Boolean>(0);
       const Long result = m.fStr2Byte(bOk, a.get<String>(1), a.get<Long>(2), a.get<Long>(3),
                                       a.get<Boolean>(4));
       a.set(0, bOk);
       return result;
     }},
    {u"fbStrToKhV", M::Method, 2, 3,
     [](clsMix& m, CallArgs& a) -> Variant {
       Byte khv = a.get<Byte>(1);
       const Boolean result = m.fbStrToKhV(a.get<String>(0), khv, a.get<Boolean>(2, false));
       a.set(1, khv);
       return result;
     }},
    {u"fbStrToKhM", M::Method, 2, 3,
     [](clsMix& m, CallArgs& a) -> Variant {
       Byte khm = a.get<Byte>(1);
       const Boolean result = m.fbStrToKhM(a.get<String>(0), khm, a.get<Boolean>(2, false));
       a.set(1, khm);
       return result;
     }},
    {u"fStr_LongLong", M::Method, 2, 5,
     [](clsMix& m, CallArgs& a) -> Variant {
       Boolean OK = a.get<Boolean>(0);
       String result = m.fStr_LongLong(OK, a.get<String>(1), a.get<Variant>(2, Integer{0}),
                                       a.get<Variant>(3, Double{1e20}), a.get<Boolean>(4, false));
       a.set(0, OK);
       return result;
     }},
    {u"fValueErrorText", M::Method, 2, 4,
     [](clsMix& m, CallArgs& a) -> Variant {
       m.fValueErrorText(a.get<Integer>(0), a.get<String>(1), a.get<String>(2, String()),
                         a.get<String>(3, String()));
       return {};
     }},
    {u"fstrGetCurrentDecimal", M::Method, 0, 0,
     [](clsMix& m, CallArgs&) -> Variant { return m.fstrGetCurrentDecimal(); }},
    {u"fstrUseDotDecimal", M::Method, 1, 1,
     [](clsMix& m, CallArgs& a) -> Variant { return m.fstrUseDotDecimal(a.get<String>(0)); }},

    // Everyday helpers.
    {u"fsQuote", M::Method, 1, 1,
     [](clsMix& m, CallArgs& a) -> Variant { return m.fsQuote(a.get<String>(0)); }},
    {u"fiFromPosLong", M::Method, 1, 1,
     [](clsMix& m, CallArgs& a) -> Variant { return m.fiFromPosLong(a.get<Long>(0)); }},
    {u"flPosFromInt", M::Method, 1, 1,
     [](clsMix& m, CallArgs& a) -> Variant { return m.flPosFromInt(a.get<Integer>(0)); }},
    {u"fsAPI2VBString", M::Method, 1, 1,
     [](clsMix& m, CallArgs& a) -> Variant { return m.fsAPI2VBString(a.get<String>(0)); }},
    {u"fsVB2APIString", M::Method, 1, 1,
     [](clsMix& m, CallArgs& a) -> Variant { return m.fsVB2APIString(a.get<String>(0)); }},
    {u"flRnd", M::Method, 2, 2,
     [](clsMix& m, CallArgs& a) -> Variant { return m.flRnd(a.get<Long>(0), a.get<Long>(1)); }},
    {u"fPrintDouble", M::Method, 2, 3,
     [](clsMix& m, CallArgs& a) -> Variant {
       return m.fPrintDouble(a.get<Double>(0), a.get<Byte>(1), a.get<Byte>(2, 0));
     }},
    {u"fPrintStr", M::Method, 1, 2,
     [](clsMix& m, CallArgs& a) -> Variant {
       return m.fPrintStr(a.get<String>(0), a.get<Byte>(1, 0));
     }},
    {u"fPrintLong", M::Method, 1, 2,
     [](clsMix& m, CallArgs& a) -> Variant {
       return m.fPrintLong(a.get<Long>(0), a.get<Byte>(1, 0));
     }},
    {u"fMinim_double", M::Method, 2, 2,
     [](clsMix& m, CallArgs& a) -> Variant {
       return m.fMinim_double(a.get<Double>(0), a.get<Double>(1));
     }},
    {u"fMaxim_double", M::Method, 2, 2,
     [](clsMix& m, CallArgs& a) -> Variant {
       return m.fMaxim_double(a.get<Double>(0), a.get<Double>(1));
     }},
    {u"fMinim_long", M::Method, 2, 2,
     [](clsMix& m, CallArgs& a) -> Variant { return m.fMinim_long(a.get<Long>(0), a.get<Long>(1)); }},
    {u"fMaxim_long", M::Method, 2, 2,
     [](clsMix& m, CallArgs& a) -> Variant { return m.fMaxim_long(a.get<Long>(0), a.get<Long>(1)); }},
    {u"fMinim_int", M::Method, 2, 2,
     [](clsMix& m, CallArgs& a) -> Variant {
       return m.fMinim_int(a.get<Integer>(0), a.get<Integer>(1));
     }},
    {u"fMaxim_int", M::Method, 2, 2,
     [](clsMix& m, CallArgs& a) -> Variant {
       return m.fMaxim_int(a.get<Integer>(0), a.get<Integer>(1));
     }},
    {u"fMinim_dec", M::Method, 2, 2,
     [](clsMix& m, CallArgs& a) -> Variant {
       return m.fMinim_dec(a.get<Variant>(0), a.get<Variant>(1));
     }},
    {u"fMaxim_dec", M::Method, 2, 2,
     [](clsMix& m, CallArgs& a) -> Variant {
       return m.fMaxim_dec(a.get<Variant>(0), a.get<Variant>(1));
     }},
    {u"fSwap_int", M::Method, 2, 2,
     [](clsMix& m, CallArgs& a) -> Variant {
       Integer x = a.get<Integer>(0);
       Integer y = a.get<Integer>(1);
       m.fSwap_int(x, y);
       a.set(0, x);
       a.set(1, y);
       return {};
     }},
    {u"fSwap_long", M::Method, 2, 2,
     [](clsMix& m, CallArgs& a) -> Variant {
       Long x = a.get<Long>(0);
       Long y = a.get<Long>(1);
       m.fSwap_long(x, y);
       a.set(0, x);
       a.set(1, y);
       return {};
     }},
    {u"fSwap_dbl", M::Method, 2, 2,
     [](clsMix& m, CallArgs& a) -> Variant {
       Double x = a.get<Double>(0);
       Double y = a.get<Double>(1);
       m.fSwap_dbl(x, y);
       a.set(0, x);
       a.set(1, y);
       return {};
     }},
    {u"fStrSplit2Variant", M::Method, 3, 3,
     [](clsMix& m, CallArgs& a) -> Variant {
       return m.fStrSplit2Variant(a.get<String>(0), a.get<String>(1), a.array(2));
     }},
    {u"fStrSplit2Str", M::Method, 3, 3,
     [](clsMix& m, CallArgs& a) -> Variant {
       Array<String> pieces = stringArray(a, 2);
       const Boolean result = m.fStrSplit2Str(a.get<String>(0), a.get<String>(1), pieces);
       // A false result leaves the array as it was, element types included.
       if (result) a.setArray(2, pieces);
       return result;
     }},
    {u"fsStripRight", M::Method, 2, 2,
     [](clsMix& m, CallArgs& a) -> Variant {
       return m.fsStripRight(a.get<String>(0), a.get<String>(1));
     }},
    {u"bArrDimensioned", M::Method, 1, 1,
     [](clsMix& m, CallArgs& a) -> Variant { return m.bArrDimensioned(a.get<Variant>(0)); }},

    // Angles.
    {u"fFokRad", M::Method, 1, 1,
     [](clsMix& m, CallArgs& a) -> Variant { return m.fFokRad(a.get<Double>(0)); }},
    {u"fRadFok", M::Method, 1, 1,
     [](clsMix& m, CallArgs& a) -> Variant { return m.fRadFok(a.get<Double>(0)); }},
    {u"f400Rad", M::Method, 1, 1,
     [](clsMix& m, CallArgs& a) -> Variant { return m.f400Rad(a.get<Double>(0)); }},
    {u"fRad400", M::Method, 1, 1,
     [](clsMix& m, CallArgs& a) -> Variant { return m.fRad400(a.get<Double>(0)); }},
    {u"fAngle_radian2degree", M::Method, 2, 2,
     [](clsMix& m, CallArgs& a) -> Variant {
       return m.fAngle_radian2degree(a.get<Double>(0), a.get<Boolean>(1));
     }},
    {u"fAngle_degree2radian", M::Method, 2, 2,
     [](clsMix& m, CallArgs& a) -> Variant {
       return m.fAngle_degree2radian(a.get<Double>(0), a.get<Boolean>(1));
     }},
    {u"fRadFokPercMp", M::Method, 4, 4,
     [](clsMix& m, CallArgs& a) -> Variant {
       Integer fok = a.get<Integer>(1);
       Integer perc = a.get<Integer>(2);
       Double mp = a.get<Double>(3);
       m.fRadFokPercMp(a.get<Double>(0), fok, perc, mp);
       a.set(1, fok);
       a.set(2, perc);
       a.set(3, mp);
       return {};
     }},
    {u"fAngle_radian2fok_perc_mp", M::Method, 5, 5,
     [](clsMix& m, CallArgs& a) -> Variant {
       Integer fok = a.get<Integer>(1);
       Integer perc = a.get<Integer>(2);
       Double mp = a.get<Double>(3);
       m.fAngle_radian2fok_perc_mp(a.get<Double>(0), fok, perc, mp, a.get<Boolean>(4));
       a.set(1, fok);
       a.set(2, perc);
       a.set(3, mp);
       return {};
     }},
    {u"fPrintFokPercMp", M::Method, 3, 9,
     [](clsMix& m, CallArgs& a) -> Variant {
       String fokCh = a.get<String>(6, u"@");
       String result = m.fPrintFokPercMp(
           a.get<Integer>(0), a.get<Integer>(1), a.get<Double>(2), a.get<Byte>(3, 5),
           a.get<Byte>(4, 4), a.get<Byte>(5, 6), a.supplied(6) ? &fokCh : nullptr,
           a.get<String>(7, u"'"), a.get<String>(8, u"''"));
       a.set(6, fokCh);
       return result;
     }},
    {u"fAngle_print_fok_perc_mp", M::Method, 4, 7,
     [](clsMix& m, CallArgs& a) -> Variant {
       return m.fAngle_print_fok_perc_mp(a.get<Integer>(0), a.get<Integer>(1), a.get<Double>(2),
                                         a.get<Boolean>(3), a.get<Byte>(4, 5), a.get<Byte>(5, 4),
                                         a.get<Byte>(6, 6));
     }},
    {u"fvRadFok", M::Method, 1, 2,
     [](clsMix& m, CallArgs& a) -> Variant {
       return m.fvRadFok(a.get<Double>(0), a.get<Boolean>(1, false));
     }},
    {u"fvRad400", M::Method, 1, 2,
     [](clsMix& m, CallArgs& a) -> Variant {
       return m.fvRad400(a.get<Double>(0), a.get<Boolean>(1, false));
     }},
    {u"fvRadToAngleSystem", M::Method, 1, 3,
     [](clsMix& m, CallArgs& a) -> Variant {
       return m.fvRadToAngleSystem(a.get<Double>(0), a.get<Boolean>(1, false), a.get<Long>(2, 0));
     }},
    {u"fbAngleFromText", M::Method, 3, 5,
     [](clsMix& m, CallArgs& a) -> Variant {
       Double rad = 0;
       Integer failure = 0;
       const Boolean result =
           m.fbAngleFromText(a.get<String>(0), static_cast<EAngleText>(a.get<Long>(1)), rad,
                             a.get<Boolean>(3, false), &failure);
       // A failure leaves the caller's variable as it was, type included.
       if (result) a.set(2, rad);
       a.set(4, failure);
       return result;
     }},
    {u"fRadLimit", M::Method, 1, 1,
     [](clsMix& m, CallArgs& a) -> Variant {
       Double ang = a.get<Double>(0);
       m.fRadLimit(ang);
       a.set(0, ang);
       return {};
     }},
    {u"fFok10Limit", M::Method, 1, 1,
     [](clsMix& m, CallArgs& a) -> Variant {
       Long fok10 = a.get<Long>(0);
       m.fFok10Limit(fok10);
       a.set(0, fok10);
       return {};
     }},
    {u"fRadFok10", M::Method, 1, 1,
     [](clsMix& m, CallArgs& a) -> Variant { return m.fRadFok10(a.get<Double>(0)); }},
    {u"fbCorrectTxDir", M::Method, 1, 1,
     [](clsMix& m, CallArgs& a) -> Variant {
       Long dir = a.get<Long>(0);
       const Boolean result = m.fbCorrectTxDir(dir);
       a.set(0, dir);
       return result;
     }},

    // Bearings and distances.
    {u"fGetAngle_Dist", M::Method, 5, 8,
     [](clsMix& m, CallArgs& a) -> Variant {
       Variant rad = a.get<Variant>(5, Missing{});
       Variant dist = a.get<Variant>(6, Missing{});
       Variant fok = a.get<Variant>(7, Missing{});
       m.fGetAngle_Dist(a.get<Double>(0), a.get<Double>(1), a.get<Double>(2), a.get<Double>(3),
                        static_cast<enumKoordinataSystem>(a.get<Long>(4)),
                        a.supplied(5) ? &rad : nullptr, a.supplied(6) ? &dist : nullptr,
                        a.supplied(7) ? &fok : nullptr);
       a.set(5, rad);
       a.set(6, dist);
       a.set(7, fok);
       return {};
     }},
    {u"fGetAngle_Dist_AngleMode", M::Method, 5, 9,
     [](clsMix& m, CallArgs& a) -> Variant {
       Variant rad = a.get<Variant>(5, Missing{});
       Variant dist = a.get<Variant>(6, Missing{});
       Variant angle = a.get<Variant>(7, Missing{});
       m.fGetAngle_Dist_AngleMode(a.get<Double>(0), a.get<Double>(1), a.get<Double>(2),
                                  a.get<Double>(3), static_cast<enumKoordinataSystem>(a.get<Long>(4)),
                                  a.supplied(5) ? &rad : nullptr, a.supplied(6) ? &dist : nullptr,
                                  a.supplied(7) ? &angle : nullptr, a.get<Long>(8, 0));
       a.set(5, rad);
       a.set(6, dist);
       a.set(7, angle);
       return {};
     }},
    {u"fdGetRad", M::Method, 4, 4,
     [](clsMix& m, CallArgs& a) -> Variant {
       return m.fdGetRad(a.get<Double>(0), a.get<Double>(1), a.get<Double>(2), a.get<Double>(3));
     }},
    {u"fLi_angle", M::Method, 4, 4,
     [](clsMix& m, CallArgs& a) -> Variant {
       return m.fLi_angle(a.get<Double>(0), a.get<Double>(1), a.get<Double>(2), a.get<Double>(3));
     }},
    {u"fGet_Dist_xy", M::Method, 4, 4,
     [](clsMix& m, CallArgs& a) -> Variant {
       return m.fGet_Dist_xy(a.get<Double>(0), a.get<Double>(1), a.get<Double>(2), a.get<Double>(3));
     }},
    {u"fGet_Dist_xyz", M::Method, 6, 6,
     [](clsMix& m, CallArgs& a) -> Variant {
       return m.fGet_Dist_xyz(a.get<Double>(0), a.get<Double>(1), a.get<Double>(2),
                              a.get<Double>(3), a.get<Double>(4), a.get<Double>(5));
     }},
    {u"fGet_Area_nm", M::Method, 6, 6,
     [](clsMix& m, CallArgs& a) -> Variant {
       return m.fGet_Area_nm(a.get<Double>(0), a.get<Double>(1), a.get<Double>(2),
                             a.get<Double>(3), a.get<Double>(4), a.get<Double>(5));
     }},
    {u"fdX_dY", M::Method, 4, 4,
     [](clsMix& m, CallArgs& a) -> Variant {
       Double dx = a.get<Double>(2);
       Double dy = a.get<Double>(3);
       m.fdX_dY(a.get<Double>(0), a.get<Double>(1), dx, dy);
       a.set(2, dx);
       a.set(3, dy);
       return {};
     }},
    {u"fPolarPt", M::Method, 6, 6,
     [](clsMix& m, CallArgs& a) -> Variant {
       Double x2 = a.get<Double>(4);
       Double y2 = a.get<Double>(5);
       m.fPolarPt(a.get<Double>(0), a.get<Double>(1), a.get<Double>(2), a.get<Double>(3), x2, y2);
       a.set(4, x2);
       a.set(5, y2);
       return {};
     }},

    // Constructions.
    {u"fCalcArcCenter", M::Method, 9, 9,
     [](clsMix& m, CallArgs& a) -> Variant {
       Double xc = a.get<Double>(6);
       Double yc = a.get<Double>(7);
       Double rad = a.get<Double>(8);
       const Boolean result =
           m.fCalcArcCenter(a.get<Double>(0), a.get<Double>(1), a.get<Double>(2), a.get<Double>(3),
                            a.get<Double>(4), a.get<Double>(5), xc, yc, rad);
       a.set(6, xc);
       a.set(7, yc);
       a.set(8, rad);
       return result;
     }},
    {u"fIsect", M::Method, 10, 10,
     [](clsMix& m, CallArgs& a) -> Variant {
       Double x = a.get<Double>(8);
       Double y = a.get<Double>(9);
       const Boolean result =
           m.fIsect(a.get<Double>(0), a.get<Double>(1), a.get<Double>(2), a.get<Double>(3),
                    a.get<Double>(4), a.get<Double>(5), a.get<Double>(6), a.get<Double>(7), x, y);
       a.set(8, x);
       a.set(9, y);
       return result;
     }},
    {u"fOrto", M::Method, 8, 8,
     [](clsMix& m, CallArgs& a) -> Variant {
       Double x = a.get<Double>(6);
       Double y = a.get<Double>(7);
       m.fOrto(a.get<Double>(0), a.get<Double>(1), a.get<Double>(2), a.get<Double>(3),
               a.get<Double>(4), a.get<Double>(5), x, y);
       a.set(6, x);
       a.set(7, y);
       return {};
     }},
    {u"fProj", M::Method, 10, 11,
     [](clsMix& m, CallArgs& a) -> Variant {
       Double x = a.get<Double>(6);
       Double y = a.get<Double>(7);
       Double abc = a.get<Double>(8);
       Double ord = a.get<Double>(9);
       Boolean onSegment = a.get<Boolean>(10, false);
       m.fProj(a.get<Double>(0), a.get<Double>(1), a.get<Double>(2), a.get<Double>(3),
               a.get<Double>(4), a.get<Double>(5), x, y, abc, ord,
               a.supplied(10) ? &onSegment : nullptr);
       a.set(6, x);
       a.set(7, y);
       a.set(8, abc);
       a.set(9, ord);
       a.set(10, onSegment);
       return {};
     }},
    {u"fIsect_ar", M::Method, 8, 8,
     [](clsMix& m, CallArgs& a) -> Variant {
       Double x = a.get<Double>(6);
       Double y = a.get<Double>(7);
       const Boolean result = m.fIsect_ar(a.get<Double>(0), a.get<Double>(1), a.get<Double>(2),
                                          a.get<Double>(3), a.get<Double>(4), a.get<Double>(5), x, y);
       a.set(6, x);
       a.set(7, y);
       return result;
     }},

    // Character sets.
    {u"fsDos2Win", M::Method, 1, 1,
     [](clsMix& m, CallArgs& a) -> Variant { return m.fsDos2Win(a.get<String>(0)); }},

    // File names.
    {u"fbFileExists", M::Method, 1, 1,
     [](clsMix& m, CallArgs& a) -> Variant { return m.fbFileExists(a.get<String>(0)); }},
    {u"fFile_ShortName", M::Method, 1, 1,
     [](clsMix& m, CallArgs& a) -> Variant { return m.fFile_ShortName(a.get<String>(0)); }},
    {u"fFile_GetPath", M::Method, 1, 1,
     [](clsMix& m, CallArgs& a) -> Variant { return m.fFile_GetPath(a.get<String>(0)); }},
    {u"fFile_TrimExt", M::Method, 1, 1,
     [](clsMix& m, CallArgs& a) -> Variant { return m.fFile_TrimExt(a.get<String>(0)); }},
    {u"fFile_GetExt", M::Method, 1, 1,
     [](clsMix& m, CallArgs& a) -> Variant { return m.fFile_GetExt(a.get<String>(0)); }},
    {u"fFile_GetName", M::Method, 1, 2,
     [](clsMix& m, CallArgs& a) -> Variant {
       return m.fFile_GetName(a.get<String>(0), a.get<Boolean>(1, true));
     }},
    {u"fbCopyFile", M::Method, 3, 4,
     [](clsMix& m, CallArgs& a) -> Variant {
       return m.fbCopyFile(a.get<String>(0), a.get<String>(1), a.get<Boolean>(2),
                           a.get<String>(3, String()));
     }},

    // Processes, identifiers, objects.
    {u"SafeCreateObject", M::Method, 1, 1,
     [](clsMix& m, CallArgs& a) -> Variant { return m.SafeCreateObject(a.get<String>(0)); }},
    {u"CreateGUID", M::Method, 0, 0,
     [](clsMix& m, CallArgs&) -> Variant { return guidBytes(m.CreateGUID()); }},
    {u"fShellAndWait", M::Method, 2, 2,
     [](clsMix& m, CallArgs& a) -> Variant {
       Boolean bWait = a.get<Boolean>(1);
       m.fShellAndWait(a.get<String>(0), bWait);
       a.set(1, bWait);
       return {};
     }},

    // Settings.
    {u"fSaveSetting", M::Method, 2, 2,
     [](clsMix& m, CallArgs& a) -> Variant {
       m.fSaveSetting(a.get<String>(0), a.get<Variant>(1));
       return {};
     }},
    {u"fGetSetting", M::Method, 1, 1,
     [](clsMix& m, CallArgs& a) -> Variant { return m.fGetSetting(a.get<String>(0)); }},
    {u"fSaveSettingNr1", M::Method, 2, 2,
     [](clsMix& m, CallArgs& a) -> Variant {
       m.fSaveSettingNr1(a.get<String>(0), a.get<Variant>(1));
       return {};
     }},
    {u"fSaveBoolSetting", M::Method, 2, 2,
     [](clsMix& m, CallArgs& a) -> Variant {
       m.fSaveBoolSetting(a.get<String>(0), a.get<Boolean>(1));
       return {};
     }},
    {u"fbGetBoolSetting", M::Method, 1, 1,
     [](clsMix& m, CallArgs& a) -> Variant { return m.fbGetBoolSetting(a.get<String>(0)); }},
    {u"fLookupCollection", M::Method, 3, 3,
     [](clsMix& m, CallArgs& a) -> Variant {
       Variant val = a.get<Variant>(2);
       const Boolean result = m.fLookupCollection(a.object<Collection>(0), a.get<Variant>(1), val);
       a.set(2, val);
       return result;
     }},
    {u"fLookupBooleanCollection", M::Method, 2, 2,
     [](clsMix& m, CallArgs& a) -> Variant {
       return m.fLookupBooleanCollection(a.object<Collection>(0), a.get<String>(1));
     }},

    // Form positions.
    {u"fFormKeyPress", M::Method, 2, 2,
     [](clsMix& m, CallArgs& a) -> Variant {
       m.fFormKeyPress(a.get<Integer>(0), a.get<Object>(1));
       return {};
     }},
    {u"fFormSetup", M::Method, 1, 1,
     [](clsMix& m, CallArgs& a) -> Variant {
       m.fFormSetup(a.get<Object>(0));
       return {};
     }},
    {u"fSaveFormPos", M::Method, 1, 1,
     [](clsMix& m, CallArgs& a) -> Variant {
       m.fSaveFormPos(a.get<Object>(0));
       return {};
     }},
    {u"fLoadFormPos", M::Method, 1, 2,
     [](clsMix& m, CallArgs& a) -> Variant {
       m.fLoadFormPos(a.get<Object>(0), a.get<Boolean>(1, true));
       return {};
     }},

    // Sorting.
    {u"SortVarArr", M::Method, 4, 4,
     [](clsMix& m, CallArgs& a) -> Variant {
       const Long first = a.get<Long>(2);
       const Long last = a.get<Long>(3);
       m.SortVarArr(a.array(0), a.array(1), first, last);
       return {};
     }},

    // Dialogs.
    {u"msgBoxWithChkAll", M::Method, 1, 10,
     [](clsMix& m, CallArgs& a) -> Variant {
       return m.msgBoxWithChkAll(a.get<String>(0), a.get<String>(1, String()),
                                 a.get<Boolean>(2, true), a.get<String>(3, String()),
                                 a.get<Long>(4, 1), a.get<String>(5, String()),
                                 a.get<String>(6, String()), a.get<String>(7, String()),
                                 a.get<Long>(8, 1), a.get<Boolean>(9, true));
     }},
    {u"fAreYouSure", M::Method, 3, 3,
     [](clsMix& m, CallArgs& a) -> Variant {
       return m.fAreYouSure(a.get<String>(0), a.get<String>(1), a.get<Boolean>(2));
     }},
    {u"fiListBoxGetSelectedCount", M::Method, 1, 1,
     [](clsMix& m, CallArgs& a) -> Variant {
       return m.fiListBoxGetSelectedCount(a.get<Object>(0));
     }},
    {u"fbListBoxSaveSelection", M::Method, 2, 2,
     [](clsMix& m, CallArgs& a) -> Variant {
       Array<Boolean> selection = a.typedArray<Boolean>(1);
       const Boolean result = m.fbListBoxSaveSelection(a.get<Object>(0), selection);
       // A false result leaves the array as it was, element types included.
       if (result) a.setArray(1, selection);
       return result;
     }},
    {u"fListBoxRestoreSelection", M::Method, 2, 2,
     [](clsMix& m, CallArgs& a) -> Variant {
       m.fListBoxRestoreSelection(a.get<Object>(0), a.typedArray<Boolean>(1));
       return {};
     }},
    {u"fbListBoxGetFirstSelectedIx", M::Method, 2, 2,
     [](clsMix& m, CallArgs& a) -> Variant {
       Integer index = a.get<Integer>(1);
       const Boolean result = m.fbListBoxGetFirstSelectedIx(a.get<Object>(0), index);
       a.set(1, index);
       return result;
     }},
    {u"fbListBoxIs1ItemSelected", M::Method, 2, 2,
     [](clsMix& m, CallArgs& a) -> Variant {
       Integer index = a.get<Integer>(1);
       const Boolean result = m.fbListBoxIs1ItemSelected(a.get<Object>(0), index);
       a.set(1, index);
       return result;
     }},
};
[[maybe_unused]] const bool kclsMixListed = listMembers<clsMix>(u"clsMix", kMixMembers);

}  // namespace

Variant clsMix::invoke(StringView name, InvokeKind kind, std::span<Variant> args) {
  return invokeByTable<clsMix>(*this, kMixMembers, name, kind, args);
}

}  // namespace ra_riz
