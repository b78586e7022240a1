#include <string>

#include "console/console.hpp"
#include "numeric/number_text.hpp"

namespace console {

using numeric::number_text;
using numeric::Single;

// The number text and its trailing blank go under the fit rule as one text.
void Console::write_number(Single v) { write_text(number_text(v) + ' ', no_line_end); }
void Console::write_number(std::int16_t v) { write_text(number_text(v) + ' ', no_line_end); }

}  // namespace console
