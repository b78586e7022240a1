/*
 * Reads the case's row once through the batch reader, then goes through the input columns in their
 * order and writes those with both an SI name and a number answer into one JSON object. A figure
 * is converted only when its field came in the other units, holds text and was not refused;
 * otherwise the trimmed text goes out unchanged.
 */
#include "wasm/field_units.hpp"

#include "batch/case_answers.hpp"
#include "batch/input_columns.hpp"
#include "batch/jsonl_writer.hpp"
#include "batch/output_row.hpp"
#include "batch/si_units.hpp"

namespace wasm {

namespace {

// The answer the batch read from a number column.
const batch::NumberAnswer* number_answer(const batch::CaseAnswers& a, batch::In c) {
    using batch::In;
    switch (c) {
        case In::height: return &a.height;
        case In::width: return &a.width;
        case In::depth: return &a.depth;
        case In::ambient: return &a.ambient;
        case In::desired: return &a.desired;
        case In::measured: return &a.measured;
        case In::watts: return &a.watts;
        case In::min_ambient: return &a.min_ambient;
        // The caller leaves out a column that gets null here, so a new number column with an SI
        // form needs its own case above.
        default: return nullptr;
    }
}

}  // namespace

std::string fields_in_units_json(const CaseFields& f, batch::Units units) {
    using batch::In;
    const batch::CsvRecord& record = f.record;
    const batch::HeaderMap& map = f.map;
    batch::CaseAnswers a;
    batch::read_case_row(record, map, false, a);

    const bool to_si = units == batch::Units::si;
    std::string t = "{";
    for (std::size_t k = 0; k < batch::input_column_count; ++k) {
        const In c = static_cast<In>(k);
        const batch::InputColumn& column = batch::input_columns[k];
        const batch::NumberAnswer* answer = number_answer(a, c);
        if (column.si_name.empty() || !answer) continue;
        const auto at = map[c];
        // A column the header lacks, or a row too short to reach it, gives the empty text; its key
        // is still written.
        std::string text(at && *at < record.count ? batch::trimmed(record.field(*at)) : std::string_view{});
        // The answer's value is in the screens' units whichever name it came under.
        if (map.si[k] != to_si && !text.empty() && answer->refused.empty()) {
            text = batch::figure_text(answer->value);
            if (to_si)
                text = batch::si_figure(
                    column.si == batch::SiInput::celsius ? batch::Quantity::temperature : batch::Quantity::length,
                    text);
        }
        // A size of 1 is the opening brace alone, so the first member written gets no comma even
        // when earlier columns were skipped.
        if (t.size() > 1) t += ',';
        batch::append_json_string(to_si ? column.si_name : column.name, t);
        t += ':';
        batch::append_json_string(text, t);
    }
    return t + "}";
}

}  // namespace wasm
