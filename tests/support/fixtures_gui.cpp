/*
 * Builds main windows for tests and reads back what they show: the log box's text as lines, and
 * grabbed pictures saved in the screenshot folder.
 */
#include "support/fixtures_gui.h"

#include <QDir>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QWidget>

#include "gui/main_window.h"

using namespace Qt::Literals::StringLiterals;

FonwickToolApp* make_app(const Settings& settings, const Folders& folders, bridge::Limits limits) {
    return new FonwickToolApp(settings, folders, limits);
}

QStringList log_lines(const FonwickToolApp& app) {
    QStringList lines =
        find_widget<QPlainTextEdit>(app, u"log_textbox"_s)->toPlainText().split(u'\n');
    // Only the one trailing empty piece is dropped, e.g. "a\nb\n" gives {"a", "b"} and an empty
    // log gives an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QString save_screenshot(QWidget* widget, const QString& name) {
    const QString path = QDir(QStringLiteral(FONWICK_SCREENSHOT_DIR)).filePath(name + u".png"_s);
    widget->grab().save(path);
    return path;
}
