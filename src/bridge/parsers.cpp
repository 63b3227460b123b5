#include "bridge/parsers.h"

#include <QRegularExpression>
#include <QStringTokenizer>

#include "platform/platform.h"

using namespace Qt::Literals::StringLiterals;

namespace bridge {

namespace {

// Calls `take` with each line of `text`, trimmed at both ends.
template <typename F>
void for_each_trimmed_line(const QString& text, F&& take) {
    for (QStringView line : qTokenize(text, u'\n')) take(line.trimmed());
}

// A reason is one log line: a phone that answers with megabytes must not freeze the log. A Java
// stack trace after "Security exception: ..." fits.
constexpr qsizetype MAX_REASON_CHARS = 4000;
const QString REASON_CUT = u"\u2026"_s;

QString as_reason(QStringView said) {
    if (said.size() > MAX_REASON_CHARS) return said.first(MAX_REASON_CHARS).toString() + REASON_CUT;
    return said.toString();
}

// A run's error output as text; a raw run's bytes decoded leniently, since it is only read.
QString error_text(const RunResult& result) {
    if (result.raw_err.isEmpty()) return result.err;
    return normalize_line_ends(platform::decode_default_code_page_leniently(result.raw_err));
}

// A query output of many thousand lines would otherwise rehash its set again and again.
void reserve_for_lines(const QString& text, QSet<QString>& into) {
    into.reserve(into.size() + text.count(u'\n') + 1);
}

}  // namespace

ListingFlags parse_device_listing(const QString& out) {
    ListingFlags flags;
    for (QStringView line : qTokenize(out, u'\n')) {
        // "R58M12ABCDE\tdevice": serial, a tab, the state.
        if (line.contains(u"\tdevice"_s)) flags.connected = true;
        if (line.contains(u"\tunauthorized"_s)) flags.unauthorized = true;
    }
    return flags;
}

QString parse_property_value(const QString& out) {
    return out.trimmed();
}

QStringList parse_package_listing(const QString& out) {
    static constexpr QLatin1StringView prefix = "package:"_L1;
    QStringList names;
    for (QStringView line : qTokenize(out, u'\n')) {
        if (!line.startsWith(prefix)) continue;
        QStringView rest = line.sliced(prefix.size());
        if (!rest.contains(prefix)) {
            names.append(rest.trimmed().toString());
        } else {
            names.append(rest.toString().remove(prefix).trimmed());
        }
    }
    return names;
}

PackageListing read_package_listing(const RunResult& result) {
    PackageListing listing;
    listing.names = parse_package_listing(result.out);
    if (result.exit_code != 0 && listing.names.isEmpty()) listing.failure = failure_reason(result);
    return listing;
}

QString failure_reason(const RunResult& result) {
    const QString said = error_text(result).trimmed();
    if (said.isEmpty()) return u"exit code %1"_s.arg(result.exit_code);
    return as_reason(said);
}

std::optional<QString> bridge_own_error(const RunResult& result) {
    if (result.exit_code == 0) return std::nullopt;
    if (!result.out.trimmed().isEmpty() || !result.raw_out.trimmed().isEmpty()) return std::nullopt;
    // The bridge may first tell of its server starting: "* daemon not running; starting now ...".
    static constexpr QLatin1StringView prefix = "error:"_L1;
    std::optional<QString> found;
    for_each_trimmed_line(error_text(result), [&](QStringView line) {
        if (!found && line.startsWith(prefix)) found = as_reason(line);
    });
    return found;
}

void parse_overlay_query(const QString& out, QSet<QString>& into) {
    reserve_for_lines(out, into);
    for_each_trimmed_line(out, [&](QStringView line) {
        if (!line.isEmpty()) into.insert(line.toString());
    });
}

void parse_boot_query(const QString& out, QSet<QString>& into) {
    reserve_for_lines(out, into);
    // A receiver line reads "com.example.app/.BootReceiver"; the package is before the slash.
    for_each_trimmed_line(out, [&](QStringView line) {
        const qsizetype slash = line.indexOf(u'/');
        if (slash >= 0) into.insert(line.first(slash).toString());
    });
}

BootComponents parse_boot_components(const QString& out) {
    BootComponents components;
    for_each_trimmed_line(out, [&](QStringView line) {
        const qsizetype slash = line.indexOf(u'/');
        if (slash >= 0) components[line.first(slash).toString()].append(line.toString());
    });
    return components;
}

void parse_admin_query(const QString& out, QSet<QString>& into) {
    // Admins appear as "ComponentInfo{com.example.app/com.example.app.AdminReceiver}".
    static const QRegularExpression component(u"ComponentInfo\\{([^/}]+)"_s);
    static constexpr QLatin1StringView marker = "ComponentInfo{"_L1;
    for_each_trimmed_line(out, [&](QStringView line) {
        if (!line.contains(marker)) return;
        const QRegularExpressionMatch match = component.match(line);
        if (match.hasMatch()) into.insert(match.capturedView(1).trimmed().toString());
    });
}

}  // namespace bridge
