// Every parser of the bridge's output, in one table: each case is an output cut to what shows the
// rule, and what the parser must make of it.
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "bridge/parsers.h"
#include "support/case_names.h"
#include "support/qt_print.h"

using namespace Qt::Literals::StringLiterals;

namespace {

using case_names::PrintTo;

// Names the parser a table row feeds; parse() switches on it, so a new parser needs a value here
// and a branch there.
enum class Parser { devices, property, packages, overlay, boot, boot_components, admin };

// Each parser's value as a list of texts, so one table holds them all: the device listing as the
// flags it sets, a query's set sorted, the boot components as "package=line" in map order.
QStringList parse(Parser parser, const QString& out) {
    // Collects what the three query parsers (overlay, boot, admin) add; it starts empty for each
    // call, so a row sees only its own finds, and the other branches return before it is read.
    QSet<QString> found;
    switch (parser) {
        case Parser::devices: {
            // The two flags become words in a fixed order, connected before unauthorized, so a row
            // with both expects {"connected", "unauthorized"} and a row with neither expects the
            // empty list.
            const bridge::ListingFlags flags = bridge::parse_device_listing(out);
            QStringList set;
            if (flags.connected) set << u"connected"_s;
            if (flags.unauthorized) set << u"unauthorized"_s;
            return set;
        }
        case Parser::property:
            // The property parser gives one string, wrapped as a one-item list; empty or blank
            // output still gives one item, the empty string, as the Property rows expect.
            return {bridge::parse_property_value(out)};
        case Parser::packages:
            // Returned as the parser gives it, so listing order and duplicates reach the
            // comparison unchanged.
            return bridge::parse_package_listing(out);
        case Parser::overlay:
            // The query parsers insert into a set, which drops repeats (the overlay row lists
            // com.a twice and expects it once) and has no order; they break out to the sort below.
            bridge::parse_overlay_query(out, found);
            break;
        case Parser::boot:
            bridge::parse_boot_query(out, found);
            break;
        case Parser::boot_components: {
            QStringList entries;
            const bridge::BootComponents components = bridge::parse_boot_components(out);
            // Walks the map in key order and each package's lines in stored order, so com.a comes
            // before com.b even though the output lists com.b first, while com.b's own lines keep
            // output order (Zeta before Alpha).
            for (auto it = components.begin(); it != components.end(); ++it) {
                // Example: key "com.b" with line "com.b/.Zeta" gives "com.b=com.b/.Zeta"; the
                // empty key before "/.Orphan" gives "=/.Orphan".
                for (const QString& line : it.value()) entries << it.key() + u'=' + line;
            }
            return entries;
        }
        case Parser::admin:
            bridge::parse_admin_query(out, found);
            break;
    }
    // A QSet has no defined iteration order, so the found texts are sorted before they are
    // compared with a fixed expected list.
    QStringList sorted(found.begin(), found.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// One table row: a label for the case, the parser, the output as UTF-8 bytes, and the list parse()
// must return.
struct ParserCase {
    const char* name;
    Parser parser;
    const char* out;
    QStringList expected;
};

class BridgeParsers : public ::testing::TestWithParam<ParserCase> {};

// Compares whole lists, so both content and order matter; the raw output is printed when a row
// fails.
TEST_P(BridgeParsers, GiveTheValueOfTheirRule) {
    EXPECT_EQ(parse(GetParam().parser, QString::fromUtf8(GetParam().out)), GetParam().expected)
        << "output: " << GetParam().out;
}

// Shared expected lists; NOTHING is the empty list, for output the parser must ignore entirely.
const QStringList NOTHING{};
const QStringList CONNECTED{"connected"};
const QStringList UNAUTHORIZED{"unauthorized"};

// The final argument, ByCaseName(), is the generator gtest uses to name each instance.
INSTANTIATE_TEST_SUITE_P(
    Cases, BridgeParsers,
    ::testing::Values(
        // adb devices: a tab followed by the state word, anywhere in a line.
        ParserCase{"DevicesAllowed", Parser::devices, "List of devices attached\nR58M\tdevice\n\n",
                   CONNECTED},
        ParserCase{"DevicesUnauthorized", Parser::devices,
                   "List of devices attached\nR58M\tunauthorized\n\n", UNAUTHORIZED},
        ParserCase{"DevicesBoth",
                   Parser::devices,
                   "List of devices attached\nA\tdevice\nB\tunauthorized\n\n",
                   {"connected", "unauthorized"}},
        // A substring test: "devices" counts.
        ParserCase{"DevicesSubstringCounts", Parser::devices, "x y\tdevices usb:1-1\n", CONNECTED},
        ParserCase{"DevicesStateMidLine", Parser::devices, "prefix R58M\tdevice product:x\n",
                   CONNECTED},
        ParserCase{"DevicesOffline", Parser::devices, "List of devices attached\nR58M\toffline\n\n",
                   NOTHING},
        ParserCase{"DevicesNoTab", Parser::devices, "R58M device\nR58M unauthorized\n", NOTHING},
        ParserCase{"DevicesCaseMatters", Parser::devices, "R58M\tDEVICE\nR58M\tUnauthorized\n",
                   NOTHING},
        ParserCase{"DevicesBlankAfterTab", Parser::devices, "R58M\t device\n", NOTHING},
        ParserCase{"DevicesDaemonStarting", Parser::devices, "* daemon started successfully\n",
                   NOTHING},
        ParserCase{"DevicesEmpty", Parser::devices, "", NOTHING},
        // getprop: white space trimmed at both ends.
        ParserCase{"PropertyCarriageReturn", Parser::property, "samsung\r\n", {"samsung"}},
        ParserCase{"PropertyInnerSpacesKept",
                   Parser::property,
                   "  Galaxy S21 Ultra \n",
                   {"Galaxy S21 Ultra"}},
        ParserCase{"PropertyTab", Parser::property, "\t14\n", {"14"}},
        ParserCase{"PropertyNewlineOnly", Parser::property, "\n", {""}},
        ParserCase{"PropertyEmpty", Parser::property, "", {""}},
        ParserCase{"PropertyBlank", Parser::property, " ", {""}},
        // pm list packages: only lines that begin with the prefix.
        ParserCase{"PackagesEmpty", Parser::packages, "", NOTHING},
        ParserCase{"PackagesInListingOrder",
                   Parser::packages,
                   "package:com.b\npackage:com.a\n",
                   {"com.b", "com.a"}},
        ParserCase{"PackagesNoiseAndBlankLines",
                   Parser::packages,
                   "WARNING: linker: something\n\npackage:com.a\nerror: closed\n",
                   {"com.a"}},
        ParserCase{"PackagesLeadingBlankIsNotTaken", Parser::packages,
                   " package:com.a\n\tpackage:com.b\n", NOTHING},
        ParserCase{"PackagesTrailingBlanksAndCarriageReturnRemoved",
                   Parser::packages,
                   "package:com.a  \r\n",
                   {"com.a"}},
        ParserCase{"PackagesPrefixRemovedWherever",
                   Parser::packages,
                   "package:com.apackage:x\n",
                   {"com.ax"}},
        ParserCase{"PackagesDuplicatesKept",
                   Parser::packages,
                   "package:com.a\npackage:com.a",
                   {"com.a", "com.a"}},
        // The three smart-scan queries.
        ParserCase{"OverlayTakesWholeLinesSkipsBlanks",
                   Parser::overlay,
                   "com.a\n\n   \n  com.b x  \ncom.a\n",
                   {"com.a", "com.b x"}},
        ParserCase{"BootTakesTextBeforeFirstSlash",
                   Parser::boot,
                   "  com.a/.Boot  \ncom.a/.Other\nno slash here\ncom.b/x/y\n",
                   {"com.a", "com.b"}},
        ParserCase{"BootNothingWithoutSlash", Parser::boot, "Receiver Resolver Table:\n", NOTHING},
        // The blocking batch needs each package's lines themselves, in output order.
        ParserCase{"BootComponentsKeepLinesInOutputOrder",
                   Parser::boot_components,
                   "Receivers:\n  com.b/.Zeta  \r\ncom.a/.Start$Receiver\n\ncom.b/.Alpha\n"
                   "com.c/x/y\n",
                   {"com.a=com.a/.Start$Receiver", "com.b=com.b/.Zeta", "com.b=com.b/.Alpha",
                    "com.c=com.c/x/y"}},
        ParserCase{"BootComponentsEmptyPackageBeforeSlash",
                   Parser::boot_components,
                   "/.Orphan\nno slash\n",
                   {"=/.Orphan"}},
        ParserCase{"AdminTakesPackageOfComponent",
                   Parser::admin,
                   "  admin=ComponentInfo{com.a/com.a.Admin}\n"
                   "ComponentInfo{ com.b }\nComponentInfo{com.c/x} ComponentInfo{com.d/y}\n",
                   {"com.a", "com.b", "com.c"}},
        ParserCase{"AdminEmptyComponentGivesNothing", Parser::admin,
                   "ComponentInfo{}\nComponentInfo{/x}\nno component\n", NOTHING}),
    ByCaseName());

// parse_boot_query only inserts into the set it is given and never clears it.
TEST(BridgeParsers, QueriesAddToWhatIsAlreadyFound) {
    // A failure part-way through a scan keeps what the parser found before it.
    QSet<QString> found{u"com.earlier"_s};
    // "com.a/.Boot" adds the text before the slash, "com.a", beside the entry already there.
    bridge::parse_boot_query(u"com.a/.Boot\n"_s, found);
    EXPECT_EQ(found, (QSet<QString>{"com.earlier", "com.a"}));
}

// Builds a RunResult as if a run had ended with this exit code and these outputs, both decoded as
// UTF-8.
bridge::RunResult ended(int exit_code, const char* out, const char* err) {
    bridge::RunResult r;
    r.exit_code = exit_code;
    r.out = QString::fromUtf8(out);
    r.err = QString::fromUtf8(err);
    return r;
}

// Each row: a finished run, the names the listing must give, and the failure text, where nullopt
// means no failure.
TEST(BridgeParsers, APackageListingWithANonZeroExitAndNoPackageLinesIsAFailure) {
    const struct {
        bridge::RunResult run;
        QStringList names;
        std::optional<QString> failure;
    } cases[] = {
        // More than one phone attached: the bridge says so on its error output alone.
        {ended(1, "", "  error: more than one device/emulator\n"),
         {},
         u"error: more than one device/emulator"_s},
        {ended(255, "", ""), {}, u"exit code 255"_s},
        {ended(-9, "WARNING: noise\n", "\n"), {}, u"exit code -9"_s},
        // Package lines count even when the run ends badly; a clean exit is never a failure.
        {ended(1, "package:com.a\n", "error: closed\n"), {"com.a"}, std::nullopt},
        {ended(0, "", "error: closed\n"), {}, std::nullopt},
    };
    for (const auto& c : cases) {
        // The rows show the failure rule: with a non-zero exit and no package line, the failure is
        // the error output trimmed ("  error: ...\n" becomes "error: ..."), or "exit code N" when
        // the error output is blank, as with "\n" for exit -9.
        const bridge::PackageListing listing = bridge::read_package_listing(c.run);
        // Both outputs are printed so a failing row can be told apart.
        EXPECT_EQ(listing.names, c.names) << c.run.out << c.run.err;
        EXPECT_EQ(listing.failure, c.failure) << c.run.out << c.run.err;
    }
}

}  // namespace
