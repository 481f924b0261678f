// How a Variant keeps its value: text shared between copies and copied before a
// write, every kind assigned over every other, values at the edges of their kinds.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "ra_riz/model/collection.h"
#include "ra_riz/model/variant.h"

namespace ra_riz {
namespace {

// Reads through the const getIf, which never takes a private copy, so pointer equality shows
// whether two Variants share one text.
const String* textOf(const Variant& v) { return v.getIf<String>(); }

TEST(VariantText, CopiesShareTheTextAndAWriterTakesItsOwn) {
  Variant original(String(u"shared"));
  Variant copy = original;
  Variant copyOfCopy = copy;
  ASSERT_NE(textOf(original), nullptr);
  EXPECT_EQ(textOf(copy), textOf(original));
  EXPECT_EQ(textOf(copyOfCopy), textOf(original));

  // The non-const getIf hands out a pointer for writing, so it first copies the shared text: the
  // pointer differs from the original's, and the write reaches only this Variant.
  String* written = copy.getIf<String>();
  ASSERT_NE(written, nullptr);
  EXPECT_NE(written, textOf(original));
  *written += u"!";
  EXPECT_EQ(*textOf(copy), u"shared!");
  EXPECT_EQ(*textOf(original), u"shared");
  EXPECT_EQ(*textOf(copyOfCopy), u"shared");

  // A text held alone is written in place: no copy is needed.
  Variant alone(String(u"alone"));
  const String* before = textOf(alone);
  // With no other holder, the writable pointer is the existing buffer.
  EXPECT_EQ(alone.getIf<String>(), before);
}

// A writable pointer handed out earlier must stay this Variant's alone: copies and assignments
// made later get text of their own, so writing through writer changes only v.
TEST(VariantText, AWriterKeepsItsPointerAfterTheVariantIsCopied) {
  Variant v(String(u"abc"));
  String* writer = v.getIf<String>();
  const Variant copy = v;
  const Variant assigned = [&] {
    Variant a;
    a = v;
    return a;
  }();
  *writer = u"changed";
  EXPECT_EQ(*textOf(v), u"changed");
  EXPECT_EQ(*textOf(copy), u"abc");
  EXPECT_EQ(*textOf(assigned), u"abc");
}

TEST(VariantText, KeepsEveryCodeUnit) {
  // Embedded and trailing NULs, lone surrogates and 0xFFFF must survive copying, moving and
  // comparison unchanged.
  const String units = {u'a', u'\0', 0xD800, u'b', 0xDFFF, 0xFFFF, u'\0'};
  Variant v(units);
  Variant copy = v;
  Variant moved = std::move(copy);
  ASSERT_NE(textOf(moved), nullptr);
  EXPECT_EQ(*textOf(moved), units);
  EXPECT_EQ(moved, Variant(units));
  // An empty text is still held as a String of size zero, not as Empty.
  EXPECT_EQ(Variant(String()).getIf<String>()->size(), 0u);
}

TEST(VariantText, CopiesMadeAndDroppedOnManyThreadsAtOnce) {
  // The threads only read it (copies take it as const).
  Variant original(String(u"text that every thread copies"));
  const String expected = *textOf(original);
  constexpr int kThreads = 4;
  constexpr int kRounds = 2000;
  // Each thread gets a copy to move into its lambda, so the count of holders changes on every
  // thread at once.
  std::vector<Variant> handedOver(kThreads, original);
  std::vector<char> intact(kThreads, 0);  // not vector<bool>: one element a thread
  {
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t, mine = std::move(handedOver[t])]() mutable {
        bool ok = true;
        std::vector<Variant> copies;
        for (int round = 0; round < kRounds; ++round) {
          copies.push_back(original);
          copies.push_back(mine);
          Variant assigned;
          assigned = copies.back();
          // Reading never detaches the text: every copy and assignment still points at the
          // original's buffer.
          ok = ok && *textOf(assigned) == expected && textOf(assigned) == textOf(original);
          // Dropping the copies every 16 rounds lowers the count on one thread while other threads
          // raise it.
          if (round % 16 == 15) copies.clear();
          // A writer on this thread takes its own copy and leaves the others be.
          if (round % 64 == 0) {
            Variant written = original;
            *written.getIf<String>() += u"x";
            ok = ok && *textOf(written) == expected + u"x";
          }
        }
        intact[t] = ok;
      });
    }
  }
  // The jthreads joined at the end of the block above, so every flag is final here.
  for (int t = 0; t < kThreads; ++t) EXPECT_TRUE(intact[t]) << "thread " << t;
  EXPECT_EQ(*textOf(original), expected);
  // Every other holder is gone: the original holds its text alone again, so a
  // writer needs no copy. A lost or extra count would show here.
  const String* shared = textOf(original);
  EXPECT_EQ(original.getIf<String>(), shared);
}

// A fresh value of each kind, for the assignment table.
struct Kind {
  const char* name;
  std::function<Variant()> make;
};

// The "Object" entry captures one Collection, so each of its makes returns the same object and
// compares equal; the Decimal is negative, with the largest magnitude at scale 28.
std::vector<Kind> everyKind() {
  auto object = Collection::create();
  object->Add(Long{1});
  return {
      {"Empty", [] { return Variant(); }},
      {"Null", [] { return Variant(Null{}); }},
      {"Missing", [] { return Variant(Missing{}); }},
      {"Integer", [] { return Variant(Integer{-7}); }},
      {"Long", [] { return Variant(Long{-70000}); }},
      {"Single", [] { return Variant(Single{1.5f}); }},
      {"Double", [] { return Variant(Double{-2.25}); }},
      {"Decimal", [] { return Variant(*Decimal::make(true, Decimal::kLimit - 1, 28)); }},
      {"Boolean", [] { return Variant(true); }},
      {"Byte", [] { return Variant(Byte{200}); }},
      {"String", [] { return Variant(String(u"text")); }},
      {"Object", [object] { return Variant(Object(object)); }},
      {"NoObject", [] { return Variant(Object()); }},
      {"Array",
       [] {
         return Variant(VariantArray(1, {Variant(Long{1}), Variant(u"a")}));
       }},
  };
}

TEST(VariantValue, EveryKindAssignedOverEveryKind) {
  const auto kinds = everyKind();
  // Each of the 14 kinds over each of the 14: copy assignment leaves the source unchanged, move
  // assignment leaves it Empty, and swap exchanges the two.
  for (const auto& to : kinds) {
    for (const auto& from : kinds) {
      SCOPED_TRACE(std::string(from.name) + " over " + to.name);
      const Variant expected = from.make();

      Variant copied = to.make();
      const Variant source = from.make();
      copied = source;
      EXPECT_EQ(copied, expected);
      EXPECT_EQ(source, expected);

      Variant moved = to.make();
      Variant movedFrom = from.make();
      moved = std::move(movedFrom);
      EXPECT_EQ(moved, expected);
      EXPECT_TRUE(movedFrom.isEmpty());

      Variant a = to.make();
      Variant b = from.make();
      a.swap(b);
      EXPECT_EQ(a, expected);
      EXPECT_EQ(b, to.make());
    }
  }
}

TEST(VariantValue, SelfAssignmentAndMovesKeepTheValue) {
  for (const auto& kind : everyKind()) {
    SCOPED_TRACE(kind.name);
    const Variant expected = kind.make();
    Variant v = kind.make();
    Variant& alias = v;
    // Copying, moving and swapping a Variant with itself through an alias must keep its value; a
    // self-move in particular must not empty it.
    v = alias;
    EXPECT_EQ(v, expected);
    v = std::move(alias);
    EXPECT_EQ(v, expected);
    v.swap(alias);
    EXPECT_EQ(v, expected);

    Variant movedFrom = kind.make();
    // Move construction also leaves the source Empty, and the source can then be assigned again.
    const Variant constructed(std::move(movedFrom));
    EXPECT_EQ(constructed, expected);
    EXPECT_TRUE(movedFrom.isEmpty());
    movedFrom = constructed;
    EXPECT_EQ(movedFrom, expected);
  }
}

TEST(VariantValue, ArrayCopiesStayApartAfterAssignment) {
  Variant a(VariantArray(0, {Variant(String(u"x")), Variant(Long{2})}));
  Variant b;
  // b = a copies the array deeply, so changing b's elements, even through a pointer into one of
  // them, leaves a with "x" and 2.
  b = a;
  (*b.array())(0) = Variant(String(u"changed"));
  *(*b.array())(1).getIf<Long>() = 3;
  EXPECT_EQ(*(*a.array())(0).getIf<String>(), u"x");
  EXPECT_EQ(*(*a.array())(1).getIf<Long>(), 2);
  // An array holding the Variant's own kinds, nested.
  Variant nested(VariantArray(0, {a, b}));
  Variant copy = nested;
  EXPECT_EQ(copy, nested);
  *(*(*copy.array())(0).array())(0).getIf<String>() = u"deep";
  EXPECT_NE(copy, nested);
  EXPECT_EQ(*(*(*nested.array())(0).array())(0).getIf<String>(), u"x");
}

TEST(VariantValue, DecimalAtItsLimitsSurvivesEveryRoute) {
  // The cases are the largest magnitude at both ends of the scale range, the smallest nonzero
  // negative value, and 2^64, a magnitude wider than 64 bits.
  const Decimal::Magnitude most = Decimal::kLimit - 1;
  const struct {
    bool negative;
    Decimal::Magnitude magnitude;
    int scale;
  } cases[] = {
      {false, most, 0},
      {true, most, 28},
      {false, most, 28},
      {true, 1, 28},
      {false, Decimal::Magnitude{1} << 64, 14},
  };
  for (const auto& c : cases) {
    const Decimal d = *Decimal::make(c.negative, c.magnitude, c.scale);
    // Sign, magnitude and scale are checked one by one as well as the printed text, so a route
    // that kept the value but changed the scale would show.
    const auto check = [&](const Variant& v, const char* route) {
      SCOPED_TRACE(route);
      const Decimal* got = v.getIf<Decimal>();
      ASSERT_NE(got, nullptr);
      EXPECT_EQ(got->magnitude(), c.magnitude);
      EXPECT_EQ(got->scale(), c.scale);
      EXPECT_EQ(got->negative(), c.negative);
      EXPECT_EQ(v.toDecimal().toString(), d.toString());
    };
    Variant v(d);
    check(v, "constructed");
    Variant copy = v;
    check(copy, "copied");
    Variant moved = std::move(copy);
    check(moved, "moved");
    Variant assigned(String(u"was text"));
    assigned = moved;
    check(assigned, "assigned over text");
    Variant inArray(VariantArray(0, {moved}));
    check((*Variant(inArray).array())(0), "inside an array");
    auto collection = Collection::create();
    collection->Add(moved);
    // Items are numbered from 1, so Item(1) is the one just added.
    check(collection->Item(Long{1}), "through a collection");
  }
}

}  // namespace
}  // namespace ra_riz
