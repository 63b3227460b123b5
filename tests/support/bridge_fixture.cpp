/*
 * Builds on FreshFolders: SetUp puts the fake bridge into the bin folder, and sink() appends lines
 * under the mutex that lines() also takes.
 */
#include "support/bridge_fixture.h"

void BridgeFixture::SetUp() {
    FreshFolders::SetUp();
    m_fake.emplace(bin_dir());
}

bridge::Bridge BridgeFixture::adb(bridge::Limits limits) const {
    return bridge::Bridge::in_app_dir(program_dir(), limits);
}

LogSink BridgeFixture::sink() {
    return [this](const QString& line) {
        const std::lock_guard guard(m_lock);
        m_lines << line;
    };
}

QStringList BridgeFixture::lines() const {
    const std::lock_guard guard(m_lock);
    return m_lines;
}
