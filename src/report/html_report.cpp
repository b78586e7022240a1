/*
 * Builds the HTML report in two phases. add is called for each case and sorts its markup into
 * spill buffers, while the counts and the bill accumulate; write then sends the head, the first
 * page, the method and the buffers in page order. The first page needs the totals, so write has to
 * come after the last add. Both share error_, and once it is set add ignores further cases and
 * write refuses.
 */
#include "report/html_report.hpp"

#include "report/case_groups.hpp"
#include "report/case_name.hpp"
#include "report/case_section.hpp"
#include "report/case_status.hpp"
#include "report/chart.hpp"
#include "report/html_text.hpp"
#include "report/method.hpp"
#include "report/outcome_words.hpp"
#include "report/page_style.hpp"
#include "report/problem_words.hpp"
#include "report/selected_product.hpp"

namespace report {

namespace {

// Nothing may be fetched: inline styles and images only, no script.
constexpr std::string_view head_open =
    "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'; "
    "img-src data:\">\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";

// Left open for the rows that add collected; summary_close ends the same elements in reverse
// order.
constexpr std::string_view summary_open =
    "<section class=\"summary\"><h2>Summary</h2><div class=\"scroll\"><table><thead><tr><th>Line</th><th>Case</th>"
    "<th>Enclosure temperature or heat load</th><th>Equipment</th><th>Result</th></tr></thead><tbody>\n";
constexpr std::string_view summary_close = "</tbody></table></div></section>\n";

}  // namespace

// Without a SpillMaker from the caller, the report's own memory_ serves. The buffers and the bill
// are built from *spills_, and members are initialized in the order of their declaration, so
// spills_ must be declared before them.
HtmlReport::HtmlReport(ReportOptions options, SpillMaker* spills)
    : options_(std::move(options)),
      spills_(spills ? spills : &memory_),
      summary_(*spills_),
      pages_(*spills_),
      quiet_(*spills_),
      stopped_(*spills_),
      bill_(*spills_) {}

// To be called after text is appended to a buffer: it lets the buffer settle and, on failure,
// saves its error so that later calls stop.
bool HtmlReport::keep(SpillBuffer& part) {
    if (part.settle()) return true;
    error_ = part.error();
    return false;
}

void HtmlReport::add(const batch::SizedCase& c) {
    if (error_) return;  // the report is lost: the rows go on
    const bool si = options_.si_beside;
    const OutcomeWords d = outcome_words(c.outcome, si ? batch::Units::si : batch::Units::screens);
    const Status status = status_of(c);
    switch (status) {
        case Status::sized: ++counts_.sized; break;
        case Status::beyond_equipment: ++counts_.beyond; break;
        case Status::not_sized: ++counts_.not_sized; break;
    }
    // One link to the case is made here and given to the bill with every product of the case.
    std::string link;
    append_case_link(c.answers.name, c.record.line, link);
    for (const Product& p : selected_products(c, si))
        if (!bill_.add(p, link)) {
            error_ = bill_.error();
            return;
        }
    append_summary_row(c, d, status, summary_.text());
    if (!keep(summary_)) return;
    // A case goes to exactly one of three places: its own section, the stopped table or the quiet
    // table. Having its own page is tested first, so a case not sized that has one does not go to
    // the stopped table.
    if (has_own_page(c)) {
        append_section(c, d, si, pages_.text());
        keep(pages_);
    } else if (status == Status::not_sized) {
        append_stopped_row(c, stopped_.text());
        keep(stopped_);
    } else {
        append_quiet_row(c, si, quiet_.text());
        keep(quiet_);
    }
}

bool HtmlReport::write(batch::ByteSink& sink) {
    if (error_) return false;
    const std::string title = document_title(options_.fields);
    std::string head(head_open);
    // The title is escaped for the title element, but append_page_margins is handed the plain
    // text.
    append_html(title, head);
    head += "</title>\n<style>";
    append_page_margins(title, head);
    head += page_style;
    append_chart_style(head);
    head += "</style>\n</head>\n<body>\n";
    // Each later step runs only while ok holds, so output ends at the first failure and the sink
    // may be left with part of a page.
    bool ok = sink.write(head) && write_first_page(options_.fields, counts_, bill_, sink);
    if (ok) {
        std::string method;
        append_method(options_.si_beside, method);
        ok = sink.write(method) && sink.write(summary_open) && summary_.replay(sink) && sink.write(summary_close) &&
             pages_.replay(sink);
    }
    // A group without rows is left out whole, with its table head and tail.
    if (ok && !quiet_.empty())
        ok = sink.write(quiet_table_head(options_.si_beside)) && quiet_.replay(sink) && sink.write(group_table_tail);
    if (ok && !stopped_.empty())
        ok = sink.write(stopped_table_head()) && stopped_.replay(sink) && sink.write(group_table_tail);
    ok = ok && sink.write("</body>\n</html>\n");
    if (!ok) {
        // The parts are asked before the sink, and the first error found is kept; the sink's own
        // is taken only if none of them reports one.
        for (const int e : {bill_.error(), summary_.error(), pages_.error(), quiet_.error(), stopped_.error()})
            if (e && !error_) error_ = e;
        if (!error_) error_ = sink.error();
    }
    return ok;
}

}  // namespace report
