// corv00-size: sizes every case of a CSV file as the screens would, one
// output row per case. Exit status 0 when every case was sized, 1 when some
// could not be, 2 for a usage, read or write error.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "batch/batch_run.hpp"
#include "batch/describe.hpp"
#include "batch/version.hpp"
#include "numeric/no87.hpp"
#include "report/html_report.hpp"
#include "app/report_file.hpp"

extern char** environ;

namespace {

constexpr std::string_view program = "corv00-size";

constexpr std::string_view help_text =
    "Usage: corv00-size [--json] [--report REPORT] [FILE | -]\n"
    "Sizes the climate equipment of every enclosure in a CSV file, with the\n"
    "figures the corv00 screens show for the same answers.\n"
    "\n"
    "FILE is CSV with a header line; with no FILE, or -, standard input is read.\n"
    "\n"
    "  --json      write JSON Lines instead of CSV\n"
    "  --report REPORT\n"
    "              also write every case to REPORT as an HTML document (a summary,\n"
    "              then each case's figures, decision and chart, one to a printed\n"
    "              page); the rows still go to standard output. --report -\n"
    "              writes the report to standard output instead of the rows\n"
    "  --describe  list the input and output columns, their units and meanings\n"
    "  --help      show this help\n"
    "  --version   show the version\n"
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

}  // namespace

int main(int argc, char** argv) {
    batch::RunOptions options;
    const char* path = nullptr;
    const char* report_path = nullptr;
    bool options_done = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (!options_done && a.size() > 1 && a[0] == '-') {
            if (a == "--") options_done = true;
            else if (a == "--help" || a == "-h") return print(help_text);
            else if (a == "--version") return print(std::string(program) + " " + std::string(batch::version) + "\n");
            else if (a == "--describe") return print(batch::describe_text());
            else if (a == "--json") options.format = batch::Format::json_lines;
            else if (a == "--report" || a.starts_with("--report=")) {
                if (a == "--report" && i + 1 == argc) return usage_error("--report needs a file name (or -)");
                report_path = a == "--report" ? argv[++i] : argv[i] + 9;
            }
            else return usage_error("unknown option '" + std::string(a) + "'");
            continue;
        }
        if (path) return usage_error("more than one input file");
        path = argv[i];
    }

    // The same evaluator choice as the screens; nothing is echoed, the
    // output is data.
    numeric::apply_no87(environ);

    int fd = STDIN_FILENO;
    if (path && std::string_view(path) != "-") {
        fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            put(stderr, std::string(program) + ": cannot open '" + path + "': " + std::strerror(errno) + "\n");
            return 2;
        }
    }
    // The report: a file beside the rows, or standard output in their place.
    report::HtmlReport report;
    ReportFile report_file;
    const bool report_to_stdout = report_path && std::string_view(report_path) == "-";
    std::string reason;
    if (report_path && !report_to_stdout && !report_file.open(report_path, reason)) {
        put(stderr, std::string(program) + ": cannot write the report '" + report_path + "': " + reason + "\n");
        return 2;
    }
    if (report_path) options.observer = &report;
    options.rows = !report_to_stdout;

    batch::FdSource in(fd);
    batch::FdSink out(STDOUT_FILENO);
    batch::RunResult r = batch::run_batch(in, out, options);
    if (fd != STDIN_FILENO) ::close(fd);

    if (report_path && r.status != batch::RunResult::Status::usage_error) {
        if (report_to_stdout && !report.write(out)) {
            r.status = batch::RunResult::Status::usage_error;
            r.message = std::string("cannot write the report: ") + std::strerror(out.error());
        } else if (!report_to_stdout && !report_file.commit(report, reason)) {
            r.status = batch::RunResult::Status::usage_error;
            r.message = std::string("cannot write the report '") + report_path + "': " + reason;
        }
    }

    put(stderr, batch::run_messages(r, program));
    return static_cast<int>(r.status);
}
