// The catalogue: every heat exchanger, fan package and air-conditioner band,
// with its designation, its figures, its batch column prefix, the texts the
// screens show for it and its supply note, defined once. Every list, loop
// bound, output column, curve and label is derived from it; the screens keep
// their fixed rows (the row fields).
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "numeric/single.hpp"

namespace sizing {

using numeric::Single;

// One air-conditioner band: the test on ac_btuh and what it comes to.
struct AcBand {
    enum class Bound { none, open, closed };
    Bound low_kind;
    Single low;
    Bound high_kind;
    Single high;
    std::string_view designation;  // as the screens show it after the catalog number label
    bool several = false;          // no one unit gives the capacity: several are needed
};

struct HxModel {
    std::string_view model;        // "WV-6100-P"
    std::string_view column;       // the batch's column prefix: "wv6100"
    std::string_view designation;  // the screens' text after the unit count
    std::array<Single, 2> q;       // one unit, two units
    std::array<Single, 2> offset;  // one unit, two units
    int row;                       // the screens' row
};

struct FanPackage {
    std::string_view model;   // "FP-700-RS"
    std::string_view column;  // the batch's column prefix: "fp700"
    Single divisor;
    int row;                  // the screens' row
    std::string_view before;  // the screens' texts around the temperature
    std::string_view after;
};

// The catalogue as a whole. Derivations take one of these, so a test can
// hand them a catalogue of its own; the sizing itself runs on `catalogue`.
struct Catalogue {
    std::span<const HxModel> heat_exchangers;
    std::span<const FanPackage> fan_packages;
    std::span<const AcBand> ac_bands;
    std::string_view hx_supply_note;  // under a heat-exchanger list
    std::string_view ac_supply_note;  // under a sized air conditioner
    // The air conditioners' working range: desired_f at least the lowest,
    // ambient_f at most the highest; and the screens' lines for each limit.
    Single ac_lowest_desired;
    Single ac_highest_ambient;
    std::string_view ac_low_limit_text;
    std::string_view ac_high_limit_text;
    std::string_view no_heater_text;  // a heater asked for and not required
};

inline constexpr std::size_t hx_model_count = 4;
inline constexpr std::size_t fan_package_count = 3;

// Nine bands and the one value that none of them meets (see catalogue.cpp).
extern const std::array<AcBand, 10> ac_model_bands;
extern const std::array<HxModel, hx_model_count> hx_models;
extern const std::array<FanPackage, fan_package_count> fan_packages;

// The working range and the heater's line, for the catalogue below and for
// constant expressions.
inline constexpr Single ac_lowest_desired = Single::from_float(65.0f);
inline constexpr Single ac_highest_ambient = Single::from_float(125.0f);
inline constexpr std::string_view no_heater_text = "HEATER IS NOT REQUIRED";

// The one the sizing runs on.
extern const Catalogue catalogue;

}  // namespace sizing
