/*
 * Checks that MemoryForm turns each value written to one of its properties into that property's
 * own type, and that it refuses members it does not have. Conversions run under an installed
 * comma-decimal locale, which is swapped back before the form is read again.
 */
#include "ra_riz/settings/memory_form.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ra_riz/model/error.h"
#include "ra_riz/model/user_locale.h"
#include "ra_riz/model/utf.h"
#include "tests/support/error_of.h"

namespace ra_riz::settings {
namespace {

TEST(MemoryForm, WritesKeepEachPropertysType) {
  MemoryForm form(u"frmPoints");
  // Each case writes `written` to `property` and expects to read back `kept`, with the same type
  // name and an equal value: Double 2.5 written to WindowState comes back as Integer 2.
  const struct {
    const char16_t* property;
    Variant written;
    Variant kept;
  } cases[] = {
      {u"Left", Variant(Long{1500}), Variant(Single{1500})},
      {u"Top", Variant(String(u"900,5")), Variant(Single{900.5F})},
      {u"WindowState", Variant(Double{2.5}), Variant(Integer{2})},
      {u"KeyPreview", Variant(Integer{-1}), Variant(true)},
      {u"Name", Variant(Long{7}), Variant(Long{7})},
  };
  const auto previous = platform::install(std::make_shared<FixedLocale>(u',', u' '));
  for (const auto& c : cases) {
    form.let(c.property, c.written);
    const Variant read = form.get(c.property);
    EXPECT_EQ(read.typeName(), c.kept.typeName()) << toUtf8(c.property);
    EXPECT_TRUE(read == c.kept) << toUtf8(c.property);
  }
  platform::install(previous);
  // Width is never written here, so 4800 is the value the form starts with.
  EXPECT_EQ(form[u"Width"].toDouble(), 4800);
}

TEST(MemoryForm, RefusesWhatAFormDoesNotHave) {
  MemoryForm form;
  form.remove(u"Left");
  EXPECT_FALSE(form.has(u"Left"));
  EXPECT_EQ(errorOf([&] { (void)form.get(u"Left"); }), err::kNoSuchMember);
  EXPECT_EQ(errorOf([&] { (void)form.get(u"Caption"); }), err::kNoSuchMember);
  // A property named with call raises the same missing-member error as an absent name.
  EXPECT_EQ(errorOf([&] { (void)form.call(u"Top", {}); }), err::kNoSuchMember);
  std::vector<Variant> two{Variant(Long{1}), Variant(Long{2})};
  // PropertyLet with two arguments raises the argument-count error, not the missing-member one.
  EXPECT_EQ(errorOf([&] { (void)form.invoke(u"Top", InvokeKind::PropertyLet, two); }),
            err::kWrongArgumentCount);
  EXPECT_EQ(form.typeName(), u"Form");
  EXPECT_TRUE(form.isA(u"Form"));
}

}  // namespace
}  // namespace ra_riz::settings
