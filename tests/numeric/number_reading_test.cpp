#include "numeric/number_reading.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

namespace numeric {
namespace {

std::uint32_t bits_of(float f) { return std::bit_cast<std::uint32_t>(f); }

struct NumberCase {
    std::string line;
    Refusal refusal;
    std::uint32_t bits;  // of the delivered Single; 0 when refused
};

NumberCase ok(std::string line, float v) { return {std::move(line), Refusal::none, bits_of(v)}; }
NumberCase ok_bits(std::string line, std::uint32_t b) { return {std::move(line), Refusal::none, b}; }
NumberCase no(std::string line, Refusal r) { return {std::move(line), r, 0}; }

const NumberCase number_cases[] = {
    // Plain decimals, signs, blanks anywhere inside and around.
    ok("72", 72),
    ok("7 2", 72),
    ok("+72", 72),
    ok("-5", -5),
    ok(" 72 ", 72),
    ok("- 5", -5),
    ok("1 . 5", 1.5f),
    ok("\t1\r\n2\n", 12),
    ok("36.5", 36.5f),
    ok(".5", 0.5f),
    ok("5.", 5),
    ok("000072", 72),
    ok("0.05", 0.05f),
    // The Single nearest 0.1 is 0.100000001490116119384765625.
    ok_bits("0.1", 0x3DCCCCCD),
    ok_bits("-0.1", 0xBDCCCCCD),
    // Exponents: E or D either case, blanks inside, missing digits mean 0.
    ok("1e2", 100),
    ok("1D2", 100),
    ok("1d2", 100),
    ok("1E+2", 100),
    ok("1e-2", 0.01f),
    ok("1 E - 2", 0.01f),
    ok("1e 0 2", 100),
    ok("5E", 5),
    ok("5E+", 5),
    ok("5D-", 5),
    ok("2.5e1", 25),
    ok(".25E2", 25),
    // Nothing to read is 0, always +0.
    ok_bits("", 0),
    ok_bits("   ", 0),
    ok_bits("-", 0),
    ok_bits("+", 0),
    ok_bits(".", 0),
    ok_bits("E", 0),
    ok_bits("E5", 0),
    ok_bits("-0", 0),
    ok_bits("-0.0e7", 0),
    ok_bits("-.", 0),
    // Below the Single range: zero or subnormal without a message.
    ok_bits("1e-50", 0),
    ok_bits("-1e-50", 0),
    ok_bits("1e-46", 0),
    ok_bits("1e-45", 0x00000001),
    ok_bits("1.1754942e-38", 0x007FFFFF),
    ok_bits("1e-99999999999999999999", 0),
    ok_bits("0e99999999999999999999", 0),
    // Top of the range. The double nearest ...366e38 is the halfway point
    // between the largest Single and 2^128, and the tie goes to 2^128.
    ok_bits("3.4028235e38", 0x7F7FFFFF),
    ok_bits("3.4028235677973364e38", 0x7F7FFFFF),
    no("3.4028235677973366e38", Refusal::overflow),
    no("1e39", Refusal::overflow),
    no("-1e39", Refusal::overflow),
    no("1e308", Refusal::overflow),
    no("1e309", Refusal::overflow),
    no("1e99999999999999999999", Refusal::overflow),
    no("999999999999999999999999999999999999999", Refusal::overflow),
    // Two roundings: to the double first, then to the Single. 1 + 2^-24 is
    // halfway between two Singles; the double nearest 1.0000000596046448 is
    // that halfway point, which goes to the even 1.
    ok_bits("1.0000000596046448", 0x3F800000),
    ok_bits("1.0000000596046449", 0x3F800001),
    // Only 18 significant digits count: all digits of these lines put them
    // just above the double halfway point 1 + 2^-24 + 2^-53, the first 18 below.
    ok_bits("1.000000059604644887", 0x3F800000),
    ok_bits("1.000000059604644886412927462515654042363166809082031251", 0x3F800000),
    ok_bits("0001.000000059604644886412927462515654042363166809082031251", 0x3F800000),
    // Ignored digits still place the point.
    ok("123456789012345678901", 123456789012345678901.0f),
    ok("0.000000000000000000001234567890123456789", 1.234567890123456789e-21f),
    // Type marks.
    ok("5%", 5),
    ok("5 %", 5),
    ok("5% ", 5),
    ok("-32768%", -32768),
    ok("32767%", 32767),
    ok("40000&", 40000),
    ok("-2147483648&", -2147483648.0f),
    ok("2147483647&", 2147483647.0f),
    ok("1.5!", 1.5f),
    ok("1.5#", 1.5f),
    ok("5!", 5),
    ok_bits("%", 0),
    ok_bits("-&", 0),
    ok("00000000000000000000005%", 5),
    no("1.5%", Refusal::type_mismatch),
    no("40000%", Refusal::type_mismatch),
    no("-32769%", Refusal::type_mismatch),
    no("5.%", Refusal::type_mismatch),
    no("1e2%", Refusal::type_mismatch),
    no("5E%", Refusal::type_mismatch),
    no("1.5&", Refusal::type_mismatch),
    no("2147483648&", Refusal::type_mismatch),
    no("1e39%", Refusal::type_mismatch),
    no("12345678901234567890%", Refusal::type_mismatch),
    // Anything left over, a comma included, asks for the line again.
    no("12abc", Refusal::redo),
    no("1,5", Refusal::redo),
    no("12,13", Refusal::redo),
    no("1.2.3", Refusal::redo),
    no(",", Refusal::redo),
    no("5%5", Refusal::redo),
    no("5%%", Refusal::redo),
    no("1e2.5", Refusal::redo),
    no("+-5", Refusal::redo),
    no("1e--2", Refusal::redo),
    no("\"5\"", Refusal::redo),
    no("5 x", Refusal::redo),
    no("1e39x", Refusal::redo),
    no("five", Refusal::redo),
    no(std::string("5\0", 2), Refusal::redo),
    // Hexadecimal and octal.
    ok("&H1F", 31),
    ok("&h1f", 31),
    ok("&17", 15),
    ok("&O17", 15),
    ok("&o17", 15),
    ok("  &H1F  ", 31),
    ok("&H1F!", 31),
    ok("&H1F#", 31),
    ok("&HFFFF", -1),
    ok("&H8000", -32768),
    ok("&H7FFF", 32767),
    ok("&H10000", 65536),
    ok("&HFFFF&", 65535),
    ok("&H8000&", 32768),
    ok("&HFFFFFFFF", -1),
    ok("&H80000000", -2147483648.0f),
    ok("&H7FFFFFFF", 2147483647.0f),
    ok("&37777777777", -1),
    ok("&H00000000000FFFF", -1),
    ok("&HFFFF%", -1),
    // A sign after the prefix negates the value the digits give.
    ok("&H-1F", -31),
    ok("&H+1F", 31),
    ok("&-17", -15),
    ok("&O-17", -15),
    ok("&H-FFFF", 1),
    ok("&H-FFFF&", -65535),
    ok_bits("&", 0),
    ok_bits("&H", 0),
    ok_bits("&O", 0),
    ok_bits("&H-", 0),
    ok_bits("&H-0", 0),
    no("&H10000%", Refusal::type_mismatch),
    no("&H-8000%", Refusal::type_mismatch),
    no("&H-80000000&", Refusal::type_mismatch),
    no("&H100000000", Refusal::overflow),
    no("&O40000000000", Refusal::overflow),
    no("&HFFFFFFFFFFFFFFFFFFFFFFFF", Refusal::overflow),
    // No blanks inside the & form, its mark included.
    no("& H1F", Refusal::redo),
    no("&H 1F", Refusal::redo),
    no("&H1 F", Refusal::redo),
    no("&HFF &", Refusal::redo),
    no("&O8", Refusal::redo),
    no("&19", Refusal::redo),
    no("&HG", Refusal::redo),
    no("&H1F,", Refusal::redo),
    no("&H1.5", Refusal::redo),
    ok("&H1E2", 482),  // E is a hex digit here, not an exponent
    no("&H100000000x", Refusal::redo),
};

TEST(NumberField, Cases) {
    for (const NumberCase& c : number_cases) {
        const NumberField f = read_number_field(c.line);
        EXPECT_EQ(f.refusal, c.refusal) << "line \"" << c.line << "\"";
        EXPECT_EQ(f.value.bits(), c.bits) << std::hex << "line \"" << c.line << "\"";
    }
}

TEST(NumberField, LongestLineReads) {
    EXPECT_EQ(read_number_field(std::string(254, ' ') + "7").value.bits(), bits_of(7));
    // 255 digits: only the first 18 count, the others make it 10^254 times larger.
    EXPECT_EQ(read_number_field(std::string(255, '9')).refusal, Refusal::overflow);
    EXPECT_EQ(read_number_field("." + std::string(253, '0') + "1").value.bits(), 0u);
}

struct TextCase {
    std::string line;
    Refusal refusal;
    std::string text;
};

const TextCase text_cases[] = {
    {" y ", Refusal::none, "y"},
    {"yes", Refusal::none, "yes"},
    {"\"Y \"", Refusal::none, "Y "},
    {"  \"  Y \"  ", Refusal::none, "  Y "},
    {"A,B", Refusal::redo, ""},
    {"\"A,B\"", Refusal::none, "A,B"},
    {"", Refusal::none, ""},
    {"   ", Refusal::none, ""},
    {"\"\"", Refusal::none, ""},
    {"\"", Refusal::none, ""},
    {"\"open, to the end ", Refusal::none, "open, to the end "},
    {"\"A\"B", Refusal::redo, ""},
    {"\"A\",", Refusal::redo, ""},
    {"\"A\"\"", Refusal::redo, ""},
    {"a b  ", Refusal::none, "a b"},
    {"ab\"c", Refusal::none, "ab\"c"},
    {",", Refusal::redo, ""},
    {"  ,", Refusal::redo, ""},
    {"A,", Refusal::redo, ""},
    {"\t y\r\n", Refusal::none, "y"},
    {"\xe9t\xe9\x01", Refusal::none, "\xe9t\xe9\x01"},
    {std::string("a\0b", 3), Refusal::none, std::string("a\0b", 3)},
};

TEST(TextField, Cases) {
    for (const TextCase& c : text_cases) {
        const TextField f = read_text_field(c.line);
        EXPECT_EQ(f.refusal, c.refusal) << "line \"" << c.line << "\"";
        EXPECT_EQ(f.text, c.text) << "line \"" << c.line << "\"";
    }
}

TEST(TextField, LongestLineIsKeptWhole) {
    std::string line(255, 'x');
    line[100] = ' ';
    EXPECT_EQ(read_text_field(line).text, line);
}

TEST(Refusal, Messages) {
    EXPECT_EQ(refusal_message(Refusal::overflow), "Overflow");
    EXPECT_EQ(refusal_message(Refusal::type_mismatch), "Type mismatch");
    EXPECT_EQ(refusal_message(Refusal::redo), "");
    EXPECT_EQ(refusal_message(Refusal::none), "");
}

// The C library's conversion is exact for any digit count; the tests run in
// the "C" locale, so it reads the point as "."
double reference_double(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// Random significands of 1 to 18 digits across the whole double range,
// subnormals and both overflow edges included.
TEST(DecimalToDouble, MatchesCorrectlyRoundedReference) {
    std::mt19937_64 rng(20240611);
    for (int n = 0; n < 20000; ++n) {
        const int count = 1 + static_cast<int>(rng() % 18);
        std::uint64_t digits = 0;
        for (int k = 0; k < count; ++k) digits = digits * 10 + rng() % 10;
        const int exp10 = -345 + static_cast<int>(rng() % 656);
        const std::string text = std::to_string(digits) + "e" + std::to_string(exp10);
        const double want = reference_double(text);
        double got = -1;
        const bool fits = decimal_to_double(digits, exp10, got);
        if (std::isinf(want)) {
            EXPECT_FALSE(fits) << text;
        } else {
            ASSERT_TRUE(fits) << text;
            ASSERT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(want)) << text;
        }
    }
}

TEST(DecimalToDouble, RangeEdges) {
    double d = 0;
    EXPECT_TRUE(decimal_to_double(17976931348623158ull, 292, d));  // below half an ulp over the top
    EXPECT_EQ(d, 1.7976931348623157e308);
    EXPECT_FALSE(decimal_to_double(17976931348623159ull, 292, d));
    EXPECT_TRUE(decimal_to_double(24703282292062327ull, -340, d));  // just under 2^-1075
    EXPECT_EQ(std::bit_cast<std::uint64_t>(d), 0u);
    EXPECT_TRUE(decimal_to_double(24703282292062328ull, -340, d));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(d), 1u);
    EXPECT_TRUE(decimal_to_double(999999999999999999ull, -343, d));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(d), 0u);
    EXPECT_TRUE(decimal_to_double(9007199254740993ull, 0, d));  // 2^53 + 1: tie to even
    EXPECT_EQ(d, 9007199254740992.0);
}

// Typed decimals with blanks, signs, leading zeros and exponent letters,
// against the reference read of the same number written plainly.
TEST(NumberField, RandomDecimalsMatchReference) {
    std::mt19937 rng(1987);
    auto pick = [&](int n) { return static_cast<int>(rng() % n); };
    for (int n = 0; n < 20000; ++n) {
        std::string typed, plain;
        auto put = [&](char c) {
            typed += c;
            plain += c;
            if (pick(8) == 0) typed += " \t"[pick(2)];
        };
        if (pick(3) == 0) put("+-"[pick(2)]);
        for (int z = pick(3); z > 0; --z) put('0');
        const int count = 1 + pick(18);
        const int point = pick(count + 2) - 1;  // -1: no point
        for (int k = 0; k < count; ++k) {
            if (k == point) put('.');
            put(static_cast<char>((k == 0 ? '1' + pick(9) : '0' + pick(10))));
        }
        if (point == count) put('.');
        if (pick(2)) {
            typed += "EeDd"[pick(4)];
            plain += 'e';
            if (pick(2)) put("+-"[pick(2)]);
            for (const char c : std::to_string(pick(60))) put(c);
        }
        if (pick(4) == 0) typed += "!#"[pick(2)];

        const NumberField f = read_number_field(typed);
        const float want = static_cast<float>(reference_double(plain));
        if (std::isinf(want)) {
            EXPECT_EQ(f.refusal, Refusal::overflow) << typed;
        } else {
            ASSERT_EQ(f.refusal, Refusal::none) << typed;
            ASSERT_EQ(f.value.bits(), bits_of(want == 0 ? 0.0f : want)) << typed;
        }
    }
}

}  // namespace
}  // namespace numeric
