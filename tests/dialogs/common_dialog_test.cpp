/*
 * Tests GCommonDialog against a scripted common-dialog service. Each test queues replies on the
 * service, calls a VB-style dialog method on dlg, and then checks two things: the request the
 * service recorded, and what came back into the argument struct, font object or printer object.
 * Each dialog call records one request and uses the next queued reply. The tests show that with no
 * reply queued the dialog comes back cancelled with return 0. APIReturn and ExtendedError persist
 * on dlg between calls, so several tests leave an error behind first and then check which later
 * calls clear it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "dialogs_test_support.h"
#include "ra_riz/dialogs/common_dialog.h"
#include "ra_riz/testing/property_bag_form.h"
#include "ra_riz/testing/sandbox.h"

namespace ra_riz {
namespace {

using testing::PropertyBagForm;
using namespace std::string_literals;

// Copies text and pads it with NULs to size characters, 260 by default, to match the fixed-size
// name buffers sent with file requests. Text already of that length comes back unchanged.
String padded(const String& text, std::size_t size = 260) {
  String b = text;
  b.resize(size, u'\0');
  return b;
}

// Members are built in declaration order, so sandbox and the scripted service already exist when
// dlg is created by GCommonDialog::create().
class CommonDialogTest : public ::testing::Test {
 protected:
  // A failed open dialog leaves an extended error behind, to see who clears it.
  void leaveExtendedError(Long code) {
    // Queues a failing reply (return 2) with empty buffers that carries code as the extended
    // error. The open call below then stores both values on dlg.
    dialogs->fileReplies.push_back({2, 0, 0, {}, {}, code});
    OpenFileArgs args;
    dlg->VBGetOpenFileName(args);
    // ASSERT in a helper ends only this helper on failure, not the calling test.
    ASSERT_EQ(dlg->ExtendedError(), code);
    ASSERT_EQ(dlg->APIReturn(), 2);
  }

  testing::Sandbox sandbox;
  test::ScopedCommonDialogs<> dialogs;
  std::shared_ptr<GCommonDialog> dlg = GCommonDialog::create();
};

// ---- open and save --------------------------------------------------------

TEST_F(CommonDialogTest, OpenRequestFlags) {
  // Each case pairs an argument set with the exact flag word the open request must carry.
  struct Case {
    const char* name;
    OpenFileArgs args;
    Long flags;
  };
  // Builds default OpenFileArgs and applies one lambda's changes, so each case states only what it
  // alters.
  auto with = [](auto change) {
    OpenFileArgs a;
    change(a);
    return a;
  };
  // With no switches set, the request still carries OFN_FILEMUSTEXIST because FileMustExist
  // defaults to true. Clearing it in the second case removes the flag.
  const Case cases[] = {
      {"defaults", {}, OFN_FILEMUSTEXIST},
      {"every switch", with([](OpenFileArgs& a) {
         a.FileMustExist = false;
         a.MultiSelect = a.HideReadOnly = a.ReadOnly = true;
       }),
       OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY | OFN_READONLY},
      {"hook and template removed, the rest kept", with([](OpenFileArgs& a) {
         // Caller flags are kept except OFN_ENABLEHOOK and OFN_ENABLETEMPLATE, which are dropped.
         // OFN_ENABLETEMPLATEHANDLE survives, and FileMustExist adds its own flag on top.
         a.flags = OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_ENABLETEMPLATEHANDLE | OFN_EXPLORER |
                   OFN_NOCHANGEDIR;
       }),
       OFN_FILEMUSTEXIST | OFN_ENABLETEMPLATEHANDLE | OFN_EXPLORER | OFN_NOCHANGEDIR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OpenFileArgs args = c.args;
    dlg->VBGetOpenFileName(args);
    // No reply is queued here, so only the recorded request matters. back() is the request from
    // this iteration.
    ASSERT_FALSE(dialogs->fileRequests.empty());
    EXPECT_FALSE(dialogs->fileRequests.back().save);
    EXPECT_EQ(dialogs->fileRequests.back().flags, c.flags);
  }
}

TEST_F(CommonDialogTest, SaveRequestFlags) {
  // OFN_HIDEREADONLY is always present on save requests, OverWritePrompt adds OFN_OVERWRITEPROMPT,
  // and hook and template flags from the caller are removed.
  struct Case {
    Boolean overWritePrompt;
    Long flags;
    Long expected;
  };
  const Case cases[] = {
      {true, 0, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY},
      {false, 0, OFN_HIDEREADONLY},
      {true, OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_NOREADONLYRETURN,
       OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOREADONLYRETURN},
  };
  for (const auto& c : cases) {
    SaveFileArgs args;
    args.OverWritePrompt = c.overWritePrompt;
    args.flags = c.flags;
    dlg->VBGetSaveFileName(args);
    ASSERT_FALSE(dialogs->fileRequests.empty());
    EXPECT_TRUE(dialogs->fileRequests.back().save);
    // Streams the input flags so a failing case can be told apart from the others.
    EXPECT_EQ(dialogs->fileRequests.back().flags, c.expected) << c.flags;
  }
}

// Shows how arguments are translated into the request: the filter's '|' and ':' separators become
// NULs and a double NUL ends the list. The name and title are padded to 260.
TEST_F(CommonDialogTest, FileRequestCarriesBuffersFilterAndOwner) {
  OpenFileArgs args;
  args.Filename = u"report.txt";
  args.FileTitle = u"report";
  args.Filter = u"Text (*.txt)|*.txt|All:*.*";
  args.FilterIndex = 2;
  args.InitDir = u"/home/u";
  args.DlgTitle = u"Pick one";
  args.DefaultExt = u"txt";
  dlg->VBGetOpenFileName(args);
  ASSERT_EQ(dialogs->fileRequests.size(), 1u);
  const auto& r = dialogs->fileRequests[0];
  EXPECT_EQ(r.owner, 0);  // -1: no owner window
  // "All:*.*" splits at the colon just like at '|', giving the pair "All" and "*.*".
  EXPECT_EQ(r.filter, u"Text (*.txt)\0*.txt\0All\0*.*\0\0"s);
  EXPECT_EQ(r.filterIndex, 2);
  EXPECT_EQ(r.fileBuffer, padded(u"report.txt"));
  EXPECT_EQ(r.titleBuffer, padded(u"report"));
  EXPECT_EQ(r.initialDir, u"/home/u");
  EXPECT_EQ(r.title, u"Pick one");
  EXPECT_EQ(r.defaultExt, u"txt");

  SaveFileArgs save;
  // An explicit owner is passed through. An empty filter becomes a default "All (*.*)" pair.
  save.Owner = 4242;
  dlg->VBGetSaveFileName(save);
  ASSERT_EQ(dialogs->fileRequests.size(), 2u);
  EXPECT_EQ(dialogs->fileRequests[1].owner, 4242);
  EXPECT_EQ(dialogs->fileRequests[1].filter, u"All (*.*)\0 *.*\0\0"s);
  EXPECT_EQ(dialogs->fileRequests[1].fileBuffer, padded(u""));
}

// 260 characters fill the buffer exactly with no padding. One more character raises
// kInvalidProcedureCall before any request is made, for both open (long name) and save (long
// title).
TEST_F(CommonDialogTest, NamesOf260FitAndOf261RaiseError5) {
  OpenFileArgs fits;
  fits.Filename = String(260, u'a');
  fits.FileTitle = String(260, u'b');
  dlg->VBGetOpenFileName(fits);
  ASSERT_EQ(dialogs->fileRequests.size(), 1u);
  EXPECT_EQ(dialogs->fileRequests[0].fileBuffer, String(260, u'a'));

  OpenFileArgs longName;
  longName.Filename = String(261, u'a');
  SaveFileArgs longTitle;
  longTitle.FileTitle = String(261, u'b');
  for (const auto& call : std::vector<std::function<void()>>{
           [&] { dlg->VBGetOpenFileName(longName); }, [&] { dlg->VBGetSaveFileName(longTitle); }}) {
    // test::raised runs the call and returns the raised error, if any. Each oversized call must
    // raise.
    const auto error = test::raised(call);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number(), err::kInvalidProcedureCall);
  }
  EXPECT_EQ(dialogs->fileRequests.size(), 1u);  // no dialog was shown
  // The raise leaves the caller's filename untouched.
  EXPECT_EQ(longName.Filename, String(261, u'a'));
}

TEST_F(CommonDialogTest, ChosenFileIsWrittenBack) {
  // The returned buffers have text after the first NUL. Only the part before it is written back,
  // so "/stale" and "x" are dropped.
  dialogs->fileReplies.push_back(
      {1, OFN_EXPLORER | OFN_HIDEREADONLY, 2, u"/home/u/b.txt\0/stale\0"s, u"b.txt\0x"s, 0});
  OpenFileArgs args;
  args.Filename = u"a.txt";
  args.Filter = u"Text|*.txt|All:*.*";
  EXPECT_TRUE(dlg->VBGetOpenFileName(args));
  EXPECT_EQ(args.Filename, u"/home/u/b.txt");
  EXPECT_EQ(args.FileTitle, u"b.txt");
  // The returned flags replace the caller's flags. ReadOnly stays false because OFN_READONLY was
  // not returned.
  EXPECT_EQ(args.flags, OFN_EXPLORER | OFN_HIDEREADONLY);
  EXPECT_EQ(args.FilterIndex, 2);
  // Filter is rewritten to the single description/pattern pair at the chosen index (2), joined by
  // one NUL and with no trailing terminator.
  EXPECT_EQ(args.Filter, u"All\0*.*"s);
  EXPECT_FALSE(args.ReadOnly);
  EXPECT_EQ(dlg->APIReturn(), 1);
  EXPECT_EQ(dlg->ExtendedError(), 0);
}

// Each case checks which pair the returned index selects. Pairs are counted from 1 over the pieces
// split at both '|' and ':'. An index of 0, or one past the last pair, yields an empty Filter.
TEST_F(CommonDialogTest, ChosenFilterPair) {
  struct Case {
    String filter;
    Long index;
    String pair;
  };
  const Case cases[] = {
      {u"All (*.*)| *.*", 1, u"All (*.*)\0 *.*"s},
      {u"Text|*.txt|All:*.*", 1, u"Text\0*.txt"s},
      {u"Text|*.txt|All:*.*", 2, u"All\0*.*"s},
      {u"Text|*.txt|All:*.*", 3, u""},
      {u"Text|*.txt", 0, u""},
      // A colon in a description splits it too.
      {u"Drive C: files|*.c", 1, u"Drive C\0 files"s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "index " << c.index);
    // Return 1 means success. The reply's index is both the one that selects the pair and the one
    // written back to FilterIndex.
    dialogs->fileReplies.push_back({1, 0, c.index, u"f"s, u"f"s, 0});
    SaveFileArgs args;
    args.Filter = c.filter;
    EXPECT_TRUE(dlg->VBGetSaveFileName(args));
    EXPECT_EQ(args.Filter, c.pair);
    EXPECT_EQ(args.FilterIndex, c.index);
  }
}

TEST_F(CommonDialogTest, ReadOnlyFollowsTheReturnedFlagOnlyWhenSet) {
  struct Case {
    Boolean before;
    Long returned;
    Boolean after;
  };
  // Only a returned OFN_READONLY changes ReadOnly, and only to true. A success without it never
  // clears a ReadOnly that was already true.
  for (const Case c : {Case{false, OFN_READONLY, true}, Case{false, 0, false}, Case{true, 0, true},
                       Case{true, OFN_READONLY, true}}) {
    dialogs->fileReplies.push_back({1, c.returned, 1, u"f"s, u"f"s, 0});
    OpenFileArgs args;
    args.ReadOnly = c.before;
    dlg->VBGetOpenFileName(args);
    EXPECT_EQ(args.ReadOnly, c.after) << c.before << " " << c.returned;
  }
}

// On cancel (0) or failure (2 or 3), Filename, FileTitle, Filter and flags are cleared.
// FilterIndex becomes -1 for open and 0 for save, and ReadOnly is kept. The reply's extended error
// is stored only when the return value is nonzero, so the 0x3003 that comes with a cancel is
// dropped.
TEST_F(CommonDialogTest, CancelledOrFailedFileDialogClearsTheArguments) {
  struct Case {
    const char* name;
    bool save;
    FileDialogReply reply;
    Long filterIndex;
    Long extendedError;
  };
  const Case cases[] = {
      {"open cancelled", false, {0, 7, 3, u"x"s, u"y"s, 0x3003}, -1, 0},
      {"save cancelled", true, {0, 7, 3, u"x"s, u"y"s, 0x3003}, 0, 0},
      {"open failed",
       false,
       {2, 7, 3, u"x"s, u"y"s, FNERR_BUFFERTOOSMALL},
       -1,
       FNERR_BUFFERTOOSMALL},
      {"save failed", true, {3, 7, 3, u"x"s, u"y"s, CDERR_DIALOGFAILURE}, 0, CDERR_DIALOGFAILURE},
      {"failed without a code", false, {2, 0, 0, {}, {}, 0}, -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs->fileReplies.push_back(c.reply);
    // Both branches copy results into these locals so one set of checks covers open and save.
    String filename = u"a.txt", title = u"a", filter = u"All|*.*";
    Long flags = OFN_EXPLORER, filterIndex = 1;
    Boolean readOnly = true;
    Boolean result = true;
    if (c.save) {
      // Aggregate order of SaveFileArgs. OverWritePrompt is true here, and flags is the last
      // field.
      SaveFileArgs a{filename, title, true, filter, filterIndex, u"", u"", u"", -1, flags};
      result = dlg->VBGetSaveFileName(a);
      filename = a.Filename, title = a.FileTitle, filter = a.Filter;
      flags = a.flags, filterIndex = a.FilterIndex;
    } else {
      OpenFileArgs a;
      a.Filename = filename, a.FileTitle = title, a.Filter = filter, a.flags = flags;
      a.ReadOnly = readOnly;
      result = dlg->VBGetOpenFileName(a);
      filename = a.Filename, title = a.FileTitle, filter = a.Filter;
      flags = a.flags, filterIndex = a.FilterIndex, readOnly = a.ReadOnly;
    }
    EXPECT_FALSE(result);
    EXPECT_EQ(filename, u"");
    EXPECT_EQ(title, u"");
    EXPECT_EQ(filter, u"");
    EXPECT_EQ(flags, 0);
    EXPECT_EQ(filterIndex, c.filterIndex);
    EXPECT_TRUE(readOnly);
    // APIReturn always mirrors the service's return value, whatever the outcome.
    EXPECT_EQ(dlg->APIReturn(), c.reply.returnValue);
    EXPECT_EQ(dlg->ExtendedError(), c.extendedError);
  }
}

// The error left by the helper is reset to 0 at the start of the next file dialog, even though
// that dialog succeeds and sets no new error.
TEST_F(CommonDialogTest, EachFileDialogStartsWithTheErrorCleared) {
  leaveExtendedError(FNERR_INVALIDFILENAME);
  dialogs->fileReplies.push_back({1, 0, 1, u"f"s, u"f"s, 0});
  SaveFileArgs args;
  EXPECT_TRUE(dlg->VBGetSaveFileName(args));
  EXPECT_EQ(dlg->ExtendedError(), 0);
  EXPECT_EQ(dlg->APIReturn(), 1);
}

// The title is the text after the last '/' or '\'. A path ending in a separator, or an empty path,
// gives "". Leaving ExtendedError and APIReturn set from the helper shows that VBGetFileTitle
// touches neither.
TEST_F(CommonDialogTest, FileTitleIsTheNameOrEmpty) {
  leaveExtendedError(FNERR_SUBCLASSFAILURE);
  EXPECT_EQ(dlg->VBGetFileTitle(u"/home/u/report.txt"), u"report.txt");
  EXPECT_EQ(dlg->VBGetFileTitle(u"C:\\data\\plan.dwg"), u"plan.dwg");
  EXPECT_EQ(dlg->VBGetFileTitle(u"plain"), u"plain");
  EXPECT_EQ(dlg->VBGetFileTitle(u"/home/u/"), u"");
  EXPECT_EQ(dlg->VBGetFileTitle(u""), u"");
  // Not a dialog: what the last dialog left stays.
  EXPECT_EQ(dlg->ExtendedError(), FNERR_SUBCLASSFAILURE);
  EXPECT_EQ(dlg->APIReturn(), 2);
}

// A service whose title function hands back a buffer with text after the NUL.
class TitleDialogs : public testing::ScriptedCommonDialogs {
 public:
  // 0 is the success value in this test. Any other value makes VBGetFileTitle return "".
  Long titleReturn = 0;
  // Records the buffer size the dialog asks for in requestedSize.
  Long fileTitle(const String&, String& buffer, Long bufferSize) override {
    buffer = padded(u"shown\0hidden"s, static_cast<std::size_t>(bufferSize));
    requestedSize = bufferSize;
    return titleReturn;
  }
  Long requestedSize = 0;
};

// Uses its own service instead of the fixture's, and a GCommonDialog built directly on the stack.
TEST(CommonDialogFileTitle, ReadsUpToTheFirstNulAndOnlyOnSuccess) {
  test::ScopedCommonDialogs<TitleDialogs> dialogs;
  GCommonDialog dlg;
  // Text after the first NUL is not returned. The requested buffer is 260 characters.
  EXPECT_EQ(dlg.VBGetFileTitle(u"x"), u"shown");
  EXPECT_EQ(dialogs->requestedSize, 260);
  // A nonzero return from the title function makes the result empty, even though the buffer still
  // holds "shown".
  dialogs->titleReturn = 1;
  EXPECT_EQ(dlg.VBGetFileTitle(u"x"), u"");
}

// ---- colour ----------------------------------------------------------------

TEST_F(CommonDialogTest, ColorRequestFlags) {
  // CC_RGBINIT is always set. AnyColor chooses CC_ANYCOLOR, otherwise CC_SOLIDCOLOR is used, and
  // the two full-open switches each add their flag. Hook and template flags given by the caller
  // are removed.
  struct Case {
    Boolean anyColor, fullOpen, disableFullOpen;
    Long flags;
  };
  const Case cases[] = {
      {true, false, false, CC_ANYCOLOR | CC_RGBINIT},
      {false, false, false, CC_SOLIDCOLOR | CC_RGBINIT},
      {true, true, false, CC_ANYCOLOR | CC_RGBINIT | CC_FULLOPEN},
      {false, false, true, CC_SOLIDCOLOR | CC_RGBINIT | CC_PREVENTFULLOPEN},
  };
  for (const auto& c : cases) {
    // Owner -1 reaches the service as 0, as the owner check below shows. The initial colour
    // 0x123456 is passed unchanged.
    ChooseColorArgs args{0x123456,          c.anyColor, c.fullOpen,
                         c.disableFullOpen, -1,         CC_ENABLEHOOK | CC_ENABLETEMPLATE};
    dlg->VBChooseColor(args);
    const auto& r = dialogs->colorRequests.back();
    EXPECT_EQ(r.flags, c.flags);
    EXPECT_EQ(r.color, 0x123456);
    EXPECT_EQ(r.owner, 0);
  }
  ChooseColorArgs owned;
  owned.Owner = 77;
  dlg->VBChooseColor(owned);
  EXPECT_EQ(dialogs->colorRequests.back().owner, 77);
}

// A fresh dialog is used per case so stored state from earlier cases cannot leak in. A cancel
// carries 0x5000 as its error, but it is not stored because only a nonzero return keeps the error.
// Cancel and failure both set Color to -1.
TEST_F(CommonDialogTest, ColorResults) {
  struct Case {
    const char* name;
    Long returnValue;
    Long extendedError;
    Boolean result;
    Long color;
    Long storedError;
  };
  const Case cases[] = {
      {"chosen", 1, 0, true, 0x00FF8040, 0},
      {"cancelled", 0, 0x5000, false, -1, 0},
      {"failed", 2, CDERR_MEMALLOCFAILURE, false, -1, CDERR_MEMALLOCFAILURE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto fresh = GCommonDialog::create();
    ColorDialogReply reply{c.returnValue, 0x00FF8040, {}, c.extendedError};
    // Copies the fresh dialog's own custom colours into the reply, so writing them back leaves the
    // slots as they were.
    for (Long i = 0; i < 16; ++i)
      reply.customColors[i] = fresh->CustomColor(static_cast<Integer>(i));
    dialogs->colorReplies.push_back(reply);
    ChooseColorArgs args{0x10};
    EXPECT_EQ(fresh->VBChooseColor(args), c.result);
    EXPECT_EQ(args.Color, c.color);
    EXPECT_EQ(fresh->APIReturn(), c.returnValue);
    EXPECT_EQ(fresh->ExtendedError(), c.storedError);
  }
}

// Unlike file and font dialogs, a cancelled colour dialog does not reset the error left by the
// earlier open dialog. With no reply queued it returns 0.
TEST_F(CommonDialogTest, CancelledColorKeepsTheErrorOfAnEarlierDialog) {
  leaveExtendedError(FNERR_INVALIDFILENAME);
  ChooseColorArgs args;
  EXPECT_FALSE(dlg->VBChooseColor(args));
  EXPECT_EQ(dlg->APIReturn(), 0);
  EXPECT_EQ(dlg->ExtendedError(), FNERR_INVALIDFILENAME);
}

TEST_F(CommonDialogTest, CustomColorsStartAsSystemColorsAndKeepChanges) {
  // Slots 0 to 15 start from the service's sysColor of the same index. Reads outside that range
  // return -1.
  const auto system = platform::commonDialogs();
  EXPECT_EQ(dlg->CustomColor(5), system->sysColor(5));
  EXPECT_EQ(dlg->CustomColor(16), -1);
  EXPECT_EQ(dlg->CustomColor(-1), -1);

  // Setting first still fills the other slots, and out-of-range sets do nothing.
  auto other = GCommonDialog::create();
  // Only index 3 is set. The -1 and 16 writes are ignored, and the loop below shows that the other
  // slots still hold their system colours.
  other->CustomColor(3, 0x0A0B0C);
  other->CustomColor(-1, 0x111111);
  other->CustomColor(16, 0x222222);
  for (Integer i = 0; i < 16; ++i) {
    EXPECT_EQ(other->CustomColor(i), i == 3 ? 0x0A0B0C : system->sysColor(i)) << i;
  }

  // The dialog gets the slots and what the user leaves in them stays.
  ChooseColorArgs args;
  other->VBChooseColor(args);
  ASSERT_EQ(dialogs->colorRequests.size(), 1u);
  EXPECT_EQ(dialogs->colorRequests[0].customColors[3], 0x0A0B0C);
  EXPECT_EQ(dialogs->colorRequests[0].customColors[0], system->sysColor(0));

  // This reply's return value is 0, a cancel. Even so, the custom colours it returns are kept, so
  // slot 15 becomes 0x00ABCDEF.
  ColorDialogReply reply{0, 0, dialogs->colorRequests[0].customColors, 0};
  reply.customColors[15] = 0x00ABCDEF;
  dialogs->colorReplies.push_back(reply);
  // Requests 0, 1 and 2 come from the three VBChooseColor calls. The third call sends both the
  // user's change and the earlier set slot.
  other->VBChooseColor(args);
  EXPECT_EQ(other->CustomColor(15), 0x00ABCDEF);
  other->VBChooseColor(args);
  EXPECT_EQ(dialogs->colorRequests[2].customColors[15], 0x00ABCDEF);
  EXPECT_EQ(dialogs->colorRequests[2].customColors[3], 0x0A0B0C);
}

// ---- font ------------------------------------------------------------------

std::shared_ptr<PropertyBagForm> makeFont(Double size = 10, String name = u"Arial") {
  // Builds a property-bag font object. Tests expect writes() to be empty after these setup
  // assignments, so only the dialog's writes are recorded there.
  auto font = PropertyBagForm::create(u"Font");
  (*font)[u"Name"] = std::move(name);
  (*font)[u"Size"] = size;
  (*font)[u"Bold"] = false;
  (*font)[u"Italic"] = false;
  (*font)[u"Underline"] = false;
  (*font)[u"Strikethrough"] = false;
  (*font)[u"Weight"] = Integer{400};
  return font;
}

// With CurFont unset, kObjectNotSet is raised before any font request is made.
TEST_F(CommonDialogTest, ChooseFontWithoutAFontRaises91) {
  ChooseFontArgs args;
  const auto error = test::raised([&] { dlg->VBChooseFont(args); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->number(), err::kObjectNotSet);
  EXPECT_TRUE(dialogs->fontRequests.empty());
}

TEST_F(CommonDialogTest, FontRequestFlagsAndPrinter) {
  struct Case {
    const char* name;
    Long printerDC;
    Long flags;
    Long color, minSize, maxSize;
    Long requestFlags;
    Long printerAfter;
  };
  // The printer DC the service hands out when a printer is needed but none was given.
  const Long kDefaultPrinter = 777;
  // CF_INITTOLOGFONTSTRUCT is always added. A PrinterDC of -1 with no printer flags means screen
  // fonts and a DC of 0. With CF_PRINTERFONTS or CF_BOTH, the service's default DC fills in. A
  // given DC (55) adds CF_PRINTERFONTS. A nonzero colour adds CF_EFFECTS, and a nonzero min or max
  // size adds CF_LIMITSIZE.
  const Case cases[] = {
      {"screen fonts only", -1, 0, 0, 0, 0, CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT, 0},
      {"default printer", -1, CF_PRINTERFONTS, 0, 0, 0, CF_PRINTERFONTS | CF_INITTOLOGFONTSTRUCT,
       kDefaultPrinter},
      {"both, default printer", -1, CF_BOTH, 0, 0, 0, CF_BOTH | CF_INITTOLOGFONTSTRUCT,
       kDefaultPrinter},
      {"given printer", 55, 0, 0, 0, 0, CF_PRINTERFONTS | CF_INITTOLOGFONTSTRUCT, 55},
      {"colour and sizes", -1, 0, 0xFF, 8, 0,
       CF_SCREENFONTS | CF_EFFECTS | CF_LIMITSIZE | CF_INITTOLOGFONTSTRUCT, 0},
      {"max size alone", -1, 0, 0, 0, 72, CF_SCREENFONTS | CF_LIMITSIZE | CF_INITTOLOGFONTSTRUCT,
       0},
      {"hook, template and apply removed", -1,
       CF_ENABLEHOOK | CF_ENABLETEMPLATE | CF_APPLY | CF_ENABLETEMPLATEHANDLE | CF_TTONLY, 0, 0, 0,
       CF_SCREENFONTS | CF_ENABLETEMPLATEHANDLE | CF_TTONLY | CF_INITTOLOGFONTSTRUCT, 0},
  };
  dialogs->printerDC = kDefaultPrinter;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Field order is CurFont, PrinterDC, Owner, Color, MinSize, MaxSize, flags. No reply is
    // queued, so each call is cancelled and returns false.
    ChooseFontArgs args{makeFont(), c.printerDC, -1, c.color, c.minSize, c.maxSize, c.flags};
    EXPECT_FALSE(dlg->VBChooseFont(args));
    const auto& r = dialogs->fontRequests.back();
    EXPECT_EQ(r.flags, c.requestFlags);
    EXPECT_EQ(args.flags, c.requestFlags);  // the composed flags stay in the argument
    EXPECT_EQ(args.PrinterDC, c.printerAfter);
    EXPECT_EQ(r.printerDC, c.printerAfter);
    EXPECT_EQ(r.color, c.color);
    EXPECT_EQ(r.minSize, c.minSize);
    EXPECT_EQ(r.maxSize, c.maxSize);
    EXPECT_EQ(r.owner, 0);
  }
}

// Height worked example: 10.125 pt at 15 twips per pixel is 202.5 / 15 = 13.5, which rounds to 14
// and gives -14. The point size for 8.25 pt is 82.5 tenths, which rounds to 82.
TEST_F(CommonDialogTest, FontRecordFromTheFontObject) {
  struct Case {
    Double size;
    Double twipsPerPixelY;
    Long height;     // -(size * 20 / twips per pixel), halves to even
    Long pointSize;  // tenths, halves to even
  };
  const Case cases[] = {
      {9, 15, -12, 90},       {10, 15, -13, 100},  {9.375, 15, -12, 94},
      {10.125, 15, -14, 101}, {8.25, 15, -11, 82}, {9, 12, -15, 90},
      {10.5, 15, -14, 105},   {8.5, 20, -8, 85},   {7.25, 20, -7, 72},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.size << " pt at " << c.twipsPerPixelY);
    // Only the vertical twips-per-pixel value feeds the height. The screen is replaced for every
    // case.
    sandbox.setScreen(FixedScreen(1920, 1080, 99, c.twipsPerPixelY));
    ChooseFontArgs args;
    args.CurFont = makeFont(c.size);
    dlg->VBChooseFont(args);
    EXPECT_EQ(dialogs->fontRequests.back().font.height, c.height);
    EXPECT_EQ(dialogs->fontRequests.back().pointSize, c.pointSize);
  }

  auto font = makeFont(12, u"Times New Roman");
  (*font)[u"Italic"] = true;
  (*font)[u"Strikethrough"] = true;
  (*font)[u"Weight"] = Integer{700};
  ChooseFontArgs args;
  args.CurFont = font;
  dlg->VBChooseFont(args);
  const LogFont& f = dialogs->fontRequests.back().font;
  EXPECT_EQ(f.weight, 700);
  EXPECT_EQ(f.italic, 1);
  EXPECT_EQ(f.underline, 0);
  EXPECT_EQ(f.strikeOut, 1);
  // faceName is a NUL-padded buffer, so the comparison uses only the text before the first NUL.
  EXPECT_EQ(f.faceName.substr(0, f.faceName.find(u'\0')), u"Times New Roman");
  EXPECT_TRUE(font->writes().empty());  // a cancelled dialog changes nothing
}

TEST_F(CommonDialogTest, ChosenFontIsWrittenBack) {
  FontDialogReply reply;
  reply.returnValue = 1;
  reply.flags = CF_SCREENFONTS | CF_EFFECTS;
  reply.color = 0x0000FF;
  // LogFont order is height, weight, italic, underline, strikeOut, faceName. The name is read only
  // up to its first NUL, so "Arial" is ignored.
  reply.font = {-16, 700, 1, 1, 0, u"Courier New\0Arial"s};
  // pointSize is in tenths, so 125 gives Size 12.5. Italic, Underline, Strikethrough and Weight
  // come from the LogFont, and flags and Color return into args.
  reply.pointSize = 125;
  reply.fontType = BOLD_FONTTYPE | SCREEN_FONTTYPE;
  dialogs->fontReplies.push_back(reply);
  auto font = makeFont();
  ChooseFontArgs args{font};
  EXPECT_TRUE(dlg->VBChooseFont(args));
  EXPECT_EQ(dlg->APIReturn(), 1);
  EXPECT_EQ(args.flags, CF_SCREENFONTS | CF_EFFECTS);
  EXPECT_EQ(args.Color, 0x0000FF);
  EXPECT_EQ((*font)[u"Bold"], Variant(true));
  EXPECT_EQ((*font)[u"Italic"], Variant(true));
  EXPECT_EQ((*font)[u"Underline"], Variant(true));
  EXPECT_EQ((*font)[u"Strikethrough"], Variant(false));
  EXPECT_EQ((*font)[u"Weight"], Variant(Integer{700}));
  EXPECT_EQ((*font)[u"Size"], Variant(12.5));
  EXPECT_EQ((*font)[u"Name"], Variant(u"Courier New"));

  // Bold comes from the font type, not from the weight.
  reply.fontType = REGULAR_FONTTYPE;
  dialogs->fontReplies.push_back(reply);
  EXPECT_TRUE(dlg->VBChooseFont(args));
  EXPECT_EQ((*font)[u"Bold"], Variant(false));
  EXPECT_EQ((*font)[u"Weight"], Variant(Integer{700}));
}

TEST_F(CommonDialogTest, FailedFontDialogStoresTheErrorAndLeavesTheFont) {
  leaveExtendedError(FNERR_INVALIDFILENAME);
  auto font = makeFont();
  ChooseFontArgs args{font};
  EXPECT_FALSE(dlg->VBChooseFont(args));  // cancelled clears what was left
  EXPECT_EQ(dlg->ExtendedError(), 0);

  // Return 3 is a failure. CFERR_NOFONTS is stored, but the reply's colour 5 is not written, so
  // args.Color keeps its default 0 and the font object is untouched.
  FontDialogReply failed;
  failed.returnValue = 3;
  failed.extendedError = CFERR_NOFONTS;
  failed.color = 5;
  dialogs->fontReplies.push_back(failed);
  EXPECT_FALSE(dlg->VBChooseFont(args));
  EXPECT_EQ(dlg->APIReturn(), 3);
  EXPECT_EQ(dlg->ExtendedError(), CFERR_NOFONTS);
  EXPECT_EQ(args.Color, 0);
  EXPECT_TRUE(font->writes().empty());
}

// ---- print -----------------------------------------------------------------

std::shared_ptr<PropertyBagForm> makePrinter() {
  // Printer object with the four properties that print and page setup write back. writes() records
  // each successful write as "Name=value".
  auto printer = PropertyBagForm::create(u"Printer");
  (*printer)[u"Copies"] = Integer{1};
  (*printer)[u"Orientation"] = Integer{1};
  (*printer)[u"PaperSize"] = Integer{9};
  (*printer)[u"PrintQuality"] = Integer{-1};
  return printer;
}

TEST_F(CommonDialogTest, PrintRequest) {
  // PD_RETURNDC and PD_USEDEVMODECOPIES are present in every print request.
  const Long kAlways = PD_RETURNDC | PD_USEDEVMODECOPIES;
  struct Case {
    const char* name;
    PrintDlgArgs args;
    Long flags;
  };
  auto with = [](auto change) {
    PrintDlgArgs a;
    change(a);
    return a;
  };
  // ShowPrintToFile defaults to false, which adds PD_HIDEPRINTTOFILE. DisablePrintToFile defaults
  // to true, which adds PD_DISABLEPRINTTOFILE, so the two work independently.
  const Case cases[] = {
      {"defaults: print to file hidden and disabled",
       {},
       kAlways | PD_HIDEPRINTTOFILE | PD_DISABLEPRINTTOFILE},
      {"print to file shown and enabled", with([](PrintDlgArgs& a) {
         a.ShowPrintToFile = true;
         a.DisablePrintToFile = false;
       }),
       kAlways},
      {"every switch", with([](PrintDlgArgs& a) {
         a.DisablePageNumbers = a.DisableSelection = a.PrintToFile = a.PreventWarning = true;
         a.Collate = a.ShowPrintToFile = true;
       }),
       kAlways | PD_NOPAGENUMS | PD_NOSELECTION | PD_PRINTTOFILE | PD_NOWARNING | PD_COLLATE |
           PD_DISABLEPRINTTOFILE},
      {"page numbers", with([](PrintDlgArgs& a) { a.PrintRange = eprPageNumbers; }),
       kAlways | PD_HIDEPRINTTOFILE | PD_DISABLEPRINTTOFILE | PD_PAGENUMS},
      {"selection", with([](PrintDlgArgs& a) { a.PrintRange = eprSelection; }),
       kAlways | PD_HIDEPRINTTOFILE | PD_DISABLEPRINTTOFILE | PD_SELECTION},
      {"caller's flags unused",
       with([](PrintDlgArgs& a) { a.flags = PD_ENABLEPRINTHOOK | PD_RETURNIC; }),
       kAlways | PD_HIDEPRINTTOFILE | PD_DISABLEPRINTTOFILE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PrintDlgArgs args = c.args;
    dlg->VBPrintDlg(args);
    EXPECT_EQ(dialogs->printRequests.back().flags, c.flags);
  }

  PrintDlgArgs pages;
  pages.FromPage = 0x12345;
  pages.Owner = -1;  // passed as it is
  dlg->VBPrintDlg(pages);
  const auto& r = dialogs->printRequests.back();
  // Page numbers keep only their low 16 bits: 0x12345 becomes 0x2345, and the default ToPage of -1
  // becomes 0xFFFF. The page range is fixed at 1 to 0xFFFF.
  EXPECT_EQ(r.fromPage, 0x2345);
  EXPECT_EQ(r.toPage, 0xFFFF);  // the default -1
  EXPECT_EQ(r.minPage, 1);
  EXPECT_EQ(r.maxPage, 0xFFFF);
  EXPECT_EQ(r.owner, -1);
}

TEST_F(CommonDialogTest, PrintedChoicesAreWrittenBack) {
  struct Case {
    const char* name;
    Long flags;
    Long fromPage, toPage;
    Long collate;
    EPrintRange range;
    Long from, to;
    Boolean printToFile, collated;
  };
  // PD_PAGENUMS outranks PD_SELECTION, and no range flag means eprAll. Pages are read back as
  // signed 16-bit: 0xFFFF gives -1 and 0x8000 gives -32768. Collate becomes true only for a
  // device-mode value of 1; the value 2 gives false even with PD_COLLATE.
  const Case cases[] = {
      {"page numbers win", PD_PAGENUMS | PD_SELECTION | PD_PRINTTOFILE, 3, 0xFFFF, 1,
       eprPageNumbers, 3, -1, true, true},
      {"selection", PD_SELECTION, 0x8000, 0x7FFF, 0, eprSelection, -32768, 32767, false, false},
      {"all", PD_COLLATE, 1, 9, 2, eprAll, 1, 9, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Order: return 1, hdc 999, flags, from, to, and a device mode of copies, collate,
    // orientation, paper size and print quality, then the extended error.
    PrintDialogReply reply{1, 999, c.flags, c.fromPage, c.toPage, {4, c.collate, 2, 8, -3}, 0};
    dialogs->printReplies.push_back(reply);
    auto printer = makePrinter();
    PrintDlgArgs args;
    args.PrintRange = eprSelection;
    args.PrintToFile = true;
    args.Collate = true;
    args.Printer = printer;
    EXPECT_TRUE(dlg->VBPrintDlg(args));
    EXPECT_EQ(dlg->APIReturn(), 1);
    EXPECT_EQ(args.hdc, 999);
    EXPECT_EQ(args.PrintRange, c.range);
    EXPECT_EQ(args.FromPage, c.from);
    EXPECT_EQ(args.ToPage, c.to);
    EXPECT_EQ(args.PrintToFile, c.printToFile);
    EXPECT_EQ(args.Copies, 4);
    EXPECT_EQ(args.Collate, c.collated);
    // The device-mode copies, orientation, paper size and quality go to the printer object. Copies
    // also goes into args.
    EXPECT_EQ((*printer)[u"Copies"], Variant(Integer{4}));
    EXPECT_EQ((*printer)[u"Orientation"], Variant(Integer{2}));
    EXPECT_EQ((*printer)[u"PaperSize"], Variant(Integer{8}));
    EXPECT_EQ((*printer)[u"PrintQuality"], Variant(Integer{-3}));
  }
}

// A property write that raises is skipped and the remaining writes go ahead. A property the
// printer lacks is not written, so only two writes are recorded.
TEST_F(CommonDialogTest, APrinterThatRefusesASettingKeepsItAndTheRestAreSet) {
  dialogs->printReplies.push_back({1, 5, 0, 1, 1, {3, 0, 2, 5, -4}, 0});
  auto printer = makePrinter();
  printer->failOnWrite(u"Orientation", Error(380, u"Printer", u"Invalid property value"));
  printer->remove(u"PrintQuality");  // and one it does not have at all
  PrintDlgArgs args;
  args.Printer = printer;
  EXPECT_TRUE(dlg->VBPrintDlg(args));
  EXPECT_EQ(printer->writes(), (std::vector<String>{u"Copies=3", u"PaperSize=5"}));
  EXPECT_EQ(args.Copies, 3);
}

TEST_F(CommonDialogTest, PrintCancelledOrFailedLeavesTheArguments) {
  struct Case {
    Long returnValue;
    Long extendedError;
    Long stored;
  };
  // On cancel (0) or failure (2), hdc, range, pages, copies and collate keep the caller's values
  // or their defaults. The error is stored only for the failure.
  for (const Case c :
       {Case{0, PDERR_NODEFAULTPRN, 0}, Case{2, PDERR_NODEFAULTPRN, PDERR_NODEFAULTPRN}}) {
    SCOPED_TRACE(c.returnValue);
    dialogs->printReplies.push_back(
        {c.returnValue, 5, PD_PAGENUMS, 7, 8, {9, 1, 2, 3, 4}, c.extendedError});
    auto printer = makePrinter();
    PrintDlgArgs args;
    args.hdc = 11;
    args.Copies = 2;
    args.Printer = printer;
    EXPECT_FALSE(dlg->VBPrintDlg(args));
    EXPECT_EQ(dlg->APIReturn(), c.returnValue);
    EXPECT_EQ(dlg->ExtendedError(), c.stored);
    EXPECT_EQ(args.hdc, 11);
    EXPECT_EQ(args.PrintRange, eprAll);
    EXPECT_EQ(args.FromPage, 1);
    EXPECT_EQ(args.ToPage, -1);
    EXPECT_EQ(args.Copies, 2);
    EXPECT_FALSE(args.Collate);
    EXPECT_TRUE(printer->writes().empty());
  }
}

// ---- page setup --------------------------------------------------------------

TEST_F(CommonDialogTest, PageSetupRequest) {
  struct Case {
    const char* name;
    EPageSetupUnits units;
    Boolean disableAll;
    Long flags;
    Long factor;
  };
  // PSD_MARGINS and PSD_MINMARGINS are always set, with the unit flag chosen by Units. Each
  // Disable switch adds its flag, and the caller's hook flag is dropped.
  const Case cases[] = {
      {"inches", epsuInches, false, PSD_MARGINS | PSD_MINMARGINS | PSD_INTHOUSANDTHSOFINCHES, 1000},
      {"millimetres", epsuMillimeters, false,
       PSD_MARGINS | PSD_MINMARGINS | PSD_INHUNDREDTHSOFMILLIMETERS, 100},
      {"everything disabled", epsuInches, true,
       PSD_MARGINS | PSD_MINMARGINS | PSD_INTHOUSANDTHSOFINCHES | PSD_DISABLEMARGINS |
           PSD_DISABLEORIENTATION | PSD_DISABLEPAPER | PSD_DISABLEPRINTER,
       1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PageSetupArgs args;
    args.Owner = -1;
    args.Units = c.units;
    args.DisableMargins = args.DisableOrientation = args.DisablePaper = args.DisablePrinter =
        c.disableAll;
    args.LeftMargin = 1, args.TopMargin = 2, args.RightMargin = 3, args.BottomMargin = 4;
    args.MinLeftMargin = 5, args.MinTopMargin = 6, args.MinRightMargin = 7;
    args.MinBottomMargin = 8;
    args.flags = PSD_ENABLEPAGESETUPHOOK;
    EXPECT_FALSE(dlg->VBPageSetupDlg(args));
    const auto& r = dialogs->pageSetupRequests.back();
    EXPECT_EQ(r.flags, c.flags);
    EXPECT_EQ(r.owner, -1);
    const Long f = c.factor;
    // Margins are scaled into the unit of the request: ×1000 for inches, ×100 for millimetres.
    // Example: margin 3 in inches is sent as 3000.
    EXPECT_EQ(r.margins, (std::array<Long, 4>{1 * f, 2 * f, 3 * f, 4 * f}));
    EXPECT_EQ(r.minMargins, (std::array<Long, 4>{5 * f, 6 * f, 7 * f, 8 * f}));
    EXPECT_EQ(args.LeftMargin, 1);  // cancelled: unchanged
  }
  PageSetupArgs mm;
  mm.Units = epsuMillimeters;
  mm.LeftMargin = 20;
  dlg->VBPageSetupDlg(mm);
  EXPECT_EQ(dialogs->pageSetupRequests.back().margins[0], 2000);
}

// The scaling is checked before any request. 2147484 × 1000 = 2147484000, which exceeds 2147483647
// and raises kOverflow. The same check applies to negative values and to minimum margins.
TEST_F(CommonDialogTest, PageSetupMarginBeyondLongRaisesOverflowBeforeTheDialog) {
  struct Case {
    EPageSetupUnits units;
    Long PageSetupArgs::*margin;
    Long value;
  };
  const Case cases[] = {
      {epsuInches, &PageSetupArgs::LeftMargin, 2147484},  // * 1000 > 2^31 - 1
      {epsuInches, &PageSetupArgs::MinBottomMargin, -2147484},
      {epsuMillimeters, &PageSetupArgs::RightMargin, 21474837},  // * 100 > 2^31 - 1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    PageSetupArgs args;
    args.Units = c.units;
    args.*c.margin = c.value;
    const auto error = test::raised([&] { dlg->VBPageSetupDlg(args); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number(), err::kOverflow);
  }
  EXPECT_TRUE(dialogs->pageSetupRequests.empty());

  PageSetupArgs largest;
  largest.TopMargin = 2147483;  // * 1000 still fits
  dlg->VBPageSetupDlg(largest);
  ASSERT_EQ(dialogs->pageSetupRequests.size(), 1u);
  // 2147483 × 1000 = 2147483000 is the largest inch margin that still fits.
  EXPECT_EQ(dialogs->pageSetupRequests[0].margins[1], 2147483000);
}

TEST_F(CommonDialogTest, PageSetupWritesBackRoundedMarginsAndTheDeviceMode) {
  leaveExtendedError(FNERR_INVALIDFILENAME);
  PageSetupReply reply;
  // Success also resets the error left by the helper. After a successful page setup, APIReturn
  // reads 0 rather than the 5 the service returned.
  reply.returnValue = 5;  // any nonzero value is success
  reply.margins = {1250, 1350, 1260, -1250};
  reply.minMargins = {1249, 50, 150, 0};
  reply.deviceMode = {2, 0, eoLandscape, epsA3, epqHigh};
  dialogs->pageSetupReplies.push_back(reply);
  auto printer = makePrinter();
  PageSetupArgs args;
  args.Units = epsuMillimeters;
  args.Printer = printer;
  EXPECT_TRUE(dlg->VBPageSetupDlg(args));
  // Returned margins are divided back by the factor and rounded half to even. For example, 1260 /
  // 100 = 12.6 gives 13, and 150 / 100 = 1.5 gives 2.
  EXPECT_EQ(args.LeftMargin, 12);  // 12.5 to even
  EXPECT_EQ(args.TopMargin, 14);   // 13.5 to even
  EXPECT_EQ(args.RightMargin, 13);
  EXPECT_EQ(args.BottomMargin, -12);
  EXPECT_EQ(args.MinLeftMargin, 12);
  EXPECT_EQ(args.MinTopMargin, 0);  // 0.5 to even
  EXPECT_EQ(args.MinRightMargin, 2);
  EXPECT_EQ(args.MinBottomMargin, 0);
  EXPECT_EQ(args.PaperSize, epsA3);
  EXPECT_EQ(args.Orientation, eoLandscape);
  EXPECT_EQ(args.PrintQuality, epqHigh);
  // All four device-mode values are written to the printer, in this order.
  EXPECT_EQ(printer->writes(), (std::vector<String>{u"Copies=2", u"Orientation=2", u"PaperSize=8",
                                                    u"PrintQuality=-4"}));
  EXPECT_EQ(dlg->APIReturn(), 0);
  EXPECT_EQ(dlg->ExtendedError(), 0);

  // Inches divide by 1000: 2499 gives 2.499, which is 2, and 3500 gives 3.5, which rounds to 4.
  reply.margins = {12500, 2499, 2500, 3500};
  dialogs->pageSetupReplies.push_back(reply);
  PageSetupArgs inches;
  EXPECT_TRUE(dlg->VBPageSetupDlg(inches));
  EXPECT_EQ(inches.LeftMargin, 12);
  EXPECT_EQ(inches.TopMargin, 2);
  EXPECT_EQ(inches.RightMargin, 2);
  EXPECT_EQ(inches.BottomMargin, 4);
  EXPECT_EQ(dlg->APIReturn(), 0);
}

// The default reply counts as a cancel here. Margins, paper size, orientation and quality keep
// their PageSetupArgs defaults, and the printer is not written.
TEST_F(CommonDialogTest, PageSetupCancelledLeavesEverything) {
  PageSetupReply reply;
  reply.margins = {9000, 9000, 9000, 9000};
  reply.deviceMode = {2, 0, eoLandscape, epsA3, epqHigh};
  dialogs->pageSetupReplies.push_back(reply);
  auto printer = makePrinter();
  PageSetupArgs args;
  args.LeftMargin = 1;
  args.Printer = printer;
  EXPECT_FALSE(dlg->VBPageSetupDlg(args));
  EXPECT_EQ(args.LeftMargin, 1);
  EXPECT_EQ(args.PaperSize, epsLetter);
  EXPECT_EQ(args.Orientation, eoPortrait);
  EXPECT_EQ(args.PrintQuality, epqDraft);
  EXPECT_TRUE(printer->writes().empty());
}

// ---- the rest --------------------------------------------------------------

TEST_F(CommonDialogTest, DialogHookReturnsEmpty) {
  // DialogHook returns an empty value for any arguments.
  EXPECT_TRUE(dlg->DialogHook(1, 0x110, 2, 3).isEmpty());
}

// With the headless service every dialog returns false and leaves a 0 return and no error. File
// arguments are still cleared the same way as a cancel, and the colour becomes -1 while custom
// colours are kept. VBGetFileTitle still extracts the name.
TEST(HeadlessCommonDialogs, EveryDialogIsCancelled) {
  testing::Sandbox sandbox;
  test::ScopedCommonDialogs<HeadlessCommonDialogs> headless;
  GCommonDialog dlg;

  OpenFileArgs open;
  open.Filename = u"a";
  EXPECT_FALSE(dlg.VBGetOpenFileName(open));
  EXPECT_EQ(open.FilterIndex, -1);
  EXPECT_EQ(open.Filename, u"");
  SaveFileArgs save;
  EXPECT_FALSE(dlg.VBGetSaveFileName(save));
  EXPECT_EQ(save.FilterIndex, 0);

  const Long custom = dlg.CustomColor(7);
  ChooseColorArgs color{0x123};
  EXPECT_FALSE(dlg.VBChooseColor(color));
  EXPECT_EQ(color.Color, -1);
  EXPECT_EQ(dlg.CustomColor(7), custom);

  auto font = makeFont();
  ChooseFontArgs fontArgs{font};
  EXPECT_FALSE(dlg.VBChooseFont(fontArgs));
  EXPECT_TRUE(font->writes().empty());

  PrintDlgArgs print;
  EXPECT_FALSE(dlg.VBPrintDlg(print));
  PageSetupArgs page;
  page.LeftMargin = 3;
  EXPECT_FALSE(dlg.VBPageSetupDlg(page));
  EXPECT_EQ(page.LeftMargin, 3);
  EXPECT_EQ(dlg.APIReturn(), 0);
  EXPECT_EQ(dlg.ExtendedError(), 0);
  EXPECT_EQ(dlg.VBGetFileTitle(u"/tmp/x.txt"), u"x.txt");
}

}  // namespace
}  // namespace ra_riz
