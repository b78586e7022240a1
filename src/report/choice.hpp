// What a case comes to, read from its figures: the equipment chosen and
// which family of equipment its road weighed. The decision's words, the
// summary and the chart all start from this one reading.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "batch/case_observer.hpp"
#include "sizing/enclosure_case.hpp"

namespace report {

enum class Family { none, heat_exchangers, fan_packages };

struct Choice {
    enum class Kind { not_sized, no_cooling, heat_exchanger, fan_package, air_conditioner, outside_ac_limits };
    Kind kind = Kind::not_sized;
    std::size_t index = 0;  // the heat-exchanger model or the fan package
    int units = 0;          // heat exchangers: 1 or 2
};

Choice choice_of(const batch::CaseOutcome& o);

// The heat exchangers for a NEMA 12 case, the fan packages otherwise; with
// no cooling needed, by the nema answer when one is given.
Family family_of(const batch::SizedCase& c);

// The case record the sizing core needs for the curves: open area (at least
// 1), ambient, desired, heat.
sizing::EnclosureCase core_case(const batch::CaseFigures& f);

// Catalogue names: "WV-6300-P", "FP-710-RS".
std::string_view hx_name(std::size_t model);
std::string_view fan_name(std::size_t package);

}  // namespace report
