/*
 * An empty test that passes as soon as this test target builds.
 */
#include <gtest/gtest.h>

TEST(FilesSmoke, Builds) {}
