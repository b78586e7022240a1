// A console user that passes an argument out of range, so that the fault
// report of a run-time stop can be watched on a real terminal.
//
//   fault_probe [move_cursor | set_colour | typeahead]
//
// It clears the screen in 14 on 1, writes "KEEP" on row 8 and "PROBE" on
// row 5, leaving the cursor at row 6, column 1, and then makes the bad call:
// move_cursor(26, 1) (the default) or set_colour(32, 0). "typeahead" first
// shows "BUSY" on row 1 and stays busy until a key has been typed, without
// reading it, then calls move_cursor(26, 1): a key typed while the program
// works must not answer the report.
#include <poll.h>

#include <cstring>

#include "console/console.hpp"
#include "terminal/posix_terminal.hpp"

int main(int argc, char** argv) {
    const char* mode = argc > 1 ? argv[1] : "move_cursor";
    terminal::PosixTerminal term;
    console::Console con(term);
    bool returned = false;
    try {
        con.run([&] {
            con.set_colour(14, 1);
            con.clear_screen();
            con.move_cursor(8, 1);
            con.write_text("KEEP", console::line_end);
            con.move_cursor(5, 1);
            con.write_text("PROBE", console::line_end);
            if (std::strcmp(mode, "typeahead") == 0) {
                con.move_cursor(1, 1);
                con.write_text("BUSY", console::no_line_end);
                pollfd p{0, POLLIN, 0};
                ::poll(&p, 1, 10000);
                con.move_cursor(6, 1);
            }
            if (std::strcmp(mode, "set_colour") == 0) con.set_colour(32, 0);
            con.move_cursor(26, 1);
            con.write_text("the bad call returned", console::line_end);
            returned = true;
        });
    } catch (const console::RunEnded&) {}
    term.restore();
    return returned ? 1 : 0;
}
