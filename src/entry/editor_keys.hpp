// What each key does in an entry: the editing actions, and the table that
// binds keys to them.
#pragma once

#include <cstdint>

#include "keys/key.hpp"

namespace entry {

using keys::Key;

enum class EditAction : std::uint8_t {
    unbound,    // no meaning at all: nothing changes, nothing is shown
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
    only_ends_insert,  // does nothing but switch insert mode off
    break_key,
    backspace,
    del,
    tab,
    toggle_insert,
    toggle_labels,
};

// Whether a key switches insert mode off before it acts.
enum class InsertEffect : std::uint8_t { keeps, ends };

struct EditBinding {
    EditAction action = EditAction::unbound;
    InsertEffect insert = InsertEffect::keeps;
};

// What a key does in an entry.
EditBinding edit_binding(Key k);

}  // namespace entry
