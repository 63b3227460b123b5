// Every parser of the bridge's output: text in, values out, no process involved.
#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

#include "bridge/bridge.h"

namespace bridge {

// What one device listing says about the attached phones.
struct ListingFlags {
    bool connected = false;     // some line holds "\tdevice"
    bool unauthorized = false;  // some line holds "\tunauthorized"
};

// `adb devices`: plain, case-sensitive substring tests on each line of standard output.
ListingFlags parse_device_listing(const QString& out);

// `adb shell getprop <name>`: its output with white space trimmed at both ends.
QString parse_property_value(const QString& out);

// `adb shell pm list packages`: one name per line that begins with "package:" (tested before
// trimming): the line without any "package:" and without white space at its ends. Other lines
// are warnings or noise. Names keep the listing's order and are not de-duplicated.
QStringList parse_package_listing(const QString& out);

// A package listing as a job reads it: its names, or why it failed.
struct PackageListing {
    QStringList names;
    std::optional<QString> failure;
};

// A run that exits non-zero and prints no package line failed (two phones attached, a phone
// unplugged mid-run), for its failure_reason(). A bridge without the shell protocol always exits
// 0; there an empty listing stays empty.
PackageListing read_package_listing(const RunResult& result);

// Why a run that exited non-zero failed: its error output, trimmed and cut after 4000 characters
// (marked "…"), or "exit code N" when it printed none there. A raw run's error bytes are decoded
// leniently: the reason is only shown.
QString failure_reason(const RunResult& result);

// The bridge's own error line of a run that never reached the phone (none attached, unplugged):
// a non-zero exit, nothing on standard output, and a line of standard error that begins with the
// bridge's lower-case "error:" (the phone's tools say "Error:" or "Security exception:"). That
// line, trimmed and cut as a failure_reason(); nothing for any other run.
std::optional<QString> bridge_own_error(const RunResult& result);

// Line rules of the three smart-scan queries. Each adds to `into` as it goes, so a failure
// part-way leaves what was found before it.
// `appops query-op SYSTEM_ALERT_WINDOW allow`: every non-blank trimmed line is a package.
void parse_overlay_query(const QString& out, QSet<QString>& into);
// `pm query-receivers --components`: the text before the first slash of each trimmed line.
void parse_boot_query(const QString& out, QSet<QString>& into);
// `dumpsys device_policy`: the package of the first "ComponentInfo{package/...}" of a line.
void parse_admin_query(const QString& out, QSet<QString>& into);

using QueryParser = void (*)(const QString&, QSet<QString>&);

// Package name -> its boot-receiver components, each a trimmed line of the query in output order.
using BootComponents = QMap<QString, QStringList>;

// `pm query-receivers --components`: every trimmed line that holds a slash, filed under the text
// before its first slash. Lines without a slash are headers or noise.
BootComponents parse_boot_components(const QString& out);

}  // namespace bridge
