// Suites that GoogleTest reports as skipped unless the test main fails them:
// a setup that throws, a setup whose assertion fails, a test that skips
// itself; beside them a disabled test, which ctest does not run, and a suite
// that passes.

#include <gtest/gtest.h>
#include <stdexcept>

class SetupThrows : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { throw std::runtime_error("the reference run did not complete"); }
};

TEST_F(SetupThrows, first) {}
TEST_F(SetupThrows, second) {}

class SetupAsserts : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_EQ(1, 2) << "the reference run showed something else"; }
};

TEST_F(SetupAsserts, only) {}

TEST(SkipsItself, only) {
    GTEST_SKIP() << "no server";
}

TEST(Disabled, DISABLED_only) {}

TEST(Passes, only) {
    SUCCEED();
}
