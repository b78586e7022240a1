// A call's request from JavaScript, one JSON object: the little of JSON the
// calls need (objects, arrays, strings, true, false, null; a number kept as
// its text). Any text at all gives a value or a problem, never a crash.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wasm {

struct JsonValue {
    enum class Kind { null, boolean, number, string, array, object };
    Kind kind = Kind::null;
    bool boolean = false;
    std::string text;                                       // a string, or a number's text
    std::vector<JsonValue> items;                           // an array
    std::vector<std::pair<std::string, JsonValue>> fields;  // an object, in its order

    const JsonValue* find(std::string_view key) const;
};

// The problem says where the text stops being JSON.
std::optional<std::string> parse_json(std::string_view text, JsonValue& out);

}  // namespace wasm
