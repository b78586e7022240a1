// corv00-size --report on 10,000 cases: the batch, every case's section and
// chart (each curve point from the sizing core), and the whole document
// written out. Counters: cases per second (items_per_second) and the
// document's bytes per case, which is what a browser has to take in.
#include <benchmark/benchmark.h>

#include <string>

#include "batch/batch_run.hpp"
#include "report/html_report.hpp"
#include "support/varied_cases.hpp"

namespace {

class Discard : public batch::ByteSink {
public:
    bool write(std::string_view t) override {
        bytes += t.size();
        return true;
    }
    std::size_t bytes = 0;
};

void BM_Report(benchmark::State& state) {
    const int cases = static_cast<int>(state.range(0));
    const std::string csv = test_support::varied_cases_csv(cases);
    std::size_t bytes = 0;
    for (auto _ : state) {
        report::HtmlReport rep;
        batch::StringSource in(csv);
        Discard rows, doc;
        batch::RunOptions options;
        options.observer = &rep;
        const batch::RunResult r = batch::run_batch(in, rows, options);
        if (r.cases != cases || !rep.write(doc)) state.SkipWithError("not every case came through");
        bytes = doc.bytes;
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * cases);
    state.counters["report_bytes_per_case"] = static_cast<double>(bytes) / cases;
}
BENCHMARK(BM_Report)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace
