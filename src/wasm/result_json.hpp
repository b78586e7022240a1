// The one shape of every call's answer: {"ok":true,"value":...} or
// {"ok":false,"problem":{"where":...,"message":...,"stderr":...}}, where
// message is the words corv00-size gives after its name and stderr exactly
// what it writes to standard error for the same problem. A case that is not
// sized is a value, not a problem: only what keeps a call from running is.
#pragma once

#include <string>
#include <string_view>

namespace wasm {

enum class Where {
    options,  // an option refused
    input,    // the CSV cannot be read or taken as cases
    fields,   // one case's fields cannot make a case
};

struct Problem {
    Where where;
    std::string message;
    std::string stderr_text;
};

std::string ok_json(std::string_view value_json);
std::string problem_json(const Problem& p);

}  // namespace wasm
