#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>

#include "shell/app_dir.h"
#include "shell/fonwick_tool_app.h"

namespace {
constexpr const char* LOGO_FILE = "logo.png";

// The logo as an icon, or a null icon when the file is missing, a folder, or not an image.
QIcon read_logo(const QString& path) {
    if (!QFileInfo(path).isFile()) return {};
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) return {};
    return QIcon(QPixmap::fromImage(image));
}
}  // namespace

FonwickToolApp::FonwickToolApp(Settings settings, QWidget* parent)
    : QWidget(parent), settings_(std::move(settings)) {
    setObjectName(QStringLiteral("FonwickToolApp"));
    setProperty("ctkWindow", true);
    setWindowTitle(QString::fromUtf8(WINDOW_TITLE));
    resize(WINDOW_WIDTH, WINDOW_HEIGHT);
    _detecting = false;
    _device_connected = false;
    _bring_up();
}

void FonwickToolApp::_bring_up() {
    _build_main_ui();
    show();
    // The close request reaches _on_close through closeEvent.
    const QIcon logo = read_logo(QDir(APP_DIR).filePath(QString::fromLatin1(LOGO_FILE)));
    if (!logo.isNull()) {
        _logo_icon = logo;
        setWindowIcon(_logo_icon);
    }
}

void FonwickToolApp::_on_close() {
    _detecting = false;
    QCoreApplication::quit();
}

void FonwickToolApp::closeEvent(QCloseEvent* event) {
    // The window stays alive: the event loop returns and the process ends right after.
    event->ignore();
    _on_close();
}
