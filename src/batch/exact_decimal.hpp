// Exact decimal arithmetic for unit conversions: a value is a sign, a string
// of decimal digits and a power of ten, so multiplying by a decimal constant
// and dividing by a small whole number can be rounded once, exactly, as the
// result is written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace batch {

struct ExactDecimal {
    bool negative = false;
    std::string digits;  // most significant first, no leading zeros; empty for zero
    long exp10 = 0;      // value = digits x 10^exp10

    bool is_zero() const { return digits.empty(); }
    // The power of ten just above the value's leading digit (0 for zero).
    long magnitude() const { return digits.empty() ? 0 : static_cast<long>(digits.size()) + exp10; }
};

// Blanks are the caller's to trim: an optional sign, digits with at most one
// point (at least one digit), an optional exponent (E or D, either case,
// with an optional sign). Anything else gives nothing.
std::optional<ExactDecimal> parse_exact_decimal(std::string_view text);

// (x + pre) x m x 10^e + post x den, the numerator of a conversion whose
// result is that over den.
struct Conversion {
    long pre;           // added to the value first (a whole number)
    std::uint64_t mul;  // then times mul x 10^mul_exp10
    int mul_exp10;
    std::uint32_t den;  // then divided by den
    long post;          // and post added
};
ExactDecimal conversion_numerator(const ExactDecimal& x, const Conversion& c);

// n / den rounded to nearest, ties to even: to `decimals` places after the
// point, or to `significant` digits.
ExactDecimal round_to_decimals(const ExactDecimal& n, std::uint32_t den, int decimals);
ExactDecimal round_to_significant(const ExactDecimal& n, std::uint32_t den, int significant);

// The same two conversions in 128-bit integers, for the values whose
// arithmetic fits there (nearly all): nothing when it would not, and the
// caller takes the general way above. The results are the same.
std::optional<std::string> fast_significant_text(std::string_view text, const Conversion& c, int significant);
std::optional<std::string> fast_fixed_text(std::string_view text, const Conversion& c, int decimals);

// fast_fixed_text's common case, in 64-bit integers and written at out
// (room for fixed_text_max bytes): a figure of at most 18 digits whose
// conversion fits. Returns the end of the text, or nullptr where it does not
// apply and the caller takes fast_fixed_text.
inline constexpr std::size_t fixed_text_max = 32;
char* put_fixed_text(std::string_view text, const Conversion& c, int decimals, char* out);
// fast_significant_text's, alike (significant at most 18).
char* put_significant_text(std::string_view text, const Conversion& c, int significant, char* out);

// Fixed text with exactly `decimals` places ("914.4", "-3.0", "597"); a
// rounded zero has no sign.
std::string fixed_text(const ExactDecimal& v, int decimals);

// The form the screens' number text takes: fixed while it needs at most
// seven digits before and after the point, else d.ddddddE+XX; no sign blank,
// a leading 0 before a point.
std::string short_text(const ExactDecimal& v);

}  // namespace batch
