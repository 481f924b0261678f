// riz tour: a short survey job that walks a newcomer through the library.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "ra_riz/classes/cls_component.h"
#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/collections/variant_sorter.h"
#include "ra_riz/model/utf.h"
#include "ra_riz/services/services.h"
#include "ra_riz/settings/memory_form.h"
#include "tools/riz/commands.h"

namespace riz {
namespace {

using namespace ra_riz;

// Registers the tour subcommand, whose callback gives it a settings store in a new temporary
// folder, runs the numbered demonstrations in run(), then uninstalls the store and deletes its
// files. run() prints six sections to standard output, each calling clsMix, clsComponent or
// VariantSorter on built-in sample data and printing what comes back. The exit code is whatever
// run() returns.
void heading(const char* text) { std::cout << "\n== " << text << "\n"; }

std::string u8(const String& s) { return toUtf8(s); }

// snprintf cuts anything past 31 characters instead of writing beyond the buffer; "%.3f" gives
// millimetres for metre values.
std::string number(Double x) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3f", x);
  return buffer;
}

// Receives the sorter's item events and prints each count, leaving the Boolean argument untouched.
class Progress : public VariantSorterEvents {
 public:
  void OnItem(Long Count, Boolean&) override { std::cout << "  sorted " << Count << " points\n"; }
};

int run() {
  const auto mix = clsMix::create();

  heading("1. Typed coordinates are checked as a host's input field checks them");
  for (const char* typed : {"652310", "65231o", "652 310"}) {
    Boolean ok = false;
    const Long value = mix->fStr2Long(ok, fromUtf8(typed), 0, 0, false);
    std::cout << "  \"" << typed << "\" -> " << (ok ? std::to_string(value) : "rejected") << '\n';
  }
  // The flush puts this line on standard output before the call below writes to stderr, so the two
  // appear in order.
  std::cout << "  The rejected one, as the user sees it (the box goes to stderr):\n" << std::flush;
  Boolean ok = false;
  // Only the message shown matters here, so the result and ok are not used.
  mix->fStr2Long(ok, u"65231o", 0, 0, true);

  heading("2. A traverse: bearings and distances, in degrees and in gon");
  const Double points[][2] = {{652310.0, 238150.0}, {652355.2, 238210.7}, {652431.9, 238188.4}};
  // i + 1 < 3 gives two legs for three points: P1 to P2 and P2 to P3.
  for (int i = 0; i + 1 < 3; ++i) {
    Variant rad;
    Variant dist;
    Variant deg;
    mix->fGetAngle_Dist(points[i][0], points[i][1], points[i + 1][0], points[i + 1][1],
                        KOORDSYS_GEOD, &rad, &dist, &deg);
    std::cout << "  P" << i + 1 << " -> P" << i + 2 << ": " << number(dist.toDouble()) << " m  "
              << u8(deg.toText()) << "  " << u8(mix->fvRad400(rad.toDouble(), true)) << '\n';
  }

  heading("3. A point by distances from two known points");
  Double y = 0;
  Double x = 0;
  // When fIsect_ar returns false, the heading stands with no line under it.
  if (mix->fIsect_ar(points[0][0], points[0][1], points[1][0], points[1][1], 60.0, 45.0, y, x)) {
    std::cout << "  60 m from P1 and 45 m from P2 (on the left): Y " << number(y) << "  X "
              << number(x) << '\n';
  }

  heading("4. A point list written by a DOS program (code page 852)");
  const std::string dos = "P1 \xa0rokpart\nP2 T\x8aK\x99R\xe0S\n";  // árokpart, TŐKÖRÓS
  String text;
  const auto page = platform::codePage();
  // Iterating as unsigned char keeps bytes above 0x7f from turning negative before toChar maps
  // them.
  for (unsigned char b : dos) text.push_back(page->toChar(b));
  std::cout << "  as Windows-1250 text: " << u8(mix->fsDos2Win(text)) << '\n';

  heading("5. A window comes back where the user left it");
  clsComponent::create()->sAppTitle(u"riz tour");
  // A terminal has no window: the form a desktop host would show stays in memory.
  auto form = std::make_shared<settings::MemoryForm>(u"frmPoints");
  (*form)[u"Left"] = Single{1500};
  (*form)[u"Top"] = Single{900};
  mix->fSaveFormPos(form);
  // A second form is made with the same name, so the values printed come from what fLoadFormPos
  // put into it.
  auto reopened = std::make_shared<settings::MemoryForm>(u"frmPoints");
  mix->fLoadFormPos(reopened);
  std::cout << "  saved at 1500, 900 twips; restored at " << u8((*reopened)[u"Left"].toText())
            << ", " << u8((*reopened)[u"Top"].toText()) << '\n';

  heading("6. Sorting the points, with progress");
  auto data = Collection::create();
  for (const char* name : {"P12", "P3", "K7", "P1", "A20", "P2"}) data->Add(fromUtf8(name));
  const auto sorter = VariantSorter::create();
  sorter->Data(data);
  sorter->EventFrequency(2);
  sorter->addSink(std::make_shared<Progress>());
  sorter->Sort();
  std::cout << " ";
  for (const Variant& v : *sorter->Result()) std::cout << ' ' << u8(v.toText());
  std::cout << "\n\nMore: riz --help, and the README.\n";
  return 0;
}

}  // namespace

void addTourCommand(CLI::App& app, int& exitCode) {
  auto* cmd = app.add_subcommand("tour", "A short survey job through the library");
  cmd->callback([&exitCode] {
    // The tour keeps its window position in a store of its own, not the user's.
    char folder[] = "/tmp/riz-tour-XXXXXX";
    // mkdtemp rewrites the XXXXXX in place, which is why folder is a writable array. If it fails,
    // run() still runs with whatever store is already installed.
    const bool own = mkdtemp(folder) != nullptr;
    const std::string path = std::string(folder) + "/settings.sqlite3";
    if (own) {
      platform::install(
          std::shared_ptr<SettingsStore>(std::make_shared<SqliteSettingsStore>(path)));
    }
    exitCode = run();
    if (own) {
      // The store is uninstalled before its files are removed. The -wal and -shm names are side
      // files SQLite may leave, and rmdir only succeeds once the folder is empty.
      platform::install(std::shared_ptr<SettingsStore>());
      for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
      rmdir(folder);
    }
  });
}

}  // namespace riz
