// The report read back: a section per case whose figures are the CSV row's,
// a chart whose marked point lies on the chosen curve at the row's own
// temperature, the decision in words, hostile names made safe.
#include "report/html_report.hpp"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "batch/batch_run.hpp"
#include "batch/csv_reader.hpp"
#include "batch/output_columns.hpp"
#include "report/si_units.hpp"
#include "support/html_check.hpp"
#include "support/panel_cases.hpp"
#include "support/varied_cases.hpp"

namespace {

using Row = std::map<std::string, std::string>;

struct Report {
    std::string report;
    std::map<long, Row> rows;  // by input line
    batch::RunResult result;
};

Report run(const std::string& csv, report::ReportOptions options = {}) {
    report::HtmlReport rep(options);
    batch::StringSource in(csv);
    batch::StringSink out;
    batch::RunOptions o;
    o.observer = &rep;
    Report r;
    r.result = batch::run_batch(in, out, o);
    batch::StringSink doc;
    EXPECT_TRUE(rep.write(doc));
    r.report = doc.text;
    batch::StringSource rows_in(out.text);
    batch::CsvReader reader(rows_in);
    batch::CsvRecord rec;
    std::vector<std::string> names;
    while (reader.next(rec)) {
        if (names.empty()) {
            names.assign(rec.fields.begin(), rec.fields.begin() + static_cast<long>(rec.count));
            continue;
        }
        Row row;
        for (std::size_t i = 0; i < rec.count; ++i) row[names[i]] = rec.field(i);
        r.rows[std::stol(row["line"])] = row;
    }
    return r;
}

using test_support::cases_header;
using test_support::panels_csv;

// The rows of the tables that group cases without a page of their own.
std::map<long, std::string> grouped(const std::string& report) {
    std::map<long, std::string> out;
    const std::regex open("<tr id=\"case-([0-9]+)\">");
    for (auto it = std::sregex_iterator(report.begin(), report.end(), open); it != std::sregex_iterator(); ++it) {
        const std::size_t start = static_cast<std::size_t>(it->position());
        out[std::stol((*it)[1])] = report.substr(start, report.find("</tr>", start) - start);
    }
    return out;
}

std::map<long, std::string> sections(const std::string& report) {
    std::map<long, std::string> out;
    const std::regex open("<section class=\"case\" id=\"case-([0-9]+)\">");
    for (auto it = std::sregex_iterator(report.begin(), report.end(), open); it != std::sregex_iterator(); ++it) {
        const std::size_t start = static_cast<std::size_t>(it->position());
        out[std::stol((*it)[1])] = report.substr(start, report.find("</section>", start) - start);
    }
    return out;
}

std::string attribute(const std::string& tag, const std::string& name) {
    std::smatch m;
    return std::regex_search(tag, m, std::regex(" " + name + "=\"([^\"]*)\"")) ? m[1].str() : std::string("<none>");
}

// Checks one section against its CSV row.
void check_section(long line, const std::string& s, const Row& row) {
    SCOPED_TRACE("line " + std::to_string(line));
    std::map<std::string, std::string> shown;
    const std::regex cell("data-col=\"([a-z0-9_]+)\">([^<]*)<");
    for (auto it = std::sregex_iterator(s.begin(), s.end(), cell); it != std::sregex_iterator(); ++it)
        shown[(*it)[1]] = (*it)[2];
    const bool stopped = !row.at("error").empty();
    for (const batch::OutputColumn& c : batch::output_columns) {
        const std::string name(c.name);
        // The notes and the error are said in words, not as the row's texts.
        if (name == "line" || name == "name" || name == "ac_note" || name == "heater_note" || name == "error" ||
            name == "error_at" || name == "cooling" || c.si_only)
            continue;
        const std::string& want = row.at(name);
        if (want.empty()) EXPECT_EQ(shown.count(name), 0u) << name;
        else EXPECT_EQ(shown[name], want) << name;
    }

    std::smatch m;
    const bool has_figures = !stopped || !row.at("height").empty();
    ASSERT_EQ(std::regex_search(s, m, std::regex("<circle class=\"mark\"[^>]*>")), has_figures);
    if (!has_figures) return;
    const std::string mark = m[0];
    EXPECT_EQ(attribute(mark, "data-temp"), row.at(attribute(mark, "data-column")));
    const std::string curve = attribute(mark, "data-curve");
    if (curve.empty()) return;  // a measurement, on no curve
    ASSERT_TRUE(std::regex_search(s, m, std::regex("<path [^>]*data-curve=\"" + curve + "\"[^>]* d=\"([^\"]*)\"")));
    // The curve runs through the case's heat; how near the point it passes
    // there is the chart data's test.
    const std::string at = attribute(mark, "cx");
    EXPECT_TRUE(std::regex_search(m[1].str(), std::regex("[ML]" + at + ","))) << curve << " " << at;
}

TEST(HtmlReport, EverySectionHasTheRowsFiguresAndAMarkOnTheChosenCurve) {
    // The last: a heat exchanger is enough, and the optional air conditioner
    // beside it overflows, so the row keeps its other figures.
    const std::string kept = cases_header + "Kept,147.4,147.4,147.4,,30,70,,10000,Y,U\n";
    for (const std::string& csv : {panels_csv, test_support::varied_cases_csv(400), kept}) {
        const Report r = run(csv);
        EXPECT_EQ(test_support::html_problem(r.report), "");
        const auto secs = sections(r.report);
        const auto rows = grouped(r.report);
        ASSERT_EQ(secs.size() + rows.size(), r.rows.size());
        for (const auto& [line, row] : r.rows) {
            // A case with equipment (or a heater) has its page; the others share tables.
            const bool needs_nothing = row.at("cooling") != "Y" && row.at("heater_watts").empty();
            const bool not_sized = !row.at("error").empty() && row.at("height").empty();
            ASSERT_EQ(secs.count(line), not_sized || needs_nothing ? 0u : 1u) << line;
            if (secs.count(line)) check_section(line, secs.at(line), row);
            else EXPECT_TRUE(rows.count(line)) << line;
            // The summary links to it, a case not sized marked (not one whose
            // optional air conditioner alone could not be sized).
            const std::size_t link = r.report.find("<a href=\"#case-" + std::to_string(line) + "\">");
            ASSERT_NE(link, std::string::npos);
            const std::size_t tr = r.report.rfind("<tr", link);
            EXPECT_EQ(r.report.compare(tr, 17, "<tr class=\"error\"") == 0, not_sized) << line;
        }
        // The summary comes before the first section.
        EXPECT_LT(r.report.find("class=\"summary\""), r.report.find("class=\"case\""));
    }
}

TEST(HtmlReport, DecisionInWords) {
    const auto secs = sections(run(panels_csv).report);
    const struct {
        long line;
        std::vector<std::string> says;
    } cases[] = {
        {2,
         {"No fan package is enough: even the FP-7200-RS leaves the enclosure at 99 \u00B0F, above the 80 \u00B0F "
          "wanted",
          "an air conditioner of 2037 BTU/h, QX-5303-LC, is needed", "No heater is needed",
          "1 \u00D7 Air conditioner QX-5303-LC", "FOR OTHER THAN 115 VAC, 60 HZ REFER TO CATALOG.", "FP-7200-RS"}},
        {3,
         {"The FP-710-RS fan package holds the enclosure at 88 \u00B0F", "133 CFM",
          "the FP-700-RS, gives 100 \u00B0F"}},
        {4,
         {"One WV-6300-P heat exchanger holds the enclosure at 100 \u00B0F", "the WV-6200-P, gives 108 \u00B0F",
          "one WV-6400-P (98 \u00B0F)", "FOR OTHER THAN 115 VAC, REFER TO CATALOG.", "1024 BTU/h, QX-5301-LC",
          "1 \u00D7 Heat exchanger WV-6300-P"}},
        {5, {"This case (heat found)", "A heater of 8 W keeps the insulated enclosure"}},
        {6, {"No cooling is needed: the enclosure reaches 0 \u00B0F by itself", "A heater of 370 W", "(enough)"}},
    };
    for (const auto& c : cases)
        for (const std::string& s : c.says)
            EXPECT_NE(secs.at(c.line).find(s), std::string::npos) << "line " << c.line << ": " << s;
}

TEST(HtmlReport, HostileTextIsEscapedAndStaysUtf8) {
    const std::string names[] = {
        "<script>alert(1)</script>",
        "a&b \"q\" 'x' &amp;",
        "</section></body>",
        "bad \xff\xfe bytes \x01\x7f",
        "Schaltschrank S\xC3\xBC"
        "d \xE2\x80\x93 \xE6\x9D\xB1",
        "\xC2\x85 C1 and \xEF\xBF\xBE nonchar",
    };
    std::string csv = cases_header;
    for (const std::string& n : names) {
        std::string q = "\"";
        for (char c : n) q += c == '"' ? std::string("\"\"") : std::string(1, c);
        csv += q + "\",36,24,12,,95,100,,300,Y,\n";
    }
    const std::string r = run(csv).report;
    EXPECT_EQ(test_support::html_problem(r), "");
    EXPECT_EQ(r.find("<script"), std::string::npos);
    EXPECT_NE(r.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(r.find("a&amp;b &quot;q&quot; &#39;x&#39; &amp;amp;"), std::string::npos);
    EXPECT_NE(r.find("Schaltschrank S\xC3\xBC"
                     "d \xE2\x80\x93 \xE6\x9D\xB1"),
              std::string::npos);
    // Bytes that are not UTF-8 are read as Windows-1252 by the batch; the controls stay unprintable.
    EXPECT_NE(r.find("bad \xC3\xBF\xC3\xBE bytes \xEF\xBF\xBD\xEF\xBF\xBD"), std::string::npos);
    EXPECT_EQ(sections(r).size(), std::size(names));
    // Each name isolated, so that one left open in right-to-left cannot
    // turn the report's own words about.
    EXPECT_EQ(r.find("<h2>a&amp;b"), std::string::npos);
    EXPECT_NE(r.find("<h2><bdi>a&amp;b"), std::string::npos);
}

TEST(HtmlReport, ASteepCurveIsCutAtTheFrameWithANote) {
    // Open area 1: the enclosure alone reaches 32132 F at 8000 W, far above
    // the fan packages that hold it; it is cut at the frame's top.
    const Report r = run(cases_header + "tiny,1,1,1,,0,100,,8000,N,\n");
    ASSERT_EQ(r.rows.at(2).at("enclosure_temp"), "32132");
    EXPECT_EQ(test_support::html_problem(r.report), "");
    const std::string s = sections(r.report).at(2);
    check_section(2, s, r.rows.at(2));
    std::smatch m;
    ASSERT_TRUE(std::regex_search(s, m, std::regex("<rect class=\"frame\" x=\"[0-9.]+\" y=\"([0-9.]+)\"")));
    const double top = std::stod(m[1]);
    ASSERT_TRUE(std::regex_search(s, m, std::regex("<path [^>]*data-curve=\"alone\"[^>]* d=\"([^\"]*)\"")));
    const std::string d = m[1];
    const std::regex vertex("[ML][0-9.]+,([0-9.]+)");
    for (auto it = std::sregex_iterator(d.begin(), d.end(), vertex); it != std::sregex_iterator(); ++it)
        EXPECT_GE(std::stod((*it)[1]), top) << d;
    EXPECT_NE(s.find("Enclosure alone is cut at the top of"), std::string::npos);
}

TEST(HtmlReport, TheHeaterAtItsMinimumAmbientOrSaidToBeAtTheAmbient) {
    // 22 sq. ft., 100 F wanted, uninsulated: 645 W at a minimum ambient of
    // 20 F; without one, 40 W at the 95 F ambient, and the words say so.
    const auto secs = sections(run("name,height,width,depth,covered,ambient,desired,measured,watts,nema,heater,"
                                   "min_ambient\nA,36,24,12,,95,100,,500,N,U,20\nB,36,24,12,,95,100,,500,N,U,\n")
                                   .report);
    const std::string& a = secs.at(2);
    EXPECT_NE(
        a.find("A heater of 645 W keeps the uninsulated enclosure at 100 \u00B0F at a minimum ambient of 20 \u00B0F."),
        std::string::npos);
    EXPECT_NE(a.find("645 W at 20 \u00B0F, uninsulated"), std::string::npos);
    EXPECT_NE(a.find("data-kind=\"heater\""), std::string::npos);
    const std::string& b = secs.at(3);
    EXPECT_NE(
        b.find(
            "A heater of 40 W keeps the uninsulated enclosure at 100 \u00B0F at an ambient of 95 \u00B0F: no minimum "
            "ambient was given"),
        std::string::npos);
    EXPECT_NE(b.find("40 W at 95 \u00B0F, uninsulated"), std::string::npos);
}

TEST(HtmlReport, SiBesideTheScreensUnits) {
    const struct {
        const char* unit;
        const char* figure;
        const char* si;
    } cases[] = {
        {"in", "36", "914.4 mm"},
        {"in", "12.5", "317.5 mm"},
        {"F", "80", "26.7 \u00B0C"},
        {"F", "-40", "-40.0 \u00B0C"},
        {"sq. ft.", "22", "2.044 m\u00B2"},
        {"CFM", "133", "226.0 m\u00B3/h"},
        {"BTU/hr", "2037", "597 W"},
        {"W", "500", ""},
        {"F", "1E+07", "5555537.8 \u00B0C"},
        {"F", "x", ""},
        {"in", ".5", "12.7 mm"},
    };
    for (const auto& c : cases) EXPECT_EQ(report::si_text(c.unit, c.figure), c.si) << c.unit << " " << c.figure;
    const std::string with = run(panels_csv, {.si_beside = true}).report, without = run(panels_csv).report;
    EXPECT_NE(with.find("<td data-col=\"height\">914.4</td><td>mm</td>"), std::string::npos);
    EXPECT_NE(without.find("<td data-col=\"height\">36</td><td>in</td>"), std::string::npos);
}

TEST(HtmlReport, RowsCanBeLeftOut) {
    report::HtmlReport rep;
    batch::StringSource in(panels_csv);
    batch::StringSink out;
    batch::RunOptions o;
    o.observer = &rep;
    o.rows = false;
    EXPECT_EQ(batch::run_batch(in, out, o).cases, 6);
    EXPECT_EQ(out.text, "");
    batch::StringSink doc;
    ASSERT_TRUE(rep.write(doc));
    EXPECT_EQ(sections(doc.text).size() + grouped(doc.text).size(), 6u);
}

}  // namespace

namespace {

// The text between the first from and the to after it.
std::string part(const std::string& s, const std::string& from, const std::string& to) {
    const std::size_t a = s.find(from);
    if (a == std::string::npos) return {};
    return s.substr(a, s.find(to, a) - a);
}

// The links to cases in a piece of HTML: their lines.
std::vector<long> linked_lines(const std::string& html) {
    std::vector<long> out;
    const std::regex link("href=\"#case-([0-9]+)\"");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), link); it != std::sregex_iterator(); ++it)
        out.push_back(std::stol((*it)[1]));
    return out;
}

TEST(HtmlReport, FirstPageCountsAndBillOfMaterialsFollowTheRows) {
    const Report r = run(panels_csv + test_support::varied_cases_csv(400).substr(cases_header.size()));
    // What each row orders, read from its columns: the first heat exchanger
    // listed at its count, else the first fan package, else the air
    // conditioner; a heater where one is required.
    std::map<std::string, long> quantity;
    std::map<std::string, std::vector<long>> users;
    long sized = 0, beyond = 0, not_sized = 0;
    for (const auto& [line, row] : r.rows) {
        if (!row.at("error").empty() && row.at("height").empty()) {
            ++not_sized;
            continue;
        }
        std::string product;
        long n = 1;
        for (const char* m : {"wv6100", "wv6200", "wv6300", "wv6400"})
            if (product.empty() && !row.at(std::string(m) + "_units").empty()) {
                product = "WV-" + std::string(m).substr(2) + "-P";
                n = std::stol(row.at(std::string(m) + "_units"));
            }
        for (const auto& [col, name] : std::map<std::string, std::string>{
                 {"fp700_temp", "FP-700-RS"}, {"fp710_temp", "FP-710-RS"}, {"fp7200_temp", "FP-7200-RS"}})
            if (product.empty() && !row.at(col).empty() &&
                (name == "FP-700-RS" || (name == "FP-710-RS" && row.at("fp700_temp").empty()) ||
                 (row.at("fp700_temp").empty() && row.at("fp710_temp").empty())))
                product = name;
        if (product.empty() && !row.at("ac_model").empty())
            product = row.at("ac_model") == "Multiple A/C are required" ? "several" : row.at("ac_model");
        if (product.empty() && !row.at("ac_note").empty()) ++beyond;
        else ++sized;
        if (!product.empty()) quantity[product] += n, users[product].push_back(line);
        if (!row.at("heater_watts").empty()) quantity["heater"] += 1, users["heater"].push_back(line);
    }
    const std::string first = part(r.report, "<header class=\"first\">", "</header>");
    for (const auto& [label, n] : std::vector<std::pair<std::string, long>>{
             {"Sized", sized}, {"No equipment can hold it", beyond}, {"Not sized", not_sized}})
        EXPECT_NE(first.find("<th>" + label + "</th><td class=\"num\">" + std::to_string(n) + "</td>"),
                  std::string::npos)
            << label << " " << n;
    std::size_t lines_seen = 0;
    const std::regex bom_row(
        "<tr><td>([^<]*)(?:<strong>([^<]*)</strong>)?[^<]*</td><td class=\"num\">([^<]*)</td>"
        "<td>[^<]*</td><td>(.*?)</td></tr>");
    for (auto it = std::sregex_iterator(first.begin(), first.end(), bom_row); it != std::sregex_iterator(); ++it) {
        const std::string kind = (*it)[1], designation = (*it)[2];
        const std::string key = !designation.empty()           ? designation
                                : kind.rfind("Heater", 0) == 0 ? std::string("heater")
                                                               : std::string("several");
        SCOPED_TRACE(key);
        ASSERT_TRUE(quantity.count(key));
        if (key == "several") EXPECT_EQ((*it)[3], "several per case");
        else EXPECT_EQ((*it)[3], std::to_string(quantity[key]));
        EXPECT_EQ(linked_lines((*it)[4]), users[key]);
        ++lines_seen;
    }
    EXPECT_EQ(lines_seen, quantity.size());
}

TEST(HtmlReport, CasesWithoutEquipmentShareTablesWithTheirOwnColumns) {
    const std::string rlo = "\xE2\x80\xAE";  // right-to-left override, never closed
    const Report r =
        run("name,room,height,width,depth,covered,ambient,desired,measured,watts,nema,heater\n"
            " ,B-12,36,24,12,,95,80,,500,N,\n"    // blank name, an air conditioner
            "Cool,B-14,36,24,12,,60,80,,10,N,\n"  // needs nothing
            "Typo" +
            rlo +
            ",B-16,36,24,12,,95,80x,,500,N,\n"  // not sized
            "Big,,1,1,1,,0,100,,20000,N,\n");   // the enclosure temperature overflows
    const auto secs = sections(r.report);
    const auto rows = grouped(r.report);
    ASSERT_EQ(secs.size(), 1u);
    EXPECT_NE(secs.at(2).find("<h2><i>(no name)</i>"), std::string::npos);
    EXPECT_NE(secs.at(2).find("<th>room</th><td>B-12</td>"), std::string::npos);
    EXPECT_NE(r.report.find("<a href=\"#case-2\"><i>(no name)</i></a>"), std::string::npos);
    ASSERT_EQ(rows.size(), 3u);
    const std::string quiet = part(r.report, "id=\"no-cooling\"", "</section>");
    const std::string stopped = part(r.report, "id=\"not-sized\"", "</section>");
    EXPECT_NE(quiet.find("id=\"case-3\""), std::string::npos);
    EXPECT_NE(rows.at(3).find("<b>room:</b> <bdi>B-14</bdi>"), std::string::npos);
    EXPECT_NE(stopped.find("id=\"case-4\""), std::string::npos);
    EXPECT_NE(stopped.find("id=\"case-5\""), std::string::npos);
    EXPECT_NE(rows.at(4).find("<bdi>Typo" + rlo + "</bdi>"), std::string::npos);
    EXPECT_NE(rows.at(4).find("The desired temperature could not be read as a number."), std::string::npos);
    EXPECT_NE(rows.at(5).find("The figures are too large to work out the enclosure temperature."), std::string::npos);
    // No program, screen or column words in the document's own sentences.
    for (const char* s : {"Redo from start", "Overflow", "error_at", "screens", "corv00 "})
        EXPECT_EQ(r.report.find(s), std::string::npos) << s;
    // The method's catalogue figures as a reader writes them: 0.9, not the screens' .9.
    const std::string method = part(r.report, "<section class=\"method\">", "</section>");
    EXPECT_NE(method.find(">0.9<"), std::string::npos);
    EXPECT_FALSE(std::regex_search(method, std::regex("[> ]\\.[0-9]")));
}

TEST(HtmlReport, SiReportsGiveDegreesCelsius) {
    const Report r = run(panels_csv + "Cool,36,24,12,,60,80,,10,N,\n", {.si_beside = true});
    const std::string summary = part(r.report, "<section class=\"summary\">", "</section>");
    const std::string quiet = part(r.report, "id=\"no-cooling\"", "</section>");
    EXPECT_NE(summary.find(">85.6 \u00B0C<"), std::string::npos);  // MCC-1 at 186 F
    EXPECT_NE(summary.find("(597 W)"), std::string::npos);         // its 2037 BTU/hr
    EXPECT_FALSE(summary.empty());
    EXPECT_FALSE(quiet.empty());
    // Every temperature of the document in degrees C, the charts' aside.
    const std::string text = std::regex_replace(r.report, std::regex("<svg[^]*?</svg>"), "");
    std::smatch m;
    EXPECT_FALSE(std::regex_search(text, m, std::regex("[0-9](</td><td>| |\u00A0)?(\u00B0F|F\\b)")))
        << text.substr(static_cast<std::size_t>(std::max<long>(0, m.position() - 80)), 160);
    EXPECT_NE(text.find("<td data-col=\"desired\">26.7</td><td>\u00B0C</td>"), std::string::npos);
}

}  // namespace

namespace {

// The summary's status, the chart point's words and the inputs' units follow
// the outcome: a case no equipment can hold is not "sized", a heat exchanger
// whose optional air conditioner overflowed is, an air-conditioner case's
// point names the air conditioner, and a field given in mm stays in mm.
TEST(HtmlReport, StatusPointAndInputUnitsFollowTheOutcome) {
    const std::string csv = cases_header +
                            "AC,36,24,12,,95,80,,500,N,\n"
                            "Cold,36,24,12,,95,60,,500,N,\n"
                            "Kept,147.4,147.4,147.4,,30,70,,10000,Y,U\n"
                            "Bad,36,24,12,,95,80x,,500,N,\n";
    const Report r = run(csv);
    const auto result_of = [&](const std::string& name) {
        const std::size_t at =
            r.report.find("\"><bdi>" + name + "</bdi></a></td>", r.report.find("<section class=\"summary\">"));
        const std::size_t end = r.report.find("</tr>", at);
        const std::size_t cell = r.report.rfind("<td>", end);
        return r.report.substr(cell + 4, end - cell - 9);
    };
    EXPECT_EQ(result_of("AC"), "sized");
    EXPECT_EQ(result_of("Cold"), "no equipment can hold it");
    EXPECT_EQ(result_of("Kept"), "sized");  // its page says the optional air conditioner stopped
    EXPECT_EQ(result_of("Bad"),
              "<span class=\"error-mark\">not sized</span> The desired temperature could "
              "not be read as a number.");
    EXPECT_NE(r.report.find("<th>Sized</th><td class=\"num\">2</td></tr><tr><th>No equipment can hold it</th><td "
                            "class=\"num\">1</td></tr><tr><th>Not sized</th><td class=\"num\">1</td>"),
              std::string::npos)
        << "Kept's row has an error, yet it is sized";

    const auto secs = sections(r.report);
    // The point's label, a line each: its figure, then the equipment or the status.
    EXPECT_NE(secs.at(2).find(">186 \u00B0F at 500 W</text><text"), std::string::npos);
    EXPECT_NE(secs.at(2).find(">needs QX-5303-LC</text>"), std::string::npos);
    EXPECT_NE(secs.at(3).find(">no equipment can hold it</text>"), std::string::npos);

    const Report si =
        run("name,height_mm,width_mm,depth_mm,covered,ambient_c,desired_c,measured,watts,nema,heater\n"
            "SI,914.4,609.6,304.8,,35,25,,500,N,\n");
    EXPECT_NE(si.report.find("<th>Height</th><td>914.4 mm</td>"), std::string::npos);
    EXPECT_NE(si.report.find("<th>Ambient temperature</th><td>35 \u00B0C</td>"), std::string::npos);
}

}  // namespace
