#include "wasm/field_units.hpp"

#include "batch/case_answers.hpp"
#include "batch/input_columns.hpp"
#include "batch/jsonl_writer.hpp"
#include "batch/output_row.hpp"
#include "batch/si_units.hpp"

namespace wasm {

std::string fields_in_units_json(const CaseFields& f, batch::Units units) {
    using batch::In;
    const batch::CsvRecord& record = f.record;
    const batch::HeaderMap& map = f.map;
    batch::CaseAnswers a;
    batch::read_case_row(record, map, false, a);

    const std::array<std::pair<In, const batch::NumberAnswer*>, 6> fields{{
        {In::height, &a.height},
        {In::width, &a.width},
        {In::depth, &a.depth},
        {In::ambient, &a.ambient},
        {In::desired, &a.desired},
        {In::measured, &a.measured},
    }};
    const bool to_si = units == batch::Units::si;
    std::string t = "{";
    for (const auto& [c, answer] : fields) {
        const std::size_t k = static_cast<std::size_t>(c);
        const batch::InputColumn& column = batch::input_columns[k];
        const auto at = map[c];
        std::string text(at && *at < record.count ? batch::trimmed(record.field(*at)) : std::string_view{});
        // The answer's value is in the screens' units whichever name it came under.
        if (map.si[k] != to_si && !text.empty() && answer->refused.empty()) {
            text = batch::figure_text(answer->value);
            if (to_si)
                text = batch::si_figure(
                    column.si == batch::SiInput::celsius ? batch::Quantity::temperature : batch::Quantity::length,
                    text);
        }
        if (t.size() > 1) t += ',';
        batch::append_json_string(to_si ? column.si_name : column.name, t);
        t += ':';
        batch::append_json_string(text, t);
    }
    return t + "}";
}

}  // namespace wasm
