// The figures of the case entry, apart from the steps that show them. Each
// works in the evaluation format, in the order of operations of its formula,
// under its own Calculation id, so a fault names the formula that raised it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "numeric/value.hpp"
#include "sizing/enclosure_case.hpp"

namespace sizing {

using numeric::Whole;

// (HW + HD + WD) / 72, whole square feet: the area of all six faces.
Whole total_area(Single height_in, Single width_in, Single depth_in);

// One covered-surface code: its letter (in either case, like every
// one-letter answer), the field it sets and the two dimensions whose product
// is the face.
struct FaceRule {
    char letter;
    Single EnclosureCase::*cover;
    Single EnclosureCase::*first;
    Single EnclosureCase::*second;
};

inline constexpr std::array<FaceRule, 6> face_table{{
    {'T', &EnclosureCase::cover_top, &EnclosureCase::width_in, &EnclosureCase::depth_in},
    {'S', &EnclosureCase::cover_side, &EnclosureCase::height_in, &EnclosureCase::depth_in},
    {'R', &EnclosureCase::cover_rear, &EnclosureCase::height_in, &EnclosureCase::width_in},
    {'F', &EnclosureCase::cover_front, &EnclosureCase::height_in, &EnclosureCase::width_in},
    {'B', &EnclosureCase::cover_bottom, &EnclosureCase::width_in, &EnclosureCase::depth_in},
    {'O', &EnclosureCase::cover_opposite, &EnclosureCase::height_in, &EnclosureCase::depth_in},
}};

// The rule of a code typed as exactly one of the face letters; nullptr for
// any other text (a word, two letters, a blank, the empty text).
const FaceRule* face_for_code(std::string_view code);
// What cover_codes keeps of a code: the letter of its face, 0 for none.
char face_letter(std::string_view code);

// first times second, divided by 144, stored: one face in square feet.
Single face_area(Single first, Single second);

// Sets the covered area of every face that cover_codes names, in the order
// of the codes; a face named twice gets the same area twice.
void apply_cover_codes(EnclosureCase& c);

// Sets the six covered areas to 0.
void clear_covered_areas(EnclosureCase& c);

// total_area less the six covered areas, subtracted in field order, whole.
// May be 0 or less; the step raises it to 1 after showing it.
Whole open_area(const EnclosureCase& c);

// The value open_area holds for every later calculation: at least 1.
Single usable_open_area(Single shown);

// heat_watts times 3.414, stored.
Single heat_btuh(Single heat_watts);

// heat_btuh / (0.85 * open_area) + ambient_f, whole.
Whole calc_temp_f(Single heat_btuh, Single open_area, Single ambient_f);
// The same before its rounding, in the caller's Calculation scope: for a
// chart, whose lines are straight only without the whole-degree steps.
numeric::Value calc_temp_value(Single heat_btuh, Single open_area, Single ambient_f);

// The heat load that a measured temperature stands for, whole watts; 0 when
// the measurement is not above the ambient. No 0.85 here: this is not the
// inverse of calc_temp_f.
Whole measured_heat_watts(Single measured_f, Single ambient_f, Single open_area);

// A measured temperature above 0 takes the measured path; 0 or less (the
// Enter key alone gives 0) stands for none, and the heat is asked for.
enum class TemperaturePath { heat, measured };
inline TemperaturePath temperature_path(Single measured_f) {
    return measured_f > Single{} ? TemperaturePath::measured : TemperaturePath::heat;
}

// The heat path, once heat_watts is in: heat_btuh, then calc_temp_f, which
// it also returns as the whole number it is.
Whole apply_heat_path(EnclosureCase& c);

// The measured path: heat_watts from measured_f, and calc_temp_f 0 so that
// the cooling decision goes by the measurement alone.
void apply_measured_path(EnclosureCase& c);

// Decisions of the flow, exact comparisons of stored values.
inline bool dimension_accepted(Single v) { return v > Single{}; }  // above 0
bool cooling_needed(const EnclosureCase& c);                       // calculated or measured above desired

}  // namespace sizing
