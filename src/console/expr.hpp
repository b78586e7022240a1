// The expression type of every calculation: values in the 80-bit evaluation
// format, one rounding per operation, faults to run_time_stop via
// ArithmeticFault. A formula written with these types keeps its order of
// operations and cannot mix in float or double arithmetic.
//
// CONTRACT (implemented in expr.cpp / extended*.cpp):
//   Value                    a value in the evaluation format (64-bit significand)
//   Value(Single)            exact widening, implicit
//   Value(Whole)             exact, implicit
//   + - * /                  on Values (Singles convert implicitly), each rounded once
//   < <= > >= == !=          exact comparisons (minus zero equals zero)
//   store(Value) -> Single   round to nearest even; "Overflow" above the largest Single
//   to_whole(Value) -> Whole round to nearest even; "Overflow" outside -32768..32767
//   1.25_s, 0.85_s, 72_s     the Single nearest the decimal literal, at compile time
//   Calculation c{id};       scope naming the calculation; the fault place is
//                            {id, number of the operation within it}
#pragma once

#include <cstdint>

#include "console/fault.hpp"
#include "console/single.hpp"

namespace console {

// A to_whole result: a whole number -32768..32767.
struct Whole {
    std::int16_t value = 0;
    // A whole number held in a stored field is exact.
    operator Single() const;  // NOLINT(google-explicit-constructor)
};

// The 80-bit double-extended format as bits: explicit integer bit in sig.
struct Ext80 {
    std::uint64_t sig = 0;
    std::uint16_t sign_exp = 0;  // bit 15 sign, bits 0..14 biased exponent (16383)
};

class Value {
public:
    Value() = default;
    Value(Single s);  // NOLINT(google-explicit-constructor)
    Value(Whole w);   // NOLINT(google-explicit-constructor)
    static Value from_ext(Ext80 e) { Value v; v.e_ = e; return v; }
    Ext80 ext() const { return e_; }

    // Deleted so that a stray double or float never becomes an operand.
    Value(double) = delete;
    Value(float) = delete;
    Value(long double) = delete;
    Value(int) = delete;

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

Single store(Value v);
Whole to_whole(Value v);

// Names the calculation that the following operations belong to.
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

// Which form provides the evaluation format.
enum class Evaluator { hardware, software };
void set_evaluator(Evaluator e);
Evaluator evaluator();
bool hardware_evaluator_available();

}  // namespace console

// The literal operator (operator""_s) is declared in console/literal.hpp.
