#include "report/si_units.hpp"

#include <array>
#include <charconv>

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

}  // namespace

std::string si_text(std::string_view unit, std::string_view figure) {
    for (const Conversion& c : conversions) {
        if (c.unit != unit) continue;
        double v = 0;
        const auto r = std::from_chars(figure.data(), figure.data() + figure.size(), v);
        if (r.ec != std::errc() || r.ptr != figure.data() + figure.size()) return {};
        std::string out;
        append_fixed((v + c.offset) * c.factor, c.decimals, out);
        out += ' ';
        out += c.si;
        return out;
    }
    return {};
}

}  // namespace report
