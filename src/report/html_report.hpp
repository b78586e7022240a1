// corv00-size's report: one HTML file, with no script and nothing fetched
// from outside it, that opens with a summary table (one row per case) and
// then gives each case a section of its own. The sections are kept until the
// end, since the summary comes first: memory grows with the cases (a few kB
// each), unlike the rows.
#pragma once

#include <string>

#include "batch/byte_sink.hpp"
#include "batch/case_observer.hpp"

namespace report {

struct ReportOptions {
    // Each figure in SI beside the screens' units.
    bool si_beside = false;
};

class HtmlReport : public batch::CaseObserver {
public:
    explicit HtmlReport(ReportOptions options = {}) : options_(options) {}
    void add(const batch::SizedCase& c) override;
    // The whole document; false when the sink fails (its error() says why).
    bool write(batch::ByteSink& sink) const;

private:
    ReportOptions options_;
    std::string summary_;
    std::string sections_;
    long cases_ = 0;
    long not_sized_ = 0;
};

}  // namespace report
