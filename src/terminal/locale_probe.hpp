// Whether the terminal takes and sends UTF-8, from the locale of the
// environment, as other programs on the same terminal decide it.
#pragma once

#include <string_view>

namespace terminal {

// The locale variables that decide the character set.
struct LocaleEnvironment {
    std::string_view lc_all, lc_ctype, lang;  // empty when unset
};

// The name that decides: the first of LC_ALL, LC_CTYPE and LANG that is set
// and not empty; empty when none is.
std::string_view deciding_locale_name(LocaleEnvironment env);

// A name whose character set is UTF-8: its codeset part (after the '.',
// before any '@') is "UTF-8" or "utf8" in either case.
bool locale_name_is_utf8(std::string_view name);

// The locale's character set is UTF-8. The installed locale says so when
// there is one of that name; when there is none (a name copied from another
// machine), the name alone decides. The program's own locale is left as it
// was.
bool environment_is_utf8();

}  // namespace terminal
