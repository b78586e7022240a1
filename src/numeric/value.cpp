#include "numeric/value.hpp"

#include "numeric/ext80_soft.hpp"
#include "numeric/ext80_x87.hpp"

namespace numeric {

namespace detail {

void fault(const char* message) {
    const Fault f{message, {calc_id, calc_step}};
    if (trap == nullptr) throw f;
    trap->record(f);
}

namespace {

// The result of an operation must be a number: an infinity or NaN (from an
// operand that was one, or from the format's own limit) is an overflow.
Value soft_checked(Ext80 r) {
    if (!ext80::is_finite(r)) {
        fault(overflow_message);
        return Value{};
    }
    return Value::from_ext(r);
}

}  // namespace

Value soft_add(Value a, Value b) { return soft_checked(ext80_soft::add(a.ext(), b.ext())); }
Value soft_sub(Value a, Value b) { return soft_checked(ext80_soft::sub(a.ext(), b.ext())); }
Value soft_mul(Value a, Value b) { return soft_checked(ext80_soft::mul(a.ext(), b.ext())); }

Value soft_div(Value a, Value b) {
    if (ext80::is_zero(b.ext())) {
        // 0 / 0 has no result at all; anything else over zero is a division by zero.
        const Ext80 n = a.ext();
        fault(ext80::is_zero(n) || !ext80::is_finite(n) ? overflow_message : division_by_zero_message);
        return Value{};
    }
    return soft_checked(ext80_soft::div(a.ext(), b.ext()));
}

ext80::Order soft_order(Value a, Value b) { return ext80_soft::compare(a.ext(), b.ext()); }

Single soft_store(Value v) {
    const std::uint32_t bits = ext80_soft::to_single_bits(v.ext());
    if ((bits & 0x7F800000u) == 0x7F800000u) {
        fault(overflow_message);
        return Single{};
    }
    return Single::from_bits(bits);
}

Whole soft_to_whole(Value v) {
    const std::optional<std::int16_t> w = ext80_soft::to_whole(v.ext());
    if (!w) {
        fault(overflow_message);
        return Whole{};
    }
    return Whole{*w};
}

}  // namespace detail

void set_evaluator(Evaluator e) {
    if (e == Evaluator::hardware && ext80_x87::available) {
        ext80_x87::ensure_x87_mode();
        detail::use_soft = false;
    } else {
        detail::use_soft = true;
    }
}

Evaluator evaluator() { return detail::use_soft ? Evaluator::software : Evaluator::hardware; }

bool hardware_evaluator_available() { return ext80_x87::available; }

}  // namespace numeric
