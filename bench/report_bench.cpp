// corv00-size --report on 10,000 cases: the batch, every case's section and
// chart (each curve point from the sizing core), and the whole document
// written out. Counters: cases per second (items_per_second) and the
// document's bytes per case, which is what a browser has to take in.
#include <benchmark/benchmark.h>

#include <string>

#include "batch/batch_run.hpp"
#include "report/html_report.hpp"

namespace {

// Every road: both paths and families, the air conditioner and its limits,
// heaters, covered faces.
std::string cases_csv(int n) {
    std::string csv = "name,height,width,depth,covered,ambient,desired,measured,watts,nema,heater\n";
    for (int i = 0; i < n; ++i)
        csv += "case " + std::to_string(i) + "," + std::to_string(20 + i % 50) + "," + std::to_string(12 + i % 37) +
               ".5," + std::to_string(8 + i % 13) + "," + (i % 3 ? "" : "TR") + "," + std::to_string(50 + i % 90) +
               "," + std::to_string(60 + i % 45) + "," + (i % 4 ? "" : std::to_string(80 + i % 50)) + "," +
               std::to_string(i * 7 % 2000) + "," + (i % 2 ? "Y" : "N") + "," + (i % 5 ? "" : "I") + "\n";
    return csv;
}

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
    const std::string csv = cases_csv(cases);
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
