/*
 * Turns trimmed property outputs into the device line; for example, samsung, SM-A515F and 13
 * become "SAMSUNG SM-A515F  |  Android 13".
 */
#include "device/device_line.h"

namespace {
constexpr const char* ANDROID_SEPARATOR = "  |  Android ";
}

QString property_value(const QString& std_out) {
    return std_out.trimmed();
}

QString device_info(const QString& brand, const QString& model, const QString& ver) {
    return brand.toUpper() + u' ' + model + QString::fromLatin1(ANDROID_SEPARATOR) + ver;
}
