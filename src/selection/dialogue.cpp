// The dialogue as a flat state machine: each position runs one step, which
// returns the position that follows. Nothing calls back into the step that
// led to it, so redos, start-overs and stage visits use the same stack.
#include "selection/dialogue.hpp"

#include "selection/steps.hpp"

namespace selection {

using sizing::EnclosureCase;

namespace {

Step run_step(Dialogue& d, Step s) {
    switch (s) {
        case Step::notice: return notice_step(d);
        case Step::title: return title_step(d);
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
    d.console.clear_screen();
    d.console.normal_end();
}

}  // namespace

void run_dialogue(console::Console& con) {
    con.run([&con] {
        EnclosureCase c;
        Dialogue d{.console = con, .enclosure = c};
        for (Step s = Step::notice;;) s = run_step(d, s);
    });
}

}  // namespace selection
