/*
 * Tests the list-box helpers of clsMix against a ListBoxDouble that records every selection write:
 * counting and locating selected entries, saving the selection into an Array<Boolean> and
 * restoring it. Each test builds a box of a given length with chosen entries selected and calls a
 * helper. It then checks the result, the by-reference outputs and the recorded writes. Queries
 * must write nothing, restores may write only the entries their array covers, and every helper
 * must raise a type mismatch for an object that is not a list box. A host subclass runs code
 * inside each read to check that the helpers survive the box being released or shrunk under them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "dialogs_test_support.h"
#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/testing/list_box_double.h"
#include "ra_riz/testing/property_bag_form.h"
#include "ra_riz/testing/sandbox.h"

namespace ra_riz {
namespace {

using testing::ListBoxDouble;
using Writes = std::vector<std::pair<Long, Boolean>>;

class ListBoxTest : public ::testing::Test {
 protected:
  // Reads the current flag of each entry in order, so {false, true} means entry 1 alone is
  // selected.
  static std::vector<Boolean> selection(const ListBoxDouble& box) {
    std::vector<Boolean> flags;
    for (Long i = 0; i < box.ListCount(); ++i) flags.push_back(box.Selected(i));
    return flags;
  }
  // Copies the items in bound order and drops the bounds, so tests can compare contents alone.
  static std::vector<Boolean> elements(const Array<Boolean>& a) {
    return {a.items().begin(), a.items().end()};
  }

  testing::Sandbox sandbox;
  std::shared_ptr<clsMix> mix = clsMix::create();
};

TEST_F(ListBoxTest, QueriesOnTypicalSelections) {
  struct Case {
    const char* name;
    Long count;
    std::vector<Long> selected;
    Integer selectedCount;
    Boolean hasFirst;
    Integer firstIx;  // where iIxSel ends, from a start of 99
    Boolean oneSelected;
    Integer oneIx;  // 99: untouched
  };
  // In the nothing-selected row the first-index walk finds no match and leaves iIxSel at 5, the
  // list length, while the empty list leaves it at 0. oneIx stays 99 in every row without exactly
  // one selected entry.
  const Case cases[] = {
      {"empty list", 0, {}, 0, false, 0, false, 99},
      {"nothing selected", 5, {}, 0, false, 5, false, 99},
      {"entries 1 and 3", 5, {1, 3}, 2, true, 1, false, 99},
      {"only entry 4", 5, {4}, 1, true, 4, true, 4},
      {"only entry 0", 3, {0}, 1, true, 0, true, 0},
      {"all of them", 3, {0, 1, 2}, 3, true, 0, false, 99},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto box = ListBoxDouble::create(c.count, c.selected);
    EXPECT_EQ(mix->fiListBoxGetSelectedCount(box), c.selectedCount);
    // Starts at 99 so a row can tell a written index from an untouched one.
    Integer first = 99;
    EXPECT_EQ(mix->fbListBoxGetFirstSelectedIx(box, first), c.hasFirst);
    EXPECT_EQ(first, c.firstIx);
    Integer one = 99;
    EXPECT_EQ(mix->fbListBoxIs1ItemSelected(box, one), c.oneSelected);
    EXPECT_EQ(one, c.oneIx);
    // Queries only read, so no row may record a write.
    EXPECT_TRUE(box->writes().empty());
  }
}

TEST_F(ListBoxTest, SaveCopiesEveryEntryIntoAFreshArray) {
  const auto box = ListBoxDouble::create(5, {1, 3});
  // The save turns bounds 7 to 12 into 0 to 4, one slot per list entry, so the old bounds and
  // entry 7 are not kept.
  Array<Boolean> saved(7, 12);  // replaced, not kept
  saved(7) = true;
  ASSERT_TRUE(mix->fbListBoxSaveSelection(box, saved));
  EXPECT_EQ(saved.lbound(), 0);
  EXPECT_EQ(saved.ubound(), 4);
  EXPECT_EQ(elements(saved), (std::vector<Boolean>{false, true, false, true, false}));
}

TEST_F(ListBoxTest, SaveWithoutASelectionLeavesTheArrayAlone) {
  // An empty list and a four-entry list with nothing selected both count as no selection.
  for (Long count : {0, 4}) {
    SCOPED_TRACE(count);
    const auto box = ListBoxDouble::create(count);
    Array<Boolean> saved(2, std::vector<Boolean>{true, false});
    EXPECT_FALSE(mix->fbListBoxSaveSelection(box, saved));
    EXPECT_EQ(saved, Array<Boolean>(2, std::vector<Boolean>{true, false}));

    // An array that was never dimensioned must stay so when the save is refused.
    Array<Boolean> never;
    EXPECT_FALSE(mix->fbListBoxSaveSelection(box, never));
    EXPECT_FALSE(never.isDimensioned());
  }
}

TEST_F(ListBoxTest, SaveClearRestoreBringsTheSelectionBack) {
  const auto box = ListBoxDouble::create(5, {1, 3});
  Array<Boolean> saved;
  ASSERT_TRUE(mix->fbListBoxSaveSelection(box, saved));
  // These five writes also land in the record, which is why only the last five are compared below.
  for (Long i = 0; i < 5; ++i) box->Selected(i, i % 2 == 0);  // a different selection
  mix->fListBoxRestoreSelection(box, saved);
  EXPECT_EQ(selection(*box), (std::vector<Boolean>{false, true, false, true, false}));
  // Every entry covered is written, selected or not.
  const Writes& writes = box->writes();
  ASSERT_GE(writes.size(), 5u);
  EXPECT_EQ(Writes(writes.end() - 5, writes.end()),
            (Writes{{0, false}, {1, true}, {2, false}, {3, true}, {4, false}}));
}

TEST_F(ListBoxTest, RestoreOfAShorterArrayKeepsTheEntriesBeyondIt) {
  const auto box = ListBoxDouble::create(5, {4});
  // An array with bounds 0 to 1 restores entries 0 and 1. Entry 4 was selected before, is never
  // written and stays selected.
  mix->fListBoxRestoreSelection(box, Array<Boolean>(0, std::vector<Boolean>{true, false}));
  EXPECT_EQ(selection(*box), (std::vector<Boolean>{true, false, false, false, true}));
  EXPECT_EQ(box->writes(), (Writes{{0, true}, {1, false}}));
}

TEST_F(ListBoxTest, RestoreIntoAnEmptyListDoesNothing) {
  const auto box = ListBoxDouble::create(0);
  // With an empty list, even a non-empty array writes nothing and raises nothing.
  mix->fListBoxRestoreSelection(box, Array<Boolean>(0, std::vector<Boolean>{true, true, false}));
  mix->fListBoxRestoreSelection(box, Array<Boolean>());  // not even the bounds are asked
  EXPECT_TRUE(box->writes().empty());
}

TEST_F(ListBoxTest, RestoreBeyondTheListWritesUpToTheEndThenRaises381) {
  // Three entries against an array with bounds 0 to 3: indexes 0 to 2 are written before index 3
  // fails, and those writes are not undone.
  const auto box = ListBoxDouble::create(3);
  const auto error = test::raised([&] {
    mix->fListBoxRestoreSelection(box,
                                  Array<Boolean>(0, std::vector<Boolean>{true, true, true, true}));
  });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->number(), 381);
  EXPECT_EQ(box->writes(), (Writes{{0, true}, {1, true}, {2, true}}));
}

TEST_F(ListBoxTest, RestoreOfANeverSizedArrayRaises9) {
  // Unlike the empty list above, a list with entries reaches the array's bounds, and an
  // undimensioned array makes that raise before any write.
  const auto box = ListBoxDouble::create(3, {1});
  const auto error = test::raised([&] { mix->fListBoxRestoreSelection(box, Array<Boolean>()); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->number(), err::kSubscriptOutOfRange);
  EXPECT_TRUE(box->writes().empty());
}

TEST_F(ListBoxTest, EveryHelperRefusesAnObjectThatIsNotAListBox) {
  // A property-bag form is passed where a list box is expected.
  const Object notAListBox = testing::PropertyBagForm::create(u"lstNames");
  Array<Boolean> saved(0, std::vector<Boolean>{true});
  Integer ix = 7;
  const std::function<void()> calls[] = {
      [&] { mix->fiListBoxGetSelectedCount(notAListBox); },
      [&] { mix->fbListBoxSaveSelection(notAListBox, saved); },
      [&] { mix->fListBoxRestoreSelection(notAListBox, saved); },
      [&] { mix->fbListBoxGetFirstSelectedIx(notAListBox, ix); },
      [&] { mix->fbListBoxIs1ItemSelected(notAListBox, ix); },
  };
  for (const auto& call : calls) {
    const auto error = test::raised(call);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number(), err::kTypeMismatch);
  }
  // Each helper raises before it touches an output, so ix and saved keep their values.
  EXPECT_EQ(ix, 7);
  EXPECT_EQ(saved, Array<Boolean>(0, std::vector<Boolean>{true}));
}

// A host list box whose reads run host code: it may drop the very variable the
// caller passed (the box's last reference), or empty itself mid-walk.
class HostListBox : public ListBoxDouble {
 public:
  using ListBoxDouble::ListBoxDouble;
  using ListBoxDouble::Selected;
  // Takes the answer first and then runs the host hook, so the value returned comes from before
  // whatever the hook changes.
  Boolean Selected(Long index) const override {
    const Boolean answer = ListBoxDouble::Selected(index);
    if (onRead) onRead(index);
    return answer;
  }
  // Called with the index after each read; when empty, no host code runs.
  std::function<void(Long)> onRead;
};

TEST_F(ListBoxTest, AHostThatDropsTheBoxOrEmptiesItMidWalkLosesNothing) {
  // The box's only reference is the caller's variable; the host clears it inside
  // the first read. The helpers must keep the box alive until they are done.
  const std::function<void(Object&)> walks[] = {
      [&](Object& box) {
        Array<Boolean> saved;
        EXPECT_TRUE(mix->fbListBoxSaveSelection(box, saved));
        EXPECT_EQ(elements(saved), (std::vector<Boolean>{false, true, false}));
      },
      [&](Object& box) {
        Integer ix = 99;
        EXPECT_TRUE(mix->fbListBoxGetFirstSelectedIx(box, ix));
        EXPECT_EQ(ix, 1);
      },
      [&](Object& box) {
        Integer ix = 99;
        EXPECT_TRUE(mix->fbListBoxIs1ItemSelected(box, ix));
        EXPECT_EQ(ix, 1);
      },
  };
  for (const auto& walk : walks) {
    // Three entries with entry 1 selected, so each walk must read past index 0 after the hook has
    // already run once.
    auto host = std::make_shared<HostListBox>(3, std::vector<Long>{1});
    Object box = host;
    // Clears the caller's variable during the first read; once host is reset below, that variable
    // is the last outside owner.
    host->onRead = [&box](Long) { box.reset(); };
    host.reset();
    // The expected results are those of an untouched box: saved {false, true, false}, first and
    // only index 1.
    walk(box);
    EXPECT_EQ(box, nullptr);
  }

  // Emptied while it is read: the next read past the end is the box's own error.
  auto shrinking = std::make_shared<HostListBox>(3, std::vector<Long>{2});
  // Captures the raw pointer because a shared_ptr copy stored in the box's own hook would make the
  // box own itself. The hook trims the list to one entry, so the save's read of index 1 goes past
  // the end.
  shrinking->onRead = [raw = shrinking.get()](Long) {
    while (raw->ListCount() > 1) raw->RemoveItem(raw->ListCount() - 1);
  };
  Array<Boolean> saved;
  // The save must pass the box's error on rather than stop quietly at the new length.
  const auto error = test::raised([&] { mix->fbListBoxSaveSelection(shrinking, saved); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->number(), 381);
}

}  // namespace
}  // namespace ra_riz
