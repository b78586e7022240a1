// The line editor of prompted entry: one line of at most 255 bytes, edited in
// place on the screen from where the entry starts. All of its state is one
// EditState; every change reaches the screen through one refresh.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "console/keys.hpp"

namespace console {

class Console;

inline constexpr std::size_t entry_max = 255;      // bytes in a line
inline constexpr std::size_t key_group_max = 16;   // typed-ahead characters put in at once

enum class EditAction : std::uint8_t {
    ignore,     // no meaning at all
    bell,       // a key that may not be used here
    character,  // goes into the line
    accept,
    left,
    right,
    home,
    end,
    word_left,
    word_right,
    erase_to_end,
    erase_line,
    nothing,  // a key of the first group that does nothing else
    brk,
    backspace,
    del,
    tab,
    toggle_insert,
    toggle_labels,
};

// First-group keys switch insert mode off before they act; second-group keys
// and every other key leave the mode alone.
enum class EditGroup : std::uint8_t { none, first, second };

struct EditBinding {
    EditAction action = EditAction::ignore;
    EditGroup group = EditGroup::none;
};

// What a key does in an entry (editor_keys.cpp).
EditBinding edit_binding(Key k);

// Letters and digits; every other byte is a non-word character.
constexpr bool is_word_char(std::uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

struct EditState {
    std::string line;
    std::size_t cursor = 0;  // 0..line.size()
    bool insert = false;
    // Screen cell of the line's first byte. Column 81 while the entry starts
    // behind a full row and nothing has been written yet; the first byte
    // written then lands on column 1 of the next row. The row moves up when
    // the echo scrolls the text area.
    int start_row = 1;
    int start_col = 1;
    // Bytes of the line the screen shows (cells beyond the line are blanked
    // up to here).
    std::size_t shown = 0;
};

class LineEditor {
public:
    // Opens an empty entry at the cursor, in overwrite mode.
    explicit LineEditor(Console& con);

    enum class Outcome { editing, accepted };

    // Waits for a key and acts on it; a character key takes the characters
    // already waiting behind it along, up to key_group_max. After accepted
    // the cursor stands hidden at column 1 of the row below. The break keys
    // and the end of input end the run and do not return.
    Outcome step();
    // Steps until the line is accepted and returns it.
    std::string run();

    const EditState& state() const { return st_; }

private:
    struct Place {
        int row, col;
    };
    Place cell_of(std::size_t i) const;
    Place behind(std::size_t i) const;
    void place(Place p);
    void put(std::uint8_t c);
    void refresh(std::size_t from);
    void settle_cursor();
    void show_mode();

    void put_group(const std::string& group);
    bool fits(std::size_t new_size);
    void act(EditAction a);
    void accept();
    [[noreturn]] void break_entry();

    Console& con_;
    EditState st_;
};

}  // namespace console
