#include "wasm/case_fields.hpp"

#include "wasm/run_request.hpp"

namespace wasm {

namespace {

Problem fields_problem(const std::string& message) {
    return {Where::fields, message, std::string(program) + ": " + message + "\n"};
}

void view(const std::vector<std::string>& texts, batch::CsvRecord& r) {
    r.fields.assign(texts.begin(), texts.end());
    r.count = texts.size();
}

}  // namespace

std::optional<Problem> read_case_fields(const JsonValue& fields, CaseFields& out) {
    if (fields.kind != JsonValue::Kind::object) return fields_problem("the fields are no object");
    out.names.clear();
    out.values.clear();
    const auto add = [&](std::string_view name, std::string_view value) {
        out.names.emplace_back(name);
        out.values.emplace_back(value);
    };
    out.header.line = 1;
    out.record.line = 2;
    for (const auto& [name, value] : fields.fields) {
        bool known = false;
        for (const batch::InputColumn& c : batch::input_columns) known |= name == c.name || name == c.si_name;
        if (!known || name.empty()) return fields_problem("unknown field '" + name + "'");
        if (value.kind == JsonValue::Kind::null) continue;
        if (value.kind != JsonValue::Kind::string) return fields_problem("field '" + name + "' is no text");
        add(name, value.text);
    }
    // A field not given is an empty one, under the name that the screens' units give it.
    const auto given = [&](std::string_view name) {
        const JsonValue* v = name.empty() ? nullptr : fields.find(name);
        return v && v->kind != JsonValue::Kind::null;
    };
    for (const batch::InputColumn& c : batch::input_columns)
        if (!given(c.name) && !given(c.si_name)) {
            add(c.name, "");
        }
    view(out.names, out.header);
    view(out.values, out.record);
    // Strict: every name is an input column already, so only a repeat or a
    // missing column is left to refuse.
    if (auto message = batch::map_header(out.header, true, out.map)) return fields_problem(*message);
    out.record.end_line = 2;
    return std::nullopt;
}

}  // namespace wasm
