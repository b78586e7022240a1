// The evaluation format per operation, hardware against software, through
// the formula API (dispatch and fault checks included). Each software run
// also carries the counter "x_hardware": its time per operation over the
// hardware's, measured side by side in the same run.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <random>

#include "numeric/literal.hpp"
#include "numeric/value.hpp"

using namespace numeric;
using namespace numeric::literals;

namespace {

constexpr std::size_t n_operands = 1024;

// The fixed seed gives the same sequence of random numbers in each run, so the timings of separate
// runs can be compared.
struct Operands {
    std::array<Value, n_operands> a, b, w;  // w: within the range of to_whole
    Operands() {
        std::mt19937 rng(87);
        // Ordinary magnitudes, as the formulas meet them; quotients and
        // products of them give full 64-bit significands.
        auto single = [&] {
            // Exponents 117 to 137 with the sign bit clear: values from 2^-10 to just under 2^11,
            // so no divisor is zero.
            const std::uint32_t e = 127 - 10 + rng() % 21;
            return Single::from_bits((e << 23) | (rng() & 0x7FFFFF));
        };
        for (std::size_t i = 0; i < n_operands; ++i) {
            // Even places hold quotients here and every third place holds products in b, so any
            // six places in a row bring all four mixes of plain and full-width operands.
            a[i] = i % 2 ? Value(single()) : single() / single();
            b[i] = i % 3 ? Value(single()) : single() * single();
            // The exponent stops at 133, so the single is below 128 and the product below 12,800.
            w[i] = Value(Single::from_bits(((127 - 10 + rng() % 17) << 23) | (rng() & 0x7FFFFF))) * 100_s;
        }
    }
};
// Built on the first call. Both callers fetch it before their timing starts, so the building is
// not measured.
const Operands& operands() {
    static const Operands o;
    return o;
}

enum class Op { add, sub, mul, div, store, to_whole, compare };

// Does one operation on the operands at place i. DoNotOptimize keeps the compiler from dropping a
// result nobody reads. Whatever the switch costs falls on both evaluators alike.
inline void run_once(Op op, const Operands& o, std::size_t i) {
    const Value& a = o.a[i];
    const Value& b = o.b[i];
    switch (op) {
        case Op::add: {
            Value r = a + b;
            benchmark::DoNotOptimize(r);
            break;
        }
        case Op::sub: {
            Value r = a - b;
            benchmark::DoNotOptimize(r);
            break;
        }
        case Op::mul: {
            Value r = a * b;
            benchmark::DoNotOptimize(r);
            break;
        }
        case Op::div: {
            Value r = a / b;
            benchmark::DoNotOptimize(r);
            break;
        }
        case Op::store: {
            Single r = store(a);
            benchmark::DoNotOptimize(r);
            break;
        }
        case Op::to_whole: {
            Whole r = to_whole(o.w[i]);
            benchmark::DoNotOptimize(r);
            break;
        }
        case Op::compare: {
            bool r = a < b;
            benchmark::DoNotOptimize(r);
            break;
        }
    }
}

// Mean time of n operations under evaluator e, which is still set on return; the caller has to
// choose again.
double seconds_per_op(Op op, Evaluator e, long n) {
    set_evaluator(e);
    const Operands& o = operands();
    const auto t0 = std::chrono::steady_clock::now();
    for (long k = 0; k < n; ++k) run_once(op, o, static_cast<std::size_t>(k) % n_operands);
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(t1 - t0).count() / static_cast<double>(n);
}

void BM_numeric(benchmark::State& state, Op op, Evaluator e) {
    if (e == Evaluator::hardware && !hardware_evaluator_available()) {
        // SkipWithError only marks the run and does not leave the function, hence the return.
        state.SkipWithError("no hardware extended format here");
        return;
    }
    const Operands& o = operands();
    // The ratio needs both evaluators, so without the hardware one the counter is left out. This
    // happens ahead of the timed loop and does not add to its time. 40 ns against 2 ns would give
    // 20.
    if (e == Evaluator::software && hardware_evaluator_available()) {
        constexpr long side = 2'000'000;
        const double hw = seconds_per_op(op, Evaluator::hardware, side);
        const double sw = seconds_per_op(op, Evaluator::software, side);
        state.counters["x_hardware"] = sw / hw;
    }
    set_evaluator(e);
    std::size_t i = 0;
    for (auto _ : state) {
        run_once(op, o, i);
        i = (i + 1) % n_operands;
    }
    state.SetItemsProcessed(state.iterations());
    // The choice outlasts this function, so it is put back to hardware where there is one,
    // whichever evaluator was measured.
    set_evaluator(hardware_evaluator_available() ? Evaluator::hardware : Evaluator::software);
}

// The name serves as both enumerator and label: NUMERIC_PAIR(add) registers add_hardware and
// add_software, each with Op::add.
#define NUMERIC_PAIR(name)                                                         \
    BENCHMARK_CAPTURE(BM_numeric, name##_hardware, Op::name, Evaluator::hardware); \
    BENCHMARK_CAPTURE(BM_numeric, name##_software, Op::name, Evaluator::software)

NUMERIC_PAIR(add);
NUMERIC_PAIR(sub);
NUMERIC_PAIR(mul);
NUMERIC_PAIR(div);
NUMERIC_PAIR(store);
NUMERIC_PAIR(to_whole);
NUMERIC_PAIR(compare);

}  // namespace
