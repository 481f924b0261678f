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

#include "ra_riz/model/types.h"

namespace ra_riz {

struct FileDialogRequest {
  bool save = false;
  Long owner = 0;  ///< 0: no owner window
  Long flags = 0;
  String filter;  ///< description NUL pattern NUL ... NUL NUL
  Long filterIndex = 1;
  String fileBuffer;   ///< the initial name, NUL-padded to its size
  String titleBuffer;  ///< NUL-padded
  String initialDir;
  String title;
  String defaultExt;
};

struct FileDialogReply {
  Long returnValue = 0;
  Long flags = 0;
  Long filterIndex = 0;
  String fileBuffer;  ///< the chosen name(s), NUL-terminated within the buffer
  String titleBuffer;
  Long extendedError = 0;
};

struct ColorDialogRequest {
  Long owner = 0;
  Long flags = 0;
  Long color = 0;  ///< 0x00BBGGRR
  std::array<Long, 16> customColors{};
};

struct ColorDialogReply {
  Long returnValue = 0;
  Long color = 0;
  std::array<Long, 16> customColors{};  ///< as the user left them
  Long extendedError = 0;
};

struct LogFont {
  Long height = 0;  ///< negative: character height in pixels
  Long weight = 0;
  Byte italic = 0;
  Byte underline = 0;
  Byte strikeOut = 0;
  String faceName;  ///< at most 31 characters of the user's code page
};

struct FontDialogRequest {
  Long owner = 0;
  Long printerDC = 0;
  Long flags = 0;
  LogFont font;
  Long pointSize = 0;  ///< tenths of a point
  Long color = 0;
  Long minSize = 0;
  Long maxSize = 0;
};

struct FontDialogReply {
  Long returnValue = 0;
  Long flags = 0;
  Long color = 0;
  LogFont font;
  Long pointSize = 0;  ///< tenths of a point
  Long fontType = 0;   ///< BOLD_FONTTYPE, ITALIC_FONTTYPE, ...
  Long extendedError = 0;
};

struct DeviceMode {
  Long copies = 1;
  Long collate = 0;
  Long orientation = 1;
  Long paperSize = 9;
  Long printQuality = -1;
};

struct PrintDialogRequest {
  Long owner = 0;
  Long flags = 0;
  Long fromPage = 0;  ///< 16-bit
  Long toPage = 0;    ///< 16-bit
  Long minPage = 1;
  Long maxPage = 0xFFFF;
};

struct PrintDialogReply {
  Long returnValue = 0;
  Long hdc = 0;
  Long flags = 0;
  Long fromPage = 0;  ///< 16-bit
  Long toPage = 0;    ///< 16-bit
  DeviceMode deviceMode;
  Long extendedError = 0;
};

/// Margins: left, top, right, bottom, in the units the flags choose.
struct PageSetupRequest {
  Long owner = 0;
  Long flags = 0;
  std::array<Long, 4> margins{};
  std::array<Long, 4> minMargins{};
};

struct PageSetupReply {
  Long returnValue = 0;
  std::array<Long, 4> margins{};
  std::array<Long, 4> minMargins{};
  DeviceMode deviceMode;
};

class CommonDialogs {
 public:
  virtual ~CommonDialogs() = default;
  virtual FileDialogReply fileDialog(const FileDialogRequest& request) = 0;
  virtual ColorDialogReply colorDialog(const ColorDialogRequest& request) = 0;
  virtual FontDialogReply fontDialog(const FontDialogRequest& request) = 0;
  virtual PrintDialogReply printDialog(const PrintDialogRequest& request) = 0;
  virtual PageSetupReply pageSetupDialog(const PageSetupRequest& request) = 0;
  /// The display title of a file into a buffer of bufferSize characters; returns 0
  /// on success.
  virtual Long fileTitle(const String& file, String& buffer, Long bufferSize);
  /// The desktop's system colour number index (0x00BBGGRR).
  virtual Long sysColor(Long index);
  /// The device context of the default printer, 0 when there is none.
  virtual Long defaultPrinterDC() { return 0; }
};

/// No dialogs: every dialog answers "cancelled" (0). File titles are the name part of
/// the path; system colours are the classic desktop scheme.
class HeadlessCommonDialogs : public CommonDialogs {
 public:
  FileDialogReply fileDialog(const FileDialogRequest&) override { return {}; }
  ColorDialogReply colorDialog(const ColorDialogRequest& r) override {
    return {0, 0, r.customColors, 0};
  }
  FontDialogReply fontDialog(const FontDialogRequest&) override { return {}; }
  PrintDialogReply printDialog(const PrintDialogRequest&) override { return {}; }
  PageSetupReply pageSetupDialog(const PageSetupRequest&) override { return {}; }
};

}  // namespace ra_riz
