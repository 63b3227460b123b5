// The parts of the platform layer that are the same on every system; the rest is in
// platform_windows.cpp or platform_posix.cpp, whichever the build picks.
#include "platform/platform.h"

#include <QDir>
#include <QStringDecoder>

#include "platform/per_system.h"

using namespace Qt::Literals::StringLiterals;

namespace platform {

namespace {
const QString DATA_FOLDER = u"quorvel_fonwick"_s;
}

std::optional<QString> decode_default_code_page(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::System);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

QString decode_default_code_page_leniently(const QByteArray& bytes) {
    return QStringDecoder(QStringDecoder::System).decode(bytes);
}

std::optional<QString> user_data_dir() {
    const std::optional<QString> base = user_settings_base();
    if (!base) return std::nullopt;
    return QDir(*base).filePath(DATA_FOLDER);
}

}  // namespace platform
