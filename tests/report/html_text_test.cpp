// Numbers too large for the charts' fast path are written as printf's %.*f
// writes them, digit for digit, without printf.
#include "report/html_text.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace {

// What the numbers were written as before: %.*f of the value rounded to
// `decimals` places.
std::string printf_fixed(double v, int decimals) {
    const double scale = std::pow(10.0, decimals);
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, std::round(v * scale) / scale);
    return buf;
}

std::string fixed(double v, int decimals) {
    std::string out;
    report::append_fixed(v, decimals, out);
    return out;
}

TEST(AppendFixed, LargeNumbersAsPrintfWritesThem) {
    // The fast path's edge, exact ties, a carry through nines, the largest
    // doubles, and a scaling that overflows to infinity.
    for (const double v : {1e15, -1e15, 999999999999999.5, 1e9 + 0.0625, 123456789.0009765625, 9.999999999999999e22,
                           0x1p53 + 2, 4503599627370495.5, DBL_MAX, -DBL_MAX, 1e306, -1.7e308, 1e300})
        for (int d = 0; d <= 6; ++d) EXPECT_EQ(fixed(v, d), printf_fixed(v, d)) << v << " with " << d;
    std::mt19937_64 gen(7);
    std::uniform_real_distribution<double> exponent(9, 308);
    std::uniform_real_distribution<double> unit(1, 10);
    for (int i = 0; i < 20000; ++i) {
        const double v = (i % 2 ? -1 : 1) * unit(gen) * std::pow(10.0, std::floor(exponent(gen)));
        const int d = i % 7;
        if (std::fabs(v) * std::pow(10.0, d) < 1e15) continue;
        ASSERT_EQ(fixed(v, d), printf_fixed(v, d)) << v << " with " << d;
    }
}

}  // namespace
