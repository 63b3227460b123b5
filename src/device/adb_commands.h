// Every command the program gives the device bridge, with the time limits of those that have one.
#pragma once

#include <QString>
#include <QStringList>

#include <chrono>

#include "device/shell_quote.h"

namespace adb_cmd {

// Limit for each device listing poll; a listing that runs longer is killed, run_adb throws, and
// the detection loop counts that poll as failed.
inline constexpr std::chrono::milliseconds LISTING_TIMEOUT{5000};
// Limit for single queries; each caller chooses which limit, if any, it passes to run_adb.
inline constexpr std::chrono::milliseconds QUERY_TIMEOUT{10000};

// Each list holds separate arguments for run_adb and is never a shell line; the fixed words after
// shell contain only characters shell_quote leaves bare, so they need no quoting.
inline const QStringList DEVICES{QStringLiteral("devices")};
// getprop prints the value with a trailing line end, which property_value trims off.
inline const QStringList GETPROP_BRAND{QStringLiteral("shell"), QStringLiteral("getprop"),
                                       QStringLiteral("ro.product.brand")};
inline const QStringList GETPROP_MODEL{QStringLiteral("shell"), QStringLiteral("getprop"),
                                       QStringLiteral("ro.product.model")};
inline const QStringList GETPROP_VERSION{QStringLiteral("shell"), QStringLiteral("getprop"),
                                         QStringLiteral("ro.build.version.release")};
// -s limits pm's package list to system packages; the next list uses -3 for third-party ones.
inline const QStringList LIST_SYSTEM_PACKAGES{QStringLiteral("shell"), QStringLiteral("pm"),
                                              QStringLiteral("list"), QStringLiteral("packages"),
                                              QStringLiteral("-s")};
inline const QStringList LIST_USER_PACKAGES{QStringLiteral("shell"), QStringLiteral("pm"),
                                            QStringLiteral("list"), QStringLiteral("packages"),
                                            QStringLiteral("-3")};
// Asks appops for the packages whose SYSTEM_ALERT_WINDOW op is in allow mode.
inline const QStringList QUERY_OVERLAY{
    QStringLiteral("shell"), QStringLiteral("appops"), QStringLiteral("query-op"),
    QStringLiteral("SYSTEM_ALERT_WINDOW"), QStringLiteral("allow")};
// Lists the receivers of the boot-completed broadcast, printed as component names.
inline const QStringList QUERY_BOOT_RECEIVERS{
    QStringLiteral("shell"),
    QStringLiteral("pm"),
    QStringLiteral("query-receivers"),
    QStringLiteral("--components"),
    QStringLiteral("-a"),
    QStringLiteral("android.intent.action.BOOT_COMPLETED")};
// dumpsys prints the device policy state as free text for the caller to search.
inline const QStringList QUERY_DEVICE_POLICY{QStringLiteral("shell"), QStringLiteral("dumpsys"),
                                             QStringLiteral("device_policy")};
// Writes 0 to the global development_settings_enabled setting, which turns developer options off.
inline const QStringList DISABLE_DEVELOPER_OPTIONS{QStringLiteral("shell"),
                                                   QStringLiteral("settings"),
                                                   QStringLiteral("put"),
                                                   QStringLiteral("global"),
                                                   QStringLiteral("development_settings_enabled"),
                                                   QStringLiteral("0")};

// Commands that carry a package or component name. `adb shell` joins its arguments with spaces and
// the phone's shell splits them again, so each name is quoted (receiver classes hold `$`).
inline QStringList disable_component(const QString& component) {
    // disable-user with --user 0 disables the component for user 0 only; the package itself stays
    // installed.
    return {QStringLiteral("shell"),  QStringLiteral("pm"), QStringLiteral("disable-user"),
            QStringLiteral("--user"), QStringLiteral("0"),  shell_quote(component)};
}
inline QStringList deny_background(const QString& package) {
    // Sets the package's RUN_IN_BACKGROUND app op to deny; the op name and mode are fixed words
    // and need no quoting.
    return {QStringLiteral("shell"), QStringLiteral("cmd"), QStringLiteral("appops"),
            QStringLiteral("set"),   shell_quote(package),  QStringLiteral("RUN_IN_BACKGROUND"),
            QStringLiteral("deny")};
}
// Ends the package's running processes now; it does not stop the package from starting again
// later.
inline QStringList force_stop(const QString& package) {
    return {QStringLiteral("shell"), QStringLiteral("am"), QStringLiteral("force-stop"),
            shell_quote(package)};
}
inline QStringList uninstall(const QString& package) {
    // -k keeps the app's data and cache; --user 0 removes the app for that user only, so the
    // package stays on the system partition.
    return {QStringLiteral("shell"), QStringLiteral("pm"),     QStringLiteral("uninstall"),
            QStringLiteral("-k"),    QStringLiteral("--user"), QStringLiteral("0"),
            shell_quote(package)};
}

}  // namespace adb_cmd
