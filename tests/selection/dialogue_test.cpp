// The dialogue through the in-memory terminal: the screen at the points that
// matter, the ways in and out of the menu, and a long run whose memory and
// stack do not grow.
#include "selection/dialogue.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include "console/console.hpp"
#include "selection/steps.hpp"
#include "support/memory_terminal.hpp"
#include "support/screen_text.hpp"

// Live heap blocks, counted only while a test asks for it.
namespace {
std::atomic<bool> counting{false};
std::atomic<long> live_blocks{0};
}  // namespace

// Not inlined: a caller that saw the malloc behind it would take the
// matching delete for a mismatch.
[[gnu::noinline]] void* operator new(std::size_t n) {
    void* p = std::malloc(n == 0 ? 1 : n);
    if (!p) throw std::bad_alloc();
    if (counting) ++live_blocks;
    return p;
}
void operator delete(void* p) noexcept {
    if (p && counting) --live_blocks;
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

using test_support::MemoryTerminal;
using test_support::row_text;
using namespace console;
using namespace keys;
using namespace screen;
using namespace selection;
using namespace sizing;

namespace {

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Pads a text with blanks to the end of the row.
std::string padded(const std::string& t) { return t + blanks(80 - static_cast<int>(t.size())); }

// A terminal that can look at every frame.
struct WatchingTerminal : MemoryTerminal {
    std::function<void(const Screen&)> watch;
    void present(const Screen& s) override {
        ++frames;
        if (watch) watch(s);
    }
};

struct Session {
    WatchingTerminal term;
    Console con{term};

    // Runs the dialogue on the typed keys until the keys run out (or it quits).
    void go(const std::string& keys) {
        term.type(keys);
        EXPECT_THROW(run_dialogue(con), RunEnded);
    }
    const Screen& screen() const { return con.screen(); }
    std::string row(int r) const { return row_text(screen(), r); }
};

// Two keys for the start-up screens, then the enclosure.
const std::string start = "ab";
const std::string enclosure_36_24_12 = "36\r24\r12\r";
const std::string temps_no_cooling = "95\r200\r\r100\r";

const std::string height_question = "ENTER ENCLOSURE HEIGHT ('A' DIMENSION) IN INCHES.";
const std::string width_question = "ENTER ENCLOSURE WIDTH ('B' DIMENSION) IN INCHES.";
const std::string depth_question = "ENTER ENCLOSURE DEPTH ('C' DIMENSION) IN INCHES.";
const std::string ambient_question =
    "ENTER MAXIMUM AMBIENT TEMPERATURE IN DEGREES F (OR MINIMUM AMBIENT TEMPERATURE   IF SIZING A HEATER).";
const std::string measured_question =
    "ENTER THE MEASURED ENCLOSURE TEMPERATURE IN DEGREES F WHEN THE AMBIENT           TEMPERATURE IS AT "
    "MAXIMUM.      (IF NOT KNOWN TYPE ENTER)";

TEST(Dialogue, FreeEnclosureFillsTheCaseRows) {
    Session r;
    r.go(start + enclosure_36_24_12 + "y\r" + temps_no_cooling);
    const Screen& s = r.screen();

    EXPECT_EQ(r.row(2), padded(blanks(9) + "CORVANE ENGINEERING - ENCLOSURE CLIMATE EQUIPMENT SIZING GUIDE"));
    EXPECT_EQ(s.cell(2, 10).attr, make_attribute(12, 0));
    EXPECT_EQ(s.cell(2, 32).attr, make_attribute(9, 0));
    EXPECT_EQ(r.row(4),
              padded("   ENCLOSURE SIZE IS 36 x 24 x 12" + blanks(11) + "TOTAL SURFACE AREA = 22 [sq. ft.]  "));
    EXPECT_EQ(s.cell(4, 4).attr, make_attribute(15, 0));
    EXPECT_EQ(r.row(6), padded(blanks(9) + "TOTAL SURFACE AREA AVAILABLE TO DISSIPATE HEAT= 22 [sq. ft.]"));
    EXPECT_EQ(r.row(8), padded("AMBIENT TEMPERATURE    = 95 [F]    " + blanks(9) + "CALCULATED ENCLOSURE TEMP."));
    EXPECT_EQ(r.row(9), padded("DESIRED ENCLOSURE TEMP.= 200 [F]     " + blanks(18) + "IS"));
    EXPECT_EQ(r.row(10), padded("HEAT DISSIPATED        = 100 [WATTS]  " + blanks(15) + " 113 [F]     "));
    EXPECT_EQ(r.row(11), std::string(80, '-'));
    for (int row = 12; row <= 19; ++row) EXPECT_EQ(r.row(row), blanks(80)) << row;
    // 113 is not above 200: straight to the menu, waiting on row 23.
    EXPECT_EQ(r.row(20), padded("CHOOSE ONE:  H - SIZE HEATER    R - REDO WITH SAME ENCLOSURE"));
    EXPECT_EQ(r.row(21), padded("             S - START OVER     Q - RETURN TO DOS (QUIT)"));
    EXPECT_EQ(r.row(22), padded("                   PRESS PRINT SCREEN FOR HARD COPY  "));
    EXPECT_EQ(r.row(23), padded("? "));
}

TEST(Dialogue, QuestionsStandWhereTheirEntriesAreRead) {
    struct Case {
        const char* name;
        std::string keys;  // the run stops at the next entry
        int row;
        std::string text;
        int cursor_row, cursor_col;
    } const cases[] = {
        {"height", start, 13, height_question + " HEIGHT = ", 13, 60},
        // Asked again over the old entry, nothing blanked: the 0 still shows
        // under the cursor until it is typed over.
        {"height of 0 asked again in place", start + "0\r", 13, height_question + " HEIGHT = 0", 13, 60},
        {"negative width asked again in place", start + "36\r-2\r", 15, width_question + "  WIDTH = -2", 15, 59},
        {"depth", start + "36\r24\r", 17, depth_question + "  DEPTH = ", 17, 59},
        {"all sides free", start + enclosure_36_24_12, 16, "? ", 16, 3},
        {"not Y or N asked again over the old answer", start + enclosure_36_24_12 + "yes\r", 16, "? yes", 16, 3},
        {"first code", start + enclosure_36_24_12 + "n\r", 20, "? ", 20, 3},
        {"ambient wraps to row 17", start + enclosure_36_24_12 + "y\r", 17, "? ", 17, 3},
        {"desired", start + enclosure_36_24_12 + "y\r95\r", 16, "? ", 16, 3},
        {"measured", start + enclosure_36_24_12 + "y\r95\r90\r", 17, "? ", 17, 3},
        {"heat", start + enclosure_36_24_12 + "y\r95\r90\r\r", 16, "? ", 16, 3},
        {"NEMA 12", start + enclosure_36_24_12 + "y\r95\r90\r\r100\r", 17, "? ", 17, 3},
        {"NEMA 12 asked again", start + enclosure_36_24_12 + "y\r95\r90\r\r100\rx\r", 17, "? ", 17, 3},
    };
    for (const Case& k : cases) {
        Session r;
        r.go(k.keys);
        EXPECT_EQ(r.row(k.row), padded(k.text)) << k.name;
        EXPECT_EQ(r.screen().cursor_row(), k.cursor_row) << k.name;
        EXPECT_EQ(r.screen().cursor_col(), k.cursor_col) << k.name;
        // Nothing of an earlier try is left below the question.
        EXPECT_EQ(r.row(k.row + 1), blanks(80)) << k.name;
    }

    Session r;
    r.go(start + enclosure_36_24_12 + "y\r");
    ASSERT_EQ(ambient_question.size(), 101u);
    EXPECT_EQ(r.row(15), ambient_question.substr(0, 80));
    EXPECT_EQ(r.row(16), padded(ambient_question.substr(80)));

    Session m;
    m.go(start + enclosure_36_24_12 + "y\r95\r90\r");
    ASSERT_EQ(measured_question.size(), 138u);
    EXPECT_EQ(m.row(15), measured_question.substr(0, 80));
    EXPECT_EQ(m.row(16), padded(measured_question.substr(80)));

    Session n;
    n.go(start + enclosure_36_24_12 + "y\r95\r90\r\r100\r");
    EXPECT_EQ(n.row(16), padded("ENCLOSURE REQUIRES COOLING, IS NEMA 12 INTEGRITY REQUIRED? [Y/N]"));
}

TEST(Dialogue, CoverCodesScrollTheScreenFromTheFifthEntry) {
    struct Case {
        const char* name;
        std::string codes;
        int heading_row;  // 0: scrolled away
        int size_row;
        int open_area;
    } const cases[] = {
        {"empty first entry", "\r", 2, 4, 22},
        {"three codes", "T\rS\rR\r\r", 2, 4, 11},
        {"four codes", "T\rS\rR\rF\r\r", 1, 3, 5},
        {"five codes", "T\rS\rR\rF\rB\r\r", 0, 2, 3},
        {"six codes, no seventh prompt", "T\rS\rR\rF\rB\rO\r", 0, 2, 0},
    };
    for (const Case& k : cases) {
        Session r;
        // Six codes end the entry without an empty one: the next line must be
        // taken as the ambient, so the temperatures follow in both cases.
        r.go(start + enclosure_36_24_12 + "n\r" + k.codes + temps_no_cooling);
        if (k.heading_row > 0) EXPECT_EQ(r.row(k.heading_row).substr(9, 21), "CORVANE ENGINEERING -") << k.name;
        else EXPECT_EQ(r.row(1).find("CORVANE"), std::string::npos) << k.name;
        EXPECT_EQ(r.row(k.size_row).substr(0, 33), "   ENCLOSURE SIZE IS 36 x 24 x 12") << k.name;
        // The open area and the temperatures keep their fixed rows.
        EXPECT_EQ(r.row(6), padded(blanks(9) + "TOTAL SURFACE AREA AVAILABLE TO DISSIPATE HEAT= " +
                                   std::to_string(k.open_area) + " [sq. ft.]"))
            << k.name;
        EXPECT_EQ(r.row(8).substr(0, 28), "AMBIENT TEMPERATURE    = 95 ") << k.name;
        EXPECT_EQ(r.row(11), std::string(80, '-')) << k.name;
    }

    // All six faces covered: row 6 shows 0, the temperature uses 1 sq ft:
    // 341.4 / 0.85 + 95 = 496.6.
    Session r;
    r.go(start + enclosure_36_24_12 + "n\rt\rs\rr\rf\rb\ro\r" + "95\r600\r\r100\r");
    EXPECT_EQ(r.row(10).substr(53, 6), " 497 [");
}

TEST(Dialogue, SizeLineWithFractionsAndLargeAreas) {
    Session f;
    f.go(start + "36.25\r24.125\r12.0625\r");
    // The size line runs to column 46; the area text from column 45 covers its end.
    EXPECT_EQ(f.row(4), padded("   ENCLOSURE SIZE IS 36.25 x 24.125 x 12.062TOTAL SURFACE AREA = 22 [sq. ft.]  "));

    Session big;
    big.go(start + "200\r200\r200\r");  // 120000 / 72 = 1666.7
    EXPECT_EQ(big.row(4).substr(44), "TOTAL SURFACE AREA = 1667 " + blanks(10));
    EXPECT_EQ(big.row(5), padded("[sq. ft.]  "));

    Session nine;
    nine.go(start + "108\r216\r150\r");  // 999 square feet: the unit text ends at column 80
    EXPECT_EQ(nine.row(4).substr(44), "TOTAL SURFACE AREA = 999 [sq. ft.]  ");
    EXPECT_EQ(nine.row(5), blanks(80));
}

TEST(Dialogue, MeasuredPathOverAHeatPathPass) {
    Session r;
    // First pass: heat path, 113 is not above 200. Then redo with a measured
    // temperature, also below the desired one.
    r.go(start + enclosure_36_24_12 + "y\r95\r200\r\r100\r" + "r\r" + "y\r95\r200\r110.5\r");
    EXPECT_EQ(r.row(4).substr(0, 33), "   ENCLOSURE SIZE IS 36 x 24 x 12");
    EXPECT_EQ(r.row(8), padded("AMBIENT TEMPERATURE    = 95 [F]    " + blanks(9) + "MEASURED ENCLOSURE TEMP.  "));
    EXPECT_EQ(r.row(9), padded("DESIRED ENCLOSURE TEMP.= 200 [F]     " + blanks(18) + "IS "));
    // 15.5 * 22 / 3.414 = 99.9; the shorter "[F]  " leaves the old line's end.
    EXPECT_EQ(r.row(10), padded("CALCULATED HEAT        = 100 [WATTS]  " + blanks(15) + " 110.5 [F]  "));
    EXPECT_EQ(r.row(23), padded("? "));

    Session low;
    low.go(start + enclosure_36_24_12 + "y\r95\r200\r90\r");
    EXPECT_EQ(low.row(10).substr(0, 36), "CALCULATED HEAT        = 0 [WATTS]  ");
}

TEST(Dialogue, CoolingDecisionOnTheMeasuredPath) {
    struct Case {
        const char* name;
        std::string temps;
        bool cooling;
    } const cases[] = {
        {"measured above desired", "95\r100\r110\r", true},
        {"measured equal to desired", "95\r110\r110\r", false},
        {"calculated equal to desired", "95\r113\r\r100\r", false},
        {"desired below 0, nothing measured", "95\r-1\r\r0\r", true},
        {"negative measured takes the heat path", "95\r90\r-5\r100\r", true},
    };
    for (const Case& k : cases) {
        Session r;
        r.go(start + enclosure_36_24_12 + "y\r" + k.temps);
        const bool nema = r.row(16).rfind("ENCLOSURE REQUIRES COOLING", 0) == 0;
        const bool menu = r.row(20).rfind("CHOOSE ONE:", 0) == 0;
        EXPECT_EQ(nema, k.cooling) << k.name;
        EXPECT_EQ(menu, !k.cooling) << k.name;
    }
}

TEST(Dialogue, MenuWaysInAndAnswers) {
    MemoryTerminal term;
    Console con{term};
    EnclosureCase c;
    Dialogue d{.console = con, .enclosure = c};
    auto stage_result = [&] {
        con.set_colour(14, 0);
        con.move_cursor(12, 1);
        con.write_text("STAGE RESULT", no_line_end);
        for (int r = 13; r <= 24; ++r) {
            con.move_cursor(r, 1);
            con.write_text(std::string(80, '#'), no_line_end);
        }
    };

    // Rows 13 to 19 and 24 outside the menu's own rows: which ways in blank them.
    const std::vector<int> with_blanking{19, 24}, none{}, after_refusal{13, 14, 15, 16, 17, 18, 19};
    struct Case {
        const char* name;
        Step way_in;
        const char* answer;
        Step next;
        bool row12_kept;
        const std::vector<int>& blanked;
    } const cases[] = {
        {"H", Step::menu_with_blanking, "H\r", Step::heater, false, with_blanking},
        {"h", Step::menu_with_blanking, "h\r", Step::heater, false, with_blanking},
        {"S", Step::menu_with_blanking, "S\r", Step::title, false, with_blanking},
        {"s", Step::menu_without_blanking, "s\r", Step::title, false, none},
        {"R", Step::menu_with_blanking, "R\r", Step::surfaces, false, with_blanking},
        {"r", Step::menu_after_refusal, "r\r", Step::surfaces, false, after_refusal},
        {"Q", Step::menu_with_blanking, "Q\r", Step::end, false, with_blanking},
        {"q", Step::menu_with_blanking, "q\r", Step::end, false, with_blanking},
        {"empty answer keeps row 12", Step::menu_with_blanking, "\r", Step::menu_after_refusal, true, with_blanking},
        {"two letters", Step::menu_with_blanking, "HS\r", Step::menu_after_refusal, false, with_blanking},
        {"letter not offered", Step::menu_without_blanking, "x\r", Step::menu_after_refusal, false, none},
    };
    for (const Case& k : cases) {
        stage_result();
        term.type(k.answer);
        EXPECT_EQ(choice_menu(d, k.way_in), k.next) << k.name;
        const Screen& s = con.screen();
        EXPECT_EQ(s.foreground(), 15) << k.name;
        EXPECT_EQ(row_text(s, 12).substr(0, 12), k.row12_kept ? "STAGE RESULT" : blanks(12)) << k.name;
        EXPECT_EQ(row_text(s, 12).substr(12), blanks(68)) << k.name;
        EXPECT_EQ(row_text(s, 20).substr(0, 60), "CHOOSE ONE:  H - SIZE HEATER    R - REDO WITH SAME ENCLOSURE")
            << k.name;
        EXPECT_EQ(s.cell(20, 1).attr, make_attribute(15, 0)) << k.name;
        for (int row : {13, 14, 15, 16, 17, 18, 19, 24}) {
            const bool blanked = std::find(k.blanked.begin(), k.blanked.end(), row) != k.blanked.end();
            // Blanking leaves column 80 as it was.
            EXPECT_EQ(row_text(s, row), blanked ? blanks(79) + "#" : std::string(80, '#')) << k.name << " row " << row;
        }
    }
}

TEST(Dialogue, NemaAnswers) {
    MemoryTerminal term;
    Console con{term};
    EnclosureCase c;
    Dialogue d{.console = con, .enclosure = c};
    struct Case {
        const char* answer;
        Step next;
    } const cases[] = {
        {"Y\r", Step::heat_exchanger},     {"y\r", Step::heat_exchanger}, {"N\r", Step::fan_package},
        {"n\r", Step::fan_package},        {"\r", Step::nema_question},   {"yes\r", Step::nema_question},
        {"\"Y \"\r", Step::nema_question},
    };
    for (const Case& k : cases) {
        term.type(k.answer);
        EXPECT_EQ(nema_question(d), k.next) << k.answer;
        // The question and its entry are gone whatever the answer.
        EXPECT_EQ(row_text(con.screen(), 16), blanks(80)) << k.answer;
        EXPECT_EQ(row_text(con.screen(), 17), blanks(80)) << k.answer;
    }
}

TEST(Dialogue, QuitClearsTheScreen) {
    Session r;
    r.go(start + enclosure_36_24_12 + "y\r" + temps_no_cooling + "Q\r");
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(r.row(row), blanks(80)) << row;
    EXPECT_EQ(r.screen().cursor_row(), 1);
    EXPECT_EQ(r.screen().cursor_col(), 1);
    EXPECT_TRUE(r.term.keys.empty());
}

TEST(Dialogue, NoticeOnlyOnceAndStartOverClearsTheCase) {
    Session r;
    int notices = 0, titles = 0;
    bool on_notice = false, on_title = false;
    r.term.watch = [&](const Screen& s) {
        const std::string top = row_text(s, 2, 12, 55);
        const bool n = top.rfind("C O R V A N E   E N G", 0) == 0;
        const bool t = top.rfind("C O R V A N E    E N G", 0) == 0;
        notices += n && !on_notice;
        titles += t && !on_title;
        on_notice = n;
        on_title = t;
    };
    r.go(start + "36\r24\r12\r" + "n\rT\r\r" + temps_no_cooling + "s\r" + "k" + "10\r10\r10\r" + "y\r" +
         temps_no_cooling + "S\r" + "k");
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(titles, 3);
    // The last start over left the title screen and stopped at the height.
    EXPECT_EQ(r.row(13).substr(0, 22), "ENTER ENCLOSURE HEIGHT");
    EXPECT_EQ(r.row(4), blanks(80));
}

TEST(Dialogue, RedoKeepsTheEnclosureAndAsksTheSurfacesAgain) {
    Session r;
    r.go(start + enclosure_36_24_12 + "n\rT\rS\rR\r\r" + temps_no_cooling + "R\r" + "y\r" + temps_no_cooling);
    EXPECT_EQ(r.row(4).substr(0, 33), "   ENCLOSURE SIZE IS 36 x 24 x 12");
    // 22 now; the old 11 was as wide, so nothing of it shows.
    EXPECT_EQ(r.row(6).substr(9), padded("TOTAL SURFACE AREA AVAILABLE TO DISSIPATE HEAT= 22 [sq. ft.]").substr(0, 71));

    // A narrower open area leaves the end of the old line behind it.
    Session w;
    w.go(start + "36\r240\r12\r" + "y\r" + temps_no_cooling + "r\rn\rR\rF\r\r" + temps_no_cooling);
    EXPECT_EQ(w.row(6).substr(9),
              padded("TOTAL SURFACE AREA AVAILABLE TO DISSIPATE HEAT= 46 [sq. ft.]]").substr(0, 71));
}

TEST(Dialogue, TotalAreaOutOfRangeEndsWithOverflow) {
    Session r;
    r.go(start + "1000\r1000\r1000\r");
    // Entry of the depth on row 17, the cursor then on row 18: the report
    // line on row 19, "Hit any key" two rows below.
    EXPECT_EQ(r.row(19).substr(0, 44), "Overflow in module CORV00   at address 0201:");
    EXPECT_EQ(r.row(21).substr(0, 31), "Hit any key to return to system");
}

// A terminal that types the same cycle of keys again and again, storing
// nothing, and notes the heap and the stack each time a cycle begins.
class CyclingTerminal : public Terminal {
public:
    CyclingTerminal(std::string prefix, std::string cycle, int cycles)
        : prefix_(std::move(prefix)), cycle_(std::move(cycle)), cycles_(cycles) {}

    void present(const Screen&) override {}
    Key next_key(Wait) override {
        if (prefix_pos_ < prefix_.size()) return Key::ch(static_cast<std::uint8_t>(prefix_[prefix_pos_++]));
        if (pos_ == cycle_.size()) {
            pos_ = 0;
            ++done_;
        }
        if (done_ == cycles_) return {Key::Kind::end_of_input, 0};
        if (pos_ == 0) {
            volatile char probe = 0;
            stack.push_back(reinterpret_cast<std::uintptr_t>(&probe));
            heap.push_back(live_blocks.load());
        }
        return Key::ch(static_cast<std::uint8_t>(cycle_[pos_++]));
    }
    void discard_keys() override {}
    void bell() override {}
    bool interactive() const override { return false; }
    void pause_briefly() override {}

    std::vector<std::uintptr_t> stack;
    std::vector<long> heap;

private:
    std::string prefix_;
    std::size_t prefix_pos_ = 0;
    std::string cycle_;
    int cycles_;
    std::size_t pos_ = 0;
    int done_ = 0;
};

TEST(Dialogue, LongRunKeepsMemoryAndStackFlat) {
    // From the menu: redo with a measured temperature, a refused answer, an
    // empty one, a start over with four codes (one scroll), a redo with
    // the heat path; each ends at the menu again.
    const std::string cycle =
        "R\ry\r95\r200\r110\r"
        "x\r"
        "\r"
        "S\rk36\r24\r12\rn\rT\rS\rR\rF\r\r95\r200\r\r100\r"
        "r\rN\ryes\r\r95\r150\r\r50\r";
    constexpr int cycles = 3000;
#if defined(__SANITIZE_ADDRESS__)
    // Frames kept apart to catch a use after return are not on the stack
    // this test measures.
    if (__asan_get_current_fake_stack() != nullptr) GTEST_SKIP() << "frames are on the sanitizer's fake stack";
#endif
    CyclingTerminal term(start + enclosure_36_24_12 + "y\r" + temps_no_cooling, cycle, cycles);
    Console con{term};

    counting = true;
    EXPECT_THROW(run_dialogue(con), RunEnded);
    counting = false;

    ASSERT_EQ(term.stack.size(), static_cast<std::size_t>(cycles));
    for (std::size_t i = 1; i < term.stack.size(); ++i) {
        ASSERT_EQ(term.stack[i], term.stack[0]) << "cycle " << i;
        ASSERT_EQ(term.heap[i], term.heap[1]) << "cycle " << i;
    }
    // The run went through the menu every time and ended at it.
    EXPECT_EQ(row_text(con.screen(), 20).substr(0, 11), "CHOOSE ONE:");
}

}  // namespace
