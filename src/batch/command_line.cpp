/*
 * Reads the arguments in one pass against a table of options. For each option the loop finds its
 * row, settles its value from the text after '=', the next argument or a default, and calls the
 * row's apply function, which checks the value and stores it in the CommandLine. The first problem
 * ends the reading, with the settings made so far left in place. An option given twice keeps its
 * last value, while paths add up in order.
 */
#include "batch/command_line.hpp"

#include <array>
#include <charconv>

namespace batch {

namespace {

using Problem = std::optional<std::string>;

enum class Takes {
    nothing,  // --json
    value,    // --units si or --units=si
    yes_no,   // --decimal-comma alone means yes; =yes or =no, never a separate word
};

// The table is constexpr and apply is a plain function pointer, so a row's lambda can capture
// nothing and reaches its target through line alone.
struct OptionRow {
    std::string_view name;
    Takes takes;
    // value: the option's text ("" for a bare flag); missing: none followed.
    Problem (*apply)(std::string_view value, bool missing, CommandLine& line);
};

Problem refused(std::string_view option, std::string_view takes, std::string_view value) {
    return std::string(option) + " takes " + std::string(takes) + ", not '" + std::string(value) + "'";
}

Problem set_action(CommandLine& line, CommandLine::Action a) {
    line.action = a;
    return std::nullopt;
}

// A first-page field of the report: any text, the empty one included.
template <std::string ReportFields::*field>
Problem set_field(std::string_view v, bool, CommandLine& l) {
    // A missing value needs no check here: it stores an empty text, and read_command_line then
    // reports the option as lacking its value.
    l.report_fields.*field = std::string(v);
    return std::nullopt;
}

constexpr std::array<OptionRow, 18> option_rows{{
    {"--help", Takes::nothing, [](auto, bool, CommandLine& l) { return set_action(l, CommandLine::Action::help); }},
    {"-h", Takes::nothing, [](auto, bool, CommandLine& l) { return set_action(l, CommandLine::Action::help); }},
    {"--version", Takes::nothing,
     [](auto, bool, CommandLine& l) { return set_action(l, CommandLine::Action::version); }},
    {"--describe", Takes::nothing,
     [](auto, bool, CommandLine& l) { return set_action(l, CommandLine::Action::describe); }},
    {"--json", Takes::nothing,
     [](auto, bool, CommandLine& l) -> Problem {
         l.run.format = Format::json_lines;
         return std::nullopt;
     }},
    {"--strict", Takes::nothing,
     [](auto, bool, CommandLine& l) -> Problem {
         l.run.strict = true;
         return std::nullopt;
     }},
    {"--decimal-comma", Takes::yes_no,
     [](std::string_view v, bool, CommandLine& l) -> Problem {
         if (v == "yes") l.run.decimal_comma = DecimalComma::yes;
         else if (v == "no") l.run.decimal_comma = DecimalComma::no;
         else return refused("--decimal-comma", "yes or no", v);
         return std::nullopt;
     }},
    {"--bom", Takes::yes_no,
     [](std::string_view v, bool, CommandLine& l) -> Problem {
         if (v == "yes") l.run.bom = Bom::yes;
         else if (v == "no") l.run.bom = Bom::no;
         else return refused("--bom", "yes or no", v);
         return std::nullopt;
     }},
    {"--units", Takes::value,
     [](std::string_view v, bool missing, CommandLine& l) -> Problem {
         if (v == "si") l.run.units = Units::si;
         else if (v == "screens" || v == "imperial") l.run.units = Units::screens;
         else if (!missing) return refused("--units", "si or screens", v);
         return std::nullopt;
     }},
    {"--delimiter", Takes::value,
     [](std::string_view v, bool missing, CommandLine& l) -> Problem {
         if (v == "," || v == ";") l.run.separator = v[0];
         else if (v == "tab" || v == "\t" || v == "\\t") l.run.separator = '\t';
         else if (!missing) return refused("--delimiter", ", ; or tab", v);
         return std::nullopt;
     }},
    {"--encoding", Takes::value,
     [](std::string_view v, bool missing, CommandLine& l) -> Problem {
         if (!missing && v.empty()) return "--encoding needs an encoding's name";
         l.run.encoding = v;
         return std::nullopt;
     }},
    {"--jobs", Takes::value,
     [](std::string_view v, bool missing, CommandLine& l) -> Problem {
         std::size_t n = 0;
         const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
         // The whole text has to be the number: '4x' stops short of the end, '-1' and '+4' do not
         // parse as unsigned, and an overflowing number sets ec. 0 parses but is below the range.
         if (!missing && (v.empty() || ec != std::errc{} || end != v.data() + v.size() || n < 1 || n > max_jobs))
             return refused("--jobs", "a number of threads from 1 to " + std::to_string(max_jobs), v);
         l.run.jobs = n;
         return std::nullopt;
     }},
    {"--report", Takes::value,
     [](std::string_view v, bool missing, CommandLine& l) -> Problem {
         // Answers a missing value itself, so the general message for it is not reached for this
         // option.
         if (missing || v.empty()) return "--report needs a file name (or -)";
         l.report = std::string(v);
         return std::nullopt;
     }},
    {"--project", Takes::value, set_field<&ReportFields::project>},
    {"--customer", Takes::value, set_field<&ReportFields::customer>},
    {"--prepared-by", Takes::value, set_field<&ReportFields::prepared_by>},
    {"--revision", Takes::value, set_field<&ReportFields::revision>},
    {"--date", Takes::value, set_field<&ReportFields::date>},
}};

}  // namespace

std::optional<std::string> read_command_line(std::span<const std::string_view> args, CommandLine& line) {
    bool options_done = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        // A lone '-' and an empty argument are too short to be options and count as paths. After
        // '--' everything does, so a file named '-x.csv' can be given.
        if (options_done || a.size() < 2 || a[0] != '-') {
            line.paths.emplace_back(a);
            continue;
        }
        if (a == "--") {
            options_done = true;
            continue;
        }
        const OptionRow* row = nullptr;
        std::string_view value;
        bool missing = false, joined = false;
        // A name matches whole or up to an '=', so no row can take another's argument and their
        // order does not matter. '--units=si' has its '=' at index 7 and the value from index 8.
        // '--json=1' matches no row, as --json takes nothing, and ends as an unknown option.
        for (const OptionRow& r : option_rows) {
            if (a == r.name) {
                row = &r;
            } else if (r.takes != Takes::nothing && a.size() > r.name.size() && a.starts_with(r.name) &&
                       a[r.name.size()] == '=') {
                row = &r;
                value = a.substr(r.name.size() + 1);
                joined = true;
            }
            if (row) break;
        }
        if (!row) return "unknown option '" + std::string(a) + "'";
        // Only the bare flag means yes. '--bom=' is joined with an empty value, which its row
        // refuses.
        if (row->takes == Takes::yes_no && !joined) value = "yes";
        if (row->takes == Takes::value && !joined) {
            missing = i + 1 >= args.size();
            // The next argument is taken whatever it looks like and is skipped by the loop:
            // '--units --json' gives --units the value '--json', which is refused.
            if (!missing) value = args[++i];
        }
        // Runs before the check for a missing value, so that a row with its own wording for that
        // case can speak first.
        if (auto problem = row->apply(value, missing, line)) return problem;
        if (missing) return "option '" + std::string(a) + "' needs a value";
        // Nothing after these two is looked at: '--help --bogus' is accepted, while '--bogus
        // --help' has already returned its problem.
        if (line.action == CommandLine::Action::help || line.action == CommandLine::Action::version) break;
    }
    return std::nullopt;
}

// Gives two lines, each ended by a newline, so the caller can write the text as it is.
std::string usage_message(std::string_view program, std::string_view problem) {
    const std::string p(program);
    return p + ": " + std::string(problem) + "\nTry '" + p + " --help'.\n";
}

}  // namespace batch
