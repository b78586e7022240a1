// The built corv00-size end to end: options, usage errors and exit status,
// and a million cases streamed through a pipe.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "batch/input_columns.hpp"
#include "batch/output_columns.hpp"
#include "batch/version.hpp"
#include "console/console.hpp"
#include "selection/startup_screens.hpp"
#include "support/memory_terminal.hpp"
#include "support/screen_text.hpp"

namespace {

// status stays -1 until run has waited for the command, and out stays empty when the caller takes
// the standard output chunk by chunk.
struct Result {
    int status = -1;
    std::string out, err;
};

// Runs the command with args; feed gives the standard input a chunk at a
// time (empty: the end), and each chunk of standard output goes to take.
Result run(const std::vector<std::string>& args, const std::function<std::string()>& feed,
           const std::function<void(std::string_view)>& take = {}) {
    signal(SIGPIPE, SIG_IGN);  // a command that ends early must not end the test
    int in[2], out[2], err[2];
    // Close-on-exec keeps the pipe ends themselves out of the command: had it inherited in[1], it
    // would hold its own standard input open and never see the end of it. pipe2 gives 0 or -1, so
    // the OR is 0 only when all three calls succeed.
    EXPECT_EQ(pipe2(in, O_CLOEXEC) | pipe2(out, O_CLOEXEC) | pipe2(err, O_CLOEXEC), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        // The copies dup2 makes do not carry the close-on-exec flag, so 0, 1 and 2 outlive execv
        // while the originals close.
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        std::vector<char*> argv{const_cast<char*>(CORV00_SIZE_BINARY)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only if execv fails. _exit skips the exit handlers and stream flushing of the
        // test process this child is a copy of, and 127 comes back as the status.
        _exit(127);
    }
    // The parent must drop the child's ends: while it held out[1] or err[1] itself, the reads
    // would never reach an end and the loop below would not finish.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    // A blocking write could wait for a command that is itself waiting for its output to be read,
    // and neither would move again.
    fcntl(in[1], F_SETFL, O_NONBLOCK);

    Result r;
    std::string pending = feed();
    std::size_t sent = 0;
    // -1 marks the input as closed; poll passes over a negative descriptor and reports no events
    // for it, so the same mark serves in fds.
    if (pending.empty()) close(in[1]), in[1] = -1;
    char buf[1 << 16];
    bool out_open = true, err_open = true;
    // Only the two outputs decide when to stop; the command may end them without having taken all
    // its input.
    while (out_open || err_open) {
        pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
        if (!out_open) fds[0].fd = -1;
        if (!err_open) fds[1].fd = -1;
        // After a timeout the revents are all zero, so the round reads and writes nothing and
        // polls again.
        poll(fds, 3, 10'000);
        // Once no reader is left poll reports POLLERR, and the write below then fails with EPIPE,
        // the signal being ignored.
        if (fds[2].revents & (POLLOUT | POLLERR | POLLHUP)) {
            const ssize_t n = write(in[1], pending.data() + sent, pending.size() - sent);
            // The pipe may take part of a chunk: if 60 of 100 bytes go now, sent = 60 makes the
            // next write start at the 61st.
            if (n > 0) sent += static_cast<std::size_t>(n);
            // EAGAIN only means that the pipe is full, and the chunk is kept. After another error
            // the chunk is dropped, which makes sent equal to the size, 0, and so leads on to the
            // next call of feed.
            if (n < 0 && errno != EAGAIN) pending.clear(), sent = 0;
            if (sent == pending.size()) {
                pending = feed();
                sent = 0;
                if (pending.empty()) close(in[1]), in[1] = -1;
            }
        }
        for (int k = 0; k < 2; ++k) {
            // An output closed with nothing left in it can give POLLHUP alone. The read must still
            // happen, since its 0 is what marks that output as ended.
            if (!(fds[k].revents & (POLLIN | POLLHUP))) continue;
            const ssize_t n = read(fds[k].fd, buf, sizeof buf);
            if (n <= 0) {
                (k == 0 ? out_open : err_open) = false;
                continue;
            }
            if (k == 1) r.err.append(buf, static_cast<std::size_t>(n));
            else if (take) take({buf, static_cast<std::size_t>(n)});
            else r.out.append(buf, static_cast<std::size_t>(n));
        }
    }
    // Still open only if both outputs ended before feed ran dry.
    if (in[1] >= 0) close(in[1]);
    close(out[0]);
    close(err[0]);
    int ws = 0;
    // Waiting comes after both outputs are drained, because a command blocked on a full pipe would
    // never exit.
    waitpid(pid, &ws, 0);
    // Death by a signal is counted from 128, as shells do: SIGKILL, 9, gives 137 and cannot pass
    // for one of the statuses 0, 1 and 2 the tests expect.
    r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
    return r;
}

Result run(const std::vector<std::string>& args, std::string input = {}) {
    // The first call of the lambda hands over the whole input and the second gives the empty
    // string that ends it. With an empty input the first call already ends it.
    bool given = false;
    return run(args, [&]() -> std::string {
        if (given) return {};
        given = true;
        return input;
    });
}

// The rows in these tests give their fields in this order: "36,24,12,,95,80,,500,N," leaves
// covered, measured and heater empty.
const std::string header = "height,width,depth,covered,ambient,desired,measured,watts,nema,heater\n";

// The file lasts as long as the object, so a test must keep the object until the command that
// reads path has finished.
struct TempFile {
    std::string path;
    explicit TempFile(const std::string& text) {
        // mkstemp writes the name it chose over the six X's, so it needs a writable array, and
        // path can be set only after the call.
        char name[] = "/tmp/corv00-size-test-XXXXXX";
        const int fd = mkstemp(name);
        path = name;
        EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        close(fd);
    }
    ~TempFile() { unlink(path.c_str()); }
};

TEST(SizeCommand, VersionIsTheTitleScreens) {
    const Result r = run({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "corv00-size " + std::string(batch::version) + "\n");

    struct Watch : test_support::MemoryTerminal {
        std::string version_row;
        void present(const screen::Screen& s) override {
            row = test_support::row_text(s, 10);
            // A later screen may no longer show the version, so the last row that held the word is
            // kept apart from row, which changes with each screen.
            if (row.find("Version") != std::string::npos) version_row = row;
        }
        std::string row = std::string(80, ' ');
    } term;
    console::Console con(term);
    // The key is queued before the call, as nothing else can type once title_screen has control.
    term.type("k");
    selection::title_screen(con);
    // The spaces on both sides make the whole version match: 1.2 is not found in a row that shows
    // 1.21.
    EXPECT_NE(term.version_row.find(" Version " + std::string(batch::version) + " "), std::string::npos)
        << term.version_row;
}

TEST(SizeCommand, HelpAndDescribe) {
    const Result help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    // rfind from position 0 can match only at the very start, so this checks a prefix.
    EXPECT_EQ(help.out.rfind("Usage: corv00-size", 0), 0u);

    const Result d = run({"--describe"});
    EXPECT_EQ(d.status, 0);
    // The two spaces are part of the match, so a name that only ends a longer word does not count.
    for (const auto& c : batch::input_columns)
        EXPECT_NE(d.out.find("  " + std::string(c.name)), std::string::npos) << c.name;
    for (const auto& c : batch::output_columns)
        EXPECT_NE(d.out.find("  " + std::string(c.name)), std::string::npos) << c.name;
    // Beside a heat exchanger that is enough, the air conditioner is not a requirement.
    const auto ac = d.out.find("  ac_btuh"), note = d.out.find("  ac_note");
    // If ac_btuh is not found, ac is npos, the largest value, and the test stops here before
    // substr can throw.
    ASSERT_LT(ac, note);
    EXPECT_NE(d.out.substr(ac, note - ac).find("optional"), std::string::npos) << d.out.substr(ac, note - ac);
}

TEST(SizeCommand, UsageErrorsExitWith2AndNameTheProgram) {
    const TempFile good(header + "36,24,12,,95,80,,500,N,\n");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string input;
        std::string message;
    } const cases[] = {
        {"unknown option", {"--jsn"}, "", "corv00-size: unknown option '--jsn'\n"},
        {"units not known", {"--units", "metric"}, "", "corv00-size: --units takes si or screens, not 'metric'\n"},
        {"decimal comma neither yes nor no",
         {"--decimal-comma=maybe"},
         "",
         "corv00-size: --decimal-comma takes yes or no, not 'maybe'\n"},
        {"report of no name", {"--report="}, header, "corv00-size: --report needs a file name (or -)\n"},
        {"standard input twice", {"-", "-"}, header, "corv00-size: standard input (-) given more than once\n"},
        {"an encoding of no name", {"--encoding", ""}, header, "corv00-size: --encoding needs an encoding's name\n"},
        {"a mark neither yes nor no", {"--bom=maybe"}, header, "corv00-size: --bom takes yes or no, not 'maybe'\n"},
        {"describe with a file",
         {"--describe", good.path},
         "",
         "corv00-size: extra operand '" + good.path + "': --describe lists the columns and reads no file\n"},
        {"option without its value", {"--delimiter"}, "", "corv00-size: option '--delimiter' needs a value\n"},
        {"encoding not known",
         {"--encoding", "NO-SUCH-CODE"},
         header,
         "corv00-size: unknown encoding 'NO-SUCH-CODE'\n"},
        {"a second file of other columns",
         {good.path, "-"},
         "notes," + header,
         "corv00-size: -: its columns besides the inputs are not those of the first file\n"},
        {"file that cannot be opened",
         {"/nonexistent/cases.csv"},
         "",
         "corv00-size: cannot open '/nonexistent/cases.csv': No such file or directory\n"},
        {"a directory", {"/tmp"}, "", "corv00-size: cannot read '/tmp': Is a directory\n"},
        {"a directory after a file",
         {good.path, "/tmp"},
         "",
         "corv00-size: /tmp: cannot read the input: Is a directory\n"},
        {"empty input", {}, "", "corv00-size: no header line: the input is empty\n"},
        {"missing column", {"-"}, "height,width\n", "corv00-size: missing columns 'depth', 'covered', 'ambient'"},
        {"a column that is no input, strictly",
         {"--strict"},
         header.substr(0, header.size() - 1) + ",colour\n",
         "corv00-size: unknown column 'colour' (--strict)\n"},
    };
    for (const Case& k : cases) {
        const Result r = run(k.args, k.input);
        EXPECT_EQ(r.status, 2) << k.name;
        // Only the start is compared, which lets the missing-column entry stop after the first
        // three names.
        EXPECT_EQ(r.err.substr(0, k.message.size()), k.message) << k.name;
        // With a good first file the rows of that file may already be out when the second is
        // refused, so the output is left unchecked. The test for empty args must come first, as
        // args[0] needs an element.
        if (k.args.empty() || k.args[0] != good.path) {
            EXPECT_EQ(r.out, "") << k.name;
        }
    }
}

TEST(SizeCommand, AnOutputThatCannotBeWrittenIsReported) {
    const TempFile good(header + "36,24,12,,95,80,,500,N,\n");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"--version"}, {"--describe"}, {good.path}}) {
        // run always pipes the standard output, so the command is started by hand here and only
        // its standard error is piped.
        int err[2];
        ASSERT_EQ(pipe2(err, O_CLOEXEC), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            // Every write to /dev/full fails with ENOSPC, which stands in for a full disk.
            dup2(open("/dev/full", O_WRONLY), 1);
            dup2(err[1], 2);
            std::vector<char*> argv{const_cast<char*>(CORV00_SIZE_BINARY)};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        // The read loop below ends only when no write end is left, this one included.
        close(err[1]);
        std::string message;
        char buf[256];
        for (ssize_t n; (n = read(err[0], buf, sizeof buf)) > 0;) message.append(buf, static_cast<std::size_t>(n));
        close(err[0]);
        int ws = 0;
        waitpid(pid, &ws, 0);
        // Death by a signal becomes -1 here, which cannot equal 2.
        EXPECT_EQ(WIFEXITED(ws) ? WEXITSTATUS(ws) : -1, 2) << args[0];
        EXPECT_EQ(message, "corv00-size: cannot write the output: No space left on device\n") << args[0];
    }
}

TEST(SizeCommand, ExitStatusFollowsTheCases) {
    // The header ends in a bare line feed and the row in CR LF, so the file mixes both line ends.
    const TempFile file(header + "36,24,12,,95,80,,500,N,\r\n");
    const Result ok = run({file.path});
    EXPECT_EQ(ok.status, 0);
    EXPECT_EQ(ok.err, "");
    // The 35 characters after the output's header line are compared. The row starts with 2, the
    // line of the case in the input, then an empty name.
    EXPECT_EQ(ok.out.substr(ok.out.find('\n') + 1, 35), "2,,36,24,12,22,22,95,80,,500,186,Y,");

    // The second row has "maybe" under nema, so one case is sized and one refused: status 1, not
    // the 2 of a usage error.
    const Result some = run({"--json", "-"}, header + "36,24,12,,95,80,,500,N,\n36,24,12,,95,80,,500,maybe,\n");
    EXPECT_EQ(some.status, 1);
    EXPECT_EQ(some.err, "corv00-size: 1 of 2 cases could not be sized\n");
    EXPECT_NE(some.out.find("\"error\":\"not Y or N\",\"error_at\":\"nema\"}\n"), std::string::npos);
}

// A file that cannot be opened gives an empty string, so a missing fixture shows up as a
// difference from the command's output.
std::string file_text(const std::string& path) {
    std::string t;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    char buf[1 << 16];
    for (ssize_t n; fd >= 0 && (n = read(fd, buf, sizeof buf)) > 0;) t.append(buf, static_cast<std::size_t>(n));
    if (fd >= 0) close(fd);
    return t;
}

// The files spreadsheets and pipes give, each with the output and status it
// must give (the .out and .jsonl files beside them).
TEST(SizeCommand, FilesAsTheyCome) {
    const std::string dir = CORV00_SIZE_FIXTURES "/";
    struct Case {
        std::vector<std::string> args;  // the fixture's name last
        // An empty name means that nothing may come out, as when the command refuses the file.
        std::string expected;           // file of the standard output
        int status;
        std::string err;
    } const cases[] = {
        {{"extra_columns.csv"}, "extra_columns.out", 0, ""},
        {{"--json", "extra_columns.csv"}, "extra_columns.jsonl", 0, ""},
        {{"--strict", "extra_columns.csv"}, "", 2, "corv00-size: unknown columns 'tag', 'notes' (--strict)\n"},
        {{"spreadsheet_export.csv"}, "spreadsheet_export.out", 0, ""},
        {{"semicolon_decimal_comma.csv"}, "semicolon_decimal_comma.out", 0, ""},
        {{"tab.tsv"}, "tab.out", 0, ""},
        {{"latin1.csv"}, "latin1.out", 0, ""},
        {{"--json", "latin1.csv"}, "latin1.jsonl", 0, ""},
        {{"utf16.csv"}, "utf16.out", 0, ""},
        {{"long_name.csv"}, "long_name.out", 0, ""},
        {{"unclosed_quote.csv"},
         "unclosed_quote.out",
         1,
         "corv00-size: 1 of 2 cases could not be sized; the quote opened on line 3 held 3 input lines, to the end of "
         "the input\n"},
        {{"si.csv"}, "si.out", 0, ""},
        // The figures of the SI file are those of its cases typed in the screens' units.
        {{"si_as_typed.csv"}, "si.out", 0, ""},
        {{"--units", "si", "si_as_typed.csv"}, "si_units_si.out", 0, ""},
        {{"--units=si", "--json", "si.csv"}, "si_units_si.jsonl", 0, ""},
        {{"no_header.csv"},
         "",
         2,
         "corv00-size: line 1 names no input column (it begins 'MCC-1'): the first line must be a header naming the "
         "columns name, height (or height_mm), width (or width_mm), depth (or depth_mm), covered, ambient (or "
         "ambient_c), desired (or desired_c), measured (or measured_c), watts, nema, heater, min_ambient (or "
         "min_ambient_c)\n"},
    };
    for (const Case& k : cases) {
        std::vector<std::string> args = k.args;
        // Only the last argument becomes a path, so an option placed after the fixture's name
        // would be turned into one instead.
        args.back() = dir + args.back();
        const Result r = run(args);
        const std::string what = k.args.back() + (k.args.size() > 1 ? " with " + k.args[0] : "");
        EXPECT_EQ(r.status, k.status) << what;
        // Unlike in the usage tests the whole standard error must match, so a stray warning fails
        // the case.
        EXPECT_EQ(r.err, k.err) << what;
        EXPECT_EQ(r.out, k.expected.empty() ? "" : file_text(dir + k.expected)) << what;
    }
    // A name of 6,000 bytes comes back whole, its case sized.
    std::string name;
    // Each round adds one letter of two UTF-8 bytes, so 3000 rounds make the 6,000 bytes.
    for (int i = 0; i < 3000; ++i) name += "\xC3\xA9";
    EXPECT_NE(file_text(dir + "long_name.out").find("\n2," + name + ",36,24,12,22,"), std::string::npos);
}

TEST(SizeCommand, SeveralFilesUnderOneHeader) {
    const std::string dir = CORV00_SIZE_FIXTURES "/";
    const Result r = run({dir + "si.csv", dir + "si_as_typed.csv"});
    EXPECT_EQ(r.status, 0);
    const std::string one = file_text(dir + "si.out");
    const std::string header_line = one.substr(0, one.find('\n') + 1), rows = one.substr(header_line.size());
    // Puts the file's name before each row: "2,x" becomes "name,2,x". Every row must end in a line
    // feed, since npos + 1 is 0 and at would not advance.
    auto with_file = [](const std::string& name, std::string rows) {
        std::string out;
        for (std::size_t at = 0; at < rows.size();) {
            const std::size_t end = rows.find('\n', at) + 1;
            out += name + "," + rows.substr(at, end - at);
            at = end;
        }
        return out;
    };
    // Both files are expected to give the rows of si.out, each under its own name, with the header
    // line once at the top.
    EXPECT_EQ(r.out,
              "file," + header_line + with_file(dir + "si.csv", rows) + with_file(dir + "si_as_typed.csv", rows));
}

// A thousand different cases, every road among them.
std::vector<std::string> variant_rows() {
    std::vector<std::string> rows;
    // Row 0 is "20,12.5,8,TR,70,60,99,0,N,I" and row 1 "21,13.5,9,,71,61,,7,Y,". Heights repeat
    // after 50 rows and widths after 37, so a pair returns only after 1850 and the thousand rows
    // all differ.
    for (int i = 0; i < 1000; ++i)
        rows.push_back(std::to_string(20 + i % 50) + "," + std::to_string(12 + i % 37) + ".5," +
                       std::to_string(8 + i % 13) + "," + (i % 3 ? "" : "TR") + "," + std::to_string(70 + i % 60) +
                       "," + std::to_string(60 + i % 45) + "," + (i % 4 ? "" : "99") + "," +
                       std::to_string(i * 7 % 2000) + "," + (i % 2 ? "Y" : "N") + "," + (i % 5 ? "" : "I") + "\n");
    return rows;
}

TEST(SizeCommand, No87GivesTheSameFiguresAndEchoesNothing) {
    std::string in = header;
    for (const std::string& r : variant_rows()) in += r;
    const Result hard = run({}, in);
    // The command inherits the environment through execv, so the variable has to be set before the
    // second run. Its text must turn up in neither output.
    setenv("NO87", "echo me", 1);
    const Result soft = run({}, in);
    // Removed before the checks, so that later tests in this process start their commands without
    // it.
    unsetenv("NO87");
    EXPECT_EQ(hard.status, 0);
    EXPECT_EQ(soft.status, 0);
    EXPECT_EQ(soft.out, hard.out);
    EXPECT_EQ(soft.err, "");
}

TEST(SizeCommand, AMillionCasesThroughAPipe) {
    constexpr long cases = 1'000'000;
    const std::vector<std::string> rows = variant_rows();
    long fed = 0;
    auto feed = [&]() -> std::string {
        if (fed == cases) return {};
        std::string chunk = fed == 0 ? header : "";
        // A chunk has 4096 rows, so a million take 245 chunks, the last with 576; the call after
        // that gives the empty end. Building them one at a time keeps the input out of memory.
        for (int k = 0; k < 4096 && fed < cases; ++k) chunk += rows[static_cast<std::size_t>(fed++ % 1000)];
        return chunk;
    };
    long lines = 0;
    std::string last;  // the last line, as it arrives
    // Chunks break anywhere, even inside a line, so the count and the partial line are kept
    // between calls.
    auto take = [&](std::string_view t) {
        for (char c : t) {
            if (c == '\n') {
                ++lines;
                // The header and the cases make 1,000,001 lines. Each line feed but the last of
                // these clears the text, so the final line is still there after the run.
                if (lines < cases + 1) last.clear();
            } else if (lines < cases + 1) {
                last += c;
            }
        }
    };
    const Result r = run({}, feed, take);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lines, cases + 1);
    // The last case: line 1,000,001 of the input, the 1000th row variant.
    EXPECT_EQ(last.rfind("1000001,,", 0), 0u) << last;
}

}  // namespace
