// Fixed identifiers, creation by identifier, and the count of live objects.
#include <gtest/gtest.h>

#include <set>

#include "ra_riz/classes/class_identity.h"
#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/classes/library_classes.h"
#include "ra_riz/collections/collection_manager.h"
#include "ra_riz/model/error.h"
#include "ra_riz/model/live_objects.h"
#include "ra_riz/model/member_table.h"
#include "ra_riz/settings/mix_strategy.h"
#include "ra_riz/testing/sandbox.h"

namespace {

using namespace ra_riz;

TEST(ClassIdentity, EveryIdentifierIsDistinctAndWellFormed) {
  std::set<String> seen{frame::kLibraryId, frame::kVariantSorterEventsId};
  for (const char16_t* id : frame::kEarlierClsMixInterfaces) seen.insert(id);
  for (const auto& c : frame::libraryClasses()) {
    seen.insert(c.classId);
    seen.insert(c.interfaceId);
  }
  EXPECT_EQ(seen.size(), 2 + 5 + frame::libraryClasses().size() * 2);
  for (const String& id : seen) {
    ASSERT_EQ(id.size(), 38u);
    EXPECT_EQ(id.front(), u'{');
    EXPECT_EQ(id.back(), u'}');
  }
}

TEST(ClassIdentity, CreatesByIdentifierAndAnswersInterfaces) {
  ra_riz::testing::Sandbox sandbox;
  ra_riz::testing::onFreshThread([] {
    const auto mix = frame::identityOf(u"clsMix");
    ASSERT_TRUE(mix);
    const Object object = frame::createByClassId(mix->classId);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->typeName(), u"clsMix");
    EXPECT_TRUE(frame::supportsInterface(object, mix->interfaceId));
    for (const char16_t* earlier : frame::kEarlierClsMixInterfaces) {
      EXPECT_TRUE(frame::supportsInterface(object, earlier));
    }
    // Lower-case hex names the same identifier.
    String lower = mix->interfaceId;
    for (auto& c : lower) {
      if (c >= u'A' && c <= u'F') c = static_cast<char16_t>(c - u'A' + u'a');
    }
    EXPECT_TRUE(frame::supportsInterface(object, lower));
    EXPECT_FALSE(frame::supportsInterface(object, frame::identityOf(u"clsFile")->interfaceId));

    // Interfaces that hosts implement cannot be created, but a host's class answers to them.
    try {
      frame::createByClassId(frame::identityOf(u"ISort")->classId);
      ADD_FAILURE() << "ISort was created";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), err::kCantCreateObject);
    }
    struct HostSort : ISort {};
    EXPECT_TRUE(frame::supportsInterface(std::make_shared<HostSort>(),
                                         frame::identityOf(u"ISort")->interfaceId));
    EXPECT_FALSE(frame::supportsInterface(nullptr, mix->interfaceId));
  });
}

TEST(LiveObjects, CountFromCreationToTheLastReference) {
  ra_riz::testing::Sandbox sandbox;
  ra_riz::testing::onFreshThread([] {
    const Long before = liveObjectCount();
    {
      const auto mix = clsMix::create();
      const Object byName = frame::createLibraryObject(u"RA_Riz.VariantSorter");
      EXPECT_EQ(liveObjectCount(), before + 2);
      const auto again = mix->get_clsMix();  // another reference, not another object
      EXPECT_EQ(liveObjectCount(), before + 2);
    }
    EXPECT_EQ(liveObjectCount(), before);
  });
}

TEST(CallsByName, TellWhichArgumentsTheyWroteBack) {
  ra_riz::testing::Sandbox sandbox;
  ra_riz::testing::onFreshThread([] {
    const auto mix = clsMix::create();
    // bOk goes in false and comes back false: still written back.
    Variant args[] = {false, u"12a", Long{0}, Long{0}, false};
    mix->call(u"fStr2Long", args);
    EXPECT_EQ(writtenBackByLastCall(), std::vector<std::size_t>{0});
    Variant split[] = {1.0, Integer{0}, Integer{0}, 0.0};
    mix->call(u"fRadFokPercMp", split);
    EXPECT_EQ(writtenBackByLastCall(), (std::vector<std::size_t>{1, 2, 3}));
    Variant angle[] = {1.0, true};
    mix->call(u"fvRadFok", angle);
    EXPECT_TRUE(writtenBackByLastCall().empty());
  });
}

}  // namespace
