// The line editor of prompted entry: one line of at most entry_max bytes,
// edited in place on the screen model from where the entry starts. All of
// its state is one EditState; every change reaches the model through one
// refresh. It knows only the screen, the typed-ahead keys and a bell:
// showing the model and ending the run are its caller's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "entry/editor_keys.hpp"
#include "keys/key.hpp"
#include "keys/key_queue.hpp"
#include "numeric/number_reading.hpp"
#include "screen/screen.hpp"

namespace entry {

using keys::Key;
using keys::KeyQueue;
using numeric::entry_max;  // bytes in a line
using screen::Screen;

inline constexpr std::size_t key_group_max = 16;  // typed-ahead characters put in at once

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

// Sounds the terminal's bell.
using Bell = std::function<void()>;

class LineEditor {
public:
    // Opens an empty entry at the screen's cursor, in overwrite mode.
    LineEditor(Screen& screen, KeyQueue& keys, Bell bell);

    enum class Outcome : std::uint8_t {
        edited,       // the key changed the model: it is to be shown
        unchanged,    // a key without effect, or one that only rang the bell
        accepted,     // Enter: the cursor stands hidden at column 1 of the row below
        break_key,    // a break key: the cursor stands behind the line
        input_ended,  // the keyboard stream has ended
    };
    static constexpr bool is_end(Outcome o) { return o >= Outcome::accepted; }

    // Waits for a key and acts on it; a character key takes the characters
    // already waiting behind it along, up to key_group_max.
    Outcome step();
    // Steps until the entry ends, calling on_change() after every step that
    // changed the model, and gives the way it ended.
    Outcome run(const std::function<void()>& on_change);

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
    void take_group(Key first);
    Outcome act(EditAction a, Key k);
    void move_to(std::size_t i);
    void right();
    std::size_t word_left() const;
    std::size_t word_right() const;
    std::uint8_t byte(std::size_t i) const { return static_cast<std::uint8_t>(st_.line[i]); }
    void accept();
    void break_entry();

    Screen& screen_;
    KeyQueue& keys_;
    Bell bell_;
    EditState st_;
};

}  // namespace entry
