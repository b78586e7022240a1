// corv00-size's report on hostile input: the fuzz bytes are the whole CSV
// file, as for the batch. Checks: the run returns (no crash, no hang), every
// case has its section, and the document is well formed in the strict sense
// of tests/support/html_check.hpp (escaping, nesting, UTF-8).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "batch/batch_run.hpp"
#include "report/html_report.hpp"
#include "support/html_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // SI beside the figures, and no rows, for every other input length.
    const bool si = size % 2 == 1;
    report::HtmlReport rep({.si_beside = si});
    batch::StringSource in(text);
    batch::StringSink rows, doc;
    batch::RunOptions options;
    options.observer = &rep;
    options.rows = si;
    const batch::RunResult r = batch::run_batch(in, rows, options);
    if (!rep.write(doc)) std::abort();
    if (r.status == batch::RunResult::Status::failed) return 0;
    // Every case once: a page of its own or a row of a shared table.
    long shown = 0;
    for (const char* mark : {"<section class=\"case\"", "<tr id=\"case-"})
        for (std::size_t at = 0; (at = doc.text.find(mark, at)) != std::string::npos; ++at) ++shown;
    if (shown != r.cases) std::abort();
    if (const std::string p = test_support::html_problem(doc.text); !p.empty()) {
        std::fprintf(stderr, "malformed report: %s\n", p.c_str());
        std::abort();
    }
    return 0;
}
