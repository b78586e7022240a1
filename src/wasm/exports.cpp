// The module's C interface for sizing.mjs. A request comes as JSON, an
// input as bytes, each as (pointer, size) in the module's memory. Every call
// leaves one JSON answer of result_json.hpp's shape in the result buffer;
// bytes that must stay exactly the command's (the rows, the report) are
// buffers of their own. All stay until the next call.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <string>

#include "batch/batch_run.hpp"
#include "batch/describe.hpp"
#include "batch/input_columns.hpp"
#include "batch/jsonl_writer.hpp"
#include "batch/output_row.hpp"
#include "batch/si_units.hpp"
#include "batch/version.hpp"
#include "numeric/value.hpp"
#include "report/chart.hpp"
#include "report/html_report.hpp"
#include "sizing/case_outcome.hpp"
#include "sizing/catalogue.hpp"
#include "wasm/case_fields.hpp"
#include "wasm/case_result.hpp"
#include "wasm/field_units.hpp"
#include "wasm/run_request.hpp"

namespace {

std::string result;  // the JSON answer
std::string output;  // sizeCsv's rows
std::string report_text;

// The browser has no x87: the software form, as NO87 would choose.
[[maybe_unused]] const bool software = (numeric::set_evaluator(numeric::Evaluator::software), true);

std::string_view text(const char* p, std::size_t n) { return {p, n}; }

// The request, or the problem that it is none.
bool read_request(const char* p, std::size_t n, wasm::JsonValue& request) {
    if (auto problem = wasm::parse_json(text(p, n), request)) {
        result =
            wasm::problem_json({wasm::Where::options, *problem, std::string(wasm::program) + ": " + *problem + "\n"});
        return false;
    }
    return true;
}

// A case call: {"fields": {...}, "args": [...]}.
void case_call(const char* req, std::size_t req_size, wasm::CasePart part) {
    wasm::JsonValue request;
    if (!read_request(req, req_size, request)) return;
    wasm::RunRequest run;
    if (auto problem = wasm::read_run_request(request, run)) {
        result = wasm::problem_json(*problem);
        return;
    }
    wasm::CaseFields fields;
    const wasm::JsonValue* given = request.find("fields");
    if (auto problem = wasm::read_case_fields(given ? *given : wasm::JsonValue{}, fields)) {
        result = wasm::problem_json(*problem);
        return;
    }
    result = wasm::ok_json(wasm::case_value_json(fields, run.run, part));
}

}  // namespace

extern "C" {

// Sizes every case of the CSV input as corv00-size would with the request's
// options ({"args": [...], "report": bool, "decoded": bool}). The value:
// {"exitStatus", "cases", "notSized", "message"} (the command's exit status
// 0 or 1, and its standard error); the rows are the output buffer. A run the
// command ends with status 2 is a problem (where: input); the rows written
// before it are in the output buffer still. With the report asked for, the
// report buffer holds the file --report FILE would write: none after a
// problem, as that file is not written then.
EMSCRIPTEN_KEEPALIVE void corv00_size_csv(const char* in, std::size_t in_size, const char* req, std::size_t req_size) {
    output.clear();
    report_text.clear();
    wasm::JsonValue request;
    if (!read_request(req, req_size, request)) return;
    wasm::RunRequest run;
    if (auto problem = wasm::read_run_request(request, run)) {
        result = wasm::problem_json(*problem);
        return;
    }
    report::HtmlReport report(run.report_options);
    if (run.report) run.run.observer = &report;
    batch::StringSource source{std::string(in, in_size)};
    batch::StringSink out;
    const batch::RunResult r = batch::run_batch(source, out, run.run);
    output = std::move(out.text);
    const std::string message = batch::run_messages(r, wasm::program, false);
    if (r.status == batch::RunResult::Status::failed) {
        result = wasm::problem_json({wasm::Where::input, r.message, message});
        return;
    }
    if (run.report) {
        batch::StringSink file;
        report.write(file);
        report_text = std::move(file.text);
    }
    std::string v = "{\"exitStatus\":" + std::to_string(static_cast<int>(r.status)) +
                    ",\"cases\":" + std::to_string(r.cases) + ",\"notSized\":" + std::to_string(r.not_sized) +
                    ",\"message\":";
    batch::append_json_string(message, v);
    result = wasm::ok_json(v + "}");
}

// The options alone, read as corv00-size reads them: the value
// {"encoding": ...} tells the caller how to decode the input it sizes.
EMSCRIPTEN_KEEPALIVE void corv00_read_options(const char* req, std::size_t req_size) {
    wasm::JsonValue request;
    if (!read_request(req, req_size, request)) return;
    wasm::RunRequest run;
    if (auto problem = wasm::read_run_request(request, run)) {
        result = wasm::problem_json(*problem);
        return;
    }
    std::string v = "{\"encoding\":";
    batch::append_json_string(run.run.encoding, v);
    result = wasm::ok_json(v + "}");
}

// One case: see case_result.hpp.
EMSCRIPTEN_KEEPALIVE void corv00_size_case(const char* req, std::size_t req_size) {
    case_call(req, req_size, wasm::CasePart::figures);
}
EMSCRIPTEN_KEEPALIVE void corv00_result_screen(const char* req, std::size_t req_size) {
    case_call(req, req_size, wasm::CasePart::screen);
}

// {"fields": {...}, "units": "si" or "screens"}: see field_units.hpp.
EMSCRIPTEN_KEEPALIVE void corv00_fields_in_units(const char* req, std::size_t req_size) {
    wasm::JsonValue request;
    if (!read_request(req, req_size, request)) return;
    const wasm::JsonValue* units = request.find("units");
    const bool si = units && units->text == "si";
    if (!units || (!si && units->text != "screens")) {
        const std::string m = "units takes si or screens";
        result = wasm::problem_json({wasm::Where::options, m, std::string(wasm::program) + ": " + m + "\n"});
        return;
    }
    wasm::CaseFields fields;
    const wasm::JsonValue* given = request.find("fields");
    if (auto problem = wasm::read_case_fields(given ? *given : wasm::JsonValue{}, fields)) {
        result = wasm::problem_json(*problem);
        return;
    }
    result = wasm::ok_json(wasm::fields_in_units_json(fields, si ? batch::Units::si : batch::Units::screens));
}

// The input columns as the batch defines them: [{"name", "si" (its SI name
// or null), "unit", "siUnit", "required", "number", "meaning"}].
EMSCRIPTEN_KEEPALIVE void corv00_input_columns() {
    std::string t = "[";
    for (const batch::InputColumn& c : batch::input_columns) {
        if (t.size() > 1) t += ',';
        t += "{\"name\":";
        batch::append_json_string(c.name, t);
        t += ",\"si\":";
        if (c.si_name.empty()) t += "null";
        else batch::append_json_string(c.si_name, t);
        t += ",\"unit\":";
        batch::append_json_string(c.unit, t);
        t += ",\"siUnit\":";
        if (c.si_name.empty()) batch::append_json_string(c.unit, t);
        else
            batch::append_json_string(
                batch::si_unit(c.si == batch::SiInput::celsius ? batch::Quantity::temperature : batch::Quantity::length)
                    .unit,
                t);
        t += std::string(",\"required\":") + (c.required ? "true" : "false");
        t += std::string(",\"number\":") + (c.number ? "true" : "false");
        t += ",\"meaning\":";
        batch::append_json_string(c.meaning, t);
        t += '}';
    }
    result = t + "]";
}

// The catalogue as the core defines it, for a page that names or lists its
// products: {"heatExchangers": [{"model", "column", "designation"}],
// "fanPackages": [{"model", "column"}], "airConditioners": [{"designation",
// "several"}], the supply notes, and the air conditioners' working range as
// the screens write it and in SI ({"screens": "65", "si": "18.3"}).
EMSCRIPTEN_KEEPALIVE void corv00_catalogue() {
    const sizing::Catalogue& c = sizing::catalogue;
    std::string t = "{\"heatExchangers\":[";
    for (std::size_t i = 0; i < c.heat_exchangers.size(); ++i) {
        const sizing::HxModel& m = c.heat_exchangers[i];
        if (i) t += ',';
        t += "{\"model\":";
        batch::append_json_string(m.model, t);
        t += ",\"column\":";
        batch::append_json_string(m.column, t);
        t += ",\"designation\":";
        batch::append_json_string(m.designation, t);
        t += '}';
    }
    t += "],\"fanPackages\":[";
    for (std::size_t i = 0; i < c.fan_packages.size(); ++i) {
        const sizing::FanPackage& f = c.fan_packages[i];
        if (i) t += ',';
        t += "{\"model\":";
        batch::append_json_string(f.model, t);
        t += ",\"column\":";
        batch::append_json_string(f.column, t);
        t += '}';
    }
    t += "],\"airConditioners\":[";
    for (std::size_t i = 0; i < c.ac_bands.size(); ++i) {
        if (i) t += ',';
        t += "{\"designation\":";
        batch::append_json_string(c.ac_bands[i].designation, t);
        t += std::string(",\"several\":") + (c.ac_bands[i].several ? "true" : "false") + "}";
    }
    t += "]";
    const auto text = [&](std::string_view key, std::string_view v) {
        t += ",\"" + std::string(key) + "\":";
        batch::append_json_string(v, t);
    };
    const auto temperature = [&](std::string_view key, numeric::Single v) {
        const std::string f = batch::figure_text(v);
        t += ",\"" + std::string(key) + "\":{\"screens\":";
        batch::append_json_string(f, t);
        t += ",\"si\":";
        batch::append_json_string(batch::si_figure(batch::Quantity::temperature, f), t);
        t += '}';
    };
    text("hxSupplyNote", c.hx_supply_note);
    text("acSupplyNote", c.ac_supply_note);
    temperature("acLowestDesired", c.ac_lowest_desired);
    temperature("acHighestAmbient", c.ac_highest_ambient);
    result = t + "}";
}

// The case statuses, each the module's name for it and the core's words:
// {"sized": "sized", "beyond_equipment": "no equipment can hold it", ...}.
EMSCRIPTEN_KEEPALIVE void corv00_status_words() {
    std::string t = "{";
    for (const sizing::CaseStatus s :
         {sizing::CaseStatus::sized, sizing::CaseStatus::beyond_equipment, sizing::CaseStatus::not_sized}) {
        if (t.size() > 1) t += ',';
        batch::append_json_string(wasm::status_kind(s), t);
        t += ':';
        batch::append_json_string(sizing::status_words(s), t);
    }
    result = t + "}";
}

EMSCRIPTEN_KEEPALIVE void corv00_describe() { result = batch::describe_text(); }
EMSCRIPTEN_KEEPALIVE void corv00_describe_json() { result = batch::describe_json(); }
EMSCRIPTEN_KEEPALIVE void corv00_version() { result = std::string(batch::version); }
// The stylesheet of sizeCase's charts: the report's, the chosen curve's
// width by class.
EMSCRIPTEN_KEEPALIVE void corv00_chart_style() {
    result.clear();
    report::append_chart_style(result, report::ChosenWidth::chosen_class);
}

EMSCRIPTEN_KEEPALIVE const char* corv00_result_data() { return result.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t corv00_result_size() { return result.size(); }
EMSCRIPTEN_KEEPALIVE const char* corv00_output_data() { return output.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t corv00_output_size() { return output.size(); }
EMSCRIPTEN_KEEPALIVE const char* corv00_report_data() { return report_text.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t corv00_report_size() { return report_text.size(); }

}  // extern "C"
