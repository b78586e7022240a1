// What a whole case comes to: every figure, each stage's verdict, the
// equipment chosen and the case's status, in one value. The run (case_run)
// fills it stage by stage; every front end reads it and decides nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "numeric/fault.hpp"
#include "numeric/value.hpp"
#include "sizing/answers.hpp"
#include "sizing/case_calculations.hpp"
#include "sizing/catalogue.hpp"
#include "sizing/equipment_calculations.hpp"
#include "sizing/equipment_outcomes.hpp"

namespace sizing {

// The answers of a case, in the order the run asks for them (case_run.hpp).
enum class Question : std::uint8_t {
    height,
    width,
    depth,
    surfaces,    // all faces free: a letter of surfaces_answers
    cover_code,  // one covered face, asked up to six times; the empty text ends the list
    ambient,
    desired,
    measured,  // 0 or less (the empty entry): none, and the heat is asked for
    watts,
    nema,                   // a letter of nema_answers
    after_heat_exchangers,  // a letter of after_heat_exchangers_answers
    heater,                 // a letter of insulation_answers
    // Unattended only, after the heater's answer: the minimum ambient it is
    // sized at, or the empty text for the ambient itself. A person gives the
    // minimum one as the ambient (the screens ask for it so), and is not asked.
    min_ambient,
};

// The stages that work figures out, each after the answers it needs.
enum class Stage : std::uint8_t {
    enclosure,        // total_area
    surfaces,         // the covered areas and open_area
    measured_path,    // the heat from the measured temperature
    heat_path,        // the enclosure temperature from the heat
    cooling,          // whether cooling is needed (no figure, no fault)
    heat_exchangers,  // the eight temperatures and the list
    fan_packages,     // the three temperatures and the list
    air_flow,         // after a listed fan-package verdict
    air_conditioner,
    heater,
};
inline constexpr std::size_t stage_count = 10;

// The case as a whole.
enum class CaseStatus : std::uint8_t {
    sized,             // equipment chosen, or none needed
    beyond_equipment,  // no equipment can hold it: outside the air conditioners' range (see `beyond`)
    not_sized,         // an answer or a figure stopped it (see `problem`); also before anything is decided
};

// Why no equipment can hold a case: the air conditioner's limits, in the
// order it tests them.
enum class Beyond : std::uint8_t { none, desired_below_limit, ambient_above_limit };

// A figure of the outcome, for a problem: which one stopped the run. product
// is the catalogue index for a heat-exchanger or fan-package temperature.
enum class FigureKind : std::uint8_t {
    total_area,
    open_area,
    enclosure_temp,
    heat_watts,
    hx_temp,
    fan_temp,
    air_flow,
    ac_btuh,
    heater_watts,
};
struct Figure {
    FigureKind kind;
    std::uint8_t product = 0;
};

// What stopped a case, or the optional air conditioner after a listed heat
// exchanger: nothing, an answer the run cannot take, or a figure whose
// calculation stopped (Overflow, Division by zero).
struct Problem {
    enum class Kind : std::uint8_t { none, answer, figure, unread };
    Kind kind = Kind::none;
    Question question{};          // answer: the one refused
    Figure figure{};              // figure: the one that stopped
    numeric::FaultPlace place{};  // figure: the fault's place, for the screens' report
    std::string_view reason;      // the refusal text or the fault's message
};

// The equipment chosen. An air conditioner that only the answer A sized
// beside a listed heat exchanger is not chosen: it stands in `ac`.
struct Chosen {
    enum class Kind : std::uint8_t {
        none,                      // no cooling needed, or nothing chosen (see the status)
        heat_exchanger,            // index: the model, units: how many
        fan_package,               // index: the package
        air_conditioner,           // index: the band of ac_model_bands
        several_air_conditioners,  // index: the band (its `several` is set)
    };
    Kind kind = Kind::none;
    std::uint8_t index = 0;
    HxUnits units = HxUnits::one;
};

// Each stage's verdict, as far as the run went.
struct HxStage {
    bool reached = false;
    HxEvaluation evaluation{};  // verdict and the models listed
    HxTemps temps{};            // every model at one and two units
};
struct FanStage {
    bool reached = false;
    FanEvaluation evaluation{};     // verdict and the packages listed
    FanTemps temps{};               // every package
    std::optional<Whole> air_flow;  // on a listed verdict
    // Why the air conditioner follows: the largest package leaves the
    // enclosure above the desired temperature, or no air flow can bring it
    // below the ambient (desired not above ambient).
    enum class Short : std::uint8_t { none, largest_not_enough, desired_not_above_ambient };
    Short short_of = Short::none;
};
struct AcStage {
    enum class Verdict : std::uint8_t { not_reached, sized, low_temp_limit, high_ambient_limit, stopped };
    Verdict verdict = Verdict::not_reached;
    bool optional = false;         // asked for by the answer A beside a listed heat exchanger
    AcSizing sizing{};             // sized
    std::uint8_t band = 0;         // sized: the band of ac_model_bands
    std::string_view designation;  // sized: the band's designation
    std::string_view limit_text;   // a limit: the screens' line for it
};
struct HeaterStage {
    bool asked = false;
    Insulation insulation = Insulation::uninsulated;
    Single ambient_f;          // the ambient it is sized at
    bool min_ambient = false;  // that ambient given apart from the cooling's
    HeaterOutcome outcome{HeaterResult::not_required, {}};
};

struct CaseOutcome {
    CaseStatus status = CaseStatus::not_sized;
    Beyond beyond = Beyond::none;
    // not_sized: what stopped it. Also set, with the status left as the heat
    // exchangers made it, when the optional air conditioner stopped.
    Problem problem;
    Chosen chosen;

    // The figures, each set once its stage is reached (stage_reached).
    Single height_in, width_in, depth_in;
    Whole total_area;
    Whole open_area;          // as the screens show it: may be 0 or less
    Single usable_open_area;  // what every later figure uses: at least 1
    Single ambient_f, desired_f;
    TemperaturePath path = TemperaturePath::heat;
    Single measured_f;     // the measured path
    Single heat_watts;     // typed, or found from the measurement
    Whole enclosure_temp;  // the heat path
    bool cooling = false;
    std::optional<CoolingEquipment> equipment;  // the NEMA 12 answer, once given
    HxStage hx;
    FanStage fans;
    AcStage ac;
    HeaterStage heater;

    std::array<bool, stage_count> reached{};
    bool stage_reached(Stage s) const { return reached[static_cast<std::size_t>(s)]; }
    // The optional air conditioner stopped: the case's figures stand, but a
    // batch still counts the case as one it could not size.
    bool optional_stop() const { return status != CaseStatus::not_sized && problem.kind != Problem::Kind::none; }
};

// The status in words, one table for every front end: "sized", "no
// equipment can hold it", "not sized".
std::string_view status_words(CaseStatus s);

// The record the heat curves need (heat_curves.hpp): open area, ambient,
// desired, heat, total area.
EnclosureCase curve_case(const CaseOutcome& o);

// The figure a fault place stands for; nullopt for a place outside the
// sizing core (the console's checks).
std::optional<Figure> figure_of_place(std::uint16_t place_id);

}  // namespace sizing
