// Which locale variable decides the character set, and which names mean UTF-8.
#include "terminal/locale_probe.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace terminal;

namespace {

// The three fields are read in order of precedence and an empty string counts as unset. In the
// second row the first field is empty, so de_DE.utf8 wins over the C behind it.
TEST(LocaleProbe, FirstSetVariableDecides) {
    const struct {
        LocaleEnvironment env;
        const char* decides;
    } cases[] = {
        {{"C", "en_US.UTF-8", "en_US.UTF-8"}, "C"},
        {{"", "de_DE.utf8", "C"}, "de_DE.utf8"},
        {{"", "", "en_US.UTF-8"}, "en_US.UTF-8"},
        {{"", "", ""}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(deciding_locale_name(c.env), c.decides);
}

// The character set is what follows the dot, compared without regard to case or hyphen. A modifier
// such as @latin may follow it, and a bare UTF-8 without a dot does not count.
TEST(LocaleProbe, NamesOfUtf8) {
    const struct {
        const char* name;
        bool utf8;
    } cases[] = {
        {"en_US.UTF-8", true},       {"en_US.utf8", true}, {"C.UTF-8", true},       {"sr_RS.UTF-8@latin", true},
        {"de_DE.Utf-8", true},       {"C", false},         {"POSIX", false},        {"en_US", false},
        {"en_US.ISO-8859-1", false}, {"UTF-8", false},     {"en_US.UTF-16", false}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(locale_name_is_utf8(c.name), c.utf8) << c.name;
}

}  // namespace
