// The one record of the case: entered and computed values, all Singles.
#pragma once

#include <array>
#include <string>

#include "numeric/single.hpp"

namespace sizing {

using numeric::Single;

struct EnclosureCase {
    Single height_in, width_in, depth_in;
    Single total_area;  // whole
    Single cover_top, cover_side, cover_rear, cover_front, cover_bottom, cover_opposite;
    std::array<std::string, 6> cover_codes;
    Single open_area;  // whole, at least 1 once the surfaces are entered
    Single ambient_f, desired_f;
    Single measured_f;  // 0 or less: no measurement
    Single heat_watts;
    Single heat_btuh;
    Single calc_temp_f;  // whole; 0 on the measured path
};

}  // namespace sizing
