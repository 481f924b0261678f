#include "ra_riz/dialogs/common_dialog.h"

#include <cmath>
#include <cstdint>

#include "ra_riz/model/error.h"
#include "ra_riz/services/services.h"

namespace ra_riz {
namespace {

constexpr Long kBufferSize = 260;

// Name buffers are the text NUL-padded to 260 characters.
String buffer(const String& text) {
  if (text.size() > static_cast<std::size_t>(kBufferSize)) {
    throw Error(err::kInvalidProcedureCall, u"GCommonDialog");
  }
  String b = text;
  b.resize(kBufferSize, u'\0');
  return b;
}

using platform::upToNul;

// "|" and ":" separate descriptions and patterns; the list ends with two NULs.
String filterList(const String& filter) {
  String list = filter;
  for (auto& c : list) {
    if (c == u'|' || c == u':') c = u'\0';
  }
  return list + String(2, u'\0');
}

// Description NUL pattern of entry index (from 1), or the empty text.
String chosenPair(const String& filter, Long index) {
  std::vector<String> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= filter.size(); ++i) {
    if (i == filter.size() || filter[i] == u'|' || filter[i] == u':') {
      parts.push_back(filter.substr(start, i - start));
      start = i + 1;
    }
  }
  if (index < 1) return {};
  const auto first = static_cast<std::size_t>(index - 1) * 2;
  if (first >= parts.size()) return {};
  return parts[first] + String(1, u'\0') + (first + 1 < parts.size() ? parts[first + 1] : String());
}

Long ownerWindow(Long owner) { return owner == -1 ? 0 : owner; }

// Long arithmetic of the platform: a product beyond Long is error 6, not a wrap.
Long timesChecked(Long value, Long factor) {
  const long long product = static_cast<long long>(value) * factor;
  if (product < INT32_MIN || product > INT32_MAX) throw Error(err::kOverflow);
  return static_cast<Long>(product);
}

Long lowWord(Long value) { return value & 0xFFFF; }
Long signedWord(Long value) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(value)); }

void setPrinter(const Object& printer, const DeviceMode& mode) {
  if (!printer) return;
  const std::pair<const char16_t*, Long> values[] = {{u"Copies", mode.copies},
                                                     {u"Orientation", mode.orientation},
                                                     {u"PaperSize", mode.paperSize},
                                                     {u"PrintQuality", mode.printQuality}};
  for (const auto& [name, value] : values) {
    try {
      printer->let(name, value);
    } catch (const Error&) {
      // A printer that refuses a setting keeps its own; the dialog's answer stands.
    }
  }
}

template <typename Args>
Boolean fileDialog(Args& a, bool save, Long requestFlags, Long& apiReturn, Long& extendedError) {
  FileDialogRequest request;
  request.save = save;
  request.owner = ownerWindow(a.Owner);
  request.flags = requestFlags;
  request.filter = filterList(a.Filter);
  request.filterIndex = a.FilterIndex;
  request.fileBuffer = buffer(a.Filename);
  request.titleBuffer = buffer(a.FileTitle);
  request.initialDir = a.InitDir;
  request.title = a.DlgTitle;
  request.defaultExt = a.DefaultExt;
  const FileDialogReply reply = platform::commonDialogs()->fileDialog(request);
  apiReturn = reply.returnValue;
  if (reply.returnValue == 1) {
    a.Filename = upToNul(reply.fileBuffer);
    a.FileTitle = upToNul(reply.titleBuffer);
    a.flags = reply.flags;
    a.FilterIndex = reply.filterIndex;
    a.Filter = chosenPair(a.Filter, reply.filterIndex);
    return true;
  }
  a.Filename.clear();
  a.FileTitle.clear();
  a.Filter.clear();
  a.flags = 0;
  a.FilterIndex = save ? 0 : -1;
  if (reply.returnValue != 0) extendedError = reply.extendedError;
  return false;
}

}  // namespace

Variant GCommonDialog::DialogHook(Long, Long, Long, Long) { return {}; }

Boolean GCommonDialog::VBGetOpenFileName(OpenFileArgs& args) {
  apiReturn_ = 0;
  extendedError_ = 0;
  Long flags = (args.FileMustExist ? OFN_FILEMUSTEXIST : 0) |
               (args.MultiSelect ? OFN_ALLOWMULTISELECT : 0) |
               (args.HideReadOnly ? OFN_HIDEREADONLY : 0) | (args.ReadOnly ? OFN_READONLY : 0) |
               (args.flags & ~(OFN_ENABLEHOOK | OFN_ENABLETEMPLATE));
  const bool chosen = fileDialog(args, false, flags, apiReturn_, extendedError_);
  if (chosen && (args.flags & OFN_READONLY) != 0) args.ReadOnly = true;
  return chosen;
}

Boolean GCommonDialog::VBGetSaveFileName(SaveFileArgs& args) {
  apiReturn_ = 0;
  extendedError_ = 0;
  const Long flags = (args.OverWritePrompt ? OFN_OVERWRITEPROMPT : 0) | OFN_HIDEREADONLY |
                     (args.flags & ~(OFN_ENABLEHOOK | OFN_ENABLETEMPLATE));
  return fileDialog(args, true, flags, apiReturn_, extendedError_);
}

String GCommonDialog::VBGetFileTitle(const String& sFile) {
  String title;
  if (platform::commonDialogs()->fileTitle(sFile, title, kBufferSize) != 0) return {};
  return upToNul(title);
}

void GCommonDialog::fillCustomColors() {
  if (customColorsReady_) return;
  const auto dialogs = platform::commonDialogs();
  for (Long i = 0; i < 16; ++i) customColors_[i] = dialogs->sysColor(i);
  customColorsReady_ = true;
}

Long GCommonDialog::CustomColor(Integer i) {
  fillCustomColors();
  return i >= 0 && i < 16 ? customColors_[i] : -1;
}

void GCommonDialog::CustomColor(Integer i, Long iValue) {
  fillCustomColors();
  if (i >= 0 && i < 16) customColors_[i] = iValue;
}

Boolean GCommonDialog::VBChooseColor(ChooseColorArgs& args) {
  fillCustomColors();
  ColorDialogRequest request;
  request.owner = ownerWindow(args.Owner);
  request.flags = (args.AnyColor ? CC_ANYCOLOR : CC_SOLIDCOLOR) | CC_RGBINIT |
                  (args.FullOpen ? CC_FULLOPEN : 0) |
                  (args.DisableFullOpen ? CC_PREVENTFULLOPEN : 0);
  request.color = args.Color;
  request.customColors = customColors_;
  const ColorDialogReply reply = platform::commonDialogs()->colorDialog(request);
  apiReturn_ = reply.returnValue;
  customColors_ = reply.customColors;
  if (reply.returnValue == 1) {
    args.Color = reply.color;
    return true;
  }
  args.Color = -1;
  if (reply.returnValue != 0) extendedError_ = reply.extendedError;
  return false;
}

Boolean GCommonDialog::VBChooseFont(ChooseFontArgs& args) {
  apiReturn_ = 0;
  extendedError_ = 0;
  const auto dialogs = platform::commonDialogs();
  if (args.PrinterDC != -1) {
    args.flags |= CF_PRINTERFONTS;
  } else {
    args.PrinterDC = 0;
    if ((args.flags & CF_PRINTERFONTS) != 0) args.PrinterDC = dialogs->defaultPrinterDC();
  }
  if ((args.flags & CF_PRINTERFONTS) == 0) args.flags |= CF_SCREENFONTS;
  if (args.Color != 0) args.flags |= CF_EFFECTS;
  if (args.MinSize != 0 || args.MaxSize != 0) args.flags |= CF_LIMITSIZE;
  args.flags &= ~(CF_ENABLEHOOK | CF_ENABLETEMPLATE | CF_APPLY);
  args.flags |= CF_INITTOLOGFONTSTRUCT;

  const Object& font = args.CurFont;
  if (!font) throw Error(err::kObjectNotSet, u"GCommonDialog");
  const Double size = font->get(u"Size").toDouble();
  FontDialogRequest request;
  request.owner = ownerWindow(args.Owner);
  request.printerDC = args.PrinterDC;
  request.flags = args.flags;
  request.font.height = roundToLong(-(size * 20 / platform::screen()->twipsPerPixelY()));
  request.font.weight = font->get(u"Weight").toLong();
  request.font.italic = font->get(u"Italic").toBoolean() ? 1 : 0;
  request.font.underline = font->get(u"Underline").toBoolean() ? 1 : 0;
  request.font.strikeOut = font->get(u"Strikethrough").toBoolean() ? 1 : 0;
  request.font.faceName = font->get(u"Name").toText().substr(0, 32);
  request.pointSize = roundToLong(size * 10);
  request.color = args.Color;
  request.minSize = args.MinSize;
  request.maxSize = args.MaxSize;

  const FontDialogReply reply = dialogs->fontDialog(request);
  apiReturn_ = reply.returnValue;
  if (reply.returnValue == 1) {
    args.flags = reply.flags;
    args.Color = reply.color;
    font->let(u"Bold", (reply.fontType & BOLD_FONTTYPE) != 0);
    font->let(u"Italic", reply.font.italic != 0);
    font->let(u"Strikethrough", reply.font.strikeOut != 0);
    font->let(u"Underline", reply.font.underline != 0);
    font->let(u"Weight", reply.font.weight);
    font->let(u"Size", static_cast<Double>(reply.pointSize) / 10);
    font->let(u"Name", upToNul(reply.font.faceName));
    return true;
  }
  if (reply.returnValue != 0) extendedError_ = reply.extendedError;
  return false;
}

Boolean GCommonDialog::VBPrintDlg(PrintDlgArgs& args) {
  apiReturn_ = 0;
  extendedError_ = 0;
  PrintDialogRequest request;
  request.flags =
      PD_RETURNDC | PD_USEDEVMODECOPIES | (args.DisablePageNumbers ? PD_NOPAGENUMS : 0) |
      (args.DisableSelection ? PD_NOSELECTION : 0) | (args.PrintToFile ? PD_PRINTTOFILE : 0) |
      (args.ShowPrintToFile ? 0 : PD_HIDEPRINTTOFILE) |
      (args.DisablePrintToFile ? PD_DISABLEPRINTTOFILE : 0) |
      (args.PreventWarning ? PD_NOWARNING : 0) | (args.Collate ? PD_COLLATE : 0);
  if (args.PrintRange == eprPageNumbers) request.flags |= PD_PAGENUMS;
  if (args.PrintRange == eprSelection) request.flags |= PD_SELECTION;
  request.owner = args.Owner;
  request.fromPage = lowWord(args.FromPage);
  request.toPage = lowWord(args.ToPage);
  request.minPage = 1;
  request.maxPage = 0xFFFF;

  const PrintDialogReply reply = platform::commonDialogs()->printDialog(request);
  apiReturn_ = reply.returnValue;
  if (reply.returnValue == 1) {
    args.hdc = reply.hdc;
    args.PrintRange = (reply.flags & PD_PAGENUMS) != 0    ? eprPageNumbers
                      : (reply.flags & PD_SELECTION) != 0 ? eprSelection
                                                          : eprAll;
    args.FromPage = signedWord(reply.fromPage);
    args.ToPage = signedWord(reply.toPage);
    args.PrintToFile = (reply.flags & PD_PRINTTOFILE) != 0;
    args.Copies = static_cast<Integer>(reply.deviceMode.copies);
    args.Collate = reply.deviceMode.collate == 1;
    setPrinter(args.Printer, reply.deviceMode);
    return true;
  }
  if (reply.returnValue != 0) extendedError_ = reply.extendedError;
  return false;
}

Boolean GCommonDialog::VBPageSetupDlg(PageSetupArgs& args) {
  apiReturn_ = 0;
  extendedError_ = 0;
  PageSetupRequest request;
  request.flags = PSD_MARGINS | PSD_MINMARGINS | (args.DisableMargins ? PSD_DISABLEMARGINS : 0) |
                  (args.DisableOrientation ? PSD_DISABLEORIENTATION : 0) |
                  (args.DisablePaper ? PSD_DISABLEPAPER : 0) |
                  (args.DisablePrinter ? PSD_DISABLEPRINTER : 0);
  Long factor = 1000;
  if (args.Units == epsuInches) {
    request.flags |= PSD_INTHOUSANDTHSOFINCHES;
  } else {
    request.flags |= PSD_INHUNDREDTHSOFMILLIMETERS;
    factor = 100;
  }
  request.owner = args.Owner;
  Long* margins[4] = {&args.LeftMargin, &args.TopMargin, &args.RightMargin, &args.BottomMargin};
  Long* minimums[4] = {&args.MinLeftMargin, &args.MinTopMargin, &args.MinRightMargin,
                       &args.MinBottomMargin};
  for (int i = 0; i < 4; ++i) {
    request.margins[i] = timesChecked(*margins[i], factor);
    request.minMargins[i] = timesChecked(*minimums[i], factor);
  }
  const PageSetupReply reply = platform::commonDialogs()->pageSetupDialog(request);
  if (reply.returnValue == 0) return false;
  for (int i = 0; i < 4; ++i) {
    *margins[i] = roundToLong(static_cast<Double>(reply.margins[i]) / factor);
    *minimums[i] = roundToLong(static_cast<Double>(reply.minMargins[i]) / factor);
  }
  args.PaperSize = static_cast<EPaperSize>(reply.deviceMode.paperSize);
  args.Orientation = static_cast<EOrientation>(reply.deviceMode.orientation);
  args.PrintQuality = static_cast<EPrintQuality>(reply.deviceMode.printQuality);
  setPrinter(args.Printer, reply.deviceMode);
  return true;
}

}  // namespace ra_riz

#include "ra_riz/model/member_table.h"

namespace ra_riz {
namespace {

using M = InvokeKind;

// Fills a field from an argument when it was given, keeping the record's default.
template <typename T>
void take(CallArgs& a, std::size_t i, T& field) {
  field = a.get<T>(i, field);
}

template <typename E>
void takeEnum(CallArgs& a, std::size_t i, E& field) {
  field = static_cast<E>(a.get<Long>(i, static_cast<Long>(field)));
}

using T = Members<GCommonDialog>;

constexpr MemberEntry<GCommonDialog> kDialogMembers[] = {
    T::custom(u"DialogHook", M::Method, u"hDlg: Long, msg: Long, wParam: Long, lParam: Long",
              u"Variant", u"Kept for hosts that hook the dialogs: does nothing and returns Empty.",
              [](GCommonDialog& d, CallArgs& a) -> Variant {
                return d.DialogHook(a.get<Long>(0), a.get<Long>(1), a.get<Long>(2), a.get<Long>(3));
              }),
    T::custom(u"APIReturn", M::PropertyGet, u"", u"Long", u"What the last dialog returned.",
              [](GCommonDialog& d, CallArgs&) -> Variant { return d.APIReturn(); }),
    T::custom(u"ExtendedError", M::PropertyGet, u"", u"Long",
              u"The extended error code of the last failed dialog.",
              [](GCommonDialog& d, CallArgs&) -> Variant { return d.ExtendedError(); }),
    T::custom(u"VBGetOpenFileName", M::Method,
              u"inout Filename?: String, inout FileTitle?: String, FileMustExist?: Boolean, "
              u"MultiSelect?: Boolean, inout ReadOnly?: Boolean, HideReadOnly?: Boolean, inout "
              u"Filter?: String, inout FilterIndex?: Long, InitDir?: String, DlgTitle?: String, "
              u"DefaultExt?: String, Owner?: Long, inout flags?: Long",
              u"Boolean", u"True when a file was chosen.",
              [](GCommonDialog& d, CallArgs& a) -> Variant {
                OpenFileArgs r;
                take(a, 0, r.Filename), take(a, 1, r.FileTitle), take(a, 2, r.FileMustExist);
                take(a, 3, r.MultiSelect), take(a, 4, r.ReadOnly), take(a, 5, r.HideReadOnly);
                take(a, 6, r.Filter), take(a, 7, r.FilterIndex), take(a, 8, r.InitDir);
                take(a, 9, r.DlgTitle), take(a, 10, r.DefaultExt), take(a, 11, r.Owner);
                take(a, 12, r.flags);
                const Boolean chosen = d.VBGetOpenFileName(r);
                a.set(0, r.Filename), a.set(1, r.FileTitle), a.set(4, r.ReadOnly),
                    a.set(6, r.Filter);
                a.set(7, r.FilterIndex), a.set(12, r.flags);
                return chosen;
              }),
    T::custom(u"VBGetSaveFileName", M::Method,
              u"inout Filename?: String, inout FileTitle?: String, OverWritePrompt?: Boolean, "
              u"inout Filter?: String, inout FilterIndex?: Long, InitDir?: String, DlgTitle?: "
              u"String, DefaultExt?: String, Owner?: Long, inout flags?: Long",
              u"Boolean", u"Shows the save dialog; true when a file name was chosen.",
              [](GCommonDialog& d, CallArgs& a) -> Variant {
                SaveFileArgs r;
                take(a, 0, r.Filename), take(a, 1, r.FileTitle), take(a, 2, r.OverWritePrompt);
                take(a, 3, r.Filter), take(a, 4, r.FilterIndex), take(a, 5, r.InitDir);
                take(a, 6, r.DlgTitle), take(a, 7, r.DefaultExt), take(a, 8, r.Owner);
                take(a, 9, r.flags);
                const Boolean chosen = d.VBGetSaveFileName(r);
                a.set(0, r.Filename), a.set(1, r.FileTitle), a.set(3, r.Filter);
                a.set(4, r.FilterIndex), a.set(9, r.flags);
                return chosen;
              }),
    T::custom(u"VBGetFileTitle", M::Method, u"sFile: String", u"String",
              u"The display title of a file, or the empty text.",
              [](GCommonDialog& d, CallArgs& a) -> Variant {
                return d.VBGetFileTitle(a.get<String>(0));
              }),
    T::custom(u"VBChooseColor", M::Method,
              u"inout Color?: Long, AnyColor?: Boolean, FullOpen?: Boolean, DisableFullOpen?: "
              u"Boolean, Owner?: Long, flags?: Long",
              u"Boolean", u"Shows the colour dialog; true when a colour was chosen.",
              [](GCommonDialog& d, CallArgs& a) -> Variant {
                ChooseColorArgs r;
                take(a, 0, r.Color), take(a, 1, r.AnyColor), take(a, 2, r.FullOpen);
                take(a, 3, r.DisableFullOpen), take(a, 4, r.Owner), take(a, 5, r.flags);
                const Boolean chosen = d.VBChooseColor(r);
                a.set(0, r.Color);
                return chosen;
              }),
    T::custom(
        u"CustomColor", M::PropertyGet, u"i: Integer", u"Long", u"Slot i (0 to 15), -1 outside.",
        [](GCommonDialog& d, CallArgs& a) -> Variant { return d.CustomColor(a.get<Integer>(0)); }),
    T::custom(u"CustomColor", M::PropertyLet, u"i: Integer, iValue: Long", u"",
              u"Slot i (0 to 15), -1 outside.",
              [](GCommonDialog& d, CallArgs& a) -> Variant {
                d.CustomColor(a.get<Integer>(0), a.get<Long>(1));
                return {};
              }),
    T::custom(
        u"VBChooseFont", M::Method,
        u"CurFont: Object, inout PrinterDC?: Long, Owner?: Long, inout Color?: Long, MinSize?: "
        u"Long, MaxSize?: Long, inout flags?: Long",
        u"Boolean",
        u"Shows the font dialog for CurFont (error 91 without one); true when a font was chosen.",
        [](GCommonDialog& d, CallArgs& a) -> Variant {
          ChooseFontArgs r;
          r.CurFont = a.get<Object>(0);
          take(a, 1, r.PrinterDC), take(a, 2, r.Owner), take(a, 3, r.Color);
          take(a, 4, r.MinSize), take(a, 5, r.MaxSize), take(a, 6, r.flags);
          const Boolean chosen = d.VBChooseFont(r);
          a.set(1, r.PrinterDC), a.set(3, r.Color), a.set(6, r.flags);
          return chosen;
        }),
    T::custom(u"VBPrintDlg", M::Method,
              u"inout hdc?: Long, inout PrintRange?: EPrintRange, DisablePageNumbers?: Boolean, "
              u"inout FromPage?: Long, inout ToPage?: Long, DisableSelection?: Boolean, inout "
              u"Copies?: Integer, ShowPrintToFile?: Boolean, DisablePrintToFile?: Boolean, inout "
              u"PrintToFile?: Boolean, inout Collate?: Boolean, PreventWarning?: Boolean, Owner?: "
              u"Long, Printer?: Object, flags?: Long",
              u"Boolean", u"True when the user chose to print.",
              [](GCommonDialog& d, CallArgs& a) -> Variant {
                PrintDlgArgs r;
                take(a, 0, r.hdc), takeEnum(a, 1, r.PrintRange), take(a, 2, r.DisablePageNumbers);
                take(a, 3, r.FromPage), take(a, 4, r.ToPage), take(a, 5, r.DisableSelection);
                take(a, 6, r.Copies), take(a, 7, r.ShowPrintToFile),
                    take(a, 8, r.DisablePrintToFile);
                take(a, 9, r.PrintToFile), take(a, 10, r.Collate), take(a, 11, r.PreventWarning);
                take(a, 12, r.Owner), take(a, 13, r.Printer), take(a, 14, r.flags);
                const Boolean chosen = d.VBPrintDlg(r);
                a.set(0, r.hdc), a.set(1, static_cast<Long>(r.PrintRange)), a.set(3, r.FromPage);
                a.set(4, r.ToPage), a.set(6, r.Copies), a.set(9, r.PrintToFile),
                    a.set(10, r.Collate);
                return chosen;
              }),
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
          Long* margins[] = {&r.LeftMargin, &r.MinLeftMargin, &r.RightMargin,  &r.MinRightMargin,
                             &r.TopMargin,  &r.MinTopMargin,  &r.BottomMargin, &r.MinBottomMargin};
          for (std::size_t i = 0; i < 8; ++i) take(a, 5 + i, *margins[i]);
          takeEnum(a, 13, r.PaperSize), takeEnum(a, 14, r.Orientation);
          takeEnum(a, 15, r.PrintQuality), takeEnum(a, 16, r.Units);
          take(a, 17, r.Printer), take(a, 18, r.flags);
          const Boolean chosen = d.VBPageSetupDlg(r);
          for (std::size_t i = 0; i < 8; ++i) a.set(5 + i, *margins[i]);
          a.set(13, static_cast<Long>(r.PaperSize)), a.set(14, static_cast<Long>(r.Orientation));
          a.set(15, static_cast<Long>(r.PrintQuality));
          return chosen;
        }),
};
[[maybe_unused]] const bool kGCommonDialogListed =
    listMembers<GCommonDialog>(u"GCommonDialog", kDialogMembers);

}  // namespace

Variant GCommonDialog::invoke(StringView name, InvokeKind kind, std::span<Variant> args) {
  return invokeByTable<GCommonDialog>(*this, kDialogMembers, name, kind, args);
}

}  // namespace ra_riz
