#include "numeric/number_reading.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "numeric/big_uint.hpp"
#include "numeric/value.hpp"

namespace numeric {

namespace {

constexpr bool is_digit(int c) { return c >= '0' && c <= '9'; }

// Value of c as a digit of base 8 or 16, or -1. ASCII only: no locale.
constexpr int digit_value(int c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    return v < base ? v : -1;
}

constexpr bool is_type_mark(int c) { return c == '!' || c == '#' || c == '%' || c == '&'; }

int decimal_digit_count(unsigned long long v) {
    int n = 1;
    while (v >= 10) {
        v /= 10;
        ++n;
    }
    return n;
}

// Magnitudes whose nearest Single lies beyond the largest finite one: from
// the halfway point between it and 2^128 up (the tie goes to the even 2^128).
constexpr double single_overflow_threshold = 0x1.ffffffp127;

// The store rule on a double: nearest Single, ties to even.
bool double_to_single(double d, Single& out) {
    if (!(std::fabs(d) < single_overflow_threshold)) return false;
    const float f = static_cast<float>(d);
    out = f == 0.0f ? Single{} : Single::from_float(f);
    return true;
}

NumberField refused(Refusal r) { return NumberField{r, Single{}}; }

NumberField accepted(Single v) { return NumberField{Refusal::none, v}; }

// A whole number (at most 2^32 in magnitude) as a Single: exact as a double,
// then the store rule.
NumberField whole_number(std::int64_t v) {
    Single s;
    double_to_single(static_cast<double>(v), s);
    return accepted(s);
}

// The & form; i stands after the "&".
NumberField read_prefixed(std::string_view line, std::size_t i) {
    const std::size_t n = line.size();
    auto at = [&](std::size_t k) -> int { return k < n ? static_cast<unsigned char>(line[k]) : -1; };

    int base = 8;
    if (at(i) == 'H' || at(i) == 'h') {
        base = 16;
        ++i;
    } else if (at(i) == 'O' || at(i) == 'o') {
        ++i;
    }

    bool negative = false;
    if (at(i) == '+' || at(i) == '-') {
        negative = at(i) == '-';
        ++i;
    }

    std::uint64_t digits = 0;
    bool too_wide = false;
    for (int d; (d = digit_value(at(i), base)) >= 0; ++i) {
        if (!too_wide) digits = digits * base + d;
        if (digits > 0xFFFFFFFFu) too_wide = true;
    }

    int mark = 0;
    if (is_type_mark(at(i))) mark = at(i++);
    while (i < n && is_field_blank(at(i))) ++i;
    if (i != n) return refused(Refusal::redo);
    if (too_wide) return refused(Refusal::overflow);

    // Up to FFFF the digits are a 16-bit number, beyond it a 32-bit one; the
    // mark & asks for the 32-bit reading throughout.
    std::int64_t value = (mark == '&' || digits > 0xFFFFu)
                             ? std::int64_t{static_cast<std::int32_t>(static_cast<std::uint32_t>(digits))}
                             : std::int64_t{static_cast<std::int16_t>(static_cast<std::uint16_t>(digits))};
    if (negative) value = -value;

    if (mark == '%' && (value < INT16_MIN || value > INT16_MAX)) return refused(Refusal::type_mismatch);
    if (mark == '&' && (value < INT32_MIN || value > INT32_MAX)) return refused(Refusal::type_mismatch);
    return whole_number(value);
}

// The decimal form as read, before it becomes a value: the sign, the first
// 18 significant digits and the power of ten that scales them, and what else
// the text held. Blanks between any two characters of it are skipped.
struct DecimalText {
    bool negative = false;
    unsigned long long significand = 0;
    int exp10 = 0;
    bool point = false;
    bool exponent = false;
    int mark = 0;  // type mark, or 0
};

// The line from a position on; past its end every character reads as -1.
struct LineCursor {
    std::string_view line;
    std::size_t i;
    int peek() const { return i < line.size() ? static_cast<unsigned char>(line[i]) : -1; }
    void skip_blanks() {
        while (i < line.size() && is_field_blank(peek())) ++i;
    }
    bool take_sign() {  // true for "-"
        const int c = peek();
        if (c != '+' && c != '-') return false;
        ++i;
        return c == '-';
    }
};

// Digits with at most one point. Only the first 18 significant digits enter
// the value; the later ones before the point still scale it. False for a
// second point.
bool read_digits(LineCursor& in, DecimalText& t) {
    constexpr int max_significant = 18;
    int significant = 0;
    for (;; ++in.i) {
        in.skip_blanks();
        const int c = in.peek();
        if (is_digit(c)) {
            const int d = c - '0';
            if (significant < max_significant) {
                if (t.significand != 0 || d != 0) {
                    t.significand = t.significand * 10 + d;
                    ++significant;
                }
                if (t.point) --t.exp10;
            } else if (!t.point) {
                ++t.exp10;
            }
        } else if (c == '.') {
            if (t.point) return false;
            t.point = true;
        } else {
            return true;
        }
    }
}

// An exponent letter (E or D, either case) with its signed digits, when one follows.
void read_exponent(LineCursor& in, DecimalText& t) {
    const int letter = in.peek();
    if (letter != 'E' && letter != 'e' && letter != 'D' && letter != 'd') return;
    t.exponent = true;
    ++in.i;
    in.skip_blanks();
    const bool negative = in.take_sign();
    // Clamped far beyond any finite double so that the sum cannot wrap.
    constexpr int exp_clamp = 100000;
    int written = 0;
    for (;; ++in.i) {
        in.skip_blanks();
        if (!is_digit(in.peek())) break;
        written = std::min(written * 10 + (in.peek() - '0'), exp_clamp);
    }
    t.exp10 += negative ? -written : written;
}

// The marks % and &: a whole number in 16 or 32 bits, else a type mismatch.
NumberField typed_whole(const DecimalText& t) {
    // Digits dropped from a whole number (exp10 > 0) put it beyond 10^17.
    if (t.point || t.exponent || t.exp10 > 0) return refused(Refusal::type_mismatch);
    const long long v = t.negative ? -static_cast<long long>(t.significand) : static_cast<long long>(t.significand);
    const bool fits = t.mark == '%' ? (v >= INT16_MIN && v <= INT16_MAX) : (v >= INT32_MIN && v <= INT32_MAX);
    if (!fits) return refused(Refusal::type_mismatch);
    return whole_number(v);
}

// Any other number: the nearest double to the decimal value, then the store rule.
NumberField nearest_single(const DecimalText& t) {
    // A whole number below 2^24 is exact as a double and as a single: the
    // same result without the double (most fields are such).
    if (t.exp10 == 0 && t.significand < (1u << 24)) {
        if (t.significand == 0) return accepted(Single{});
        const auto f = static_cast<float>(t.significand);
        return accepted(Single::from_float(t.negative ? -f : f));
    }
    double d = 0;
    if (!decimal_to_double(t.significand, t.exp10, d)) return refused(Refusal::overflow);
    Single s;
    if (!double_to_single(t.negative ? -d : d, s)) return refused(Refusal::overflow);
    return accepted(s);
}

// The decimal form; i stands on the first character after the leading blanks.
NumberField read_decimal(std::string_view line, std::size_t i) {
    LineCursor in{line, i};
    DecimalText t;
    t.negative = in.take_sign();
    if (!read_digits(in, t)) return refused(Refusal::redo);
    read_exponent(in, t);
    in.skip_blanks();
    if (is_type_mark(in.peek())) {
        t.mark = in.peek();
        ++in.i;
    }
    in.skip_blanks();
    if (in.i != line.size()) return refused(Refusal::redo);
    return t.mark == '%' || t.mark == '&' ? typed_whole(t) : nearest_single(t);
}

}  // namespace

std::string_view refusal_message(Refusal r) {
    switch (r) {
        case Refusal::overflow: return overflow_message;
        case Refusal::type_mismatch: return "Type mismatch";
        case Refusal::none:
        case Refusal::redo: break;
    }
    return {};
}

std::string_view refusal_reason(Refusal r) {
    if (r == Refusal::none) return {};
    const std::string_view m = refusal_message(r);
    return m.empty() ? redo_message : m;
}

bool decimal_to_double(unsigned long long digits, int exp10, double& out) {
    out = 0;
    if (digits == 0) return true;
    // Both operands exact and one correctly rounded operation give the
    // nearest double, as the exact route below does, at a fraction of its cost.
    static_assert(FLT_EVAL_METHOD == 0, "double operations must round to double");
    static constexpr double exact_powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (digits <= (1ull << 53) && exp10 >= -22 && exp10 <= 22) {
        const double d = static_cast<double>(digits);
        out = exp10 < 0 ? d / exact_powers[-exp10] : d * exact_powers[exp10];
        return true;
    }
    const int count = decimal_digit_count(digits);
    // At least 10^309: beyond the largest double whatever the digits.
    if (exp10 + count - 1 > 308) return false;
    // Below 10^-324: under half the smallest subnormal, so it rounds to zero.
    if (exp10 + count < -324) return true;

    // The exact value is q x 2^e2, plus a nonzero fraction of the last unit
    // of q when sticky is set.
    BigUint q(digits);
    int e2 = 0;
    bool sticky = false;
    if (exp10 >= 0) {
        multiply_by_power_of_ten(q, exp10);
    } else {
        BigUint divisor(1);
        multiply_by_power_of_ten(divisor, -exp10);
        // Scale so that the quotient has 55 or 56 bits (it stays below 2^60
        // when no scaling is needed): enough for the 53 kept, the rounding
        // bit and, in the sticky flag, the rest.
        const int s = std::max(0, 55 + divisor.bit_length() - q.bit_length());
        q.shift_left(s);
        e2 = -s;
        const std::uint64_t quotient = divide_small(q, divisor, 64);
        sticky = !q.is_zero();
        q = BigUint(quotient);
    }

    // Keep 53 bits, or fewer where the result is subnormal (last unit 2^-1074).
    const int length = q.bit_length();
    const int lsb = std::max(length + e2 - 53, -1074);
    const int drop = lsb - e2;
    double result;
    if (drop <= 0) {
        result = std::ldexp(static_cast<double>(q.bits_from(0)), e2);
    } else {
        std::uint64_t mant = q.bits_from(drop);
        const bool half = q.bit(drop - 1);
        const bool rest = sticky || q.any_below(drop - 1);
        if (half && (rest || (mant & 1u))) ++mant;
        result = std::ldexp(static_cast<double>(mant), lsb);  // exact: mant <= 2^53
    }
    if (std::isinf(result)) return false;
    out = result;
    return true;
}

TextField read_text_field(std::string_view line) {
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n && is_field_blank(static_cast<unsigned char>(line[i]))) ++i;
    if (i == n) return {};

    if (line[i] == '"') {
        const std::size_t close = line.find('"', i + 1);
        if (close == std::string_view::npos) return {Refusal::none, std::string(line.substr(i + 1))};
        for (std::size_t k = close + 1; k < n; ++k)
            if (!is_field_blank(static_cast<unsigned char>(line[k]))) return {Refusal::redo, {}};
        return {Refusal::none, std::string(line.substr(i + 1, close - i - 1))};
    }

    // Unquoted text ends at a comma, and nothing but blanks may follow it.
    if (line.find(',', i) != std::string_view::npos) return {Refusal::redo, {}};
    std::size_t end = n;
    while (end > i && is_field_blank(static_cast<unsigned char>(line[end - 1]))) --end;
    return {Refusal::none, std::string(line.substr(i, end - i))};
}

NumberField read_number_field(std::string_view line) {
    // The common field first: a sign, digits and at most one point, no blank
    // and no more than 18 digits, so that every digit is significant; it
    // reads as read_decimal reads it.
    {
        DecimalText t;
        const char* p = line.data();
        const char* const end = p + line.size();
        if (p != end && (*p == '-' || *p == '+')) t.negative = *p++ == '-';
        int digits = 0;
        for (; p != end; ++p) {
            const auto d = static_cast<unsigned>(static_cast<unsigned char>(*p) - '0');
            if (d < 10) {
                t.significand = t.significand * 10 + d;
                ++digits;
                t.exp10 -= t.point;
            } else if (*p == '.' && !t.point) {
                t.point = true;
            } else {
                break;
            }
        }
        if (p == end && digits <= 18) return nearest_single(t);
    }
    std::size_t i = 0;
    while (i < line.size() && is_field_blank(static_cast<unsigned char>(line[i]))) ++i;
    if (i < line.size() && line[i] == '&') return read_prefixed(line, i + 1);
    return read_decimal(line, i);
}

}  // namespace numeric
