/*
 * Names the output column in which a figure of the sizing core is reported. Heat exchanger and fan
 * temperatures depend on the figure's product as well as its kind.
 */
#include "batch/fault_figures.hpp"

#include "batch/output_columns.hpp"

namespace batch {

std::string_view figure_column(const sizing::Figure& f) {
    using K = sizing::FigureKind;
    switch (f.kind) {
        case K::total_area: return column_name(Out::total_area);
        case K::open_area: return column_name(Out::open_area);
        case K::enclosure_temp: return column_name(Out::enclosure_temp);
        case K::heat_watts: return column_name(Out::heat_watts);
        case K::hx_temp: return column_name(hx_temp_column(f.product));
        case K::fan_temp: return column_name(fan_temp_column(f.product));
        case K::air_flow: return column_name(Out::air_flow);
        case K::ac_btuh: return column_name(Out::ac_btuh);
        case K::heater_watts: return column_name(Out::heater_watts);
    }
    // Reached only by a value outside the listed kinds; with no default, a compiler can warn about
    // an unhandled one.
    return {};
}

}  // namespace batch
