#include "numeric/value.hpp"

#include "numeric/ext80_soft.hpp"
#include "numeric/ext80_x87.hpp"

namespace numeric {

namespace {

// One thread: the numeric state is plain globals.
bool use_soft = !ext80_x87::available;
std::uint16_t calc_id = 0;
std::uint16_t calc_step = 0;

[[noreturn]] void fault(const char* message) { throw Fault{message, {calc_id, calc_step}}; }

// The result of an operation must be a number: an infinity or NaN (from an
// operand that was one, or from the format's own limit) is an overflow.
inline Value checked(Ext80 r) {
    if (!ext80::is_finite(r)) fault(overflow_message);
    return Value::from_ext(r);
}

inline ext80::Order order(Value a, Value b) {
    return use_soft ? ext80_soft::compare(a.ext(), b.ext()) : ext80_x87::compare(a.ext(), b.ext());
}

}  // namespace

Value operator+(Value a, Value b) {
    ++calc_step;
    return checked(use_soft ? ext80_soft::add(a.ext(), b.ext()) : ext80_x87::add(a.ext(), b.ext()));
}

Value operator-(Value a, Value b) {
    ++calc_step;
    return checked(use_soft ? ext80_soft::sub(a.ext(), b.ext()) : ext80_x87::sub(a.ext(), b.ext()));
}

Value operator*(Value a, Value b) {
    ++calc_step;
    return checked(use_soft ? ext80_soft::mul(a.ext(), b.ext()) : ext80_x87::mul(a.ext(), b.ext()));
}

Value operator/(Value a, Value b) {
    ++calc_step;
    if (ext80::is_zero(b.ext())) {
        // 0 / 0 has no result at all; anything else over zero is a division by zero.
        const Ext80 n = a.ext();
        fault(ext80::is_zero(n) || !ext80::is_finite(n) ? overflow_message : division_by_zero_message);
    }
    return checked(use_soft ? ext80_soft::div(a.ext(), b.ext()) : ext80_x87::div(a.ext(), b.ext()));
}

bool operator<(Value a, Value b) { return order(a, b) == ext80::Order::less; }
bool operator>(Value a, Value b) { return order(a, b) == ext80::Order::greater; }
bool operator==(Value a, Value b) { return order(a, b) == ext80::Order::equal; }
bool operator!=(Value a, Value b) { return order(a, b) != ext80::Order::equal; }
bool operator<=(Value a, Value b) {
    const ext80::Order o = order(a, b);
    return o == ext80::Order::less || o == ext80::Order::equal;
}
bool operator>=(Value a, Value b) {
    const ext80::Order o = order(a, b);
    return o == ext80::Order::greater || o == ext80::Order::equal;
}

Single store(Value v) {
    ++calc_step;
    const std::uint32_t bits = use_soft ? ext80_soft::to_single_bits(v.ext()) : ext80_x87::to_single_bits(v.ext());
    if ((bits & 0x7F800000u) == 0x7F800000u) fault(overflow_message);
    return Single::from_bits(bits);
}

Whole to_whole(Value v) {
    ++calc_step;
    const std::optional<std::int16_t> w = use_soft ? ext80_soft::to_whole(v.ext()) : ext80_x87::to_whole(v.ext());
    if (!w) fault(overflow_message);
    return Whole{*w};
}

Calculation::Calculation(std::uint16_t id) : saved_id_(calc_id), saved_step_(calc_step) {
    calc_id = id;
    calc_step = 0;
}

Calculation::~Calculation() {
    calc_id = saved_id_;
    calc_step = saved_step_;
}

FaultPlace current_place() { return {calc_id, calc_step}; }

void set_evaluator(Evaluator e) {
    if (e == Evaluator::hardware && ext80_x87::available) {
        ext80_x87::ensure_x87_mode();
        use_soft = false;
    } else {
        use_soft = true;
    }
}

Evaluator evaluator() { return use_soft ? Evaluator::software : Evaluator::hardware; }

bool hardware_evaluator_available() { return ext80_x87::available; }

}  // namespace numeric
