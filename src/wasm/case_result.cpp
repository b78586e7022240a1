#include "wasm/case_result.hpp"

#include "batch/byte_source.hpp"
#include "batch/case_answers.hpp"
#include "batch/case_observer.hpp"
#include "batch/case_sizing.hpp"
#include "batch/csv_reader.hpp"
#include "batch/input_columns.hpp"
#include "batch/jsonl_writer.hpp"
#include "batch/output_row.hpp"
#include "report/chart.hpp"
#include "wasm/case_decision.hpp"
#include "wasm/case_screen.hpp"

namespace wasm {

namespace {

using batch::In;

void append_refused(const batch::CaseAnswers& a, std::string& t) {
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
        batch::append_json_string(batch::column_name(column), t);
        t += ':';
        batch::append_json_string(refused, t);
    }
    t += '}';
}

}  // namespace

std::string problem_json(std::string_view message) {
    std::string t = "{\"problem\":";
    batch::append_json_string(message, t);
    return t + "}";
}

std::string case_result_json(std::string_view csv, const batch::RunOptions&, CasePart part) {
    batch::StringSource in{std::string(csv)};
    batch::CsvReader reader(in);
    batch::CsvRecord record;
    if (!reader.next(record)) return problem_json("no header line: the input is empty");
    batch::HeaderMap map;
    if (auto message = batch::map_header(record, map)) return problem_json(*message);
    if (!reader.next(record)) return problem_json("no case after the header");

    batch::CaseAnswers answers;
    batch::read_case_row(record, map, answers);
    const batch::CaseOutcome outcome = batch::size_case(answers);
    if (part == CasePart::screen) {
        const std::optional<std::string> keys = dialogue_keys(record, map, outcome);
        return "{\"screen\":" + (keys ? case_screen_json(*keys) : std::string("null")) + "}";
    }
    batch::OutputRow row;
    batch::fill_row(record.line, answers, outcome, row);

    std::string t = "{\"row\":";
    batch::append_json_row(row, t);
    t.pop_back();  // the row's line end
    t += ",\"refused\":";
    append_refused(answers, t);
    t += ",\"decision\":[";
    const std::vector<std::string> lines = case_decision(outcome);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) t += ',';
        batch::append_json_string(lines[i], t);
    }
    std::string chart;
    report::append_chart({record, map, answers, outcome, row}, chart, report::ChosenWidth::chosen_class);
    t += "],\"chart\":";
    if (chart.empty()) t += "null";
    else batch::append_json_string(chart, t);
    return t + "}";
}

}  // namespace wasm
