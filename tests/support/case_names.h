// Readable names for parameterized cases, so test names carry no byte dumps.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

// `text` as a test-name part: ASCII letters and digits kept, every other byte an underscore;
// "empty" for an empty text.
inline std::string case_name(std::string_view text) {
    if (text.empty()) return "empty";
    std::string name;
    for (const char c : text) {
        const bool keep =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        name += keep ? c : '_';
    }
    return name;
}

// Names each case of a parameterized suite after the case's own `name` field.
struct ByCaseName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return std::string(info.param.name);
    }
};

namespace case_names {

// Prints a case of a table as its own `name` field in failure messages, never as a byte dump. A
// test file takes it into the namespace of its case types (`using case_names::PrintTo;`), where
// the test framework looks for it.
template <typename Case>
requires requires(const Case& c, std::ostream& os) {
    os << c.name;
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace case_names
