// The value type of every calculation: values in the 80-bit evaluation
// format, one rounding per operation, faults thrown as Fault. A formula written with these types keeps its order of
// operations and cannot mix in float or double arithmetic.
//
//   Value                    a value in the evaluation format (64-bit significand)
//   Value(Single)            exact widening, implicit
//   Value(Whole)             exact, implicit
//   + - * /                  on Values (Singles and Wholes convert implicitly),
//                            each rounded once to nearest, ties to even
//   unary -                  exact sign change (no rounding, never faults)
//   < <= > >= == !=          exact comparisons (minus zero equals zero)
//   store(Value) -> Single   round to nearest even; overflow above the largest Single
//   to_whole(Value) -> Whole round to nearest even; overflow outside -32768..32767
//   1.25_s, 0.85_s, 72_s     the Single nearest the decimal literal, at compile time
//                            (literal.hpp)
//   Calculation c{id};       scope naming the calculation; the fault place is
//                            {id, number of the operation within it}
//
// Example:
//   using namespace numeric::literals;
//   { Calculation calc{case_fault_places::total_area};
//     c.total_area = to_whole((c.height_in * c.width_in + c.height_in * c.depth_in
//                              + c.width_in * c.depth_in) / 72_s); }
//
// A double, float or integer operand does not compile: write a literal as 72_s.
#pragma once

#include <cstdint>
#include <type_traits>

#include "numeric/ext80.hpp"
#include "numeric/fault.hpp"
#include "numeric/single.hpp"

namespace numeric {

// A to_whole result: a whole number -32768..32767.
struct Whole {
    std::int16_t value = 0;
    // A whole number held in a stored field is exact.
    constexpr operator Single() const {  // NOLINT(google-explicit-constructor)
        return Single::from_float(static_cast<float>(value));
    }
};

class Value {
public:
    constexpr Value() = default;
    constexpr Value(Single s) : e_(ext80::from_single_bits(s.bits())) {}  // NOLINT(google-explicit-constructor)
    constexpr Value(Whole w) : e_(ext80::from_int(w.value)) {}            // NOLINT(google-explicit-constructor)
    static constexpr Value from_ext(Ext80 e) {
        Value v;
        v.e_ = e;
        return v;
    }
    constexpr Ext80 ext() const { return e_; }

    // Deleted so that a stray double, float or integer never becomes an
    // operand: a constant of a formula is a Single literal (72_s).
    template <typename T>
    requires std::is_arithmetic_v<T> Value(T)
    = delete;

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

}  // namespace numeric
