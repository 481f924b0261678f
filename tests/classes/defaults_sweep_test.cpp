// The defaults a member table declares against the C++ defaults of the members they
// call: every by-name member with optional parameters, called with them left out,
// does what the direct C++ call with them left out does.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/classes/library_classes.h"
#include "ra_riz/collections/collection_manager.h"
#include "ra_riz/dialogs/common_dialog.h"
#include "ra_riz/files/cls_file.h"
#include "ra_riz/model/collection.h"
#include "ra_riz/model/error.h"
#include "ra_riz/model/member_table.h"
#include "ra_riz/model/utf.h"
#include "ra_riz/services/services.h"
#include "ra_riz/settings/mix_strategy.h"
#include "ra_riz/testing/property_bag_form.h"
#include "ra_riz/testing/sandbox.h"
#include "ra_riz/testing/scripted_common_dialogs.h"

namespace ra_riz {
namespace {

using Args = std::vector<Variant>;
using testing::PropertyBagForm;

std::string text(const String& s) { return toUtf8(s); }
std::string text(const Variant& v) {
  if (v.isMissing()) return "<missing>";
  if (v.isObject()) return "<object>";
  if (const VariantArray* a = v.array()) {
    std::string out = "[";
    if (a->isDimensioned()) {
      for (const Variant& item : a->items()) out += text(item) + ",";
    }
    return out + "]";
  }
  return text(v.typeName()) + ":" + text(v.toText());
}

// The members whose defaults live in a virtual function's signature: what a call
// reached them with. A host calls them through the base class, whose declaration
// carries the defaults.
class RecordingReader : public IFileReader {
 public:
  // Records the file number and which of the two pointer arguments arrived non-null. For example,
  // a call with 7 and both pointers null leaves the log as "7", and a call with both set leaves "7
  // command version".
  void ReadHandle(Integer FileNr, String* HeaderCommand, Long* HeaderExVersion) override {
    log = std::to_string(FileNr) + (HeaderCommand != nullptr ? " command" : "") +
          (HeaderExVersion != nullptr ? " version" : "");
  }
  std::string log;
};

class RecordingWriter : public IFileWriter {
 public:
  // Records the file number and the rendered text of both variants, so a defaulted argument shows
  // in the log exactly as its value renders, for example "<missing>" for a missing variant.
  void WriteHandle(Integer FileNr, Variant HeaderCommand, Variant FileDataVersion) override {
    log = std::to_string(FileNr) + " " + text(HeaderCommand) + " " + text(FileDataVersion);
  }
  std::string log;
};

class RecordingStrategy : public IMixStrategy {
 public:
  // Records whether a form object arrived, then the number and every variant, so each defaulted
  // parameter of the interface's declaration becomes visible in the trace.
  void OnLoadFormPosError(ra_riz::Object Form, Long Number, Variant Source, Variant Description,
                          Variant HelpFile, Variant HelpContext) override {
    log = std::string(Form ? "form " : "none ") + std::to_string(Number) + " " + text(Source) +
          " " + text(Description) + " " + text(HelpFile) + " " + text(HelpContext);
  }
  std::string log;
};

// Orders the managed collection by each item's value read as a double; the manager in World is
// given this sort before any item is added.
class Ascending : public ISort {
 public:
  Boolean Greater(Variant& a, Variant& b) override { return b.toDouble() > a.toDouble(); }
  Boolean Smaller(Variant& a, Variant& b) override { return a.toDouble() < b.toDouble(); }
};

// Builds the font object that VBChooseFont receives as CurFont: Arial, size 10, weight 400, with
// no bold, italic, underline or strikethrough.
std::shared_ptr<PropertyBagForm> makeFont() {
  auto font = PropertyBagForm::create(u"Font");
  (*font)[u"Name"] = u"Arial";
  (*font)[u"Size"] = Double{10};
  (*font)[u"Bold"] = false;
  (*font)[u"Italic"] = false;
  (*font)[u"Underline"] = false;
  (*font)[u"Strikethrough"] = false;
  (*font)[u"Weight"] = Integer{400};
  return font;
}

// Fresh objects for one way of calling, and a record of everything a call left
// behind that its result and written-back arguments do not show.
struct World {
  // Shared by both worlds of a case; the constructor clears its UI record so a world's trace holds
  // only the boxes its own call raised.
  testing::Sandbox& sandbox;
  // The test installs these as the platform's common dialogs for the lifetime of one call, so
  // every dialog request lands in this world's own request lists.
  std::shared_ptr<testing::ScriptedCommonDialogs> dialogs =
      std::make_shared<testing::ScriptedCommonDialogs>();
  std::shared_ptr<clsMix> mix = clsMix::create();
  std::shared_ptr<Collection> collection = Collection::create();
  std::shared_ptr<CollecionManager> manager = CollecionManager::create();
  // The collection the manager works on, holding 1 and 5 after construction.
  std::shared_ptr<Collection> managed = Collection::create();
  std::shared_ptr<clsFile> file = clsFile::create();
  std::shared_ptr<RecordingReader> reader = std::make_shared<RecordingReader>();
  std::shared_ptr<RecordingWriter> writer = std::make_shared<RecordingWriter>();
  std::shared_ptr<RecordingStrategy> strategy = std::make_shared<RecordingStrategy>();
  std::shared_ptr<GCommonDialog> dialog = GCommonDialog::create();
  std::shared_ptr<PropertyBagForm> form = PropertyBagForm::create();
  std::shared_ptr<PropertyBagForm> font = makeFont();

  // The managed collection and its sort are attached to the manager before items are added. The
  // form gets WindowState 0 and 600 for each of Left, Top, Width and Height, so both calls of
  // fLoadFormPos read the same starting values.
  explicit World(testing::Sandbox& s) : sandbox(s) {
    sandbox.ui().clear();
    manager->Collection(managed);
    manager->Sort(std::make_shared<Ascending>());
    managed->Add(Long{1});
    managed->Add(Long{5});
    (*form)[u"WindowState"] = Long{0};
    for (const char16_t* p : {u"Left", u"Top", u"Width", u"Height"}) (*form)[p] = Long{600};
  }

  // Maps a case's type name to this world's instance of it; a name not listed here gives nullptr,
  // so every type used in sweepCases must appear in this list.
  Object object(StringView type) const {
    if (type == u"clsMix") return mix;
    if (type == u"Collection") return collection;
    if (type == u"CollecionManager") return manager;
    if (type == u"clsFile") return file;
    if (type == u"IFileReader") return reader;
    if (type == u"IFileWriter") return writer;
    if (type == u"IMixStrategy") return strategy;
    if (type == u"GCommonDialog") return dialog;
    return nullptr;
  }

  // Serialises every side effect in a fixed order: message boxes, check-all boxes with their
  // layout, both collections' items, form writes, the three recorder logs, then each kind of
  // dialog request. Two worlds give equal text only when all of these match.
  std::string trace() const {
    std::string out;
    for (const auto& box : sandbox.ui().boxes()) {
      out += "box " + text(box.prompt) + "|" + std::to_string(box.style) + "|" + text(box.title) +
             "\n";
    }
    for (const auto& box : sandbox.ui().checkAllBoxes()) {
      out += "check-all " + text(box.title) + "|" + text(box.labelText) + "|" +
             std::to_string(box.focus) + "|" + std::to_string(box.result);
      // The five layout parts, each rendered as its visible flag followed by its caption.
      for (const auto* b : {&box.layout.label, &box.layout.checkBox, &box.layout.buttons[0],
                            &box.layout.buttons[1], &box.layout.buttons[2]}) {
        out += "|" + std::to_string(b->visible) + text(b->caption);
      }
      out += "\n";
    }
    for (const Variant& v : *collection) out += "item " + text(v) + "\n";
    for (const Variant& v : *managed) out += "managed " + text(v) + "\n";
    for (const String& w : form->writes()) out += "form " + text(w) + "\n";
    // The three logs are always appended, even when empty, so a call that reaches none of them
    // still yields three blank lines in both runs.
    out += reader->log + "\n" + writer->log + "\n" + strategy->log + "\n";
    for (const auto& r : dialogs->fileRequests) {
      // Buffers appear only by their sizes, so a default buffer length is compared without its
      // contents.
      out += "file " + std::to_string(r.save) + " " + std::to_string(r.owner) + " " +
             std::to_string(r.flags) + " " + text(r.filter) + " " + std::to_string(r.filterIndex) +
             " " + std::to_string(r.fileBuffer.size()) + " " +
             std::to_string(r.titleBuffer.size()) + " " + text(r.initialDir) + " " + text(r.title) +
             " " + text(r.defaultExt) + "\n";
    }
    for (const auto& r : dialogs->colorRequests) {
      out += "color " + std::to_string(r.owner) + " " + std::to_string(r.flags) + " " +
             std::to_string(r.color) + "\n";
    }
    for (const auto& r : dialogs->fontRequests) {
      out += "font " + std::to_string(r.owner) + " " + std::to_string(r.printerDC) + " " +
             std::to_string(r.flags) + " " + std::to_string(r.color) + " " +
             std::to_string(r.minSize) + " " + std::to_string(r.maxSize) + "\n";
    }
    for (const auto& r : dialogs->printRequests) {
      out += "print " + std::to_string(r.owner) + " " + std::to_string(r.flags) + " " +
             std::to_string(r.fromPage) + " " + std::to_string(r.toPage) + "\n";
    }
    for (const auto& r : dialogs->pageSetupRequests) {
      out += "page " + std::to_string(r.owner) + " " + std::to_string(r.flags);
      for (Long m : r.margins) out += " " + std::to_string(m);
      for (Long m : r.minMargins) out += " " + std::to_string(m);
      out += "\n";
    }
    return out;
  }
};

// One member: the arguments a call must pass, and the direct C++ call with the same
// ones, which writes what it gives back into args as the call by name would.
struct SweepCase {
  // The type name as World::object and the registered member tables spell it.
  const char16_t* type;
  const char16_t* member;
  // The arguments passed in the by-name call, exactly minArgs of them; an Empty entry stands for
  // an object argument that each run replaces with the world's own object.
  Args required;
  // Must store each written-back value into the same index of args, so both runs can be compared
  // argument by argument.
  std::function<Variant(World&, Args&)> direct;
};

// What one way of calling gave: result, arguments afterwards, error and trace.
std::string outcome(World& world, Args& args, const std::function<Variant(World&, Args&)>& call) {
  std::string out;
  try {
    out = "result " + text(call(world, args));
  } catch (const Error& e) {
    out = "error " + std::to_string(e.number()) + " " + text(e.description());
  }
  for (const Variant& a : args) out += "\narg " + text(a);
  return out + "\n" + world.trace();
}

// A path in a directory expected not to exist, so every file call made with it fails the same way
// in both runs.
const String kMissingFile = u"/nonexistent-ra-riz-dir/a.txt";

// Each case lists only the required arguments, and its direct lambda calls the C++ member with the
// optional ones left out, so the C++ defaults apply.
std::vector<SweepCase> sweepCases() {
  using W = World;
  return {
      // clsMix: text.
      {u"clsMix",
       u"fStr2Double",
       {false, u"1.23456", Double{0}, Double{10}, false},
       [](W& w, Args& a) -> Variant {
         Boolean ok = false;
         const Double r = w.mix->fStr2Double(ok, u"1.23456", 0, 10, false);
         // The by-reference success flag goes back into slot 0, where the by-name call writes it.
         a[0] = ok;
         return r;
       }},
      {u"clsMix",
       u"fbStrToKhV",
       {u"300", Byte{0}},
       [](W& w, Args& a) -> Variant {
         Byte v = 0;
         const Boolean r = w.mix->fbStrToKhV(u"300", v);
         // Written back only when the conversion succeeds; otherwise slot 1 keeps the Byte{0} it
         // was given.
         if (r) a[1] = v;
         return r;
       }},
      {u"clsMix",
       u"fbStrToKhM",
       {u"12", Byte{0}},
       [](W& w, Args& a) -> Variant {
         Byte v = 0;
         const Boolean r = w.mix->fbStrToKhM(u"12", v);
         // Written back whether or not the conversion succeeded.
         a[1] = v;
         return r;
       }},
      {u"clsMix",
       u"fStr_LongLong",
       {false, u"-5"},
       [](W& w, Args& a) -> Variant {
         Boolean ok = false;
         const String r = w.mix->fStr_LongLong(ok, u"-5");
         a[0] = ok;
         return r;
       }},
      {u"clsMix",
       u"fValueErrorText",
       {Integer{3}, u"Title"},
       [](W& w, Args&) -> Variant {
         w.mix->fValueErrorText(3, u"Title");
         return {};
       }},
      {u"clsMix",
       u"fPrintDouble",
       {Double{3.14159}, Byte{2}},
       [](W& w, Args&) -> Variant { return w.mix->fPrintDouble(3.14159, 2); }},
      {u"clsMix",
       u"fPrintStr",
       {u"abc"},
       [](W& w, Args&) -> Variant { return w.mix->fPrintStr(u"abc"); }},
      {u"clsMix",
       u"fPrintLong",
       {Long{-1234567}},
       [](W& w, Args&) -> Variant { return w.mix->fPrintLong(-1234567); }},
      // clsMix: geometry.
      {u"clsMix",
       u"fAngle_radian2sign_fok_perc_mp",
       {Double{-1.5}, Integer{0}, Integer{0}, Integer{0}, Double{0}},
       [](W& w, Args& a) -> Variant {
         Integer sign = 0, fok = 0, perc = 0;
         Double mp = 0;
         w.mix->fAngle_radian2sign_fok_perc_mp(-1.5, sign, fok, perc, mp);
         // Every slot is rebuilt: the input angle is kept and the four outputs replace their zero
         // placeholders.
         a = {Double{-1.5}, sign, fok, perc, mp};
         return {};
       }},
      {u"clsMix",
       u"fPrintFokPercMp",
       {Integer{57}, Integer{17}, Double{44.81}},
       [](W& w, Args&) -> Variant { return w.mix->fPrintFokPercMp(57, 17, 44.81); }},
      {u"clsMix",
       u"fAngle_print_fok_perc_mp",
       {Integer{57}, Integer{17}, Double{44.81}, true},
       [](W& w, Args&) -> Variant { return w.mix->fAngle_print_fok_perc_mp(57, 17, 44.81, true); }},
      {u"clsMix",
       u"fvRadFok",
       {Double{1}},
       [](W& w, Args&) -> Variant { return w.mix->fvRadFok(1); }},
      {u"clsMix",
       u"fvRad400",
       {Double{1}},
       [](W& w, Args&) -> Variant { return w.mix->fvRad400(1); }},
      {u"clsMix",
       u"fvRadToAngleSystem",
       {Double{1}},
       [](W& w, Args&) -> Variant { return w.mix->fvRadToAngleSystem(1); }},
      {u"clsMix",
       u"fbAngleFromText",
       {u"12.5", Long{eatDms}, Double{0}},
       [](W& w, Args& a) -> Variant {
         Double rad = 0;
         const Boolean r = w.mix->fbAngleFromText(u"12.5", eatDms, rad);
         // Slot 2 receives the radians only on success, mirroring a by-reference output that is
         // left untouched on failure.
         if (r) a[2] = rad;
         return r;
       }},
      {u"clsMix",
       u"fGetAngle_Dist",
       {Double{1}, Double{2}, Double{4}, Double{6}, Long{KOORDSYS_GEOD}},
       [](W& w, Args&) -> Variant {
         w.mix->fGetAngle_Dist(1, 2, 4, 6, KOORDSYS_GEOD);
         return {};
       }},
      {u"clsMix",
       u"fGetAngle_Dist_AngleMode",
       {Double{1}, Double{2}, Double{4}, Double{6}, Long{KOORDSYS_GEOD}},
       [](W& w, Args&) -> Variant {
         w.mix->fGetAngle_Dist_AngleMode(1, 2, 4, 6, KOORDSYS_GEOD);
         return {};
       }},
      {u"clsMix",
       u"fProj",
       {Double{0}, Double{0}, Double{10}, Double{0}, Double{3}, Double{4}, Double{0}, Double{0},
        Double{0}, Double{0}},
       [](W& w, Args& a) -> Variant {
         Double x = 0, y = 0, abc = 0, ord = 0;
         w.mix->fProj(0, 0, 10, 0, 3, 4, x, y, abc, ord);
         // The four outputs occupy slots 6 to 9, after the six input coordinates.
         a[6] = x;
         a[7] = y;
         a[8] = abc;
         a[9] = ord;
         return {};
       }},
      // clsMix: files, settings, dialogs.
      {u"clsMix",
       u"fFile_GetName",
       {u"C:\\a\\b.txt"},
       [](W& w, Args&) -> Variant { return w.mix->fFile_GetName(u"C:\\a\\b.txt"); }},
      {u"clsMix",
       u"fbCopyFile",
       {kMissingFile, kMissingFile + u"2", true},
       [](W& w, Args&) -> Variant {
         return w.mix->fbCopyFile(kMissingFile, kMissingFile + u"2", true);
       }},
      {u"clsMix",
       u"fLoadFormPos",
       {Empty{}},
       [](W& w, Args& a) -> Variant {
         // Slot 0 is set to the world's form before the call, matching the by-name run, which
         // replaces the Empty placeholder with the same object.
         a[0] = Object(w.form);
         w.mix->fLoadFormPos(w.form);
         return {};
       }},
      {u"clsMix",
       u"msgBoxWithChkAll",
       {u"Go on?"},
       [](W& w, Args&) -> Variant { return w.mix->msgBoxWithChkAll(u"Go on?"); }},
      // The other classes.
      {u"Collection",
       u"Add",
       {u"x"},
       [](W& w, Args&) -> Variant {
         w.collection->Add(Variant(u"x"));
         return {};
       }},
      {u"CollecionManager",
       u"GainToBack",
       {Long{3}},
       [](W& w, Args& a) -> Variant {
         Variant item = Long{3};
         const Long r = w.manager->GainToBack(item);
         a[0] = item;
         return r;
       }},
      {u"clsFile",
       u"OpenIt",
       {kMissingFile},
       [](W& w, Args&) -> Variant { return w.file->OpenIt(kMissingFile); }},
      {u"IFileReader",
       u"ReadHandle",
       {Integer{7}},
       [](W& w, Args&) -> Variant {
         // Called through the base reference because default arguments of a virtual function come
         // from the static type's declaration; a call through RecordingReader itself would need
         // every argument.
         static_cast<IFileReader&>(*w.reader).ReadHandle(7);
         return {};
       }},
      {u"IFileWriter",
       u"WriteHandle",
       {Integer{7}},
       [](W& w, Args&) -> Variant {
         static_cast<IFileWriter&>(*w.writer).WriteHandle(7);
         return {};
       }},
      {u"IMixStrategy",
       u"OnLoadFormPosError",
       {Empty{}, Long{5}},
       [](W& w, Args& a) -> Variant {
         a[0] = Object(w.form);
         static_cast<IMixStrategy&>(*w.strategy).OnLoadFormPosError(w.form, 5);
         return {};
       }},
      // The common dialogs keep their defaults in their argument records.
      {u"GCommonDialog",
       u"VBGetOpenFileName",
       {},
       [](W& w, Args&) -> Variant {
         // A default-constructed argument record carries the defaults the by-name call is expected
         // to use.
         OpenFileArgs args;
         return w.dialog->VBGetOpenFileName(args);
       }},
      {u"GCommonDialog",
       u"VBGetSaveFileName",
       {},
       [](W& w, Args&) -> Variant {
         SaveFileArgs args;
         return w.dialog->VBGetSaveFileName(args);
       }},
      {u"GCommonDialog",
       u"VBChooseColor",
       {},
       [](W& w, Args&) -> Variant {
         ChooseColorArgs args;
         return w.dialog->VBChooseColor(args);
       }},
      {u"GCommonDialog",
       u"VBChooseFont",
       {Empty{}},
       [](W& w, Args& a) -> Variant {
         // Both runs put the world's font in slot 0; the direct call also passes it as CurFont.
         a[0] = Object(w.font);
         ChooseFontArgs args;
         args.CurFont = w.font;
         return w.dialog->VBChooseFont(args);
       }},
      {u"GCommonDialog",
       u"VBPrintDlg",
       {},
       [](W& w, Args&) -> Variant {
         PrintDlgArgs args;
         return w.dialog->VBPrintDlg(args);
       }},
      {u"GCommonDialog",
       u"VBPageSetupDlg",
       {},
       [](W& w, Args&) -> Variant {
         PageSetupArgs args;
         return w.dialog->VBPageSetupDlg(args);
       }},
  };
}

// One sandbox lives for the whole test, and both worlds of each case share it.
class DefaultsSweepTest : public ::testing::Test {
 protected:
  testing::Sandbox sandbox;
};

// A member with optional parameters that no case calls is a default nobody checks.
TEST_F(DefaultsSweepTest, EveryMemberWithOptionalParametersHasACase) {
  // Registers the library classes so that typesWithMembers and membersOf can list them.
  frame::registerLibraryClasses();
  const auto cases = sweepCases();
  for (const String& type : typesWithMembers()) {
    for (const MemberInfo& info : membersOf(type)) {
      // A member whose minimum and maximum argument counts are equal has no optional parameters to
      // check.
      if (info.minArgs == info.maxArgs) continue;
      SCOPED_TRACE(text(type) + "." + text(info.name));
      const auto found = std::find_if(cases.begin(), cases.end(), [&](const SweepCase& c) {
        // Names are matched with sameMemberName rather than plain equality.
        return type == c.type && sameMemberName(info.name, c.member);
      });
      ASSERT_NE(found, cases.end()) << "no case for a member with optional parameters";
      // The case leaves out every optional argument, and only those.
      EXPECT_EQ(found->required.size(), static_cast<std::size_t>(info.minArgs));
    }
  }
}

TEST_F(DefaultsSweepTest, OptionalArgumentsLeftOutMatchTheDirectCall) {
  // Each case runs twice in fresh worlds, once directly and once by name, and the two outcome
  // strings must be identical.
  for (const SweepCase& c : sweepCases()) {
    SCOPED_TRACE(text(String(c.type)) + "." + text(String(c.member)));
    std::string direct, byName;
    {
      World world(sandbox);
      // The world's scripted dialogs replace the installed ones, and the previous ones are
      // restored before the world goes out of scope, so no later case sees this world's recorder.
      const auto previous = platform::install(std::shared_ptr<CommonDialogs>(world.dialogs));
      Args args = c.required;
      direct = outcome(world, args, c.direct);
      platform::install(previous);
    }
    {
      World world(sandbox);
      const auto previous = platform::install(std::shared_ptr<CommonDialogs>(world.dialogs));
      Args args = c.required;
      // Object arguments are the world's own: the direct call puts them in place.
      for (Variant& a : args) {
        if (a.isEmpty())
          a = Object(c.member == StringView(u"VBChooseFont") ? world.font : world.form);
      }
      byName = outcome(world, args, [&c](World& w, Args& a) {
        // Invokes the member by name as a method with args passed by reference, so the values it
        // writes back show in the outcome just as the direct lambda's do.
        return w.object(c.type)->invoke(c.member, InvokeKind::Method, a);
      });
      platform::install(previous);
    }
    // The comparison covers the result or error, the arguments afterwards, and the whole trace.
    EXPECT_EQ(byName, direct);
  }
}

}  // namespace
}  // namespace ra_riz
