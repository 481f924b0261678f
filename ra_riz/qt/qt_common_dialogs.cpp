/*
 * Serves the library's common dialogs (open and save file, colour, font, print, page setup) with
 * Qt's own dialogs rather than the desktop's native ones. Each method does all its work inside
 * onGuiThread, finds the owner among the top-level widgets by native id, and registers the dialog
 * with an OpenWindow for as long as it runs modally. Each translates the request's flags and
 * values into dialog options and, once the dialog is accepted, translates Qt's answer back into a
 * reply with returnValue 1. After a cancel the reply is returned as constructed, except that the
 * colour dialog still reports its custom colours.
 */
#include "ra_riz/qt/qt_common_dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontInfo>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <utility>

#include "ra_riz/qt/internal/gui_thread.h"
#include "ra_riz/qt/internal/open_windows.h"
#include "ra_riz/qt/qt_compat.h"
#include "ra_riz/qt/qt_strings.h"

namespace ra_riz::qt {
namespace {

// True when any bit of flag is set in flags.
bool has(Long flags, Long flag) { return (flags & flag) != 0; }

// Looks for the top-level widget whose native window id equals owner; 0, or an id that matches no
// widget, gives nullptr, and the dialog then has no owner.
QWidget* ownerWidget(Long owner) {
  if (owner != 0) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (static_cast<Long>(w->internalWinId()) == owner) return w;
    }
  }
  return nullptr;
}

// "description NUL pattern NUL ... NUL NUL" as Qt name filters. Patterns are
// separated by ";" on the desktop and by blanks in Qt; "*.*" means every file
// there, while here it would ask for a dot. Qt reads the patterns from the last
// parentheses and, with HideNameFilterDetails, shows what stands before them: the
// description as given when it shows its patterns already, else with them.
QStringList nameFilters(const String& list) {
  // Example: "Text (*.txt)\0*.txt\0All\0*.*\0\0" gives "Text (*.txt) (*.txt)", since the
  // description already shows its pattern, and "All (*) (*)", since "*.*" becomes "*" and the
  // description does not show it.
  QStringList filters;
  const QStringList parts = toQString(list).split(QChar(u'\0'));
  // Parts come in description and pattern pairs; the loop stops at the first empty description or
  // when a description has no pattern part after it.
  for (qsizetype i = 0; i + 1 < parts.size() && !parts[i].isEmpty(); i += 2) {
    QStringList patterns;
    bool shown = true;
    for (QString p : parts[i + 1].split(QChar(u';'))) {
      p = p.trimmed();
      if (p.isEmpty()) continue;
      // Tested against the pattern as given, before "*.*" is rewritten, so a description reading
      // "(*.*)" still counts as showing it.
      shown = shown && parts[i].contains(p);
      if (p == QStringLiteral("*.*")) p = QStringLiteral("*");
      patterns << p;
    }
    // A description whose patterns are all blank matches every file, and " (*)" is added to the
    // name the dialog shows.
    if (patterns.isEmpty()) {
      patterns << QStringLiteral("*");
      shown = false;
    }
    const QString qtPatterns = QStringLiteral(" (") + patterns.join(u' ') + QStringLiteral(")");
    // When the description does not show its patterns, the group is added twice: the first becomes
    // part of the shown name, and the last is the one Qt reads.
    filters << parts[i] + (shown ? QString() : qtPatterns) + qtPatterns;
  }
  return filters;
}

// What the dialog shows of a filter with HideNameFilterDetails: all before the last
// parentheses, blanks simplified.
QString shownName(const QString& filter) {
  // With no '(' the whole filter, simplified, is the name.
  const qsizetype open = filter.lastIndexOf(u'(');
  return (open < 0 ? filter : filter.left(open)).simplified();
}

// Red in the low byte, green in the next, blue in the third; the top byte is ignored. Example:
// 0x00FF8000 gives red 0x00, green 0x80, blue 0xFF.
QColor fromColorRef(Long c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
// The inverse of fromColorRef; alpha is dropped and the top byte is 0.
Long toColorRef(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

// A linear search of a fixed table; any size not listed, custom sizes included, gives epsUser.
Long paperSizeCode(QPageSize::PageSizeId id) {
  static const std::pair<QPageSize::PageSizeId, Long> kCodes[] = {
      {QPageSize::Letter, epsLetter},
      {QPageSize::LetterSmall, epsLetterSmall},
      {QPageSize::Tabloid, epsTabloid},
      {QPageSize::Ledger, epsLedger},
      {QPageSize::Legal, epsLegal},
      {QPageSize::Statement, epsStatement},
      {QPageSize::Executive, epsExecutive},
      {QPageSize::A3, epsA3},
      {QPageSize::A4, epsA4},
      {QPageSize::A4Small, epsA4Small},
      {QPageSize::A5, epsA5},
      {QPageSize::JisB4, epsB4},
      {QPageSize::JisB5, epsB5},
      {QPageSize::Folio, epsFolio},
      {QPageSize::Quarto, epsQuarto},
      {QPageSize::Imperial10x14, eps10x14},
      {QPageSize::Note, epsNote},
      {QPageSize::Envelope9, epsEnv9},
      {QPageSize::Comm10E, epsEnv10},
      {QPageSize::Envelope11, epsEnv11},
      {QPageSize::Envelope12, epsEnv12},
      {QPageSize::Envelope14, epsEnv14},
      {QPageSize::AnsiC, epsCSheet},
      {QPageSize::AnsiD, epsDSheet},
      {QPageSize::AnsiE, epsESheet},
      {QPageSize::DLE, epsEnvDL},
      {QPageSize::EnvelopeC3, epsEnvC3},
      {QPageSize::EnvelopeC4, epsEnvC4},
      {QPageSize::C5E, epsEnvC5},
      {QPageSize::EnvelopeC6, epsEnvC6},
      {QPageSize::EnvelopeC65, epsEnvC65},
      {QPageSize::EnvelopeB4, epsEnvB4},
      {QPageSize::EnvelopeB5, epsEnvB5},
      {QPageSize::EnvelopeB6, epsEnvB6},
      {QPageSize::EnvelopeItalian, epsEnvItaly},
      {QPageSize::EnvelopeMonarch, epsenvmonarch},
      {QPageSize::EnvelopePersonal, epsEnvPersonal},
      {QPageSize::FanFoldUS, epsFanfoldUS},
      {QPageSize::FanFoldGerman, epsFanfoldStdGerman},
      {QPageSize::FanFoldGermanLegal, epsFanfoldLglGerman},
  };
  for (const auto& [size, code] : kCodes) {
    if (size == id) return code;
  }
  return epsUser;
}

DeviceMode deviceMode(const QPrinter& printer) {
  DeviceMode mode;
  mode.copies = printer.copyCount();
  mode.collate = printer.collateCopies() ? 1 : 0;
  mode.orientation =
      printer.pageLayout().orientation() == QPageLayout::Landscape ? eoLandscape : eoPortrait;
  mode.paperSize = paperSizeCode(printer.pageLayout().pageSize().id());
  // A positive print quality is dots per inch.
  mode.printQuality = printer.resolution();
  return mode;
}

}  // namespace

FileDialogReply QtCommonDialogs::fileDialog(const FileDialogRequest& request) {
  return onGuiThread([&] {
    FileDialogReply reply;
    QFileDialog dialog(ownerWidget(request.owner));
    // Declared after dialog, so it is destroyed first and unregisters while the dialog still
    // exists; registered before exec so that closeLibraryWindows can end this dialog.
    const OpenWindow shown(dialog);
    // Qt's own dialog, the same on every desktop and drivable by the host's tests.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const Long flags = request.flags;
    // Saving allows any name and asks before overwriting only with OFN_OVERWRITEPROMPT. A multiple
    // selection always requires existing files. A single open requires one only with
    // OFN_FILEMUSTEXIST.
    if (request.save) {
      dialog.setAcceptMode(QFileDialog::AcceptSave);
      dialog.setFileMode(QFileDialog::AnyFile);
      dialog.setOption(QFileDialog::DontConfirmOverwrite, !has(flags, OFN_OVERWRITEPROMPT));
    } else if (has(flags, OFN_ALLOWMULTISELECT)) {
      dialog.setFileMode(QFileDialog::ExistingFiles);
    } else {
      dialog.setFileMode(has(flags, OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    }
    dialog.setOption(QFileDialog::DontResolveSymlinks, has(flags, OFN_NODEREFERENCELINKS));
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (!request.title.empty()) dialog.setWindowTitle(toQString(request.title));
    if (!request.initialDir.empty()) dialog.setDirectory(toQString(request.initialDir));
    // Every leading dot is stripped: ".txt" and "..txt" both give "txt"; an empty extension sets
    // no default suffix.
    QString suffix = toQString(request.defaultExt);
    while (suffix.startsWith(u'.')) suffix.remove(0, 1);
    if (!suffix.isEmpty()) dialog.setDefaultSuffix(suffix);
    const QStringList filters = nameFilters(request.filter);
    if (!filters.isEmpty()) {
      dialog.setNameFilters(filters);
      const Long index = request.filterIndex;
      // filterIndex is 1-based; 0 or an index past the list selects no filter here.
      if (index >= 1 && index <= filters.size()) dialog.selectNameFilter(filters[index - 1]);
    }
    // Only the part of the caller's buffer before its first NUL is offered as the initial name.
    const String initial = platform::upToNul(request.fileBuffer);
    if (!initial.empty()) dialog.selectFile(toQString(initial));

    if (dialog.exec() != QDialog::Accepted) return reply;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return reply;
    String name;
    // One file: its full path with native separators.
    if (files.size() == 1) {
      name = fromQString(QDir::toNativeSeparators(files.front()));
    } else {
      // The desktop's multiple selection: the folder, then the bare names.
      const QChar separator = has(flags, OFN_EXPLORER) ? QChar(u'\0') : QChar(u' ');
      // The folder is taken from the first file. Example: /home/u/a.txt and /home/u/b.txt give
      // "/home/u a.txt b.txt" without OFN_EXPLORER, and the same parts NUL-separated with one
      // extra NUL at the end when it is set.
      QString joined = QDir::toNativeSeparators(QFileInfo(files.front()).absolutePath());
      for (const QString& f : files) joined += separator + QFileInfo(f).fileName();
      name = fromQString(joined);
      if (has(flags, OFN_EXPLORER)) name.push_back(u'\0');
    }
    // The file title is always the bare name of the first selected file.
    const String title = fromQString(QFileInfo(files.front()).fileName());
    // The capacity is the size of the caller's buffer.
    if (!platform::fillBuffer(reply.fileBuffer, name, request.fileBuffer.size())) {
      // A failure, not a cancel: the caller keeps the code only for another return.
      reply.returnValue = -1;
      reply.extendedError = FNERR_BUFFERTOOSMALL;
      return reply;
    }
    // A title that does not fit is not a failure: the title buffer comes back zero-filled at its
    // full size.
    if (!platform::fillBuffer(reply.titleBuffer, title, request.titleBuffer.size())) {
      reply.titleBuffer.assign(request.titleBuffer.size(), u'\0');
    }
    reply.flags = flags;
    // Compared without case: with default extension "txt", "notes.TXT" sets no flag, while
    // "notes.md" sets OFN_EXTENSIONDIFFERENT.
    if (!suffix.isEmpty() &&
        QFileInfo(files.front()).suffix().compare(suffix, Qt::CaseInsensitive) != 0) {
      reply.flags |= OFN_EXTENSIONDIFFERENT;
    }
    // The dialog names the filter as it shows it, without the patterns it hides.
    const QString selected = dialog.selectedNameFilter();
    // Stays 0 when the dialog's filter matches none of ours, either whole or by shown name (for
    // example "Text (*.txt)" for "Text (*.txt) (*.txt)").
    reply.filterIndex = 0;
    for (qsizetype i = 0; i < filters.size(); ++i) {
      if (filters[i] == selected || shownName(filters[i]) == selected) {
        reply.filterIndex = static_cast<Long>(i + 1);
        break;
      }
    }
    reply.returnValue = 1;
    return reply;
  });
}

ColorDialogReply QtCommonDialogs::colorDialog(const ColorDialogRequest& request) {
  return onGuiThread([&] {
    ColorDialogReply reply;
    // The 16 custom colours are QColorDialog's static, application-wide slots, so they are set
    // before the dialog is built and are shared with any other colour dialog.
    for (int i = 0; i < 16; ++i) {
      QColorDialog::setCustomColor(i,
                                   fromColorRef(request.customColors[static_cast<std::size_t>(i)]));
    }
    QColorDialog dialog(ownerWidget(request.owner));
    const OpenWindow shown(dialog);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    // Without CC_RGBINIT the request's colour is ignored.
    if (has(request.flags, CC_RGBINIT)) dialog.setCurrentColor(fromColorRef(request.color));
    const bool chosen = dialog.exec() == QDialog::Accepted;
    // Read back whether or not the user accepted, so edits to the custom colours survive a cancel.
    for (int i = 0; i < 16; ++i) {
      reply.customColors[static_cast<std::size_t>(i)] = toColorRef(QColorDialog::customColor(i));
    }
    if (chosen) {
      reply.returnValue = 1;
      reply.color = toColorRef(dialog.selectedColor());
    }
    return reply;
  });
}

FontDialogReply QtCommonDialogs::fontDialog(const FontDialogRequest& request) {
  return onGuiThread([&] {
    FontDialogReply reply;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // 96 dots per inch when there is no primary screen.
    const double dpi = screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
    QFont initial(toQString(platform::upToNul(request.font.faceName)));
    // pointSize is in tenths of a point (120 means 12 pt) and takes precedence; otherwise the
    // magnitude of height is used as a pixel size, its sign ignored.
    if (request.pointSize > 0) {
      initial.setPointSizeF(request.pointSize / 10.0);
    } else if (request.font.height != 0) {
      initial.setPixelSize(std::abs(request.font.height));
    }
    // A weight outside 1 to 1000, 0 included, leaves the font's own default weight.
    if (request.font.weight >= 1 && request.font.weight <= 1000) {
      setFontWeight(initial, static_cast<int>(request.font.weight));
    }
    initial.setItalic(request.font.italic != 0);
    initial.setUnderline(request.font.underline != 0);
    initial.setStrikeOut(request.font.strikeOut != 0);
    // The dialog picks its style by name and, failing a match (a regular face named
    // "Book", say), takes the family's first style, which may be slanted: name the
    // face the font resolves to, so that OK without a change gives back the font.
    const QFontInfo resolved(initial);
    // When no style name resolves, the requested family is kept as given.
    if (!resolved.styleName().isEmpty()) {
      initial.setFamily(resolved.family());
      initial.setStyleName(resolved.styleName());
    }

    QFontDialog dialog(initial, ownerWidget(request.owner));

    const OpenWindow shown(dialog);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    dialog.setOption(QFontDialog::MonospacedFonts, has(request.flags, CF_FIXEDPITCHONLY));
    dialog.setOption(QFontDialog::ScalableFonts,
                     has(request.flags, CF_SCALABLEONLY) || has(request.flags, CF_TTONLY));
    if (dialog.exec() != QDialog::Accepted) return reply;
    const QFont font = dialog.selectedFont();
    // Falls back to pixel size at the screen's DPI: 16 px at 96 dpi gives 12 pt.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / dpi;
    reply.returnValue = 1;
    reply.flags = request.flags;
    reply.color = request.color;
    // Negative height in pixels: 12 pt at 96 dpi gives -16.
    reply.font.height = -static_cast<Long>(std::lround(points * dpi / 72.0));
    reply.font.weight = fontWeight(font);
    reply.font.italic = font.italic() ? 1 : 0;
    reply.font.underline = font.underline() ? 1 : 0;
    reply.font.strikeOut = font.strikeOut() ? 1 : 0;
    // The family name is cut to at most 31 UTF-16 units.
    reply.font.faceName = fromQString(font.family()).substr(0, 31);
    // Back to tenths: 12 pt gives 120; 10.5 pt gives 105.
    reply.pointSize = static_cast<Long>(std::lround(points * 10));
    // Bold when the weight is 700 or more; always marked as a screen font.
    reply.fontType = SCREEN_FONTTYPE |
                     (fontWeight(font) >= 700 ? BOLD_FONTTYPE : REGULAR_FONTTYPE) |
                     (font.italic() ? ITALIC_FONTTYPE : 0);
    return reply;
  });
}

PrintDialogReply QtCommonDialogs::printDialog(const PrintDialogRequest& request) {
  return onGuiThread([&] {
    PrintDialogReply reply;
    const Long flags = request.flags;
    QPrinter printer;
    QPrintDialog dialog(&printer, ownerWidget(request.owner));
    const OpenWindow shown(dialog);
    // Page size and collation are always offered; page range, selection and print-to-file are
    // offered unless the flags refuse them.
    QAbstractPrintDialog::PrintDialogOptions options =
        QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies;
    if (!has(flags, PD_NOPAGENUMS)) options |= QAbstractPrintDialog::PrintPageRange;
    if (!has(flags, PD_NOSELECTION)) options |= QAbstractPrintDialog::PrintSelection;
    if (!has(flags, PD_HIDEPRINTTOFILE) && !has(flags, PD_DISABLEPRINTTOFILE)) {
      options |= QAbstractPrintDialog::PrintToFile;
    }
    dialog.setOptions(options);
    const int minPage = static_cast<int>(request.minPage);
    const int maxPage = static_cast<int>(request.maxPage);
    if (minPage >= 1 && minPage <= maxPage) dialog.setMinMax(minPage, maxPage);
    // Only the low 16 bits of fromPage and toPage are read; the range is applied only when from is
    // at least 1 and not past to.
    const int from = static_cast<int>(request.fromPage & 0xFFFF);
    const int to = static_cast<int>(request.toPage & 0xFFFF);
    if (from >= 1 && from <= to) printer.setFromTo(from, to);
    // PD_PAGENUMS wins over PD_SELECTION when both are set.
    if (has(flags, PD_PAGENUMS)) {
      printer.setPrintRange(QPrinter::PageRange);
    } else if (has(flags, PD_SELECTION)) {
      printer.setPrintRange(QPrinter::Selection);
    }
    printer.setCollateCopies(has(flags, PD_COLLATE));

    if (dialog.exec() != QDialog::Accepted) return reply;
    reply.returnValue = 1;
    // The four flags that describe the outcome are cleared and then set again from the printer's
    // state after the dialog; every other flag passes through unchanged.
    reply.flags = flags & ~(PD_PAGENUMS | PD_SELECTION | PD_PRINTTOFILE | PD_COLLATE);
    // The request's pages are echoed back unless the user chose a page range.
    reply.fromPage = request.fromPage;
    reply.toPage = request.toPage;
    if (printer.printRange() == QPrinter::PageRange) {
      reply.flags |= PD_PAGENUMS;
      reply.fromPage = printer.fromPage() & 0xFFFF;
      reply.toPage = printer.toPage() & 0xFFFF;
    } else if (printer.printRange() == QPrinter::Selection) {
      reply.flags |= PD_SELECTION;
    }
    // Print-to-file is reported whenever the printer has an output file name.
    if (!printer.outputFileName().isEmpty()) reply.flags |= PD_PRINTTOFILE;
    if (printer.collateCopies()) reply.flags |= PD_COLLATE;
    reply.deviceMode = deviceMode(printer);
    return reply;
  });
}

PageSetupReply QtCommonDialogs::pageSetupDialog(const PageSetupRequest& request) {
  return onGuiThread([&] {
    PageSetupReply reply;
    // Margins are in thousandths of an inch, or hundredths of a millimetre with
    // PSD_INHUNDREDTHSOFMILLIMETERS: 1000 means 1 inch, 100 means 1 mm. The order is left, top,
    // right, bottom.
    const bool millimetres = has(request.flags, PSD_INHUNDREDTHSOFMILLIMETERS);
    const QPageLayout::Unit unit = millimetres ? QPageLayout::Millimeter : QPageLayout::Inch;
    const double factor = millimetres ? 100.0 : 1000.0;
    QPrinter printer;
    // Without PSD_MARGINS the printer's default margins are shown.
    if (has(request.flags, PSD_MARGINS)) {
      const auto& m = request.margins;
      printer.setPageMargins(QMarginsF(m[0] / factor, m[1] / factor, m[2] / factor, m[3] / factor),
                             unit);
    }
    QPageSetupDialog dialog(&printer, ownerWidget(request.owner));
    const OpenWindow shown(dialog);
    if (dialog.exec() != QDialog::Accepted) return reply;
    QPageLayout layout = printer.pageLayout();
    // Switched to the request's unit so that the margins come back in the unit they were given in.
    layout.setUnits(unit);
    auto scaled = [factor](const QMarginsF& m) {
      // Rounded to the nearest unit: 0.75 inch gives 750.
      auto v = [factor](double x) { return static_cast<Long>(std::lround(x * factor)); };
      return std::array<Long, 4>{v(m.left()), v(m.top()), v(m.right()), v(m.bottom())};
    };
    reply.returnValue = 1;
    reply.margins = scaled(layout.margins());
    reply.minMargins = scaled(layout.minimumMargins());
    reply.deviceMode = deviceMode(printer);
    return reply;
  });
}

}  // namespace ra_riz::qt
