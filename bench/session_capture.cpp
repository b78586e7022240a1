/*
 * Runs the dialogue against a scripted terminal and records what it shows. The console presents
 * frames, which are stored as they come; when it blocks for a key and the current answer is used
 * up, the frames since the last mark are closed off as one screen and the next answer is queued.
 * Session is shared by reference between capture_session and the terminal, which fills it. Another
 * function compares two screens cell by cell.
 */
#include "session_capture.hpp"

#include <deque>

#include "console/console.hpp"
#include "keys/terminal_port.hpp"
#include "selection/dialogue.hpp"

namespace bench {
namespace {

using keys::Key;
using keys::Wait;
using screen::Screen;

// One string for each screen, typed key by key, with \r as Enter. An answer added or removed
// shifts all the later ones to other questions.
const char* const answers[] = {
    "x",    "x",                               // notice, title
    "36\r", "24\r",  "12\r",  "Y\r",           // enclosure, all faces free
    "95\r", "80\r",  "\r",    "500\r", "N\r",  // temperatures; no NEMA 12: fans, air conditioner
    "H\r",  "U\r",                             // heater
    "R\r",  "N\r",   "T\r",   "\r",            // redo, the top covered
    "90\r", "100\r", "120\r", "Y\r",   "M\r",  // measured 120: heat exchangers, back to the menu
    "Q\r",
};

// True for a frame with the cursor at home and spaces of a single attribute throughout, whatever
// that attribute is.
bool is_cleared(const Screen& s) {
    if (s.cursor_row() != 1 || s.cursor_col() != 1) return false;
    const screen::Cell first = s.cell(1, 1);
    for (int row = 1; row <= Screen::rows; ++row)
        for (int col = 1; col <= Screen::cols; ++col)
            if (s.cell(row, col) != screen::Cell{' ', first.attr}) return false;
    return true;
}

// Keys come only when the program blocks for one: a non-blocking look finds
// nothing typed ahead. Blocking with the answer used up is a new screen.
class ScriptedTerminal : public keys::Terminal {
public:
    explicit ScriptedTerminal(Session& out) : out_(out) {}

    void present(const Screen& s) override { out_.frames.push_back(s); }

    Key next_key(Wait wait) override {
        if (wait == Wait::no) return Key{};
        if (pending_.empty()) {
            if (next_answer_ == std::size(answers)) return Key{Key::Kind::end_of_input, 0};
            // Marked before the answer is queued, so the screen is the one the answer was typed
            // on.
            mark_screen(answers[next_answer_]);
            for (const char* p = answers[next_answer_]; *p; ++p) pending_.push_back(static_cast<unsigned char>(*p));
            ++next_answer_;
        }
        ++out_.keys;
        Key k = Key::ch(pending_.front());
        pending_.pop_front();
        return k;
    }
    // Drops the rest of the current answer; the next blocking call then moves on to the next one.
    void discard_keys() override { pending_.clear(); }
    void bell() override {}
    bool interactive() const override { return true; }
    void pause_briefly() override {}

    void mark_screen(std::string answer) {
        SessionScreen sc;
        sc.screen = out_.frames.empty() ? blank_screen() : out_.frames.back();
        sc.answer = std::move(answer);
        sc.first_frame = last_mark_;
        sc.last_frame = static_cast<int>(out_.frames.size());
        // A clear counts even when later frames have drawn over it, so each frame since the last
        // mark is looked at.
        for (int i = sc.first_frame; i < sc.last_frame; ++i)
            sc.cleared = sc.cleared || is_cleared(out_.frames[static_cast<std::size_t>(i)]);
        // The next range starts where this one ends: marks after 3 and 7 frames give [0, 3) and
        // [3, 7).
        last_mark_ = sc.last_frame;
        out_.screens.push_back(std::move(sc));
    }

private:
    Session& out_;
    std::size_t next_answer_ = 0;
    std::deque<unsigned char> pending_;
    int last_mark_ = 0;
};

bool blank_glyph(std::uint8_t ch) { return ch == ' ' || ch == 0 || ch == 255; }

}  // namespace

Screen blank_screen() {
    Screen s;
    s.set_colour_pair(7, 0);
    return s;
}

Changes changed_cells(const Screen& before, const Screen& after) {
    Changes n;
    for (int row = 1; row <= Screen::rows; ++row) {
        for (int col = 1; col <= Screen::cols; ++col) {
            screen::Cell a = before.cell(row, col), b = after.cell(row, col);
            if (!(a == b)) ++n.any;
            // Two blanks are compared by background bits alone. A space going from 0x07 to 0x0E
            // adds to any only; from 0x07 to 0x17 it adds to cells too, but not to text.
            bool same = blank_glyph(a.ch) && blank_glyph(b.ch) ? (a.attr & 0x70) == (b.attr & 0x70) : a == b;
            if (same) continue;
            ++n.cells;
            if (!blank_glyph(b.ch)) ++n.text;
        }
    }
    return n;
}

Session capture_session() {
    Session session;
    ScriptedTerminal term(session);
    console::Console con(term);
    try {
        selection::run_dialogue(con);
    } catch (const console::RunEnded&) {}
    // Frames shown after the last answer have no later key request to close them off, so they are
    // marked here, even when the run ended by RunEnded.
    term.mark_screen("");
    return session;
}

}  // namespace bench
