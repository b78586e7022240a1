// corv00-size --report end to end: the report beside the rows or in their
// place, and the ways it cannot be written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Result {
    int status = -1;
    std::string out, err;
};

std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

class ReportCommand : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("report_command_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        std::ofstream(dir_ / "cases.csv")
            << "name,height,width,depth,covered,ambient,desired,measured,watts,nema,heater\n"
               "MCC-1,36,24,12,,95,80,,500,N,U\n"
               "DRV-3,48,36,16,TR,90,100,,300,Y,\n";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The command with args (a shell word list), standard input from
    // stdin_file, standard output to stdout_file (read back when it is ours).
    Result run(const std::string& args, const std::string& stdin_file = "/dev/null",
               const std::string& stdout_file = {}, const std::string& env = {}) const {
        const std::string cmd = env + " " + std::string(CORV00_SIZE_BINARY) + " " + args + " <" + stdin_file + " >" +
                                (stdout_file.empty() ? (dir_ / "out").string() : stdout_file) + " 2>" +
                                (dir_ / "err").string();
        Result r;
        const int w = std::system(cmd.c_str());
        r.status = WIFEXITED(w) ? WEXITSTATUS(w) : -1;
        if (stdout_file.empty()) r.out = slurp(dir_ / "out");
        r.err = slurp(dir_ / "err");
        return r;
    }
    std::string path(const char* name) const { return (dir_ / name).string(); }
    // Files in the folder whose names start with name: the report and any temporary left.
    int files_named(const std::string& name) const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(dir_)) n += e.path().filename().string().rfind(name, 0) == 0;
        return n;
    }

    fs::path dir_;
};

TEST_F(ReportCommand, BesideTheRowsOrInTheirPlace) {
    const Result plain = run(path("cases.csv"));
    const Result beside = run("--report " + path("r.html") + " " + path("cases.csv"));
    EXPECT_EQ(beside.status, 0);
    EXPECT_EQ(beside.out, plain.out);  // the rows as without a report
    const std::string doc = slurp(path("r.html"));
    EXPECT_EQ(doc.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(doc.find("id=\"case-3\""), std::string::npos);
    // Read by anyone, like any file the user makes (the umask is the shell's).
    struct stat st {};
    ASSERT_EQ(::stat(path("r.html").c_str(), &st), 0);
    EXPECT_EQ(
        st.st_mode & 0044, 0044 & ~[] {
            mode_t m = ::umask(0);
            ::umask(m);
            return m;
        }());

    const Result alone = run("--json --report=- " + path("cases.csv"));
    EXPECT_EQ(alone.status, 0);
    EXPECT_EQ(alone.out, doc);            // the report alone, no rows
    EXPECT_EQ(files_named("r.html"), 1);  // no temporary left beside it
}

TEST_F(ReportCommand, TheFirstPageSaysWhoseItIsAndTheSameInputGivesTheSameBytes) {
    const std::string fields =
        "--project 'Line 4 \\ \"retrofit\" </style>' --customer ACME --prepared-by 'J. Doe' --revision B ";
    const std::string epoch = "SOURCE_DATE_EPOCH=1798761600";
    const Result a = run(fields + "--report=- " + path("cases.csv"), "/dev/null", {}, epoch);
    const Result b = run(fields + "--report=- " + path("cases.csv"), "/dev/null", {}, epoch);
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    for (const std::string& s : std::vector<std::string>{
             "<th>Customer</th><td><bdi>ACME</bdi>", "<th>Prepared by</th><td><bdi>J. Doe</bdi>",
             "<th>Revision</th><td><bdi>B</bdi>", "<th>Date</th><td><bdi>2027-01-01</bdi>",
             "<th>Input</th><td><bdi>" + path("cases.csv"), "corv00-size 1.03",
             // The project in each printed page's margin, its quote, backslash and '<' escaped for CSS.
             "@bottom-left{content:\"\\2068 Line 4 \\5c  \\22 retrofit\\22  \\3c /style\\3e  \u2014 Enclosure climate "
             "sizing report\\2069\"",
             "counter(page) \" of \" counter(pages)"})
        EXPECT_NE(a.out.find(s), std::string::npos) << s;
    EXPECT_EQ(a.out.find("</style>'"), std::string::npos);
    const Result given = run("--date 'week 52' --report=- " + path("cases.csv"));
    EXPECT_NE(given.out.find("<th>Date</th><td><bdi>week 52</bdi>"), std::string::npos);
    const Result bad = run("--report=- " + path("cases.csv"), "/dev/null", {}, "SOURCE_DATE_EPOCH=soon");
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err, "corv00-size: SOURCE_DATE_EPOCH is not a count of seconds: 'soon'\nTry 'corv00-size --help'.\n");
}

// Whatever the report's name stands for, nothing but a regular file that is
// neither an input nor the rows' output is replaced, and nothing is sized.
TEST_F(ReportCommand, OnlyARegularFileThatIsNoInputIsReplaced) {
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    ::symlink(path("cases.csv").c_str(), path("to-input").c_str());
    ::link(path("cases.csv").c_str(), path("hard-input").c_str());
    ::symlink(path("nowhere").c_str(), path("dangling").c_str());
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string sock_path = path("sock");
    const bool have_socket = sock_path.size() < sizeof addr.sun_path;
    if (have_socket) {
        std::memcpy(addr.sun_path, sock_path.c_str(), sock_path.size() + 1);
        ::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    }
    const std::string input = path("cases.csv");
    const struct {
        std::string report, args, reason;
    } cases[] = {
        {dir_.string(), input, "it is a directory, not a regular file"},
        {path("fifo"), input, "it is a FIFO, not a regular file"},
        {"/dev/null", input, "it is a character device, not a regular file"},
        {input, input, "it is the input '" + input + "'"},
        {path("to-input"), input, "it is the input '" + input + "'"},
        {path("hard-input"), input, "it is the input '" + input + "'"},
        {input, "-", "it is the standard input"},
        {path("dangling"), input, "it is a symbolic link to a file that does not exist"},
        {have_socket ? sock_path : path("fifo"), input,
         have_socket ? "it is a socket, not a regular file" : "it is a FIFO, not a regular file"},
    };
    const std::string before = slurp(input);
    for (const auto& c : cases) {
        const Result r = run("--report " + c.report + " " + c.args, c.args == "-" ? input : "/dev/null");
        EXPECT_EQ(r.status, 2) << c.report;
        EXPECT_EQ(r.err, "corv00-size: cannot write the report '" + c.report + "': " + c.reason + "\n") << c.report;
        EXPECT_EQ(r.out, "") << c.report;  // refused before any row
    }
    EXPECT_EQ(slurp(input), before);
    EXPECT_TRUE(fs::is_fifo(path("fifo")));
    // The rows' own output is no place for the report either.
    const Result same = run("--report " + path("rows.csv") + " " + input, "/dev/null", path("rows.csv"));
    EXPECT_EQ(same.status, 2);
    EXPECT_NE(same.err.find("it is the standard output, where the rows go"), std::string::npos);
    ::close(sock);
}

TEST_F(ReportCommand, AnOldReportKeepsItsModeAndALinkKeepsPointingAtIt) {
    std::ofstream(path("r.html")) << "old";
    ASSERT_EQ(::chmod(path("r.html").c_str(), 0640), 0);
    ASSERT_EQ(::symlink(path("r.html").c_str(), path("latest.html").c_str()), 0);
    const Result r = run("--report " + path("latest.html") + " " + path("cases.csv"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(path("latest.html")));  // the link stays, the file it names is new
    EXPECT_EQ(slurp(path("r.html")).rfind("<!DOCTYPE html>", 0), 0u);
    struct stat st {};
    ASSERT_EQ(::stat(path("r.html").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(files_named("r.html"), 1);
}

// Ended by a signal while the cases still come, or by a write that fails, a
// run leaves no temporary behind and the old report as it was.
TEST_F(ReportCommand, NoTemporaryOutlivesASignalOrAFailedWrite) {
    for (const int sig : {SIGINT, SIGTERM, SIGPIPE}) {
        SCOPED_TRACE(sig);
        std::ofstream(path("r.html")) << "old";
        int in[2], out[2];
        ASSERT_EQ(::pipe(in), 0);
        ASSERT_EQ(::pipe(out), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::close(in[1]);
            ::close(out[0]);
            ::execl(CORV00_SIZE_BINARY, "corv00-size", "--report", path("r.html").c_str(), "-", nullptr);
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        const std::string rows =
            "name,height,width,depth,covered,ambient,desired,measured,watts,nema,heater\n"
            "A,36,24,12,,95,80,,500,N,U\n";
        ASSERT_EQ(::write(in[1], rows.data(), rows.size()), static_cast<ssize_t>(rows.size()));
        // The temporary is made before the first case is read.
        for (int i = 0; i < 200 && files_named("r.html.") == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(files_named("r.html."), 1);
        if (sig == SIGPIPE) {
            ::close(out[0]);  // the rows' reader goes: the next row written raises it
            const std::string next = "B,36,24,12,,95,80,,500,N,U\n";
            ASSERT_EQ(::write(in[1], next.data(), next.size()), static_cast<ssize_t>(next.size()));
            ::close(in[1]);
        } else {
            ::kill(pid, sig);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (sig != SIGPIPE) ::close(in[1]), ::close(out[0]);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
        EXPECT_EQ(files_named("r.html"), 1);
        EXPECT_EQ(slurp(path("r.html")), "old");
    }
    // A file-size limit stands for a full disk: a message and exit 2.
    std::string many = "name,height,width,depth,covered,ambient,desired,measured,watts,nema,heater\n";
    for (int i = 0; i < 300; ++i) many += "C,36,24,12,,95,80,,500,N,U\n";
    std::ofstream(path("many.csv")) << many;
    const std::string cmd = "ulimit -f 200; " + std::string(CORV00_SIZE_BINARY) + " --report " + path("r.html") + " " +
                            path("many.csv") + " >/dev/null 2>" + path("err");
    const int w = std::system(("sh -c '" + cmd + "'").c_str());
    EXPECT_EQ(WIFEXITED(w) ? WEXITSTATUS(w) : -1, 2);
    EXPECT_EQ(slurp(path("err")), "corv00-size: cannot write the report '" + path("r.html") + "': File too large\n");
    EXPECT_EQ(files_named("r.html"), 1);
}

// Memory that runs out (an address-space limit, a few names of 15 MB) is a
// message and exit 2, with nothing left behind; not under the sanitizers,
// which reserve far more address space than the limit.
TEST_F(ReportCommand, OutOfMemoryIsAMessageAndExitTwo) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers need more address space than the limit";
#endif
    {
        std::ofstream f(path("big.csv"));
        f << "name,height,width,depth,covered,ambient,desired,measured,watts,nema,heater\n";
        for (int i = 0; i < 3; ++i) f << '"' << std::string(15'000'000, 'N') << "\",36,24,12,,95,80,,500,N,U\n";
    }
    const std::string cmd = "ulimit -v 40000; " + std::string(CORV00_SIZE_BINARY) + " --report " + path("r.html") +
                            " " + path("big.csv") + " >/dev/null 2>" + path("err");
    const int w = std::system(("sh -c '" + cmd + "'").c_str());
    EXPECT_EQ(WIFEXITED(w) ? WEXITSTATUS(w) : -1, 2);
    EXPECT_EQ(slurp(path("err")), "corv00-size: out of memory\n");
    EXPECT_EQ(files_named("r.html"), 0);
}

TEST_F(ReportCommand, AReportThatCannotBeWrittenIsExitTwoNamingThePath) {
    const struct {
        std::string args;
        std::string message;
    } cases[] = {
        {"--report " + path("no/such/dir/r.html") + " " + path("cases.csv"),
         "corv00-size: cannot write the report '" + path("no/such/dir/r.html") + "': No such file or directory\n"},
        {"--report", "corv00-size: --report needs a file name (or -)\nTry 'corv00-size --help'.\n"},
    };
    for (const auto& c : cases) {
        const Result r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(r.err, c.message) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
    }
    // A full disk, where there is one to write to.
    if (fs::exists("/dev/full")) {
        const Result r = run("--report=- " + path("cases.csv"), "/dev/null", "/dev/full");
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("corv00-size: cannot write the report: No space left on device"), std::string::npos);
    }
}

TEST_F(ReportCommand, ABadInputLeavesTheOldReportAlone) {
    std::ofstream(path("r.html")) << "old";
    std::ofstream(path("bad.csv")) << "name,colour\nx,red\n";
    const Result r = run("--report " + path("r.html") + " " + path("bad.csv"));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(slurp(path("r.html")), "old");
    EXPECT_EQ(files_named("r.html"), 1);
}

}  // namespace
