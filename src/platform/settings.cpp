/*
 * Builds the settings from values fixed at configuration time and parses the digest list they
 * carry.
 */
#include "platform/settings.h"

#include <QStringList>

#include "settings_defaults.h"

Settings Settings::built_in() {
    Settings s;
    s.base_url = QStringLiteral(FONWICK_BASE_URL);
    s.bridge_digests = parse_digest_list(QStringLiteral(FONWICK_BRIDGE_DIGESTS));
    s.default_url = QStringLiteral(FONWICK_DEFAULT_URL);
    s.store_url = QStringLiteral(FONWICK_STORE_URL);
    return s;
}

QMap<QString, QByteArray> parse_digest_list(const QString& list) {
    QMap<QString, QByteArray> digests;
    for (const QString& entry : list.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype eq = entry.indexOf(u'=');
        if (eq < 0) continue;
        const QString name = entry.left(eq).trimmed();
        if (name.isEmpty()) continue;
        // Entries without "=" or with an empty name are dropped, a repeated name keeps its last
        // value, and "adb = AB12" becomes name adb with value ab12.
        digests.insert(name, entry.mid(eq + 1).trimmed().toLower().toLatin1());
    }
    return digests;
}
