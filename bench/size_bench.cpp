// corv00-size's batch on generated cases, 10^3 to 10^6 of them (and 10^5
// in SI in and out, as JSON Lines, and of rows that are not sized): cases per
// second (items_per_second) and the process's peak resident memory after the
// run (peak_rss_kB), which stays flat from one size to the next because the
// cases stream through. The input is made as it is read, so nothing but the
// batch itself holds memory.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "batch/batch_run.hpp"

namespace {

using namespace batch;

// Rows from a thousand different cases over and over, every road among them.
class GeneratedCases : public ByteSource {
public:
    // si: the dimensions in mm and the temperatures in degrees C.
    // overflow: every height so large that the total area overflows;
    // refused: every covered face a code the screens would ask again.
    enum class Kind { plain, si, overflow, refused };
    explicit GeneratedCases(long cases, Kind kind = Kind::plain) : left_(cases) {
        const bool si = kind == Kind::si;
        pending_ = si ? "name,height_mm,width_mm,depth_mm,covered,ambient_c,desired_c,measured_c,watts,nema,heater\n"
                      : "name,height,width,depth,covered,ambient,desired,measured,watts,nema,heater\n";
        for (int i = 0; i < 1000; ++i) {
            // The same enclosures in SI: inches times 25.4 exactly, degrees F as
            // degrees C to six decimals, which reads back as the same F.
            const auto mm = [&](int in, bool half) {
                const int tenths = in * 254 + (half ? 127 : 0);
                return si ? std::to_string(tenths / 10) + "." + std::to_string(tenths % 10)
                          : std::to_string(in) + (half ? ".5" : "");
            };
            const auto c = [&](int f) {
                if (!si) return std::to_string(f);
                char t[32];
                std::snprintf(t, sizeof t, "%.6f", (f - 32) * 5.0 / 9.0);
                return std::string(t);
            };
            const std::string height = kind == Kind::overflow
                                           ? std::to_string(1 + i % 9) + "E+" + std::to_string(20 + i % 10)
                                           : mm(20 + i % 50, false);
            const std::string covered = kind == Kind::refused ? "Q" : i % 3 ? "" : "TR";
            rows_[static_cast<std::size_t>(i)] =
                "case " + std::to_string(i) + "," + height + "," + mm(12 + i % 37, true) + "," + mm(8 + i % 13, false) +
                "," + covered + "," + c(70 + i % 60) + "," + c(60 + i % 45) + "," + (i % 4 ? "" : c(99)) + "," +
                std::to_string(i * 7 % 2000) + "," + (i % 2 ? "Y" : "N") + "," + (i % 5 ? "" : "I") + "\n";
        }
    }
    std::ptrdiff_t read(char* buf, std::size_t n) override {
        while (pending_.size() - pos_ < n && left_ > 0) {
            pending_.erase(0, pos_);
            pos_ = 0;
            pending_ += rows_[static_cast<std::size_t>(next_++ % 1000)];
            --left_;
        }
        const std::size_t k = std::min(n, pending_.size() - pos_);
        std::memcpy(buf, pending_.data() + pos_, k);
        pos_ += k;
        return static_cast<std::ptrdiff_t>(k);
    }

private:
    std::array<std::string, 1000> rows_;
    std::string pending_;
    std::size_t pos_ = 0;
    long left_;
    long next_ = 0;
};

class Discard : public ByteSink {
public:
    bool write(std::string_view t) override {
        bytes += t.size();
        return true;
    }
    std::size_t bytes = 0;
};

long peak_rss_kb() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
    std::fclose(f);
    return kb;
}

// One thread (--jobs 1): the cases per second of one core, which the
// command's worker threads multiply.
RunOptions one_core() {
    RunOptions o;
    o.jobs = 1;
    return o;
}

void BM_SizeCases(benchmark::State& state) {
    const long cases = state.range(0);
    std::size_t bytes = 0;
    for (auto _ : state) {
        GeneratedCases in(cases);
        Discard out;
        const RunResult r = run_batch(in, out, one_core());
        if (r.cases != cases) state.SkipWithError("not every case came through");
        bytes += out.bytes;
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * cases);
    state.counters["output_bytes_per_case"] =
        static_cast<double>(bytes) / static_cast<double>(state.iterations() * cases);
    state.counters["peak_rss_kB"] = static_cast<double>(peak_rss_kb());
}
BENCHMARK(BM_SizeCases)->Arg(1'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The same cases another way: SI in and SI out (the exact conversions'
// cost), or written as JSON Lines; and rows that are not sized, stopped by an
// Overflow in the first figure or refused at the covered faces after it.
struct Variant {
    GeneratedCases::Kind kind;
    Units units = Units::screens;
    Format format = Format::csv;
};

void BM_SizeVariant(benchmark::State& state, Variant v) {
    const long cases = state.range(0);
    RunOptions options = one_core();
    options.units = v.units;
    options.format = v.format;
    const bool errors = v.kind == GeneratedCases::Kind::overflow || v.kind == GeneratedCases::Kind::refused;
    for (auto _ : state) {
        GeneratedCases in(cases, v.kind);
        Discard out;
        const RunResult r = run_batch(in, out, options);
        if (r.cases != cases) state.SkipWithError("not every case came through");
        if (errors && r.not_sized != cases) state.SkipWithError("a case was sized");
        benchmark::DoNotOptimize(out.bytes);
    }
    state.SetItemsProcessed(state.iterations() * cases);
}
BENCHMARK_CAPTURE(BM_SizeVariant, si, Variant{GeneratedCases::Kind::si, Units::si})
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SizeVariant, json, Variant{GeneratedCases::Kind::plain, Units::screens, Format::json_lines})
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SizeVariant, overflow_rows, Variant{GeneratedCases::Kind::overflow})
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SizeVariant, refused_rows, Variant{GeneratedCases::Kind::refused})
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
