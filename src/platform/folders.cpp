/*
 * Finds the program's folder from the executable path or, failing that, from argv0 and the working
 * folder.
 */
#include "platform/folders.h"

#include <QDir>
#include <QFileInfo>

QString resolve_app_dir(const QString& exe_path, const QString& argv0, const QString& cwd) {
    if (!exe_path.isEmpty()) {
        const QFileInfo exe(exe_path);
        if (exe.isAbsolute()) return QDir::cleanPath(exe.absolutePath());
    }
    if (argv0.isEmpty() || cwd.isEmpty()) return {};
    // For example, argv0 "bin/app" with cwd "/home/u" gives "/home/u/bin".
    const QFileInfo arg(QDir(cwd), argv0);
    return QDir::cleanPath(arg.absolutePath());
}
