// Every command the program gives the device bridge, with the time limits of those that have one.
#pragma once

#include <QString>
#include <QStringList>

#include <chrono>

namespace adb_cmd {

inline constexpr std::chrono::milliseconds LISTING_TIMEOUT{5000};
inline constexpr std::chrono::milliseconds QUERY_TIMEOUT{10000};

inline const QStringList DEVICES{QStringLiteral("devices")};
inline const QStringList GETPROP_BRAND{QStringLiteral("shell"), QStringLiteral("getprop"),
                                       QStringLiteral("ro.product.brand")};
inline const QStringList GETPROP_MODEL{QStringLiteral("shell"), QStringLiteral("getprop"),
                                       QStringLiteral("ro.product.model")};
inline const QStringList GETPROP_VERSION{QStringLiteral("shell"), QStringLiteral("getprop"),
                                         QStringLiteral("ro.build.version.release")};
inline const QStringList LIST_SYSTEM_PACKAGES{QStringLiteral("shell"), QStringLiteral("pm"),
                                              QStringLiteral("list"), QStringLiteral("packages"),
                                              QStringLiteral("-s")};
inline const QStringList LIST_USER_PACKAGES{QStringLiteral("shell"), QStringLiteral("pm"),
                                            QStringLiteral("list"), QStringLiteral("packages"),
                                            QStringLiteral("-3")};
inline const QStringList QUERY_OVERLAY{QStringLiteral("shell"), QStringLiteral("appops"),
                                       QStringLiteral("query-op"),
                                       QStringLiteral("SYSTEM_ALERT_WINDOW"),
                                       QStringLiteral("allow")};
inline const QStringList QUERY_BOOT_RECEIVERS{
    QStringLiteral("shell"), QStringLiteral("pm"), QStringLiteral("query-receivers"),
    QStringLiteral("--components"), QStringLiteral("-a"),
    QStringLiteral("android.intent.action.BOOT_COMPLETED")};
inline const QStringList QUERY_DEVICE_POLICY{QStringLiteral("shell"), QStringLiteral("dumpsys"),
                                             QStringLiteral("device_policy")};
inline const QStringList DISABLE_DEVELOPER_OPTIONS{
    QStringLiteral("shell"), QStringLiteral("settings"), QStringLiteral("put"),
    QStringLiteral("global"), QStringLiteral("development_settings_enabled"), QStringLiteral("0")};

}  // namespace adb_cmd
