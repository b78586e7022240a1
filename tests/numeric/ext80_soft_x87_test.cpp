// The software form of the evaluation format against the x87 unit, bit for
// bit, on random operands: Singles, earlier results, values across the whole
// extended range, and operands built to put the exact result at or next to
// a rounding tie (of the 64-bit significand, of the Single store, of
// to_whole), including results that are subnormal when stored.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "numeric/ext80_soft.hpp"
#include "numeric/ext80_x87.hpp"
#include "support/run_scale.hpp"

using namespace numeric;

namespace {

constexpr long scale = test_support::run_scale;

using u128 = unsigned __int128;

std::string show(Ext80 e) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04X:%016" PRIX64, e.sign_exp, e.sig);
    return buf;
}

bool is_infinite(Ext80 e) { return e.sig == ext80::int_bit && (e.sign_exp & ext80::exp_mask) == ext80::exp_mask; }
bool is_nan(Ext80 e) { return !ext80::is_finite(e) && !is_infinite(e); }

// The two forms agree when the bits agree, or when both give a NaN (whose
// payload the numeric rules never show: a NaN result is a fault).
bool same(Ext80 soft, Ext80 x87) { return soft == x87 || (is_nan(soft) && is_nan(x87)); }

std::uint16_t with_exp(int e, std::uint16_t sign) { return static_cast<std::uint16_t>(e | sign); }

class Generator {
public:
    explicit Generator(std::uint64_t seed) : rng_(seed) {}

    std::uint64_t bits() { return rng_(); }
    std::uint64_t below(std::uint64_t n) { return rng_() % n; }
    bool coin() { return (rng_() & 1) != 0; }
    std::uint16_t sign() { return coin() ? ext80::sign_bit : 0; }
    // A small signed offset, -2..2, as a wrapping unsigned addend.
    std::uint64_t wobble() { return below(5) - 2; }

    // A finite Single: any bit pattern, or an ordinary magnitude.
    Ext80 single() {
        std::uint32_t b;
        if (coin()) {
            do b = static_cast<std::uint32_t>(bits());
            while (((b >> 23) & 0xFF) == 0xFF);
        } else {
            const auto e = static_cast<std::uint32_t>(127 - 20 + below(41));
            b = (e << 23) | static_cast<std::uint32_t>(bits() & 0x7FFFFF) | (coin() ? 0x80000000u : 0);
        }
        return ext80::from_single_bits(b);
    }

    // A Single whose products and quotients land near the bottom of the
    // Single range.
    Ext80 small_single() {
        const auto e = static_cast<std::uint32_t>(127 - 80 + below(20));
        return ext80::from_single_bits((e << 23) | static_cast<std::uint32_t>(bits() & 0x7FFFFF) |
                                       (coin() ? 0x80000000u : 0));
    }

    // Any finite canonical extended value: normal across the whole exponent
    // range, or now and then subnormal.
    Ext80 wide() {
        if (below(16) == 0) return {bits() >> (1 + below(63)), sign()};
        return {bits() | ext80::int_bit, with_exp(static_cast<int>(1 + below(0x7FFE)), sign())};
    }

    // A full 64-bit significand with an ordinary exponent.
    Ext80 ordinary() {
        return {bits() | ext80::int_bit, with_exp(static_cast<int>(ext80::bias - 40 + below(81)), sign())};
    }

    Ext80 from_pool() {
        if (pool_.empty()) return ordinary();
        return pool_[below(pool_.size())];
    }
    void remember(Ext80 e) {
        if (!ext80::is_finite(e) || ext80::is_zero(e)) return;
        if (pool_.size() < 4096) pool_.push_back(e);
        else pool_[below(pool_.size())] = e;
    }

    Ext80 operand() {
        switch (below(4)) {
            case 0: return single();
            case 1: return from_pool();
            case 2: return ordinary();
            default: return wide();
        }
    }

    // b so that a + b lies at, or next to, half a last place of a (or a
    // whole or a quarter place).
    Ext80 near_half_ulp(Ext80 a) {
        const int e = a.sign_exp & ext80::exp_mask;
        const int eb = e - 63 - static_cast<int>(below(4));  // 64 below a's exponent: half its last place
        if (eb < 2) return single();
        const std::uint64_t off = coin() ? below(3) : bits() & 0xFFFF;
        if (coin()) return {ext80::int_bit + off, with_exp(eb, sign())};  // at or a little above 2^eb
        return {~std::uint64_t{0} - off, with_exp(eb - 1, sign())};       // a little below
    }

    // Significand sa for which sa * m, m odd, has its bits below the 64 kept
    // ones at a tie (or a unit from it). False when the pick fails.
    bool tie_product(std::uint64_t m, std::uint64_t& sa) {
        const std::uint64_t inv = inverse(m);
        const std::uint64_t hi = bits() | ext80::int_bit;
        const int k = 128 - clz(u128{hi} * m) - 64;  // bits below the kept ones
        if (k <= 0 || k >= 64) return false;
        const std::uint64_t mask = (std::uint64_t{1} << k) - 1;
        const std::uint64_t target = (std::uint64_t{1} << (k - 1)) + (below(3) - 1);
        sa = (hi & ~mask) | ((target * inv) & mask);
        const u128 p = u128{sa} * m;
        return 128 - clz(p) - 64 == k && (static_cast<std::uint64_t>(p) & mask) == (target & mask);
    }

    // Significand sa for which sa / d, d = m * 2^c with m odd, leaves a
    // remainder next to d / 2.
    bool tie_quotient(std::uint64_t m, int c, std::uint64_t& sa) {
        const std::uint64_t d = m << c;
        sa = bits() | ext80::int_bit;
        const int s = sa >= d ? 63 : 64;  // the division takes sa * 2^s
        // sa * 2^(s-c) = h (mod m) for h one of the two whole numbers next to m / 2
        const std::uint64_t h = m / 2 + (coin() ? 1 : 0);
        const std::uint64_t want = mulmod(h % m, power(m / 2 + 1, s - c, m), m);  // m/2 + 1 is 1/2 mod m
        const std::uint64_t lowered = sa - sa % m;
        if (lowered > ~std::uint64_t{0} - want) return false;
        sa = lowered + want;
        return (sa & ext80::int_bit) != 0 && (sa >= d ? 63 : 64) == s;
    }

    // An extended value at, above or below a tie of the Single store, for a
    // Single of biased exponent es (subnormal when below 1).
    Ext80 near_single_tie() {
        const int es = static_cast<int>(below(300)) - 40;
        const int drop = es >= 1 ? 40 : 41 - es;  // bits below the kept ones
        if (drop > 63 || es > 254) return single();
        const std::uint64_t mask = (std::uint64_t{1} << drop) - 1;
        const std::uint64_t tie = std::uint64_t{1} << (drop - 1);
        const std::uint64_t sig = ((bits() | ext80::int_bit) & ~mask) | (tie + wobble());
        return {sig, with_exp(es - 127 + ext80::bias, sign())};
    }

    // An extended value at or next to a tie of to_whole, inside and beyond
    // -32768..32767.
    Ext80 near_whole_tie() {
        const auto k = static_cast<std::int32_t>(below(70000)) - 35000;
        Ext80 e = ext80::from_int(2 * k + 1);  // (2k + 1) / 2 is a tie
        e.sign_exp = static_cast<std::uint16_t>(e.sign_exp - 1);
        e.sig += wobble();
        e.sig |= ext80::int_bit;
        return e;
    }

private:
    static int clz(u128 x) {
        const auto hi = static_cast<std::uint64_t>(x >> 64);
        return hi ? __builtin_clzll(hi) : 64 + __builtin_clzll(static_cast<std::uint64_t>(x));
    }
    static std::uint64_t inverse(std::uint64_t m) {  // m odd: m * inv = 1 mod 2^64
        std::uint64_t inv = m;
        for (int i = 0; i < 6; ++i) inv *= 2 - m * inv;
        return inv;
    }
    static std::uint64_t mulmod(std::uint64_t a, std::uint64_t b, std::uint64_t m) {
        return static_cast<std::uint64_t>(u128{a} * b % m);
    }
    static std::uint64_t power(std::uint64_t b, int n, std::uint64_t m) {
        std::uint64_t r = 1 % m;
        for (b %= m; n > 0; n >>= 1, b = mulmod(b, b, m))
            if (n & 1) r = mulmod(r, b, m);
        return r;
    }

    std::mt19937_64 rng_;
    std::vector<Ext80> pool_;
};

enum Op { add, sub, mul, div };
const char* const op_names[] = {"add", "sub", "mul", "div"};

Ext80 soft_op(Op op, Ext80 a, Ext80 b) {
    switch (op) {
        case add: return ext80_soft::add(a, b);
        case sub: return ext80_soft::sub(a, b);
        case mul: return ext80_soft::mul(a, b);
        default: return ext80_soft::div(a, b);
    }
}
Ext80 hard_op(Op op, Ext80 a, Ext80 b) {
    switch (op) {
        case add: return ext80_x87::add(a, b);
        case sub: return ext80_x87::sub(a, b);
        case mul: return ext80_x87::mul(a, b);
        default: return ext80_x87::div(a, b);
    }
}

struct Tally {
    long checked = 0;
    long failures = 0;
    void fail(const std::string& what) {
        if (++failures <= 10) ADD_FAILURE() << what;
    }
};

// The operation itself, then the store and to_whole of its result, and the
// comparison of its operands.
void check(Tally& t, Generator& g, Op op, Ext80 a, Ext80 b) {
    const Ext80 s = soft_op(op, a, b), h = hard_op(op, a, b);
    ++t.checked;
    if (!same(s, h)) {
        t.fail(std::string(op_names[op]) + " " + show(a) + " " + show(b) + ": software " + show(s) + ", hardware " +
               show(h));
        return;
    }
    g.remember(s);
    const std::uint32_t ss = ext80_soft::to_single_bits(s), hs = ext80_x87::to_single_bits(s);
    ++t.checked;
    const bool both_nan = (ss & 0x7FFFFFFFu) > 0x7F800000u && (hs & 0x7FFFFFFFu) > 0x7F800000u;
    if (ss != hs && !both_nan)
        t.fail("store " + show(s) + ": software " + std::to_string(ss) + ", hardware " + std::to_string(hs));
    ++t.checked;
    if (ext80_soft::to_whole(s) != ext80_x87::to_whole(s)) t.fail("to_whole " + show(s));
    ++t.checked;
    if (ext80_soft::compare(a, b) != ext80_x87::compare(a, b)) t.fail("compare " + show(a) + " " + show(b));
}

TEST(SoftAgainstX87, AllOperationsAgreeBitForBit) {
    if (!ext80_x87::available) GTEST_SKIP() << "no x87 unit to compare with";
    ASSERT_FALSE(ext80_x87::ensure_x87_mode()) << "the unit was not in 64-bit precision, round to nearest";
    Generator g(0x5EED0087);
    Tally t;
    const long rounds = 3'000'000 / scale;
    for (long i = 0; i < rounds; ++i) {
        const auto op = static_cast<Op>(g.below(4));
        Ext80 a = g.operand(), b = g.operand();
        const auto near_one = [&] { return with_exp(static_cast<int>(ext80::bias + g.below(9) - 4), g.sign()); };
        switch (g.below(8)) {
            case 0:  // the sum sits at or next to a tie of the 64-bit significand
                if (op == add || op == sub) b = g.near_half_ulp(a);
                break;
            case 1: {  // the product or quotient sits at or next to a tie
                std::uint64_t m = g.bits() | ext80::int_bit | 1, sa = 0;
                if (g.coin()) m = ((g.bits() | 0x800000) & 0xFFFFFF) | 1;  // a Single's significand, odd
                const int c = __builtin_clzll(m);
                if ((op == mul && g.tie_product(m, sa)) || (op == div && g.tie_quotient(m, c, sa))) {
                    a = {sa, near_one()};
                    b = {m << c, near_one()};
                }
                break;
            }
            case 2:  // stored, the result is a subnormal Single or next to one
                a = g.small_single();
                b = op == div ? ext80::from_single_bits(0x42000000u + static_cast<std::uint32_t>(g.bits() & 0x0FFFFFFF))
                              : g.small_single();
                break;
            case 3:  // the result is to be stored next to a tie
                a = g.near_single_tie();
                b = op == mul || op == div ? ext80::from_int(1) : Ext80{};
                break;
            case 4:  // to_whole next to a tie, at the ends of its range and beyond
                a = g.near_whole_tie();
                b = op == mul || op == div ? ext80::from_int(1) : Ext80{};
                break;
            case 5:  // exact and near cancellation
                b = a;
                if (g.coin() && (b.sign_exp & ext80::exp_mask) != 0) b.sig = (b.sig + g.wobble()) | ext80::int_bit;
                break;
            case 6:  // results at the bottom of the extended range, where it turns subnormal
                a = {~std::uint64_t{0} - g.below(4), with_exp(static_cast<int>(1 + g.below(3)), g.sign())};
                if (op == add || op == sub) {
                    b = {g.bits() >> (1 + g.below(8)), g.sign()};
                } else {
                    const std::uint64_t sig = g.coin() ? ext80::int_bit + g.below(3) : ~std::uint64_t{0} - g.below(3);
                    const int e = ext80::bias - static_cast<int>(g.below(4));
                    b = {sig, with_exp(op == mul ? e : 2 * ext80::bias - e, g.sign())};
                }
                break;
            default: break;
        }
        check(t, g, op, a, b);
    }
    EXPECT_EQ(t.failures, 0) << "of " << t.checked << " operations";
    std::printf("%ld operations compared\n", t.checked);
}

TEST(SoftAgainstX87, SpecialOperandsAgree) {
    if (!ext80_x87::available) GTEST_SKIP() << "no x87 unit to compare with";
    const std::uint16_t top = ext80::exp_mask;
    const Ext80 specials[] = {
        {0, 0},
        {0, 0x8000},
        {ext80::int_bit, top},            // +infinity
        {ext80::int_bit, 0xFFFF},         // -infinity
        {0xC000000000000000ull, top},     // quiet NaN
        {0xA000000000000000ull, top},     // signalling NaN
        {0x4000000000000000ull, top},     // pseudo-NaN
        {0, top},                         // pseudo-infinity
        {0x4000000000000000ull, 0x3FFF},  // unnormal
        {1, 0},                           // smallest subnormal
        {0x7FFFFFFFFFFFFFFFull, 0x8000},  // largest subnormal
        {ext80::int_bit, 1},              // smallest normal
        {ext80::int_bit, 0},              // pseudo-denormals: the smallest normal's value
        {0x8000000000000003ull, 0x8000},
        {~std::uint64_t{0}, 0x7FFE},  // largest finite
        {~std::uint64_t{0}, 0xFFFE},
        ext80::from_int(1),
        ext80::from_int(-3),
        ext80::from_single_bits(0x7F7FFFFF),
        ext80::from_single_bits(0x00000001),
    };
    Generator g(1);
    Tally t;
    for (const Ext80& a : specials)
        for (const Ext80& b : specials)
            for (Op op : {add, sub, mul, div}) check(t, g, op, a, b);
    EXPECT_EQ(t.failures, 0);
}

// Long chains of results fed back as operands, as a formula does.
TEST(SoftAgainstX87, ChainsOfResultsAgree) {
    if (!ext80_x87::available) GTEST_SKIP() << "no x87 unit to compare with";
    Generator g(0xC4A1);
    Tally t;
    const long chains = 100'000 / scale;
    for (long c = 0; c < chains; ++c) {
        Ext80 acc = g.single();
        for (int i = 0; i < 20; ++i) {
            const auto op = static_cast<Op>(g.below(4));
            const Ext80 b = g.coin() ? g.single() : g.from_pool();
            check(t, g, op, acc, b);
            const Ext80 next = soft_op(op, acc, b);
            if (!ext80::is_finite(next) || ext80::is_zero(next)) break;
            acc = next;
        }
    }
    EXPECT_EQ(t.failures, 0) << "of " << t.checked << " operations";
    std::printf("%ld operations compared\n", t.checked);
}

}  // namespace
