// The 25x80 cell model. It knows nothing of terminals: a backend renders it.
#pragma once

#include <array>
#include <cstdint>

namespace screen {

enum class CursorStyle : std::uint8_t { hidden, underline, half_block };

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;
    friend bool operator==(Cell, Cell) = default;
};

// PC text attribute: bits 0-3 foreground mod 16, bits 4-6 background mod 8,
// bit 7 blink (foreground 16..31).
constexpr std::uint8_t make_attribute(int fg, int bg) {
    return static_cast<std::uint8_t>((fg & 0x0F) | ((bg & 0x07) << 4) | (fg >= 16 ? 0x80 : 0));
}
constexpr int foreground_of(std::uint8_t attr) { return attr & 0x0F; }
constexpr int background_of(std::uint8_t attr) { return (attr >> 4) & 0x07; }
constexpr bool blinks(std::uint8_t attr) { return (attr & 0x80) != 0; }

class Screen {
public:
    static constexpr int rows = 25;
    static constexpr int cols = 80;
    static constexpr int text_rows = 24;  // rows 1..24 scroll, row 25 never

    Screen();

    // Cells, 1-based.
    Cell cell(int row, int col) const { return cells_[row - 1][col - 1]; }
    void set_cell(int row, int col, Cell c) { cells_[row - 1][col - 1] = c; }

    int cursor_row() const { return row_; }
    int cursor_col() const { return col_; }  // 81 = the row is full
    // Direct placement, without the tests of move_cursor (the line editor).
    void place_cursor(int row, int col) {
        row_ = row;
        col_ = col;
    }

    int foreground() const { return fg_; }
    void set_colour_pair(int fg, int bg);

    CursorStyle cursor_style() const { return style_; }
    void set_cursor_style(CursorStyle s) { style_ = s; }

    bool key_labels() const { return key_labels_; }
    void set_key_labels(bool on);

    // The lower operations of the model.
    void put_char(std::uint8_t c);
    void new_line();
    void clear();
    void blank_row(int row);  // 80 blanks in the current attribute
    void scroll_text_area();  // rows 2..24 up, row 24 blanked

    // Plain console output channel: characters keep the cells' colours;
    // a line feed on row 25 scrolls all 25 rows.
    void plain_put(std::uint8_t c);
    void plain_line_end();

private:
    void draw_key_labels();

    std::array<std::array<Cell, cols>, rows> cells_{};
    int row_ = 1;
    int col_ = 1;
    int fg_ = 7;
    std::uint8_t attr_ = 0x07;
    CursorStyle style_ = CursorStyle::hidden;
    bool key_labels_ = false;
};

}  // namespace screen
