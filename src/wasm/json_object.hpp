// One JSON object written member by member into a text, the commas and the
// braces in their places: the object closes when it goes out of scope.
#pragma once

#include <string>
#include <string_view>

#include "batch/jsonl_writer.hpp"

namespace wasm {

class JsonObject {
public:
    explicit JsonObject(std::string& out) : out_(out) { out_ += '{'; }
    ~JsonObject() { out_ += '}'; }
    JsonObject(const JsonObject&) = delete;
    JsonObject& operator=(const JsonObject&) = delete;

    JsonObject& text(std::string_view key, std::string_view v) {
        batch::append_json_string(v, member(key));
        return *this;
    }
    // null for the empty text.
    JsonObject& text_or_null(std::string_view key, std::string_view v) {
        if (v.empty()) member(key) += "null";
        else text(key, v);
        return *this;
    }
    JsonObject& boolean(std::string_view key, bool v) {
        member(key) += v ? "true" : "false";
        return *this;
    }
    // A value already JSON.
    JsonObject& json(std::string_view key, std::string_view v) {
        member(key) += v;
        return *this;
    }

private:
    std::string& member(std::string_view key) {
        if (!first_) out_ += ',';
        first_ = false;
        batch::append_json_string(key, out_);
        return out_ += ':';
    }

    std::string& out_;
    bool first_ = true;
};

}  // namespace wasm
