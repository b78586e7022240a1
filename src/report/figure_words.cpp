/*
 * Holds one fixed table of labels and phrases for the output columns that have them, and finds a
 * column's row in it by a linear search.
 */
#include "report/figure_words.hpp"

namespace report {

using batch::Out;

// The size is part of the type, here and in the header's declaration, so a new row means changing
// both. Too large a size would compile and leave blank rows at the end.
const std::array<FigureWords, 14> figure_words{{
    {Out::height, "Height (A)", "the height"},
    {Out::width, "Width (B)", "the width"},
    {Out::depth, "Depth (C)", "the depth"},
    {Out::total_area, "Total surface area", "the total surface area"},
    {Out::open_area, "Surface area available to dissipate heat", "the area that sheds heat"},
    {Out::ambient, "Ambient temperature", "the ambient temperature"},
    {Out::desired, "Desired enclosure temperature", "the desired temperature"},
    {Out::measured, "Measured enclosure temperature", "the measured temperature"},
    {Out::heat_watts, "Heat dissipated", "the heat from the measured temperature"},
    {Out::enclosure_temp, "Calculated enclosure temperature", "the enclosure temperature"},
    {Out::air_flow, "Required air flow", "the air flow"},
    {Out::ac_btuh, "Air conditioning required", "the air-conditioning capacity"},
    {Out::ac_model, "Air conditioner, catalogue designation", "the air conditioner's designation"},
    {Out::heater_watts, "Required heat", "the heater power"},
}};

// The pointer is into the static table, so it stays valid and must not be freed.
const FigureWords* words_for(Out column) {
    for (const FigureWords& w : figure_words)
        if (w.column == column) return &w;
    return nullptr;
}

}  // namespace report
