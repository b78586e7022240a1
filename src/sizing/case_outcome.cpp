/*
 * Turns a case's results into what its readers need: words for the status, an input record for the
 * heat curves, and the figure behind a fault's place id. The functions keep no state and can be
 * called in any order. The run uses the last of them to name the figure that stopped it.
 */
#include "sizing/case_outcome.hpp"

#include "sizing/case_fault_places.hpp"
#include "sizing/equipment_fault_places.hpp"

namespace sizing {

// The status's numeric value is the index, so the words must stay in the enumerators' order and
// the array must grow with them.
std::string_view status_words(CaseStatus s) {
    static constexpr std::array<std::string_view, 3> words{"sized", "no equipment can hold it", "not sized"};
    return words[static_cast<std::size_t>(s)];
}

EnclosureCase curve_case(const CaseOutcome& o) {
    EnclosureCase c;
    c.height_in = o.height_in;
    c.width_in = o.width_in;
    c.depth_in = o.depth_in;
    c.total_area = o.total_area;
    // The shown open area may be 0 or less, so the curves get the usable one.
    c.open_area = o.usable_open_area;
    c.ambient_f = o.ambient_f;
    c.desired_f = o.desired_f;
    c.measured_f = o.measured_f;
    c.heat_watts = o.heat_watts;
    return c;
}

std::optional<Figure> figure_of_place(std::uint16_t id) {
    namespace cid = case_fault_places;
    namespace eid = equipment_fault_places;
    using K = FigureKind;
    struct Pair {
        std::uint16_t id;
        FigureKind kind;
    };
    // One pair a line, as a table reads.
    // clang-format off
    static constexpr std::array<Pair, 11> table{{
        {cid::total_area, K::total_area},
        {cid::face_area, K::open_area},
        {cid::open_area, K::open_area},
        {cid::heat_btuh, K::enclosure_temp},
        {cid::calc_temp, K::enclosure_temp},
        {cid::measured_heat, K::heat_watts},
        {eid::ac_heat, K::ac_btuh},
        {eid::ac_delta, K::ac_btuh},
        {eid::ac_wall, K::ac_btuh},
        {eid::ac_btuh, K::ac_btuh},
        {eid::fan_flow, K::air_flow},
    }};
    // clang-format on
    for (const Pair& p : table)
        if (p.id == id) return Figure{p.kind};
    if (id == eid::heater) return Figure{K::heater_watts};
    // One and two units of a model give the same figure kind; only the model index is kept, so the
    // id of hx_temp(2, 1) yields product 2.
    for (std::size_t m = 0; m < hx_model_count; ++m)
        if (id == eid::hx_temp(m, 0) || id == eid::hx_temp(m, 1))
            return Figure{K::hx_temp, static_cast<std::uint8_t>(m)};
    for (std::size_t k = 0; k < fan_package_count; ++k)
        if (id == eid::fan_temp(k)) return Figure{K::fan_temp, static_cast<std::uint8_t>(k)};
    return std::nullopt;
}

}  // namespace sizing
