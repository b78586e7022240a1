// corv00-size's command line as data: each option one row of a table, read
// here for the program and for the WebAssembly module alike, so both accept
// the same options and refuse the same ones in the same words.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/run_options.hpp"

namespace batch {

// The report's first page as --project, --customer, --prepared-by,
// --revision and --date give it: texts, empty when not given.
struct ReportFields {
    std::string project, customer, prepared_by, revision, date;
};

struct CommandLine {
    enum class Action { size, help, version, describe };
    Action action = Action::size;
    RunOptions run;
    std::vector<std::string> paths;  // none: standard input
    // --report FILE; "-" puts the report on standard output instead of the rows.
    std::optional<std::string> report;
    ReportFields report_fields;
};

// Reads the arguments after the program's name. Reading stops at --help or
// --version. A usage problem comes back in the words the program writes
// after its name ("--units takes si or screens, not 'metric'").
std::optional<std::string> read_command_line(std::span<const std::string_view> args, CommandLine& line);

// What the program writes to standard error for that problem: the problem
// led by its name, then where to find the usage.
std::string usage_message(std::string_view program, std::string_view problem);

}  // namespace batch
