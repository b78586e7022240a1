/*
 * Builds the JSON value for one case from its header and record. The record is read into answers
 * and the answers are sized; then the path splits. For the screen part, the answers become the
 * keys of a dialogue and the screen's JSON is returned directly. For the figures, an output row is
 * filled, the charts are made from it, the row is put into the units asked for, and the object is
 * assembled by appending to one string. The helpers append to that same string, so the order of
 * calls is the order of the keys.
 */
#include "wasm/case_result.hpp"

#include "batch/case_answers.hpp"
#include "batch/case_observer.hpp"
#include "batch/case_sizing.hpp"
#include "batch/input_columns.hpp"
#include "batch/jsonl_writer.hpp"
#include "batch/output_row.hpp"
#include "report/chart.hpp"
#include "report/chart_data.hpp"
#include "report/chart_json.hpp"
#include "report/outcome_words.hpp"
#include "wasm/case_screen.hpp"

namespace wasm {

namespace {

using batch::In;
using batch::Out;

// Keyed as the header names the column (height_mm for a height in mm).
void append_refused(const batch::CaseAnswers& a, const batch::HeaderMap& map, std::string& t) {
    // The order here is the order of the keys in the JSON. An empty refusal means there is no
    // message, so that field is left out; with none refused the object is {}.
    const std::array<std::pair<In, std::string_view>, 10> fields{{
        {In::height, a.height.refused},
        {In::width, a.width.refused},
        {In::depth, a.depth.refused},
        {In::covered, a.covered.refused},
        {In::ambient, a.ambient.refused},
        {In::desired, a.desired.refused},
        {In::measured, a.measured.refused},
        {In::watts, a.watts.refused},
        {In::nema, a.nema.refused},
        {In::heater, a.heater.refused},
    }};
    t += '{';
    bool first = true;
    for (const auto& [column, refused] : fields) {
        if (refused.empty()) continue;
        if (!first) t += ',';
        first = false;
        batch::append_json_string(map.name_of(column), t);
        t += ':';
        batch::append_json_string(refused, t);
    }
    t += '}';
}

// The row's texts as the CSV holds them, keyed as corv00-size --json keys
// them: the screens' number text (".5", "35.0") survives, which a JSON
// number would not.
void append_text_row(const batch::OutputRow& row, batch::Units units, std::string& t) {
    t += '{';
    bool first = true;
    for (Out c : batch::output_columns_for(units)) {
        if (!first) t += ',';
        first = false;
        batch::append_json_string(batch::column_name(c, units), t);
        t += ':';
        const std::string_view v = row[c];
        // The line number goes out bare, as a JSON number; every other column is a quoted text, or
        // null when empty.
        if (c == Out::line) t += v;
        else if (v.empty()) t += "null";
        else batch::append_json_string(v, t);
    }
    t += '}';
}

void append_texts(const std::vector<std::string>& texts, std::string& t) {
    t += '[';
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i) t += ',';
        batch::append_json_string(texts[i], t);
    }
    t += ']';
}

}  // namespace

// The status value is the index, so the names must stay in the order of the enum's values, and a
// new status needs a name here.
std::string_view status_kind(sizing::CaseStatus s) {
    static constexpr std::array<std::string_view, 3> kinds{"sized", "beyond_equipment", "not_sized"};
    return kinds[static_cast<std::size_t>(s)];
}

std::string case_value_json(const CaseFields& f, const batch::RunOptions& options, CasePart part, bool with_svg) {
    const batch::CsvRecord& record = f.record;
    const batch::HeaderMap& map = f.map;
    // As the batch sizes a row of a comma-separated file.
    batch::CaseAnswers answers;
    batch::read_case_row(record, map, options.decimal_comma == batch::DecimalComma::yes, answers);
    const sizing::CaseOutcome outcome = batch::size_case(answers);
    if (part == CasePart::screen) {
        // No keys means null. That covers a case with an error, but also a sized one with a field
        // that cannot be typed, such as a text holding a control character.
        const std::optional<std::string> keys = dialogue_keys(record, map, answers, outcome);
        return keys ? case_screen_json(*keys) : std::string("null");
    }
    batch::OutputRow row;
    // The row starts in the screens' units whatever the options ask for; conversion comes further
    // down.
    batch::fill_row(record.line, answers, outcome, row);
    // The charts, as the report's, see the screens' own figures.
    const batch::SizedCase sized{record, map, answers, outcome, row};
    std::string chart;
    // Without with_svg the text stays empty and ends as null under "chart". The chart data under
    // "charts" is built either way.
    if (with_svg) report::append_chart(sized, chart, report::ChosenWidth::chosen_class);
    std::string charts = "[";
    for (const report::ChartData& c : report::case_charts(
             sized, options.units == batch::Units::si ? report::ChartUnits::si : report::ChartUnits::screens)) {
        // A length above 1 means something already follows the opening bracket, so a comma is due.
        if (charts.size() > 1) charts += ',';
        report::append_chart_json(c, charts);
    }
    charts += ']';
    if (batch::has_error(outcome)) batch::name_columns_as_given(map, options.units, row);
    // Changes row in place, so it must come after the charts are made and before the row is
    // written out.
    if (options.units == batch::Units::si) batch::convert_to_si(row);

    // The one set of words, the report's.
    const report::OutcomeWords words = report::outcome_words(outcome, options.units);
    // Keys and punctuation are written by hand, while the words go through append_json_string,
    // which quotes them. A new member needs its own leading comma.
    std::string t = "{\"status\":{\"kind\":";
    batch::append_json_string(status_kind(outcome.status), t);
    t += ",\"words\":";
    batch::append_json_string(words.status, t);
    t += "},\"row\":";
    append_text_row(row, options.units, t);
    t += ",\"refused\":";
    append_refused(answers, map, t);
    t += ",\"decision\":";
    append_texts(words.sentences, t);
    t += ",\"notes\":";
    append_texts(words.notes, t);
    t += ",\"chosen\":";
    batch::append_json_string(words.chosen, t);
    t += ",\"reached\":";
    batch::append_json_string(words.reached, t);
    t += ",\"charts\":" + charts;
    t += ",\"chart\":";
    if (chart.empty()) t += "null";
    else batch::append_json_string(chart, t);
    return t + "}";
}

}  // namespace wasm
