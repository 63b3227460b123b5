/*
 * Runs a job on a detached thread and hands anything it throws, as one message, to its error
 * callback.
 */
#include "platform/worker.h"

#include <cstdio>
#include <exception>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString UNKNOWN_ERROR = u"unknown error"_s;

QString describe(const std::exception_ptr& error) {
    try {
        // Rethrowing recovers the type: a std::exception gives its what() text, anything else the
        // unknown-error text.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return UNKNOWN_ERROR;
    }
}

}  // namespace

void start_worker(std::function<void()> body, WorkerError on_error) {
    std::thread([body = std::move(body), on_error = std::move(on_error)] {
        std::exception_ptr error;
        try {
            body();
            return;
        } catch (...) {
            error = std::current_exception();
        }
        // The report has its own try, since an exception leaving a std::thread's function would
        // end the whole process.
        try {
            if (on_error) on_error(describe(error));
        } catch (...) {
            // With memory gone even the report can fail; the error stream is the last word.
            std::fputs("worker stopped by an error it could not report\n", stderr);
        }
    }).detach();
}
