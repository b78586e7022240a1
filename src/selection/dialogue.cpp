#include "selection/dialogue.hpp"

#include "selection/startup_screens.hpp"

namespace selection {

using console::Console;

namespace {

// The dialogue is a flat state machine: each step returns the next one.
enum class Step { notice, title, end };

Step run_step(Console& con, Step s) {
    switch (s) {
        case Step::notice:
            con.clear_screen();
            notice_screen(con);
            return Step::title;
        case Step::title:
            con.clear_screen();
            title_screen(con);
            return Step::end;
        case Step::end:
            break;
    }
    con.normal_end();
}

}  // namespace

void run_dialogue(Console& con) {
    Step s = Step::notice;
    try {
        for (;;) s = run_step(con, s);
    } catch (const console::ArithmeticFault& f) {
        con.run_time_stop(f.message, f.place);
    }
}

}  // namespace selection
