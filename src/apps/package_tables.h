// The built-in package tables of the scans and the adware name test over them.
#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <array>

// One row of KNOWN_BLOATWARE: a pre-installed app and the label shown for it (UTF-16, so a label
// may hold any character).
struct KnownBloatware {
    QStringView package;
    QStringView label;
};

// Pre-installed apps the bloatware finder offers for removal, in the order they are shown.
// Keys are unique; two rows share the label "GlobeOne".
extern const std::array<KnownBloatware, 45> KNOWN_BLOATWARE;

// Lower-case fragments of adware package names, each matched as a plain substring.
extern const std::array<QLatin1StringView, 27> KNOWN_ADWARE_PATTERNS;

// Package-name prefixes of the maker's own apps; the smart scan never rates them.
extern const std::array<QLatin1StringView, 1> WHITELIST_PREFIXES;

// A set of package names the smart scan never rates (compared case-sensitively).
extern const std::array<QLatin1StringView, 2> WHITELIST_EXACT;

// Whether the lower-cased `package` contains one of KNOWN_ADWARE_PATTERNS.
bool matches_adware_pattern(const QString& package);

// Whether `package` equals an entry of WHITELIST_EXACT or begins with one of WHITELIST_PREFIXES.
bool is_whitelisted(const QString& package);
