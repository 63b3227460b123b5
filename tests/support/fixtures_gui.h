// The helpers of tests that build widgets: a main window, its widgets by name, its log, and
// pictures of what a user sees. Built into test_support_gui.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include "bridge/bridge.h"
#include "platform/folders.h"
#include "platform/settings.h"
#include "support/fixtures.h"

class FonwickToolApp;
class QWidget;

// Builds and shows a main window. It is never destroyed (the process ends after the test), so a
// detached worker of the window never meets freed memory.
FonwickToolApp* make_app(const Settings& settings, const Folders& folders,
                         bridge::Limits limits = {});

// The widget of type W named `name` under `root`; null when there is none.
template <typename W>
W* find_widget(const QObject& root, const QString& name) {
    return root.findChild<W*>(name);
}

// The log's lines (the text of the box named "log_textbox" split at "\n", without the empty
// piece after the last newline).
QStringList log_lines(const FonwickToolApp& app);

// Writes a picture of `widget` to the build folder's screenshots/<name>.png; returns its path.
QString save_screenshot(QWidget* widget, const QString& name);
