// The argument list of every command the program gives the device bridge.
#pragma once

#include <QString>
#include <QStringList>

#include "bridge/bridge.h"
#include "bridge/shell_quote.h"

namespace bridge::cmd {

using namespace Qt::Literals::StringLiterals;

// The properties of the device line.
inline const QString BRAND_PROPERTY = u"ro.product.brand"_s;
inline const QString MODEL_PROPERTY = u"ro.product.model"_s;
inline const QString VERSION_PROPERTY = u"ro.build.version.release"_s;

inline const QStringList DEVICES{u"devices"_s};
inline const QStringList LIST_SYSTEM_PACKAGES{u"shell"_s, u"pm"_s, u"list"_s, u"packages"_s,
                                              u"-s"_s};
inline const QStringList LIST_USER_PACKAGES{u"shell"_s, u"pm"_s, u"list"_s, u"packages"_s, u"-3"_s};
inline const QStringList QUERY_OVERLAY{u"shell"_s, u"appops"_s, u"query-op"_s,
                                       u"SYSTEM_ALERT_WINDOW"_s, u"allow"_s};
inline const QStringList QUERY_BOOT_RECEIVERS{
    u"shell"_s,        u"pm"_s, u"query-receivers"_s,
    u"--components"_s, u"-a"_s, u"android.intent.action.BOOT_COMPLETED"_s};
inline const QStringList QUERY_DEVICE_POLICY{u"shell"_s, u"dumpsys"_s, u"device_policy"_s};
inline const QStringList DISABLE_DEVELOPER_OPTIONS{
    u"shell"_s, u"settings"_s, u"put"_s, u"global"_s, u"development_settings_enabled"_s, u"0"_s};

// Commands that carry a name. `adb shell` joins its arguments with spaces and the phone's shell
// splits them again, so each name is quoted (receiver classes hold `$`).
inline QStringList getprop(const QString& name) {
    return {u"shell"_s, u"getprop"_s, shell_quote(name)};
}

inline const QStringList& list_packages(PackageFilter filter) {
    return filter == PackageFilter::system ? LIST_SYSTEM_PACKAGES : LIST_USER_PACKAGES;
}
inline QStringList disable_component(const QString& component) {
    return {u"shell"_s, u"pm"_s, u"disable-user"_s, u"--user"_s, u"0"_s, shell_quote(component)};
}
inline QStringList deny_background(const QString& package) {
    return {
        u"shell"_s, u"cmd"_s, u"appops"_s, u"set"_s, shell_quote(package), u"RUN_IN_BACKGROUND"_s,
        u"deny"_s};
}
inline QStringList force_stop(const QString& package) {
    return {u"shell"_s, u"am"_s, u"force-stop"_s, shell_quote(package)};
}
inline QStringList uninstall(const QString& package) {
    return {u"shell"_s,  u"pm"_s, u"uninstall"_s,      u"-k"_s,
            u"--user"_s, u"0"_s,  shell_quote(package)};
}

}  // namespace bridge::cmd
