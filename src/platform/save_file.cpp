#include "platform/save_file.h"

#include <QSaveFile>

std::optional<QString> save_file_atomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // An uncommitted QSaveFile removes its temporary file when it goes.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return std::nullopt;
}
