/// @file
/// GCommonDialog: one call per standard dialog (open, save, file title, colour, font,
/// print, page setup), with the dialog's options in an argument record whose fields
/// are written back as the dialog answers. The dialogs come from the platform's
/// common-dialog service; without a desktop every dialog answers "cancelled".
#pragma once

#include <array>
#include <memory>
#include "ra_riz/model/export.h"
#include "ra_riz/model/live_objects.h"

#include "ra_riz/model/dispatch.h"
#include "ra_riz/services/common_dialogs.h"

namespace ra_riz {

/// The unit of the page-setup margins.
enum EPageSetupUnits : Long { epsuInches = 0, epsuMillimeters = 1 };
/// What to print: every page, a page range, or the selection.
enum EPrintRange : Long { eprAll = 0, eprPageNumbers = 1, eprSelection = 2 };
/// The base number of errors of the class's own; no member raises one at present.
enum EErrorCommonDialog : Long { eeBaseCommonDialog = 13450 };

/// Arguments of VBGetOpenFileName, with their defaults; written back as stated.
struct RA_RIZ_API OpenFileArgs {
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
struct RA_RIZ_API SaveFileArgs {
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
struct RA_RIZ_API ChooseColorArgs {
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
struct RA_RIZ_API ChooseFontArgs {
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
struct RA_RIZ_API PrintDlgArgs {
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
struct RA_RIZ_API PageSetupArgs {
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
class RA_RIZ_API GCommonDialog : public Dispatch {
 public:
  /// A new object; the custom colours are read from the system on first use.
  /// @return the object
  static std::shared_ptr<GCommonDialog> create() { return makeCounted<GCommonDialog>(); }

  /// Does nothing: the class never forwards dialog notifications.
  /// @param hDlg the dialog's window
  /// @param msg the notification
  /// @param wParam, lParam its arguments
  /// @return Empty
  Variant DialogHook(Long hDlg, Long msg, Long wParam, Long lParam);
  /// What the last dialog returned: 1 chosen, 0 cancelled, any other value failed.
  /// The page-setup dialog leaves 0; VBGetFileTitle leaves it alone.
  /// @return the value
  Long APIReturn() const { return apiReturn_; }
  /// The extended error code of the last failed dialog; 0 from the start of each
  /// file, font, print and page-setup dialog. The colour dialog sets it on failure
  /// but never clears it.
  /// @return the code, or 0
  Long ExtendedError() const { return extendedError_; }

  /// True when a file was chosen. Cancelled: names and Filter empty, flags 0,
  /// FilterIndex -1. A Filename or FileTitle beyond 260 characters raises error 5.
  /// @param[in,out] args the options, written back as OpenFileArgs says
  /// @return true when a file was chosen
  /// @throws Error 5 (err::kInvalidProcedureCall) for a Filename or FileTitle beyond 260
  /// characters
  Boolean VBGetOpenFileName(OpenFileArgs& args);
  /// As the open dialog; a cancelled save gives FilterIndex 0.
  /// @param[in,out] args the options, written back as SaveFileArgs says
  /// @return true when a file was chosen
  /// @throws Error 5 (err::kInvalidProcedureCall) for a Filename or FileTitle beyond 260
  /// characters
  Boolean VBGetSaveFileName(SaveFileArgs& args);
  /// The display title of a file, or the empty text.
  /// @param sFile the file's path
  /// @return the title
  String VBGetFileTitle(const String& sFile);
  /// Cancelled: Color -1. The custom colour slots keep the user's changes.
  /// @param[in,out] args the options; Color is written back
  /// @return true when a colour was chosen
  Boolean VBChooseColor(ChooseColorArgs& args);
  /// Slot i (0 to 15), -1 outside; slots start as the system colours 0 to 15. A
  /// write outside 0 to 15 does nothing.
  /// @param i the slot, 0 to 15
  /// @return the colour, 0x00BBGGRR, or -1
  ///@{
  Long CustomColor(Integer i);
  /// Writes slot i; outside 0 to 15 nothing happens.
  /// @param i the slot, 0 to 15
  /// @param iValue the colour, 0x00BBGGRR
  void CustomColor(Integer i, Long iValue);
  ///@}
  /// Error 91 without a font object.
  /// @param[in,out] args the options, written back as ChooseFontArgs says
  /// @return true when a font was chosen
  /// @throws Error 91 (err::kObjectNotSet) when CurFont is no object, and what the font
  /// object raises when read or written by name
  Boolean VBChooseFont(ChooseFontArgs& args);
  /// True when the user chose to print; the choices then go to args and its Printer.
  /// Cancelled or failed: args unchanged.
  /// @param[in,out] args the options, written back as PrintDlgArgs says
  /// @return true when the user chose to print
  /// @throws Error as the Printer object raises it when its settings are written
  Boolean VBPrintDlg(PrintDlgArgs& args);
  /// Margins in whole inches or millimetres (Units); APIReturn stays 0.
  /// @param[in,out] args the options, written back as PageSetupArgs says
  /// @return true when the user chose
  /// @throws Error 6 (err::kOverflow) when a margin does not fit a Long once converted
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
