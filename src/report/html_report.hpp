// corv00-size's report: one HTML file, with no script and nothing fetched
// from outside it. Its first page says whose it is, how the cases came out
// and what to order; then the method, a summary (one row per case), a page
// for each case with equipment, and tables of the cases that need none or
// could not be sized. Since the first page needs every case, each part is
// kept in a spill (spill.hpp) while the cases come and joined at the end:
// with spills in files, memory does not grow with the number of cases.
#pragma once

#include <string>

#include "batch/byte_sink.hpp"
#include "batch/case_observer.hpp"
#include "report/bill_of_materials.hpp"
#include "report/first_page.hpp"
#include "report/spill.hpp"

namespace report {

struct ReportOptions {
    // Each figure in SI beside the screens' units.
    bool si_beside = false;
    DocumentFields fields = {};
};

class HtmlReport : public batch::CaseObserver {
public:
    // The parts in memory, or in the spills spills makes (which must
    // outlive the report).
    explicit HtmlReport(ReportOptions options = {}, SpillMaker* spills = nullptr);
    void add(const batch::SizedCase& c) override;
    // The whole document, once; false on a failure of the sink or of a
    // spill (error() says why).
    bool write(batch::ByteSink& sink);
    int error() const { return error_; }

private:
    bool keep(SpillBuffer& part);
    ReportOptions options_;
    MemorySpills memory_;
    SpillMaker* spills_;
    SpillBuffer summary_, pages_, quiet_, stopped_;
    BillOfMaterials bill_;
    CaseCounts counts_;
    int error_ = 0;
};

}  // namespace report
