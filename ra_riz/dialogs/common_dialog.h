/// @file
/// GCommonDialog: one call per standard dialog (open, save, file title, colour, font,
/// print, page setup), with the dialog's options in an argument record whose fields
/// are written back as the dialog answers. The dialogs come from the platform's
/// common-dialog service; without a desktop every dialog answers "cancelled".
#pragma once

#include <array>
#include <memory>
#include "ra_riz/model/live_objects.h"

#include "ra_riz/model/dispatch.h"
#include "ra_riz/services/common_dialogs.h"

namespace ra_riz {

/// Flags of the file dialogs, as the desktop's file-dialog functions number them.
enum EOpenFile : Long {
  OFN_READONLY = 0x1,
  OFN_OVERWRITEPROMPT = 0x2,
  OFN_HIDEREADONLY = 0x4,
  OFN_NOCHANGEDIR = 0x8,
  OFN_SHOWHELP = 0x10,
  OFN_ENABLEHOOK = 0x20,
  OFN_ENABLETEMPLATE = 0x40,
  OFN_ENABLETEMPLATEHANDLE = 0x80,
  OFN_NOVALIDATE = 0x100,
  OFN_ALLOWMULTISELECT = 0x200,
  OFN_EXTENSIONDIFFERENT = 0x400,
  OFN_PATHMUSTEXIST = 0x800,
  OFN_FILEMUSTEXIST = 0x1000,
  OFN_CREATEPROMPT = 0x2000,
  OFN_SHAREAWARE = 0x4000,
  OFN_NOREADONLYRETURN = 0x8000,
  OFN_NOTESTFILECREATE = 0x10000,
  OFN_NONETWORKBUTTON = 0x20000,
  OFN_NOLONGNAMES = 0x40000,
  OFN_EXPLORER = 0x80000,
  OFN_NODEREFERENCELINKS = 0x100000,
  OFN_LONGNAMES = 0x200000,
};

/// Flags of the colour dialog.
enum EChooseColor : Long {
  CC_RGBINIT = 0x1,
  CC_FULLOPEN = 0x2,
  CC_PREVENTFULLOPEN = 0x4,
  CC_ColorShowHelp = 0x8,
  CC_ENABLEHOOK = 0x10,
  CC_ENABLETEMPLATE = 0x20,
  CC_ENABLETEMPLATEHANDLE = 0x40,
  CC_SOLIDCOLOR = 0x80,
  CC_ANYCOLOR = 0x100,
};

/// Flags of the font dialog.
enum EChooseFont : Long {
  CF_SCREENFONTS = 0x1,
  CF_PRINTERFONTS = 0x2,
  CF_BOTH = 0x3,
  CF_FontShowHelp = 0x4,
  CF_ENABLEHOOK = 0x8,
  CF_ENABLETEMPLATE = 0x10,
  CF_ENABLETEMPLATEHANDLE = 0x20,
  CF_INITTOLOGFONTSTRUCT = 0x40,
  CF_USESTYLE = 0x80,
  CF_EFFECTS = 0x100,
  CF_APPLY = 0x200,
  CF_ANSIONLY = 0x400,
  CF_NOVECTORFONTS = 0x800,
  CF_NoOemFonts = 0x800,
  CF_NOSIMULATIONS = 0x1000,
  CF_LIMITSIZE = 0x2000,
  CF_FIXEDPITCHONLY = 0x4000,
  CF_WYSIWYG = 0x8000,
  CF_FORCEFONTEXIST = 0x10000,
  CF_SCALABLEONLY = 0x20000,
  CF_TTONLY = 0x40000,
  CF_NOFACESEL = 0x80000,
  CF_NOSTYLESEL = 0x100000,
  CF_NOSIZESEL = 0x200000,
  CF_SELECTSCRIPT = 0x400000,
  CF_NOSCRIPTSEL = 0x800000,
  CF_NOVERTFONTS = 0x1000000,
  CF_FontNotSupported = 568,
};

/// The font type in the font dialog's answer; BOLD_FONTTYPE decides the font's Bold.
enum EFontType : Long {
  SIMULATED_FONTTYPE = 0x8000,
  PRINTER_FONTTYPE = 0x4000,
  SCREEN_FONTTYPE = 0x2000,
  BOLD_FONTTYPE = 0x100,
  ITALIC_FONTTYPE = 0x200,
  REGULAR_FONTTYPE = 0x400,
};

/// Flags of the print dialog.
enum EPrintDialog : Long {
  PD_ALLPAGES = 0x0,
  PD_SELECTION = 0x1,
  PD_PAGENUMS = 0x2,
  PD_NOSELECTION = 0x4,
  PD_NOPAGENUMS = 0x8,
  PD_COLLATE = 0x10,
  PD_PRINTTOFILE = 0x20,
  PD_PRINTSETUP = 0x40,
  PD_NOWARNING = 0x80,
  PD_RETURNDC = 0x100,
  PD_RETURNIC = 0x200,
  PD_RETURNDEFAULT = 0x400,
  PD_SHOWHELP = 0x800,
  PD_ENABLEPRINTHOOK = 0x1000,
  PD_ENABLESETUPHOOK = 0x2000,
  PD_ENABLEPRINTTEMPLATE = 0x4000,
  PD_ENABLESETUPTEMPLATE = 0x8000,
  PD_ENABLEPRINTTEMPLATEHANDLE = 0x10000,
  PD_ENABLESETUPTEMPLATEHANDLE = 0x20000,
  PD_USEDEVMODECOPIES = 0x40000,
  PD_USEDEVMODECOPIESANDCOLLATE = 0x40000,
  PD_DISABLEPRINTTOFILE = 0x80000,
  PD_HIDEPRINTTOFILE = 0x100000,
  PD_NONETWORKBUTTON = 0x200000,
};

/// Flags of the page-setup dialog.
enum EPageSetup : Long {
  PSD_DEFAULTMINMARGINS = 0x0,
  PSD_INWININIINTLMEASURE = 0x0,
  PSD_MINMARGINS = 0x1,
  PSD_MARGINS = 0x2,
  PSD_INTHOUSANDTHSOFINCHES = 0x4,
  PSD_INHUNDREDTHSOFMILLIMETERS = 0x8,
  PSD_DISABLEMARGINS = 0x10,
  PSD_DISABLEPRINTER = 0x20,
  PSD_NOWARNING = 0x80,
  PSD_DISABLEORIENTATION = 0x100,
  PSD_RETURNDEFAULT = 0x400,
  PSD_DISABLEPAPER = 0x200,
  PSD_SHOWHELP = 0x800,
  PSD_ENABLEPAGESETUPHOOK = 0x2000,
  PSD_ENABLEPAGESETUPTEMPLATE = 0x8000,
  PSD_ENABLEPAGESETUPTEMPLATEHANDLE = 0x20000,
  PSD_ENABLEPAGEPAINTHOOK = 0x40000,
  PSD_DISABLEPAGEPAINTING = 0x80000,
};

/// Extended error codes of the dialogs, as ExtendedError gives them.
enum EDialogError : Long {
  CDERR_DIALOGFAILURE = 0xFFFF,
  CDERR_GENERALCODES = 0x0,
  CDERR_STRUCTSIZE = 0x1,
  CDERR_INITIALIZATION = 0x2,
  CDERR_NOTEMPLATE = 0x3,
  CDERR_NOHINSTANCE = 0x4,
  CDERR_LOADSTRFAILURE = 0x5,
  CDERR_FINDRESFAILURE = 0x6,
  CDERR_LOADRESFAILURE = 0x7,
  CDERR_LOCKRESFAILURE = 0x8,
  CDERR_MEMALLOCFAILURE = 0x9,
  CDERR_MEMLOCKFAILURE = 0xA,
  CDERR_NOHOOK = 0xB,
  CDERR_REGISTERMSGFAIL = 0xC,
  PDERR_PRINTERCODES = 0x1000,
  PDERR_SETUPFAILURE = 0x1001,
  PDERR_PARSEFAILURE = 0x1002,
  PDERR_RETDEFFAILURE = 0x1003,
  PDERR_LOADDRVFAILURE = 0x1004,
  PDERR_GETDEVMODEFAIL = 0x1005,
  PDERR_INITFAILURE = 0x1006,
  PDERR_NODEVICES = 0x1007,
  PDERR_NODEFAULTPRN = 0x1008,
  PDERR_DNDMMISMATCH = 0x1009,
  PDERR_CREATEICFAILURE = 0x100A,
  PDERR_PRINTERNOTFOUND = 0x100B,
  PDERR_DEFAULTDIFFERENT = 0x100C,
  CFERR_CHOOSEFONTCODES = 0x2000,
  CFERR_NOFONTS = 0x2001,
  CFERR_MAXLESSTHANMIN = 0x2002,
  FNERR_FILENAMECODES = 0x3000,
  FNERR_SUBCLASSFAILURE = 0x3001,
  FNERR_INVALIDFILENAME = 0x3002,
  FNERR_BUFFERTOOSMALL = 0x3003,
  CCERR_CHOOSECOLORCODES = 0x5000,
};

/// Paper sizes, as a printer's PaperSize numbers them; epsUser for any other size.
enum EPaperSize : Long {
  epsLetter = 1,
  epsLetterSmall,
  epsTabloid,
  epsLedger,
  epsLegal,
  epsStatement,
  epsExecutive,
  epsA3,
  epsA4,
  epsA4Small,
  epsA5,
  epsB4,
  epsB5,
  epsFolio,
  epsQuarto,
  eps10x14,
  eps11x17,
  epsNote,
  epsEnv9,
  epsEnv10,
  epsEnv11,
  epsEnv12,
  epsEnv14,
  epsCSheet,
  epsDSheet,
  epsESheet,
  epsEnvDL,
  epsEnvC3,
  epsEnvC4,
  epsEnvC5,
  epsEnvC6,
  epsEnvC65,
  epsEnvB4,
  epsEnvB5,
  epsEnvB6,
  epsEnvItaly,
  epsenvmonarch,
  epsEnvPersonal,
  epsFanfoldUS,
  epsFanfoldStdGerman,
  epsFanfoldLglGerman,
  epsUser = 256,
};

/// Print qualities by name; a printer may also answer a positive number, its dots
/// per inch.
enum EPrintQuality : Long { epqDraft = -1, epqLow = -2, epqMedium = -3, epqHigh = -4 };
/// Page orientation, as a printer's Orientation numbers it.
enum EOrientation : Long { eoPortrait = 1, eoLandscape = 2 };
/// The unit of the page-setup margins.
enum EPageSetupUnits : Long { epsuInches = 0, epsuMillimeters = 1 };
/// What to print: every page, a page range, or the selection.
enum EPrintRange : Long { eprAll = 0, eprPageNumbers = 1, eprSelection = 2 };
/// The base number of errors of the class's own; no member raises one at present.
enum EErrorCommonDialog : Long { eeBaseCommonDialog = 13450 };

/// Arguments of VBGetOpenFileName, with their defaults; written back as stated.
struct OpenFileArgs {
  /// In: the name shown first. Out: the chosen name, the answer up to its first NUL;
  /// empty when cancelled. More than 260 characters raise error 5.
  String Filename;
  /// In: the title shown first. Out: the chosen file's title; empty when cancelled.
  /// More than 260 characters raise error 5.
  String FileTitle;
  Boolean FileMustExist = true;  ///< only an existing file may be chosen
  Boolean MultiSelect = false;   ///< several files may be chosen
  /// In: the read-only box starts ticked. Out: set when the answer's flags have
  /// OFN_READONLY; never cleared.
  Boolean ReadOnly = false;
  Boolean HideReadOnly = false;  ///< hides the read-only box
  /// Descriptions and patterns in turn, separated by "|" or ":". Out: the chosen
  /// pair, description NUL pattern; empty when cancelled or past the list.
  String Filter = u"All (*.*)| *.*";
  /// In: the filter selected first, from 1. Out: the chosen one; -1 when cancelled.
  Long FilterIndex = 1;
  String InitDir;     ///< the folder shown first; empty: the dialog's choice
  String DlgTitle;    ///< the window title; empty: the dialog's own
  String DefaultExt;  ///< the extension given to a name typed without one
  Long Owner = -1;    ///< -1: no owner window
  /// In: further OFN_ flags; OFN_ENABLEHOOK and OFN_ENABLETEMPLATE are dropped.
  /// Out: the flags of the answer; 0 when cancelled.
  Long flags = 0;
};

/// Arguments of VBGetSaveFileName, with their defaults; written back as stated.
/// OFN_HIDEREADONLY is always asked for.
struct SaveFileArgs {
  /// In: the name shown first. Out: the chosen name, the answer up to its first NUL;
  /// empty when cancelled. More than 260 characters raise error 5.
  String Filename;
  /// In: the title shown first. Out: the chosen file's title; empty when cancelled.
  /// More than 260 characters raise error 5.
  String FileTitle;
  Boolean OverWritePrompt = true;  ///< asks before an existing file is replaced
  /// Descriptions and patterns in turn, separated by "|" or ":". Out: the chosen
  /// pair, description NUL pattern; empty when cancelled or past the list.
  String Filter = u"All (*.*)| *.*";
  /// In: the filter selected first, from 1. Out: the chosen one; 0 when cancelled.
  Long FilterIndex = 1;
  String InitDir;     ///< the folder shown first; empty: the dialog's choice
  String DlgTitle;    ///< the window title; empty: the dialog's own
  String DefaultExt;  ///< the extension given to a name typed without one
  Long Owner = -1;    ///< -1: no owner window
  /// In: further OFN_ flags; OFN_ENABLEHOOK and OFN_ENABLETEMPLATE are dropped.
  /// Out: the flags of the answer; 0 when cancelled.
  Long flags = 0;
};

/// Arguments of VBChooseColor, with their defaults.
struct ChooseColorArgs {
  /// In: the colour selected first, 0x00BBGGRR. Out: the chosen colour; -1 when
  /// cancelled or failed.
  Long Color = 0;
  Boolean AnyColor = true;          ///< any colour; false: solid colours only
  Boolean FullOpen = false;         ///< opens with the custom-colour part shown
  Boolean DisableFullOpen = false;  ///< disables the button that shows that part
  Long Owner = -1;                  ///< -1: no owner window
  Long flags = 0;                   ///< accepted, not used
};

/// CurFont is the host's font object (Name, Size, Bold, Italic, Underline,
/// Strikethrough, Weight by name).
struct ChooseFontArgs {
  Object CurFont;  ///< read before the dialog; written only after a choice
  /// A printer device context whose fonts are offered; -1: the default printer's
  /// when flags ask for printer fonts, else 0. Written back as used.
  Long PrinterDC = -1;
  Long Owner = -1;  ///< -1: no owner window
  /// In: the text colour, 0x00BBGGRR; not 0 adds the effects part (CF_EFFECTS).
  /// Out: the chosen colour, after a choice.
  Long Color = 0;
  /// The smallest and largest point size offered; either not 0 limits the sizes
  /// (CF_LIMITSIZE).
  ///@{
  Long MinSize = 0;
  Long MaxSize = 0;
  ///@}
  /// In: CF_ flags; CF_ENABLEHOOK, CF_ENABLETEMPLATE and CF_APPLY are dropped. Out:
  /// the flags sent, and after a choice the flags of the answer.
  Long flags = 0;
};

/// Arguments of VBPrintDlg, with their defaults; the outputs are written only
/// after a choice.
struct PrintDlgArgs {
  Long hdc = 0;                        ///< out: the device context of the chosen printer
  EPrintRange PrintRange = eprAll;     ///< in: the range selected first; out: the chosen one
  Boolean DisablePageNumbers = false;  ///< disables the page-range choice
  /// In: the page range shown, as 16-bit numbers (-1 is 0xFFFF). Out: the chosen
  /// range, read as signed 16-bit numbers.
  ///@{
  Long FromPage = 1;
  Long ToPage = -1;
  ///@}
  Boolean DisableSelection = false;   ///< disables the selection choice
  Integer Copies = 0;                 ///< out: the number of copies; not read
  Boolean ShowPrintToFile = false;    ///< shows the print-to-file box (hidden by default)
  Boolean DisablePrintToFile = true;  ///< disables the print-to-file box
  Boolean PrintToFile = false;        ///< in: the box starts ticked; out: whether it is ticked
  Boolean Collate = false;            ///< in: collated copies; out: whether the printer collates
  Boolean PreventWarning = false;     ///< no warning when there is no default printer
  Long Owner = 0;                     ///< the owner window, passed as it is; 0: none
  Object Printer;                     ///< Copies, Orientation, PaperSize, PrintQuality set by name
  Long flags = 0;                     ///< accepted, not used
};

/// Arguments of VBPageSetupDlg, with their defaults; the outputs are written only
/// after a choice.
struct PageSetupArgs {
  Long Owner = 0;                      ///< the owner window, passed as it is; 0: none
  Boolean DisableMargins = false;      ///< disables the margin fields
  Boolean DisableOrientation = false;  ///< disables the orientation choice
  Boolean DisablePaper = false;        ///< disables the paper choice
  Boolean DisablePrinter = false;      ///< disables the printer button
  /// The margins and their minimums in whole Units. Sent as thousandths of an inch
  /// or hundredths of a millimetre (error 6, before any dialog, when that exceeds
  /// a Long); read back rounded, halves to even.
  ///@{
  Long LeftMargin = 0;
  Long MinLeftMargin = 0;
  Long RightMargin = 0;
  Long MinRightMargin = 0;
  Long TopMargin = 0;
  Long MinTopMargin = 0;
  Long BottomMargin = 0;
  Long MinBottomMargin = 0;
  ///@}
  /// Out: the printer settings chosen; not read.
  ///@{
  EPaperSize PaperSize = epsLetter;
  EOrientation Orientation = eoPortrait;
  EPrintQuality PrintQuality = epqDraft;
  ///@}
  EPageSetupUnits Units = epsuInches;  ///< the unit of the margins
  Object Printer;                      ///< Copies, Orientation, PaperSize, PrintQuality set by name
  Long flags = 0;                      ///< accepted, not used
};

/// The standard dialogs behind one object, which keeps the custom colours and what
/// the last dialog returned.
class GCommonDialog : public Dispatch {
 public:
  /// A new object; the custom colours are read from the system on first use.
  static std::shared_ptr<GCommonDialog> create() { return makeCounted<GCommonDialog>(); }

  /// Does nothing: the class never forwards dialog notifications.
  Variant DialogHook(Long hDlg, Long msg, Long wParam, Long lParam);
  /// What the last dialog returned: 1 chosen, 0 cancelled, any other value failed.
  /// The page-setup dialog leaves 0; VBGetFileTitle leaves it alone.
  Long APIReturn() const { return apiReturn_; }
  /// The extended error code of the last failed dialog; 0 from the start of each
  /// file, font, print and page-setup dialog. The colour dialog sets it on failure
  /// but never clears it.
  Long ExtendedError() const { return extendedError_; }

  /// True when a file was chosen. Cancelled: names and Filter empty, flags 0,
  /// FilterIndex -1. A Filename or FileTitle beyond 260 characters raises error 5.
  Boolean VBGetOpenFileName(OpenFileArgs& args);
  /// As the open dialog; a cancelled save gives FilterIndex 0.
  Boolean VBGetSaveFileName(SaveFileArgs& args);
  /// The display title of a file, or the empty text.
  String VBGetFileTitle(const String& sFile);
  /// Cancelled: Color -1. The custom colour slots keep the user's changes.
  Boolean VBChooseColor(ChooseColorArgs& args);
  /// Slot i (0 to 15), -1 outside; slots start as the system colours 0 to 15. A
  /// write outside 0 to 15 does nothing.
  ///@{
  Long CustomColor(Integer i);
  void CustomColor(Integer i, Long iValue);
  ///@}
  /// Error 91 without a font object.
  Boolean VBChooseFont(ChooseFontArgs& args);
  /// True when the user chose to print; the choices then go to args and its Printer.
  /// Cancelled or failed: args unchanged.
  Boolean VBPrintDlg(PrintDlgArgs& args);
  /// Margins in whole inches or millimetres (Units); APIReturn stays 0.
  Boolean VBPageSetupDlg(PageSetupArgs& args);

  String typeName() const override { return u"GCommonDialog"; }
  Variant invoke(StringView name, InvokeKind kind, std::span<Variant> args) override;

 private:
  void fillCustomColors();

  Long apiReturn_ = 0;
  Long extendedError_ = 0;
  std::array<Long, 16> customColors_{};
  bool customColorsReady_ = false;
};

}  // namespace ra_riz
