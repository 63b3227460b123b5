// Reading the package names out of the bridge's package listing.
#pragma once

#include <QString>
#include <QStringList>

#include <chrono>

// The package listings are slow on a phone with many apps, but a bridge that never answers must
// not leave a job button disabled for ever.
inline constexpr std::chrono::milliseconds PACKAGE_LISTING_TIMEOUT{60000};

// One name per line that begins with "package:" (tested before trimming): the line without any
// "package:" and without white space at its ends. Other lines are warnings or noise.
QStringList parse_package_listing(const QString& std_out);
