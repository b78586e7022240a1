// The fault report of a run-time stop, through a console user that passes
// an argument out of range (fault_probe).
#include <gtest/gtest.h>

#include <regex>

#include "e2e_helpers.hpp"

namespace e2e {
namespace {

// The probe clears the screen in 14 on 1, writes "KEEP" on row 8 and
// "PROBE" on row 5, leaves the cursor at row 6, column 1, then faults.
constexpr int report_row = 7;

bool is_report(const std::string& row, const std::string& message) {
    const std::regex re(message + " in module CORV00   at address [0-9A-F]{4}:[0-9A-F]{4} *");
    return std::regex_match(row, re);
}

TEST(FaultReport, ShowsTheReportWaitsForAKeyAndEndsWithStatusZero) {
    for (const char* call : {"move_cursor", "set_colour"}) {
        SCOPED_TRACE(call);
        PtySession s;
        s.spawn({fault_probe_binary(), call});
        ASSERT_TRUE(s.wait_for([](const PtySession& p) {
            return p.text(report_row + 2, 1, 31) == "Hit any key to return to system";
        })) << s.dump();
        EXPECT_TRUE(is_report(s.text(report_row), "Illegal function call")) << s.dump();
        // The report is plain output: the cells keep the colours they had.
        expect_colour(s, report_row, 1, 80, 14, 1);
        expect_colour(s, report_row + 2, 1, 80, 14, 1);
        // The row between is left as it was, as is the screen above.
        expect_row_text(s, report_row + 1, 1, "KEEP ");
        expect_row_text(s, 5, 1, "PROBE ");
        expect_blank(s, report_row + 2, 32, 80);
        expect_blank(s, report_row + 3, 1, 80);
        EXPECT_TRUE(s.running());

        answer_hit_any_key(s);
        expect_exit_zero(s);
        expect_termios_restored(s);
        // Shown again at column 1 below the last line written.
        expect_cursor(s, report_row + 3, 1, true);
        EXPECT_EQ(s.cursor().shape, CursorShape::block);
        // Row 25 is blanked in the current attribute.
        expect_blank(s, 25, 1, 80);
    }
}

// A key typed while the program was busy before the fault does not answer
// the report: the queue is emptied before the wait.
TEST(FaultReport, KeyTypedBeforeTheFaultDoesNotEndTheWait) {
    PtySession s;
    s.spawn({fault_probe_binary(), "typeahead"});
    ASSERT_TRUE(s.wait_for_text(1, 1, "BUSY")) << s.dump();
    s.send("k");
    ASSERT_TRUE(s.wait_for_text(report_row + 2, 1, "Hit any key to return to system")) << s.dump();
    EXPECT_TRUE(holds_for(
        s, [](const PtySession& p) { return p.running(); }, 2s))
        << "the key typed before the fault ended the wait\n"
        << s.dump();
    answer_hit_any_key(s);
    expect_exit_zero(s);
}

// Away from the terminal there is no wait: the report is written and the run
// ends at once.
TEST(FaultReport, RedirectedRunEndsWithoutTheWait) {
    {
        SCOPED_TRACE("output to a pipe");
        SpawnOptions o;
        o.stdout_mode = StdoutMode::pipe;
        PtySession s;
        s.spawn({fault_probe_binary()}, o);
        expect_exit_zero(s);
        EXPECT_NE(s.piped_output().find("Illegal function call in module CORV00   at address "), std::string::npos)
            << s.piped_output();
        EXPECT_EQ(s.piped_output().find("Hit any key"), std::string::npos);
        expect_termios_restored(s);
    }
    {
        SCOPED_TRACE("input from /dev/null");
        SpawnOptions o;
        o.stdin_mode = StdinMode::dev_null;
        PtySession s;
        s.spawn({fault_probe_binary()}, o);
        expect_exit_zero(s);
        EXPECT_TRUE(is_report(s.text(report_row), "Illegal function call")) << s.dump();
        for (int r = 1; r <= 25; ++r) EXPECT_EQ(s.text(r).find("Hit any key"), std::string::npos) << s.dump();
        expect_termios_restored(s);
    }
}

}  // namespace
}  // namespace e2e
