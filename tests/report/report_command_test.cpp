// corv00-size --report end to end: the report beside the rows or in their
// place, and the ways it cannot be written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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
               const std::string& stdout_file = {}) const {
        const std::string cmd = std::string(CORV00_SIZE_BINARY) + " " + args + " <" + stdin_file + " >" +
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

    const Result alone = run("--json --report=- -", path("cases.csv"));
    EXPECT_EQ(alone.status, 0);
    EXPECT_EQ(alone.out, doc);  // the report alone, no rows
    // No temporary left beside the report.
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir_)) files += e.path().filename().string().rfind("r.html", 0) == 0;
    EXPECT_EQ(files, 1);
}

TEST_F(ReportCommand, AReportThatCannotBeWrittenIsExitTwoNamingThePath) {
    const struct {
        std::string args;
        std::string message;
    } cases[] = {
        {"--report " + path("no/such/dir/r.html") + " " + path("cases.csv"),
         "corv00-size: cannot write the report '" + path("no/such/dir/r.html") + "': No such file or directory\n"},
        {"--report " + dir_.string() + " " + path("cases.csv"),
         "corv00-size: cannot write the report '" + dir_.string() + "': Is a directory\n"},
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
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir_)) files += e.path().filename().string().rfind("r.html", 0) == 0;
    EXPECT_EQ(files, 1);
}

}  // namespace
