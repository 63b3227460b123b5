// The folder that holds the program, found once at start-up.
#pragma once

#include <QString>

// Absolute, normalised folder of the program. Set once by start-up before any window or thread
// exists (tests point it at a temporary folder); read-only afterwards.
extern QString APP_DIR;

// The folder part of `exe_path` when it is usable; otherwise the folder of `argv0` made absolute
// against `cwd`. Empty when neither gives a folder.
QString resolve_app_dir(const QString& exe_path, const QString& argv0, const QString& cwd);
