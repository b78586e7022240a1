#include "report/si_units.hpp"

#include <array>
#include <optional>
#include <string>

#include "batch/exact_decimal.hpp"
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

// A figure's text as the screens print it ("186", "-.5", "1.5E+07"): no
// spaces, no '+' before it, no hexadecimal, no infinity, within a double's
// range. Read by the batch's own exact decimals, which si_figure converts it
// with: the C library's strtod would bring its long-double arithmetic into
// the WebAssembly module, a tenth of its weight.
bool is_number(std::string_view figure) {
    if (figure.empty() || figure[0] == '+' || figure.find_first_not_of("0123456789.+-Ee") != std::string_view::npos)
        return false;
    const std::optional<batch::ExactDecimal> v = batch::parse_exact_decimal(figure);
    return v && (v->is_zero() || (v->magnitude() <= 308 && v->magnitude() > -307));
}

// The batch's spellings, of either unit system, as a reader writes them.
constexpr std::array<std::array<std::string_view, 2>, 6> spelled{{
    {"F", "\u00B0F"},
    {"sq. ft.", "ft\u00B2"},
    {"BTU/hr", "BTU/h"},
    {"C", "\u00B0C"},
    {"m2", "m\u00B2"},
    {"m3/h", "m\u00B3/h"},
}};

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

std::span<const std::array<std::string_view, 2>> unit_spellings() { return spelled; }

std::string_view unit_words(std::string_view unit) {
    for (const auto& s : spelled)
        if (s[0] == unit) return s[1];
    return unit;
}

std::string figure_in_units(std::string_view unit, std::string_view figure, bool si) {
    if (figure.empty()) return {};
    if (si) {
        std::string t = si_text(unit, figure);
        if (!t.empty()) return t;
    }
    const std::string_view shown = unit_words(unit);
    std::string t(figure);
    if (!shown.empty()) t += ' ', t += shown;
    return t;
}

}  // namespace report
