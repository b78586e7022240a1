// Both forms of the evaluation format, and the decimal conversion of the
// literals, against MPFR as the independent reference: 64-bit precision,
// rounding to nearest even, with a wide exponent range for the extended
// operations and the Single range with subnormals for storing.
#include <gmp.h>
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cinttypes>
#include <cstdio>
#include <optional>
#include <random>
#include <string>

#include "numeric/ext80_soft.hpp"
#include "numeric/ext80_x87.hpp"
#include "numeric/literal.hpp"
#include "support/run_scale.hpp"

using namespace numeric;

namespace {

constexpr long scale = test_support::run_scale;

std::string show(Ext80 e) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04X:%016" PRIX64, e.sign_exp, e.sig);
    return buf;
}

// One MPFR number of a given precision, freed with its scope.
struct Mp {
    mpfr_t x;
    explicit Mp(mpfr_prec_t p = 64) { mpfr_init2(x, p); }
    ~Mp() { mpfr_clear(x); }
    Mp(const Mp&) = delete;
    Mp& operator=(const Mp&) = delete;
};

// The exponent ranges: the whole extended one (and more) for the
// operations, the Single one for storing.
struct WideRange {
    mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
    WideRange() {
        mpfr_set_emin(mpfr_get_emin_min());
        mpfr_set_emax(mpfr_get_emax_max());
    }
    ~WideRange() {
        mpfr_set_emin(emin);
        mpfr_set_emax(emax);
    }
};

void set_ext(mpfr_t r, Ext80 e) {
    const bool neg = (e.sign_exp & ext80::sign_bit) != 0;
    if (e.sig == 0) {
        mpfr_set_zero(r, neg ? -1 : 1);
        return;
    }
    long exp = e.sign_exp & ext80::exp_mask;
    if (exp == 0) exp = 1;
    mpfr_set_ui_2exp(r, e.sig, exp - ext80::bias - 63, MPFR_RNDN);  // exact at 64 bits
    if (neg) mpfr_neg(r, r, MPFR_RNDN);
}

// The extended value of r (already rounded to 64 bits), when it is a normal
// extended value or zero.
std::optional<Ext80> get_ext(const mpfr_t r) {
    const std::uint16_t sign = mpfr_signbit(r) ? ext80::sign_bit : 0;
    if (mpfr_zero_p(r)) return Ext80{0, sign};
    const long biased = mpfr_get_exp(r) - 1 + ext80::bias;  // r = m * 2^exp, m in [1/2, 1)
    if (biased < 1 || biased >= ext80::exp_mask) return std::nullopt;
    Mp t;
    mpfr_abs(t.x, r, MPFR_RNDN);
    mpfr_mul_2si(t.x, t.x, 64 - mpfr_get_exp(r), MPFR_RNDN);
    return Ext80{mpfr_get_ui(t.x, MPFR_RNDN), static_cast<std::uint16_t>(sign | biased)};
}

// The Single nearest r, ties to even, with subnormals: the bits, or empty
// on overflow.
std::optional<std::uint32_t> single_of(const mpfr_t r) {
    const mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
    Mp s(24);
    int t = mpfr_set(s.x, r, MPFR_RNDN);
    mpfr_set_emin(-148);
    mpfr_set_emax(128);
    t = mpfr_check_range(s.x, t, MPFR_RNDN);
    mpfr_subnormalize(s.x, t, MPFR_RNDN);
    const bool overflow = mpfr_inf_p(s.x) != 0;
    const float f = mpfr_get_flt(s.x, MPFR_RNDN);
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
    if (overflow) return std::nullopt;
    std::uint32_t b;
    __builtin_memcpy(&b, &f, 4);
    return b;
}

std::optional<std::int16_t> whole_of(const mpfr_t r) {
    Mp w;
    mpfr_rint(w.x, r, MPFR_RNDN);
    if (mpfr_cmp_si(w.x, -32768) < 0 || mpfr_cmp_si(w.x, 32767) > 0) return std::nullopt;
    return static_cast<std::int16_t>(mpfr_get_si(w.x, MPFR_RNDN));
}

enum Op { add, sub, mul, div };

struct Forms {
    Ext80 (*op[4])(Ext80, Ext80);
    std::uint32_t (*to_single)(Ext80);
    std::optional<std::int16_t> (*to_whole)(Ext80);
    const char* name;
};
const Forms soft_form{{ext80_soft::add, ext80_soft::sub, ext80_soft::mul, ext80_soft::div},
                      ext80_soft::to_single_bits,
                      ext80_soft::to_whole,
                      "software"};
const Forms hard_form{{ext80_x87::add, ext80_x87::sub, ext80_x87::mul, ext80_x87::div},
                      ext80_x87::to_single_bits,
                      ext80_x87::to_whole,
                      "hardware"};

class Operands {
public:
    explicit Operands(std::uint64_t seed) : rng_(seed) {}
    std::uint64_t bits() { return rng_(); }
    std::uint64_t below(std::uint64_t n) { return rng_() % n; }
    std::uint16_t sign() { return (rng_() & 1) ? ext80::sign_bit : 0; }

    Ext80 next() {
        switch (below(4)) {
            case 0: {  // a Single of any magnitude
                std::uint32_t b;
                do b = static_cast<std::uint32_t>(bits());
                while (((b >> 23) & 0xFF) == 0xFF);
                return ext80::from_single_bits(b);
            }
            case 1:  // an ordinary Single
                return ext80::from_single_bits(
                    static_cast<std::uint32_t>(((127 - 16 + below(33)) << 23) | (bits() & 0x807FFFFF)));
            case 2:  // a full significand with an ordinary exponent
                return {bits() | ext80::int_bit, static_cast<std::uint16_t>((ext80::bias - 40 + below(81)) | sign())};
            default:  // a result to be stored or made whole next to a tie
                if (below(2) == 0) {
                    const Ext80 w = ext80::from_int(static_cast<std::int32_t>(below(70000)) - 35000);
                    if (w.sig == 0) return w;
                    return {w.sig + (std::uint64_t{1} << (below(48))),
                            static_cast<std::uint16_t>(w.sign_exp - below(2))};
                }
                return {
                    ((bits() | ext80::int_bit) & ~((std::uint64_t{1} << 40) - 1)) | (std::uint64_t{1} << 39) | below(3),
                    static_cast<std::uint16_t>((ext80::bias - 140 + below(270)) | sign())};
        }
    }

private:
    std::mt19937_64 rng_;
};

void check_form(const Forms& f, Op op, Ext80 a, Ext80 b, const mpfr_t ref, long& failures) {
    const Ext80 got = f.op[op](a, b);
    const std::optional<Ext80> want = get_ext(ref);
    if (!want) return;  // outside the normal extended range: not compared here
    if (!(got == *want)) {
        if (++failures <= 10)
            ADD_FAILURE() << f.name << " op " << op << " " << show(a) << " " << show(b) << ": " << show(got)
                          << ", MPFR " << show(*want);
        return;
    }
    const std::uint32_t s = f.to_single(got);
    const std::optional<std::uint32_t> ws = single_of(ref);
    const bool overflow = (s & 0x7F800000u) == 0x7F800000u;
    if (overflow ? ws.has_value() : ws != s) {
        if (++failures <= 10) ADD_FAILURE() << f.name << " store " << show(got);
    }
    if (f.to_whole(got) != whole_of(ref)) {
        if (++failures <= 10) ADD_FAILURE() << f.name << " to_whole " << show(got);
    }
}

TEST(AgainstMpfr, OperationsStoreAndToWhole) {
    WideRange range;
    Operands g(0x3FF0);
    Mp x, y, r;
    long failures = 0;
    const long n = 400'000 / scale;
    for (long i = 0; i < n; ++i) {
        const auto op = static_cast<Op>(g.below(4));
        const Ext80 a = g.next();
        Ext80 b = g.next();
        if (op == div && ext80::is_zero(b)) b = ext80::from_int(3);
        if (g.below(8) == 0 && (op == mul || op == div)) b = ext80::from_int(1);  // the tie operand as it is
        set_ext(x.x, a);
        set_ext(y.x, b);
        switch (op) {
            case add: mpfr_add(r.x, x.x, y.x, MPFR_RNDN); break;
            case sub: mpfr_sub(r.x, x.x, y.x, MPFR_RNDN); break;
            case mul: mpfr_mul(r.x, x.x, y.x, MPFR_RNDN); break;
            case div: mpfr_div(r.x, x.x, y.x, MPFR_RNDN); break;
        }
        check_form(soft_form, op, a, b, r.x, failures);
        if (ext80_x87::available) check_form(hard_form, op, a, b, r.x, failures);
    }
    EXPECT_EQ(failures, 0);
}

// ---- The decimal conversion of the literals --------------------------------

// The exact decimal text of (2 m + 1) * 2^(e - 1), the midpoint between the
// Single m * 2^e and the next one up; "dir" 1 makes it a hair larger, -1 a
// hair smaller.
std::string midpoint_text(std::uint32_t m, int e, int dir) {
    mpz_t n;
    mpz_init_set_ui(n, 2 * m + 1);
    long exp10 = 0;
    const long k = e - 1;
    if (k >= 0) {
        mpz_mul_2exp(n, n, static_cast<unsigned long>(k));
    } else {
        mpz_t five;
        mpz_init(five);
        mpz_ui_pow_ui(five, 5, static_cast<unsigned long>(-k));
        mpz_mul(n, n, five);
        mpz_clear(five);
        exp10 = k;  // (2m+1) * 2^k = (2m+1) * 5^-k * 10^k
    }
    if (dir != 0) {  // one more digit: ...1 above, (n-1)...9 below
        mpz_mul_ui(n, n, 10);
        if (dir > 0) mpz_add_ui(n, n, 1);
        else mpz_sub_ui(n, n, 1);
        --exp10;
    }
    char* digits = mpz_get_str(nullptr, 10, n);
    std::string text = digits;
    void (*free_fn)(void*, size_t);
    mp_get_memory_functions(nullptr, nullptr, &free_fn);
    free_fn(digits, text.size() + 1);
    mpz_clear(n);
    // Place the point inside the digits now and then, as a literal is written.
    if (exp10 < 0 && static_cast<long>(text.size()) > -exp10) {
        text.insert(text.size() - static_cast<std::size_t>(-exp10), 1, '.');
        return text;
    }
    text += 'e';
    text += std::to_string(exp10);
    return text;
}

void check_decimal(const std::string& text, long& failures) {
    // MPFR rounds the text once to 24 bits in the Single range, then to
    // the subnormal step where the value is that small.
    std::optional<std::uint32_t> want;
    {
        const mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
        mpfr_set_emin(-148);
        mpfr_set_emax(128);
        Mp r(24);
        const int t = mpfr_strtofr(r.x, text.c_str(), nullptr, 10, MPFR_RNDN);
        mpfr_subnormalize(r.x, t, MPFR_RNDN);
        if (!mpfr_inf_p(r.x)) {
            const float f = mpfr_get_flt(r.x, MPFR_RNDN);
            std::uint32_t bits;
            __builtin_memcpy(&bits, &f, 4);
            want = bits;
        }
        mpfr_set_emin(emin);
        mpfr_set_emax(emax);
    }
    const decimal::Result got = decimal::to_single(text);
    const bool ok =
        want ? got.status == decimal::Status::ok && got.value.bits() == *want : got.status == decimal::Status::overflow;
    if (!ok && ++failures <= 10)
        ADD_FAILURE() << text << ": " << static_cast<int>(got.status) << " " << std::hex << got.value.bits()
                      << ", MPFR " << (want ? *want : 0xFFFFFFFFu);
}

TEST(AgainstMpfr, DecimalTextToNearestSingle) {
    WideRange range;
    std::mt19937_64 rng(0xDEC);
    long failures = 0;
    const long n = 60'000 / scale;
    for (long i = 0; i < n; ++i) {
        std::string text;
        if (rng() % 2 == 0) {  // a random decimal, from far below the subnormals to past the largest Single
            const int digits = 1 + static_cast<int>(rng() % 30);
            for (int d = 0; d < digits; ++d) text += static_cast<char>('0' + rng() % 10);
            const int point = static_cast<int>(rng() % (digits + 1));
            if (rng() % 2) text.insert(static_cast<std::size_t>(point), 1, '.');
            text += 'e';
            text += std::to_string(static_cast<int>(rng() % 100) - 65);
        } else {  // a midpoint between two Singles, or a hair away from it
            std::uint32_t b;
            do b = static_cast<std::uint32_t>(rng()) & 0x7FFFFFFF;
            while ((b >> 23) == 0xFF);
            const std::uint32_t be = b >> 23, frac = b & 0x7FFFFF;
            const std::uint32_t m = be == 0 ? frac : frac | 0x800000;
            const int e = be == 0 ? -149 : static_cast<int>(be) - 150;
            text = midpoint_text(m, e, static_cast<int>(rng() % 3) - 1);
        }
        check_decimal(text, failures);
    }
    // The ends of the range, each side of the tie.
    for (const std::uint32_t b : {0x7F7FFFFFu, 0x7F7FFFFEu, 0u, 1u, 0x7FFFFFu, 0x800000u})
        for (int dir : {-1, 0, 1}) {
            const std::uint32_t be = b >> 23, frac = b & 0x7FFFFF;
            check_decimal(
                midpoint_text(be == 0 ? frac : frac | 0x800000, be == 0 ? -149 : static_cast<int>(be) - 150, dir),
                failures);
        }
    EXPECT_EQ(failures, 0);
}

}  // namespace
