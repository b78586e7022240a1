/*
 * Writes the report's opening header: title, document fields, case counts and then the bill of
 * materials. The fields and counts are gathered in one string and sent before the bill, which
 * writes itself straight to the sink, so the order of the writes is the order on the page.
 */
#include "report/first_page.hpp"

#include <array>

#include "batch/version.hpp"
#include "report/html_text.hpp"

namespace report {

namespace {

constexpr std::string_view report_name = "Enclosure climate sizing report";

// Only the value is escaped; the label goes in as markup and must be a fixed text. The bdi element
// keeps a value in right-to-left script from disturbing the text around it.
void field_row(std::string_view label, std::string_view value, std::string& out) {
    if (value.empty()) return;
    out += "<tr><th>";
    out += label;
    out += "</th><td><bdi>";
    append_html(value, out);
    out += "</bdi></td></tr>";
}

// Unlike an empty field, a count of 0 still gets its row.
void count_row(std::string_view label, long n, std::string& out) {
    out += "<tr><th>";
    out += label;
    out += "</th><td class=\"num\">";
    out += std::to_string(n);
    out += "</td></tr>";
}

// Returns plain text, which field_row escapes: "a.csv" and "-" give "a.csv, standard input".
std::string input_names(const std::vector<std::string>& inputs) {
    std::string t;
    for (const std::string& name : inputs) {
        if (!t.empty()) t += ", ";
        t += name == "-" ? std::string("standard input") : name;
    }
    return t;
}

}  // namespace

// Plain text, so a caller that puts it into HTML has to escape it.
std::string document_title(const DocumentFields& f) {
    return f.project.empty() ? std::string(report_name) : f.project + " \u2014 " + std::string(report_name);
}

bool write_first_page(const DocumentFields& f, const CaseCounts& counts, BillOfMaterials& bill, batch::ByteSink& out) {
    std::string t = "<header class=\"first\"><h1>";
    if (!f.project.empty()) {
        t += "<bdi>";
        append_html(f.project, t);
        t += "</bdi><br><small>";
        t += report_name;
        t += "</small>";
    } else {
        t += report_name;
    }
    t += "</h1><table class=\"fields\"><tbody>";
    field_row("Project", f.project, t);
    field_row("Customer", f.customer, t);
    field_row("Prepared by", f.prepared_by, t);
    field_row("Revision", f.revision, t);
    field_row("Date", f.date, t);
    field_row(f.inputs.size() == 1 ? "Input" : "Inputs", input_names(f.inputs), t);
    field_row("Program", "corv00-size " + std::string(batch::version), t);
    t += "</tbody></table><table class=\"counts\"><caption>Cases</caption><tbody>";
    count_row("Sized", counts.sized, t);
    count_row("No equipment can hold it", counts.beyond, t);
    count_row("Not sized", counts.not_sized, t);
    count_row("All cases", counts.total(), t);
    t += "</tbody></table>";
    if (!out.write(t)) return false;
    // An empty bill gets a sentence in place of a table.
    if (bill.empty()) {
        if (!out.write("<p class=\"bom-none\">No case needs equipment.</p>")) return false;
    } else if (!bill.write(out)) {
        return false;
    }
    // The header opened in the first string is closed only here, after the bill.
    return out.write("</header>\n");
}

}  // namespace report
