// Fresh folders with the fake bridge in the program's bin folder, the bridge that runs it, and a
// log sink that records the lines it is given.
#pragma once

#include <QString>
#include <QStringList>

#include <mutex>
#include <optional>

#include "bridge/bridge.h"
#include "platform/log_sink.h"
#include "support/fake_bridge.h"
#include "support/fixtures.h"

class BridgeFixture : public FreshFolders {
  protected:
    void SetUp() override;

    FakeBridge& fake() { return *m_fake; }
    const FakeBridge& fake() const { return *m_fake; }
    // The bridge of the program folder, with `limits` in place of the program's own.
    bridge::Bridge adb(bridge::Limits limits = {}) const;
    // Records each line; safe to call from any thread, like the main window's log.
    LogSink sink();
    // The lines recorded so far, in order.
    QStringList lines() const;

  private:
    std::optional<FakeBridge> m_fake;
    mutable std::mutex m_lock;
    QStringList m_lines;
};
