// SI in and out: an SI field becomes the entry a person would type in the
// screens' units (exact conversion, seven significant digits, ties to even),
// and a figure becomes SI at its stated decimals. Checked against exact
// cases, ties, and exact rationals (GMP) on random values.
#include "batch/si_units.hpp"

#include <gmp.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "batch/output_row.hpp"
#include "batch/si_entry.hpp"

using namespace batch;

namespace {

TEST(SiEntry, ExactCasesAndTies) {
    struct Case {
        SiInput unit;
        const char* field;
        const char* entry;
    } const cases[] = {
        {SiInput::celsius, "35", "95"},
        {SiInput::celsius, "25", "77"},
        {SiInput::celsius, "-40", "-40"},
        {SiInput::celsius, "0", "32"},
        {SiInput::celsius, "-17.7777777777", "1.4E-10"},  // 32 - 31.99999999986
        {SiInput::celsius, "26.6666667", "80"},
        {SiInput::celsius, "+1e1", "50"},
        {SiInput::celsius, "12.345675", "54.22222"},  // 54.222215: the tie goes to the even 2
        {SiInput::celsius, "12.345625", "54.22212"},  // 54.222125: and stays at the even 2
        {SiInput::millimetres, "25.4", "1"},
        {SiInput::millimetres, "914.4", "36"},
        {SiInput::millimetres, "1", "3.937008E-02"},       // the screens' own exponent form
        {SiInput::millimetres, "25.4000127", "1"},         // 1.0000005: a tie, down to the even 0
        {SiInput::millimetres, "25.4000381", "1.000002"},  // 1.0000015: a tie, up to the even 2
        {SiInput::millimetres, "254000000", "1E+07"},
        {SiInput::millimetres, "2540000254", "1E+08"},
        {SiInput::millimetres, ".254", "0.01"},
        {SiInput::millimetres, "1e-70", "0"},
        {SiInput::millimetres, "1E99999", "1E+60"},  // the screens refuse it as too large
        {SiInput::millimetres, "", ""},
    };
    for (const Case& k : cases) {
        const auto t = si_entry_text(k.unit, k.field);
        ASSERT_TRUE(t) << k.field;
        EXPECT_EQ(*t, k.entry) << k.field;
    }
    for (const char* bad : {"12abc", "1.2.3", "&H10", "1e", "-", ".", "1,5", "5%"})
        EXPECT_FALSE(si_entry_text(SiInput::millimetres, bad)) << bad;
}

// An exact decimal text as a rational.
void set_decimal(mpq_t q, const std::string& text) {
    std::string digits;
    long exp10 = 0;
    bool point = false;
    std::size_t i = 0;
    for (; i < text.size() && text[i] != 'E' && text[i] != 'e'; ++i) {
        if (text[i] == '.') point = true;
        else if (text[i] == '-' || text[i] == '+') digits += text[i] == '-' ? "-" : "";
        else digits += text[i], exp10 -= point;
    }
    if (i < text.size()) exp10 += std::stol(text.substr(i + 1));
    mpz_t num, p;
    mpz_inits(num, p, nullptr);
    mpz_set_str(num, digits.c_str(), 10);
    mpz_ui_pow_ui(p, 10, static_cast<unsigned long>(exp10 < 0 ? -exp10 : exp10));
    mpq_set_z(q, num);
    mpq_t f;
    mpq_init(f);
    mpq_set_z(f, p);
    if (exp10 < 0) mpq_div(q, q, f);
    else mpq_mul(q, q, f);
    mpq_clear(f);
    mpz_clears(num, p, nullptr);
}

// The field converted exactly with GMP and rounded to seven significant
// digits, ties to even, against the entry text.
bool agrees(const std::string& field, bool celsius, const std::string& entry) {
    mpq_t v, k, scaled, e;
    mpq_inits(v, k, scaled, e, nullptr);
    set_decimal(v, field);
    if (celsius) {
        mpq_set_ui(k, 9, 5);
        mpq_mul(v, v, k);
        mpq_set_ui(k, 32, 1);
        mpq_add(v, v, k);
    } else {
        mpq_set_ui(k, 10, 254);
        mpq_canonicalize(k);
        mpq_mul(v, v, k);
    }
    // |v| x 10^s in [10^6, 10^7).
    mpq_abs(scaled, v);
    long s = 0;
    mpq_t lo, hi, ten;
    mpq_inits(lo, hi, ten, nullptr);
    mpq_set_ui(lo, 1000000, 1);
    mpq_set_ui(hi, 10000000, 1);
    mpq_set_ui(ten, 10, 1);
    while (mpq_sgn(scaled) != 0 && mpq_cmp(scaled, lo) < 0) mpq_mul(scaled, scaled, ten), ++s;
    while (mpq_cmp(scaled, hi) >= 0) mpq_div(scaled, scaled, ten), --s;
    mpz_t q, r2;
    mpz_inits(q, r2, nullptr);
    mpz_fdiv_q(q, mpq_numref(scaled), mpq_denref(scaled));
    // 2 x (scaled - q) against 1.
    mpz_fdiv_r(r2, mpq_numref(scaled), mpq_denref(scaled));
    mpz_mul_ui(r2, r2, 2);
    const int half = mpz_cmp(r2, mpq_denref(scaled));
    if (half > 0 || (half == 0 && mpz_odd_p(q))) mpz_add_ui(q, q, 1);
    mpq_set_z(e, q);
    mpz_t p;
    mpz_init(p);
    mpz_ui_pow_ui(p, 10, static_cast<unsigned long>(s < 0 ? -s : s));
    mpq_set_z(k, p);
    if (s > 0) mpq_div(e, e, k);
    else mpq_mul(e, e, k);
    if (mpq_sgn(v) < 0) mpq_neg(e, e);
    set_decimal(k, entry);
    const bool same = mpq_equal(e, k);
    mpz_clears(q, r2, p, nullptr);
    mpq_clears(v, k, scaled, e, lo, hi, ten, nullptr);
    return same;
}

TEST(SiEntry, RandomValuesAgreeWithExactRationals) {
    std::mt19937 rng(1729);
    for (int i = 0; i < 20000; ++i) {
        const bool celsius = i % 2;
        const long whole = std::uniform_int_distribution<long>(celsius ? -60 : 1, celsius ? 200 : 5000)(rng);
        const int places = std::uniform_int_distribution<int>(0, 7)(rng);
        std::string text = std::to_string(whole);
        if (places) {
            text += '.';
            for (int p = 0; p < places; ++p) text += static_cast<char>('0' + rng() % 10);
        }
        const auto ours = si_entry_text(celsius ? SiInput::celsius : SiInput::millimetres, text);
        ASSERT_TRUE(ours) << text;
        // The same value with more digits than 128-bit arithmetic takes.
        const auto wide = si_entry_text(celsius ? SiInput::celsius : SiInput::millimetres,
                                        text + (places ? "" : ".") + "0000000000000000000000");
        EXPECT_EQ(wide, ours) << text;
        if (*ours == "0") continue;
        EXPECT_TRUE(agrees(text, celsius, *ours)) << text << " gave " << *ours;
    }
}

TEST(SiFigure, StatedDecimalsFromTheScreensText) {
    struct Case {
        Quantity q;
        const char* figure;
        const char* si;
    } const cases[] = {
        {Quantity::length, "36", "914.4"},
        {Quantity::length, "3.937008E-02", "1.0"},
        {Quantity::length, ".5", "12.7"},
        {Quantity::area, "22", "2.044"},
        {Quantity::area, "0", "0.000"},
        {Quantity::area, "-3", "-0.279"},
        {Quantity::temperature, "95", "35.0"},
        {Quantity::temperature, "186", "85.6"},
        {Quantity::temperature, "-40", "-40.0"},
        {Quantity::temperature, "32.09", "0.0"},  // 0.05: the tie goes to the even 0
        {Quantity::temperature, "32.27", "0.2"},  // 0.15: and up to the even 2
        {Quantity::temperature, "31.91", "0.0"},  // -0.05: a zero has no sign
        {Quantity::air_flow, "133", "226.0"},
        {Quantity::btu_per_hour, "2037", "597"},
        {Quantity::btu_per_hour, "1.234568E+07", "3618162"},
        {Quantity::watts, "500", "500"},
        {Quantity::none, "QX-5303-LC", "QX-5303-LC"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(si_figure(k.q, k.figure), k.si) << k.figure;
        // And the general way, which more digits than 128-bit arithmetic takes lead to.
        const std::string f = k.figure;
        const auto e = f.find('E');
        const std::string wide = e == std::string::npos
                                     ? f + (f.find('.') == std::string::npos ? "." : "") + "000000000000000000000"
                                     : f.substr(0, e) + "000000000000000000000" + f.substr(e);
        if (k.q != Quantity::none && k.q != Quantity::watts) {
            EXPECT_EQ(si_figure(k.q, wide), k.si) << wide;
        }
    }
}

// Every figure text the screens can show, converted the short way and the
// general way (which the same value with more digits than 128-bit
// arithmetic takes leads to), for each quantity.
TEST(SiFigure, ScreensTextsAgreeWithTheGeneralWay) {
    std::mt19937 rng(2401);
    const Quantity quantities[] = {Quantity::length, Quantity::area, Quantity::temperature, Quantity::air_flow,
                                   Quantity::btu_per_hour};
    for (int i = 0; i < 20000; ++i) {
        // Ordinary figures mostly, any finite Single now and then.
        float v;
        if (i % 4 == 0) {
            do v = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
            while (!std::isfinite(v));
        } else {
            v = static_cast<float>(static_cast<int>(rng() % 400000) - 100000) / static_cast<float>(1 << (rng() % 12));
        }
        const std::string figure = batch::figure_text(numeric::Single::from_float(v));
        const auto e = figure.find('E');
        const std::string mantissa = figure.substr(0, e);
        const std::string wide = mantissa + (mantissa.find('.') == std::string::npos ? "." : "") +
                                 "000000000000000000000" + (e == std::string::npos ? "" : figure.substr(e));
        for (const Quantity q : quantities) ASSERT_EQ(si_figure(q, figure), si_figure(q, wide)) << figure;
    }
}

}  // namespace
