// GCommonDialog by name: each dialog's argument record filled from the call and written back.
#include "ra_riz/dialogs/common_dialog.h"

#include "ra_riz/model/member_table.h"

namespace ra_riz {
namespace {

using M = InvokeKind;

// Fills a field from an argument when it was given, keeping the record's default.
template <typename T>
void take(CallArgs& a, std::size_t i, T& field) {
  // a.get falls back to the field's current value when position i is not given, so an omitted
  // argument keeps the record's declared default.
  field = a.get<T>(i, field);
}

// Enumerations travel as Long. The field's value is converted to Long as the fallback, the
// argument is read as Long, and the result is cast back to E. PrintRange, the paper and printer
// enums, and Units all go through here.
template <typename E>
void takeEnum(CallArgs& a, std::size_t i, E& field) {
  field = static_cast<E>(a.get<Long>(i, static_cast<Long>(field)));
}

using T = Members<GCommonDialog>;

// Each entry holds a member's name, kind, signature text, result type and help text, plus a lambda
// that unpacks CallArgs, calls the member and returns a Variant. Each lambda reads arguments in
// the order of its signature text, and the positions written back with a.set are exactly the ones
// marked inout there.
constexpr MemberEntry<GCommonDialog> kDialogMembers[] = {
    T::custom<&GCommonDialog::DialogHook>(
        u"DialogHook", M::Method, u"hDlg: Long, msg: Long, wParam: Long, lParam: Long", u"Variant",
        u"Kept for hosts that hook the dialogs: does nothing and returns Empty.",
        [](GCommonDialog& d, CallArgs& a) -> Variant {
          // All four arguments are read without fallbacks and passed on; the member ignores them
          // and answers Empty.
          return d.DialogHook(a.get<Long>(0), a.get<Long>(1), a.get<Long>(2), a.get<Long>(3));
        }),
    T::custom<&GCommonDialog::APIReturn>(
        u"APIReturn", M::PropertyGet, u"", u"Long", u"What the last dialog returned.",
        [](GCommonDialog& d, CallArgs&) -> Variant { return d.APIReturn(); }),
    T::custom<&GCommonDialog::ExtendedError>(
        u"ExtendedError", M::PropertyGet, u"", u"Long",
        u"The extended error code of the last failed dialog.",
        [](GCommonDialog& d, CallArgs&) -> Variant { return d.ExtendedError(); }),
    // Unchecked: the member takes one record of these; the defaults sweep covers it.
    T::custom(u"VBGetOpenFileName", M::Method,
              u"inout Filename?: String, inout FileTitle?: String, FileMustExist?: Boolean, "
              u"MultiSelect?: Boolean, inout ReadOnly?: Boolean, HideReadOnly?: Boolean, inout "
              u"Filter?: String, inout FilterIndex?: Long, InitDir?: String, DlgTitle?: String, "
              u"DefaultExt?: String, Owner?: Long, inout flags?: Long",
              u"Boolean", u"True when a file was chosen.",
              [](GCommonDialog& d, CallArgs& a) -> Variant {
                // A fresh record on each call supplies the defaults for arguments left out, such
                // as FileMustExist true and FilterIndex 1.
                OpenFileArgs r;
                take(a, 0, r.Filename), take(a, 1, r.FileTitle), take(a, 2, r.FileMustExist);
                take(a, 3, r.MultiSelect), take(a, 4, r.ReadOnly), take(a, 5, r.HideReadOnly);
                take(a, 6, r.Filter), take(a, 7, r.FilterIndex), take(a, 8, r.InitDir);
                take(a, 9, r.DlgTitle), take(a, 10, r.DefaultExt), take(a, 11, r.Owner);
                take(a, 12, r.flags);
                // The write-back runs whether or not a file was chosen, so a cancel puts the
                // cleared names, filter and flags and a FilterIndex of -1 into the caller's
                // variables.
                const Boolean chosen = d.VBGetOpenFileName(r);
                a.set(0, r.Filename), a.set(1, r.FileTitle), a.set(4, r.ReadOnly),
                    a.set(6, r.Filter);
                a.set(7, r.FilterIndex), a.set(12, r.flags);
                return chosen;
              }),
    // Unchecked: the member takes one record of these; the defaults sweep covers it.
    T::custom(u"VBGetSaveFileName", M::Method,
              u"inout Filename?: String, inout FileTitle?: String, OverWritePrompt?: Boolean, "
              u"inout Filter?: String, inout FilterIndex?: Long, InitDir?: String, DlgTitle?: "
              u"String, DefaultExt?: String, Owner?: Long, inout flags?: Long",
              u"Boolean", u"Shows the save dialog; true when a file name was chosen.",
              [](GCommonDialog& d, CallArgs& a) -> Variant {
                // This follows the open dialog's pattern with the save record's shorter list,
                // where Filter is position 3 and flags position 9.
                SaveFileArgs r;
                take(a, 0, r.Filename), take(a, 1, r.FileTitle), take(a, 2, r.OverWritePrompt);
                take(a, 3, r.Filter), take(a, 4, r.FilterIndex), take(a, 5, r.InitDir);
                take(a, 6, r.DlgTitle), take(a, 7, r.DefaultExt), take(a, 8, r.Owner);
                take(a, 9, r.flags);
                // A cancel writes back a FilterIndex of 0, as VBGetSaveFileName leaves it.
                const Boolean chosen = d.VBGetSaveFileName(r);
                a.set(0, r.Filename), a.set(1, r.FileTitle), a.set(3, r.Filter);
                a.set(4, r.FilterIndex), a.set(9, r.flags);
                return chosen;
              }),
    T::custom<&GCommonDialog::VBGetFileTitle>(u"VBGetFileTitle", M::Method, u"sFile: String",
                                              u"String",
                                              u"The display title of a file, or the empty text.",
                                              [](GCommonDialog& d, CallArgs& a) -> Variant {
                                                // The path is a required argument, and the answer is
                                                // the title or the empty text.
                                                return d.VBGetFileTitle(a.get<String>(0));
                                              }),
    // Unchecked: the member takes one record of these; the defaults sweep covers it.
    T::custom(u"VBChooseColor", M::Method,
              u"inout Color?: Long, AnyColor?: Boolean, FullOpen?: Boolean, DisableFullOpen?: "
              u"Boolean, Owner?: Long, flags?: Long",
              u"Boolean", u"Shows the colour dialog; true when a colour was chosen.",
              [](GCommonDialog& d, CallArgs& a) -> Variant {
                // Only Color is written back, as the chosen colour or -1; the custom-colour slots
                // stay on the object.
                ChooseColorArgs r;
                take(a, 0, r.Color), take(a, 1, r.AnyColor), take(a, 2, r.FullOpen);
                take(a, 3, r.DisableFullOpen), take(a, 4, r.Owner), take(a, 5, r.flags);
                const Boolean chosen = d.VBChooseColor(r);
                a.set(0, r.Color);
                return chosen;
              }),
    T::custom<T::overload<Long(Integer)>(&GCommonDialog::CustomColor)>(
        u"CustomColor", M::PropertyGet, u"i: Integer", u"Long", u"Slot i (0 to 15), -1 outside.",
        [](GCommonDialog& d, CallArgs& a) -> Variant { return d.CustomColor(a.get<Integer>(0)); }),
    T::custom<T::overload<void(Integer, Long)>(&GCommonDialog::CustomColor)>(
        u"CustomColor", M::PropertyLet, u"i: Integer, iValue: Long", u"",
        u"Slot i (0 to 15), -1 outside.",
        [](GCommonDialog& d, CallArgs& a) -> Variant {
          // The setter takes two required arguments and returns Empty. It shares the name
          // CustomColor with the getter, and the two are told apart by their PropertyGet and
          // PropertyLet kinds.
          d.CustomColor(a.get<Integer>(0), a.get<Long>(1));
          return {};
        }),
    // Unchecked: the member takes one record of these; the defaults sweep covers it.
    T::custom(
        u"VBChooseFont", M::Method,
        u"CurFont: Object, inout PrinterDC?: Long, Owner?: Long, inout Color?: Long, MinSize?: "
        u"Long, MaxSize?: Long, inout flags?: Long",
        u"Boolean",
        u"Shows the font dialog for CurFont (error 91 without one); true when a font was chosen.",
        [](GCommonDialog& d, CallArgs& a) -> Variant {
          ChooseFontArgs r;
          // CurFont is read with no fallback, unlike the optional fields. An unset object reaches
          // VBChooseFont, which raises error 91.
          r.CurFont = a.get<Object>(0);
          take(a, 1, r.PrinterDC), take(a, 2, r.Owner), take(a, 3, r.Color);
          take(a, 4, r.MinSize), take(a, 5, r.MaxSize), take(a, 6, r.flags);
          const Boolean chosen = d.VBChooseFont(r);
          // PrinterDC and flags are written back even after a cancel. They carry the changes made
          // before the dialog, such as 0 in place of a PrinterDC of -1, or the added
          // CF_SCREENFONTS bit.
          a.set(1, r.PrinterDC), a.set(3, r.Color), a.set(6, r.flags);
          return chosen;
        }),
    // Unchecked: the member takes one record of these; the defaults sweep covers it.
    T::custom(u"VBPrintDlg", M::Method,
              u"inout hdc?: Long, inout PrintRange?: EPrintRange, DisablePageNumbers?: Boolean, "
              u"inout FromPage?: Long, inout ToPage?: Long, DisableSelection?: Boolean, inout "
              u"Copies?: Integer, ShowPrintToFile?: Boolean, DisablePrintToFile?: Boolean, inout "
              u"PrintToFile?: Boolean, inout Collate?: Boolean, PreventWarning?: Boolean, Owner?: "
              u"Long, Printer?: Object, flags?: Long",
              u"Boolean", u"True when the user chose to print.",
              [](GCommonDialog& d, CallArgs& a) -> Variant {
                // Omitted arguments keep the record's defaults: FromPage 1, ToPage -1, and
                // print-to-file disabled and hidden.
                PrintDlgArgs r;
                take(a, 0, r.hdc), takeEnum(a, 1, r.PrintRange), take(a, 2, r.DisablePageNumbers);
                take(a, 3, r.FromPage), take(a, 4, r.ToPage), take(a, 5, r.DisableSelection);
                take(a, 6, r.Copies), take(a, 7, r.ShowPrintToFile),
                    take(a, 8, r.DisablePrintToFile);
                take(a, 9, r.PrintToFile), take(a, 10, r.Collate), take(a, 11, r.PreventWarning);
                take(a, 12, r.Owner), take(a, 13, r.Printer), take(a, 14, r.flags);
                const Boolean chosen = d.VBPrintDlg(r);
                // The write-back runs on every outcome. After a cancel, VBPrintDlg leaves the
                // record unchanged, so these calls return the inputs or defaults. PrintRange goes
                // back as its Long value.
                a.set(0, r.hdc), a.set(1, static_cast<Long>(r.PrintRange)), a.set(3, r.FromPage);
                a.set(4, r.ToPage), a.set(6, r.Copies), a.set(9, r.PrintToFile),
                    a.set(10, r.Collate);
                return chosen;
              }),
    // Unchecked: the member takes one record of these; the defaults sweep covers it.
    T::custom(
        u"VBPageSetupDlg", M::Method,
        u"Owner?: Long, DisableMargins?: Boolean, DisableOrientation?: Boolean, DisablePaper?: "
        u"Boolean, DisablePrinter?: Boolean, inout LeftMargin?: Long, inout MinLeftMargin?: Long, "
        u"inout RightMargin?: Long, inout MinRightMargin?: Long, inout TopMargin?: Long, inout "
        u"MinTopMargin?: Long, inout BottomMargin?: Long, inout MinBottomMargin?: Long, inout "
        u"PaperSize?: EPaperSize, inout Orientation?: EOrientation, inout PrintQuality?: "
        u"EPrintQuality, Units?: EPageSetupUnits, Printer?: Object, flags?: Long",
        u"Boolean",
        u"Shows the page setup dialog (margins in whole inches or millimetres); true when "
        u"confirmed.",
        [](GCommonDialog& d, CallArgs& a) -> Variant {
          PageSetupArgs r;
          take(a, 0, r.Owner), take(a, 1, r.DisableMargins), take(a, 2, r.DisableOrientation);
          take(a, 3, r.DisablePaper), take(a, 4, r.DisablePrinter);
          // This order pairs each margin with its minimum, matching positions 5 to 12 of the
          // signature. VBPageSetupDlg lists them left, top, right, bottom instead, but both point
          // at the same record fields.
          Long* margins[] = {&r.LeftMargin, &r.MinLeftMargin, &r.RightMargin,  &r.MinRightMargin,
                             &r.TopMargin,  &r.MinTopMargin,  &r.BottomMargin, &r.MinBottomMargin};
          // Position 5 + i belongs to margins[i]; for example, i 2 reads position 7, RightMargin.
          for (std::size_t i = 0; i < 8; ++i) take(a, 5 + i, *margins[i]);
          takeEnum(a, 13, r.PaperSize), takeEnum(a, 14, r.Orientation);
          takeEnum(a, 15, r.PrintQuality), takeEnum(a, 16, r.Units);
          take(a, 17, r.Printer), take(a, 18, r.flags);
          // Error 6 from a margin that overflows once converted leaves this lambda before any
          // a.set, so the caller's variables keep their values.
          const Boolean chosen = d.VBPageSetupDlg(r);
          // The margins and the three printer enums are written back on every outcome; Units,
          // Printer and flags are inputs only.
          for (std::size_t i = 0; i < 8; ++i) a.set(5 + i, *margins[i]);
          a.set(13, static_cast<Long>(r.PaperSize)), a.set(14, static_cast<Long>(r.Orientation));
          a.set(15, static_cast<Long>(r.PrintQuality));
          return chosen;
        }),
};
// The table is registered during static initialisation, and this bool only holds the result of
// that call.
[[maybe_unused]] const bool kGCommonDialogListed =
    listMembers<GCommonDialog>(u"GCommonDialog", kDialogMembers);

}  // namespace

// Calls by name look up the member in the same table by name and kind, and then run that entry's
// lambda.
Variant GCommonDialog::invoke(StringView name, InvokeKind kind, std::span<Variant> args) {
  return invokeByTable<GCommonDialog>(*this, kDialogMembers, name, kind, args);
}

}  // namespace ra_riz
