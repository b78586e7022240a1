// corv00-size: sizes every case of a CSV file as the screens would, one
// output row per case. Exit status 0 when every case was sized, 1 when some
// could not be, 2 for a usage, read or write error.
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
#include "batch/command_line.hpp"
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
    "                      Windows-1252); bytes it cannot decode are an error\n"
    "  --bom[=yes|no]      begin the CSV with a UTF-8 byte-order mark (default: when\n"
    "                      an input had one or was not UTF-8)\n"
    "  --strict            refuse columns that are no input\n"
    "  --jobs N            size the cases on N threads beside the one that reads and\n"
    "                      writes (default: one per core, at most 16; 1: that one)\n"
    "  --report REPORT     also write every case to REPORT as an HTML document (a\n"
    "                      first page with the bill of materials, a summary, then\n"
    "                      each case's figures, decision and chart, one to a\n"
    "                      printed page); the rows still go to standard output.\n"
    "                      --report - writes the report to standard output\n"
    "                      instead of the rows\n"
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
    put(stderr, batch::usage_message(program, message));
    return 2;
}

// As the batch reports an output it cannot write, with its status.
int print(std::string_view t) {
    if (std::fwrite(t.data(), 1, t.size(), stdout) == t.size() && std::fflush(stdout) == 0) return 0;
    put(stderr, std::string(program) + ": cannot write the output: " + std::strerror(errno) + "\n");
    return 2;
}

// A line on standard error while a long run goes on, when that is a
// terminal: cases so far and cases per second, cleared at the end. It is
// kept shorter than the terminal is wide (read again at every redraw), so
// it never wraps and its clearing leaves nothing behind.
class Progress {
public:
    void operator()(long cases) {
        const auto now = std::chrono::steady_clock::now();
        const double run = std::chrono::duration<double>(now - start_).count();
        if (run < 1.0 || now - last_ < std::chrono::milliseconds(200)) return;
        last_ = now;
        const std::string count = std::to_string(cases) + " cases";
        const std::string rate =
            count + ", " + std::to_string(static_cast<long>(static_cast<double>(cases) / run)) + " cases/s";
        const std::size_t width = columns();
        std::string line;
        for (const std::string& t : {std::string(program) + ": " + rate, rate, count})
            if (t.size() < width) {
                line = t;
                break;
            }
        if (line.empty() && !shown_) return;
        shown_ = true;
        put(stderr, "\r" + line + "\x1b[K");
    }
    void clear() {
        if (shown_) put(stderr, "\r\x1b[K");
    }

private:
    static std::size_t columns() {
        winsize w{};
        return ::ioctl(STDERR_FILENO, TIOCGWINSZ, &w) == 0 && w.ws_col > 0 ? w.ws_col : 80;
    }

    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now(), last_{};
    bool shown_ = false;
};

// Standard output and standard error are the one terminal.
bool same_terminal() {
    struct stat out {
    }, err{};
    return ::isatty(STDOUT_FILENO) && ::fstat(STDOUT_FILENO, &out) == 0 && ::fstat(STDERR_FILENO, &err) == 0 &&
           out.st_rdev == err.st_rdev;
}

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
    std::vector<std::string_view> args(argv + 1, argv + argc);
    batch::CommandLine line;
    if (auto problem = batch::read_command_line(args, line)) return usage_error(*problem);
    using Action = batch::CommandLine::Action;
    if (line.action == Action::help) return print(help_text);
    if (line.action == Action::version) return print(std::string(program) + " " + std::string(batch::version) + "\n");
    batch::RunOptions& options = line.run;
    std::vector<std::string>& paths = line.paths;
    if (line.action == Action::describe && !paths.empty())
        return usage_error("extra operand '" + paths.front() + "': --describe lists the columns and reads no file");
    if (line.action == Action::describe)
        return print(options.format == batch::Format::json_lines ? batch::describe_json() : batch::describe_text());
    const std::optional<std::string>& report_path = line.report;
    if (paths.empty()) paths.emplace_back("-");
    // Every header is read before the first row: a second - would start in the middle of the first.
    if (std::count(paths.begin(), paths.end(), "-") > 1) return usage_error("standard input (-) given more than once");

    // The same evaluator choice as the screens; nothing is echoed, the
    // output is data.
    numeric::apply_no87(environ);

    const batch::ReportFields& given = line.report_fields;
    report::DocumentFields fields{given.project, given.customer, given.prepared_by, given.revision, given.date, paths};
    if (fields.date.empty()) {
        std::string problem;
        const auto today = report_date(std::getenv("SOURCE_DATE_EPOCH"), problem);
        if (!today) return usage_error(problem);
        fields.date = *today;
    }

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
    // with --units si in SI. Its parts wait in files beside it (or in the
    // temporary folder, for standard output).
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
    // Rows on the same terminal show the run going on by themselves, and a
    // progress line there would only break into them.
    if (::isatty(STDERR_FILENO) && !same_terminal()) options.progress = [&progress](long cases) { progress(cases); };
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
