// corv00-size: sizes every case of a CSV file as the screens would, one
// output row per case. Exit status 0 when every case was sized, 1 when some
// could not be, 2 for a usage, read or write error.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/report_date.hpp"
#include "app/report_file.hpp"
#include "batch/batch_run.hpp"
#include "batch/describe.hpp"
#include "batch/version.hpp"
#include "numeric/no87.hpp"
#include "report/html_report.hpp"

extern char** environ;

namespace {

constexpr std::string_view program = "corv00-size";

constexpr std::string_view help_text =
    "Usage: corv00-size [OPTION]... [FILE]...\n"
    "Sizes the climate equipment of every enclosure in CSV files, with the\n"
    "figures the corv00 screens show for the same answers.\n"
    "\n"
    "Each FILE is CSV with a header line; with no FILE, or -, standard input is\n"
    "read. Several files are sized one after another under one header, with a\n"
    "file column.\n"
    "\n"
    "  --json              write JSON Lines instead of CSV\n"
    "  --units si|screens  figures in mm, m2, degrees C, m3/h and W, or in the\n"
    "                      screens' in, sq. ft., F, CFM, BTU/hr (the default)\n"
    "  --delimiter C       the separator: , ; or tab (default: from the header)\n"
    "  --decimal-comma[=yes|no]\n"
    "                      read and write a decimal comma (default: with ; or tab)\n"
    "  --encoding NAME     the input's encoding, as iconv names it (default: UTF-8,\n"
    "                      UTF-16 with a byte-order mark, a field not UTF-8 as\n"
    "                      Windows-1252)\n"
    "  --strict            refuse columns that are no input\n"
    "  --report REPORT     also write every case to REPORT as an HTML document (a\n"
    "                      summary, then each case's figures, decision and chart,\n"
    "                      one to a printed page); the rows still go to standard\n"
    "                      output. --report - writes the report to standard\n"
    "                      output instead of the rows\n"
    "  --project TEXT, --customer TEXT, --prepared-by TEXT, --revision TEXT\n"
    "                      the report's first page: whose it is; the project\n"
    "                      also stands at the foot of every printed page\n"
    "  --date TEXT         the report's date (default: today, or the day of\n"
    "                      SOURCE_DATE_EPOCH when that is set)\n"
    "  --describe          list the input and output columns, their units and\n"
    "                      meanings (with --json, as JSON)\n"
    "  -h, --help          show this help\n"
    "  --version           show the version\n"
    "\n"
    "Exit status: 0 when every case was sized, 1 when some case could not be,\n"
    "2 for a usage error or an input that cannot be read.\n";

void put(FILE* f, std::string_view t) { std::fwrite(t.data(), 1, t.size(), f); }

int usage_error(const std::string& message) {
    put(stderr, std::string(program) + ": " + message + "\nTry 'corv00-size --help'.\n");
    return 2;
}

// As the batch reports an output it cannot write, with its status.
int print(std::string_view t) {
    if (std::fwrite(t.data(), 1, t.size(), stdout) == t.size() && std::fflush(stdout) == 0) return 0;
    put(stderr, std::string(program) + ": cannot write the output: " + std::strerror(errno) + "\n");
    return 2;
}

// A line on standard error while a long run goes on, when that is a
// terminal: cases so far and cases per second, cleared at the end.
class Progress {
public:
    void operator()(long cases) {
        const auto now = std::chrono::steady_clock::now();
        const double run = std::chrono::duration<double>(now - start_).count();
        if (run < 1.0 || now - last_ < std::chrono::milliseconds(200)) return;
        last_ = now;
        shown_ = true;
        std::fprintf(stderr, "\r%.*s: %ld cases, %ld cases/s\x1b[K", static_cast<int>(program.size()), program.data(),
                     cases, static_cast<long>(static_cast<double>(cases) / run));
    }
    void clear() {
        if (shown_) put(stderr, "\r\x1b[K");
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now(), last_{};
    bool shown_ = false;
};

// The value of --name VALUE or --name=VALUE at argv[i]; nothing when a is another option.
std::optional<std::string_view> option_value(std::string_view a, std::string_view name, int& i, int argc, char** argv,
                                             bool& missing) {
    if (a == name) {
        if (i + 1 >= argc) {
            missing = true;
            return std::string_view{};
        }
        return std::string_view(argv[++i]);
    }
    if (a.size() > name.size() && a.substr(0, name.size()) == name && a[name.size()] == '=')
        return a.substr(name.size() + 1);
    return std::nullopt;
}

// The report's first-page fields: --project and the rest, each a text.
struct FieldOption {
    std::string_view name;
    std::string report::DocumentFields::*field;
};
constexpr FieldOption field_options[] = {
    {"--project", &report::DocumentFields::project},
    {"--customer", &report::DocumentFields::customer},
    {"--prepared-by", &report::DocumentFields::prepared_by},
    {"--revision", &report::DocumentFields::revision},
    {"--date", &report::DocumentFields::date},
};

int run(int argc, char** argv);

}  // namespace

int main(int argc, char** argv) {
    // Out of memory is a message and exit 2, never an abort; whatever the
    // run made is removed on the way out.
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        put(stderr, std::string(program) + ": out of memory\n");
        return 2;
    }
}

namespace {

int run(int argc, char** argv) {
    // A file-size limit is a write that fails with its reason, as a full disk is.
    ::signal(SIGXFSZ, SIG_IGN);
    batch::RunOptions options;
    report::DocumentFields fields;
    std::vector<std::string> paths;
    std::optional<std::string> report_path;
    bool options_done = false, describe = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (options_done || a.size() < 2 || a[0] != '-') {
            paths.emplace_back(a);
            continue;
        }
        bool missing = false;
        bool field_given = false;
        for (const FieldOption& f : field_options)
            if (auto v = option_value(a, f.name, i, argc, argv, missing)) {
                fields.*f.field = std::string(*v);
                field_given = true;
                break;
            }
        if (field_given) {
            if (missing) return usage_error("option '" + std::string(a) + "' needs a value");
            continue;
        }
        if (a == "--") options_done = true;
        else if (a == "--help" || a == "-h") return print(help_text);
        else if (a == "--version") return print(std::string(program) + " " + std::string(batch::version) + "\n");
        else if (a == "--describe") describe = true;
        else if (a == "--json") options.format = batch::Format::json_lines;
        else if (a == "--strict") options.strict = true;
        else if (a == "--decimal-comma" || a == "--decimal-comma=yes") options.decimal_comma = batch::DecimalComma::yes;
        else if (a == "--decimal-comma=no") options.decimal_comma = batch::DecimalComma::no;
        else if (a.starts_with("--decimal-comma="))
            return usage_error("--decimal-comma takes yes or no, not '" + std::string(a.substr(16)) + "'");
        else if (auto v = option_value(a, "--units", i, argc, argv, missing)) {
            if (*v == "si") options.units = batch::Units::si;
            else if (*v == "screens" || *v == "imperial") options.units = batch::Units::screens;
            else if (!missing) return usage_error("--units takes si or screens, not '" + std::string(*v) + "'");
        } else if (auto v = option_value(a, "--delimiter", i, argc, argv, missing)) {
            if (*v == "," || *v == ";") options.separator = (*v)[0];
            else if (*v == "tab" || *v == "\t" || *v == "\\t") options.separator = '\t';
            else if (!missing) return usage_error("--delimiter takes , ; or tab, not '" + std::string(*v) + "'");
        } else if (auto v = option_value(a, "--encoding", i, argc, argv, missing)) {
            options.encoding = *v;
        } else if (auto v = option_value(a, "--report", i, argc, argv, missing)) {
            if (missing || v->empty()) return usage_error("--report needs a file name (or -)");
            report_path = std::string(*v);
        } else {
            return usage_error("unknown option '" + std::string(a) + "'");
        }
        if (missing) return usage_error("option '" + std::string(a) + "' needs a value");
    }
    if (describe)
        return print(options.format == batch::Format::json_lines ? batch::describe_json() : batch::describe_text());
    if (paths.empty()) paths.emplace_back("-");

    // The same evaluator choice as the screens; nothing is echoed, the
    // output is data.
    numeric::apply_no87(environ);

    if (fields.date.empty()) {
        std::string problem;
        const auto today = report_date(std::getenv("SOURCE_DATE_EPOCH"), problem);
        if (!today) return usage_error(problem);
        fields.date = *today;
    }
    fields.inputs = paths;

    std::vector<std::unique_ptr<batch::FdSource>> sources;
    std::vector<batch::NamedSource> inputs;
    std::vector<int> fds, input_fds;
    for (const std::string& path : paths) {
        int fd = STDIN_FILENO;
        if (path != "-") {
            fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                put(stderr, std::string(program) + ": cannot open '" + path + "': " + std::strerror(errno) + "\n");
                return 2;
            }
            fds.push_back(fd);
        }
        input_fds.push_back(fd);
        sources.push_back(std::make_unique<batch::FdSource>(fd));
        inputs.push_back({sources.back().get(), path});
    }
    // The report: a file beside the rows, or standard output in their place;
    // with --units si its figures have SI beside them. Its parts wait in
    // files beside it (or in the temporary folder, for standard output).
    ReportFile report_file;
    const bool report_to_stdout = report_path && *report_path == "-";
    std::string reason;
    if (report_path && !report_to_stdout) {
        std::vector<ReportFile::OtherFile> others;
        for (std::size_t k = 0; k < paths.size(); ++k)
            others.push_back({input_fds[k], paths[k] == "-" ? "the standard input" : "the input '" + paths[k] + "'"});
        others.push_back({STDOUT_FILENO, "the standard output, where the rows go"});
        if (!report_file.open(*report_path, others, reason)) {
            put(stderr, std::string(program) + ": cannot write the report '" + *report_path + "': " + reason + "\n");
            return 2;
        }
    }
    const char* tmpdir = std::getenv("TMPDIR");
    FileSpills stdout_spills(tmpdir && *tmpdir ? tmpdir : "/tmp");
    report::HtmlReport report({.si_beside = options.units == batch::Units::si, .fields = fields},
                              report_to_stdout ? static_cast<report::SpillMaker*>(&stdout_spills)
                              : report_path    ? &report_file.spills()
                                               : nullptr);
    if (report_path) options.observer = &report;
    options.rows = !report_to_stdout;

    options.flush_each_row = ::isatty(STDOUT_FILENO);
    Progress progress;
    if (::isatty(STDERR_FILENO)) options.progress = [&progress](long cases) { progress(cases); };
    batch::FdSink out(STDOUT_FILENO);
    batch::RunResult r = batch::run_batch(inputs, out, options);
    for (int fd : fds) ::close(fd);
    progress.clear();

    if (report_path && r.status != batch::RunResult::Status::failed) {
        if (report_to_stdout && !report.write(out)) {
            r.status = batch::RunResult::Status::failed;
            r.message = std::string("cannot write the report: ") + std::strerror(report.error());
        } else if (!report_to_stdout && !report_file.commit(report, reason)) {
            r.status = batch::RunResult::Status::failed;
            r.message = "cannot write the report '" + *report_path + "': " + reason;
        }
    }

    put(stderr, batch::run_messages(r, program, inputs.size() > 1));
    return static_cast<int>(r.status);
}

}  // namespace
