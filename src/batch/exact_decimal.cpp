/*
 * Turns a decimal figure into converted decimal text without binary floating point, rounding once,
 * to nearest with ties to even. Three ways share one plan: digit strings of any length, 128-bit
 * integers, and 64-bit integers that write straight into a buffer. Each reads the figure, forms
 * the numerator (x + pre) x mul x 10^mul_exp10 + post x den, divides by den with a scaling power
 * of ten, then lays out the digits. The integer ways give up with nullptr or nullopt when a figure
 * passes their limits, and the string way keeps its values normalised between steps.
 */
#include "batch/exact_decimal.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "batch/decimal_digits.hpp"

namespace batch {

namespace {

// Gives each value one form: "0120" with exponent 0 becomes "12" with exponent 1. The comparison
// and the text layouts rely on this, since they take the first digit as non-zero and expect no
// trailing zeros.
void normalise(ExactDecimal& v) {
    const std::size_t lead = v.digits.find_first_not_of('0');
    if (lead == std::string::npos) {
        // All zeros, or no digits at all, become the default value, which also drops a minus sign
        // and any exponent.
        v = ExactDecimal{};
        return;
    }
    v.digits.erase(0, lead);
    const std::size_t last = v.digits.find_last_not_of('0');
    v.exp10 += static_cast<long>(v.digits.size() - 1 - last);
    v.digits.resize(last + 1);
}

ExactDecimal from_whole(long w) {
    ExactDecimal v;
    v.negative = w < 0;
    // The negation is done unsigned because the lowest long has no positive counterpart.
    v.digits = std::to_string(w < 0 ? -static_cast<unsigned long>(w) : static_cast<unsigned long>(w));
    normalise(v);
    return v;
}

// Schoolbook multiplication from the last digit up, leaving exp10 to normalise. The result is
// written from the right end of out, so unused places on the left stay '0' until normalise strips
// them.
void multiply(ExactDecimal& v, std::uint64_t m) {
    // A 64-bit m has at most 20 digits, so the product never needs more than 20 extra places.
    std::string out(v.digits.size() + 20, '0');
    std::uint64_t carry = 0;
    std::size_t k = out.size();
    for (std::size_t i = v.digits.size(); i-- > 0;) {
        // The carry never exceeds m, since (9 x m + m) / 10 is m, so it fits 64 bits although p
        // may not.
        const unsigned __int128 p = static_cast<unsigned __int128>(v.digits[i] - '0') * m + carry;
        out[--k] = static_cast<char>('0' + static_cast<int>(p % 10));
        carry = static_cast<std::uint64_t>(p / 10);
    }
    while (carry) {
        out[--k] = static_cast<char>('0' + static_cast<int>(carry % 10));
        carry /= 10;
    }
    v.digits = out;
    normalise(v);
}

// |a| compared with |b|, both normalised.
int compare_magnitude(const ExactDecimal& a, const ExactDecimal& b) {
    if (a.is_zero() || b.is_zero()) return a.is_zero() == b.is_zero() ? 0 : (a.is_zero() ? -1 : 1);
    // Normalised digits begin with a non-zero one, so the value whose leading digit stands higher
    // is the larger and no digits need comparing.
    if (a.magnitude() != b.magnitude()) return a.magnitude() < b.magnitude() ? -1 : 1;
    const std::size_t n = std::max(a.digits.size(), b.digits.size());
    for (std::size_t i = 0; i < n; ++i) {
        // The shorter string is read as if padded with zeros: 0.12 against 0.125 is settled by '0'
        // against '5' in the third place.
        const char x = i < a.digits.size() ? a.digits[i] : '0', y = i < b.digits.size() ? b.digits[i] : '0';
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

// The digits of v aligned to 10^e (e at most v.exp10).
std::string aligned(const ExactDecimal& v, long e) {
    // 12 x 10^2 aligned to e = 0 is "1200". An e above v.exp10 would make the count negative and
    // wrap it to a huge size.
    return v.digits + std::string(static_cast<std::size_t>(v.exp10 - e), '0');
}

// Lines both values up on the smaller exponent, then adds or subtracts digit by digit. The strings
// grow with the gap between the exponents, not just with the digits given.
ExactDecimal add(const ExactDecimal& a, const ExactDecimal& b) {
    if (a.is_zero()) return b;
    if (b.is_zero()) return a;
    const long e = std::min(a.exp10, b.exp10);
    std::string x = aligned(a, e), y = aligned(b, e);
    // The extra place takes a last carry, as in 95 + 7 = 102.
    const std::size_t n = std::max(x.size(), y.size()) + 1;
    x.insert(0, n - x.size(), '0');
    y.insert(0, n - y.size(), '0');
    ExactDecimal r;
    r.exp10 = e;
    if (a.negative == b.negative) {
        r.negative = a.negative;
        int carry = 0;
        r.digits.assign(n, '0');
        for (std::size_t i = n; i-- > 0;) {
            const int s = (x[i] - '0') + (y[i] - '0') + carry;
            r.digits[i] = static_cast<char>('0' + s % 10);
            carry = s / 10;
        }
    } else {
        // The smaller magnitude is taken from the larger, so no borrow is left over at the top
        // digit. Equal magnitudes leave all zeros, which normalise turns into a zero without a
        // sign.
        const bool a_larger = compare_magnitude(a, b) >= 0;
        if (!a_larger) std::swap(x, y);
        r.negative = a_larger ? a.negative : b.negative;
        int borrow = 0;
        r.digits.assign(n, '0');
        for (std::size_t i = n; i-- > 0;) {
            int d = (x[i] - '0') - (y[i] - '0') - borrow;
            borrow = d < 0;
            if (d < 0) d += 10;
            r.digits[i] = static_cast<char>('0' + d);
        }
    }
    normalise(r);
    return r;
}

// round(|n| x 10^shift / den), ties to even, as a digit string (no leading zeros).
std::string rounded_quotient(const ExactDecimal& n, long shift, std::uint32_t den) {
    const long lift = n.exp10 + shift;  // the dividend is digits x 10^lift
    // Long division yields one quotient digit for each dividend digit, leading zeros included, so
    // positions in q match positions in the dividend. With a negative lift the division runs on
    // the full digits and the last -lift quotient digits are cut afterwards, so nothing is rounded
    // twice.
    std::string dividend = n.digits;
    if (lift > 0) dividend.append(static_cast<std::size_t>(lift), '0');
    const std::size_t dropped = lift < 0 ? static_cast<std::size_t>(-lift) : 0;
    std::string q;
    q.reserve(dividend.size());
    std::uint64_t r = 0;
    for (char c : dividend) {
        // r stays below den, which is 32 bits wide, so r * 10 + 9 fits easily and r / den is a
        // single digit.
        r = r * 10 + static_cast<std::uint64_t>(c - '0');
        q += static_cast<char>('0' + static_cast<int>(r / den));
        r %= den;
    }
    // The fraction dropped, against one half.
    int half;
    // half is 1, 0 or -1 for a dropped part above, equal to or below one half. 1.25 to one decimal
    // has q = "125" with one digit dropped: the first dropped digit is 5 and nothing follows, so
    // it is a tie and the even 12 stays.
    std::string kept;
    if (dropped == 0) {
        kept = q;
        half = 2 * r > den ? 1 : (2 * r == den ? 0 : -1);
    } else if (dropped > q.size()) {
        half = -1;  // below a tenth
    } else {
        kept = q.substr(0, q.size() - dropped);
        const char first = q[q.size() - dropped];
        // A remainder, or any non-zero digit after the first dropped one, lifts a 5 above the tie.
        const bool rest = r != 0 || q.find_first_not_of('0', q.size() - dropped + 1) != std::string::npos;
        half = first > '5' || (first == '5' && rest) ? 1 : (first == '5' ? 0 : -1);
    }
    // An empty kept stands for zero, which is even, so exactly 0.5 rounds to 0 while 0.6 rounds to
    // 1.
    const bool odd = !kept.empty() && ((kept.back() - '0') & 1);
    if (half > 0 || (half == 0 && odd)) {
        std::size_t i = kept.size();
        while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
        // Either every kept digit was 9, as 99 going to 100, or there were none, so a new leading
        // 1 is needed.
        if (i == 0) kept.insert(kept.begin(), '1');
        else ++kept[i - 1];
    }
    const std::size_t lead = kept.find_first_not_of('0');
    return lead == std::string::npos ? std::string{} : kept.substr(lead);
}

ExactDecimal with_digits(bool negative, std::string digits, long exp10) {
    ExactDecimal v{negative, std::move(digits), exp10};
    normalise(v);
    return v;
}

}  // namespace

// Collects every digit in one string and lowers exp10 for each one after the point: "12.50" is
// first 1250 x 10^-2, then 125 x 10^-1 once normalised.
std::optional<ExactDecimal> parse_exact_decimal(std::string_view t) {
    ExactDecimal v;
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) v.negative = t[i++] == '-';
    bool any = false, point = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            any = true;
            v.digits += c;
            if (point) --v.exp10;
        } else {
            break;
        }
    }
    if (!any) return std::nullopt;
    if (i < t.size()) {
        // Whatever ended the digits must be an exponent mark, so a second point or a blank makes
        // the text invalid.
        const char c = t[i++];
        if (c != 'e' && c != 'E' && c != 'd' && c != 'D') return std::nullopt;
        bool neg = false;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
        if (i == t.size()) return std::nullopt;
        long e = 0;
        for (; i < t.size(); ++i) {
            if (t[i] < '0' || t[i] > '9') return std::nullopt;
            // Once e reaches a million, further digits are checked but no longer added, which
            // keeps e below ten million however long the exponent is.
            if (e < 1'000'000) e = e * 10 + (t[i] - '0');
        }
        v.exp10 += neg ? -e : e;
    }
    normalise(v);
    return v;
}

// The value stays undivided so that the one rounding comes later. With pre = -32, mul = 5, den = 9
// and post = 0, an x of 212 gives 900, which is 100 after the division.
ExactDecimal conversion_numerator(const ExactDecimal& x, const Conversion& c) {
    ExactDecimal v = add(x, from_whole(c.pre));
    multiply(v, c.mul);
    // A zero keeps exponent 0, the form normalise gives it.
    if (!v.is_zero()) v.exp10 += c.mul_exp10;
    // post is multiplied by den because the later division applies to the whole sum.
    return add(v, from_whole(c.post * static_cast<long>(c.den)));
}

ExactDecimal round_to_decimals(const ExactDecimal& n, std::uint32_t den, int decimals) {
    // The quotient is the value times 10^decimals, hence the exponent -decimals. Rounding works on
    // the magnitude and the sign is put back here, unless the result is zero.
    return with_digits(n.negative, rounded_quotient(n, decimals, den), -decimals);
}

// Divides twice, first to learn where the leading digit falls, then from the exact numerator
// again, so the final rounding is not based on rounded digits. For 2 / 3 to three digits the first
// shift is 14 and gives 14 digits, so s is 3 and the second quotient is 667, that is 0.667.
ExactDecimal round_to_significant(const ExactDecimal& n, std::uint32_t den, int significant) {
    if (n.is_zero()) return {};
    // A first, generous scaling finds the quotient's leading digit.
    const long shift = significant + 12 - n.magnitude();
    // den has at most ten digits, so the twelve spare ones leave more than enough quotient digits
    // to count.
    const std::string wide = rounded_quotient(n, shift, den);
    long s = shift - (static_cast<long>(wide.size()) - significant);
    std::string q = rounded_quotient(n, s, den);
    if (static_cast<int>(q.size()) > significant) {  // rounded up to the next power of ten
        // 9.996 to three digits comes out as 1000; dropping its last zero and lowering s keeps
        // both the value and the digit count.
        q.pop_back();
        --s;
    }
    return with_digits(n.negative, q, -s);
}

// Needs decimals of 0 or more and a value already rounded to that many places, as
// round_to_decimals returns it; finer digits would put the point in the wrong place.
std::string fixed_text(const ExactDecimal& v, int decimals) {
    std::string digits = v.digits;
    long e = v.exp10;
    // A zero has no digits, so padding is skipped here and the insert below builds it: two
    // decimals give "000", then 0.00.
    if (digits.empty()) e = -decimals;
    while (e > -decimals) {
        digits += '0';
        --e;
    }
    // v is already rounded to the places; e == -decimals here.
    const std::size_t places = static_cast<std::size_t>(decimals);
    // Makes sure one digit is left before the point: 5 with three places becomes "0005", then
    // 0.005.
    if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
    std::string out = v.negative && !v.is_zero() ? "-" : "";
    out += digits.substr(0, digits.size() - places);
    if (places) out += '.' + digits.substr(digits.size() - places);
    return out;
}

std::string short_text(const ExactDecimal& v) {
    if (v.is_zero()) return "0";
    std::string out = v.negative ? "-" : "";
    // p is the number of digits before the point and n - p the number after it. 1234567 has p = 7
    // and stays fixed, while 12345678 has p = 8 and becomes 1.2345678E+07.
    const long n = static_cast<long>(v.digits.size()), p = v.magnitude();
    if (p <= 7 && n - p <= 7) {
        // A p of 0 or less counts the zeros after the point: 12 x 10^-5 has p = -3 and gives
        // 0.00012.
        if (p <= 0) out += "0." + std::string(static_cast<std::size_t>(-p), '0') + v.digits;
        else if (p >= n) out += v.digits + std::string(static_cast<std::size_t>(p - n), '0');
        else
            out += v.digits.substr(0, static_cast<std::size_t>(p)) + '.' + v.digits.substr(static_cast<std::size_t>(p));
        return out;
    }
    out += v.digits.substr(0, 1);
    if (n > 1) out += '.' + v.digits.substr(1);
    const long e = p - 1;
    out += e < 0 ? "E-" : "E+";
    const std::string ed = std::to_string(e < 0 ? -e : e);
    // The exponent is padded to at least two digits.
    out += (ed.size() < 2 ? "0" : "") + ed;
    return out;
}

namespace {

using I128 = __int128;
using U128 = unsigned __int128;

// 10^38 is the largest power of ten that 128 bits hold, and it also fits the signed type, which
// small_numerator casts to.
constexpr std::array<U128, 39> powers = [] {
    std::array<U128, 39> p{};
    p[0] = 1;
    for (std::size_t k = 1; k < p.size(); ++k) p[k] = p[k - 1] * 10;
    return p;
}();

// There is no range check, so callers must keep k within 0 to 38.
constexpr U128 pow10(int k) { return powers[static_cast<std::size_t>(k)]; }

// Up to 18 significant digits and a small exponent: value = m x 10^e.
bool parse_small(std::string_view t, bool& negative, std::uint64_t& m, int& e) {
    negative = false, m = 0, e = 0;
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    bool any = false, point = false;
    int digits = 0;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            any = true;
            // Leading zeros do not use up the 18 digits, but those after the point still lower e:
            // 0.0012 gives m = 12 and e = -4.
            if (m == 0 && c == '0') {
                e -= point;
                continue;
            }
            if (++digits > 18) return false;
            m = m * 10 + static_cast<std::uint64_t>(c - '0');
            e -= point;
        } else {
            break;
        }
    }
    if (!any) return false;
    if (i < t.size()) {
        const char c = t[i++];
        if (c != 'e' && c != 'E' && c != 'd' && c != 'D') return false;
        bool neg = false;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
        // At most three exponent digits are taken, so x cannot overflow.
        if (i == t.size() || t.size() - i > 3) return false;
        int x = 0;
        for (; i < t.size(); ++i) {
            if (t[i] < '0' || t[i] > '9') return false;
            x = x * 10 + (t[i] - '0');
        }
        e += neg ? -x : x;
    }
    // These limits keep the powers of ten in small_numerator within the table.
    return e >= -18 && e <= 12;
}

// The numerator over 10^scale of (x + pre) x mul x 10^mul_exp10 + post x den,
// x = m x 10^e; false when it might not fit.
bool small_numerator(bool negative, std::uint64_t m, int e, const Conversion& c, I128& n, int& scale) {
    const int lift = e > 0 ? e : 0;  // m x 10^lift over 10^-min(e,0)
    scale = e < 0 ? -e : 0;
    I128 x = static_cast<I128>(m) * static_cast<I128>(pow10(lift));
    if (negative) x = -x;
    x += static_cast<I128>(c.pre) * static_cast<I128>(pow10(scale));
    // The bound is on the sum with pre, at the current scale, and is tested before the
    // multiplication by mul.
    if ((x < 0 ? -x : x) >= static_cast<I128>(pow10(24))) return false;
    n = x * static_cast<I128>(c.mul);  // below 10^24 x 2^64: fits
    // A negative mul_exp10 adds to the scale: 1.5 times 254 x 10^-1 has m = 15 and scale 1, giving
    // n = 3810 over 10^2, which is 38.10.
    scale -= c.mul_exp10;
    if (scale < 0) {
        if (scale < -6) return false;
        // A scale below zero is a remaining factor of ten, moved into n so that callers can use
        // scale as a table index.
        n *= static_cast<I128>(pow10(-scale));
        scale = 0;
    }
    if (scale > 30) return false;
    n += static_cast<I128>(c.post) * static_cast<I128>(c.den) * static_cast<I128>(pow10(scale));
    return true;
}

// round(a / d), ties to even; in 64 bits where both fit (a 128-bit
// division is a call, several times slower).
U128 rounded(U128 a, U128 d) {
    if ((a >> 64) == 0 && (d >> 64) == 0) {
        const auto x = static_cast<std::uint64_t>(a), y = static_cast<std::uint64_t>(d);
        const std::uint64_t q = x / y, r = x % y;
        // The remainder is doubled in 128 bits because it can exceed 2^63. Ties go to the even
        // quotient: 5 / 2 gives 2 and 7 / 2 gives 4.
        return 2 * static_cast<U128>(r) > y || (2 * static_cast<U128>(r) == y && (q & 1)) ? q + 1 : q;
    }
    // Doubling r stays in range because scaled_rounded, the caller, keeps the divisor within 37
    // digits.
    const U128 q = a / d, r = a % d;
    return 2 * r > d || (2 * r == d && (q & 1)) ? q + 1 : q;
}

// Zero counts as no digits, and values from 10^38 up count as 39.
int digit_count(U128 v) {
    int n = 0;
    while (n < static_cast<int>(powers.size()) && v >= powers[static_cast<std::size_t>(n)]) ++n;
    return n;
}

std::string digits_of(U128 v) {
    // std::to_string has no 128-bit form, so larger values are taken apart from the last digit and
    // reversed.
    if ((v >> 64) == 0) return std::to_string(static_cast<unsigned long long>(v));
    std::string s;
    do {
        s += static_cast<char>('0' + static_cast<int>(v % 10));
        v /= 10;
    } while (v);
    return {s.rbegin(), s.rend()};
}

// a x 10^shift / d, rounded, where it fits.
bool scaled_rounded(U128 a, int shift, U128 d, U128& q) {
    if (shift >= 0) {
        // The scaled dividend is held to 37 digits so that the multiplication cannot wrap.
        if (shift > 38 || digit_count(a) + shift > 37) return false;
        q = rounded(a * pow10(shift), d);
    } else {
        if (-shift > 18 || digit_count(d) - shift > 37) return false;
        // For a negative shift the divisor grows instead of the dividend being cut, so there is
        // still one rounding: 12345 with shift -2 is divided by 100 and gives 123.
        q = rounded(a, d * pow10(-shift));
    }
    return true;
}

// A figure as the screens write it, [-+]digits[.digits][E|D[-+]d[d]] with at
// most 18 digits, as m x 10^e with m below 2^62 and e in -18..0; false for
// anything else, which the general ways take.
bool parse_figure(std::string_view t, bool& negative, std::uint64_t& m, int& e) {
    const char* p = t.data();
    const char* const end = p + t.size();
    negative = false;
    if (p != end && (*p == '-' || *p == '+')) negative = *p++ == '-';
    m = 0;
    const char* const first = p;
    // Characters below '0' wrap to large unsigned numbers, so one comparison rejects everything
    // that is not a digit.
    for (unsigned d; p != end && (d = static_cast<unsigned char>(*p) - '0') < 10; ++p) m = m * 10 + d;
    long digits = p - first;
    e = 0;
    if (p != end && *p == '.') {
        const char* const fraction = ++p;
        for (unsigned d; p != end && (d = static_cast<unsigned char>(*p) - '0') < 10; ++p) m = m * 10 + d;
        // The cap only keeps the cast in range; a fraction that long is refused by the digit check
        // below.
        e = -static_cast<int>(std::min<long>(p - fraction, 19));
        digits += p - fraction;
    }
    // More than 18 digits may have wrapped m: the general ways take them.
    if (digits == 0 || digits > 18) return false;
    if (p != end) {
        if (*p != 'E' && *p != 'e' && *p != 'D' && *p != 'd') return false;
        ++p;
        bool neg = false;
        if (p != end && (*p == '+' || *p == '-')) neg = *p++ == '-';
        if (p == end || end - p > 2) return false;
        int x = 0;
        for (; p != end; ++p) {
            const auto d = static_cast<unsigned>(static_cast<unsigned char>(*p) - '0');
            if (d >= 10) return false;
            x = x * 10 + static_cast<int>(d);
        }
        e += neg ? -x : x;
    }
    // A positive exponent is folded into m, so callers see only scales of 0 or more: 1.5E+03
    // becomes m = 15, e = 2, then m = 1500, e = 0.
    if (e > 0) {
        if (e > 18 || __builtin_mul_overflow(m, powers_64[static_cast<std::size_t>(e)], &m)) return false;
        e = 0;
    }
    return e >= -18 && m < (std::uint64_t{1} << 62);
}

// The numerator of a conversion for x = (negative ? -m : m) / 10^scale:
// (x + pre) x mul x 10^mul_exp10 + post x den = +-n / 10^z; false where a
// step would leave 64 bits.
bool figure_numerator(bool negative, std::uint64_t m, int scale, const Conversion& c, bool& below, std::uint64_t& n,
                      int& z) {
    // For 72.5 with pre = -32, mul = 5 and den = 9, m = 725 and scale = 1; x becomes 725 - 320 =
    // 405 and n = 2025 with z = 1, so the result is 202.5 / 9 = 22.5.
    z = scale - c.mul_exp10;
    if (z < 0 || z > 18 || scale > 18) return false;
    std::int64_t x = negative ? -static_cast<std::int64_t>(m) : static_cast<std::int64_t>(m);  // m < 2^62
    std::int64_t t;
    // The overflow builtins compare with the exact mathematical result, so mixing the signed x
    // with the unsigned mul is correct.
    if (__builtin_mul_overflow(static_cast<std::int64_t>(c.pre), powers_64[static_cast<std::size_t>(scale)], &t) ||
        __builtin_add_overflow(x, t, &x) || __builtin_mul_overflow(x, c.mul, &t))
        return false;
    if (c.post != 0) {
        std::int64_t p;
        if (__builtin_mul_overflow(c.post, static_cast<std::int64_t>(c.den), &p) ||
            __builtin_mul_overflow(p, powers_64[static_cast<std::size_t>(z)], &p) || __builtin_add_overflow(t, p, &t))
            return false;
    }
    below = t < 0;
    // Negating as unsigned also covers the lowest 64-bit value.
    n = below ? -static_cast<std::uint64_t>(t) : static_cast<std::uint64_t>(t);
    return true;
}

// round(n x 10^k / den), ties to even, in one 64-bit division; false where
// an operand would not fit.
bool rounded_64(std::uint64_t n, int k, std::uint64_t den, std::uint64_t& q) {
    if (k > 18 || k < -18) return false;
    std::uint64_t a = n, b = den;
    // A negative k scales the divisor, which avoids a first division that would lose digits.
    if (k >= 0 ? __builtin_mul_overflow(n, powers_64[static_cast<std::size_t>(k)], &a)
               : __builtin_mul_overflow(den, powers_64[static_cast<std::size_t>(-k)], &b))
        return false;
    q = a / b;
    const std::uint64_t r = a % b;
    // Comparing r with b - r tests for one half without doubling r, which could overflow.
    if (r > b - r || (r == b - r && (q & 1))) ++q;
    return true;
}

// A point put before digits[at], the digits from there moved up one; the
// text's new end. The out buffers have room for fixed_text_max bytes, so
// up to eight digits move in one fixed-size copy.
char* put_point(char* digits, int count, int at) {
    char* point = digits + at;
    const int moved = count - at;
    if (moved <= 8) {
        // The copy goes through tail because source and destination overlap. It always touches
        // nine bytes from point on, even to move one digit, so that much room must exist there.
        char tail[8];
        std::memcpy(tail, point, 8);
        std::memcpy(point + 1, tail, 8);
    } else {
        std::memmove(point + 1, point, static_cast<std::size_t>(moved));
    }
    *point = '.';
    return digits + count + 1;
}

}  // namespace

// Nothing is written to out until every step that can refuse has passed, so after nullptr the
// buffer is unchanged.
char* put_fixed_text(std::string_view t, const Conversion& c, int decimals, char* out) {
    bool negative, below;
    std::uint64_t m, n, q;
    int e, z;
    if (!parse_figure(t, negative, m, e) || !figure_numerator(negative, m, -e, c, below, n, z)) return nullptr;
    if (!rounded_64(n, decimals - z, c.den, q)) return nullptr;
    // A rounded zero has no sign.
    if (below && q != 0) *out++ = '-';
    // Asking for decimals + 1 digits leaves one before the point: q = 5 at two places goes from
    // 005 to 0.05.
    const int count = put_decimal_digits(q, decimals + 1, out);
    if (decimals == 0) return out + count;
    return put_point(out, count, count - decimals);
}

// Finds the quotient's digit count before dividing, so a single division is enough. With n = 2025,
// z = 1, den = 9 and three digits, k is 3 and s is 1, so q = 225 and the text is 22.5.
char* put_significant_text(std::string_view t, const Conversion& c, int significant, char* out) {
    bool negative, below;
    std::uint64_t m, n, q = 0;
    int e, z;
    if (significant < 1 || significant > 18 || !parse_figure(t, negative, m, e) ||
        !figure_numerator(negative, m, -e, c, below, n, z))
        return nullptr;
    // Zero has no leading digit to count from, so it is answered here.
    if (n == 0) {
        *out++ = '0';
        return out;
    }
    // value = n x 10^-z / den; q = round(value x 10^s) with `significant`
    // digits. n / den lies in [10^(k-1), 10^k): k is the digit counts'
    // difference, or one more where n's leading digits reach den's.
    const int dn = decimal_digit_count(n), dd = decimal_digit_count(c.den);
    std::uint64_t scaled;
    // An overflow still decides the comparison: a scaled den too big for 64 bits exceeds n, and a
    // scaled n too big exceeds den.
    const bool reaches =
        dn >= dd ? !__builtin_mul_overflow(c.den, powers_64[static_cast<std::size_t>(dn - dd)], &scaled) && n >= scaled
                 : __builtin_mul_overflow(n, powers_64[static_cast<std::size_t>(dd - dn)], &scaled) || scaled >= c.den;
    const int k = dn - dd + (reaches ? 1 : 0);
    int s = significant - k + z;
    const std::uint64_t lowest = powers_64[static_cast<std::size_t>(significant - 1)];
    const std::uint64_t above = powers_64[static_cast<std::size_t>(significant)];
    // A q outside this range does not have the digit count asked for and is refused. The lower
    // bound also keeps q above zero, without which the loop that strips zeros would not end.
    if (!rounded_64(n, s - z, c.den, q) || q < lowest || q > above) return nullptr;
    if (q == above) q /= 10, --s;  // rounded up to the next power of ten
    // q x 10^-s, its trailing zeros dropped, in the screens' form.
    long exp10 = -s;
    while (q % 100 == 0) q /= 100, exp10 += 2;
    if (q % 10 == 0) q /= 10, ++exp10;
    if (below) *out++ = '-';
    const int count = decimal_digit_count(q);
    const long point = count + exp10;  // the power of ten just above the leading digit
    // This must stay the same test as in short_text, or the two ways would write one value in
    // different forms.
    if (point <= 7 && count - point <= 7) {
        if (point <= 0) {
            *out++ = '0';
            *out++ = '.';
            for (long i = 0; i < -point; ++i) *out++ = '0';
            return out + put_decimal_digits(q, 1, out);
        }
        put_decimal_digits(q, 1, out);
        // The digits end before the point, so zeros fill the gap: 12 with point = 4 gives 1200.
        if (point >= count) {
            out += count;
            for (long i = count; i < point; ++i) *out++ = '0';
            return out;
        }
        return put_point(out, count, static_cast<int>(point));
    }
    char d[24];
    // The digits go to a side buffer first because the point has to follow the first one.
    put_decimal_digits(q, 1, d);
    *out++ = d[0];
    if (count > 1) {
        *out++ = '.';
        for (int i = 1; i < count; ++i) *out++ = d[i];
    }
    long x = point - 1;
    *out++ = 'E';
    *out++ = x < 0 ? '-' : '+';
    if (x < 0) x = -x;
    char xd[24];
    const int xn = put_decimal_digits(static_cast<std::uint64_t>(x), 2, xd);
    for (int i = 0; i < xn; ++i) *out++ = xd[i];
    return out;
}

// Guesses the scale from the digit counts and corrects it from the quotient actually got. With a =
// 95, d = 10 and three digits, s starts at 3 and q = 9500 is one digit too long, so s = 2 gives
// 950, that is 9.5.
std::optional<std::string> fast_significant_text(std::string_view text, const Conversion& c, int significant) {
    bool negative;
    std::uint64_t m;
    int e, scale;
    I128 n;
    if (!parse_small(text, negative, m, e) || !small_numerator(negative, m, e, c, n, scale)) return std::nullopt;
    if (n == 0) return std::string("0");
    // The magnitude is rounded and the sign kept apart, so negative figures round as positive ones
    // do.
    const U128 a = static_cast<U128>(n < 0 ? -n : n), d = static_cast<U128>(c.den) * pow10(scale);
    // q = round(a x 10^s / d) with significant digits; the first guess is at most one off.
    int s = significant - (digit_count(a) - digit_count(d));
    U128 q;
    for (int tries = 0;; ++tries) {
        // Gives up after three attempts or when the scaled operands pass the 37-digit limit.
        if (tries == 3 || !scaled_rounded(a, s, d, q)) return std::nullopt;
        const int k = digit_count(q);
        if (k == significant) break;
        if (k == significant + 1 && q == pow10(significant)) {  // rounded up to the next power of ten
            q /= 10, --s;
            break;
        }
        s += significant - k;
    }
    // short_text lays out this result too, but it needs normalised digits, so the trailing zeros
    // of q go first.
    ExactDecimal v{n < 0, digits_of(q), -s};
    normalise(v);
    return short_text(v);
}

// The number of places is the scaling power itself, so unlike the significant form no digit count
// has to be found.
std::optional<std::string> fast_fixed_text(std::string_view text, const Conversion& c, int decimals) {
    bool negative;
    std::uint64_t m;
    int e, scale;
    I128 n;
    if (!parse_small(text, negative, m, e) || !small_numerator(negative, m, e, c, n, scale)) return std::nullopt;
    const U128 a = static_cast<U128>(n < 0 ? -n : n), d = static_cast<U128>(c.den) * pow10(scale);
    U128 q;
    if (!scaled_rounded(a, decimals, d, q)) return std::nullopt;
    std::string digits = digits_of(q);
    const std::size_t places = static_cast<std::size_t>(decimals);
    if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
    // The sign depends on the rounded q, so -0.04 to one place is 0.0; the layout below follows
    // fixed_text.
    std::string out = n < 0 && q != 0 ? "-" : "";
    out += digits.substr(0, digits.size() - places);
    if (places) out += '.' + digits.substr(digits.size() - places);
    return out;
}

}  // namespace batch
