/*
 * Turns a figure's text into SI text from one table of exact ratios and decimals. si_figure tries
 * put_fixed_text, then fast_fixed_text, then the ExactDecimal arithmetic, each taking what the one
 * before declined; put_si_figure is the first of these steps alone.
 */
#include "batch/si_units.hpp"

#include <array>

#include "batch/exact_decimal.hpp"

namespace batch {

namespace {

struct SiConversion {
    SiUnit unit;
    // Read as (x + first) * second * 10^third / fourth, with the last added at the end: 95 F gives
    // (95 - 32) * 5 / 9 = 35.
    Conversion exact;
};

// Indexed by Quantity. 1 in = 25.4 mm, 1 sq. ft. = 0.09290304 m2, 1 CFM =
// 1.69901079552 m3/h, 1 BTU/hr = 1055.05585262 J / 3600 s.
constexpr std::array<SiConversion, 7> conversions{{
    {{"", "", 0}, {0, 1, 0, 1, 0}},
    {{"mm", "_mm", 1}, {0, 254, -1, 1, 0}},
    {{"m2", "_m2", 3}, {0, 9290304, -8, 1, 0}},
    {{"C", "_c", 1}, {-32, 5, 0, 9, 0}},
    {{"m3/h", "_m3h", 1}, {0, 169901079552, -11, 1, 0}},
    {{"W", "", 0}, {0, 105505585262, -8, 3600, 0}},
    {{"W", "", 0}, {0, 1, 0, 1, 0}},
}};

}  // namespace

// The enum's number is the index, so the rows of conversions must keep the order of Quantity.
SiUnit si_unit(Quantity q) { return conversions[static_cast<std::size_t>(q)].unit; }

std::string si_figure(Quantity q, std::string_view figure) {
    if (q == Quantity::none || q == Quantity::watts) return std::string(figure);
    const SiConversion& c = conversions[static_cast<std::size_t>(q)];
    char buf[fixed_text_max];
    if (const char* end = put_fixed_text(figure, c.exact, c.unit.decimals, buf))
        return std::string(buf, static_cast<std::size_t>(end - buf));
    if (auto fast = fast_fixed_text(figure, c.exact, c.unit.decimals)) return *fast;
    const std::optional<ExactDecimal> x = parse_exact_decimal(figure);
    // A text that does not parse is no figure and passes through unchanged.
    if (!x) return std::string(figure);
    return fixed_text(round_to_decimals(conversion_numerator(*x, c.exact), c.exact.den, c.unit.decimals),
                      c.unit.decimals);
}

// Callers size their buffer by si_text_max, while put_fixed_text is given fixed_text_max bytes
// elsewhere.
static_assert(si_text_max == fixed_text_max);

char* put_si_figure(Quantity q, std::string_view figure, char* out) {
    const SiConversion& c = conversions[static_cast<std::size_t>(q)];
    return put_fixed_text(figure, c.exact, c.unit.decimals, out);
}

}  // namespace batch
