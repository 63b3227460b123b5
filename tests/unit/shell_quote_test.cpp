// Names that go after "shell" reach the phone's shell as one word, never expanded.
#include <gtest/gtest.h>

#include "device/adb_commands.h"
#include "device/shell_quote.h"

namespace {

TEST(ShellQuote, SafeNamesStayUnchanged) {
    for (const char* name : {"com.example.app", "com.example/.Receiver", "a_b-c+d@e%f,g=h:i",
                             "0123456789", "UPPER.lower"}) {
        EXPECT_EQ(shell_quote(QString::fromLatin1(name)), QString::fromLatin1(name));
    }
}

TEST(ShellQuote, OtherNamesAreQuotedForAPosixShell) {
    const struct {
        QString name;
        QString want;
    } cases[] = {
        {QStringLiteral("com.x/.Boot$Receiver"), QStringLiteral("'com.x/.Boot$Receiver'")},
        {QStringLiteral("two words"), QStringLiteral("'two words'")},
        {QStringLiteral("it's"), QStringLiteral("'it'\\''s'")},
        {QStringLiteral("say \"hi\""), QStringLiteral("'say \"hi\"'")},
        {QStringLiteral("a;reboot"), QStringLiteral("'a;reboot'")},
        {QStringLiteral("a\nreboot"), QStringLiteral("'a\nreboot'")},
        {QStringLiteral("$(reboot)`x`"), QStringLiteral("'$(reboot)`x`'")},
        {QStringLiteral("caf\u00e9"), QStringLiteral("'caf\u00e9'")},
        {QString(), QStringLiteral("''")},
    };
    for (const auto& c : cases) EXPECT_EQ(shell_quote(c.name), c.want) << c.name.toStdString();
}

TEST(ShellQuote, CommandsWithNamesQuoteOnlyTheName) {
    EXPECT_EQ(adb_cmd::disable_component(QStringLiteral("com.x/.A$B")),
              (QStringList{"shell", "pm", "disable-user", "--user", "0", "'com.x/.A$B'"}));
    EXPECT_EQ(adb_cmd::uninstall(QStringLiteral("com.x")),
              (QStringList{"shell", "pm", "uninstall", "-k", "--user", "0", "com.x"}));
}

}  // namespace
