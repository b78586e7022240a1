// The blanking helpers that several steps share.
#include <string>

#include "selection/steps.hpp"

namespace selection {

using sizing::EnclosureCase;

namespace {
// Both ends are included, so 13 to 23 blanks eleven rows. Writing 79 blanks from column 1 leaves
// column 80 as it was.
void blank_rows(console::Console& con, int first, int last) {
    for (int r = first; r <= last; ++r) {
        con.move_cursor(r, 1);
        con.write_spaces(79);
    }
}
}  // namespace

void clear_work_rows(console::Console& con) { blank_rows(con, 13, 23); }

void clear_lower_rows(console::Console& con) { blank_rows(con, 19, 24); }

void clear_cover_codes(EnclosureCase& c) { c.cover_codes = {}; }

}  // namespace selection
