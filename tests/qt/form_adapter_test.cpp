/*
 * Tests the Qt adapters that present a QWidget as a form and a QListWidget as a list box to clsMix
 * routines. Form positions are kept in twips in an in-memory settings store, keyed by the
 * application title, the "Settings" section and the widget's object name followed by the value's
 * name. twipsPerPixel converts between pixels and twips using the primary screen's logical DPI.
 * The fixture installs the library's Qt services and that store before each test, and TearDown
 * empties them again.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <memory>

#include "ra_riz/classes/cls_component.h"
#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/model/error.h"
#include "ra_riz/model/utf.h"
#include "ra_riz/qt/form_adapter.h"
#include "ra_riz/qt/install.h"
#include "ra_riz/services/number_reader.h"
#include "ra_riz/services/services.h"
#include "ra_riz/testing/in_memory_settings_store.h"

namespace ra_riz::qt {
namespace {

// 1440 twips make an inch, so at 96 logical DPI one pixel is 15 twips.
Double twipsPerPixel() { return 1440.0 / QGuiApplication::primaryScreen()->logicalDotsPerInchX(); }
// Rounds to the nearest pixel: at 15 twips per pixel, 22700 twips gives 1513.
int px(Double twips) { return static_cast<int>(std::lround(twips / twipsPerPixel())); }

class FormPositionOnQt : public ::testing::Test {
 protected:
  void SetUp() override {
    install();
    // The shared_ptr copy keeps store_ reachable by the test while the platform uses it. The
    // replaced store is restored in TearDown.
    previousStore_ = platform::install(std::shared_ptr<SettingsStore>(store_));
    // The application title is the first part of every settings key; TearDown clears it again.
    clsComponent::global()->sAppTitle(u"RaRizQtTest");
    // "frmMain" is the key prefix that stored and storeValue put in front of each name.
    widget_.setObjectName(QStringLiteral("frmMain"));
    widget_.setGeometry(120, 90, 300, 200);
  }
  void TearDown() override {
    clsComponent::global()->sAppTitle(u"");
    platform::install(previousStore_);
    // Empty pointers remove the services that install put in place in SetUp.
    platform::install(std::shared_ptr<UserInterface>());
    platform::install(std::shared_ptr<const Screen>());
    platform::install(std::shared_ptr<CommonDialogs>());
  }
  String stored(const String& key) {
    return store_->read(u"RaRizQtTest", u"Settings", u"frmMain" + key, u"");
  }
  void storeValue(const String& key, const String& value) {
    store_->save(u"RaRizQtTest", u"Settings", u"frmMain" + key, value);
  }

  std::shared_ptr<testing::InMemorySettingsStore> store_ =
      std::make_shared<testing::InMemorySettingsStore>();
  std::shared_ptr<SettingsStore> previousStore_;
  QWidget widget_;
  std::shared_ptr<clsMix> mix_ = clsMix::create();
};

TEST_F(FormPositionOnQt, SavedWindowComesBackWhereItWas) {
  const Object form = formFor(&widget_);
  mix_->fSaveFormPos(form);
  const Double t = twipsPerPixel();
  EXPECT_EQ(stored(u"WinState"), u"0");
  // Positions are stored in twips, so a left edge of 120 pixels reads back as 1800 at 15 twips per
  // pixel.
  EXPECT_EQ(readNumberInvariant(stored(u"Left")), 120 * t);
  EXPECT_EQ(readNumberInvariant(stored(u"Top")), 90 * t);
  EXPECT_EQ(readNumberInvariant(stored(u"Width")), 300 * t);
  EXPECT_EQ(readNumberInvariant(stored(u"Height")), 200 * t);

  widget_.setGeometry(10, 10, 150, 100);
  mix_->fLoadFormPos(form);
  // The restored geometry is checked against the frame, the same rectangle that was saved.
  EXPECT_EQ(widget_.frameGeometry(), QRect(120, 90, 300, 200));
}

TEST_F(FormPositionOnQt, ScreenSmallerThanTheStoredPositionPullsTheWindowBack) {
  const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
  const Double t = twipsPerPixel();
  // Worked example: a 1920-pixel screen at 15 twips per pixel is 28800 twips wide.
  const Double screenW = std::lround(desktop.width() * t);
  storeValue(u"WinState", u"0");
  // The stored left edge is 500 pixels beyond the right edge of the screen.
  storeValue(u"Left", fromUtf8(std::to_string((desktop.width() + 500) * t)));
  storeValue(u"Top", u"-300");
  storeValue(u"Width", fromUtf8(std::to_string(400 * t)));
  storeValue(u"Height", fromUtf8(std::to_string((desktop.height() + 50) * t)));
  mix_->fLoadFormPos(formFor(&widget_));
  EXPECT_EQ(widget_.width(), 400);
  // The window is pulled back to end 100 twips before the right edge: 28800 - 6000 - 100 = 22700
  // twips, about 1513 pixels.
  EXPECT_EQ(widget_.x(), px(screenW - 400 * t - 100));
  // Taller than the screen: the window keeps its own height, its top on the screen.
  EXPECT_EQ(widget_.height(), 200);
  // The negative stored top is brought back to 0.
  EXPECT_EQ(widget_.y(), 0);
}

TEST_F(FormPositionOnQt, WindowStateAndBorderFollowTheWidget) {
  const Object form = formFor(&widget_);
  widget_.showMaximized();
  // WindowState reads the live widget: 2 while maximized, 0 once it is normal again.
  EXPECT_EQ(form->get(u"WindowState").toLong(), 2);
  widget_.showNormal();
  EXPECT_EQ(form->get(u"WindowState").toLong(), 0);

  storeValue(u"WinState", u"2");
  mix_->fLoadFormPos(form);
  EXPECT_TRUE(widget_.windowState().testFlag(Qt::WindowMaximized));

  QWidget fixed;
  fixed.setObjectName(QStringLiteral("frmMain"));
  fixed.setGeometry(50, 60, 200, 100);
  fixed.setFixedSize(200, 100);
  const Object fixedForm = formFor(&fixed);
  // A fixed-size widget reports BorderStyle 1 and a resizable one reports 2.
  EXPECT_EQ(fixedForm->get(u"BorderStyle").toLong(), 1);
  EXPECT_EQ(form->get(u"BorderStyle").toLong(), 2);
  storeValue(u"WinState", u"0");
  storeValue(u"Width", u"9000");
  // The stored width of 9000 is ignored for a fixed-size form, and setting its BorderStyle raises
  // an Error.
  mix_->fLoadFormPos(fixedForm);
  EXPECT_EQ(fixed.size(), QSize(200, 100));
  EXPECT_THROW(fixedForm->let(u"BorderStyle", Integer{2}), Error);
}

TEST_F(FormPositionOnQt, KeyPreviewIsKeptAndEscapeUnloads) {
  const Object form = formFor(&widget_);
  widget_.show();
  mix_->fFormSetup(form);
  EXPECT_TRUE(form->get(u"KeyPreview").toBoolean());
  // 13 (Enter) leaves the form shown, while 27 (Escape) unloads it, which hides the widget.
  mix_->fFormKeyPress(13, form);
  EXPECT_TRUE(widget_.isVisible());
  mix_->fFormKeyPress(27, form);
  EXPECT_FALSE(widget_.isVisible());
}

TEST(FormAdapter, GoneWidgetRaisesObjectRequired) {
  auto widget = std::make_unique<QWidget>();
  const Object form = formFor(widget.get());
  EXPECT_TRUE(form->isA(u"Form"));
  widget.reset();
  try {
    form->get(u"Left");
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    // Once the widget is destroyed, reading any property raises error 424.
    EXPECT_EQ(e.number(), 424);
  }
}

class ListBoxOnQt : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 5; ++i) list_.addItem(QStringLiteral("Point %1").arg(i));
    list_.setSelectionMode(QAbstractItemView::MultiSelection);
  }
  void select(std::initializer_list<int> rows) {
    list_.clearSelection();
    for (int r : rows) list_.item(r)->setSelected(true);
  }
  QListWidget list_;
  // box_ is built after list_ because it is declared after it, so the adapter always wraps a
  // constructed widget.
  Object box_ = listBoxFor(&list_);
  std::shared_ptr<clsMix> mix_ = clsMix::create();
};

TEST_F(ListBoxOnQt, MembersReadTheWidget) {
  select({1, 3});
  EXPECT_EQ(mix_->fiListBoxGetSelectedCount(box_), 2);
  Integer first = -1;
  EXPECT_TRUE(mix_->fbListBoxGetFirstSelectedIx(box_, first));
  EXPECT_EQ(first, 1);
  Integer one = -1;
  EXPECT_FALSE(mix_->fbListBoxIs1ItemSelected(box_, one));
  // When more than one row is selected, the out-argument is left as it was.
  EXPECT_EQ(one, -1);
  select({4});
  EXPECT_TRUE(mix_->fbListBoxIs1ItemSelected(box_, one));
  EXPECT_EQ(one, 4);
  select({});
  EXPECT_FALSE(mix_->fbListBoxGetFirstSelectedIx(box_, first));
  // With nothing selected, the first index reported is 5, the item count.
  EXPECT_EQ(first, 5);
}

TEST_F(ListBoxOnQt, SelectionIsSavedAndRestored) {
  select({1, 3});
  Array<Boolean> saved;
  ASSERT_TRUE(mix_->fbListBoxSaveSelection(box_, saved));
  select({0, 2, 4});
  mix_->fListBoxRestoreSelection(box_, saved);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(list_.item(i)->isSelected(), i == 1 || i == 3) << i;
}

TEST_F(ListBoxOnQt, IndexBeyondTheListRaises381) {
  auto* listBox = dynamic_cast<IListBox*>(box_.get());
  ASSERT_NE(listBox, nullptr);
  // -1 and 5 lie just outside the valid rows 0 to 4.
  for (const Long index : {-1, 5}) {
    try {
      listBox->Selected(index, true);
      ADD_FAILURE() << index;
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), 381);
    }
  }
  // The rejected calls leave the selection empty.
  EXPECT_EQ(list_.selectedItems().size(), 0);
}

}  // namespace
}  // namespace ra_riz::qt
