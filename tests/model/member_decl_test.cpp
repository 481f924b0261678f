// A member's declaration: the grammar, what it tells a caller by name, and the
// adapter derived from the C++ member pointer.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "ra_riz/model/member_table.h"
#include "tests/support/model_test_support.h"

namespace ra_riz {
namespace {

// One declaration text with the parameter count it should parse to, or -1 where the parser must
// refuse it. The required count is checked only for texts that parse.
struct DeclCase {
  const char16_t* text;
  int count;     // -1: malformed
  int required;  // calls must pass this many
};

// The parser's counts for each text, where a parameter stops being required once it has a default.
// "out bOk, sTxt, lMin = 1, lMax = -2.5e3" gives 4 parameters and 2 required, since the last two
// carry defaults. "a?, b" counts both as required, because a caller must still fill a to reach b
// by position. The comma inside the quoted default "a, b" does not split parameters.
TEST(MemberDeclaration, CountsAndRequiredArguments) {
  const DeclCase cases[] = {
      {u"", 0, 0},
      {u"a", 1, 1},
      {u"out bOk, sTxt, lMin = 1, lMax = -2.5e3", 4, 2},
      {u"a?, b", 2, 2},  // an optional one before a required one is passed all the same
      {u"inout x: Double, s: String = \"a, b\"", 2, 1},  // a comma inside a text default
      {u"a,", -1, 0},
      {u"a b", -1, 0},
      {u"inout : Long", -1, 0},  // a direction without a name
      {u"1a", -1, 0},
      {u"a? = 1", -1, 0},  // optional twice over
      {u"a =", -1, 0},
      {u"a: ", -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(toUtf8(c.text));
    EXPECT_EQ(paramCount(c.text), c.count);
    // A malformed text has no required count to compare, so only well-formed ones are asked.
    if (c.count >= 0) {
      EXPECT_EQ(requiredCount(c.text), c.required);
    }
  }
  // Index 1 selects the second parameter. Its default text keeps its quotes, and having a default
  // marks it optional even without a '?'.
  const ParamDecl p = paramAt(u"sTxt, inout fokCh: String = \"@\"", 1);
  EXPECT_EQ(p.name, u"fokCh");
  EXPECT_EQ(p.type, u"String");
  EXPECT_EQ(p.defaultText, u"\"@\"");
  EXPECT_EQ(p.dir, ParamDir::InOut);
  EXPECT_TRUE(p.optional);
}

// declaredDefault turns default text into a Variant. Integer text becomes a Long, text with a
// decimal point or an exponent becomes a Double, and quoted text becomes a String without its
// outer quotes. Text that is none of these raises a type mismatch.
TEST(MemberDeclaration, DefaultsReadAsTheirValues) {
  EXPECT_EQ(declaredDefault(u"true"), Variant(true));
  EXPECT_EQ(declaredDefault(u"-3"), Variant(Long{-3}));
  EXPECT_TRUE(declaredDefault(u"1e20").getIf<Double>() != nullptr);
  EXPECT_TRUE(declaredDefault(u"5.0").getIf<Double>() != nullptr);
  EXPECT_EQ(declaredDefault(u"\"''\""), Variant(String(u"''")));
  EXPECT_RAISES(err::kTypeMismatch, declaredDefault(u"Missing{}"));
}

// A class whose members cover each way an adapter passes an argument.
struct Sample : Dispatch {
  // The name the class reports for itself, and the name its member table is listed under below.
  String typeName() const override { return u"Sample"; }
  Long scaled(Long x, Long factor) const { return x * factor; }
  // Each parameter shows one way an adapter passes an argument: a String by const reference, a
  // Long by reference that is written back, and an Integer pointer that is null when the caller
  // leaves the optional output out.
  Boolean split(const String& s, Long& length, Integer* count) const {
    length = static_cast<Long>(s.size());
    if (count != nullptr) *count = 2;
    return !s.empty();
  }
  // Replaces the caller's array with a one-element array whose lower bound is 1.
  void fill(VariantArray& items, Double value) const {
    items = VariantArray(1, std::vector<Variant>{Variant(value)});
  }
  Variant invoke(StringView name, InvokeKind kind, std::span<Variant> args) override;
};

using S = Members<Sample>;
// Each entry derives its adapter from the member pointer and pairs it with a declaration text and
// a help text. Parameter names, directions and defaults come from the text, and types come from
// the C++ signature. "factor = 10" makes factor optional, and "out count?" lets a call leave count
// out.
constexpr MemberEntry<Sample> kSampleMembers[] = {
    S::member<&Sample::scaled>(u"scaled", u"x, factor = 10", u"x times factor."),
    S::member<&Sample::split>(u"split", u"s, out length, out count?", u"Its length."),
    S::member<&Sample::fill>(u"fill", u"out items, value = 1.5", u"One item from 1."),
};
// Registers the table under "Sample" during static initialisation. Later tests check the result
// and read the listing back through membersOf.
const bool kSampleListed = listMembers<Sample>(u"Sample", kSampleMembers);

// Every call by name on Sample is resolved against kSampleMembers by its name and its kind.
Variant Sample::invoke(StringView name, InvokeKind kind, std::span<Variant> args) {
  return invokeByTable<Sample>(*this, kSampleMembers, name, kind, args);
}

TEST(MemberDeclaration, DerivedAdaptersConvertDefaultAndWriteBack) {
  ASSERT_TRUE(kSampleListed);
  Sample sample;
  // Only x is passed, so factor takes its declared default: 4 * 10 = 40.
  std::vector<Variant> one = {Long{4}};
  EXPECT_EQ(sample.call(u"scaled", one), Variant(Long{40}));  // the declared default
  // The Missing third argument makes split receive a null count pointer, so that slot stays
  // Missing. length is written back as 3 for "abc".
  std::vector<Variant> text = {u"abc", Variant(), Missing{}};
  EXPECT_EQ(sample.call(u"split", text), Variant(true));
  EXPECT_EQ(text[1], Variant(Long{3}));
  EXPECT_TRUE(text[2].isMissing());  // an optional output left out is not written
  // An empty Variant slot still gives count a target, so 2 is written back as an Integer. The
  // empty string yields false.
  std::vector<Variant> counted = {u"", Variant(), Variant()};
  EXPECT_EQ(sample.call(u"split", counted), Variant(false));
  EXPECT_EQ(counted[2], Variant(Integer{2}));
  // fill runs with value at its default 1.5 and writes back a 1-based array holding it.
  std::vector<Variant> array = {VariantArray()};
  sample.call(u"fill", array);
  ASSERT_NE(array[0].array(), nullptr);
  EXPECT_EQ(array[0].array()->lbound(), 1);
  EXPECT_EQ((*array[0].array())(1), Variant(1.5));

  // A Long cannot stand in for an array output, and calling scaled with no arguments leaves the
  // required x unfilled.
  std::vector<Variant> notAnArray = {Long{1}};
  EXPECT_RAISES(err::kTypeMismatch, sample.call(u"fill", notAnArray));
  std::vector<Variant> none;
  EXPECT_RAISES(err::kWrongArgumentCount, sample.call(u"scaled", none));
}

// Calls by name find what their name and kind select, whatever was called before,
// from whichever thread, through whichever table of the class.
TEST(MemberDeclaration, CallsByNameDependOnNothingCalledBefore) {
  Sample sample;
  // Passes both arguments, so the expected result is 4 * 3 = 12.
  const auto scaled = [&](StringView name) {
    std::vector<Variant> args = {Long{4}, Long{3}};
    return sample.call(name, args);
  };
  // Leaves the optional count out entirely and returns the length written into the second slot.
  const auto split = [&](StringView name) {
    std::vector<Variant> args = {u"abcd", Variant()};
    sample.call(name, args);
    return args[1];
  };
  // The second round repeats every lookup after the first, so an answer that depended on an
  // earlier call would differ between rounds.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(scaled(u"scaled"), Variant(Long{12}));
    EXPECT_EQ(scaled(u"SCALED"), Variant(Long{12}));
    // "Split" shares its first letter with "scaled", so choosing by first letter alone would reach
    // the wrong member. Names also match without regard to case.
    EXPECT_EQ(split(u"Split"), Variant(Long{4}));  // the same first letter
    EXPECT_RAISES(err::kNoSuchMember, scaled(u"scale"));
    EXPECT_RAISES(err::kNoSuchMember, scaled(u"scaledd"));
    EXPECT_RAISES(err::kNoSuchMember, scaled(u""));
    // Only method entries are listed, so a let by the same name is not found.
    EXPECT_RAISES(err::kNoSuchMember, sample.let(u"scaled", Long{1}));  // no let entry
  }
  // Another table of the same class that lacks the member called last.
  std::vector<Variant> args = {Long{4}};
  // last(1) keeps only the fill entry, so "scaled" must be refused even though the full table has
  // just found it.
  EXPECT_RAISES(err::kNoSuchMember, invokeByTable<Sample>(sample, std::span(kSampleMembers).last(1),
                                                          u"scaled", InvokeKind::Method, args));

  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  // Four threads each call their own Sample 2000 times, alternating the case of the name. Any
  // result other than i * t, or any length other than 2, is counted as wrong.
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      Sample own;
      for (int i = 0; i < 2000; ++i) {
        std::vector<Variant> a = {Long{i}, Long{t}};
        if (own.call((i + t) % 2 != 0 ? u"scaled" : u"SCALED", a) != Variant(Long{i * t})) ++wrong;
        std::vector<Variant> b = {u"ab", Variant()};
        own.call(u"split", b);
        if (b[1] != Variant(Long{2})) ++wrong;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong, 0);
}

// The listing keeps declaration order, so index 1 is split. Its result type "Boolean" comes from
// the C++ return type. minArgs is 2 because s and length have no default, and maxArgs is 3. Long&
// lists as Long, Integer* as Integer, and VariantArray as "Array<Variant>".
TEST(MemberDeclaration, ListingsCarryEachParameter) {
  const auto members = membersOf(u"Sample");
  ASSERT_EQ(members.size(), 3u);
  const MemberInfo& split = members[1];
  EXPECT_EQ(split.result, u"Boolean");
  EXPECT_EQ(split.minArgs, 2);
  EXPECT_EQ(split.maxArgs, 3);
  ASSERT_EQ(split.params.size(), 3u);
  EXPECT_EQ(split.params[1].name, u"length");
  EXPECT_EQ(split.params[1].dir, ParamDir::Out);
  EXPECT_EQ(split.params[1].type, u"Long");
  EXPECT_EQ(split.params[2].type, u"Integer");
  EXPECT_TRUE(split.params[2].optional);
  EXPECT_EQ(members[2].params[0].type, u"Array<Variant>");
  EXPECT_EQ(members[0].params[1].defaultText, u"10");
  // Every library class declares a name for every parameter it takes.
  for (const String& type : typesWithMembers()) {
    // Across every registered class, each member lists exactly maxArgs parameters, each with a
    // non-empty name and type.
    for (const MemberInfo& info : membersOf(type)) {
      SCOPED_TRACE(toUtf8(type + u"." + info.name));
      EXPECT_EQ(static_cast<int>(info.params.size()), info.maxArgs);
      for (const ParamInfo& p : info.params) {
        EXPECT_FALSE(p.name.empty());
        EXPECT_FALSE(p.type.empty());
      }
    }
  }
}

// The text listings and help show, and the positions keyword-taking hosts skip.
TEST(MemberDeclaration, ListingsRenderTheDeclarationAndSkipOutputsByPosition) {
  struct Case {
    const char16_t* params;
    const char16_t* result;
    const char16_t* text;
    std::vector<bool> skipped;
  };
  // The declaration adds " -> result" only when the result text is non-empty. The cases skip the
  // leading out parameters only when a required parameter follows them. In the last case only the
  // optional b follows, so nothing is skipped, and the out e after c is never skipped.
  const Case cases[] = {
      {u"", u"", u"f()", {}},
      {u"out bOk: Boolean, sTxt: String, n?: Long, w: Byte = 5, s: String = \"a b\"",
       u"Long",
       u"f(out bOk: Boolean, sTxt: String, n?: Long, w: Byte = 5, s: String = \"a b\") -> Long",
       {true, false, false, false, false}},
      {u"out a: Long, out b?: Long, c: Long, inout d: Long, out e: Long",
       u"",
       u"f(out a: Long, out b?: Long, c: Long, inout d: Long, out e: Long)",
       {true, true, false, false, false}},
      {u"out a: Long, b?: Long",
       u"Variant",
       u"f(out a: Long, b?: Long) -> Variant",
       {false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.text));
    const auto params = paramInfos(c.params, nullptr);
    const MemberInfo info{u"f",   InvokeKind::Method, 0,  static_cast<int>(params.size()),
                          params, c.result,           u""};
    EXPECT_EQ(info.declaration(), c.text);
    std::vector<bool> skipped;
    for (std::size_t i = 0; i < params.size(); ++i) skipped.push_back(info.skippedByPosition(i));
    EXPECT_EQ(skipped, c.skipped);
  }
}

}  // namespace
}  // namespace ra_riz
