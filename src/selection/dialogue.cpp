// The dialogue as a flat state machine: each position runs one step, which
// returns the position that follows. Nothing calls back into the step that
// led to it, so redos, start-overs and stage visits use the same stack.
#include "selection/dialogue.hpp"

#include <string>

#include "selection/answers.hpp"
#include "selection/figures/case_calculations.hpp"
#include "selection/startup_screens.hpp"
#include "selection/steps.hpp"

namespace selection {

using console::Console;
using console::line_end;
using console::QuestionMark;

namespace {

void blank_rows(Console& con, int first, int last) {
    for (int r = first; r <= last; ++r) {
        con.move_cursor(r, 1);
        con.write_spaces(79);
    }
}

constexpr AnswerRule<Step> nema_answers[] = {
    {"Y", Step::heat_exchanger},
    {"y", Step::heat_exchanger},
    {"N", Step::fan_package},
    {"n", Step::fan_package},
};

constexpr AnswerRule<Step> menu_answers[] = {
    {"H", Step::heater}, {"h", Step::heater},     {"S", Step::title}, {"s", Step::title},
    {"R", Step::surfaces}, {"r", Step::surfaces}, {"Q", Step::end},   {"q", Step::end},
};

Step notice(Dialogue& d) {
    d.con.clear_screen();
    notice_screen(d.con);
    return Step::title;
}

Step title(Dialogue& d) {
    d.con.clear_screen();
    title_screen(d.con);
    clear_covered_areas(d.c);
    return Step::dimensions;
}

Step run_step(Dialogue& d, Step s) {
    switch (s) {
        case Step::notice: return notice(d);
        case Step::title: return title(d);
        case Step::dimensions: return dimension_entry(d);
        case Step::surfaces: return surface_entry(d);
        case Step::temperatures: return temperature_entry(d);
        case Step::cooling_check: return cooling_check(d);
        case Step::nema_question: return nema_question(d);
        case Step::heat_exchanger: return heat_exchanger_stage(d);
        case Step::fan_package: return fan_package_stage(d);
        case Step::air_conditioner: return air_conditioner_stage(d);
        case Step::heater: return heater_stage(d);
        case Step::menu_with_blanking:
        case Step::menu_without_blanking:
        case Step::menu_after_refusal: return choice_menu(d, s);
        case Step::end: break;
    }
    d.con.clear_screen();
    d.con.normal_end();
}

}  // namespace

void clear_work_rows(Console& con) { blank_rows(con, 13, 23); }

void clear_lower_rows(Console& con) { blank_rows(con, 19, 24); }

void clear_cover_codes(EnclosureCase& c) {
    for (std::string& code : c.cover_codes) code.clear();
}

Step cooling_check(Dialogue& d) { return cooling_needed(d.c) ? Step::nema_question : Step::menu_with_blanking; }

Step nema_question(Dialogue& d) {
    Console& con = d.con;
    con.move_cursor(16, 1);
    con.write_text("ENCLOSURE REQUIRES COOLING, IS NEMA 12 INTEGRITY REQUIRED? [Y/N]", line_end);
    const std::string a = con.prompted_entry_text("", QuestionMark::yes);
    clear_work_rows(con);
    return match_answer(a, nema_answers).value_or(Step::nema_question);
}

Step choice_menu(Dialogue& d, Step way_in) {
    Console& con = d.con;
    if (way_in == Step::menu_with_blanking) clear_lower_rows(con);
    con.set_colour(15, 0);
    if (way_in == Step::menu_after_refusal) clear_work_rows(con);

    con.move_cursor(20, 1);
    con.write_text("CHOOSE ONE:  H - SIZE HEATER    R - REDO WITH SAME ENCLOSURE", line_end);
    con.move_cursor(21, 1);
    con.write_text("             S - START OVER     Q - RETURN TO DOS (QUIT)", line_end);
    con.move_cursor(22, 1);
    con.write_text("                   PRESS PRINT SCREEN FOR HARD COPY  ", line_end);
    const std::string a = con.prompted_entry_text("", QuestionMark::yes);
    // Row 12 holds the last stage's result; an empty answer leaves it.
    if (!a.empty()) {
        con.move_cursor(12, 1);
        con.write_spaces(79);
    }
    return match_answer(a, menu_answers).value_or(Step::menu_after_refusal);
}

void run_dialogue(Console& con) {
    EnclosureCase c;
    Dialogue d{con, c};
    Step s = Step::notice;
    try {
        for (;;) s = run_step(d, s);
    } catch (const console::ArithmeticFault& f) {
        con.run_time_stop(f.message, f.place);
    }
}

}  // namespace selection
