// The one record of the case: entered and computed values, all Singles.
#pragma once

#include <array>

#include "numeric/single.hpp"

namespace sizing {

using numeric::Single;

struct EnclosureCase {
    Single height_in, width_in, depth_in;
    Single total_area;  // whole
    Single cover_top, cover_side, cover_rear, cover_front, cover_bottom, cover_opposite;
    // The covered-face codes as taken, each the face letter it names in
    // capitals, or 0 for none (no code, or a text that names no face, which
    // the surfaces pass over). Letters, not texts, so that the record is a
    // plain value a run copies and starts afresh at no cost.
    std::array<char, 6> cover_codes{};
    Single open_area;  // whole, at least 1 once the surfaces are entered
    Single ambient_f, desired_f;
    Single measured_f;  // 0 or less: no measurement
    Single heat_watts;
    Single heat_btuh;
    Single calc_temp_f;  // whole; 0 on the measured path
};

}  // namespace sizing
