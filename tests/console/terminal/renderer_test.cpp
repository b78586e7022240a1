// The renderer's bytes are fed into a terminal emulator and the cells read
// back, so every test checks what a terminal would really show.
#include "console/terminal/renderer.hpp"

#include <gtest/gtest.h>
#include <vterm.h>

#include <memory>
#include <random>
#include <string>

#include "console/terminal/cp437.hpp"
#include "console/screen/screen.hpp"

namespace console {
namespace {

// ANSI palette index of each PC colour, as the terminal reports it back.
constexpr int ansi_index[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// A libvterm terminal that takes the renderer's bytes and is read back with 1-based rows and
// columns, as Screen counts them; libvterm itself counts from 0. It must stay at its address once
// built, because libvterm keeps pointers to callbacks_ and to the object itself.
class Emulator {
public:
    Emulator(int rows, int cols, bool utf8 = true) : vt_(vterm_new(rows, cols), vterm_free) {
        vterm_set_utf8(vt_.get(), utf8);
        screen_ = vterm_obtain_screen(vt_.get());
        callbacks_.settermprop = &Emulator::on_prop;
        // Registered before the reset, so the cursor properties the reset sets already arrive in
        // on_prop and the public fields start from what the terminal holds.
        vterm_screen_set_callbacks(screen_, &callbacks_, this);
        vterm_screen_reset(screen_, 1);
    }

    void feed(const std::string& bytes) { vterm_input_write(vt_.get(), bytes.data(), bytes.size()); }
    void resize(int rows, int cols) { vterm_set_size(vt_.get(), rows, cols); }

    VTermScreenCell cell(int row, int col) const {
        // Zeroed first, so the result has defined contents before libvterm fills it in.
        VTermScreenCell c{};
        vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &c);
        return c;
    }
    char32_t ch(int row, int col) const {
        // libvterm reports an erased cell as 0. Reading it as a space makes a cell that was erased
        // and one overwritten with a blank compare equal, since both look the same.
        char32_t c = cell(row, col).chars[0];
        return c == 0 ? U' ' : c;
    }
    std::string text(int row, int col, int n) const {
        std::string s;
        // The narrowing to char keeps only ASCII intact, so text() suits plain words; block
        // graphics and accented letters have to go through ch().
        for (int i = 0; i < n; ++i) s.push_back(static_cast<char>(ch(row, col + i)));
        return s;
    }
    int cursor_row() const { return cursor().row + 1; }
    int cursor_col() const { return cursor().col + 1; }

    bool visible = true;
    int shape = VTERM_PROP_CURSORSHAPE_BLOCK;
    bool blinking = true;

private:
    VTermPos cursor() const {
        VTermPos p{};
        vterm_state_get_cursorpos(vterm_obtain_state(vt_.get()), &p);
        return p;
    }
    // libvterm calls this through a C function pointer, hence static with the object passed as
    // user. Properties other than these three are accepted and dropped; returning 1 reports them
    // as handled.
    static int on_prop(VTermProp prop, VTermValue* val, void* user) {
        auto* self = static_cast<Emulator*>(user);
        if (prop == VTERM_PROP_CURSORVISIBLE) self->visible = val->boolean;
        if (prop == VTERM_PROP_CURSORSHAPE) self->shape = val->number;
        if (prop == VTERM_PROP_CURSORBLINK) self->blinking = val->boolean;
        return 1;
    }

    std::unique_ptr<VTerm, void (*)(VTerm*)> vt_;
    // Owned by vt_ and released with it, so there is no separate free.
    VTermScreen* screen_;
    VTermScreenCallbacks callbacks_{};
};

// Every cell of the view, the cursor and its mark match the model; top is
// the model row shown on terminal row 1.
::testing::AssertionResult shows(const Emulator& e, const Screen& s, int height, int top,
                                 GlyphSet glyphs = GlyphSet::utf8) {
    for (int row = 1; row <= height; ++row) {
        for (int col = 1; col <= Screen::cols; ++col) {
            // With top 2, terminal row 1 is compared with model row 2 and terminal row 24 with
            // model row 25.
            Cell want = s.cell(row + top - 1, col);
            VTermScreenCell got = e.cell(row, col);
            char32_t ch = got.chars[0] == 0 ? U' ' : got.chars[0];
            // An ASCII form is one byte long, so its first byte is the whole character.
            char32_t want_ch = glyphs == GlyphSet::utf8
                                   ? cp437_unicode(want.ch)
                                   : static_cast<unsigned char>(glyph_bytes(glyphs, want.ch)[0]);
            // Bits 0-3 of the attribute are the foreground, bits 4-6 the background and bit 7 the
            // blink. Attribute 0x9E is PC colour 14 on 1, blinking, so the terminal must report
            // index 11 on 4. Both colours must be indexed: a cell left in the terminal's default
            // colours fails even if it would look alike.
            bool colours = VTERM_COLOR_IS_INDEXED(&got.fg) && VTERM_COLOR_IS_INDEXED(&got.bg) &&
                           got.fg.indexed.idx == ansi_index[want.attr & 0x0F] &&
                           got.bg.indexed.idx == ansi_index[(want.attr >> 4) & 0x07];
            if (ch != want_ch || !colours || bool(got.attrs.blink) != bool(want.attr & 0x80))
                return ::testing::AssertionFailure()
                       << "terminal cell (" << row << "," << col << ") shows U+" << std::hex << uint32_t(ch)
                       << " fg " << int(got.fg.indexed.idx) << " bg " << int(got.bg.indexed.idx) << " blink "
                       << got.attrs.blink << ", model has code " << std::dec << int(want.ch) << " attr 0x"
                       << std::hex << int(want.attr);
        }
    }
    int want_row = s.cursor_row() - top + 1;
    // After the last character of a full row the model's cursor stands at column 81. A terminal
    // has no such column, so the mark is expected on column 80. The position is compared even
    // while the cursor is hidden.
    int want_col = std::min(s.cursor_col(), Screen::cols);
    if (e.cursor_row() != want_row || e.cursor_col() != want_col)
        return ::testing::AssertionFailure() << "cursor at " << e.cursor_row() << "," << e.cursor_col()
                                             << ", model " << want_row << "," << want_col;
    bool want_visible = s.cursor_style() != CursorStyle::hidden;
    if (e.visible != want_visible) return ::testing::AssertionFailure() << "cursor visibility " << e.visible;
    // The shape counts only while the cursor can be seen, because the renderer need not send one
    // for a hidden cursor. Styles other than underline show as a block, and neither may blink.
    if (want_visible) {
        int want_shape = s.cursor_style() == CursorStyle::underline ? VTERM_PROP_CURSORSHAPE_UNDERLINE
                                                                    : VTERM_PROP_CURSORSHAPE_BLOCK;
        if (e.shape != want_shape || e.blinking)
            return ::testing::AssertionFailure() << "cursor shape " << e.shape << " blinking " << e.blinking;
    }
    return ::testing::AssertionSuccess();
}

// Writes in the model's current colours and leaves the cursor behind the text, so callers that
// care about the cursor place it afterwards.
void write(Screen& s, int row, int col, std::string_view text) {
    s.place_cursor(row, col);
    for (char c : text) s.put_char(static_cast<std::uint8_t>(c));
}

// A model with something in every colour and a few special codes.
Screen busy_screen() {
    Screen s;
    for (int row = 1; row <= Screen::rows; ++row) {
        for (int col = 1; col <= Screen::cols; ++col) {
            // The code follows the running cell number, so the 2000 cells go through all 256 codes
            // several times. The attribute steps by 13 per column and 7 per row, which also brings
            // up every one of the 256 values, blinking ones included.
            auto code = static_cast<std::uint8_t>((row * 80 + col) % 256);
            auto attr = static_cast<std::uint8_t>((row * 7 + col * 13) % 256);
            s.set_cell(row, col, Cell{code, attr});
        }
    }
    s.place_cursor(7, 33);
    return s;
}

TEST(RendererColours, PcPaletteMapsToAnsiSgr) {
    struct Case {
        int pc;
        int fg_sgr;
    };
    // Entry n describes PC colour n, because the loop below also indexes the table by background
    // number.
    constexpr Case table[] = {{0, 30}, {1, 34},  {2, 32},  {3, 36},  {4, 31},  {5, 35},  {6, 33},  {7, 37},
                              {8, 90}, {9, 94}, {10, 92}, {11, 96}, {12, 91}, {13, 95}, {14, 93}, {15, 97}};
    for (const Case& c : table) {
        for (int bg = 0; bg < 8; ++bg) {
            // Backgrounds use the same colour order ten higher: PC colour 1 is 34 as a foreground
            // and 40 + 34 - 30 = 44 as a background.
            int bg_sgr = 40 + table[bg].fg_sgr - 30;
            // The leading 0 resets the terminal's attributes, so a blink left on by the cell
            // before ends without a code of its own.
            std::string plain = "\x1b[0;" + std::to_string(c.fg_sgr) + ";" + std::to_string(bg_sgr) + "m";
            std::string blink = "\x1b[0;5;" + std::to_string(c.fg_sgr) + ";" + std::to_string(bg_sgr) + "m";
            EXPECT_EQ(attribute_sgr(make_attribute(c.pc, bg)), plain) << c.pc << " on " << bg;
            // Adding 16 to the foreground number asks for blinking; the colour itself stays the
            // same.
            EXPECT_EQ(attribute_sgr(make_attribute(c.pc + 16, bg)), blink) << c.pc + 16 << " on " << bg;
            // Backgrounds 8..15 show as 0..7.
            EXPECT_EQ(attribute_sgr(make_attribute(c.pc, bg + 8)), plain);
        }
    }
}

TEST(RendererFrames, EveryAttributeAndGlyphReachesTheTerminal) {
    for (TermSize size : {TermSize{25, 80}, TermSize{30, 100}}) {
        Screen s = busy_screen();
        Renderer r;
        Emulator e(size.rows, size.cols);
        e.feed(r.render(s, size));
        EXPECT_TRUE(shows(e, s, 25, 1)) << size.rows << "x" << size.cols;
        EXPECT_EQ(r.render(s, size), "") << "an unchanged model sends nothing";
    }
}

TEST(RendererFrames, FullRedrawClearsWhatWasOutsideTheView) {
    Emulator e(30, 100);
    // Leaves text, a blue background and a displaced cursor behind. The first frame may assume
    // nothing about the terminal, and erasing while the blue is still active would colour the area
    // outside the view.
    e.feed("\x1b[44mgarbage everywhere\x1b[28;90Hmore");
    Screen s;
    Renderer r;
    e.feed(r.render(s, TermSize{30, 100}));
    EXPECT_TRUE(shows(e, s, 25, 1));
    EXPECT_EQ(e.text(28, 90, 4), "    ");
    VTermScreenCell outside = e.cell(28, 90);
    EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_BG(&outside.bg)) << "outside the view stays in the default colours";
}

TEST(RendererFrames, OneCellChangeIsCheap) {
    struct Case {
        int row, col;
        Cell cell;
        int cursor_row, cursor_col;
    };
    const Case cases[] = {
        {12, 40, Cell{'X', 0x07}, 12, 41},     // same attribute, cursor right behind it
        {12, 40, Cell{'X', 0x9E}, 3, 5},       // new blinking attribute, cursor elsewhere
        {25, 80, Cell{219, 0xFF}, 25, 80},     // bottom right corner, three-byte glyph
        {1, 1, Cell{'Q', 0x1F}, 24, 81},       // full row: the mark on column 80
        {24, 80, Cell{'z', 0x4C}, 25, 1},
    };
    for (const Case& c : cases) {
        Screen s;
        s.set_colour_pair(15, 0);
        write(s, 12, 1, "SOME TEXT ON THE ROW");
        s.place_cursor(1, 1);
        Renderer r;
        Emulator e(25, 80);
        // The full first frame goes out here, so the size measured below is that of the difference
        // alone.
        e.feed(r.render(s));
        s.set_cell(c.row, c.col, c.cell);
        s.place_cursor(c.cursor_row, c.cursor_col);
        std::string bytes = r.render(s);
        // The second case needs about the most: a move to 12;40 (8 bytes), a blinking attribute
        // (12), the letter (1) and a move to 3;5 (6) make 27.
        EXPECT_LT(bytes.size(), 32u) << c.row << "," << c.col;
        e.feed(bytes);
        EXPECT_TRUE(shows(e, s, 25, 1)) << c.row << "," << c.col;
    }
}

TEST(RendererFrames, CursorOnlyChangeSendsOnlyTheCursor) {
    Screen s = busy_screen();
    Renderer r;
    Emulator e(25, 80);
    e.feed(r.render(s));
    s.place_cursor(20, 81);
    s.set_cursor_style(CursorStyle::underline);
    std::string bytes = r.render(s);
    // Column 81 goes out as 80. The show code comes last, so the cursor appears already in its
    // place and shape.
    EXPECT_EQ(bytes, "\x1b[20;80H\x1b[4 q\x1b[?25h");
    e.feed(bytes);
    EXPECT_TRUE(shows(e, s, 25, 1));
    s.set_cursor_style(CursorStyle::half_block);
    // The cursor is already visible and has not moved, so only the shape differs from what was
    // sent before.
    EXPECT_EQ(r.render(s), "\x1b[2 q");
    s.set_cursor_style(CursorStyle::hidden);
    EXPECT_EQ(r.render(s), "\x1b[?25l");
    s.set_cursor_style(CursorStyle::half_block);
    EXPECT_EQ(r.render(s), "\x1b[?25h") << "the shape is still the block";
}

TEST(RendererFrames, LinuxConsoleGetsItsOwnCursorShapes) {
    EXPECT_EQ(restore_sequence(CursorShapes::decscusr), "\x1b[0m\x1b[0 q\x1b[?25h");
    EXPECT_EQ(restore_sequence(CursorShapes::linux_console), "\x1b[0m\x1b[?0c\x1b[?25h");

    Screen s;
    Renderer r(GlyphSet::utf8, TerminalCaps{CursorShapes::linux_console});
    // The opening frame is dropped; it only brings the renderer up to date, so that the next
    // frames hold nothing but the cursor change.
    r.render(s);
    s.set_cursor_style(CursorStyle::half_block);
    EXPECT_EQ(r.render(s), "\x1b[?4c\x1b[?25h");
    s.set_cursor_style(CursorStyle::underline);
    EXPECT_EQ(r.render(s), "\x1b[?2c");
}

TEST(RendererFrames, InvalidateRedrawsEverything) {
    Screen s = busy_screen();
    Renderer r;
    std::string first = r.render(s);
    // This emulator has not seen the first frame. Without the call the renderer would take the
    // model as already shown and send nothing, leaving the scribble.
    r.invalidate();
    Emulator e(25, 80);
    e.feed("\x1b[?25h\x1b[31mscribble\x1b[5;5H");
    e.feed(r.render(s));
    EXPECT_TRUE(shows(e, s, 25, 1));
}

// Random edits, each frame checked against the model: catches any cursor
// shortcut or attribute elision that goes wrong.
TEST(RendererFrames, RandomEditsKeepTheTerminalEqualToTheModel) {
    struct Setup {
        TermSize size;
        GlyphSet glyphs;
    };
    for (Setup setup : {Setup{{25, 80}, GlyphSet::utf8}, Setup{{24, 80}, GlyphSet::utf8},
                        Setup{{40, 132}, GlyphSet::utf8}, Setup{{25, 80}, GlyphSet::ascii}}) {
        // The fixed seed gives each setup the same series of edits, so a failing frame number can
        // be reached again.
        std::mt19937 rng(1234);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        Screen s;
        Renderer r(setup.glyphs);
        Emulator e(setup.size.rows, setup.size.cols, setup.glyphs == GlyphSet::utf8);
        for (int frame = 0; frame < 600; ++frame) {
            // Zero is allowed, so some frames follow an unchanged model.
            int edits = pick(0, 6);
            for (int i = 0; i < edits; ++i) {
                switch (pick(0, 9)) {
                    case 0: s.set_colour_pair(pick(0, 31), pick(0, 15)); break;
                    // Column 81 is the full-row position, where the next character belongs to the
                    // following row.
                    case 1: s.place_cursor(pick(1, 25), pick(1, 81)); break;
                    case 2: s.new_line(); break;
                    case 3: s.set_cursor_style(static_cast<CursorStyle>(pick(0, 2))); break;
                    case 4:
                        // About one edit in 210 clears the screen; more would keep it too empty to
                        // test much.
                        if (pick(0, 20) == 0) s.clear();
                        break;
                    case 5: s.plain_put(static_cast<std::uint8_t>(pick(32, 126))); break;
                    default: {
                        // Up to 90 characters, more than a row holds, so runs cross row ends. Four
                        // of the ten picks land here.
                        int n = pick(1, 90);
                        bool printable = pick(0, 3) != 0;
                        for (int k = 0; k < n; ++k)
                            s.put_char(static_cast<std::uint8_t>(printable ? pick(32, 126) : pick(0, 255)));
                    }
                }
            }
            e.feed(r.render(s, setup.size));
            int top = view_top(s, setup.size.rows);
            // The emulator carries its contents from frame to frame, so one wrong cell would fail
            // the later frames too; the test stops at the first.
            ASSERT_TRUE(shows(e, s, std::min(setup.size.rows, 25), top, setup.glyphs))
                << "frame " << frame << " on " << setup.size.rows << "x" << setup.size.cols;
        }
    }
}

TEST(RendererGlyphs, Utf8AndAsciiForms) {
    struct Case {
        std::uint8_t code;
        const char* utf8;
        char ascii;
    };
    const Case table[] = {
        {0, " ", ' '},         {1, "\u263A", 'o'},    {'A', "A", 'A'},       {'~', "~", '~'},
        {127, "\u2302", '^'},  {130, "\u00E9", 'e'},  {176, "\u2591", '#'},  {179, "\u2502", '|'},
        {196, "\u2500", '-'},  {201, "\u2554", '+'},  {219, "\u2588", '#'},  {224, "\u03B1", 'a'},
        {248, "\u00B0", 'o'},  {254, "\u25A0", '#'},  {255, "\u00A0", ' '},
    };
    for (const Case& c : table) {
        EXPECT_EQ(glyph_bytes(GlyphSet::utf8, c.code), c.utf8) << int(c.code);
        EXPECT_EQ(glyph_bytes(GlyphSet::ascii, c.code), std::string(1, c.ascii)) << int(c.code);
    }
    for (int code = 0; code < 256; ++code) {
        std::string_view a = glyph_bytes(GlyphSet::ascii, static_cast<std::uint8_t>(code));
        // One byte per code keeps one column per cell, and the printable range keeps control bytes
        // from reaching the terminal as commands.
        ASSERT_EQ(a.size(), 1u);
        EXPECT_TRUE(a[0] >= 32 && a[0] <= 126) << "ASCII form of " << code << " is no printable character";
    }
}

TEST(RendererGlyphs, AsciiFramesHoldNoByteAbove127) {
    Screen s;
    for (int code = 0; code < 256; ++code) s.put_char(static_cast<std::uint8_t>(code));
    Renderer r(GlyphSet::ascii);
    std::string bytes = r.render(s);
    for (unsigned char b : bytes) ASSERT_LT(b, 0x80);
    Emulator e(25, 80, false);
    e.feed(bytes);
    EXPECT_TRUE(shows(e, s, 25, 1, GlyphSet::ascii));
}

TEST(RendererView, TwentyFourRowsShowTheRowsThatMatter) {
    struct Case {
        const char* what;
        bool row1_text, row25_text;
        int cursor_row;
        int top;
    };
    // Only 24 of the 25 rows fit. The cursor's row decides first: on row 25 the view starts at 2
    // even if that hides text in row 1, and on row 1 it starts at 1. Otherwise it starts at 2 only
    // when row 1 is blank and row 25 is not.
    const Case cases[] = {
        {"all blank", false, false, 10, 1},
        {"row 1 in use", true, false, 10, 1},
        {"row 25 in use, row 1 blank", false, true, 10, 2},
        {"both in use", true, true, 10, 1},
        {"cursor on row 25", true, false, 25, 2},
        {"cursor on row 1", false, true, 1, 1},
    };
    for (const Case& c : cases) {
        Screen s;
        if (c.row1_text) write(s, 1, 5, "FIRST");
        if (c.row25_text) write(s, 25, 1, "1      2      3");
        write(s, 12, 1, "MIDDLE");
        // Comes after the writes, which move the cursor themselves.
        s.place_cursor(c.cursor_row, 3);
        EXPECT_EQ(view_top(s, 24), c.top) << c.what;
        EXPECT_EQ(view_top(s, 25), 1) << c.what;
        Renderer r;
        Emulator e(24, 80);
        e.feed(r.render(s, TermSize{24, 80}));
        EXPECT_TRUE(shows(e, s, 24, c.top)) << c.what;
    }
    // A coloured blank row shows something too.
    Screen s;
    s.set_colour_pair(7, 1);
    s.blank_row(25);
    s.place_cursor(5, 1);
    EXPECT_EQ(view_top(s, 24), 2);
}

TEST(RendererView, ViewFollowsTheCursorAcrossFrames) {
    Screen s = busy_screen();
    // With row 1 blank and row 25 filled, the view rests on rows 2 to 25 and moves up only while
    // the cursor is on row 1. The same renderer and emulator are kept, so each shift must replace
    // the rows shown before.
    for (int col = 1; col <= 80; ++col) s.set_cell(1, col, Cell{' ', 0x07});
    Renderer r;
    Emulator e(24, 80);
    for (int row : {3, 25, 1, 24, 25}) {
        s.place_cursor(row, 10);
        e.feed(r.render(s, TermSize{24, 80}));
        EXPECT_TRUE(shows(e, s, 24, view_top(s, 24))) << "cursor on " << row;
    }
}

TEST(RendererView, SmallTerminalShowsANoticeUntilItGrows) {
    struct Case {
        TermSize size;
        std::string_view text;
    };
    // The first two sizes are one column or one row short. The wording shrinks with the width, and
    // at four columns even "80x24" is cut to its first four characters.
    const Case cases[] = {
        {{25, 79}, enlarge_notice},
        {{23, 80}, enlarge_notice},
        {{10, 40}, "Enlarge the terminal to 80x24"},
        {{5, 10}, "Need 80x24"},
        {{3, 4}, "80x2"},
    };
    for (const Case& c : cases) {
        Screen s = busy_screen();
        s.set_cursor_style(CursorStyle::underline);
        Renderer r;
        Emulator e(25, 80);
        // A normal frame with a visible cursor comes first, so the notice has to clear it and hide
        // the cursor.
        e.feed(r.render(s));
        e.resize(c.size.rows, c.size.cols);
        e.feed(r.render(s, c.size));
        // The notice is centred, rounding up or left: 29 characters on 10 rows of 40 columns start
        // at row 5, column (40 - 29) / 2 + 1 = 6.
        int row = (c.size.rows + 1) / 2;
        int col = (c.size.cols - static_cast<int>(c.text.size())) / 2 + 1;
        EXPECT_EQ(e.text(row, col, static_cast<int>(c.text.size())), c.text) << c.size.cols;
        EXPECT_FALSE(e.visible);
        EXPECT_TRUE(r.showing_notice());
        // The run goes on meanwhile; nothing is sent until the size is enough.
        s.put_char('#');
        EXPECT_EQ(r.render(s, c.size), "");
        e.resize(25, 80);
        // The terminal still shows the notice, so growing back needs a full redraw, which must
        // include the '#' put into the model meanwhile.
        e.feed(r.render(s, TermSize{25, 80}));
        EXPECT_TRUE(shows(e, s, 25, 1));
        EXPECT_FALSE(r.showing_notice());
    }
}

}  // namespace
}  // namespace console
