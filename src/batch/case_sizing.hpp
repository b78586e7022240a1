// One case sized as the screens size it, without the screens: the same
// figures from the same calculations, taken in the dialogue's order, with the
// answers of a row standing in for the keyboard. The user's answer at the
// heat exchangers' A/M prompt is taken as A, so an air conditioner is sized
// wherever the screens can reach one; should that optional one stop the run,
// the other figures stand as the answer M would leave them.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "batch/case_answers.hpp"
#include "numeric/value.hpp"

namespace batch {

using numeric::Single;
using numeric::Whole;

using numeric::Single;
using numeric::Whole;

struct HxLine {
    Single units;  // 1 or 2
    Single temp;
};

enum class AcResult { not_reached, low_temp_limit, high_ambient_limit, sized };
enum class HeaterResult { not_asked, required, not_required };

// Every figure the screens show for the case, as they show it.
struct CaseFigures {
    Single height_in, width_in, depth_in;
    Whole total_area;
    Whole open_area;  // as row 6 shows it: may be 0 or less, the figures then use 1
    Single ambient_f, desired_f;
    bool measured = false;  // the measured path
    Single measured_f;
    Single heat_watts;     // typed, or calculated from the measurement
    Whole enclosure_temp;  // calculated; the heat path only
    bool cooling = false;
    std::array<std::optional<HxLine>, 4> hx;  // the models listed, by model
    std::optional<Whole> air_flow;
    std::array<std::optional<Single>, 3> fan;  // the packages listed, by package
    AcResult ac = AcResult::not_reached;
    Single ac_btuh;
    std::string_view ac_model;
    std::string_view ac_note;  // the line the screens show for a limit
    HeaterResult heater = HeaterResult::not_asked;
    Single heater_ambient_f;   // the ambient the heater is sized at
    bool min_ambient = false;  // given apart from ambient_f
    Single heater_watts;
    std::string_view heater_note;  // the line the screens show for no heater
};

// Why a case could not be sized and where: an input column for a field the
// screens would not take, an output column for a figure that would stop the
// run (the fault's own message).
struct CaseFailure {
    std::string_view reason;
    std::string_view at;
};

struct CaseOutcome {
    std::optional<CaseFailure> failure;
    // The failure is the stop of the air conditioner asked for by the A
    // answer alone: every other figure stands, and the case still counts as
    // one that could not be sized.
    bool figures_kept = false;
    CaseFigures figures;
};

CaseOutcome size_case(const CaseAnswers& a);

}  // namespace batch
