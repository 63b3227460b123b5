// Names that go after "shell" reach the phone's shell as one word, never expanded.
#include <gtest/gtest.h>

#include "bridge/shell_quote.h"

namespace {

using bridge::shell_quote;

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
        {QStringLiteral("com.x/*"), QStringLiteral("'com.x/*'")},
        {QStringLiteral("a\nreboot"), QStringLiteral("'a\nreboot'")},
        {QStringLiteral("$(reboot)`x`"), QStringLiteral("'$(reboot)`x`'")},
        {QStringLiteral("caf\u00e9"), QStringLiteral("'caf\u00e9'")},
        {QString(), QStringLiteral("''")},
    };
    for (const auto& c : cases) EXPECT_EQ(shell_quote(c.name), c.want) << c.name.toStdString();
}

}  // namespace
