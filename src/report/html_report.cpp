#include "report/html_report.hpp"

#include "batch/version.hpp"
#include "report/case_section.hpp"
#include "report/chart.hpp"
#include "report/outcome_words.hpp"
#include "report/page_style.hpp"

namespace report {

namespace {

// Nothing may be fetched: inline styles and images only, no script.
constexpr std::string_view head_open =
    "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'; "
    "img-src data:\">\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
    "<title>Enclosure climate sizing report</title>\n<style>";

}  // namespace

void HtmlReport::add(const batch::SizedCase& c) {
    const OutcomeWords d = outcome_words(c.outcome, batch::Units::screens);
    append_summary_row(c, d, summary_);
    append_section(c, d, options_.si_beside, sections_);
    ++cases_;
    if (c.outcome.status == sizing::CaseStatus::not_sized) ++not_sized_;
}

bool HtmlReport::write(batch::ByteSink& sink) const {
    std::string head(head_open);
    head += page_style;
    append_chart_style(head);
    head += "</style>\n</head>\n<body>\n<header><h1>Enclosure climate sizing report</h1><p>";
    head += std::to_string(cases_) + (cases_ == 1 ? " case" : " cases");
    if (not_sized_ > 0) head += ", " + std::to_string(not_sized_) + " not sized";
    head += ". Figures as the corv00 " + std::string(batch::version) +
            " screens give them: temperatures in deg F, sizes in inches, areas in square feet, heat in watts, "
            "cooling in BTU/hr, air flow in CFM.</p></header>\n"
            "<section class=\"summary\"><h2>Summary</h2><table><thead><tr><th>Line</th><th>Case</th>"
            "<th>Enclosure temp. or heat load</th><th>Equipment</th><th>Result</th></tr></thead><tbody>\n";
    constexpr std::string_view summary_close = "</tbody></table></section>\n";
    constexpr std::string_view tail = "</body>\n</html>\n";
    return sink.write(head) && sink.write(summary_) && sink.write(summary_close) && sink.write(sections_) &&
           sink.write(tail);
}

}  // namespace report
