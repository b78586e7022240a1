// The catalogue data the equipment stages work from.
#pragma once

#include <array>
#include <string_view>

#include "numeric/single.hpp"

namespace sizing {

using numeric::Single;

// One row of ac_model_bands: the test on ac_btuh and the designation.
struct AcBand {
    enum class Bound { none, open, closed };
    Bound low_kind;
    Single low;
    Bound high_kind;
    Single high;
    std::string_view model;
};

// Nine rows and the one value that none of them meets (see catalogue.cpp).
extern const std::array<AcBand, 10> ac_model_bands;

struct HxModel {
    std::string_view designation;
    std::array<Single, 2> q;       // one unit, two units
    std::array<Single, 2> offset;  // one unit, two units
    int row;
};
extern const std::array<HxModel, 4> hx_models;

struct FanPackage {
    Single divisor;
    int row;
    std::string_view before;
    std::string_view after;
};
extern const std::array<FanPackage, 3> fan_packages;

}  // namespace sizing
