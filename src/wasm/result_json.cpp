#include "wasm/result_json.hpp"

#include <array>

#include "batch/jsonl_writer.hpp"

namespace wasm {

namespace {

constexpr std::array<std::string_view, 3> where_names{"options", "input", "fields"};

}  // namespace

std::string ok_json(std::string_view value_json) {
    std::string t = "{\"ok\":true,\"value\":";
    t += value_json;
    return t + "}";
}

std::string problem_json(const Problem& p) {
    std::string t = "{\"ok\":false,\"problem\":{\"where\":";
    batch::append_json_string(where_names[static_cast<std::size_t>(p.where)], t);
    t += ",\"message\":";
    batch::append_json_string(p.message, t);
    t += ",\"stderr\":";
    batch::append_json_string(p.stderr_text, t);
    return t + "}}";
}

}  // namespace wasm
