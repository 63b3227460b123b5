// The device line shown for a connected phone.
#pragma once

#include <QString>

// One property read's value: its output with white space trimmed at both ends.
QString property_value(const QString& std_out);

// "BRAND model  |  Android ver": only the brand changes case.
QString device_info(const QString& brand, const QString& model, const QString& ver);
