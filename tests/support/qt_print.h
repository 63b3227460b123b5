// Lets test messages and failed expectations print Qt strings readably.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <ostream>

// Lets gtest messages stream a QString, converted to UTF-8 by toStdString.
inline std::ostream& operator<<(std::ostream& os, const QString& s) {
    return os << s.toStdString();
}
// Quoted, so empty and space-padded strings stay visible.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{';
    // E.g. {"a", "b"} prints as {"a" "b" }.
    for (const QString& s : l) *os << '"' << s.toStdString() << "\" ";
    *os << '}';
}
inline void PrintTo(const QSize& s, std::ostream* os) {
    *os << s.width() << 'x' << s.height();
}
