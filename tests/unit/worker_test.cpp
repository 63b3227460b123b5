// The one guard every worker ends through.
#include <QString>

#include <future>
#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/worker.h"
#include "support/qt_print.h"

namespace {

// What the guard reports for a body that throws `error`.
template <typename E>
QString reported_for(E error) {
    std::promise<QString> report;
    start_worker([error] { throw error; },
                 [&report](const QString& what) { report.set_value(what); });
    std::future<QString> got = report.get_future();
    if (got.wait_for(std::chrono::seconds(20)) != std::future_status::ready) return "no report";
    return got.get();
}

TEST(Worker, AnErrorThatEndsTheBodyIsReportedWithItsMessage) {
    EXPECT_EQ(reported_for(std::runtime_error("listing broke")), "listing broke");
    EXPECT_EQ(reported_for(42), "unknown error");
}

}  // namespace
