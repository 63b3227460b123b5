/*
 * Holds the constant-initialized package tables and the adware and whitelist name tests that use
 * them. matches_adware_pattern takes one of two paths. All-ASCII names go through a fast scan that
 * uses an index of patterns grouped by first character; the index is built on first use and shared
 * by every later call. Other names are fully lower-cased and searched for each pattern as a
 * substring. is_whitelisted tries the exact names first, then the prefixes.
 */
#include "apps/package_tables.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

// Constant-initialized, so the tables are in place before any code of the program runs.
constinit const std::array<KnownBloatware, 45> KNOWN_BLOATWARE{{
    {u"com.samsung.android.bixby.agent", u"Samsung Bixby (voice assistant)"},
    {u"com.samsung.android.bixby.wakeup", u"Bixby Wake-up"},
    {u"com.samsung.android.bixbyvision.framework", u"Bixby Vision"},
    {u"com.samsung.android.bixby.service", u"Bixby Service"},
    {u"com.samsung.android.bixby.agent.dummy", u"Bixby Dummy"},
    {u"com.samsung.android.arzone", u"AR Zone"},
    {u"com.samsung.android.aremoji", u"AR Emoji"},
    {u"com.samsung.android.aremoji.editor", u"AR Emoji Editor"},
    {u"com.samsung.android.arcore", u"AR Core (Samsung)"},
    {u"com.samsung.android.game.gametools", u"Game Tools"},
    {u"com.samsung.android.game.gamehome", u"Game Launcher"},
    {u"com.samsung.android.livestreaming", u"Samsung Live Streaming"},
    {u"com.samsung.android.stickercenter", u"Samsung Sticker Center"},
    {u"com.samsung.android.app.tips", u"Samsung Tips"},
    {u"com.samsung.android.scloud", u"Samsung Cloud"},
    {u"com.samsung.android.app.social", u"Samsung Social"},
    {u"com.samsung.android.mobileservice", u"Samsung Mobile Service"},
    {u"com.samsung.android.rubin.app", u"Samsung Rubin"},
    {u"com.samsung.android.kidsinstaller", u"Samsung Kids"},
    {u"com.samsung.android.app.watchmanagerstub", u"Galaxy Watch Manager"},
    {u"com.sec.android.app.samsungapps", u"Galaxy Store"},
    {u"com.samsung.android.galaxyapps.stub", u"Galaxy Apps Stub"},
    {u"com.samsung.android.app.galaxyfinder", u"Galaxy Finder"},
    {u"com.samsung.android.privateshare", u"Samsung Private Share"},
    {u"com.samsung.android.app.sharelive", u"Samsung Share Live"},
    {u"com.samsung.android.voc", u"Samsung VOC"},
    {u"com.samsung.android.voc.agent", u"Samsung VOC Agent"},
    {u"com.facebook.appmanager", u"Facebook App Manager (pre-installed)"},
    {u"com.facebook.system", u"Facebook System Service"},
    {u"com.facebook.services", u"Facebook Background Services"},
    {u"com.microsoft.skydrive", u"OneDrive"},
    {u"com.microsoft.teams", u"Microsoft Teams"},
    {u"com.linkedin.android", u"LinkedIn"},
    {u"com.netflix.mediaclient", u"Netflix (pre-installed)"},
    {u"com.netflix.partner.activation", u"Netflix Activation"},
    {u"com.globe.globeone", u"GlobeOne"},
    {u"ph.com.globe.globeone", u"GlobeOne"},
    {u"com.smart.smartworld", u"Smart World"},
    {u"com.pldt.fibr", u"PLDT Fibr"},
    {u"com.dito.ditomobile", u"Dito Telco"},
    {u"com.amazon.appmanager", u"Amazon App Manager"},
    {u"com.amazon.kindle", u"Kindle (pre-installed)"},
    {u"com.google.android.apps.tachyon", u"Google Meet (Duo)"},
    {u"com.android.chrome", u"Chrome (if using other browser)"},
    {u"com.google.android.youtube", u"YouTube (pre-installed)"},
}};

// Every pattern must be non-empty, lower-case ASCII. PatternIndex reads each pattern's first
// character, and the fast path lower-cases only the name, not the pattern.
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

constinit const std::array<QLatin1StringView, 1> WHITELIST_PREFIXES{{"com.quorvel."_L1}};

constinit const std::array<QLatin1StringView, 2> WHITELIST_EXACT{{
    "com.google.android.gms"_L1,
    "com.google.android.gsf"_L1,
}};

namespace {

// The patterns grouped by their first letter, so one pass over a name tries at each position
// only the few patterns that can start there.
struct PatternIndex {
    // by_first[c] lists the indices of patterns starting with byte c; only its first count[c]
    // slots are used. Each row has room for every pattern, so it cannot overflow. For example, 'c'
    // holds "cleaner", "clean.master" and "cpu.cooler", giving count['c'] = 3.
    std::array<std::array<int, KNOWN_ADWARE_PATTERNS.size()>, 128> by_first{};
    std::array<int, 128> count{};

    // The 128 slots rely on each pattern's first character being below 128.
    PatternIndex() {
        for (int p = 0; p < int(KNOWN_ADWARE_PATTERNS.size()); ++p) {
            const auto first =
                static_cast<unsigned char>(KNOWN_ADWARE_PATTERNS[p].front().toLatin1());
            by_first[first][count[first]++] = p;
        }
    }
};

// A function-local static, so the index is built once on first use, and its initialization is
// thread-safe under C++11 rules.
const PatternIndex& pattern_index() {
    static const PatternIndex index;
    return index;
}

// Only A–Z are shifted; every other code unit is returned unchanged. On the fast path, all units
// are below 0x80, so the char cast loses nothing.
char ascii_lower(char16_t c) {
    return static_cast<char>(c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c);
}

// Package names are ASCII in practice; this is the fast path for them.
bool ascii_contains_pattern(QStringView name) {
    const PatternIndex& index = pattern_index();
    const qsizetype n = name.size();
    for (qsizetype at = 0; at < n; ++at) {
        const char first = ascii_lower(name[at].unicode());
        const auto slot = static_cast<unsigned char>(first);
        // Only patterns whose first letter equals the lower-cased character at `at` are tried
        // here.
        for (int k = 0; k < index.count[slot]; ++k) {
            const QLatin1StringView pattern = KNOWN_ADWARE_PATTERNS[index.by_first[slot][k]];
            // Skips patterns longer than the rest of the name, which keeps name[at + i] in range.
            if (pattern.size() > n - at) continue;
            // Starts at 1 because the slot already matched the first letter. For example, in
            // "com.x.Cleaner" at the 'C', "cleaner" matches all 7 characters, so i reaches 7 and
            // the function returns true.
            qsizetype i = 1;
            while (i < pattern.size() && ascii_lower(name[at + i].unicode()) == pattern.data()[i])
                ++i;
            if (i == pattern.size()) return true;
        }
    }
    return false;
}

bool is_ascii(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

}  // namespace

bool matches_adware_pattern(const QString& package) {
    // For ASCII text, toLower also shifts only A–Z, so the fast path gives the same answer as the
    // full path.
    if (is_ascii(package)) return ascii_contains_pattern(package);
    // Full lower-casing can turn a non-ASCII letter into an ASCII one (KELVIN SIGN gives 'k').
    const QString pkg_lower = package.toLower();
    // A case-sensitive substring test against the already lower-cased name.
    return std::any_of(KNOWN_ADWARE_PATTERNS.begin(), KNOWN_ADWARE_PATTERNS.end(),
                       [&](QLatin1StringView pattern) { return pkg_lower.contains(pattern); });
}

// Both tests are case-sensitive, so "COM.GOOGLE.ANDROID.GMS" is not whitelisted.
bool is_whitelisted(const QString& package) {
    const auto equal = [&](QLatin1StringView name) { return package == name; };
    const auto prefix = [&](QLatin1StringView start) { return package.startsWith(start); };
    return std::any_of(WHITELIST_EXACT.begin(), WHITELIST_EXACT.end(), equal) ||
           std::any_of(WHITELIST_PREFIXES.begin(), WHITELIST_PREFIXES.end(), prefix);
}
