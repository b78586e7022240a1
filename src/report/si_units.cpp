#include "report/si_units.hpp"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <optional>

#include "report/html_text.hpp"

namespace report {

namespace {

struct Conversion {
    std::string_view unit;
    std::string_view si;
    double offset;  // added before the factor
    double factor;
    int decimals;
};

constexpr std::array<Conversion, 5> conversions{{
    {"in", "mm", 0, 25.4, 0},
    {"F", "\u00B0C", -32, 5.0 / 9.0, 1},
    {"sq. ft.", "m\u00B2", 0, 0.09290304, 2},
    {"CFM", "m\u00B3/h", 0, 1.699011, 0},
    {"BTU/hr", "W", 0, 1 / 3.412142, 0},
}};

// A figure's text as the screens print it ("186", "-.5", "1.5E+07"), as
// from_chars reads it: no spaces, no '+' before it, no hexadecimal, no
// infinity. strtod, since the WebAssembly build's library has no
// floating-point from_chars; the program keeps the C locale's point.
std::optional<double> figure_value(std::string_view figure) {
    if (figure.empty() || figure[0] == '+' || figure.find_first_not_of("0123456789.+-Ee") != std::string_view::npos)
        return std::nullopt;
    const std::string t(figure);
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(t.c_str(), &end);
    if (end != t.c_str() + t.size() || errno == ERANGE) return std::nullopt;
    return v;
}

}  // namespace

std::string si_text(std::string_view unit, std::string_view figure) {
    for (const Conversion& c : conversions) {
        if (c.unit != unit) continue;
        const std::optional<double> v = figure_value(figure);
        if (!v) return {};
        std::string out;
        append_fixed((*v + c.offset) * c.factor, c.decimals, out);
        out += ' ';
        out += c.si;
        return out;
    }
    return {};
}

}  // namespace report
