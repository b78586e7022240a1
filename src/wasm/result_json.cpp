/*
 * Builds both answers as text: a value goes in as ready JSON, a problem's texts are escaped.
 */
#include "wasm/result_json.hpp"

#include <array>

#include "wasm/json_object.hpp"

namespace wasm {

namespace {

// Indexed by Where, so the order must match.
constexpr std::array<std::string_view, 3> where_names{"options", "input", "fields"};

}  // namespace

std::string ok_json(std::string_view value_json) {
    std::string t = "{\"ok\":true,\"value\":";
    t += value_json;
    return t + "}";
}

std::string problem_json(const Problem& p) {
    std::string problem;
    // The temporary closes its brace at the semicolon, so problem is complete before its use
    // below.
    JsonObject(problem)
        .text("where", where_names[static_cast<std::size_t>(p.where)])
        .text("message", p.message)
        .text("stderr", p.stderr_text);
    std::string t;
    JsonObject(t).boolean("ok", false).json("problem", problem);
    return t;
}

}  // namespace wasm
