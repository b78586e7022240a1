// The one environment variable the program reads: NO87 asks for the
// software form of the evaluation format, and a value that is not blank is
// echoed before the first screen operation.
#pragma once

#include <string>

#include "numeric/value.hpp"

namespace numeric {

struct No87Setting {
    Evaluator evaluator = Evaluator::hardware;
    // Written by main as echo + "\r\n" to the standard output, before the
    // first screen operation, when not empty.
    std::string echo;
};

// Pure: looks for the first entry that begins with "NO87=" in a
// null-terminated environment (envp may be null). Without one, or where the
// hardware form does not exist, the evaluator is the default.
No87Setting read_no87(const char* const* envp);

// read_no87, then set_evaluator with its choice.
No87Setting apply_no87(const char* const* envp);

}  // namespace numeric
