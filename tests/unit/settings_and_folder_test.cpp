// The program folder's fallback rule and the built-in digest list.
#include <gtest/gtest.h>

#include "platform/folders.h"
#include "platform/settings.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Each case gives the executable path, argument zero, the working folder and the expected folder.
// An absolute executable path wins and is cleaned ("/opt/tool/./sub/../fonwick_tool" gives
// "/opt/tool"). A relative or empty one falls back to argument zero resolved against the working
// folder ("bin/../tool/fonwick_tool" from "/home/u" gives "/home/u/tool"). Both empty give an
// empty folder.
TEST(AppDir, UsesTheExecutablesFolderElseArgumentZeroMadeAbsolute) {
    struct Case {
        const char* exe;
        const char* argv0;
        const char* cwd;
        const char* expected;
    };
    const Case cases[] = {
        {"/opt/tool dir/fonwick_tool", "whatever", "/home/u", "/opt/tool dir"},
        {"/opt/tool/./sub/../fonwick_tool", "", "/", "/opt/tool"},
        {"", "bin/../tool/fonwick_tool", "/home/u", "/home/u/tool"},
        {"", "/abs/path/fonwick_tool", "/home/u", "/abs/path"},
        {"relative/exe", "./fonwick_tool", "/work/x", "/work/x"},
        {"", "", "/home/u", ""},
    };
    for (const Case& c : cases) {
        // The working folder is left out of the trace label because the two path inputs are what
        // tell the cases apart.
        SCOPED_TRACE(c.exe + std::string(" | ") + c.argv0);
        EXPECT_EQ(resolve_app_dir(QString::fromUtf8(c.exe), QString::fromUtf8(c.argv0),
                                  QString::fromUtf8(c.cwd)),
                  QString::fromUtf8(c.expected));
    }
}

TEST(DigestList, ParsesNamedPairsAndSkipsBlanks) {
    // Entries split on ';' and are trimmed. Empty entries, an empty name (" =99") and an entry
    // without '=' ("bad") are dropped. Names keep their case, while digest values are lowercased
    // ("ABCdef" becomes "abcdef").
    const auto digests = parse_digest_list(u" adb.exe=ABCdef ;;AdbWinApi.dll=0011; =99;bad"_s);
    ASSERT_EQ(digests.size(), 2);
    EXPECT_EQ(digests.value(u"adb.exe"_s), QByteArray("abcdef"));
    EXPECT_EQ(digests.value(u"AdbWinApi.dll"_s), QByteArray("0011"));
}

}  // namespace
