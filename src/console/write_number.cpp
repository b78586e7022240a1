#include <string>

#include "console/console.hpp"
#include "console/number_text.hpp"

namespace console {

namespace {
// The fit rule for the number text and its trailing blank, then the characters.
void write_number_text(Console& con, std::string t) {
    t += ' ';
    Screen& s = con.screen();
    int left = Screen::cols - (s.cursor_col() - 1);
    if (static_cast<int>(t.size()) > left && s.cursor_col() != 1) s.new_line();
    for (char c : t) s.put_char(static_cast<std::uint8_t>(c));
    con.show();
}
}  // namespace

void Console::write_number(Single v) { write_number_text(*this, number_text(v)); }
void Console::write_number(std::int16_t v) { write_number_text(*this, number_text(v)); }

}  // namespace console
