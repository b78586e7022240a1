// A console user with one prompted entry, so that the line editor can be
// watched on a real terminal apart from the dialogue.
//
//   entry_probe [number | text]
//
// It clears the screen and opens the entry at row 13, column 1: "HEIGHT = "
// into a number (the default), or the empty prompt with "? " into a text.
// The value delivered is written on row 22, as "VALUE:" and the number or as
// "TEXT:[" the text "]", and the run ends normally.
#include <cstring>

#include "console/console.hpp"
#include "terminal/posix_terminal.hpp"

int main(int argc, char** argv) {
    const bool text = argc > 1 && std::strcmp(argv[1], "text") == 0;
    terminal::PosixTerminal term;
    console::Console con(term);
    try {
        con.clear_screen();
        con.move_cursor(13, 1);
        if (text) {
            std::string v = con.prompted_entry_text("", console::QuestionMark::yes);
            con.move_cursor(22, 1);
            con.write_text("TEXT:[" + v + "]", console::no_line_end);
        } else {
            numeric::Single v = con.prompted_entry_number("HEIGHT = ", console::QuestionMark::no);
            con.move_cursor(22, 1);
            con.write_text("VALUE:", console::no_line_end);
            con.write_number(v);
        }
        con.normal_end();
    } catch (const console::RunEnded&) {}
    term.restore();
    return 0;
}
