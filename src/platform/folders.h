// The two folders the program works in, found once at start-up and handed down as one value.
#pragma once

#include <QString>

#include <optional>

struct Folders {
    // Absolute, normalized folder of the program: the bridge's bin folder, logo.png and
    // default.png lie in it.
    QString program;
    // The per-user data folder (the blocked list, the icon cache); nothing when the variable it
    // rests on was unset at start-up.
    std::optional<QString> user_data;
};

// The folder part of `exe_path` when it is usable; otherwise the folder of `argv0` made absolute
// against `cwd`. Empty when neither gives a folder.
QString resolve_app_dir(const QString& exe_path, const QString& argv0, const QString& cwd);
