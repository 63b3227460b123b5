/*
 * Makes each test's folders under a temporary root, along with the small file and event-loop
 * helpers the tests share. SetUp must run before any path getter, since every path is formed from
 * the program and configuration folders it fills in. The per-user paths only name locations and
 * create nothing.
 */
#include "support/fixtures.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "support/https_server.h"

using namespace Qt::Literals::StringLiterals;

void FreshFolders::SetUp() {
    // A failed ASSERT returns from SetUp at once, leaving every path empty.
    ASSERT_TRUE(m_root.isValid());
    m_program_dir = QDir(m_root.path()).filePath(u"program folder"_s);
    m_config_dir = QDir(m_root.path()).filePath(u"config"_s);
    ASSERT_TRUE(QDir().mkpath(m_program_dir));
    // Both variables name the config folder, XDG_CONFIG_HOME for Linux and APPDATA for Windows, so
    // a child process forms its per-user folder under the test root on either system.
    qputenv("XDG_CONFIG_HOME", m_config_dir.toLocal8Bit());
    qputenv("APPDATA", m_config_dir.toLocal8Bit());
}

QString FreshFolders::blocked_list_file() const {
    return QDir(user_data_dir()).filePath(u"disabled_autostart.json"_s);
}

QString FreshFolders::icon_cache_dir() const {
    return QDir(user_data_dir()).filePath(u"icons"_s);
}

QString FreshFolders::cached_icon_file(const QString& package) const {
    return QDir(icon_cache_dir()).filePath(package + u".png"_s);
}

QString FreshFolders::bin_dir() const {
    return QDir(m_program_dir).filePath(u"bin"_s);
}

QString FreshFolders::placeholder_file() const {
    return QDir(m_program_dir).filePath(u"default.png"_s);
}

Folders FreshFolders::folders() const {
    return {m_program_dir, user_data_dir()};
}

QString FreshFolders::user_data_dir_under(const QString& config_home) {
    return QDir(config_home).filePath(u"quorvel_fonwick"_s);
}

Settings FreshFolders::offline_settings() {
    Settings s;
    // Port 9 on loopback: nothing listens, so a download fails at once.
    s.base_url = u"https://127.0.0.1:9/bin/"_s;
    s.default_url = u"https://127.0.0.1:9/images/2026/05/15/default.png"_s;
    s.store_url = u"https://127.0.0.1:9"_s;
    s.poll_interval = std::chrono::milliseconds(100);
    return s;
}

bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    // qWaitFor processes events between checks of done, so queued hand-offs can make it true.
    return QTest::qWaitFor(done, static_cast<int>(limit.count()));
}

void drain_events() {
    // Five passes also run events posted while earlier ones were handled; a chain longer than that
    // may still be waiting.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void write_file(const QString& path, const QByteArray& data) {
    // An ASSERT here returns only from this helper, so a caller that goes on must check
    // HasFatalFailure itself.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A short write fails the test too.
    ASSERT_EQ(f.write(data), data.size());
}

QByteArray read_file(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList requested_paths(const HttpsServer& server) {
    QStringList paths;
    for (const HttpRequest& r : server.requests()) paths << r.path;
    return paths;
}
