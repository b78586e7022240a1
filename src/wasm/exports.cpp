// The module's C interface for sizing.mjs. A request comes as JSON, an
// input as bytes, each as (pointer, size) in the module's memory. Every call
// leaves one JSON answer of result_json.hpp's shape in the result buffer;
// bytes that must stay exactly the command's (the rows, the report) are
// buffers of their own. All stay until the next call.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <initializer_list>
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
#include "report/input_words.hpp"
#include "report/si_units.hpp"
#include "sizing/answers.hpp"
#include "sizing/case_calculations.hpp"
#include "sizing/case_outcome.hpp"
#include "sizing/catalogue.hpp"
#include "wasm/case_fields.hpp"
#include "wasm/case_result.hpp"
#include "wasm/field_units.hpp"
#include "wasm/json_object.hpp"
#include "wasm/run_request.hpp"

namespace {

std::string result;  // the JSON answer
std::string output;  // sizeCsv's rows
std::string report_text;

// The browser has no x87: the software form, as NO87 would choose.
[[maybe_unused]] const bool software = (numeric::set_evaluator(numeric::Evaluator::software), true);

std::string_view text(const char* p, std::size_t n) { return {p, n}; }

// An option refused, as the command says it.
std::string options_problem(const std::string& message) {
    return wasm::problem_json({wasm::Where::options, message, std::string(wasm::program) + ": " + message + "\n"});
}

// The request, or the problem that it is none.
bool read_request(const char* p, std::size_t n, wasm::JsonValue& request) {
    if (auto problem = wasm::parse_json(text(p, n), request)) {
        result = options_problem(*problem);
        return false;
    }
    return true;
}

// The request and its options, or the problem with either.
bool read_run(const char* p, std::size_t n, wasm::JsonValue& request, wasm::RunRequest& run) {
    if (!read_request(p, n, request)) return false;
    if (auto problem = wasm::read_run_request(request, run)) {
        result = wasm::problem_json(*problem);
        return false;
    }
    return true;
}

// A case call: {"fields": {...}, "args": [...], "chart": bool}.
void case_call(const char* req, std::size_t req_size, wasm::CasePart part) {
    wasm::JsonValue request;
    wasm::RunRequest run;
    if (!read_run(req, req_size, request, run)) return;
    wasm::CaseFields fields;
    const wasm::JsonValue* given = request.find("fields");
    if (auto problem = wasm::read_case_fields(given ? *given : wasm::JsonValue{}, fields)) {
        result = wasm::problem_json(*problem);
        return;
    }
    result = wasm::ok_json(wasm::case_value_json(fields, run.run, part, run.chart));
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
    wasm::RunRequest run;
    if (!read_run(req, req_size, request, run)) return;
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
// {"encoding": ..., "separator": ...} tells the caller how to decode the
// input it sizes (an empty separator: found from the header line).
EMSCRIPTEN_KEEPALIVE void corv00_read_options(const char* req, std::size_t req_size) {
    wasm::JsonValue request;
    wasm::RunRequest run;
    if (!read_run(req, req_size, request, run)) return;
    std::string v;
    wasm::JsonObject(v)
        .text("encoding", run.run.encoding)
        .text("separator", run.run.separator ? std::string(1, run.run.separator) : std::string());
    result = wasm::ok_json(v);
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
        result = options_problem("units takes si or screens");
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
// or null), "unit", "siUnit", "required", "number", "meaning"}], with the
// report's label for each ("Desired temperature").
EMSCRIPTEN_KEEPALIVE void corv00_input_columns() {
    std::string t = "[";
    for (std::size_t i = 0; i < batch::input_column_count; ++i) {
        const batch::InputColumn& c = batch::input_columns[i];
        if (t.size() > 1) t += ',';
        const batch::Quantity q =
            c.si == batch::SiInput::celsius ? batch::Quantity::temperature : batch::Quantity::length;
        wasm::JsonObject(t)
            .text("name", c.name)
            .text_or_null("si", c.si_name)
            .text("unit", c.unit)
            .text("siUnit", c.si_name.empty() ? c.unit : batch::si_unit(q).unit)
            .boolean("required", c.required)
            .boolean("number", c.number)
            .text("meaning", c.meaning)
            .text("label", report::input_words[i].label);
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
    // A list of one object per item.
    const auto list = [](const auto& items, auto&& write) {
        std::string l = "[";
        for (const auto& item : items) {
            if (l.size() > 1) l += ',';
            wasm::JsonObject o(l);
            write(o, item);
        }
        return l + "]";
    };
    const auto temperature = [](numeric::Single v) {
        const std::string f = batch::figure_text(v);
        std::string t;
        wasm::JsonObject(t).text("screens", f).text("si", batch::si_figure(batch::Quantity::temperature, f));
        return t;
    };
    std::string t;
    wasm::JsonObject(t)
        .json("heatExchangers",
              list(c.heat_exchangers,
                   [](wasm::JsonObject& o, const sizing::HxModel& m) {
                       o.text("model", m.model).text("column", m.column).text("designation", m.designation);
                   }))
        .json("fanPackages", list(c.fan_packages,
                                  [](wasm::JsonObject& o, const sizing::FanPackage& f) {
                                      o.text("model", f.model).text("column", f.column);
                                  }))
        .json("airConditioners", list(c.ac_bands,
                                      [](wasm::JsonObject& o, const sizing::AcBand& b) {
                                          o.text("designation", b.designation).boolean("several", b.several);
                                      }))
        .text("hxSupplyNote", c.hx_supply_note)
        .text("acSupplyNote", c.ac_supply_note)
        .json("acLowestDesired", temperature(c.ac_lowest_desired))
        .json("acHighestAmbient", temperature(c.ac_highest_ambient));
    result = t;
}

// The one-letter answers as the core reads them, for a page whose choices
// send them: {"nema": [{"letter", "meaning"}], "heater": [...], "surfaces":
// [...], "faces": ["T", ...]} (the faces in the core's order).
EMSCRIPTEN_KEEPALIVE void corv00_answers() {
    const auto list = [](const auto& rules, std::initializer_list<std::string_view> meanings) {
        std::string l = "[";
        for (const auto& r : rules) {
            if (l.size() > 1) l += ',';
            wasm::JsonObject(l)
                .text("letter", std::string_view(&r.letter, 1))
                .text("meaning", meanings.begin()[static_cast<std::size_t>(r.meaning)]);
        }
        return l + "]";
    };
    std::string faces = "[";
    for (const sizing::FaceRule& f : sizing::face_table) {
        if (faces.size() > 1) faces += ',';
        faces += '"';
        faces += f.letter;
        faces += '"';
    }
    std::string t;
    wasm::JsonObject(t)
        .json("nema", list(sizing::nema_answers, {"heat_exchangers", "fan_packages"}))
        .json("heater", list(sizing::insulation_answers, {"insulated", "uninsulated"}))
        .json("surfaces", list(sizing::surfaces_answers, {"all_free", "some_covered"}))
        .json("faces", faces + "]");
    result = t;
}

// The case statuses, each the module's name for it and the core's words:
// {"sized": "sized", "beyond_equipment": "no equipment can hold it", ...}.
EMSCRIPTEN_KEEPALIVE void corv00_status_words() {
    std::string t;
    {
        wasm::JsonObject o(t);
        for (const sizing::CaseStatus s :
             {sizing::CaseStatus::sized, sizing::CaseStatus::beyond_equipment, sizing::CaseStatus::not_sized})
            o.text(wasm::status_kind(s), sizing::status_words(s));
    }
    result = t;
}

// The units as a reader writes them, by the batch's names of either system:
// {"F": "\u00B0F", "m2": "m\u00B2", ...}; a unit not named is written as it is.
EMSCRIPTEN_KEEPALIVE void corv00_unit_words() {
    std::string t;
    {
        wasm::JsonObject o(t);
        for (const auto& s : report::unit_spellings()) o.text(s[0], s[1]);
    }
    result = t;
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
