// The numeric rules through the formula API, each case under both forms of
// the evaluation format.
#include <gtest/gtest.h>

#include <concepts>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "numeric/literal.hpp"
#include "numeric/value.hpp"
#include "support/both_evaluators.hpp"

using namespace numeric;
using namespace numeric::literals;

namespace {

// ---- What compiles -------------------------------------------------------

template <class A, class B>
concept Multipliable = requires {
    std::declval<A>() * std::declval<B>();
};
template <class A, class B>
concept Comparable = requires {
    std::declval<A>() > std::declval<B>();
};

static_assert(Multipliable<Single, Single>);
static_assert(std::same_as<decltype(Single{} * Single{}), Value>);
static_assert(std::same_as<decltype(Single{} + Whole{}), Value>);
static_assert(std::same_as<decltype(Whole{} / Value{}), Value>);
static_assert(Comparable<Single, Single> && Comparable<Whole, Single> && Comparable<Value, Single>);
static_assert(!Multipliable<Single, double> && !Multipliable<double, Single>);
static_assert(!Multipliable<Single, float> && !Multipliable<Single, long double>);
static_assert(!Multipliable<Single, int> && !Multipliable<Value, unsigned> && !Multipliable<Value, bool>);
static_assert(!Comparable<Single, double> && !Comparable<Single, int>);
static_assert(!std::convertible_to<double, Value> && !std::convertible_to<int, Value>);
static_assert(std::convertible_to<Whole, Single>);
static_assert(std::same_as<decltype(store(Value{})), Single>);
static_assert(std::same_as<decltype(to_whole(Value{})), Whole>);

// The literal constants of the formulas: the nearest Single, from the exact decimal.
static_assert((0.47_s).bits() == 0x3EF0A3D7);
static_assert((0.85_s).bits() == 0x3F59999A);
static_assert((0.9_s).bits() == 0x3F666666);
static_assert((1.1_s).bits() == 0x3F8CCCCD);
static_assert((1.2_s).bits() == 0x3F99999A);
static_assert((1.25_s).bits() == 0x3FA00000);
static_assert((1.26_s).bits() == 0x3FA147AE);
static_assert((1.8_s).bits() == 0x3FE66666);
static_assert((2.52_s).bits() == 0x402147AE);
static_assert((3.41_s).bits() == 0x405A3D71);
static_assert((3.414_s).bits() == 0x405A7EFA);
static_assert((3.6_s).bits() == 0x40666666);
static_assert((3.95_s).bits() == 0x407CCCCD);
static_assert((20.4_s).bits() == 0x41A33333);
static_assert((40.8_s).bits() == 0x42233333);
static_assert((0_s).bits() == 0 && (1_s).bits() == 0x3F800000 && (72_s).bits() == 0x42900000);
static_assert((12000_s).bits() == 0x463B8000 && (1'200_s).bits() == 0x44960000);
static_assert((.5_s).bits() == 0x3F000000 && (1e3_s).bits() == 0x447A0000 && (2.5E-1_s).bits() == 0x3E800000);
static_assert((-0.5_s).bits() == 0xBF000000);
// Ties between two Singles go to the even one; a digit far down decides a
// near tie, which a detour through double (rounding twice) would lose.
static_assert((16777217_s).bits() == 0x4B800000 && (16777219_s).bits() == 0x4B800002);
static_assert((16777217.000000000000000000001_s).bits() == 0x4B800001);
static_assert((0.100000001490116119384765625_s).bits() == 0x3DCCCCCD);
// The ends of the range: the largest Single, the smallest subnormal, and
// the tie below it that goes to zero.
static_assert((340282346638528859811704183484516925440_s).bits() == 0x7F7FFFFF);
static_assert((340282356779733661637539395458142568447_s).bits() == 0x7F7FFFFF);
static_assert((1.4e-45_s).bits() == 1 && (1e-50_s).bits() == 0);
static_assert(
    7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743319094181060791015625e-46_s
        .bits() == 0);
static_assert(
    7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743319094181060791015626e-46_s
        .bits() == 1);
static_assert((1.1754942e-38_s).bits() == 0x007FFFFF && (1.17549435e-38_s).bits() == 0x00800000);

TEST(DecimalText, RefusesWhatIsNoSingle) {
    static const std::string too_many_digits(121, '7');
    struct Case {
        const char* text;
        decimal::Status status;
    } const cases[] = {
        {"340282356779733661637539395458142568448", decimal::Status::overflow},  // the tie rounds up to 2^128
        {"1e39", decimal::Status::overflow},
        {"99999999999999999999999999999999999999999e-2", decimal::Status::overflow},
        {"", decimal::Status::malformed},
        {".", decimal::Status::malformed},
        {"1.2.3", decimal::Status::malformed},
        {"1e", decimal::Status::malformed},
        {"1e+", decimal::Status::malformed},
        {"e5", decimal::Status::malformed},
        {"0x10", decimal::Status::malformed},
        {"12a", decimal::Status::malformed},
        {too_many_digits.c_str(), decimal::Status::too_long},
        {"1e-99999999", decimal::Status::ok},
        {"0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000001.5",
         decimal::Status::ok},
    };
    for (const Case& c : cases) EXPECT_EQ(decimal::to_single(c.text).status, c.status) << c.text;
}

// ---- Behaviour under both forms -------------------------------------------

class NumericRules : public test_support::BothEvaluators {};

// A value of the evaluation format a few units in the last place away from
// a Single (same binade).
Value nudged(Single s, std::int64_t ulps) {
    Ext80 e = Value(s).ext();
    e.sig = static_cast<std::uint64_t>(static_cast<std::int64_t>(e.sig) + ulps);
    return Value::from_ext(e);
}

std::optional<int> whole_or_fault(Value v) {
    try {
        return to_whole(v).value;
    } catch (const Fault& f) {
        EXPECT_STREQ(f.message, "Overflow");
        return std::nullopt;
    }
}

TEST_P(NumericRules, ToWholeRoundsHalfToEvenAndTestsTheRoundedValue) {
    struct Case {
        const char* name;
        Value in;
        std::optional<int> out;  // empty: "Overflow"
    } const cases[] = {
        {"1.5", 1.5_s, 2},
        {"2.5", 2.5_s, 2},
        {"3.5", 3.5_s, 4},
        {"0.5", 0.5_s, 0},
        {"-0.5", -0.5_s, 0},
        {"-2.5", -2.5_s, -2},
        {"-1.5", -1.5_s, -2},
        {"2.4999", 2.4999_s, 2},
        {"a hair above 2.5", nudged(2.5_s, 1), 3},
        {"a hair below 3.5", nudged(3.5_s, -1), 3},
        {"a hair above 0.5", nudged(0.5_s, 1), 1},
        {"minus zero", -0_s, 0},
        {"tiny negative", -1e-40_s, 0},
        {"32766.5", 32766.5_s, 32766},
        {"32767.4", 32767.4_s, 32767},
        {"32767.5", 32767.5_s, std::nullopt},
        {"a hair below 32767.5", nudged(32767.5_s, -1), 32767},
        {"-32768.5", -32768.5_s, -32768},
        {"a hair below -32768.5", nudged(-32768.5_s, 1), std::nullopt},
        {"-32768.6", -32768.6_s, std::nullopt},
        {"40000", 40000_s, std::nullopt},
        {"65536", 65536_s, std::nullopt},
        {"-1e30", -1e30_s, std::nullopt},
        {"the largest Single", 3.4028235e38_s, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(whole_or_fault(c.in), c.out) << c.name;
}

TEST_P(NumericRules, ConstantsAreTheirSinglesAndExpressionsStayUnstored) {
    // 10 x 0.85 is 8.5000002384185791015625 in the evaluation format: above the tie.
    EXPECT_EQ(to_whole(10_s * 0.85_s).value, 9);
    EXPECT_EQ(store(10_s * 0.85_s).bits(), (8.5_s).bits());
    // 750 x 3.414 = 2560.50002574920654296875 exactly; stored it is the tie 2560.5.
    EXPECT_EQ(to_whole(750_s * 3.414_s).value, 2561);
    const Single stored = store(750_s * 3.414_s);
    EXPECT_EQ(stored.bits(), (2560.5_s).bits());
    EXPECT_EQ(to_whole(stored).value, 2560);
    // A whole number goes back exactly.
    const Whole w = to_whole(-32768.5_s);
    EXPECT_EQ(Single(w).bits(), (-32768_s).bits());
    EXPECT_TRUE(Value(w) == -32768_s);
}

TEST_P(NumericRules, EachOperationRoundsOnceToTheSixtyFourBitSignificand) {
    // 1 + 2^-64 is a tie below the last place of 1 and goes to the even 1;
    // the order of the operations decides.
    const Single two_m64 = 5.42101086242752217003726400434970855712890625e-20_s;
    EXPECT_TRUE(1_s + two_m64 == 1_s);
    EXPECT_TRUE(1_s + two_m64 + two_m64 == 1_s);
    EXPECT_TRUE(1_s + (two_m64 + two_m64) > 1_s);
    // 1 + 2^-63 has an odd last place: the same tie now goes up.
    EXPECT_TRUE(1_s + (two_m64 + two_m64) + two_m64 == 1_s + (two_m64 + two_m64 + two_m64 + two_m64));
    // 1/3 in the evaluation format is not the stored Single 1/3.
    const Value third = 1_s / 3_s;
    EXPECT_TRUE(third != store(third));
    EXPECT_EQ(store(2_s / 3_s).bits(), 0x3F2AAAABu);
    // The product is rounded before the difference: fused, it would leave
    // the rounding error of 1/3 behind.
    EXPECT_TRUE(third * 3_s - 1_s == 0_s);
    EXPECT_TRUE(store(third) * 3_s - 1_s > 0_s);
}

TEST_P(NumericRules, StoreRoundsToSingleWithSubnormalsAndOverflows) {
    struct Case {
        const char* name;
        Value in;
        std::optional<std::uint32_t> bits;  // empty: "Overflow"
    } const cases[] = {
        {"8.5000002384185791015625", 10_s * 0.85_s, 0x41080000},
        {"tie to even below", nudged(1_s, std::int64_t{1} << 39), 0x3F800000},
        {"tie to even above", nudged(1_s, 3 * (std::int64_t{1} << 39)), 0x3F800002},
        {"a hair above a tie", nudged(1_s, (std::int64_t{1} << 39) + 1), 0x3F800001},
        {"subnormal", 1e-40_s * 1_s, 0x000116C2},
        {"half the smallest subnormal", 1.4e-45_s / 2_s, 0x00000000},
        {"three halves of it", 1.4e-45_s * 3_s / 2_s, 0x00000002},
        {"minus a quarter of it", (-1.4e-45_s) / 4_s, 0x80000000},
        {"1e38 x 10 / 10", 1e38_s * 10_s / 10_s, 0x7E967699},
        {"the largest Single", 3.4028235e38_s * 1_s, 0x7F7FFFFF},
        {"1e38 x 10", 1e38_s * 10_s, std::nullopt},
        {"just below the overflow tie", nudged(3.4028235e38_s, (std::int64_t{1} << 39) - 1), 0x7F7FFFFF},
        {"the overflow tie", nudged(3.4028235e38_s, std::int64_t{1} << 39), std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<std::uint32_t> got;
        try {
            got = store(c.in).bits();
        } catch (const Fault& f) {
            EXPECT_STREQ(f.message, "Overflow") << c.name;
        }
        EXPECT_EQ(got, c.bits) << c.name;
    }
    // An intermediate far above the Single range is no fault.
    EXPECT_TRUE(1e38_s * 10_s > 3.4028235e38_s);
}

TEST_P(NumericRules, ComparisonsAreExact) {
    const Single f65 = store(130_s / 2_s);
    EXPECT_TRUE(f65 == 65_s);
    EXPECT_FALSE(f65 > 65_s);
    EXPECT_TRUE(f65 >= 65_s && f65 <= 65_s && !(f65 < 65_s) && !(f65 != 65_s));
    EXPECT_TRUE(-0_s == 0_s);
    EXPECT_FALSE(-0_s < 0_s);
    EXPECT_TRUE(nudged(65_s, 1) > 65_s);
    EXPECT_TRUE(nudged(65_s, -1) < 65_s);
    EXPECT_TRUE(-1e-45_s < 0_s && -2_s < -1_s && -1_s > -2_s && -0_s > -1e-45_s);
}

TEST_P(NumericRules, FaultsCarryTheirMessageAndPlace) {
    struct Case {
        const char* name;
        void (*run)();
        const char* message;
        FaultPlace place;
    } const cases[] = {
        {"5 / 0",
         [] {
             Calculation c{0x0301};
             (void)(5_s / 0_s);
         },
         "Division by zero",
         {0x0301, 1}},
        {"5 / -0",
         [] {
             Calculation c{0x0301};
             (void)(5_s / -0_s);
         },
         "Division by zero",
         {0x0301, 1}},
        {"0 / 0",
         [] {
             Calculation c{0x0302};
             (void)(0_s / 0_s);
         },
         "Overflow",
         {0x0302, 1}},
        {"0 / (2 - 2)",
         [] {
             Calculation c{0x0302};
             (void)(0_s / (2_s - 2_s));
         },
         "Overflow",
         {0x0302, 2}},
        {"store 1e38 x 10",
         [] {
             Calculation c{0x0203};
             (void)store(1e38_s * 10_s);
         },
         "Overflow",
         {0x0203, 2}},
        {"to_whole after a store",
         [] {
             Calculation c{0x0204};
             const Single x = store(300_s * 100_s);
             (void)to_whole(x + 2767_s + 1_s);
         },
         "Overflow",
         {0x0204, 5}},
        {"the inner calculation",
         [] {
             Calculation outer{0x0401};
             (void)(1_s + 1_s);
             Calculation inner{0x0402};
             (void)to_whole(40000_s);
         },
         "Overflow",
         {0x0402, 1}},
        {"back in the outer calculation",
         [] {
             Calculation outer{0x0401};
             (void)(1_s + 1_s);
             {
                 Calculation inner{0x0402};
                 (void)(1_s + 1_s);
                 (void)(1_s + 1_s);
             }
             (void)(1_s / 0_s);
         },
         "Division by zero",
         {0x0401, 2}},
        {"an intermediate beyond the evaluation format",
         [] {
             Calculation c{0x0500};
             Value v = 3e38_s;
             for (int i = 0; i < 200; ++i) v = v * v;
         },
         "Overflow",
         {0x0500, 8}},  // 3e38 squared seven times is about 2^16361, the eighth square overflows
    };
    for (const Case& c : cases) {
        try {
            c.run();
            ADD_FAILURE() << c.name << ": no fault";
        } catch (const Fault& f) {
            EXPECT_STREQ(f.message, c.message) << c.name;
            EXPECT_EQ(f.place.id, c.place.id) << c.name;
            EXPECT_EQ(f.place.step, c.place.step) << c.name;
        }
    }
    // Under a trap nothing is thrown: the first fault is kept at its place,
    // the caller's keep runs once at that moment, and the calculation runs on.
    for (const Case& c : cases) {
        int kept = 0;
        FaultTrap trap([](void* n) { ++*static_cast<int*>(n); }, &kept);
        EXPECT_NO_THROW(c.run()) << c.name;
        ASSERT_TRUE(trap.caught()) << c.name;
        EXPECT_STREQ(trap.fault().message, c.message) << c.name;
        EXPECT_EQ(trap.fault().place.id, c.place.id) << c.name;
        EXPECT_EQ(trap.fault().place.step, c.place.step) << c.name;
        EXPECT_EQ(kept, 1) << c.name;
    }
    {
        FaultTrap outer(nullptr, nullptr);
        {
            FaultTrap inner(nullptr, nullptr);
            EXPECT_EQ(store(1e38_s * 10_s).bits(), 0u);  // the faulting operation gives zero
            EXPECT_EQ(to_whole(40000_s).value, 0);
            EXPECT_TRUE(inner.caught());
        }
        EXPECT_FALSE(outer.caught());
    }
    EXPECT_THROW((void)(1_s / 0_s), Fault);
    // Comparisons do not count as operations; the scope restores the place.
    {
        Calculation c{0x0600};
        (void)(1_s < 2_s);
        (void)(1_s * 2_s);
        EXPECT_EQ(current_place().id, 0x0600);
        EXPECT_EQ(current_place().step, 1);
    }
}

// What a formula came to: its figure, or its fault.
struct Ending {
    std::uint32_t bits = 0;
    std::string message;
    FaultPlace place{};
    bool operator==(const Ending& o) const {
        return bits == o.bits && message == o.message && place.id == o.place.id && place.step == o.place.step;
    }
};
std::ostream& operator<<(std::ostream& os, const Ending& e) {
    return os << "bits " << e.bits << " '" << e.message << "' at " << e.place.id << "/" << e.place.step;
}

// A number the compiler cannot see, so that no operation on it is folded away.
Single opaque(float f) {
    volatile float v = f;
    return Single::from_float(v);
}

// Thrown, or kept by a trap (the figure then as the trapped run gives it).
Ending ending_of(Single (*formula)(), bool trapped) {
    Ending e;
    try {
        if (!trapped) {
            e.bits = formula().bits();
            return e;
        }
        FaultTrap trap(nullptr, nullptr);
        e.bits = formula().bits();
        if (trap.caught()) {
            e.message = trap.fault().message;
            e.place = trap.fault().place;
        }
    } catch (const Fault& f) {
        e.message = f.message;
        e.place = f.place;
    }
    return e;
}

// Run unchecked first, a formula still ends as its checked run does,
// whichever operation faults (one whose infinity a later one divides away
// too), and whatever faulted before it in the same scope.
TEST_P(NumericRules, AFormulaRunUncheckedFirstEndsAsItsCheckedRun) {
    struct Case {
        const char* name;
        Single (*formula)();
    } const cases[] = {
        {"no fault", [] { return calculate(0x0701, [] { return Single(to_whole(opaque(36) * opaque(24) / 72_s)); }); }},
        {"a tie to even", [] { return calculate(0x0701, [] { return Single(to_whole(opaque(2.5f) + 0_s)); }); }},
        {"-32768 is whole", [] { return calculate(0x0701, [] { return Single(to_whole(opaque(-32768.4f) + 0_s)); }); }},
        {"32767.5 is not", [] { return calculate(0x0702, [] { return Single(to_whole(opaque(32767.5f) + 0_s)); }); }},
        {"-32769 is not", [] { return calculate(0x0702, [] { return Single(to_whole(opaque(-32769) - 0_s)); }); }},
        {"5 / (2 - 2)", [] { return calculate(0x0703, [] { return store(opaque(5) / (opaque(2) - opaque(2))); }); }},
        {"0 / 0", [] { return calculate(0x0703, [] { return store(opaque(0) / opaque(0)); }); }},
        {"a store beyond a Single", [] { return calculate(0x0704, [] { return store(opaque(1e38f) * opaque(10)); }); }},
        {"an overflow divided away",
         [] {
             return calculate(0x0705, [] {
                 Value v = opaque(3e38f);
                 for (int i = 0; i < 8; ++i) v = v * v;
                 return store(opaque(1) / v);
             });
         }},
        {"in a nested calculation",
         [] {
             return calculate(0x0706, [] {
                 const Single a = store(opaque(2) * opaque(3));
                 return calculate(0x0707, [&] { return store(Value(a) / (opaque(1) - opaque(1))); });
             });
         }},
    };
    for (const bool trapped : {false, true}) {
        std::vector<Ending> checked;
        for (const Case& c : cases) checked.push_back(ending_of(c.formula, trapped));
        EXPECT_EQ(checked[2].bits, (-32768_s).bits());
        EXPECT_EQ(checked[3].message, "Overflow");
        EXPECT_EQ(checked[8].place.step, 8);
        EXPECT_EQ(checked[9].place.id, 0x0707);
        // Each in a scope of its own, then all in one.
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const UncheckedScope scope(true);
            EXPECT_EQ(ending_of(cases[i].formula, trapped), checked[i])
                << cases[i].name << (trapped ? ", trapped" : "");
        }
        const UncheckedScope scope(true);
        for (std::size_t i = 0; i < std::size(cases); ++i)
            EXPECT_EQ(ending_of(cases[i].formula, trapped), checked[i]) << cases[i].name << ", after the others";
    }
}

INSTANTIATE_TEST_SUITE_P(BothForms, NumericRules, test_support::both_evaluators(), test_support::evaluator_name);

}  // namespace
