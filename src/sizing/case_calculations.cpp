/*
 * Works out the areas, heat load and temperature of one enclosure case. Formulas run in Value and
 * are narrowed once, at the end, by to_whole or store. The results build on each other: the open
 * area needs the total and the covered areas, and the temperature needs an open area already
 * raised above zero, because it divides by it.
 */
#include "sizing/case_calculations.hpp"

#include "numeric/literal.hpp"
#include "sizing/answers.hpp"
#include "sizing/case_fault_places.hpp"

namespace sizing {

using numeric::Value;
using namespace numeric::literals;
namespace places = case_fault_places;

// Opposite faces are equal, so three products stand for six faces and 2 / 144 becomes 1 / 72. For
// 36 x 24 x 12 inches: 864 + 432 + 288 = 1584, and 1584 / 72 = 22.
Whole total_area(Single height_in, Single width_in, Single depth_in) {
    return numeric::calculate(places::total_area, [&] {
        return numeric::to_whole(
            (Value(height_in) * width_in + Value(height_in) * depth_in + Value(width_in) * depth_in) / 72_s);
    });
}

const FaceRule* face_for_code(std::string_view code) {
    if (code.size() != 1) return nullptr;
    for (const FaceRule& f : face_table)
        if (capital(code[0]) == f.letter) return &f;
    return nullptr;
}

char face_letter(std::string_view code) {
    const FaceRule* f = face_for_code(code);
    return f ? f->letter : '\0';
}

Single face_area(Single first, Single second) {
    return numeric::calculate(places::face_area, [&] { return numeric::store(Value(first) * second / 144_s); });
}

// A code of 0 becomes an empty view, which matches no face and is passed over. Faces not named
// keep their old area, so clear_covered_areas has to come first.
void apply_cover_codes(EnclosureCase& c) {
    for (const char code : c.cover_codes)
        if (const FaceRule* f = face_for_code(std::string_view(&code, code != 0)))
            c.*(f->cover) = face_area(c.*(f->first), c.*(f->second));
}

void clear_covered_areas(EnclosureCase& c) {
    for (const FaceRule& f : face_table) c.*(f.cover) = 0_s;
}

// With the total of 22 from 36 x 24 x 12 inches, covering top (2) and rear (6) leaves 14.
Whole open_area(const EnclosureCase& c) {
    return numeric::calculate(places::open_area, [&] {
        return numeric::to_whole(Value(c.total_area) - c.cover_top - c.cover_side - c.cover_rear - c.cover_front -
                                 c.cover_bottom - c.cover_opposite);
    });
}

Single usable_open_area(Single shown) { return shown <= 0_s ? 1_s : shown; }

Single heat_btuh(Single heat_watts) {
    return numeric::calculate(places::heat_btuh, [&] { return numeric::store(Value(heat_watts) * 3.414_s); });
}

// For 341.4 BTU/h, 14 square feet and 90 degrees ambient: 341.4 / 11.9 is about 28.7, giving about
// 118.7.
Value calc_temp_value(Single heat_btuh, Single open_area, Single ambient_f) {
    return Value(heat_btuh) / (Value(0.85_s) * open_area) + ambient_f;
}

Whole calc_temp_f(Single heat_btuh, Single open_area, Single ambient_f) {
    return numeric::calculate(places::calc_temp,
                              [&] { return numeric::to_whole(calc_temp_value(heat_btuh, open_area, ambient_f)); });
}

Whole measured_heat_watts(Single measured_f, Single ambient_f, Single open_area) {
    return numeric::calculate(places::measured_heat, [&] {
        if (!(Value(measured_f) - ambient_f > 0_s)) return Whole{0};
        return numeric::to_whole((Value(measured_f) - ambient_f) * open_area / 3.414_s);
    });
}

Whole apply_heat_path(EnclosureCase& c) {
    c.heat_btuh = heat_btuh(c.heat_watts);
    const Whole t = calc_temp_f(c.heat_btuh, c.open_area, c.ambient_f);
    c.calc_temp_f = t;
    return t;
}

void apply_measured_path(EnclosureCase& c) {
    c.heat_watts = measured_heat_watts(c.measured_f, c.ambient_f, c.open_area);
    c.calc_temp_f = Whole{0};
}

// An equal temperature needs no cooling: 95 against a desired 95 gives false.
bool cooling_needed(const EnclosureCase& c) { return c.calc_temp_f > c.desired_f || c.measured_f > c.desired_f; }

}  // namespace sizing
