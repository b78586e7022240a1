#include "screen/screen.hpp"

namespace screen {

Screen::Screen() {
    for (auto& row : cells_) row.fill(Cell{' ', attr_});
}

void Screen::set_colour_pair(int fg, int bg) {
    fg_ = fg;
    attr_ = make_attribute(fg, bg);
}

void Screen::put_char(std::uint8_t c) {
    if (col_ > cols) new_line();
    cells_[row_ - 1][col_ - 1] = Cell{c, attr_};
    ++col_;  // after column 80 the row is full (81) until the next character or line end
}

void Screen::new_line() {
    col_ = 1;
    if (row_ < text_rows) {
        ++row_;
    } else {
        scroll_text_area();
        row_ = text_rows;
    }
}

void Screen::scroll_text_area() {
    for (int r = 1; r < text_rows; ++r) cells_[r - 1] = cells_[r];
    blank_row(text_rows);
}

void Screen::blank_row(int row) { cells_[row - 1].fill(Cell{' ', attr_}); }

void Screen::clear() {
    for (int r = 1; r <= text_rows; ++r) blank_row(r);
    if (key_labels_) draw_key_labels();
    else blank_row(rows);
    row_ = 1;
    col_ = 1;
}

void Screen::set_key_labels(bool on) {
    key_labels_ = on;
    if (on) draw_key_labels();
    else blank_row(rows);
}

// Keys 1..9: digit and six label characters; key 10: two digits and five;
// each followed by a blank. No key has a label, so the fields stay blank.
void Screen::draw_key_labels() {
    auto& row = cells_[rows - 1];
    row.fill(Cell{' ', attr_});
    for (int k = 1; k <= 10; ++k) {
        int at = (k - 1) * 8;
        if (k < 10) {
            row[at] = Cell{static_cast<std::uint8_t>('0' + k), attr_};
        } else {
            row[at] = Cell{'1', attr_};
            row[at + 1] = Cell{'0', attr_};
        }
    }
}

void Screen::plain_put(std::uint8_t c) {
    if (col_ > cols) plain_line_end();
    cells_[row_ - 1][col_ - 1].ch = c;
    ++col_;
}

void Screen::plain_line_end() {
    col_ = 1;
    if (row_ < rows) {
        ++row_;
    } else {
        for (int r = 1; r < rows; ++r) cells_[r - 1] = cells_[r];
        blank_row(rows);
    }
}

}  // namespace screen
