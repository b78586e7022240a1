// What each equipment stage decides, from the case alone: the figures it
// shows and whether the air conditioner follows. Each works its figures out
// in the order the stage does, so a stop falls on the same figure whoever
// asks; the screens show the outcome, the batch writes it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "sizing/answers.hpp"
#include "sizing/catalogue.hpp"
#include "sizing/enclosure_case.hpp"
#include "sizing/equipment_calculations.hpp"

namespace sizing {

// How a heat-exchanger or fan-package evaluation ends: its list is shown, or
// none is enough and the air conditioner follows without a list.
enum class Verdict { listed, to_air_conditioner };

// Heat exchangers.
enum class HxUnits : std::uint8_t { one = 1, two = 2 };
Single units_figure(HxUnits n);  // the count as a model's line shows it

struct HxLine {
    HxUnits units;  // the fewest that hold desired_f
    Single temp;
};

struct HxEvaluation {
    Verdict verdict;  // to_air_conditioner: two of the largest model are not enough
    // By model; empty for a model that two units do not hold, and for every
    // model when the air conditioner follows. Model 4 is listed otherwise.
    std::array<std::optional<HxLine>, 4> lines;
};

// The eight temperatures, then the verdict, then each model's own count.
HxEvaluation evaluate_heat_exchangers(const EnclosureCase& c);
// The verdict and counts from temperatures already worked out.
HxEvaluation evaluate_heat_exchangers(const EnclosureCase& c, const HxTemps& t);

// Fan packages.
struct FanEvaluation {
    // to_air_conditioner: the largest package is not enough, or desired_f is
    // not above ambient_f (no air flow can hold it).
    Verdict verdict;
    // By package, the temperatures listed: the first package that is enough
    // and every one after it. Empty when the air conditioner follows.
    std::array<std::optional<Single>, 3> listed;
};

// The three temperatures and the verdict. The air flow (fan_air_flow) comes
// after, on a listed verdict only: the stage shows its label first.
FanEvaluation evaluate_fan_packages(const EnclosureCase& c);
FanEvaluation evaluate_fan_packages(const EnclosureCase& c, const FanTemps& t);

// Air conditioner, within the catalogue's working range.

enum class AcResult { low_temp_limit, high_ambient_limit, sized };

struct AcOutcome {
    AcResult result;
    AcSizing sizing;         // sized only
    std::string_view model;  // sized only: the catalogue designation
    std::size_t band = 0;    // sized only: its row of ac_model_bands
};

// The low-temperature limit first, then the high-ambient one, then the sizing.
AcOutcome size_air_conditioner_case(const EnclosureCase& c);

// The line that stands for a limit; empty for sized.
std::string_view ac_limit_text(AcResult r);

// Heater.
Single insul_factor(Insulation i);

enum class HeaterResult { required, not_required };

struct HeaterOutcome {
    HeaterResult result;  // not_required: 0 watts or below
    Single watts;         // whole
};

HeaterOutcome size_heater(const EnclosureCase& c, Insulation i);

}  // namespace sizing
