#include "support/fixtures.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>

#include "shell/app_dir.h"
#include "shell/fonwick_tool_app.h"

void FreshFolders::SetUp() {
    ASSERT_TRUE(root_.isValid());
    program_dir_ = QDir(root_.path()).filePath(QStringLiteral("program folder"));
    config_dir_ = QDir(root_.path()).filePath(QStringLiteral("config"));
    ASSERT_TRUE(QDir().mkpath(program_dir_));
    APP_DIR = program_dir_;
    qputenv("XDG_CONFIG_HOME", config_dir_.toLocal8Bit());
    qputenv("APPDATA", config_dir_.toLocal8Bit());
}

Settings FreshFolders::offline_settings() {
    Settings s;
    // Port 9 on loopback: nothing listens, so a download fails at once.
    s.base_url = QStringLiteral("https://127.0.0.1:9/bin/");
    s.default_url = QStringLiteral("https://127.0.0.1:9/images/2026/05/15/default.png");
    s.store_url = QStringLiteral("https://127.0.0.1:9");
    s.poll_interval = std::chrono::milliseconds(100);
    return s;
}

FonwickToolApp* make_app(const Settings& settings) {
    return new FonwickToolApp(settings);
}

bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    return QTest::qWaitFor(done, static_cast<int>(limit.count()));
}

void drain_events() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

QStringList log_lines(const FonwickToolApp& app) {
    QStringList lines = app.log_textbox->toPlainText().split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QString save_screenshot(QWidget* widget, const QString& name) {
    const QString path =
        QDir(QStringLiteral(FONWICK_SCREENSHOT_DIR)).filePath(name + QStringLiteral(".png"));
    widget->grab().save(path);
    return path;
}

void write_file(const QString& path, const QByteArray& data) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(data), data.size());
}
