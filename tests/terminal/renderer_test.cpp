// The renderer's bytes are fed into a terminal emulator and the cells read
// back, so every test checks what a terminal would really show.
#include "terminal/renderer.hpp"

#include <gtest/gtest.h>
#include <vterm.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "screen/screen.hpp"
#include "terminal/cp437.hpp"

namespace terminal {

using screen::Cell;
using screen::CursorStyle;
using screen::make_attribute;
using screen::Screen;

namespace {

// ANSI palette index of each PC colour, as the terminal reports it back.
constexpr int ansi_index[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// A libvterm terminal that takes the renderer's bytes. Rows and columns count from 1 here, as in
// Screen and in the escape sequences, while libvterm counts from 0; cell() and the cursor methods
// convert.
class Emulator {
public:
    // The callbacks are set before the reset so that the cursor properties it announces reach
    // on_prop. libvterm keeps this pointer and the address of callbacks_, so the object must stay
    // where it was built.
    Emulator(int rows, int cols, bool utf8 = true) : vt_(vterm_new(rows, cols), vterm_free) {
        vterm_set_utf8(vt_.get(), utf8);
        screen_ = vterm_obtain_screen(vt_.get());
        callbacks_.settermprop = &Emulator::on_prop;
        vterm_screen_set_callbacks(screen_, &callbacks_, this);
        vterm_screen_reset(screen_, 1);
    }

    void feed(const std::string& bytes) { vterm_input_write(vt_.get(), bytes.data(), bytes.size()); }
    void resize(int rows, int cols) { vterm_set_size(vt_.get(), rows, cols); }

    VTermScreenCell cell(int row, int col) const {
        VTermScreenCell c{};
        vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &c);
        return c;
    }
    // An erased cell holds character 0 in libvterm. Reading it as a space makes an erased cell and
    // a written blank compare equal.
    char32_t ch(int row, int col) const {
        char32_t c = cell(row, col).chars[0];
        return c == 0 ? U' ' : c;
    }
    // The narrowing to char keeps ASCII intact and nothing else, so use this for plain text and
    // ch() for other glyphs.
    std::string text(int row, int col, int n) const {
        std::string s;
        for (int i = 0; i < n; ++i) s.push_back(static_cast<char>(ch(row, col + i)));
        return s;
    }
    int cursor_row() const { return cursor().row + 1; }
    int cursor_col() const { return cursor().col + 1; }

    // The last cursor state the terminal announced; on_prop keeps these three up to date while
    // feed() runs.
    bool visible = true;
    int shape = VTERM_PROP_CURSORSHAPE_BLOCK;
    bool blinking = true;

private:
    VTermPos cursor() const {
        VTermPos p{};
        vterm_state_get_cursorpos(vterm_obtain_state(vt_.get()), &p);
        return p;
    }
    // The user pointer is the one given when the callbacks were set. Returning 1 tells libvterm
    // that the property was handled.
    static int on_prop(VTermProp prop, VTermValue* val, void* user) {
        auto* self = static_cast<Emulator*>(user);
        if (prop == VTERM_PROP_CURSORVISIBLE) self->visible = val->boolean;
        if (prop == VTERM_PROP_CURSORSHAPE) self->shape = val->number;
        if (prop == VTERM_PROP_CURSORBLINK) self->blinking = val->boolean;
        return 1;
    }

    std::unique_ptr<VTerm, void (*)(VTerm*)> vt_;
    // Belongs to the VTerm and goes away with it, so it is not freed separately.
    VTermScreen* screen_;
    VTermScreenCallbacks callbacks_{};
};

// Every cell of the view looks as the model has it, and the cursor's mark;
// top is the model row shown on terminal row 1. A blank shows only its
// background (and its blink where erasing takes blink), and its foreground
// only under a shown cursor; a hidden cursor has no place to check.
::testing::AssertionResult shows(const Emulator& e, const Screen& s, int height, int top,
                                 GlyphSet glyphs = GlyphSet::utf8, TerminalCaps caps = {}) {
    const bool cursor_shown = s.cursor_style() != CursorStyle::hidden;
    // With top 2, model row 25 is expected on terminal row 24.
    const int cursor_row = s.cursor_row() - top + 1;
    // A full row leaves the model's cursor at column 81, which no terminal has; it is shown on
    // column 80.
    const int cursor_col = std::min(s.cursor_col(), Screen::cols);
    for (int row = 1; row <= height; ++row) {
        for (int col = 1; col <= Screen::cols; ++col) {
            Cell want = s.cell(row + top - 1, col);
            VTermScreenCell got = e.cell(row, col);
            char32_t ch = got.chars[0] == 0 ? U' ' : got.chars[0];
            // What counts as blank depends on the glyph set: code 255 becomes a plain space in
            // ASCII but a no-break space in UTF-8, and that one is compared as a glyph.
            bool want_blank = glyph_bytes(glyphs, want.ch) == " ";
            char32_t want_ch = glyphs == GlyphSet::utf8 ? cp437_unicode(want.ch)
                                                        : static_cast<unsigned char>(glyph_bytes(glyphs, want.ch)[0]);
            if (want_blank) want_ch = U' ';
            // A cell left in the terminal's default colours is not indexed, so it fails even if it
            // happens to look right. This catches cells of the view that were never painted.
            bool indexed = VTERM_COLOR_IS_INDEXED(&got.fg) && VTERM_COLOR_IS_INDEXED(&got.bg);
            bool fg_counts = !want_blank || (cursor_shown && row == cursor_row && col == cursor_col);
            bool blink_counts = !want_blank || caps.erase_takes_blink;
            // Attribute 0x9E, for example, is background 1, foreground 14 and blink: the terminal
            // must report background index 4, foreground index 11 and blink on. Bit 7 is blink, so
            // the background is masked to three bits.
            bool ok = ch == want_ch && indexed && got.bg.indexed.idx == ansi_index[(want.attr >> 4) & 0x07] &&
                      (!fg_counts || got.fg.indexed.idx == ansi_index[want.attr & 0x0F]) &&
                      (!blink_counts || bool(got.attrs.blink) == bool(want.attr & 0x80));
            if (!ok)
                return ::testing::AssertionFailure()
                       << "terminal cell (" << row << "," << col << ") shows U+" << std::hex << uint32_t(ch) << std::dec
                       << " fg " << int(got.fg.indexed.idx) << " bg " << int(got.bg.indexed.idx) << " blink "
                       << got.attrs.blink << ", model has code " << int(want.ch) << " attr 0x" << std::hex
                       << int(want.attr) << std::dec;
        }
    }
    if (e.visible != cursor_shown) return ::testing::AssertionFailure() << "cursor visibility " << e.visible;
    if (cursor_shown) {
        if (e.cursor_row() != cursor_row || e.cursor_col() != cursor_col)
            return ::testing::AssertionFailure() << "cursor at " << e.cursor_row() << "," << e.cursor_col()
                                                 << ", model " << cursor_row << "," << cursor_col;
        // Any shown style other than underline is expected as a block, and in both shapes the
        // cursor must be steady.
        int want_shape = s.cursor_style() == CursorStyle::underline ? VTERM_PROP_CURSORSHAPE_UNDERLINE
                                                                    : VTERM_PROP_CURSORSHAPE_BLOCK;
        if (e.shape != want_shape || e.blinking)
            return ::testing::AssertionFailure() << "cursor shape " << e.shape << " blinking " << e.blinking;
    }
    return ::testing::AssertionSuccess();
}

// The capability sets the rules depend on.
constexpr TerminalCaps xterm_caps{CursorShapes::decscusr, true, false};
// The second field is off: an erase here does not fill with the current background, so coloured
// blanks have to be written out.
constexpr TerminalCaps no_erase_caps{CursorShapes::decscusr, false, false};
// The Linux console's erase, with the cursor shapes the emulator reads.
constexpr TerminalCaps linux_caps{CursorShapes::decscusr, true, true};

// The CSI sequences of a byte string, as "params" + final.
std::vector<std::string> csi_sequences(const std::string& bytes) {
    // Finds sequences by their shape, without knowing what they mean. A sequence cut off at the
    // end of the string is dropped.
    std::vector<std::string> out;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        if (bytes[i] != '\x1b' || bytes[i + 1] != '[') continue;
        std::size_t j = i + 2;
        while (j < bytes.size() && !(bytes[j] >= 0x40 && bytes[j] <= 0x7e)) ++j;
        // For ESC [ 20;80H starting at i = 0, j stops at 7 on the H, and six characters from index
        // 2 give "20;80H". The final byte is included, so no entry is ever empty and callers may
        // use back().
        if (j < bytes.size()) out.push_back(bytes.substr(i + 2, j - i - 1));
        // The loop's own increment then steps past the final byte.
        i = j;
    }
    return out;
}

// Looks for EL, ECH and ED. 2J is left out because it clears the whole screen at the start of a
// full redraw, which is no saving inside a frame.
bool has_erase(const std::string& bytes) {
    for (const std::string& seq : csi_sequences(bytes)) {
        char final = seq.back();
        if (final == 'K' || final == 'X' || (final == 'J' && seq != "2J")) return true;
    }
    return false;
}

// Follows blink through the SGRs of successive frames and tells whether an
// erase was sent while blink was on.
struct SgrTracker {
    // Kept between calls because a terminal's attributes carry over from one frame to the next.
    // One tracker must therefore see every frame of a renderer, in order.
    bool blink = false;
    // In ESC[0;5;37;40m followed by ESC[K, the 0 turns blink off, the 5 turns it on, and the K
    // then makes the result true. Unlike has_erase, this counts 2J as well.
    bool erases_with_blink(const std::string& bytes) {
        bool bad = false;
        for (const std::string& seq : csi_sequences(bytes)) {
            char final = seq.back();
            if (final == 'm') {
                std::string params = seq.substr(0, seq.size() - 1);
                // ESC[m without parameters is a full reset.
                if (params.empty()) blink = false;
                std::size_t at = 0;
                // The comparison allows at to equal the size so that a trailing semicolon yields
                // one last empty parameter, which means 0: "5;" turns blink on and then off again.
                while (at <= params.size() && !params.empty()) {
                    std::size_t semi = params.find(';', at);
                    std::string p = params.substr(at, semi == std::string::npos ? std::string::npos : semi - at);
                    if (p == "0" || p.empty() || p == "25") blink = false;
                    if (p == "5") blink = true;
                    if (semi == std::string::npos) break;
                    at = semi + 1;
                }
            } else if (final == 'K' || final == 'J' || final == 'X') {
                bad = bad || blink;
            }
        }
        return bad;
    }
};

// Uses the model's current colour pair and leaves its cursor right behind the text, so tests that
// need the cursor elsewhere place it afterwards.
void write(Screen& s, int row, int col, std::string_view text) {
    s.place_cursor(row, col);
    for (char c : text) s.put_char(static_cast<std::uint8_t>(c));
}

// A model with something in every colour and a few special codes.
Screen busy_screen() {
    Screen s;
    for (int row = 1; row <= Screen::rows; ++row) {
        for (int col = 1; col <= Screen::cols; ++col) {
            // The sums run without a gap from 81 to 2080, so all 256 codes occur.
            auto code = static_cast<std::uint8_t>((row * 80 + col) % 256);
            // Neighbouring columns differ by 13 modulo 256, so no two cells of one row share an
            // attribute and every cell needs a colour change.
            auto attr = static_cast<std::uint8_t>((row * 7 + col * 13) % 256);
            s.set_cell(row, col, Cell{code, attr});
        }
    }
    s.place_cursor(7, 33);
    return s;
}

// Checks the full form, which names every attribute after a reset and so holds whatever the
// terminal had before.
TEST(RendererColours, PcPaletteMapsToAnsiSgr) {
    struct Case {
        int pc;
        int fg_sgr;
    };
    constexpr Case table[] = {{0, 30}, {1, 34}, {2, 32},  {3, 36},  {4, 31},  {5, 35},  {6, 33},  {7, 37},
                              {8, 90}, {9, 94}, {10, 92}, {11, 96}, {12, 91}, {13, 95}, {14, 93}, {15, 97}};
    for (const Case& c : table) {
        for (int bg = 0; bg < 8; ++bg) {
            // The background is found by using bg as an index into the table, so its first eight
            // rows must stay in order of the PC colour. For background 1 this gives 40 + 34 - 30 =
            // 44.
            int bg_sgr = 40 + table[bg].fg_sgr - 30;
            std::string plain = "\x1b[0;" + std::to_string(c.fg_sgr) + ";" + std::to_string(bg_sgr) + "m";
            std::string blink = "\x1b[0;5;" + std::to_string(c.fg_sgr) + ";" + std::to_string(bg_sgr) + "m";
            EXPECT_EQ(attribute_sgr(make_attribute(c.pc, bg)), plain) << c.pc << " on " << bg;
            // Adding 16 to a foreground asks for blink: 30 is a blinking 14.
            EXPECT_EQ(attribute_sgr(make_attribute(c.pc + 16, bg)), blink) << c.pc + 16 << " on " << bg;
            // Backgrounds 8..15 show as 0..7.
            EXPECT_EQ(attribute_sgr(make_attribute(c.pc, bg + 8)), plain);
        }
    }
}

TEST(RendererFrames, EveryAttributeAndGlyphReachesTheTerminal) {
    // The first size fits the model exactly, so writing the bottom right cell must not scroll the
    // terminal; the second leaves a margin around the view.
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
    // Leaves a blue background set and text at 28,90, which lies outside the 25 by 80 view, so
    // painting the view's cells alone could not remove it.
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
        {12, 40, Cell{'X', 0x07}, 12, 41},  // same attribute, cursor right behind it
        {12, 40, Cell{'X', 0x9E}, 3, 5},    // new blinking attribute, cursor elsewhere
        {25, 80, Cell{219, 0xFF}, 25, 80},  // bottom right corner, three-byte glyph
        {1, 1, Cell{'Q', 0x1F}, 24, 81},    // full row: the mark on column 80
        {24, 80, Cell{'z', 0x4C}, 25, 1},
    };
    for (const Case& c : cases) {
        Screen s;
        s.set_colour_pair(15, 0);
        write(s, 12, 1, "SOME TEXT ON THE ROW");
        s.place_cursor(1, 1);
        Renderer r;
        Emulator e(25, 80);
        // The first frame is a full redraw. It is fed but not measured, so the bound below applies
        // to the difference alone.
        e.feed(r.render(s));
        s.set_cell(c.row, c.col, c.cell);
        s.place_cursor(c.cursor_row, c.cursor_col);
        std::string bytes = r.render(s);
        // For the bottom right corner a full cursor move takes 8 bytes, a full attribute such as
        // ESC[0;5;97;47m takes 12 and the glyph 3, together 23. Redrawing even one row would
        // exceed the bound.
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
    // Column 81 stands for a full row, so the move expected below goes to column 80.
    s.place_cursor(20, 81);
    s.set_cursor_style(CursorStyle::underline);
    std::string bytes = r.render(s);
    // The order matters on a real terminal: the cursor is placed and shaped before it is made
    // visible, so it never appears in the wrong place.
    EXPECT_EQ(bytes, "\x1b[20;80H\x1b[4 q\x1b[?25h");
    e.feed(bytes);
    EXPECT_TRUE(shows(e, s, 25, 1));
    s.set_cursor_style(CursorStyle::half_block);
    EXPECT_EQ(r.render(s), "\x1b[2 q");
    s.set_cursor_style(CursorStyle::hidden);
    // Hiding needs neither a move nor a shape, and the renderer must remember the shape sent
    // before so that it can leave it out when the cursor returns.
    EXPECT_EQ(r.render(s), "\x1b[?25l");
    s.set_cursor_style(CursorStyle::half_block);
    EXPECT_EQ(r.render(s), "\x1b[?25h") << "the shape is still the block";
}

TEST(RendererFrames, LinuxConsoleGetsItsOwnCursorShapes) {
    // The way out resets the attributes, gives the cursor its default shape and shows it, each
    // with the sequence that the kind of terminal understands.
    EXPECT_EQ(restore_sequence(CursorShapes::decscusr), "\x1b[0m\x1b[0 q\x1b[?25h");
    EXPECT_EQ(restore_sequence(CursorShapes::linux_console), "\x1b[0m\x1b[?0c\x1b[?25h");

    Screen s;
    Renderer r(GlyphSet::utf8, TerminalCaps{CursorShapes::linux_console});
    // The result is dropped on purpose: this frame brings the renderer past its full redraw, so
    // the next ones hold cursor changes alone.
    r.render(s);
    s.set_cursor_style(CursorStyle::half_block);
    EXPECT_EQ(r.render(s), "\x1b[H\x1b[?4c\x1b[?25h") << "a hidden cursor was left where drawing ended";
    s.set_cursor_style(CursorStyle::underline);
    EXPECT_EQ(r.render(s), "\x1b[?2c");
}

TEST(RendererFrames, InvalidateRedrawsEverything) {
    Screen s = busy_screen();
    Renderer r;
    std::string first = r.render(s);
    r.invalidate();
    Emulator e(25, 80);
    // This emulator never saw the first frame and starts with a shown cursor, red text and stray
    // characters. The frame after invalidate() must set all of that itself rather than rely on
    // what was sent before.
    e.feed("\x1b[?25h\x1b[31mscribble\x1b[5;5H");
    e.feed(r.render(s));
    EXPECT_TRUE(shows(e, s, 25, 1));
}

// Random edits, each frame checked against the model: catches any cursor
// shortcut, erase or attribute elision that goes wrong.
TEST(RendererFrames, RandomEditsKeepTheTerminalEqualToTheModel) {
    struct Setup {
        TermSize size;
        GlyphSet glyphs;
        TerminalCaps caps;
        // Passed to set_line_feed_keeps_column. Where it is false, the loop at the end also checks
        // that no line feed relies on the column being kept.
        bool bare_lf = false;
    };
    const Setup setups[] = {
        {{25, 80}, GlyphSet::utf8, xterm_caps},       {{24, 80}, GlyphSet::utf8, xterm_caps},
        {{40, 132}, GlyphSet::utf8, xterm_caps},      {{25, 80}, GlyphSet::ascii, xterm_caps},
        {{25, 80}, GlyphSet::utf8, no_erase_caps},    {{24, 80}, GlyphSet::ascii, no_erase_caps},
        {{25, 80}, GlyphSet::utf8, linux_caps},       {{30, 80}, GlyphSet::utf8, linux_caps},
        {{25, 80}, GlyphSet::utf8, xterm_caps, true}, {{24, 80}, GlyphSet::ascii, no_erase_caps, true},
        {{30, 80}, GlyphSet::utf8, linux_caps, true},
    };
    for (const Setup& setup : setups) {
        // The seed is fixed, so a failing frame number can be reached again, and every setup in
        // one build gets the same run of edits.
        std::mt19937 rng(1234);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        Screen s;
        Renderer r(setup.glyphs, setup.caps);
        r.set_line_feed_keeps_column(setup.bare_lf);
        Emulator e(setup.size.rows, setup.size.cols, setup.glyphs == GlyphSet::utf8);
        SgrTracker sgr;
        for (int frame = 0; frame < 600; ++frame) {
            // Zero edits is a case too: the frame must then leave the terminal as it is.
            int edits = pick(0, 6);
            for (int i = 0; i < edits; ++i) {
                // Values 8 to 11 fall to the default case, so about a third of the edits write
                // text.
                switch (pick(0, 11)) {
                    case 0: s.set_colour_pair(pick(0, 31), pick(0, 15)); break;
                    // Column 81 is included because the model's cursor rests there after a full
                    // row.
                    case 1: s.place_cursor(pick(1, 25), pick(1, 81)); break;
                    case 2: s.new_line(); break;
                    case 3: s.set_cursor_style(static_cast<CursorStyle>(pick(0, 2))); break;
                    case 4:
                        // One chance in 21, so that the screen has time to fill up between clears.
                        if (pick(0, 20) == 0) s.clear();
                        break;
                    case 5: s.plain_put(static_cast<std::uint8_t>(pick(32, 126))); break;
                    case 6: s.blank_row(pick(1, 25)); break;
                    case 7: {  // blanks, often in a colour of their own
                        if (pick(0, 1)) s.set_colour_pair(pick(0, 31), pick(0, 2));
                        int n = pick(1, 40);
                        // About one blank in four is code 0 rather than a space. Both look the
                        // same, so runs that mix them test whether blanks are judged by their
                        // glyph.
                        for (int k = 0; k < n; ++k) s.put_char(pick(0, 3) ? ' ' : 0);
                        break;
                    }
                    default: {
                        // More than 80 characters at times, so that the text runs past the end of
                        // a row.
                        int n = pick(1, 90);
                        bool printable = pick(0, 3) != 0;
                        for (int k = 0; k < n; ++k)
                            s.put_char(static_cast<std::uint8_t>(printable ? pick(32, 126) : pick(0, 255)));
                    }
                }
            }
            // The emulator lives through all 600 frames, so a wrong assumption about its cursor or
            // colours in one frame shows up in this check or in a later one.
            std::string bytes = r.render(s, setup.size);
            e.feed(bytes);
            // Computed afresh for each frame, since on 24 rows an edit or a cursor move can shift
            // the view by one row.
            int top = view_top(s, setup.size.rows);
            ASSERT_TRUE(shows(e, s, std::min(setup.size.rows, 25), top, setup.glyphs, setup.caps))
                << "frame " << frame << " on " << setup.size.rows << "x" << setup.size.cols;
            if (setup.caps.erase_takes_blink) {
                ASSERT_FALSE(sgr.erases_with_blink(bytes)) << "frame " << frame;
            }
            // Where output processing may be on, every line feed follows a CR.
            for (std::size_t i = bytes.find('\n'); !setup.bare_lf && i != std::string::npos;
                 i = bytes.find('\n', i + 1))
                ASSERT_TRUE(bytes[i - 1] == '\r' || bytes[i - 1] == '\n') << "frame " << frame;
        }
    }
}

// Both forms of chosen codes, then a sweep over all 256. The sweep asks for exactly one printable
// ASCII byte each, because the renderer counts one terminal column per cell.
TEST(RendererGlyphs, Utf8AndAsciiForms) {
    struct Case {
        std::uint8_t code;
        const char* utf8;
        char ascii;
    };
    const Case table[] = {
        {0, " ", ' '},        {1, "\u263A", 'o'},   {'A', "A", 'A'},      {'~', "~", '~'},      {127, "\u2302", '^'},
        {130, "\u00E9", 'e'}, {176, "\u2591", '#'}, {179, "\u2502", '|'}, {196, "\u2500", '-'}, {201, "\u2554", '+'},
        {219, "\u2588", '#'}, {224, "\u03B1", 'a'}, {248, "\u00B0", 'o'}, {254, "\u25A0", '#'}, {255, "\u00A0", ' '},
    };
    for (const Case& c : table) {
        EXPECT_EQ(glyph_bytes(GlyphSet::utf8, c.code), c.utf8) << int(c.code);
        EXPECT_EQ(glyph_bytes(GlyphSet::ascii, c.code), std::string(1, c.ascii)) << int(c.code);
    }
    for (int code = 0; code < 256; ++code) {
        std::string_view a = glyph_bytes(GlyphSet::ascii, static_cast<std::uint8_t>(code));
        // Fatal on failure, so that a[0] below is not read from an empty form.
        ASSERT_EQ(a.size(), 1u);
        EXPECT_TRUE(a[0] >= 32 && a[0] <= 126) << "ASCII form of " << code << " is no printable character";
    }
}

TEST(RendererGlyphs, AsciiFramesHoldNoByteAbove127) {
    Screen s;
    for (int code = 0; code < 256; ++code) s.put_char(static_cast<std::uint8_t>(code));
    Renderer r(GlyphSet::ascii);
    std::string bytes = r.render(s);
    // The loop variable is unsigned on purpose: where char is signed, a byte above 127 would be
    // negative and pass the comparison.
    for (unsigned char b : bytes) ASSERT_LT(b, 0x80);
    // UTF-8 decoding is off, as on a terminal that would be given the ASCII glyph set.
    Emulator e(25, 80, false);
    e.feed(bytes);
    EXPECT_TRUE(shows(e, s, 25, 1, GlyphSet::ascii));
}

// On 24 rows one row of the model has to go, so top is 1 or 2. A cursor on row 1 or 25 decides
// first; otherwise the view moves down only if row 25 shows something and row 1 does not. The
// cursor counts even though it is hidden here.
TEST(RendererView, TwentyFourRowsShowTheRowsThatMatter) {
    struct Case {
        const char* what;
        bool row1_text, row25_text;
        int cursor_row;
        int top;
    };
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
        s.place_cursor(c.cursor_row, 3);
        EXPECT_EQ(view_top(s, 24), c.top) << c.what;
        // With 25 rows everything fits and the view does not shift.
        EXPECT_EQ(view_top(s, 25), 1) << c.what;
        for (TerminalCaps caps : {no_erase_caps, xterm_caps}) {
            Renderer r(GlyphSet::utf8, caps);
            Emulator e(24, 80);
            e.feed(r.render(s, TermSize{24, 80}));
            EXPECT_TRUE(shows(e, s, 24, c.top)) << c.what;
        }
    }
    // A coloured blank row shows something too.
    Screen s;
    // Background 1 makes the row visible although it holds no text, so it counts as in use and
    // moves the view down.
    s.set_colour_pair(7, 1);
    s.blank_row(25);
    s.place_cursor(5, 1);
    EXPECT_EQ(view_top(s, 24), 2);
}

TEST(RendererView, ViewFollowsTheCursorAcrossFrames) {
    Screen s = busy_screen();
    // Row 1 is blank and row 25 is full, so the view rests at top 2 and goes back to 1 when the
    // cursor is on row 1. The sequence below thus gives 2, 2, 1, 2, 2 and shifts the picture both
    // ways.
    for (int col = 1; col <= 80; ++col) s.set_cell(1, col, Cell{' ', 0x07});
    for (TerminalCaps caps : {no_erase_caps, xterm_caps}) {
        Renderer r(GlyphSet::utf8, caps);
        Emulator e(24, 80);
        for (int row : {3, 25, 1, 24, 25}) {
            s.place_cursor(row, 10);
            // The cursor is hidden on row 1, so the view has to follow its position and not its
            // visibility.
            s.set_cursor_style(row == 1 ? CursorStyle::hidden : CursorStyle::underline);
            e.feed(r.render(s, TermSize{24, 80}));
            EXPECT_TRUE(shows(e, s, 24, view_top(s, 24))) << "cursor on " << row;
        }
    }
}

// Falling one column or one row short is enough for the notice. Shorter wordings follow as the
// width shrinks, until at 4 columns just four characters fit.
TEST(RendererView, SmallTerminalShowsANoticeUntilItGrows) {
    struct Case {
        TermSize size;
        std::string_view text;
    };
    const Case cases[] = {
        {{25, 79}, enlarge_notice}, {{23, 80}, enlarge_notice}, {{10, 40}, "Enlarge the terminal to 80x24"},
        {{5, 10}, "Need 80x24"},    {{3, 4}, "80x2"},
    };
    for (const Case& c : cases) {
        for (TerminalCaps caps : {no_erase_caps, xterm_caps}) {
            Screen s = busy_screen();
            s.set_cursor_style(CursorStyle::underline);
            Renderer r(GlyphSet::utf8, caps);
            Emulator e(25, 80);
            e.feed(r.render(s));
            // The emulator changes size before the frame is rendered, as a real terminal has
            // already changed when the program learns of it.
            e.resize(c.size.rows, c.size.cols);
            e.feed(r.render(s, c.size));
            // The notice is centred. On 10 rows by 40 columns with its 29 characters, it stands on
            // row (10 + 1) / 2 = 5 and column (40 - 29) / 2 + 1 = 6.
            int row = (c.size.rows + 1) / 2;
            int col = (c.size.cols - static_cast<int>(c.text.size())) / 2 + 1;
            EXPECT_EQ(e.text(row, col, static_cast<int>(c.text.size())), c.text) << c.size.cols;
            // The model asks for an underline cursor, but the notice hides it.
            EXPECT_FALSE(e.visible);
            EXPECT_TRUE(r.showing_notice());
            // The run goes on meanwhile; nothing is sent until the size is enough.
            s.put_char('#');
            EXPECT_EQ(r.render(s, c.size), "");
            e.resize(25, 80);
            // The model changed while the notice was up and the notice has overwritten the
            // picture, so this frame has to redraw everything, including the '#'.
            e.feed(r.render(s, TermSize{25, 80}));
            EXPECT_TRUE(shows(e, s, 25, 1));
            EXPECT_FALSE(r.showing_notice());
        }
    }
}

// --- The byte-saving rules, each frame read back through the emulator ------

// One renderer and one emulator, every frame checked against the model.
struct Frames {
    explicit Frames(TerminalCaps caps, TermSize size = {}, GlyphSet glyphs = GlyphSet::utf8)
        : caps(caps), size(size), glyphs(glyphs), r(glyphs, caps), e(size.rows, size.cols, glyphs == GlyphSet::utf8) {}
    // The frame's bytes; the terminal must then show the model.
    std::string show(const Screen& s) {
        // The renderer sends differences from what it believes is shown, so every non-empty frame
        // has to reach the emulator. Rendering through r directly is harmless only when the result
        // is empty.
        std::string bytes = r.render(s, size);
        e.feed(bytes);
        EXPECT_TRUE(shows(e, s, std::min(size.rows, 25), view_top(s, size.rows), glyphs, caps));
        return bytes;
    }
    TerminalCaps caps;
    TermSize size;
    GlyphSet glyphs;
    Renderer r;
    Emulator e;
};

// A dialogue-like screen: white and yellow text on black, cursor hidden.
Screen text_screen() {
    Screen s;
    s.set_colour_pair(15, 0);
    // Text stands on the even rows from 2 to 22, 60 characters from column 3 to 62. Odd rows and
    // rows 23 to 25 stay blank, and rows divisible by 4 are yellow. Later tests count on this
    // layout.
    for (int row = 2; row <= 22; row += 2) {
        s.set_colour_pair(row % 4 == 0 ? 14 : 15, 0);
        write(s, row, 3, "ENCLOSURE HEIGHT [in.] =  72  WIDTH [in.] =  36  DEPTH =  24");
    }
    // Later writes that set no pair of their own are white on black.
    s.set_colour_pair(15, 0);
    return s;
}

// Writes spaces one by one in the current pair. The model records no erase, so choosing one is
// left entirely to the renderer. A count of 81 - col reaches the end of the row.
void blanks(Screen& s, int row, int col, int n) {
    s.place_cursor(row, col);
    for (int i = 0; i < n; ++i) s.put_char(' ');
}

// Each change is made on a screen the terminal already shows, so the frame holds just the
// difference. A run of three blanks is written because ESC[3X would take four bytes.
TEST(RendererErase, EachFormWhereItIsCheapest) {
    struct Case {
        const char* what;
        void (*change)(Screen&);
        const char* erase;     // the CSI expected in the frame, nullptr: none at all
        std::size_t most = 0;  // the frame's length at most (0: any)
    };
    const Case cases[] = {
        {"rest of a row", [](Screen& s) { blanks(s, 6, 20, 61); }, "K"},
        {"a run inside a row", [](Screen& s) { blanks(s, 6, 10, 30); }, "30X"},
        {"a short run is written", [](Screen& s) { blanks(s, 6, 10, 3); }, nullptr},
        {"the rest of the screen",
         [](Screen& s) {
             // Row 9 is blank from the start, so after the next line everything from 8,30 to the
             // end of the screen is blank and one ED can cover it.
             for (int row = 10; row <= 25; ++row) blanks(s, row, 1, 80);
             blanks(s, 8, 30, 51);
         },
         "J"},
        {"the whole screen", [](Screen& s) { s.clear(); }, "J"},
        {"text moved along its row: EL, then the text",
         [](Screen& s) {
             // The bound of 17 is the move to 6,3 (6 bytes), EL (3), the move to column 30 (5) and
             // NEW (3). Row 6 is white, like the last text drawn, so no colour change is needed.
             blanks(s, 6, 3, 78);
             write(s, 6, 30, "NEW");
         },
         "K", 17},
        {"the screen's end blanked just after a change: ED where the cursor is",
         [](Screen& s) {
             // The first frame left the terminal's cursor on row 22 behind the last text. A column
             // move (5 bytes), 99 (2) and ED (3) make the bound of 10; moving again before the
             // erase would exceed it.
             write(s, 22, 29, "99");
             blanks(s, 22, 31, 50);
         },
         "J", 10},
        {"blue blanks",
         [](Screen& s) {
             s.set_colour_pair(7, 1);
             s.blank_row(12);
         },
         "K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Frames f(xterm_caps);
        Screen s = text_screen();
        f.show(s);
        c.change(s);
        std::string bytes = f.show(s);
        std::vector<std::string> seqs = csi_sequences(bytes);
        if (c.erase) EXPECT_NE(std::find(seqs.begin(), seqs.end(), c.erase), seqs.end()) << "no CSI " << c.erase;
        else EXPECT_FALSE(has_erase(bytes));
        if (c.most) {
            EXPECT_LE(bytes.size(), c.most) << testing::PrintToString(bytes);
        }
        // An erase has to update the renderer's record of the cells as well; otherwise the same
        // blanks would be sent again here.
        EXPECT_EQ(f.r.render(s), "");

        // The same change where erasing does not fill with the background
        // (GNU screen, an unknown terminal), or past a wider terminal's view,
        // is drawn with blanks alone.
        for (TermSize size : {TermSize{25, 80}, TermSize{25, 100}}) {
            // The 80-column run lacks background erase, while the 100-column run has it but with
            // 20 columns beyond the view.
            Frames g(size.cols == 80 ? no_erase_caps : xterm_caps, size);
            Screen t = text_screen();
            g.show(t);
            c.change(t);
            std::string plain = g.show(t);
            std::vector<std::string> found = csi_sequences(plain);
            // EL and ED run to the terminal's right edge and would colour the columns outside the
            // view. ECH stops after a given number of cells, so it is ruled out only for the
            // 80-column run below.
            EXPECT_EQ(std::count(found.begin(), found.end(), "K"), 0) << size.cols;
            EXPECT_EQ(std::count(found.begin(), found.end(), "J"), 0) << size.cols;
            if (size.cols == 80) {
                EXPECT_FALSE(has_erase(plain));
            }
        }
    }
}

TEST(RendererErase, ABlankIsAGlyphThatShowsNothing) {
    // Code 0 draws a blank in both glyph sets; 255 is a blank in ASCII but
    // the no-break space in UTF-8, which is written, not erased.
    struct Case {
        GlyphSet glyphs;
        std::uint8_t code;
        bool erased;
    };
    const Case cases[] = {{GlyphSet::utf8, 0, true},
                          {GlyphSet::ascii, 0, true},
                          {GlyphSet::ascii, 255, true},
                          {GlyphSet::utf8, 255, false}};
    for (const Case& c : cases) {
        Frames f(xterm_caps, {}, c.glyphs);
        Screen s = text_screen();
        f.show(s);
        // Row 4 holds text, so the whole row changes from glyphs to the code under test and an
        // erase would be the cheaper way where it is allowed.
        s.place_cursor(4, 1);
        for (int i = 0; i < 80; ++i) s.put_char(c.code);
        std::string bytes = f.show(s);
        EXPECT_EQ(has_erase(bytes), c.erased) << int(c.code);
    }
}

TEST(RendererErase, FirstFrameErasesInTheColourOfMostBlanks) {
    Frames f(xterm_caps);
    Screen s = text_screen();
    std::string bytes = f.show(s);
    // The colour comes before 2J because the erase fills with the background then in force.
    // Searching backwards from position 0 makes this a test of how the frame begins.
    EXPECT_EQ(bytes.rfind("\x1b[0;37;40m\x1b[H\x1b[2J", 0), 0u) << bytes.substr(0, 20);
    // The text itself has at most two spaces in a row, so three would mean that a blank stretch
    // was written out.
    EXPECT_EQ(bytes.find("   "), std::string::npos) << "blanks after the erase";
    // There are 11 rows of 60 characters, which leaves 15 bytes a row for the move and the colour.
    EXPECT_LT(bytes.size(), 11u * 75u) << "the text, a move and a colour per row";

    // Blanks on blue, most of the screen: erased in blue.
    Frames g(xterm_caps);
    Screen blue;
    blue.set_colour_pair(15, 1);
    blue.clear();
    write(blue, 5, 5, "TEXT");
    EXPECT_EQ(g.show(blue).rfind("\x1b[0;97;44m\x1b[H\x1b[2J", 0), 0u);

    // Without erase in the background colour, the terminal is cleared in its
    // default colours and every cell drawn.
    Frames h(no_erase_caps);
    // The view has 25 * 80 = 2000 cells and each takes at least one byte, before any moves or
    // colours.
    EXPECT_GT(h.show(s).size(), 2000u);
}

TEST(RendererErase, LinuxConsoleErasesOnlyWithBlinkOff) {
    Frames f(linux_caps);
    // One tracker follows all the frames of f, since blink left on by one frame would affect an
    // erase in the next.
    SgrTracker sgr;
    Screen s = text_screen();
    EXPECT_FALSE(sgr.erases_with_blink(f.show(s)));
    // Blinking text, then non-blinking blanks right behind it.
    s.set_colour_pair(30, 0);
    write(s, 6, 1, "BLINK");
    EXPECT_FALSE(sgr.erases_with_blink(f.show(s)));
    s.set_colour_pair(15, 0);
    // Columns 6 to 80, directly behind the blinking text. The terminal's blink is still on from
    // BLINK, so it has to be switched off before the erase.
    blanks(s, 6, 6, 75);
    std::string bytes = f.show(s);
    EXPECT_TRUE(has_erase(bytes));
    EXPECT_FALSE(sgr.erases_with_blink(bytes));
    // Blinking blanks show there (a bright background): written, not erased.
    s.set_colour_pair(23, 1);
    s.blank_row(9);
    bytes = f.show(s);
    EXPECT_FALSE(has_erase(bytes));
    EXPECT_FALSE(sgr.erases_with_blink(bytes));
    // Elsewhere a blinking blank looks like any blank of its background.
    Frames g(xterm_caps);
    Screen t = text_screen();
    g.show(t);
    t.set_colour_pair(23, 1);
    t.blank_row(9);
    EXPECT_TRUE(has_erase(g.show(t)));
}

TEST(RendererBlanks, ForegroundOfABlankShowsOnlyUnderAShownCursor) {
    for (TerminalCaps caps : {xterm_caps, no_erase_caps}) {
        Frames f(caps);
        Screen s = text_screen();
        f.show(s);
        s.set_colour_pair(12, 0);
        blanks(s, 3, 1, 80);  // was white-on-black blanks: only the foreground changed
        EXPECT_EQ(f.show(s), "");
        // Under the cursor the colour shows: that one cell is sent.
        s.place_cursor(3, 40);
        s.set_cursor_style(CursorStyle::underline);
        std::string bytes = f.show(s);
        // Colour 12 is SGR 91, and the space right behind it is the cell itself.
        EXPECT_NE(bytes.find("91m "), std::string::npos) << "the cell under the cursor in its colour";
        EXPECT_LT(bytes.size(), 30u);
        // An erased cell's foreground is the terminal's own: a cursor put on
        // one has the cell written first.
        s.set_cursor_style(CursorStyle::hidden);
        // Row 4 held text, so this is a real change. In the first setup it can be erased, and the
        // colour 12 of these cells may never have reached the terminal.
        blanks(s, 4, 1, 80);
        f.show(s);
        s.place_cursor(4, 10);
        s.set_cursor_style(CursorStyle::half_block);
        f.show(s);
        VTermScreenCell under = f.e.cell(4, 10);
        // The model's foreground 12 is index 9 on the terminal. show() compares it too, but here
        // the expected colour is stated outright.
        EXPECT_EQ(under.fg.indexed.idx, ansi_index[12]);
    }
}

TEST(RendererCursor, HiddenCursorIsNotMovedAndIsPlacedWhenShown) {
    Frames f(xterm_caps);
    Screen s = text_screen();
    f.show(s);
    struct Place {
        int row, col;
        const char* cup;
    };
    // The last two places show the special forms: column 1 is left out of the sequence, and column
    // 81 becomes 80.
    for (Place p : {Place{13, 60, "\x1b[13;60H"}, Place{25, 1, "\x1b[25H"}, Place{1, 81, "\x1b[1;80H"}}) {
        s.place_cursor(p.row, p.col);
        // Moving a hidden cursor costs nothing; cursor_place() gives the sequence that would bring
        // it to the model's place, for use when the terminal is handed back.
        EXPECT_EQ(f.show(s), "") << p.cup;
        EXPECT_EQ(f.r.cursor_place(s), p.cup);
    }
    s.place_cursor(13, 60);
    s.set_cursor_style(CursorStyle::underline);
    // The cell there was erased: it is written in its colour, then the cursor shown on it.
    EXPECT_EQ(f.show(s), "\x1b[13;60H\x1b[37m \b\x1b[4 q\x1b[?25h");
    // Text written while hidden leaves the terminal's cursor behind it.
    s.set_cursor_style(CursorStyle::hidden);
    write(s, 20, 1, "NEXT");
    s.place_cursor(23, 3);
    std::string bytes = f.show(s);
    // The model's cursor went on to 23,3, but the terminal's stays on row 20 behind NEXT.
    EXPECT_EQ(bytes.find("\x1b[23;3H"), std::string::npos);
    EXPECT_EQ(f.e.cursor_row(), 20);
    EXPECT_EQ(f.r.cursor_place(s), "\x1b[23;3H");

    Renderer fresh;
    EXPECT_EQ(fresh.cursor_place(s), "") << "nothing is shown yet";
}

// Each cursor move form where it is the shortest, on a screen full of text
// so that only the move is sent. A bare LF is sent only where the renderer
// is told it keeps the column.
TEST(RendererCursor, EachMoveFormWhereItIsShortest) {
    struct Case {
        int from_row, from_col, row, col;
        // Output processing may turn LF into CR LF, so LF appears here only after a CR, where the
        // column is 1 anyway. Going down three rows then takes ESC[3B, four bytes.
        const char* move;     // line feeds may be translated
        // Three bare line feeds take three bytes and beat ESC[3B; five rows to the left, by
        // contrast, ESC[5D at four bytes still beats five backspaces.
        const char* bare_lf;  // line feeds keep the column
    };
    const Case cases[] = {
        {10, 30, 10, 5, "\x1b[5G", "\x1b[5G"},  // CHA
        {20, 30, 3, 30, "\x1b[3d", "\x1b[3d"},  // VPA
        {10, 30, 9, 30, "\x1bM", "\x1bM"},      // RI
        {10, 30, 7, 30, "\x1b[3A", "\x1b[3A"},  // CUU
        {10, 30, 11, 30,
         "\x1b"
         "D",
         "\n"},                                          // IND or LF
        {10, 30, 13, 30, "\x1b[3B", "\n\n\n"},           // CUD or LF
        {10, 30, 12, 32, "\x1b[2Bxx", "\n\nxx"},         // then the cells re-sent
        {10, 30, 12, 1, "\r\n\n", "\r\n\n"},             // CR LF
        {10, 30, 10, 39, "\x1b[9C", "\x1b[9C"},          // CUF
        {10, 30, 10, 28, "\b\b", "\b\b"},                // BS
        {10, 30, 10, 25, "\x1b[5D", "\x1b[5D"},          // CUB
        {10, 30, 18, 60, "\x1b[18;60H", "\x1b[18;60H"},  // CUP
    };
    // Every cell is the same x, so stepping right by sending cells again is easy to see: from
    // 10,30 to 12,32, two rows down plus xx takes six bytes against eight for a full move.
    Screen s;
    for (int row = 1; row <= Screen::rows; ++row)
        for (int col = 1; col <= Screen::cols; ++col) s.set_cell(row, col, Cell{'x', 0x07});
    // The cursor has to be shown, since a hidden one is not moved at all.
    s.set_cursor_style(CursorStyle::underline);
    for (bool bare_lf : {false, true}) {
        for (const Case& c : cases) {
            Frames f(xterm_caps);
            f.r.set_line_feed_keeps_column(bare_lf);
            s.place_cursor(c.from_row, c.from_col);
            f.show(s);
            s.place_cursor(c.row, c.col);
            // A new Frames for each case puts the terminal's cursor exactly at the starting place,
            // so nothing but the move is left to send.
            EXPECT_EQ(f.show(s), bare_lf ? c.bare_lf : c.move) << c.row << "," << c.col << " bare LF " << bare_lf;
            EXPECT_EQ(f.e.cursor_row(), c.row);
        }
    }
}

TEST(RendererSgr, OnlyTheParametersThatChange) {
    struct Case {
        int from_fg, from_bg, to_fg, to_bg;
        const char* bytes;
    };
    // From blinking 15 on 0 to 14 on 1, the change alone would be ESC[25;93;44m, 11 bytes; a reset
    // with ESC[0;93;44m takes 10 and is chosen.
    const Case cases[] = {
        {15, 0, 14, 0, "\x1b[93m"},   {15, 0, 15, 1, "\x1b[44m"},
        {7, 0, 23, 0, "\x1b[5m"},     {23, 0, 7, 0, "\x1b[25m"},
        {15, 0, 4, 2, "\x1b[31;42m"}, {31, 0, 14, 1, "\x1b[0;93;44m"},  // full form is shorter
        {15, 0, 15, 8, ""},                                             // background 8 shows as 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(attribute_change(make_attribute(c.from_fg, c.from_bg), make_attribute(c.to_fg, c.to_bg)), c.bytes)
            << c.from_fg << "/" << c.from_bg << " to " << c.to_fg << "/" << c.to_bg;
    }
    // In a frame: the change only; after invalidate, the full form first.
    Frames f(xterm_caps);
    Screen s = text_screen();
    f.show(s);
    s.set_colour_pair(12, 0);
    write(s, 24, 1, "RED");
    std::string bytes = f.show(s);
    // The background is black before and after, so the foreground is the one parameter sent.
    EXPECT_NE(bytes.find("\x1b[91mRED"), std::string::npos) << bytes;
    // From here on the renderer may not assume any attribute, so a parameter that names just a
    // change would be wrong.
    f.r.invalidate();
    bytes = f.show(s);
    EXPECT_EQ(bytes.rfind("\x1b[0;", 0), 0u);
}

TEST(RendererFrames, NothingVisibleChangedWritesNothing) {
    struct Case {
        const char* what;
        void (*change)(Screen&);
    };
    const Case cases[] = {
        {"nothing", [](Screen&) {}},
        {"hidden cursor moved", [](Screen& s) { s.place_cursor(17, 44); }},
        {"colour pair set, nothing written", [](Screen& s) { s.set_colour_pair(9, 3); }},
        {"same text written again",
         [](Screen& s) {
             // Row 4 is divisible by 4 and therefore already yellow, and its text starts at column
             // 3: every cell gets the value it has.
             s.set_colour_pair(14, 0);
             write(s, 4, 3, "ENCLOSURE");
         }},
        {"blanks in another foreground",
         [](Screen& s) {
             // Row 23 is blank on black, so just the foreground differs, and the hidden cursor
             // shows none of it.
             s.set_colour_pair(9, 0);
             blanks(s, 23, 1, 80);
         }},
        {"hidden stays hidden", [](Screen& s) { s.set_cursor_style(CursorStyle::hidden); }},
    };
    for (TerminalCaps caps : {xterm_caps, no_erase_caps, linux_caps}) {
        for (const Case& c : cases) {
            // Each case starts from a new terminal and model, so a change left over from one case
            // cannot hide or cause output in the next.
            Frames f(caps);
            Screen s = text_screen();
            f.show(s);
            c.change(s);
            EXPECT_EQ(f.show(s), "") << c.what;
        }
    }
}

}  // namespace
}  // namespace terminal
