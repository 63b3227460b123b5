/*
 * Passes a name through bare only when every character is in a small ASCII set; otherwise it wraps
 * the whole name in single quotes.
 */
#include "bridge/shell_quote.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace bridge {

namespace {

bool is_safe(QChar c) {
    // Checked first because isLetterOrNumber would also accept non-ASCII letters and digits.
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
    // Example: it's becomes 'it'\''s', which closes the quote, adds an escaped quote and opens a
    // new one.
    quoted.replace(u'\'', u"'\\''"_s);
    return u'\'' + quoted + u'\'';
}

}  // namespace bridge
