/// @file
/// The desktop's standard dialogs as request and reply records. The library fills
/// a request the way the dialog functions of the desktop expect it (flags,
/// NUL-separated filter list, fixed-size name buffers) and reads the reply the same
/// way; a backend shows a real dialog, or answers "cancelled".
///
/// Return values follow the desktop's dialog functions: 1 chosen, 0 cancelled or
/// failed; any other value carries an extended error code in the reply.
#pragma once

#include <array>
#include <cstddef>

#include "ra_riz/model/export.h"
#include "ra_riz/model/types.h"
#include "ra_riz/services/common_dialog_codes.h"

namespace ra_riz {

/// The open or save dialog's request. Flags are the OFN_ values (EOpenFile).
struct RA_RIZ_API FileDialogRequest {
  bool save = false;     ///< the save dialog; else the open dialog
  Long owner = 0;        ///< 0: no owner window
  Long flags = 0;        ///< OFN_ flags
  String filter;         ///< description NUL pattern NUL ... NUL NUL
  Long filterIndex = 1;  ///< the filter shown first, from 1
  /// The initial name, NUL-padded to its size; the size is the room for the reply's
  /// name(s).
  String fileBuffer;
  String titleBuffer;  ///< NUL-padded; its size is the room for the reply's title
  String initialDir;   ///< the folder shown first; empty: the backend's choice
  String title;        ///< the window title; empty: the dialog's own
  String defaultExt;   ///< added to a name typed without one; empty: none
};

/// The open or save dialog's reply.
struct RA_RIZ_API FileDialogReply {
  Long returnValue = 0;    ///< 1 chosen, 0 cancelled, another value failed
  Long flags = 0;          ///< the OFN_ flags as the dialog leaves them (OFN_READONLY, ...)
  Long filterIndex = 0;    ///< the filter in use at the end, from 1; 0 without filters
  String fileBuffer;       ///< the chosen name(s), NUL-terminated within the buffer
  String titleBuffer;      ///< the chosen file's name part, NUL-terminated within the buffer
  Long extendedError = 0;  ///< the code of a failure (FNERR_, CDERR_ ...); unused otherwise
};

/// The colour dialog's request. Colours are 0x00BBGGRR; flags are CC_ values
/// (EChooseColor).
struct RA_RIZ_API ColorDialogRequest {
  Long owner = 0;                       ///< 0: no owner window
  Long flags = 0;                       ///< CC_ flags
  Long color = 0;                       ///< 0x00BBGGRR
  std::array<Long, 16> customColors{};  ///< the custom colour slots shown
};

/// The colour dialog's reply.
struct RA_RIZ_API ColorDialogReply {
  Long returnValue = 0;                 ///< 1 chosen, 0 cancelled, another value failed
  Long color = 0;                       ///< the chosen colour, 0x00BBGGRR
  std::array<Long, 16> customColors{};  ///< as the user left them
  Long extendedError = 0;  ///< the code of a failure (CCERR_, CDERR_ ...); unused otherwise
};

/// A font as the desktop's logical-font record gives it.
struct RA_RIZ_API LogFont {
  Long height = 0;  ///< negative: character height in pixels
  Long weight = 0;  ///< 100-900: 400 normal, 700 bold; 0: the default
  /// 1 when the font has the style, else 0.
  ///@{
  Byte italic = 0;
  Byte underline = 0;
  Byte strikeOut = 0;
  ///@}
  String faceName;  ///< at most 31 characters of the user's code page
};

/// The font dialog's request. Flags are the CF_ values (EChooseFont).
struct RA_RIZ_API FontDialogRequest {
  Long owner = 0;      ///< 0: no owner window
  Long printerDC = 0;  ///< the printer whose fonts are listed (CF_PRINTERFONTS); else 0
  Long flags = 0;      ///< CF_ flags
  LogFont font;        ///< the font selected first
  Long pointSize = 0;  ///< tenths of a point
  Long color = 0;      ///< the text colour (0x00BBGGRR), with CF_EFFECTS
  /// The smallest and largest point size offered, with CF_LIMITSIZE.
  ///@{
  Long minSize = 0;
  Long maxSize = 0;
  ///@}
};

/// The font dialog's reply.
struct RA_RIZ_API FontDialogReply {
  Long returnValue = 0;    ///< 1 chosen, 0 cancelled, another value failed
  Long flags = 0;          ///< the CF_ flags as the dialog leaves them
  Long color = 0;          ///< the chosen text colour, 0x00BBGGRR
  LogFont font;            ///< the chosen font
  Long pointSize = 0;      ///< tenths of a point
  Long fontType = 0;       ///< BOLD_FONTTYPE, ITALIC_FONTTYPE, ...
  Long extendedError = 0;  ///< the code of a failure (CFERR_, CDERR_ ...); unused otherwise
};

/// The printer settings a print or page setup dialog leaves.
struct RA_RIZ_API DeviceMode {
  Long copies = 1;         ///< the number of copies
  Long collate = 0;        ///< 1 when the copies are collated, else 0
  Long orientation = 1;    ///< 1 portrait, 2 landscape
  Long paperSize = 9;      ///< the desktop's paper number: 1 Letter, 9 A4, 256 user-defined
  Long printQuality = -1;  ///< positive: dots per inch; -1 draft to -4 high
};

/// The print dialog's request. Flags are the PD_ values (EPrintDialog).
struct RA_RIZ_API PrintDialogRequest {
  Long owner = 0;     ///< 0: no owner window
  Long flags = 0;     ///< PD_ flags
  Long fromPage = 0;  ///< 16-bit
  Long toPage = 0;    ///< 16-bit
  /// The page numbers the user may choose from.
  ///@{
  Long minPage = 1;
  Long maxPage = 0xFFFF;
  ///@}
};

/// The print dialog's reply.
struct RA_RIZ_API PrintDialogReply {
  Long returnValue = 0;    ///< 1 chosen, 0 cancelled, another value failed
  Long hdc = 0;            ///< the chosen printer's device context; 0 when there is none
  Long flags = 0;          ///< PD_ flags: the range chosen, PD_PRINTTOFILE, PD_COLLATE
  Long fromPage = 0;       ///< 16-bit
  Long toPage = 0;         ///< 16-bit
  DeviceMode deviceMode;   ///< the printer settings chosen
  Long extendedError = 0;  ///< the code of a failure (PDERR_, CDERR_ ...); unused otherwise
};

/// The page setup dialog's request. Margins: left, top, right, bottom, in the units
/// the flags choose.
struct RA_RIZ_API PageSetupRequest {
  Long owner = 0;  ///< 0: no owner window
  /// PSD_ flags: PSD_INTHOUSANDTHSOFINCHES or PSD_INHUNDREDTHSOFMILLIMETERS choose the
  /// units.
  Long flags = 0;
  std::array<Long, 4> margins{};     ///< the margins shown first (PSD_MARGINS)
  std::array<Long, 4> minMargins{};  ///< the smallest the user may set (PSD_MINMARGINS)
};

/// The page setup dialog's reply; margins in the request's units.
struct RA_RIZ_API PageSetupReply {
  Long returnValue = 0;              ///< 0 cancelled or failed, else chosen; no error code
  std::array<Long, 4> margins{};     ///< as the user left them
  std::array<Long, 4> minMargins{};  ///< the smallest the paper and printer allow
  DeviceMode deviceMode;             ///< the paper, orientation and quality chosen
};

namespace platform {

/// The text of a NUL-padded buffer: its units up to the first NUL.
/// @param buffer the buffer
/// @return the text before the first NUL; all of it when there is none
RA_RIZ_API String upToNul(const String& buffer);
/// Sets buffer to text NUL-padded to size units; false, leaving buffer alone, when
/// text and its NUL do not fit.
/// @param[out] buffer the buffer filled
/// @param text the text written
/// @param size the buffer's size, in 16-bit units
/// @return true when the text fitted
RA_RIZ_API bool fillBuffer(String& buffer, const String& text, std::size_t size);

}  // namespace platform

/// The desktop's standard dialogs. Each takes the request record and answers with
/// the reply record; a backend without a desktop answers "cancelled".
class RA_RIZ_API CommonDialogs {
 public:
  virtual ~CommonDialogs() = default;
  /// The open dialog, or the save dialog when request.save is set.
  /// @param request what to show
  /// @return the answer
  virtual FileDialogReply fileDialog(const FileDialogRequest& request) = 0;
  /// The colour dialog. The reply's custom colours are kept even when it is cancelled,
  /// so they must always be filled (the request's when nothing changed).
  /// @param request what to show
  /// @return the answer
  virtual ColorDialogReply colorDialog(const ColorDialogRequest& request) = 0;
  /// The font dialog.
  /// @param request what to show
  /// @return the answer
  virtual FontDialogReply fontDialog(const FontDialogRequest& request) = 0;
  /// The print dialog.
  /// @param request what to show
  /// @return the answer
  virtual PrintDialogReply printDialog(const PrintDialogRequest& request) = 0;
  /// The page setup dialog.
  /// @param request what to show
  /// @return the answer
  virtual PageSetupReply pageSetupDialog(const PageSetupRequest& request) = 0;
  /// The display title of a file into a buffer of bufferSize characters, NUL-padded;
  /// returns 0 on success, non-zero when there is no title or it does not fit.
  /// @param file the file's path
  /// @param[out] buffer receives the title
  /// @param bufferSize the buffer's size, in 16-bit units
  /// @return 0 on success
  virtual Long fileTitle(const String& file, String& buffer, Long bufferSize);
  /// The desktop's system colour number index (0x00BBGGRR).
  /// @param index the desktop's colour number (COLOR_ values)
  /// @return the colour, 0x00BBGGRR
  virtual Long sysColor(Long index);
  /// The device context of the default printer, 0 when there is none.
  /// @return the device context, or 0
  virtual Long defaultPrinterDC() { return 0; }
};

/// No dialogs: every dialog answers "cancelled" (0). File titles are the name part of
/// the path; system colours are the classic desktop scheme.
class RA_RIZ_API HeadlessCommonDialogs : public CommonDialogs {
 public:
  FileDialogReply fileDialog(const FileDialogRequest&) override { return {}; }
  /// Cancelled, with the request's custom colours.
  /// @param r what to show
  /// @return the answer
  ColorDialogReply colorDialog(const ColorDialogRequest& r) override {
    return {0, 0, r.customColors, 0};
  }
  FontDialogReply fontDialog(const FontDialogRequest&) override { return {}; }
  PrintDialogReply printDialog(const PrintDialogRequest&) override { return {}; }
  PageSetupReply pageSetupDialog(const PageSetupRequest&) override { return {}; }
};

}  // namespace ra_riz
