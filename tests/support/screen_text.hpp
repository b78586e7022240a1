// A row of the screen model as text, one byte per cell, for comparing with
// what a test expects to see.
#pragma once

#include <string>

#include "screen/screen.hpp"

namespace test_support {

// The character codes of len cells of a row from col on, cut at column 80.
inline std::string row_text(const screen::Screen& s, int row, int col = 1, int len = screen::Screen::cols) {
    std::string t;
    for (int c = col; c < col + len && c <= screen::Screen::cols; ++c) t += static_cast<char>(s.cell(row, c).ch);
    return t;
}

}  // namespace test_support
