/*
 * An empty test that passes whenever the collections tests build.
 */
#include <gtest/gtest.h>

TEST(CollectionsSmoke, Builds) {}
