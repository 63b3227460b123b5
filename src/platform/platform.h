// Services that differ between Windows and other systems, behind one small interface.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class QFont;
class QProcess;

namespace platform {

// The bridge's files in the order they are fetched; the first is the program itself.
QStringList bridge_file_names();

// Hides the console window a child process would open (Windows); elsewhere nothing to do.
void hide_console(QProcess& process);

// Ends the process `pid` at once, without letting it clean up. Any thread.
void kill_process(qint64 pid);

// Decodes `bytes` in the system's default code page; nothing when the input is not valid in it.
std::optional<QString> decode_default_code_page(const QByteArray& bytes);
// The same for text that is only shown: whatever is not valid in it becomes U+FFFD.
QString decode_default_code_page_leniently(const QByteArray& bytes);

// The monospace font to size for the log: Consolas on Windows, the system's fixed font elsewhere.
QFont monospace_base_font();

// The per-user data folder (quorvel_fonwick under APPDATA on Windows, under XDG_CONFIG_HOME or
// ~/.config elsewhere), formed from the environment as it is now; start-up forms it once. Nothing
// when the variable it rests on is unset.
std::optional<QString> user_data_dir();

}  // namespace platform
