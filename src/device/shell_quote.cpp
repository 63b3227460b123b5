/*
 * Returns a name unchanged when every character is an ASCII letter, a digit or one of ten
 * punctuation marks; any other name is wrapped in single quotes.
 */
#include "device/shell_quote.h"

#include <algorithm>

namespace {

bool is_safe(QChar c) {
    if (c.unicode() >= 128) return false;
    if (c.isLetterOrNumber()) return true;
    switch (c.unicode()) {
        case '_':
        case '.':
        case '/':
        case ':':
        case ',':
        case '=':
        case '+':
        case '@':
        case '%':
        case '-':
            return true;
        default:
            return false;
    }
}

}  // namespace

QString shell_quote(const QString& name) {
    if (!name.isEmpty() && std::all_of(name.begin(), name.end(), is_safe)) return name;
    QString quoted = name;
    // Inside single quotes only the quote itself is special, so each quote is written as close,
    // escaped quote, reopen.
    quoted.replace(u'\'', QLatin1String("'\\''"));
    return u'\'' + quoted + u'\'';
}
