// The positions of the dialogue's flat state machine. Every step runs to its
// end and returns the position that follows; none calls another step.
#pragma once

#include "console/console.hpp"
#include "sizing/case_run.hpp"
#include "sizing/enclosure_case.hpp"

namespace selection {

using numeric::Single;
using numeric::Whole;
using sizing::EnclosureCase;

enum class Step {
    notice,
    title,
    dimensions,
    surfaces,
    temperatures,
    cooling_check,
    nema_question,
    heat_exchanger,
    fan_package,
    air_conditioner,
    heater,
    menu_with_blanking,
    menu_without_blanking,
    menu_after_refusal,
    end,
};

// What every step works on: the console and the run's one case.
struct Dialogue {
    console::Console& console;
    EnclosureCase& enclosure;
};

// The steps follow the sizing core's order of a case (case_order.cpp): the
// step that asks or works out each point of it, and the step after a point
// finished with the facts it turns on.
Step step_for(const sizing::Next& n);
Step step_after(const sizing::Next& finished, const sizing::CaseFacts& facts = {});

// Helpers that blank rows or codes (clearing.cpp).
void clear_work_rows(console::Console& con);   // rows 13..23, columns 1..79
void clear_lower_rows(console::Console& con);  // rows 19..24, columns 1..79
void clear_cover_codes(EnclosureCase& c);

// The start-up screens (startup_screens.cpp).
Step notice_step(Dialogue& d);
Step title_step(Dialogue& d);

// Case entry (enclosure_entry.cpp, temperature_entry.cpp, cooling_check.cpp).
Step dimension_entry(Dialogue& d);
Step surface_entry(Dialogue& d);
Step temperature_entry(Dialogue& d);
Step cooling_check(Dialogue& d);
Step nema_question(Dialogue& d);

// Equipment stages (one file each).
Step air_conditioner_stage(Dialogue& d);
Step heat_exchanger_stage(Dialogue& d);
Step fan_package_stage(Dialogue& d);
Step heater_stage(Dialogue& d);

// The choice menu, by its three ways in (choice_menu.cpp).
Step choice_menu(Dialogue& d, Step way_in);

}  // namespace selection
