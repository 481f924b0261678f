/*
 * Implements GCommonDialog's dialogs by turning each argument record into a request for the
 * platform's common-dialog service and writing the reply back into the record. The open and save
 * calls share one template that packs NUL-padded name buffers and a NUL-separated filter list,
 * then unpacks the answer. The colour, font, print and page-setup dialogs build their own
 * requests. Each dialog stores the reply's return value in apiReturn_, and on a non-zero failure
 * its extended error in extendedError_. The 16 custom colours are read from the system on first
 * use and then kept on the object.
 */
#include "ra_riz/dialogs/common_dialog.h"

#include <cmath>
#include <cstdint>

#include "ra_riz/model/error.h"
#include "ra_riz/services/services.h"

namespace ra_riz {
namespace {

// The capacity in characters of the file-name and file-title buffers, and the size allowed for
// VBGetFileTitle's answer.
constexpr Long kBufferSize = 260;

// Name buffers are the text NUL-padded to 260 characters.
String buffer(const String& text) {
  // Text longer than the buffer is rejected, not cut: 261 characters raise error 5, while 10
  // characters give a 260-character buffer ending in 250 NULs.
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
  // Separators are replaced in place, so each piece keeps its position. The default "All (*.*)|
  // *.*" becomes the description, a NUL, then the pattern, and the two appended NULs close the
  // list.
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
  // Scanning one position past the end flushes the last piece, so N separators give N+1 parts,
  // including empty ones between doubled separators.
  for (std::size_t i = 0; i <= filter.size(); ++i) {
    if (i == filter.size() || filter[i] == u'|' || filter[i] == u':') {
      parts.push_back(filter.substr(start, i - start));
      start = i + 1;
    }
  }
  if (index < 1) return {};
  // Entry k starts at part 2(k-1). With the parts "All (*.*)" and " *.*", index 1 gives first 0
  // and returns both, joined by a NUL. Index 2 gives first 2, which is past the list, so it
  // returns empty.
  const auto first = static_cast<std::size_t>(index - 1) * 2;
  if (first >= parts.size()) return {};
  return parts[first] + String(1, u'\0') + (first + 1 < parts.size() ? parts[first + 1] : String());
}

// The records use -1 for no owner window, and the request takes 0 for that.
Long ownerWindow(Long owner) { return owner == -1 ? 0 : owner; }

// Long arithmetic of the platform: a product beyond Long is error 6, not a wrap.
Long timesChecked(Long value, Long factor) {
  // The product is computed in 64 bits so its true value can be checked. 5 inches times 1000 is
  // 5000. 3,000,000 times 1000 is 3,000,000,000, which is past the 32-bit range and raises error
  // 6.
  const long long product = static_cast<long long>(value) * factor;
  if (product < INT32_MIN || product > INT32_MAX) throw Error(err::kOverflow);
  return static_cast<Long>(product);
}

// Keeps the low 16 bits, so a page number of -1 is sent as 65535.
Long lowWord(Long value) { return value & 0xFFFF; }
// Reads the low 16 bits as signed, which reverses lowWord for -32768 to 32767: 65535 comes back as
// -1.
Long signedWord(Long value) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(value)); }

void setPrinter(const Object& printer, const DeviceMode& mode) {
  // When no printer object is set, nothing is pushed; the choices still reach the caller through
  // the argument record.
  if (!printer) return;
  const std::pair<const char16_t*, Long> values[] = {{u"Copies", mode.copies},
                                                     {u"Orientation", mode.orientation},
                                                     {u"PaperSize", mode.paperSize},
                                                     {u"PrintQuality", mode.printQuality}};
  // Each setting is written on its own, so one that is refused does not stop the rest.
  for (const auto& [name, value] : values) {
    try {
      printer->let(name, value);
    } catch (const Error&) {
      // A printer that refuses a setting keeps its own; the dialog's answer stands.
    }
  }
}

// Args is OpenFileArgs or SaveFileArgs, whose shared fields are read and written here. The result
// is true only for a reply value of 1, and the caller's counters are updated through the two
// references.
template <typename Args>
Boolean fileDialog(Args& a, bool save, Long requestFlags, Long& apiReturn, Long& extendedError) {
  FileDialogRequest request;
  request.save = save;
  request.owner = ownerWindow(a.Owner);
  request.flags = requestFlags;
  request.filter = filterList(a.Filter);
  request.filterIndex = a.FilterIndex;
  // Both buffers are built before the service call, so an over-long Filename or FileTitle throws
  // while the record is still unchanged.
  request.fileBuffer = buffer(a.Filename);
  request.titleBuffer = buffer(a.FileTitle);
  request.initialDir = a.InitDir;
  request.title = a.DlgTitle;
  request.defaultExt = a.DefaultExt;
  const FileDialogReply reply = platform::commonDialogs()->fileDialog(request);
  apiReturn = reply.returnValue;
  // The returned buffers are padded, so each one is cut at its first NUL.
  if (reply.returnValue == 1) {
    a.Filename = upToNul(reply.fileBuffer);
    a.FileTitle = upToNul(reply.titleBuffer);
    a.flags = reply.flags;
    a.FilterIndex = reply.filterIndex;
    // Filter is rebuilt from the caller's original list into just the chosen pair, so a later call
    // reusing this record offers only that pair.
    a.Filter = chosenPair(a.Filter, reply.filterIndex);
    return true;
  }
  // Cancel and failure look the same in the record: names, filter and flags are cleared, and
  // FilterIndex becomes -1 for open or 0 for save.
  a.Filename.clear();
  a.FileTitle.clear();
  a.Filter.clear();
  a.flags = 0;
  a.FilterIndex = save ? 0 : -1;
  // A reply of 0 means cancel, and the extended error keeps the value its caller reset.
  if (reply.returnValue != 0) extendedError = reply.extendedError;
  return false;
}

}  // namespace

Variant GCommonDialog::DialogHook(Long, Long, Long, Long) { return {}; }

Boolean GCommonDialog::VBGetOpenFileName(OpenFileArgs& args) {
  // Both counters start at 0 so that a previous dialog's values never show in this one's result.
  apiReturn_ = 0;
  extendedError_ = 0;
  // The boolean options become their OFN_ bits and are combined with the caller's extra flags. The
  // hook and template bits are stripped from those flags, so neither is ever requested.
  Long flags = (args.FileMustExist ? OFN_FILEMUSTEXIST : 0) |
               (args.MultiSelect ? OFN_ALLOWMULTISELECT : 0) |
               (args.HideReadOnly ? OFN_HIDEREADONLY : 0) | (args.ReadOnly ? OFN_READONLY : 0) |
               (args.flags & ~(OFN_ENABLEHOOK | OFN_ENABLETEMPLATE));
  const bool chosen = fileDialog(args, false, flags, apiReturn_, extendedError_);
  // args.flags now holds the reply's flags, so ReadOnly follows the user's tick; it is never
  // turned back off here.
  if (chosen && (args.flags & OFN_READONLY) != 0) args.ReadOnly = true;
  return chosen;
}

Boolean GCommonDialog::VBGetSaveFileName(SaveFileArgs& args) {
  apiReturn_ = 0;
  extendedError_ = 0;
  // The save dialog always hides the read-only box; only OverWritePrompt and the caller's flags
  // vary.
  const Long flags = (args.OverWritePrompt ? OFN_OVERWRITEPROMPT : 0) | OFN_HIDEREADONLY |
                     (args.flags & ~(OFN_ENABLEHOOK | OFN_ENABLETEMPLATE));
  return fileDialog(args, true, flags, apiReturn_, extendedError_);
}

String GCommonDialog::VBGetFileTitle(const String& sFile) {
  String title;
  // Any non-zero status gives the empty text, and apiReturn_ and extendedError_ are left
  // untouched.
  if (platform::commonDialogs()->fileTitle(sFile, title, kBufferSize) != 0) return {};
  return upToNul(title);
}

void GCommonDialog::fillCustomColors() {
  // This runs once per object: the first reader, writer or colour dialog copies system colours 0
  // to 15, and later calls keep whatever has been stored since.
  if (customColorsReady_) return;
  const auto dialogs = platform::commonDialogs();
  for (Long i = 0; i < 16; ++i) customColors_[i] = dialogs->sysColor(i);
  customColorsReady_ = true;
}

Long GCommonDialog::CustomColor(Integer i) {
  fillCustomColors();
  // An index outside 0 to 15 reads as -1 and never touches the array.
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
  // CC_RGBINIT makes args.Color the colour selected at first; AnyColor false asks for solid
  // colours only.
  request.flags = (args.AnyColor ? CC_ANYCOLOR : CC_SOLIDCOLOR) | CC_RGBINIT |
                  (args.FullOpen ? CC_FULLOPEN : 0) |
                  (args.DisableFullOpen ? CC_PREVENTFULLOPEN : 0);
  request.color = args.Color;
  request.customColors = customColors_;
  const ColorDialogReply reply = platform::commonDialogs()->colorDialog(request);
  apiReturn_ = reply.returnValue;
  // The slots are taken from the reply whatever the outcome, so edits made in a cancelled dialog
  // are kept too.
  customColors_ = reply.customColors;
  if (reply.returnValue == 1) {
    args.Color = reply.color;
    return true;
  }
  // A cancel or failure sets Color to -1, which differs from every 0x00BBGGRR value.
  args.Color = -1;
  if (reply.returnValue != 0) extendedError_ = reply.extendedError;
  return false;
}

Boolean GCommonDialog::VBChooseFont(ChooseFontArgs& args) {
  apiReturn_ = 0;
  extendedError_ = 0;
  const auto dialogs = platform::commonDialogs();
  // An explicit device context forces printer fonts. A PrinterDC of -1 becomes 0, or the default
  // printer's context when the caller's flags already ask for printer fonts.
  if (args.PrinterDC != -1) {
    args.flags |= CF_PRINTERFONTS;
  } else {
    args.PrinterDC = 0;
    if ((args.flags & CF_PRINTERFONTS) != 0) args.PrinterDC = dialogs->defaultPrinterDC();
  }
  // Screen fonts are used whenever printer fonts are not asked for. These flag edits change args
  // directly, so they are written back even if the dialog is cancelled.
  if ((args.flags & CF_PRINTERFONTS) == 0) args.flags |= CF_SCREENFONTS;
  if (args.Color != 0) args.flags |= CF_EFFECTS;
  if (args.MinSize != 0 || args.MaxSize != 0) args.flags |= CF_LIMITSIZE;
  args.flags &= ~(CF_ENABLEHOOK | CF_ENABLETEMPLATE | CF_APPLY);
  args.flags |= CF_INITTOLOGFONTSTRUCT;

  const Object& font = args.CurFont;
  // A font object is required: an unset one raises error 91 before any dialog appears.
  if (!font) throw Error(err::kObjectNotSet, u"GCommonDialog");
  const Double size = font->get(u"Size").toDouble();
  FontDialogRequest request;
  request.owner = ownerWindow(args.Owner);
  request.printerDC = args.PrinterDC;
  request.flags = args.flags;
  // Points become pixels through twips (20 per point) and the screen's twips per pixel, and the
  // result is sent negative. For example, 12 pt at 15 twips per pixel gives -(240 / 15) = -16.
  request.font.height = roundToLong(-(size * 20 / platform::screen()->twipsPerPixelY()));
  request.font.weight = font->get(u"Weight").toLong();
  request.font.italic = font->get(u"Italic").toBoolean() ? 1 : 0;
  request.font.underline = font->get(u"Underline").toBoolean() ? 1 : 0;
  request.font.strikeOut = font->get(u"Strikethrough").toBoolean() ? 1 : 0;
  // The face name is cut to 32 characters before it is sent.
  request.font.faceName = font->get(u"Name").toText().substr(0, 32);
  // The point size is sent in tenths: 12 pt becomes 120.
  request.pointSize = roundToLong(size * 10);
  request.color = args.Color;
  request.minSize = args.MinSize;
  request.maxSize = args.MaxSize;

  const FontDialogReply reply = dialogs->fontDialog(request);
  apiReturn_ = reply.returnValue;
  if (reply.returnValue == 1) {
    args.flags = reply.flags;
    args.Color = reply.color;
    // The font's properties are written only after a choice. Bold comes from the reply's font
    // type, and the weight is written separately. Size is the tenths divided back, so 115 becomes
    // 11.5.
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
  // PD_RETURNDC asks for a device context. The print-to-file box is hidden unless ShowPrintToFile
  // is set.
  request.flags =
      PD_RETURNDC | PD_USEDEVMODECOPIES | (args.DisablePageNumbers ? PD_NOPAGENUMS : 0) |
      (args.DisableSelection ? PD_NOSELECTION : 0) | (args.PrintToFile ? PD_PRINTTOFILE : 0) |
      (args.ShowPrintToFile ? 0 : PD_HIDEPRINTTOFILE) |
      (args.DisablePrintToFile ? PD_DISABLEPRINTTOFILE : 0) |
      (args.PreventWarning ? PD_NOWARNING : 0) | (args.Collate ? PD_COLLATE : 0);
  // eprAll adds no bit; each of the other two ranges adds its own.
  if (args.PrintRange == eprPageNumbers) request.flags |= PD_PAGENUMS;
  if (args.PrintRange == eprSelection) request.flags |= PD_SELECTION;
  request.owner = args.Owner;
  // The request holds pages as 16-bit values: the default ToPage of -1 is sent as 65535, and the
  // allowed range is 1 to 65535.
  request.fromPage = lowWord(args.FromPage);
  request.toPage = lowWord(args.ToPage);
  request.minPage = 1;
  request.maxPage = 0xFFFF;

  const PrintDialogReply reply = platform::commonDialogs()->printDialog(request);
  apiReturn_ = reply.returnValue;
  if (reply.returnValue == 1) {
    args.hdc = reply.hdc;
    // When both bits are set, page numbers take precedence over selection; when neither is set,
    // all pages are printed.
    args.PrintRange = (reply.flags & PD_PAGENUMS) != 0    ? eprPageNumbers
                      : (reply.flags & PD_SELECTION) != 0 ? eprSelection
                                                          : eprAll;
    // The pages are read back as signed, so 65535 returns as -1 and the default values survive the
    // round trip.
    args.FromPage = signedWord(reply.fromPage);
    args.ToPage = signedWord(reply.toPage);
    args.PrintToFile = (reply.flags & PD_PRINTTOFILE) != 0;
    args.Copies = static_cast<Integer>(reply.deviceMode.copies);
    // Collate is true only when the device-mode value is exactly 1.
    args.Collate = reply.deviceMode.collate == 1;
    // The printer object is updated last, after every field of args has been written.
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
  // Inches are sent as thousandths and millimetres as hundredths, so factor is 1000 or 100.
  Long factor = 1000;
  if (args.Units == epsuInches) {
    request.flags |= PSD_INTHOUSANDTHSOFINCHES;
  } else {
    request.flags |= PSD_INHUNDREDTHSOFMILLIMETERS;
    factor = 100;
  }
  request.owner = args.Owner;
  // Both arrays follow the order left, top, right, bottom of the request's slots, and they serve
  // both to send the values and to write them back.
  Long* margins[4] = {&args.LeftMargin, &args.TopMargin, &args.RightMargin, &args.BottomMargin};
  Long* minimums[4] = {&args.MinLeftMargin, &args.MinTopMargin, &args.MinRightMargin,
                       &args.MinBottomMargin};
  for (int i = 0; i < 4; ++i) {
    // All eight values are converted before the dialog, so one overflow raises error 6 with no
    // dialog shown and args unchanged.
    request.margins[i] = timesChecked(*margins[i], factor);
    request.minMargins[i] = timesChecked(*minimums[i], factor);
  }
  const PageSetupReply reply = platform::commonDialogs()->pageSetupDialog(request);
  // Only a zero reply stops here. This dialog never sets apiReturn_ or extendedError_, so both
  // stay 0.
  if (reply.returnValue == 0) return false;
  // Each value is divided by the factor and rounded to whole units: 2540 hundredths of a
  // millimetre is 25.4, stored as 25.
  for (int i = 0; i < 4; ++i) {
    *margins[i] = roundToLong(static_cast<Double>(reply.margins[i]) / factor);
    *minimums[i] = roundToLong(static_cast<Double>(reply.minMargins[i]) / factor);
  }
  // The device-mode numbers are stored in the enums as they arrive.
  args.PaperSize = static_cast<EPaperSize>(reply.deviceMode.paperSize);
  args.Orientation = static_cast<EOrientation>(reply.deviceMode.orientation);
  args.PrintQuality = static_cast<EPrintQuality>(reply.deviceMode.printQuality);
  setPrinter(args.Printer, reply.deviceMode);
  return true;
}

}  // namespace ra_riz
