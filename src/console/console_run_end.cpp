// The three ends of a run and the end of input. Each leaves the screen as the
// run left it, blanks row 25 and throws RunEnded for main to give the
// terminal back and exit with status 0.
#include <string>

#include "console/console.hpp"

namespace console {

using keys::Key;
using keys::Wait;
using numeric::FaultPlace;
using screen::CursorStyle;
using screen::Screen;

namespace {
constexpr const char* module_name = "CORV00  ";

void append_hex4(std::string& s, std::uint16_t v) {
    static constexpr char digits[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4) s += digits[(v >> shift) & 0xF];
}

void plain_text(Screen& s, std::string_view t) {
    for (char c : t) s.plain_put(static_cast<std::uint8_t>(c));
}
}  // namespace

void Console::run_time_stop(std::string_view message, FaultPlace place) {
    std::string line(message);
    line += " in ";
    line += "module ";
    line += module_name;
    line += " at address ";
    append_hex4(line, place.id);
    line += ':';
    append_hex4(line, place.step);

    screen_.set_cursor_style(CursorStyle::hidden);
    screen_.plain_line_end();
    plain_text(screen_, line);
    screen_.plain_line_end();
    show();
    end_of_run_wait();
    finish();
}

void Console::break_end() {
    // The caller has put the cursor behind the typed text.
    screen_.set_cursor_style(CursorStyle::hidden);
    keys_.discard_keys();
    plain_text(screen_, "*Break*");
    show();
    end_of_run_wait();
    finish();
}

void Console::normal_end() { finish(); }

void Console::input_ended() {
    screen_.set_cursor_style(CursorStyle::hidden);
    finish();
}

void Console::end_of_run_wait() {
    if (!term_.interactive()) return;
    screen_.plain_line_end();
    plain_text(screen_, "Hit any key to return to system");
    show();
    term_.pause_briefly();
    keys_.discard_keys();
    for (;;) {
        Key k = keys_.next_key(Wait::yes);
        if (k.kind != Key::Kind::none) break;  // any key at all, the end of input included
    }
    screen_.plain_line_end();
    show();
}

void Console::finish() {
    // Row 25 goes blank, which also takes down the key-label line.
    if (screen_.key_labels()) screen_.set_key_labels(false);
    else screen_.blank_row(Screen::rows);
    show();
    throw RunEnded{};
}

}  // namespace console
