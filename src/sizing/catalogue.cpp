/*
 * Holds the constant tables that sizing looks up by position, and ties them into one Catalogue of
 * spans and text views. The temperature formulas index the exchanger and fan tables, and the band
 * search walks the band table from the top and takes the first row that meets the value. Row order
 * is therefore part of the data, and moving a row changes results elsewhere.
 */
#include "sizing/catalogue.hpp"

#include "numeric/literal.hpp"

namespace sizing {

using namespace numeric::literals;
using B = AcBand::Bound;

// Constant-initialized, so that tables derived from them at start-up see them whole.
constinit const std::array<AcBand, 10> ac_model_bands{{
    {B::none, {}, B::closed, 1200_s, "QX-5301-LC"},
    {B::open, 1200_s, B::open, 2000_s, "QX-5302-LC OR QX-5802-TC (TOP-MOUNT)"},
    {B::closed, 2000_s, B::open, 3000_s, "QX-5303-LC"},
    {B::closed, 3000_s, B::open, 4000_s, "QX-5304-LC OR QX-5804-TC (TOP-MOUNT)"},
    {B::closed, 4000_s, B::open, 6000_s, "QX-5305-LC"},
    {B::closed, 6000_s, B::open, 8000_s, "QX-5306-LC"},
    {B::closed, 8000_s, B::open, 10000_s, "QX-5307-LC"},
    {B::closed, 10000_s, B::open, 12000_s, "QX-5308-LC"},
    // Exactly 12000: the bands below are open at their upper bound, so each
    // bound belongs to the next row up; 12000 follows that rule too.
    {B::closed, 12000_s, B::closed, 12000_s, "Multiple A/C are required", true},
    {B::open, 12000_s, B::none, {}, "Multiple A/C are required", true},
}};

// Rows run from the smallest unit to the largest. The heat-exchanger verdict tests only the last
// model with two units, so a larger model must go last.
constinit const std::array<HxModel, hx_model_count> hx_models{{
    {"WV-6100-P", "wv6100", "WV-6100-P HEAT EXCHANGER", {10_s, 20_s}, {1.8_s, 3.6_s}, 15},
    {"WV-6200-P", "wv6200", "WV-6200-P HEAT EXCHANGER", {20.4_s, 40.8_s}, {1.8_s, 3.6_s}, 16},
    {"WV-6300-P", "wv6300", "WV-6300-P HEAT EXCHANGER", {46_s, 92_s}, {1.26_s, 2.52_s}, 17},
    {"WV-6400-P", "wv6400", "WV-6400-P HEAT EXCHANGER", {64_s, 128_s}, {0.9_s, 1.8_s}, 18},
}};

// A larger divisor means a smaller temperature rise, so the last package must keep the largest
// one: the fan verdict looks at that entry alone.
constinit const std::array<FanPackage, fan_package_count> fan_packages{{
    {"FP-700-RS", "fp700", 100_s, 15,
     "Enclosure temp. when FP-700-RS fan package is used=", "[F]                     "},
    {"FP-710-RS", "fp710", 240_s, 16, "Enclosure temp. when FP-710-RS  fan package is used=", "[F]"},
    {"FP-7200-RS", "fp7200", 560_s, 17, "Enclosure temp. when FP-7200-RS fan package is used=", "[F]"},
}};

// The spans point at the arrays above and copy nothing.
constinit const Catalogue catalogue{
    .heat_exchangers = hx_models,
    .fan_packages = fan_packages,
    .ac_bands = ac_model_bands,
    .hx_supply_note = "FOR OTHER THAN 115 VAC, REFER TO CATALOG.",
    .ac_supply_note = "FOR OTHER THAN 115 VAC, 60 HZ REFER TO CATALOG.",
    .ac_lowest_desired = ac_lowest_desired,
    .ac_highest_ambient = ac_highest_ambient,
    .ac_low_limit_text = "AIR CONDITIONERS HAVE A 65 [F] LOW TEMP. LIMIT",
    .ac_high_limit_text = "AIR CONDITIONERS HAVE A 125 [F] HIGH AMBIENT TEMP. LIMIT",
    .no_heater_text = no_heater_text,
};

}  // namespace sizing
