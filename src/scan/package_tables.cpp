/*
 * Holds the fixed package tables and the name tests run against them: known bloatware with labels,
 * adware name fragments, and whitelist names and prefixes. matches_adware_pattern asks whether a
 * package name contains any adware fragment, ignoring ASCII case. Pure ASCII names go through an
 * index of patterns by first letter, built on first use. Other names are fully lower-cased and
 * searched one pattern at a time. is_whitelisted accepts an exact name or one that starts with a
 * whitelisted prefix.
 */
#include "scan/package_tables.h"

#include <algorithm>

using namespace Qt::StringLiterals;

// Constant-initialised, so the tables are in place before any code of the program runs.
constinit const std::array<KnownBloatware, 45> KNOWN_BLOATWARE{{
    {"com.samsung.android.bixby.agent"_L1, "Samsung Bixby (voice assistant)"_L1},
    {"com.samsung.android.bixby.wakeup"_L1, "Bixby Wake-up"_L1},
    {"com.samsung.android.bixbyvision.framework"_L1, "Bixby Vision"_L1},
    {"com.samsung.android.bixby.service"_L1, "Bixby Service"_L1},
    {"com.samsung.android.bixby.agent.dummy"_L1, "Bixby Dummy"_L1},
    {"com.samsung.android.arzone"_L1, "AR Zone"_L1},
    {"com.samsung.android.aremoji"_L1, "AR Emoji"_L1},
    {"com.samsung.android.aremoji.editor"_L1, "AR Emoji Editor"_L1},
    {"com.samsung.android.arcore"_L1, "AR Core (Samsung)"_L1},
    {"com.samsung.android.game.gametools"_L1, "Game Tools"_L1},
    {"com.samsung.android.game.gamehome"_L1, "Game Launcher"_L1},
    {"com.samsung.android.livestreaming"_L1, "Samsung Live Streaming"_L1},
    {"com.samsung.android.stickercenter"_L1, "Samsung Sticker Center"_L1},
    {"com.samsung.android.app.tips"_L1, "Samsung Tips"_L1},
    {"com.samsung.android.scloud"_L1, "Samsung Cloud"_L1},
    {"com.samsung.android.app.social"_L1, "Samsung Social"_L1},
    {"com.samsung.android.mobileservice"_L1, "Samsung Mobile Service"_L1},
    {"com.samsung.android.rubin.app"_L1, "Samsung Rubin"_L1},
    {"com.samsung.android.kidsinstaller"_L1, "Samsung Kids"_L1},
    {"com.samsung.android.app.watchmanagerstub"_L1, "Galaxy Watch Manager"_L1},
    {"com.sec.android.app.samsungapps"_L1, "Galaxy Store"_L1},
    {"com.samsung.android.galaxyapps.stub"_L1, "Galaxy Apps Stub"_L1},
    {"com.samsung.android.app.galaxyfinder"_L1, "Galaxy Finder"_L1},
    {"com.samsung.android.privateshare"_L1, "Samsung Private Share"_L1},
    {"com.samsung.android.app.sharelive"_L1, "Samsung Share Live"_L1},
    {"com.samsung.android.voc"_L1, "Samsung VOC"_L1},
    {"com.samsung.android.voc.agent"_L1, "Samsung VOC Agent"_L1},
    {"com.facebook.appmanager"_L1, "Facebook App Manager (pre-installed)"_L1},
    {"com.facebook.system"_L1, "Facebook System Service"_L1},
    {"com.facebook.services"_L1, "Facebook Background Services"_L1},
    {"com.microsoft.skydrive"_L1, "OneDrive"_L1},
    {"com.microsoft.teams"_L1, "Microsoft Teams"_L1},
    {"com.linkedin.android"_L1, "LinkedIn"_L1},
    {"com.netflix.mediaclient"_L1, "Netflix (pre-installed)"_L1},
    {"com.netflix.partner.activation"_L1, "Netflix Activation"_L1},
    {"com.globe.globeone"_L1, "GlobeOne"_L1},
    {"ph.com.globe.globeone"_L1, "GlobeOne"_L1},
    {"com.smart.smartworld"_L1, "Smart World"_L1},
    {"com.pldt.fibr"_L1, "PLDT Fibr"_L1},
    {"com.dito.ditomobile"_L1, "Dito Telco"_L1},
    {"com.amazon.appmanager"_L1, "Amazon App Manager"_L1},
    {"com.amazon.kindle"_L1, "Kindle (pre-installed)"_L1},
    {"com.google.android.apps.tachyon"_L1, "Google Meet (Duo)"_L1},
    {"com.android.chrome"_L1, "Chrome (if using other browser)"_L1},
    {"com.google.android.youtube"_L1, "YouTube (pre-installed)"_L1},
}};

// Fragments matched anywhere in a name, compared in lower case; each must be non-empty lower-case
// ASCII, since the index reads its first character and compares the rest against lowered name
// characters.
constinit const std::array<QLatin1StringView, 27> KNOWN_ADWARE_PATTERNS{{
    "cleaner"_L1,      "booster"_L1,          "optimizer"_L1,
    "speedup"_L1,      "battery.saver"_L1,    "battery.doctor"_L1,
    "virus"_L1,        "antivirus"_L1,        "security.master"_L1,
    "clean.master"_L1, "junk.cleaner"_L1,     "phone.cleaner"_L1,
    "cpu.cooler"_L1,   "phone.cooler"_L1,     "ram.booster"_L1,
    "flashlight"_L1,   "torch.app"_L1,        "adpush"_L1,
    "startapp"_L1,     "thinkskysoft"_L1,     "mobi.mgeek"_L1,
    "popup"_L1,        "ad.blocker.fake"_L1,  "fake.player"_L1,
    "video.locker"_L1, "phone.guard.fake"_L1, "system.optimizer"_L1,
}};

// Any package beginning with this prefix is dropped by packages_to_rate before rating.
constinit const std::array<QLatin1StringView, 1> WHITELIST_PREFIXES{{"com.quorvel."_L1}};

// Matched whole only; a package that merely starts with one of these names is not whitelisted.
constinit const std::array<QLatin1StringView, 2> WHITELIST_EXACT{{
    "com.google.android.gms"_L1,
    "com.google.android.gsf"_L1,
}};

namespace {

// The patterns grouped by their first letter, so one pass over a name tries at each position
// only the few patterns that can start there.
struct PatternIndex {
    // Row c holds, in table order, the indices of the patterns starting with character c; each row
    // has room for every pattern, so a shared first letter cannot overflow it.
    std::array<std::array<int, KNOWN_ADWARE_PATTERNS.size()>, 128> by_first{};
    // How many entries of the matching by_first row are in use; letters no pattern starts with
    // stay at 0.
    std::array<int, 128> count{};

    PatternIndex() {
        for (int p = 0; p < int(KNOWN_ADWARE_PATTERNS.size()); ++p) {
            const auto first =
                static_cast<unsigned char>(KNOWN_ADWARE_PATTERNS[p].front().toLatin1());
            // E.g. "cleaner", "clean.master" and "cpu.cooler" all land in row 'c', which ends with
            // count 3.
            by_first[first][count[first]++] = p;
        }
    }
};

const PatternIndex& pattern_index() {
    // A function-local static, so the index is built on the first call and initialised only once
    // even when several threads call.
    static const PatternIndex index;
    return index;
}

char ascii_lower(char16_t c) {
    // Lowers A to Z only; other code units pass through, and the cast keeps their low byte, which
    // loses nothing because only ASCII names reach here.
    return static_cast<char>(c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c);
}

// Package names are ASCII in practice; this is the fast path for them.
bool ascii_contains_pattern(QStringView name) {
    const PatternIndex& index = pattern_index();
    const qsizetype n = name.size();
    for (qsizetype at = 0; at < n; ++at) {
        // The lowered character at `at` picks the slot, so only patterns with that first letter
        // are tried at this position.
        const char first = ascii_lower(name[at].unicode());
        const auto slot = static_cast<unsigned char>(first);
        for (int k = 0; k < index.count[slot]; ++k) {
            const QLatin1StringView pattern = KNOWN_ADWARE_PATTERNS[index.by_first[slot][k]];
            // Skips a pattern that would run past the end; e.g. "virus" (5 long) cannot start at
            // position 3 of a 6-character name.
            if (pattern.size() > n - at) continue;
            // Starts at 1 because the first character already matched through the choice of slot.
            qsizetype i = 1;
            while (i < pattern.size() && ascii_lower(name[at + i].unicode()) == pattern.data()[i])
                ++i;
            if (i == pattern.size()) return true;
        }
    }
    return false;
}

bool is_ascii(QStringView text) {
    // A single code unit at 0x80 or above sends the name down the slower full lower-casing path.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

}  // namespace

bool matches_adware_pattern(const QString& package) {
    if (is_ascii(package)) return ascii_contains_pattern(package);
    // Full lower-casing can turn a non-ASCII letter into an ASCII one (KELVIN SIGN gives 'k').
    const QString pkg_lower = package.toLower();
    // Each pattern is searched case-sensitively in the already lowered copy, in table order,
    // stopping at the first hit.
    return std::any_of(KNOWN_ADWARE_PATTERNS.begin(), KNOWN_ADWARE_PATTERNS.end(),
                       [&](QLatin1StringView pattern) { return pkg_lower.contains(pattern); });
}

bool is_whitelisted(const QString& package) {
    const auto equal = [&](QLatin1StringView name) { return package == name; };
    const auto prefix = [&](QLatin1StringView start) { return package.startsWith(start); };
    // The exact names are tried first; the prefix test runs only when none of them is equal.
    return std::any_of(WHITELIST_EXACT.begin(), WHITELIST_EXACT.end(), equal) ||
           std::any_of(WHITELIST_PREFIXES.begin(), WHITELIST_PREFIXES.end(), prefix);
}
