// What a case orders: its cooling product and its heater, each with the
// quantity and the supply note, as the bill of materials and the case's own
// page name them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "batch/case_observer.hpp"

namespace report {

struct Product {
    enum class Kind { heat_exchanger, fan_package, air_conditioner, several_air_conditioners, heater };
    Kind kind;
    // The product's place in the bill of materials: the catalogue's order.
    std::size_t order = 0;
    std::string designation;  // empty for several air conditioners and a heater
    int quantity = 1;         // 0: not counted (several air conditioners)
    std::string size;         // a heater's power, the capacity several air conditioners share
    std::string_view supply_note;
};

// The products a case's outcome chose, in the bill's order; none for a case
// that needs nothing, or was not sized. Sizes in SI with si.
std::vector<Product> selected_products(const batch::SizedCase& c, bool si);

// "Heat exchanger", "Fan package", ...
std::string_view kind_words(Product::Kind k);

}  // namespace report
