/*
 * Lists what a case orders, from its outcome and its output row. The outcome decides which
 * products appear, while the row supplies the figures for those described by size instead of by
 * model. At most one cooling product comes first, then a heater if one is required, so the list is
 * already in ascending order. A case that was not sized returns early with an empty list.
 */
#include "report/selected_product.hpp"

#include "batch/output_columns.hpp"
#include "report/si_units.hpp"
#include "sizing/catalogue.hpp"

namespace report {

std::vector<Product> selected_products(const batch::SizedCase& c, bool si) {
    using K = sizing::Chosen::Kind;
    const sizing::Catalogue& cat = sizing::catalogue;
    // The bill's order: the catalogue's, heat exchangers first, a heater last.
    const std::size_t fan_first = cat.heat_exchangers.size();
    // The catalogue's tables are laid end to end to give each product one number. With 3 heat
    // exchangers, 2 fan packages and 4 bands, fans start at 3, bands at 5, several units take 9
    // and the heater 10; fan package index 1 is then 4.
    const std::size_t ac_first = fan_first + cat.fan_packages.size();
    const std::size_t several_at = ac_first + cat.ac_bands.size();
    const std::size_t heater_at = several_at + 1;

    std::vector<Product> out;
    const sizing::CaseOutcome& o = c.outcome;
    if (o.status == sizing::CaseStatus::not_sized) return out;
    // Counts within the chosen kind's own table, so it means nothing until that table's first
    // place is added.
    const std::size_t i = o.chosen.index;
    switch (o.chosen.kind) {
        case K::heat_exchanger:
            out.push_back({Product::Kind::heat_exchanger,
                           i,
                           std::string(cat.heat_exchangers[i].model),
                           o.chosen.units == sizing::HxUnits::two ? 2 : 1,
                           {},
                           cat.hx_supply_note});
            break;
        case K::fan_package:
            out.push_back(
                {Product::Kind::fan_package, fan_first + i, std::string(cat.fan_packages[i].model), 1, {}, {}});
            break;
        case K::air_conditioner:
            out.push_back({Product::Kind::air_conditioner,
                           ac_first + i,
                           std::string(cat.ac_bands[i].designation),
                           1,
                           {},
                           cat.ac_supply_note});
            break;
        case K::several_air_conditioners:
            // No model or count is given here, only the shared capacity, in SI when si is set.
            out.push_back({Product::Kind::several_air_conditioners,
                           several_at,
                           {},
                           0,
                           "together " + figure_in_units("BTU/hr", c.row[batch::Out::ac_btuh], si),
                           cat.ac_supply_note});
            break;
        case K::none: break;
    }
    // Tested apart from the cooling choice, so a case with no cooling product can still order a
    // heater.
    if (o.heater.asked && o.heater.outcome.result == sizing::HeaterResult::required)
        out.push_back(
            {Product::Kind::heater, heater_at, {}, 1, figure_in_units("W", c.row[batch::Out::heater_watts], si), {}});
    return out;
}

std::string_view kind_words(Product::Kind k) {
    switch (k) {
        case Product::Kind::heat_exchanger: return "Heat exchanger";
        case Product::Kind::fan_package: return "Fan package";
        case Product::Kind::air_conditioner: return "Air conditioner";
        case Product::Kind::several_air_conditioners: return "Air conditioners";
        case Product::Kind::heater: return "Heater";
    }
    return {};
}

}  // namespace report
