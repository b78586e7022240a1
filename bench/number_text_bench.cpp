// number_text against the C library's "%.7g" over the same values: compare the
// two times per item in one run (the target is a ratio of 1 or below).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "numeric/number_text.hpp"

namespace {

// Random finite bit patterns, so every binade is as likely as any other.
const std::vector<numeric::Single>& values() {
    static const std::vector<numeric::Single> v = [] {
        std::vector<numeric::Single> out;
        std::mt19937 rng(1);
        while (out.size() < 4096) {
            const std::uint32_t b = rng();
            if ((b & 0x7F800000u) != 0x7F800000u) out.push_back(numeric::Single::from_bits(b));
        }
        return out;
    }();
    return v;
}

// Whole numbers as the dialogue shows them: temperatures, areas, watts.
const std::vector<numeric::Single>& whole_values() {
    static const std::vector<numeric::Single> v = [] {
        std::vector<numeric::Single> out;
        std::mt19937 rng(2);
        for (int i = 0; i < 4096; ++i)
            out.push_back(numeric::Single::from_float(static_cast<float>(static_cast<int>(rng() % 20000) - 100)));
        return out;
    }();
    return v;
}

void run_number_text(benchmark::State& state, const std::vector<numeric::Single>& vs) {
    std::size_t i = 0;
    for (auto _ : state) {
        auto t = numeric::number_text(vs[i]);
        benchmark::DoNotOptimize(t);
        i = (i + 1) % vs.size();
    }
    state.SetItemsProcessed(state.iterations());
}

void run_printf(benchmark::State& state, const std::vector<numeric::Single>& vs) {
    std::size_t i = 0;
    char buf[32];
    for (auto _ : state) {
        const int n = std::snprintf(buf, sizeof buf, "%.7g", vs[i].to_double());
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(buf);
        i = (i + 1) % vs.size();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_number_text_random(benchmark::State& s) { run_number_text(s, values()); }
void BM_printf_7g_random(benchmark::State& s) { run_printf(s, values()); }
void BM_number_text_whole(benchmark::State& s) { run_number_text(s, whole_values()); }
void BM_printf_7g_whole(benchmark::State& s) { run_printf(s, whole_values()); }

BENCHMARK(BM_number_text_random);
BENCHMARK(BM_printf_7g_random);
BENCHMARK(BM_number_text_whole);
BENCHMARK(BM_printf_7g_whole);

}  // namespace
