/*
 * Asks the C library for the codeset of the environment's locale, and parses the variables' names
 * only when setlocale rejects them. Both paths end in the same codeset comparison. LC_CTYPE is
 * switched process-wide during the query and put back before returning.
 */
#include "terminal/locale_probe.hpp"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace terminal {
namespace {

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds ASCII letters only, so the locale in force cannot alter the result.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool is_utf8_codeset(std::string_view cs) {
    return equal_ignoring_case(cs, "utf-8") || equal_ignoring_case(cs, "utf8");
}

std::string_view env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

}  // namespace

std::string_view deciding_locale_name(LocaleEnvironment e) {
    for (std::string_view v : {e.lc_all, e.lc_ctype, e.lang})
        if (!v.empty()) return v;
    return {};
}

bool locale_name_is_utf8(std::string_view name) {
    // With no '@', find gives npos and the whole name stays; "de_DE.UTF-8@euro" leaves "UTF-8"
    // after both cuts.
    name = name.substr(0, name.find('@'));
    const std::size_t dot = name.find('.');
    return dot != std::string_view::npos && is_utf8_codeset(name.substr(dot + 1));
}

bool environment_is_utf8() {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    // Copied because the next setlocale call may overwrite the returned string.
    const std::string saved = current ? current : "C";
    bool utf8 = false;
    if (std::setlocale(LC_CTYPE, "") != nullptr) {
        const char* cs = nl_langinfo(CODESET);
        utf8 = cs != nullptr && is_utf8_codeset(cs);
    } else {
        utf8 = locale_name_is_utf8(deciding_locale_name({env("LC_ALL"), env("LC_CTYPE"), env("LANG")}));
    }
    std::setlocale(LC_CTYPE, saved.c_str());
    return utf8;
}

}  // namespace terminal
