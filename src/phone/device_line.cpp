/*
 * Forms the device line by reading three phone properties through the bridge, one after another,
 * and filling them into a fixed pattern.
 */
#include "phone/device_line.h"

#include "bridge/commands.h"
#include "bridge/parsers.h"

using namespace Qt::Literals::StringLiterals;

namespace {
const QString DEVICE_INFO = u"%1 %2  |  Android %3"_s;
}

QString device_info(const QString& brand, const QString& model, const QString& ver) {
    // With brand "acme", model "X1" and version "13" this gives "ACME X1  |  Android 13".
    return DEVICE_INFO.arg(brand.toUpper(), model, ver);
}

QString read_device_info(const bridge::Bridge& bridge) {
    const auto read = [&bridge](const QString& name) {
        return bridge::parse_property_value(bridge.getprop(name).out);
    };
    const QString brand = read(bridge::cmd::BRAND_PROPERTY);
    const QString model = read(bridge::cmd::MODEL_PROPERTY);
    const QString ver = read(bridge::cmd::VERSION_PROPERTY);
    return device_info(brand, model, ver);
}
