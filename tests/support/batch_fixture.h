// A fake bridge in a fresh program folder and a log sink that records the lines of a batch.
#pragma once

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>

#include "bridge/bridge.h"
#include "platform/log_sink.h"
#include "support/fake_bridge.h"
#include "support/fixtures.h"

class BatchFixture : public FreshFolders {
  protected:
    void SetUp() override {
        FreshFolders::SetUp();
        fake = std::make_unique<FakeBridge>(bin_dir());
    }

    bridge::Bridge adb(bridge::Limits limits = {}) const {
        return bridge::Bridge::in_app_dir(program_dir(), limits);
    }
    // Safe to call from any thread, like the main window's log.
    LogSink sink() {
        return [this](const QString& line) {
            const std::lock_guard guard(m_lock);
            m_lines << line;
        };
    }
    QStringList lines() {
        const std::lock_guard guard(m_lock);
        return m_lines;
    }

    // Short enough that a hanging run ends soon, long enough for a busy machine to start the fake.
    static bridge::Limits short_batch_step() {
        bridge::Limits limits;
        limits.batch_step = std::chrono::milliseconds(2000);
        return limits;
    }

    std::unique_ptr<FakeBridge> fake;

  private:
    std::mutex m_lock;
    QStringList m_lines;
};
