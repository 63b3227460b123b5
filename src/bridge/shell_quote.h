// Quoting of names that go after "shell": the phone's shell parses the joined arguments again.
#pragma once

#include <QString>

namespace bridge {

// `name` unchanged when it holds only letters, digits and `_ . / : , = + @ % -`; otherwise `name`
// in single quotes for a POSIX shell, each `'` written as `'\''`. An empty name becomes `''`.
QString shell_quote(const QString& name);

}  // namespace bridge
