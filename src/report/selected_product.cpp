#include "report/selected_product.hpp"

#include "batch/output_columns.hpp"
#include "report/choice.hpp"
#include "report/si_units.hpp"
#include "sizing/catalogue.hpp"

namespace report {

namespace {

constexpr std::string_view hx_supply = "For a supply other than 115 V AC, see the catalogue.";
constexpr std::string_view ac_supply = "For a supply other than 115 V AC, 60 Hz, see the catalogue.";
constexpr std::string_view several = "Multiple A/C are required";

constexpr std::size_t hx_first = 0;
constexpr std::size_t fan_first = hx_first + sizing::hx_models.size();
constexpr std::size_t ac_first = fan_first + sizing::fan_packages.size();
constexpr std::size_t several_at = ac_first + sizing::ac_model_bands.size();
constexpr std::size_t heater_at = several_at + 1;

}  // namespace

std::vector<Product> selected_products(const batch::SizedCase& c, bool si) {
    using K = Choice::Kind;
    std::vector<Product> out;
    const batch::CaseFigures& f = c.outcome.figures;
    const Choice ch = choice_of(c.outcome);
    switch (ch.kind) {
        case K::heat_exchanger:
            out.push_back({Product::Kind::heat_exchanger,
                           hx_first + ch.index,
                           std::string(hx_name(ch.index)),
                           ch.units,
                           {},
                           hx_supply});
            break;
        case K::fan_package:
            out.push_back(
                {Product::Kind::fan_package, fan_first + ch.index, std::string(fan_name(ch.index)), 1, {}, {}});
            break;
        case K::air_conditioner:
            if (f.ac_model == several) {
                out.push_back({Product::Kind::several_air_conditioners,
                               several_at,
                               {},
                               0,
                               "together " + figure_in_units("BTU/hr", c.row[batch::Out::ac_btuh], si),
                               ac_supply});
            } else {
                std::size_t band = 0;
                while (band + 1 < sizing::ac_model_bands.size() && sizing::ac_model_bands[band].model != f.ac_model)
                    ++band;
                out.push_back(
                    {Product::Kind::air_conditioner, ac_first + band, std::string(f.ac_model), 1, {}, ac_supply});
            }
            break;
        default: break;
    }
    if (ch.kind != K::not_sized && f.heater == batch::HeaterResult::required)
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
