// The one display form of numbers: a sign character (blank or "-"), then at
// most seven significant digits in fixed form, or in exponent form when fixed
// form would need more than seven digits before or after the point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "numeric/single.hpp"

namespace numeric {

// Digits come from the exact value: sixteen significant digits rounded half
// up, then seven rounded on the eighth digit alone. Texts are 2 to 13 long.
// A value that is not finite (never shown; the numeric rules stop the run
// first) gives the sign character and "INF", or " NAN".
std::string number_text(Single v);

// Same text as the Single of the same value: the sign character and the
// plain decimal digits.
std::string number_text(std::int16_t v);

// The same texts written at out, which has room for number_text_max bytes;
// each returns the end of what it wrote. For callers that keep many figures
// and want no string for each.
inline constexpr std::size_t number_text_max = 13;
char* put_number_text(Single v, char* out);
char* put_number_text(std::int16_t v, char* out);

// The first step of number_text, apart so that its rounding can be checked on
// its own: for a finite nonzero v, |v| = 0.d1...d16 * 10^point with d1 not 0,
// the digits of the exact value rounded half up on the seventeenth. digits is
// d1...d16 as one whole number (trailing zeros kept). Zero gives {0, 1}.
struct SixteenDigits {
    std::uint64_t digits;
    int point;
};
SixteenDigits sixteen_digits(Single v);

}  // namespace numeric
