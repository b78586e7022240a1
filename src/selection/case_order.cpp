// The dialogue's step for each point of the sizing core's order of a case.
#include "selection/steps.hpp"

namespace selection {

using sizing::Next;
using sizing::Question;
using sizing::Stage;

Step step_for(const Next& n) {
    if (n.kind == Next::Kind::done) return Step::menu_without_blanking;
    if (n.kind == Next::Kind::question) {
        switch (n.question) {
            case Question::height:
            case Question::width:
            case Question::depth: return Step::dimensions;
            case Question::surfaces: return Step::surfaces;
            case Question::ambient: return Step::temperatures;
            case Question::nema: return Step::nema_question;
            // The menu stands before the heater: its H asks the question.
            case Question::heater: return Step::menu_with_blanking;
            // Asked within the step before them.
            case Question::cover_code:
            case Question::desired:
            case Question::measured:
            case Question::watts:
            case Question::after_heat_exchangers:
            // A row's alone: a person gives the minimum ambient as the ambient.
            case Question::min_ambient: break;
        }
        return Step::menu_with_blanking;
    }
    switch (n.stage) {
        case Stage::cooling: return Step::cooling_check;
        case Stage::heat_exchangers: return Step::heat_exchanger;
        case Stage::fan_packages: return Step::fan_package;
        case Stage::air_conditioner: return Step::air_conditioner;
        case Stage::heater: return Step::heater;
        // Worked out within the step that asks for them.
        case Stage::enclosure:
        case Stage::surfaces:
        case Stage::measured_path:
        case Stage::heat_path:
        case Stage::air_flow: break;
    }
    return Step::menu_with_blanking;
}

Step step_after(const Next& finished, const sizing::CaseFacts& facts) {
    return step_for(sizing::follows(finished, facts));
}

}  // namespace selection
