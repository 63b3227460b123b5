// A scan job whose worker dies part-way still hands its button back and says what ended it.
#include <QPushButton>

#include <mutex>
#include <new>

#include <gtest/gtest.h>

#include "bridge/commands.h"
#include "gui/device_panel.h"
#include "gui/scan_jobs.h"
#include "support/bridge_fixture.h"
#include "support/case_names.h"

using namespace Qt::Literals::StringLiterals;

namespace {

using case_names::PrintTo;

// Starts one scan job with no result window: a job that dies never reaches one.
using StartJob = void (*)(QPushButton*, const bridge::Bridge&, const LogSink&);

void start_smart(QPushButton* b, const bridge::Bridge& bridge, const LogSink& log) {
    // The results callback does nothing, since the job in this test dies before it has results to
    // hand on.
    start_smart_scan(b, bridge, std::nullopt, log, [](const QList<ScanResult>&) {});
}
void start_bloatware(QPushButton* b, const bridge::Bridge& bridge, const LogSink& log) {
    start_bloatware_finder(b, bridge, log, [](const QList<BloatwareEntry>&) {});
}

struct GuardCase {
    const char* name;
    StartJob start;
    // Held by reference, so it must refer to an object that outlives the case, such as the button
    // text constants used below.
    const QString& idle_text;
    const char* stopped_line;
};

class ScanJobGuard : public BridgeFixture, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(ScanJobGuard, AJobThatDiesRestoresItsButtonAndLogsOneErrorLine) {
    // Both package lists are answered, so either job gets far enough to log its first "Found "
    // line.
    fake().answer(bridge::cmd::LIST_USER_PACKAGES, FakeAnswer::said("package:com.a\n"));
    fake().answer(bridge::cmd::LIST_SYSTEM_PACKAGES,
                  FakeAnswer::said("package:com.microsoft.skydrive\n"));

    // The step that fails: the job's first outcome line runs out of memory.
    std::mutex lock;
    QStringList lines;
    // Throws before taking the lock, so the failing line is never stored. The mutex guards `lines`
    // because error_lines reads it from the test thread while the job may be writing to it.
    const LogSink log = [&](const QString& line) {
        if (line.startsWith(u"Found "_s)) throw std::bad_alloc();
        const std::lock_guard guard(lock);
        lines << line;
    };
    const auto error_lines = [&] {
        const std::lock_guard guard(lock);
        return lines.filter(u"[ERROR]"_s);
    };

    QPushButton button(GetParam().idle_text);
    GetParam().start(&button, adb(), log);
    // The button is off right after the start, before the job has done anything visible.
    EXPECT_FALSE(button.isEnabled());
    // Waits for both the restored button and an error line, since either may come first.
    ASSERT_TRUE(wait_until([&] { return button.isEnabled() && !error_lines().isEmpty(); }));
    drain_events();
    EXPECT_EQ(button.text(), GetParam().idle_text);
    // Exactly one error line: the job's stop message followed by the exception's text, here
    // std::bad_alloc.
    EXPECT_EQ(error_lines(),
              QStringList{QString::fromLatin1(GetParam().stopped_line) + "std::bad_alloc"});
}

INSTANTIATE_TEST_SUITE_P(Cases, ScanJobGuard,
                         ::testing::Values(GuardCase{"SmartScan", start_smart, SCAN_BUTTON_TEXT,
                                                     "[ERROR] The smart scan stopped: "},
                                           GuardCase{"Bloatware", start_bloatware,
                                                     BLOATWARE_BUTTON_TEXT,
                                                     "[ERROR] The bloatware scan stopped: "}),
                         ByCaseName());

}  // namespace
