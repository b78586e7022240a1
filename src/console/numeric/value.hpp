// The expression type of every calculation: values in the 80-bit evaluation
// format, one rounding per operation, faults to run_time_stop via
// ArithmeticFault. A formula written with these types keeps its order of
// operations and cannot mix in float or double arithmetic.
//
//   Value                    a value in the evaluation format (64-bit significand)
//   Value(Single)            exact widening, implicit
//   Value(Whole)             exact, implicit
//   + - * /                  on Values (Singles and Wholes convert implicitly),
//                            each rounded once to nearest, ties to even
//   unary -                  exact sign change (no rounding, never faults)
//   < <= > >= == !=          exact comparisons (minus zero equals zero)
//   store(Value) -> Single   round to nearest even; "Overflow" above the largest Single
//   to_whole(Value) -> Whole round to nearest even; "Overflow" outside -32768..32767
//   1.25_s, 0.85_s, 72_s     the Single nearest the decimal literal, at compile time
//                            (literal.hpp, included below)
//   Calculation c{id};       scope naming the calculation; the fault place is
//                            {id, number of the operation within it}
//
// Example:
//   using namespace console::literals;
//   { Calculation calc{0x0203};
//     c.total_area = to_whole((c.height_in * c.width_in + c.height_in * c.depth_in
//                              + c.width_in * c.depth_in) / 72_s); }
//
// A double, float or integer operand does not compile: write a literal as 72_s.
#pragma once

#include <cstdint>
#include <type_traits>

#include "console/numeric/fault.hpp"
#include "console/numeric/single.hpp"

namespace console {

// A to_whole result: a whole number -32768..32767.
struct Whole {
    std::int16_t value = 0;
    // A whole number held in a stored field is exact.
    constexpr operator Single() const {  // NOLINT(google-explicit-constructor)
        return Single::from_float(static_cast<float>(value));
    }
};

// The 80-bit double-extended format as bits: explicit integer bit in sig.
// The first ten bytes match the x87 memory layout of long double.
struct Ext80 {
    std::uint64_t sig = 0;
    std::uint16_t sign_exp = 0;  // bit 15 sign, bits 0..14 biased exponent (16383)

    friend constexpr bool operator==(Ext80 a, Ext80 b) {
        return a.sig == b.sig && a.sign_exp == b.sign_exp;
    }
};

namespace ext80 {
inline constexpr int bias = 16383;
inline constexpr std::uint16_t exp_mask = 0x7FFF;
inline constexpr std::uint16_t sign_bit = 0x8000;
inline constexpr std::uint64_t int_bit = std::uint64_t{1} << 63;

// Exact widening of a Single given by its bits (subnormals included).
constexpr Ext80 from_single_bits(std::uint32_t b) {
    const auto sign = static_cast<std::uint16_t>((b >> 16) & sign_bit);
    const std::uint32_t e = (b >> 23) & 0xFF;
    const std::uint64_t frac = b & 0x7FFFFF;
    if (e == 0xFF) {  // infinity or NaN (quiet bit set, as a widening load does)
        const std::uint64_t f = frac == 0 ? 0 : (frac << 40) | (std::uint64_t{1} << 62);
        return {int_bit | f, static_cast<std::uint16_t>(sign | exp_mask)};
    }
    if (e == 0) {
        if (frac == 0) return {0, sign};
        const int lz = __builtin_clzll(frac);  // frac < 2^23, so lz >= 41
        // value = frac * 2^-149 = (frac << lz) * 2^(E - 63) with E = -149 + 63 - lz
        const int biased = bias - 149 + 63 - lz;
        return {frac << lz, static_cast<std::uint16_t>(sign | biased)};
    }
    const int biased = static_cast<int>(e) - 127 + bias;
    return {int_bit | (frac << 40), static_cast<std::uint16_t>(sign | biased)};
}

// Exact: every 16-bit whole number has a 64-bit significand.
constexpr Ext80 from_int(std::int32_t v) {
    if (v == 0) return {0, 0};
    const std::uint16_t sign = v < 0 ? sign_bit : 0;
    const std::uint64_t mag = v < 0 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(v))
                                    : static_cast<std::uint64_t>(v);
    const int lz = __builtin_clzll(mag);
    return {mag << lz, static_cast<std::uint16_t>(sign | (bias + 63 - lz))};
}
}  // namespace ext80

class Value {
public:
    constexpr Value() = default;
    constexpr Value(Single s) : e_(ext80::from_single_bits(s.bits())) {}  // NOLINT(google-explicit-constructor)
    constexpr Value(Whole w) : e_(ext80::from_int(w.value)) {}             // NOLINT(google-explicit-constructor)
    static constexpr Value from_ext(Ext80 e) { Value v; v.e_ = e; return v; }
    constexpr Ext80 ext() const { return e_; }

    // Deleted so that a stray double, float or integer never becomes an
    // operand: a constant of a formula is a Single literal (72_s).
    template <typename T>
        requires std::is_arithmetic_v<T>
    Value(T) = delete;

private:
    Ext80 e_{};
};

Value operator+(Value a, Value b);
Value operator-(Value a, Value b);
Value operator*(Value a, Value b);
Value operator/(Value a, Value b);
bool operator<(Value a, Value b);
bool operator<=(Value a, Value b);
bool operator>(Value a, Value b);
bool operator>=(Value a, Value b);
bool operator==(Value a, Value b);
bool operator!=(Value a, Value b);

// Exact in both forms: only the sign changes.
constexpr Value operator-(Value a) {
    Ext80 e = a.ext();
    e.sign_exp ^= ext80::sign_bit;
    return Value::from_ext(e);
}
constexpr Single operator-(Single s) { return Single::from_bits(s.bits() ^ 0x80000000u); }

Single store(Value v);
Whole to_whole(Value v);

// Names the calculation that the following operations belong to. Every
// +, -, *, /, store and to_whole counts as one step; a fault reports
// {id, step of the faulting operation}. Scopes nest: the outer id and
// step are back when the inner scope ends.
class Calculation {
public:
    explicit Calculation(std::uint16_t id);
    ~Calculation();
    Calculation(const Calculation&) = delete;
    Calculation& operator=(const Calculation&) = delete;

private:
    std::uint16_t saved_id_;
    std::uint16_t saved_step_;
};

// The place a fault would report now (the current id and the last step).
FaultPlace current_place();

// Which form provides the evaluation format. Both give the same results;
// hardware is the default where it exists. Asking for hardware where it
// does not exist leaves the software form in use.
enum class Evaluator { hardware, software };
void set_evaluator(Evaluator e);
Evaluator evaluator();
bool hardware_evaluator_available();

// The fixed fault texts.
inline constexpr const char* overflow_message = "Overflow";
inline constexpr const char* division_by_zero_message = "Division by zero";

}  // namespace console

#include "console/numeric/literal.hpp"
