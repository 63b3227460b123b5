// Test entry: an offscreen toolkit for the whole process, then the tests; the process ends at once
// afterwards so that detached workers of a test's main window cannot outlive what they use.
#include <QApplication>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include "shell/startup.h"
#include "shell/theme.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
#if FONWICK_TEST_GUI
    auto* app = new QApplication(argc, argv);
    apply_theme(*app);
#else
    new QCoreApplication(argc, argv);
#endif
    end_process(RUN_ALL_TESTS());
}
