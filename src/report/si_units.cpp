#include "report/si_units.hpp"

#include <array>
#include <charconv>

#include "batch/si_units.hpp"

namespace report {

namespace {

// The batch's conversion, so a figure reads the same in the report as in
// corv00-size --units si; only the unit's spelling is the report's own.
struct Conversion {
    std::string_view unit;
    batch::Quantity quantity;
    std::string_view si;
};

constexpr std::array<Conversion, 5> conversions{{
    {"in", batch::Quantity::length, "mm"},
    {"F", batch::Quantity::temperature, "\u00B0C"},
    {"sq. ft.", batch::Quantity::area, "m\u00B2"},
    {"CFM", batch::Quantity::air_flow, "m\u00B3/h"},
    {"BTU/hr", batch::Quantity::btu_per_hour, "W"},
}};

bool is_number(std::string_view figure) {
    double v = 0;
    const auto r = std::from_chars(figure.data(), figure.data() + figure.size(), v);
    return r.ec == std::errc() && r.ptr == figure.data() + figure.size();
}

}  // namespace

std::string si_text(std::string_view unit, std::string_view figure) {
    for (const Conversion& c : conversions) {
        if (c.unit != unit) continue;
        if (!is_number(figure)) return {};
        std::string out = batch::si_figure(c.quantity, figure);
        out += ' ';
        out += c.si;
        return out;
    }
    return {};
}

}  // namespace report
