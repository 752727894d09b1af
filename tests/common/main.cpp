#include <QApplication>
#include <gtest/gtest.h>

namespace {

// No test of this project may skip. A test that did not run because the
// setup of its suite failed, or that skipped itself, fails here: GoogleTest
// would report it as skipped, and ctest would count it as such and pass.
class NoTestSkips : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo &test) override {
        if (!test.result()->Skipped())
            return;
        const ::testing::TestSuite *suite =
            ::testing::UnitTest::GetInstance()->current_test_suite();
        if (suite && suite->ad_hoc_test_result().Failed())
            ADD_FAILURE() << "Not run: the setup of " << suite->name() << " failed (above)";
        else
            ADD_FAILURE() << "Skipped, and no test of this project may skip";
    }
};

} // namespace

// Widget tests need an application object; they run on the offscreen platform.
int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // Called before the result printer at the end of a test, so that the
    // printer reports the test as failed.
    ::testing::UnitTest::GetInstance()->listeners().Append(new NoTestSkips);
    return RUN_ALL_TESTS();
}
