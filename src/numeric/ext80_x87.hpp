// The evaluation format in hardware: long double where it is the x87 80-bit
// format, with the unit's precision control at 64 bits and rounding to
// nearest. Elsewhere the functions exist but hardware_available is false
// and the software form is used instead.
#pragma once

#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "numeric/ext80.hpp"

// CORV00_X87 comes from the build option of the same name; a build without
// it (a compiler run by hand) decides from the target.
#ifndef CORV00_X87
#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
#define CORV00_X87 1
#else
#define CORV00_X87 0
#endif
#endif
#if CORV00_X87 && !((defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64)
#error "CORV00_X87 needs a target whose long double is the x87 80-bit format"
#endif

namespace numeric::ext80_x87 {

inline constexpr bool available = CORV00_X87 != 0;

// Sets the x87 control word to 64-bit precision, round to nearest, all
// exceptions masked, when it is not already so. Returns whether it had to
// change anything.
bool ensure_x87_mode();

#if CORV00_X87
static_assert(sizeof(long double) >= 10);

namespace detail {
// Ext80 and long double share the x87 memory layout: significand in bytes
// 0-7, sign and exponent in bytes 8-9, the rest padding in both.
static_assert(sizeof(Ext80) == sizeof(long double));
inline long double load(Ext80 e) { return std::bit_cast<long double>(e); }
inline Ext80 keep(long double x) { return std::bit_cast<Ext80>(x); }
}  // namespace detail

// The conversions on a value in the unit, so that a calculation's operands
// can stay in its registers.
inline std::uint32_t single_bits_of(long double x) { return std::bit_cast<std::uint32_t>(static_cast<float>(x)); }
// The nearest whole number in the unit's rounding (to nearest, ties to even),
// converted by the unit itself; anything outside the 64-bit range, a NaN or
// an encoding the unit refuses gives the integer indefinite, which lies
// outside -32768..32767 as well.
inline std::optional<std::int16_t> whole_of(long double x) {
    long long r;
    asm("fistpll %0" : "=m"(r) : "t"(x) : "st");
    if (r < -32768 || r > 32767) return std::nullopt;
    return static_cast<std::int16_t>(r);
}

inline Ext80 add(Ext80 a, Ext80 b) { return detail::keep(detail::load(a) + detail::load(b)); }
inline Ext80 sub(Ext80 a, Ext80 b) { return detail::keep(detail::load(a) - detail::load(b)); }
inline Ext80 mul(Ext80 a, Ext80 b) { return detail::keep(detail::load(a) * detail::load(b)); }
inline Ext80 div(Ext80 a, Ext80 b) { return detail::keep(detail::load(a) / detail::load(b)); }
inline std::uint32_t to_single_bits(Ext80 a) { return single_bits_of(detail::load(a)); }
inline std::optional<std::int16_t> to_whole(Ext80 a) { return whole_of(detail::load(a)); }
// The same conversion to a 16-bit integer: the unit stores it when it fits
// and raises its invalid-operation flag (storing -32768) when it does not.
inline std::int16_t whole16_of(long double x) {
    std::int16_t r;
    asm("fistps %0" : "=m"(r) : "t"(x) : "st");
    return r;
}

// The sticky exception flags that an operation on numbers raises when its
// result is no number or no 16-bit integer: invalid operation, division by
// zero, overflow (inexact, underflow and denormal never stop a calculation).
// The unit's, and the SSE unit's as well: the compiler may narrow an
// operation on two widened floats that is stored at once as a float to the
// float operation itself (the same result), whose flags are the SSE unit's.
// Both bit layouts put them in the same places. Each reading is a barrier:
// nothing before it moves after it.
inline constexpr std::uint32_t fault_flags = 0x0001 | 0x0004 | 0x0008;
namespace detail {
inline std::uint32_t flags_now() {
    std::uint16_t status;
    asm volatile("fnstsw %0" : "=a"(status) : : "memory");
    std::uint32_t flags = status;
#ifdef __SSE__
    std::uint32_t mxcsr;
    asm volatile("stmxcsr %0" : "=m"(mxcsr) : : "memory");
    flags |= mxcsr;
#endif
    return flags;
}
}  // namespace detail
inline bool faults_flagged() { return (detail::flags_now() & fault_flags) != 0; }
// The same once `after` stands complete in memory, so that no operation of
// the calculation that gave it is moved past the reading.
template <class T>
bool faults_flagged_after(const T& after) {
    asm volatile("" : : "m"(after) : "memory");
    return faults_flagged();
}
inline void clear_flags() {
    asm volatile("fnclex" : : : "memory");
#ifdef __SSE__
    std::uint32_t mxcsr;
    asm volatile("stmxcsr %0" : "=m"(mxcsr) : : "memory");
    // Loading the register costs more than reading it.
    if ((mxcsr & fault_flags) == 0) return;
    mxcsr &= ~std::uint32_t{0x3F};
    asm volatile("ldmxcsr %0" : : "m"(mxcsr) : "memory");
#endif
}

inline ext80::Order compare(Ext80 a, Ext80 b) {
    const long double x = detail::load(a), y = detail::load(b);
    if (x < y) return ext80::Order::less;
    if (x > y) return ext80::Order::greater;
    if (x == y) return ext80::Order::equal;
    return ext80::Order::unordered;
}
#else
// Never called: without the unit the evaluator is always the software form.
inline Ext80 add(Ext80, Ext80) { std::abort(); }
inline Ext80 sub(Ext80, Ext80) { std::abort(); }
inline Ext80 mul(Ext80, Ext80) { std::abort(); }
inline Ext80 div(Ext80, Ext80) { std::abort(); }
inline std::uint32_t to_single_bits(Ext80) { std::abort(); }
inline std::optional<std::int16_t> to_whole(Ext80) { std::abort(); }
inline ext80::Order compare(Ext80, Ext80) { std::abort(); }
#endif

}  // namespace numeric::ext80_x87
