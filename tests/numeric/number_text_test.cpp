// Number text: the worked table, whole numbers, and a property check against a
// plain decimal-string reference.
#include "numeric/number_text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

using namespace numeric;

namespace {

Single S(float f) { return Single::from_float(f); }
Single bits(std::uint32_t b) { return Single::from_bits(b); }

// ---- Reference ------------------------------------------------------------
// Writes the whole exact value out as a decimal string and then follows the
// rounding and layout rules step by step on that string.

// Decimal digits of the whole number m * factor^count, least significant first.
// Multiplies in chunks of factor^chunk so that a carry stays within 64 bits.
std::vector<std::uint8_t> digit_values(std::uint64_t m, unsigned factor, int count) {
    std::vector<std::uint8_t> d;
    for (; m != 0; m /= 10) d.push_back(static_cast<std::uint8_t>(m % 10));
    const int chunk = factor == 5 ? 13 : 30;
    while (count > 0) {
        const int c = count < chunk ? count : chunk;
        std::uint64_t mul = 1;
        for (int i = 0; i < c; ++i) mul *= factor;
        std::uint64_t carry = 0;
        for (auto& digit : d) {
            const std::uint64_t v = digit * mul + carry;
            digit = static_cast<std::uint8_t>(v % 10);
            carry = v / 10;
        }
        for (; carry != 0; carry /= 10) d.push_back(static_cast<std::uint8_t>(carry % 10));
        count -= c;
    }
    return d;
}

// The same as a string of '0'..'9', most significant first.
std::string digits_of(std::uint64_t m, unsigned factor, int count) {
    const auto d = digit_values(m, factor, count);
    std::string s;
    for (auto it = d.rbegin(); it != d.rend(); ++it) s += static_cast<char>('0' + *it);
    return s;
}

// Adds one to the last digit of s (a string of '0'..'9'); a carry out of the
// first digit gives "1" and raises the point position.
void round_up(std::string& s, int& point) {
    for (std::size_t i = s.size(); i-- > 0;) {
        if (s[i] != '9') {
            ++s[i];
            return;
        }
        s[i] = '0';
    }
    s = "1";
    ++point;
}

void round_to(std::string& s, int& point, std::size_t keep) {
    if (s.size() <= keep) return;
    const bool up = s[keep] >= '5';
    s.resize(keep);
    if (up) round_up(s, point);
}

// The exact expansion of a finite nonzero |f| = 0.digits * 10^point.
struct Expansion {
    std::string digits;
    int point;
};

Expansion exact_expansion(float f) {
    int ex = 0;
    const float fr = std::frexp(std::fabs(f), &ex);                 // f = fr * 2^ex
    const auto m = static_cast<std::uint64_t>(std::ldexp(fr, 24));  // exact: 24 bits
    const int e = ex - 24;
    // |f| = I / 10^s with I a whole number written out in full.
    const int s = e < 0 ? -e : 0;
    Expansion x{e < 0 ? digits_of(m, 5, -e) : digits_of(m, 2, e), 0};
    const std::size_t first = x.digits.find_first_not_of('0');
    x.digits.erase(0, first);
    x.point = static_cast<int>(x.digits.size()) - s;
    return x;
}

// Significant digits only, trailing zeros dropped.
std::string exact_digits(float f) {
    std::string d = exact_expansion(f).digits;
    d.erase(d.find_last_not_of('0') + 1);
    return d;
}

Expansion reference_sixteen(float f) {
    Expansion x = exact_expansion(f);
    round_to(x.digits, x.point, 16);
    x.digits.resize(16, '0');
    return x;
}

// The text from the sixteen digits: seven rounded on the eighth, then layout.
std::string reference_text(bool negative, Expansion sixteen) {
    auto& [all, point] = sixteen;
    round_to(all, point, 7);
    while (all.size() > 1 && all.back() == '0') all.pop_back();

    const int n = static_cast<int>(all.size());
    std::string body;
    if (point <= 7 && n - point <= 7) {
        if (point >= n) body = all + std::string(point - n, '0');
        else if (point >= 1) body = all.substr(0, point) + "." + all.substr(point);
        else body = "." + std::string(-point, '0') + all;
    } else {
        const int e10 = point - 1;
        body = all.substr(0, 1) + (n > 1 ? "." + all.substr(1) : "") + "E" + (e10 < 0 ? "-" : "+");
        const int a = std::abs(e10);
        body += std::string(1, static_cast<char>('0' + a / 10)) + static_cast<char>('0' + a % 10);
    }
    return (negative ? "-" : " ") + body;
}

constexpr int random_count = 1'000'000;  // a few seconds even under the sanitizers

// ---- Tests ----------------------------------------------------------------

struct Row {
    Single value;
    const char* text;
};

TEST(NumberText, WorkedValues) {
    const Row rows[] = {
        {S(72), " 72"},
        {S(2), " 2"},
        {S(-5), "-5"},
        {S(-40), "-40"},
        {S(0), " 0"},
        {S(-0.0f), " 0"},
        {S(12.5f), " 12.5"},
        {S(0.1f), " .1"},
        {S(-0.5f), "-.5"},
        {S(0.05f), " .05"},
        {S(3.414f), " 3.414"},
        {S(2.5999999f), " 2.6"},
        {S(2.0f / 3.0f), " .6666667"},
        {S(100.0f / 7.0f), " 14.28571"},
        {S(1200), " 1200"},
        {S(12000), " 12000"},
        {S(32767), " 32767"},
        {S(-32768), "-32768"},
        {S(123456.75f), " 123456.8"},
        {S(1234567), " 1234567"},
        {S(1234567.5f), " 1234568"},
        {S(9999999), " 9999999"},
        {S(10000000), " 1E+07"},
        {S(-10000000), "-1E+07"},
        {S(12345678), " 1.234568E+07"},
        {S(16777216), " 1.677722E+07"},
        {S(123456789), " 1.234568E+08"},
        {S(0.0012345f), " .0012345"},
        {S(0.0000001f), " .0000001"},
        {S(0.00000012f), " 1.2E-07"},
        {S(0.012345678f), " 1.234568E-02"},
        {S(0.00000001f), " 1E-08"},
        {bits(0x7F7FFFFF), " 3.402823E+38"},
        {bits(0x00000001), " 1.401298E-45"},
        // An exact tie at the eighth digit goes up: 12345675 and 2^-11 = .00048828125.
        {S(12345675), " 1.234568E+07"},
        {S(0.00048828125f), " 4.882813E-04"},
        {S(-0.00048828125f), "-4.882813E-04"},
        // The Singles that come nearest to a half at the eighth digit from below
        // (4 then seven 9s, e.g. 2.6912854999999960823E-32) stay down.
        {bits(0x0B0BBD52), " 2.691285E-32"},
        {bits(0x10273026), " 3.297203E-29"},
        {bits(0x614DE861), " 2.373954E+20"},
        {bits(0x6D54D7E7), " 4.116989E+27"},
        {bits(0x7B1A39BA), " 8.007845E+35"},
    };
    for (const Row& r : rows) EXPECT_EQ(number_text(r.value), r.text) << "bits " << std::hex << r.value.bits();
    EXPECT_EQ(number_text(std::int16_t{-32768}), "-32768");
    EXPECT_EQ(number_text(std::int16_t{32767}), " 32767");
}

TEST(NumberText, WholeNumberMatchesSingleOfSameValue) {
    for (int i = -32768; i <= 32767; ++i) {
        const auto w = static_cast<std::int16_t>(i);
        const std::string t = number_text(w);
        ASSERT_EQ(t, number_text(S(static_cast<float>(i)))) << i;
        std::string want(1, i < 0 ? '-' : ' ');
        want += std::to_string(std::abs(i));
        ASSERT_EQ(t, want) << i;
    }
}

void expect_matches_reference(std::uint32_t b) {
    const Single v = bits(b);
    const float f = v.to_float();
    if (f == 0) {
        ASSERT_EQ(number_text(v), " 0");
        return;
    }
    const Expansion want = reference_sixteen(f);
    ASSERT_EQ(number_text(v), reference_text(f < 0, want)) << "bits 0x" << std::hex << b;
    const SixteenDigits got = sixteen_digits(v);
    ASSERT_EQ(std::to_string(got.digits), want.digits) << "bits 0x" << std::hex << b;
    ASSERT_EQ(got.point, want.point) << "bits 0x" << std::hex << b;
}

TEST(NumberText, RandomFiniteBitPatternsMatchReference) {
    std::mt19937 rng(20240611);
    for (int i = 0; i < random_count; ++i) {
        std::uint32_t b = rng();
        if ((b & 0x7F800000u) == 0x7F800000u) continue;  // not finite
        ASSERT_NO_FATAL_FAILURE(expect_matches_reference(b));
    }
}

TEST(NumberText, SubnormalsAndBinaryBoundariesMatchReference) {
    std::mt19937 rng(7);
    for (int i = 0; i < 20'000; ++i) ASSERT_NO_FATAL_FAILURE(expect_matches_reference(rng() & 0x807FFFFFu));
    // Each end of every binade: the point position is estimated from the
    // binary exponent, and these are where the estimate changes.
    for (std::uint32_t ex = 0; ex < 255; ++ex)
        for (std::uint32_t frac : {0u, 1u, 2u, 0x400000u, 0x7FFFFEu, 0x7FFFFFu})
            ASSERT_NO_FATAL_FAILURE(expect_matches_reference(ex << 23 | frac));
}

// Whole values below 10^7 take a shorter road than the rest; around its
// edges (each binade up to 2^24, the last values below 10^7, a half beside
// each whole number) both roads must give the reference text.
TEST(NumberText, WholeValuesAndTheirNeighboursMatchReference) {
    std::vector<float> values;
    for (int e = 0; e <= 24; ++e) {
        const float p = std::ldexp(1.0f, e);
        for (float v : {p, p - 1, p + 1, p + 2}) values.push_back(v);
    }
    for (float v = 9'999'990; v <= 10'000'010; ++v) values.push_back(v);
    std::mt19937 rng(24);
    for (int i = 0; i < 20'000; ++i) values.push_back(static_cast<float>(rng() % 12'000'000));
    for (const float v : values)
        for (const float x : {v, -v, v + 0.5f, v - 0.25f}) {
            if (x == 0) continue;
            ASSERT_NO_FATAL_FAILURE(expect_matches_reference(Single::from_float(x).bits()));
        }
}

TEST(NumberText, NearPowersOfTenMatchReference) {
    for (int k = -45; k <= 38; ++k) {
        const std::string lit = "1e" + std::to_string(k);
        const float p = std::strtof(lit.c_str(), nullptr);
        const std::uint32_t b = Single::from_float(p).bits();
        for (int d = -8; d <= 8; ++d) {
            const auto nb = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) + d);
            if (nb == 0 || (nb & 0x7F800000u) == 0x7F800000u || nb >> 31) continue;
            ASSERT_NO_FATAL_FAILURE(expect_matches_reference(nb));
            ASSERT_NO_FATAL_FAILURE(expect_matches_reference(nb | 0x80000000u));
        }
    }
}

// Values whose exact expansion has exactly `count` significant digits ending in
// 5, so that the digit after the kept ones is an exact tie: q * 2^-u with
// q * 5^u of that many digits, q odd (ending in 5 itself when u is 0).
std::vector<float> exact_ties(int count, int per_scale) {
    std::vector<float> out;
    std::mt19937 rng(static_cast<unsigned>(count));
    std::uint64_t lo10 = 1;
    for (int i = 1; i < count; ++i) lo10 *= 10;
    std::uint64_t p5 = 1;
    for (int u = 0; p5 < lo10 * 10; ++u, p5 *= 5) {
        const std::uint64_t lo = (lo10 + p5 - 1) / p5;
        const std::uint64_t hi = std::min<std::uint64_t>((lo10 * 10 - 1) / p5, (1u << 24) - 1);
        if (lo > hi) continue;
        for (int t = 0; t < per_scale; ++t) {
            std::uint64_t q = lo + rng() % (hi - lo + 1);
            if (u == 0) q = q / 10 * 10 + 5;
            else if (q % 2 == 0) ++q;
            if (q < lo || q > hi) continue;
            out.push_back(std::ldexp(static_cast<float>(q), -u));
        }
    }
    return out;
}

// A tie at the eighth digit goes up.
TEST(NumberText, ExactTiesAtDigitEightRoundUp) {
    const auto ties = exact_ties(8, 300);
    ASSERT_GT(ties.size(), 1000u);
    for (float f : ties) {
        const std::string digits = exact_digits(f);
        ASSERT_EQ(digits.size(), 8u);
        ASSERT_EQ(digits.back(), '5');
        ASSERT_NO_FATAL_FAILURE(expect_matches_reference(Single::from_float(f).bits()));
        // The seven digits shown are the first seven plus one.
        std::string shown;
        for (char c : number_text(Single::from_float(f))) {
            if (c == 'E') break;
            if (c >= '0' && c <= '9') shown += c;
        }
        std::string expect = std::to_string((std::stoull(digits) + 5) / 10);
        for (std::string* x : {&shown, &expect}) {
            x->erase(x->find_last_not_of('0') + 1);
            x->erase(0, x->find_first_not_of('0'));
        }
        ASSERT_EQ(shown, expect) << f;
    }
}

// A tie at the seventeenth digit goes up in the sixteen digits. Checked on those
// digits: among all Singles none has 4 followed by eight 9s from the eighth
// digit on, the one pattern through which digit 17 could reach the text.
TEST(NumberText, ExactTiesAtDigitSeventeenRoundUp) {
    const auto ties = exact_ties(17, 300);
    ASSERT_GT(ties.size(), 1000u);
    for (float f : ties) {
        const std::string digits = exact_digits(f);
        ASSERT_EQ(digits.size(), 17u);
        ASSERT_EQ(digits.back(), '5');
        ASSERT_NO_FATAL_FAILURE(expect_matches_reference(Single::from_float(f).bits()));
        EXPECT_EQ(sixteen_digits(Single::from_float(f)).digits, (std::stoull(digits) + 5) / 10) << f;
    }
}

}  // namespace
