// Test entry: one offscreen Qt application for the whole process, then the tests; the process ends
// at once afterwards so that detached workers of a test's main window cannot outlive what they use.
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#if FONWICK_TEST_GUI
#include <QApplication>

#include "gui/theme.h"
#endif

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
#if FONWICK_TEST_GUI
    auto* app = new QApplication(argc, argv);
    apply_theme(*app);
#else
    new QCoreApplication(argc, argv);
#endif
    const int status = RUN_ALL_TESTS();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}
