// The value type of every calculation: values in the 80-bit evaluation
// format, one rounding per operation, faults thrown as Fault (or kept by a
// FaultTrap). A formula written with these types keeps its order of
// operations and cannot mix in float or double arithmetic. The operations
// are inline: with the x87 unit a Value is the unit's own long double, so a
// formula's operands stay in its registers, each operation still rounded once
// (-ffp-contract=off).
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
//   FaultTrap t{keep, ctx};  scope in which a fault is kept, not thrown
//   calculate(id, formula)   a Calculation run once unchecked where an
//                            UncheckedScope allows, again checked only when
//                            the unit flags a fault
//
// Example:
//   using namespace numeric::literals;
//   { Calculation calc{case_fault_places::total_area};
//     c.total_area = to_whole((c.height_in * c.width_in + c.height_in * c.depth_in
//                              + c.width_in * c.depth_in) / 72_s); }
//
// A double, float or integer operand does not compile: write a literal as 72_s.
#pragma once

#include <bit>
#include <cfloat>
#include <cstdint>
#include <optional>
#include <type_traits>

#include "numeric/ext80.hpp"
#include "numeric/ext80_x87.hpp"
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
#if CORV00_X87
    // The unit's format, which has the same bits as Ext80.
    using Held = long double;
#else
    using Held = Ext80;
#endif

    constexpr Value() = default;
#if CORV00_X87
    // Both exact: a float or a 16-bit integer widened by the unit (a NaN
    // comes out quiet, as ext80::from_single_bits makes it).
    constexpr Value(Single s) : h_(static_cast<long double>(s.to_float())) {}  // NOLINT(google-explicit-constructor)
    constexpr Value(Whole w) : h_(static_cast<long double>(w.value)) {}        // NOLINT(google-explicit-constructor)
    static Value from_ext(Ext80 e) { return from_held(std::bit_cast<long double>(e)); }
    Ext80 ext() const { return std::bit_cast<Ext80>(h_); }
#else
    constexpr Value(Single s) : h_(ext80::from_single_bits(s.bits())) {}  // NOLINT(google-explicit-constructor)
    constexpr Value(Whole w) : h_(ext80::from_int(w.value)) {}            // NOLINT(google-explicit-constructor)
    static constexpr Value from_ext(Ext80 e) { return from_held(e); }
    constexpr Ext80 ext() const { return h_; }
#endif
    static constexpr Value from_held(Held h) {
        Value v;
        v.h_ = h;
        return v;
    }
    constexpr Held held() const { return h_; }

    // Deleted so that a stray double, float or integer never becomes an
    // operand: a constant of a formula is a Single literal (72_s).
    template <typename T>
    requires std::is_arithmetic_v<T> Value(T)
    = delete;

private:
    Held h_{};
};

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

namespace detail {
// The evaluator is chosen before any calculation and only read while cases
// run; the place of a calculation and its trap are each thread's own, so
// cases may be sized on several threads at once.
inline bool use_soft = !ext80_x87::available;
inline thread_local std::uint16_t calc_id = 0;
inline thread_local std::uint16_t calc_step = 0;
// Within calculate()'s unchecked run; allowed there by an UncheckedScope.
inline thread_local bool unchecked = false;
inline thread_local bool unchecked_allowed = false;
}  // namespace detail
class FaultTrap;
namespace detail {
inline thread_local FaultTrap* trap = nullptr;

// Throws the fault, or where a FaultTrap is set records it and returns; the
// operation then gives zero.
[[gnu::cold]] void fault(const char* message);

// The software form, out of line: it is the rare one where the unit exists.
Value soft_add(Value a, Value b);
Value soft_sub(Value a, Value b);
Value soft_mul(Value a, Value b);
Value soft_div(Value a, Value b);
ext80::Order soft_order(Value a, Value b);
inline bool soft_at_most(Value a, Value b) {
    const ext80::Order o = soft_order(a, b);
    return o == ext80::Order::less || o == ext80::Order::equal;
}
Single soft_store(Value v);
Whole soft_to_whole(Value v);

#if CORV00_X87
// The result of an operation must be a number: an infinity or NaN (from an
// operand that was one, or from the format's own limit) is an overflow.
inline Value checked(long double r) {
    if (!(__builtin_fabsl(r) <= LDBL_MAX)) [[unlikely]] {
        fault(overflow_message);
        return Value{};
    }
    return Value::from_held(r);
}

inline Value hard_div(long double a, long double b) {
    if (b == 0.0L) [[unlikely]] {
        // 0 / 0 has no result at all; anything else over zero is a division by zero.
        fault(a == 0.0L || !(__builtin_fabsl(a) <= LDBL_MAX) ? overflow_message : division_by_zero_message);
        return Value{};
    }
    return checked(a / b);
}
#endif
}  // namespace detail

// Each operation: the unit's where it is in use, else the software form's;
// within an unchecked run, the unit's alone (its flags tell of a fault).
#if CORV00_X87
#define CORV00_EVALUATE(hard, soft) return detail::use_soft ? (soft) : (hard)
#define CORV00_UNCHECKED(raw) \
    if (detail::unchecked) return (raw)
#else
#define CORV00_EVALUATE(hard, soft) return (soft)
#define CORV00_UNCHECKED(raw)
#endif

inline Value operator+(Value a, Value b) {
    CORV00_UNCHECKED(Value::from_held(a.held() + b.held()));
    ++detail::calc_step;
    CORV00_EVALUATE(detail::checked(a.held() + b.held()), detail::soft_add(a, b));
}
inline Value operator-(Value a, Value b) {
    CORV00_UNCHECKED(Value::from_held(a.held() - b.held()));
    ++detail::calc_step;
    CORV00_EVALUATE(detail::checked(a.held() - b.held()), detail::soft_sub(a, b));
}
inline Value operator*(Value a, Value b) {
    CORV00_UNCHECKED(Value::from_held(a.held() * b.held()));
    ++detail::calc_step;
    CORV00_EVALUATE(detail::checked(a.held() * b.held()), detail::soft_mul(a, b));
}
inline Value operator/(Value a, Value b) {
    CORV00_UNCHECKED(Value::from_held(a.held() / b.held()));
    ++detail::calc_step;
    CORV00_EVALUATE(detail::hard_div(a.held(), b.held()), detail::soft_div(a, b));
}

// Exact comparisons; a NaN is unordered with everything.
inline bool operator<(Value a, Value b) {
    CORV00_EVALUATE(a.held() < b.held(), detail::soft_order(a, b) == ext80::Order::less);
}
inline bool operator>(Value a, Value b) {
    CORV00_EVALUATE(a.held() > b.held(), detail::soft_order(a, b) == ext80::Order::greater);
}
inline bool operator==(Value a, Value b) {
    CORV00_EVALUATE(a.held() == b.held(), detail::soft_order(a, b) == ext80::Order::equal);
}
inline bool operator!=(Value a, Value b) { return !(a == b); }
inline bool operator<=(Value a, Value b) { CORV00_EVALUATE(a.held() <= b.held(), detail::soft_at_most(a, b)); }
inline bool operator>=(Value a, Value b) { CORV00_EVALUATE(a.held() >= b.held(), detail::soft_at_most(b, a)); }

// Two Singles compare as the floats they are: widening either is exact, so
// this is the same comparison with neither widened (nor, in the software
// form, a call).
inline bool operator<(Single a, Single b) { return a.to_float() < b.to_float(); }
inline bool operator>(Single a, Single b) { return a.to_float() > b.to_float(); }
inline bool operator<=(Single a, Single b) { return a.to_float() <= b.to_float(); }
inline bool operator>=(Single a, Single b) { return a.to_float() >= b.to_float(); }
inline bool operator==(Single a, Single b) { return a.to_float() == b.to_float(); }
inline bool operator!=(Single a, Single b) { return a.to_float() != b.to_float(); }

// Exact in both forms: only the sign changes (the unit's fchs keeps a NaN's
// other bits as the software form does).
constexpr Value operator-(Value a) {
#if CORV00_X87
    return Value::from_held(-a.held());
#else
    Ext80 e = a.ext();
    e.sign_exp ^= ext80::sign_bit;
    return Value::from_ext(e);
#endif
}
constexpr Single operator-(Single s) { return Single::from_bits(s.bits() ^ 0x80000000u); }

#if CORV00_X87
namespace detail {
inline Single hard_store(long double x) {
    const std::uint32_t bits = ext80_x87::single_bits_of(x);
    if ((bits & 0x7F800000u) == 0x7F800000u) [[unlikely]] {
        fault(overflow_message);
        return Single{};
    }
    return Single::from_bits(bits);
}
inline Whole hard_to_whole(long double x) {
    const std::optional<std::int16_t> w = ext80_x87::whole_of(x);
    if (!w) [[unlikely]] {
        fault(overflow_message);
        return Whole{};
    }
    return Whole{*w};
}
}  // namespace detail
#endif

inline Single store(Value v) {
    CORV00_UNCHECKED(Single::from_bits(ext80_x87::single_bits_of(v.held())));
    ++detail::calc_step;
    CORV00_EVALUATE(detail::hard_store(v.held()), detail::soft_store(v));
}
inline Whole to_whole(Value v) {
    CORV00_UNCHECKED(Whole{ext80_x87::whole16_of(v.held())});
    ++detail::calc_step;
    CORV00_EVALUATE(detail::hard_to_whole(v.held()), detail::soft_to_whole(v));
}

#undef CORV00_EVALUATE
#undef CORV00_UNCHECKED

// Names the calculation that the following operations belong to. Every
// +, -, *, /, store and to_whole counts as one step; a fault reports
// {id, step of the faulting operation}. Scopes nest: the outer id and
// step are back when the inner scope ends.
// Within an unchecked run (calculate()) nothing is counted, and a scope is
// nothing.
class Calculation {
public:
    explicit Calculation(std::uint16_t id) : counted_(!detail::unchecked) {
        if (!counted_) return;
        saved_id_ = detail::calc_id;
        saved_step_ = detail::calc_step;
        detail::calc_id = id;
        detail::calc_step = 0;
    }
    ~Calculation() {
        if (!counted_) return;
        detail::calc_id = saved_id_;
        detail::calc_step = saved_step_;
    }
    Calculation(const Calculation&) = delete;
    Calculation& operator=(const Calculation&) = delete;

private:
    bool counted_;
    std::uint16_t saved_id_ = 0;
    std::uint16_t saved_step_ = 0;
};

// While a trap is set, a fault is not thrown: the first one is kept, keep
// is called with the caller's context at that moment (so that the caller can
// hold what a thrown fault would have left of its own state), and the
// operation gives zero, so the calculation runs on with ordinary values to
// where its caller asks the trap. A thrown fault costs microseconds in
// unwinding; a trapped one, nothing more than the operation. Traps nest: the
// outer one is back when the inner one ends.
class FaultTrap {
public:
    using Keep = void (*)(void* context);
    FaultTrap(Keep keep, void* context) : keep_(keep), context_(context), outer_(detail::trap) { detail::trap = this; }
    ~FaultTrap() { detail::trap = outer_; }
    FaultTrap(const FaultTrap&) = delete;
    FaultTrap& operator=(const FaultTrap&) = delete;

    bool caught() const { return caught_; }
    const Fault& fault() const { return fault_; }  // the first, once caught

    void record(const Fault& f) {
        if (caught_) return;
        caught_ = true;
        fault_ = f;
        if (keep_) keep_(context_);
    }

private:
    Keep keep_;
    void* context_;
    FaultTrap* outer_;
    bool caught_ = false;
    Fault fault_{};
};

// Where the hardware evaluator is in use, allows calculate() to run its
// formula unchecked first: only for operands that are all numbers, since an
// operation on an infinity or a NaN raises none of the unit's flags. The
// outer permission is back when the scope ends.
class UncheckedScope {
public:
    explicit UncheckedScope(bool operands_are_numbers) : outer_(detail::unchecked_allowed) {
#if CORV00_X87
        detail::unchecked_allowed = operands_are_numbers && !detail::use_soft;
#else
        (void)operands_are_numbers;
#endif
    }
    ~UncheckedScope() { detail::unchecked_allowed = outer_; }
    UncheckedScope(const UncheckedScope&) = delete;
    UncheckedScope& operator=(const UncheckedScope&) = delete;

private:
    bool outer_;
};

// formula(): a pure function of its operands that returns its figures and
// writes nothing else, its operations under Calculations of their own.
// Where an UncheckedScope allows, it runs first with no operation checked
// or counted (checking each one costs more than the operation), and when
// the unit's flags show that none faulted its result stands. Otherwise it
// runs as always, every operation checked, so that a fault is thrown or
// trapped with its place and message exactly as without the first run. A
// calculate() nested in an unchecked run is part of that run.
template <class Formula>
[[gnu::flatten]] auto calculate(Formula&& formula) -> decltype(formula()) {
#if CORV00_X87
    if (detail::unchecked) return formula();
    if (detail::unchecked_allowed) {
        // Back to checked however the run ends, so that no operation after
        // it goes unchecked.
        struct Unchecked {
            Unchecked() { detail::unchecked = true; }
            ~Unchecked() { detail::unchecked = false; }
        };
        const auto r = [&] {
            const Unchecked during;
            return formula();
        }();
        if (!ext80_x87::faults_flagged_after(r)) [[likely]]
            return r;
        // A flag (this formula's, or one left from before: they are sticky)
        // sends it to the checked run, which decides; then they are cleared
        // for the next.
        auto checked = formula();
        ext80_x87::clear_flags();
        return checked;
    }
#endif
    return formula();
}

// The same for one formula under Calculation{id}.
template <class Formula>
auto calculate(std::uint16_t id, Formula&& formula) -> decltype(formula()) {
    return calculate([&]() -> decltype(formula()) {
        const Calculation calc{id};
        return formula();
    });
}

// The place a fault would report now (the current id and the last step).
inline FaultPlace current_place() { return {detail::calc_id, detail::calc_step}; }

}  // namespace numeric
