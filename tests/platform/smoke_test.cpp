/*
 * Checks that the platform Variant builds and a default one is Empty.
 */
#include <gtest/gtest.h>

#include "ra_riz/platform/variant.h"

TEST(Smoke, Builds) { EXPECT_TRUE(ra_riz::Variant().isEmpty()); }
