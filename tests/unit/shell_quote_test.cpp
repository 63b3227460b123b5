// Names that go after "shell" reach the phone's shell as one word, never expanded.
#include <gtest/gtest.h>

#include "bridge/shell_quote.h"

using namespace Qt::Literals::StringLiterals;

namespace {

using bridge::shell_quote;

// Each name uses only characters that pass unquoted: letters, digits and . / _ - + @ % , = :
TEST(ShellQuote, SafeNamesStayUnchanged) {
    for (const char* name : {"com.example.app", "com.example/.Receiver", "a_b-c+d@e%f,g=h:i",
                             "0123456789", "UPPER.lower"}) {
        EXPECT_EQ(shell_quote(QString::fromLatin1(name)), QString::fromLatin1(name));
    }
}

// Any other character puts the whole name in single quotes. An inner single quote becomes '\''
// (close, escaped quote, reopen), and a non-ASCII letter also forces quoting. A null string
// becomes '' so it still reaches the shell as one empty word.
TEST(ShellQuote, OtherNamesAreQuotedForAPosixShell) {
    const struct {
        QString name;
        QString want;
    } cases[] = {
        {u"com.x/.Boot$Receiver"_s, u"'com.x/.Boot$Receiver'"_s},
        {u"two words"_s, u"'two words'"_s},
        {u"it's"_s, u"'it'\\''s'"_s},
        {u"say \"hi\""_s, u"'say \"hi\"'"_s},
        {u"a;reboot"_s, u"'a;reboot'"_s},
        {u"com.x/*"_s, u"'com.x/*'"_s},
        {u"a\nreboot"_s, u"'a\nreboot'"_s},
        {u"$(reboot)`x`"_s, u"'$(reboot)`x`'"_s},
        {u"caf\u00e9"_s, u"'caf\u00e9'"_s},
        {QString(), u"''"_s},
    };
    for (const auto& c : cases) EXPECT_EQ(shell_quote(c.name), c.want) << c.name.toStdString();
}

}  // namespace
