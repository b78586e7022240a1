#include "batch/si_entry.hpp"

#include "batch/exact_decimal.hpp"

namespace batch {

namespace {

constexpr int entry_digits = 7;
// Beyond these magnitudes the converted value is far outside a Single: the
// screens refuse it as too large, or read it as 0 (or, for degrees C, 32 F).
constexpr long too_large = 60, too_small = -60;

constexpr Conversion millimetres_to_inches{0, 5, 0, 127, 0};  // x 10 / 254
constexpr Conversion celsius_to_fahrenheit{0, 9, 0, 5, 32};

}  // namespace

static_assert(si_entry_max == fixed_text_max);

char* put_si_entry_text(SiInput unit, std::string_view field, char* out) {
    if (field.empty()) return out;
    return put_significant_text(field, unit == SiInput::millimetres ? millimetres_to_inches : celsius_to_fahrenheit,
                                entry_digits, out);
}

std::optional<std::string> si_entry_text(SiInput unit, std::string_view field) {
    char buf[si_entry_max];
    if (const char* end = put_si_entry_text(unit, field, buf))
        return std::string(buf, static_cast<std::size_t>(end - buf));
    const Conversion& c = unit == SiInput::millimetres ? millimetres_to_inches : celsius_to_fahrenheit;
    if (auto fast = fast_significant_text(field, c, entry_digits)) return fast;
    std::optional<ExactDecimal> x = parse_exact_decimal(field);
    if (!x) return std::nullopt;
    if (x->magnitude() > too_large) return std::string(x->negative ? "-" : "") + "1E+60";
    if (x->magnitude() < too_small) *x = ExactDecimal{};
    return short_text(round_to_significant(conversion_numerator(*x, c), c.den, entry_digits));
}

}  // namespace batch
