/*
 * Carries out the text screen and key calls of a program on one screen model and one key queue.
 * Each output call changes the model first and then presents it through the terminal, except the
 * colour call, which presents nothing itself. Arguments are checked before the model changes, and
 * a bad one throws a Fault that run turns into the run-time stop.
 */
#include "console/console.hpp"

#include "console/console_fault_places.hpp"

namespace console {

using keys::Key;
using keys::read_key_passes;
using keys::Terminal;
using keys::Wait;
using numeric::Fault;
using numeric::FaultPlace;
using screen::Screen;

namespace {
bool in_byte_range(int v) { return v >= 0 && v <= 255; }
}  // namespace

Console::Console(Terminal& t) : term_(t), keys_(t) {}

void Console::illegal_function_call(FaultPlace place) { throw Fault{"Illegal function call", place}; }

void Console::clear_screen() {
    screen_.clear();
    show();
}

void Console::move_cursor(int row, int col) {
    // The last row is allowed only while the key labels are off; zero and negative positions fail.
    bool ok = in_byte_range(row) && in_byte_range(col) && row != 0 &&
              (row <= Screen::text_rows || (row == Screen::rows && !screen_.key_labels())) && col >= 1 &&
              col <= Screen::cols;
    if (!ok) illegal_function_call(console_fault_places::move_cursor);
    screen_.place_cursor(row, col);
    show();
}

void Console::set_colour(int fg, int bg) {
    if (!in_byte_range(fg) || !in_byte_range(bg) || fg > 31 || bg > 15)
        illegal_function_call(console_fault_places::set_colour);
    screen_.set_colour_pair(fg, bg);
}

void Console::write_text(std::string_view text, LineEnd end) {
    // The fit rule: a text that does not fit in the rest of the row starts on
    // the next one, unless it already starts at column 1.
    int left = Screen::cols - (screen_.cursor_col() - 1);
    // With 80 columns and the cursor at 78, three bytes still fit; a fourth moves the whole text
    // down.
    if (static_cast<long>(text.size()) > left && screen_.cursor_col() != 1) screen_.new_line();
    for (char c : text) screen_.put_char(static_cast<std::uint8_t>(c));
    if (end == LineEnd::yes) screen_.new_line();
    show();
}

void Console::write_spaces(int count) {
    // Whole rows drop out: with 80 columns, 85 writes 5 blanks and 80 writes none.
    int k = count <= 0 ? 0 : count % Screen::cols;
    for (int i = 0; i < k; ++i) screen_.put_char(' ');
    show();
}

std::string Console::read_key() {
    for (;;) {
        Key k = keys_.next_key(Wait::no);
        switch (k.kind) {
            case Key::Kind::none: return {};
            case Key::Kind::character: return std::string(1, static_cast<char>(k.code));
            case Key::Kind::scan:
                // A scan key comes back as two bytes, a zero and then its code, so callers can
                // tell it from a character.
                if (read_key_passes(k.code)) return std::string{'\0', static_cast<char>(k.code)};
                break;                         // a key outside the set is dropped
            case Key::Kind::break_key: break;  // the break key is no key here
            case Key::Kind::end_of_input: input_ended();
        }
    }
}

void Console::wait_any_key() {
    for (;;) {
        Key k = keys_.next_key(Wait::yes);
        if (k.kind == Key::Kind::character) return;
        // Break and scan keys outside the set are consumed and the wait goes on.
        if (k.kind == Key::Kind::scan && read_key_passes(k.code)) return;
        if (k.kind == Key::Kind::end_of_input) input_ended();
    }
}

}  // namespace console
