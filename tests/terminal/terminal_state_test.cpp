// The renderer's belief about the terminal: what writing and erasing leave
// known, and which attribute in force serves a blank or an erase.
#include "terminal/terminal_state.hpp"

#include <gtest/gtest.h>

namespace terminal {
namespace {

using screen::make_attribute;

// Sets a TerminalState's attribute and position by hand, then checks what it believes after
// output. Writing and erasing record cells that at() reads back, with a flag telling whether the
// foreground is known too. The last test asks whether the attribute in force can already serve a
// blank or an erase. Each case starts from a fresh state, so no belief carries over.
TEST(TerminalState, WritingMovesTheCursorOnUntilColumn80LeavesItUnknown) {
    TerminalState t;
    t.sgr = make_attribute(14, 1);
    t.row = 3;
    for (int col : {1, 79, 80}) {
        t.col = col;
        t.wrote('A');
        EXPECT_EQ(t.at(3, col), (ShownCell{'A', make_attribute(14, 1), true})) << col;
        if (col < 80) EXPECT_EQ(t.col, col + 1);
        else EXPECT_FALSE(t.col) << "a pending wrap, or beyond the view";
        EXPECT_EQ(t.row, 3);
    }
}

TEST(TerminalState, ErasedCellsKeepTheBackgroundAndBlinkOnlyWhereErasingTakesIt) {
    for (bool takes_blink : {false, true}) {
        TerminalState t;
        t.sgr = make_attribute(30, 2);  // blinking yellow on green
        t.erased(5, 10, 12, takes_blink);
        // Foreground 30 is 14 plus 16 for blink, so an erase that ignores blink leaves 14 on the
        // same background.
        auto want = static_cast<std::uint8_t>(takes_blink ? make_attribute(30, 2) : make_attribute(14, 2));
        for (int col = 10; col <= 12; ++col)
            EXPECT_EQ(t.at(5, col), (ShownCell{' ', want, false})) << "the foreground is the terminal's own";
        // Both ends of the erased range are inclusive, and the neighbours on either side must stay
        // unknown.
        EXPECT_FALSE(t.at(5, 9));
        EXPECT_FALSE(t.at(5, 13));
    }
}

TEST(TerminalState, WhichAttributeInForceServesABlankAndAnErase) {
    struct Case {
        const char* what;
        int sgr_fg, sgr_bg;  // sgr_fg < 0: none of ours in force
        int fg, bg;
        bool takes_blink;
        bool fits_blank, can_erase;
    };
    // Foreground colour never matters here, but background must match. The two answers part over
    // blink: where erasing takes it, 31 in force rules out an erase even for a target of 23,
    // though a blank fits; with 7 in force and 23 wanted, it is the reverse.
    const Case cases[] = {
        {"nothing of ours in force", -1, 0, 7, 0, false, false, false},
        {"same background, other foreground", 15, 1, 4, 1, false, true, true},
        {"other background", 15, 1, 15, 2, false, false, false},
        {"blink in force, none wanted, blink not erased", 31, 0, 7, 0, false, true, true},
        {"blink in force, none wanted, blink erased", 31, 0, 7, 0, true, false, false},
        {"blink in force and wanted, blink erased", 31, 0, 23, 0, true, true, false},
        {"blink wanted, none in force, blink erased", 7, 0, 23, 0, true, false, true},
    };
    for (const Case& c : cases) {
        TerminalState t;
        if (c.sgr_fg >= 0) t.sgr = make_attribute(c.sgr_fg, c.sgr_bg);
        std::uint8_t target = make_attribute(c.fg, c.bg);
        EXPECT_EQ(t.sgr_fits_blank(target, c.takes_blink), c.fits_blank) << c.what;
        EXPECT_EQ(t.sgr_can_erase(target, c.takes_blink), c.can_erase) << c.what;
    }
}

}  // namespace
}  // namespace terminal
