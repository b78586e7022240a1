// What the sizing tests share: a case record with the fields the equipment
// reads, and the stop a call ends with.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "numeric/fault.hpp"
#include "numeric/literal.hpp"
#include "sizing/enclosure_case.hpp"

namespace sizing_test {

using namespace numeric::literals;

inline sizing::EnclosureCase make_case(numeric::Single open_area, numeric::Single ambient, numeric::Single desired,
                                       numeric::Single watts, numeric::Single total = 0_s) {
    sizing::EnclosureCase c;
    c.open_area = open_area;
    c.total_area = total;
    c.ambient_f = ambient;
    c.desired_f = desired;
    c.heat_watts = watts;
    return c;
}

// The stop a call ends with, as message and calculation id; "no fault" and 0
// when it returns.
template <typename F>
std::pair<std::string, std::uint16_t> fault_of(F&& f) {
    try {
        f();
    } catch (const numeric::Fault& e) {
        return {e.message, e.place.id};
    }
    return {"no fault", 0};
}

}  // namespace sizing_test
