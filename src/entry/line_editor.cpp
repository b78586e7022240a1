#include "entry/line_editor.hpp"

#include <algorithm>
#include <utility>

namespace entry {

using keys::Key;
using keys::KeyQueue;
using keys::Wait;
using screen::CursorStyle;
using screen::Screen;

LineEditor::LineEditor(Screen& screen, KeyQueue& keys, Bell bell)
    : screen_(screen), keys_(keys), bell_(std::move(bell)) {
    st_.start_row = screen_.cursor_row();
    st_.start_col = screen_.cursor_col();
    show_mode();
}

// The cell that byte i of the line occupies (or would, once written).
LineEditor::Place LineEditor::cell_of(std::size_t i) const {
    int offset = st_.start_col - 1 + static_cast<int>(i);
    return {st_.start_row + offset / Screen::cols, offset % Screen::cols + 1};
}

// Where put_char leaves the cursor after bytes 0..i-1: column 81 when byte
// i-1 went into column 80.
LineEditor::Place LineEditor::behind(std::size_t i) const {
    if (i == 0) return {st_.start_row, st_.start_col};
    Place c = cell_of(i - 1);
    return {c.row, c.col + 1};
}

// Direct placement: no tests, never fails. Out-of-screen places (an entry
// begun on row 25 that wraps) are held on the screen's edge.
void LineEditor::place(Place p) {
    screen_.place_cursor(std::clamp(p.row, 1, Screen::rows), std::clamp(p.col, 1, Screen::cols + 1));
}

void LineEditor::put(std::uint8_t c) {
    Screen& s = screen_;
    // Behind a full row 24 the next character scrolls the text area, and the
    // line's first rows with it.
    if (s.cursor_col() > Screen::cols && s.cursor_row() == Screen::text_rows) --st_.start_row;
    s.put_char(c);
}

// Writes the line again from byte `from` to its end, blanks the cells it no
// longer uses, and puts the cursor back on its place in the line.
void LineEditor::refresh(std::size_t from) {
    Screen& s = screen_;
    place(behind(from));
    for (std::size_t i = from; i < st_.line.size(); ++i) {
        put(static_cast<std::uint8_t>(st_.line[i]));
        if (i == 0) {
            // Now it is known where the line really starts.
            st_.start_row = s.cursor_row();
            st_.start_col = s.cursor_col() - 1;
        }
    }
    for (std::size_t i = std::max(from, st_.line.size()); i < st_.shown; ++i) put(' ');
    st_.shown = st_.line.size();
    settle_cursor();
}

void LineEditor::settle_cursor() {
    Screen& s = screen_;
    const std::size_t cur = st_.cursor;
    if (cur > 0 && cell_of(cur).col == 1) {
        // The cursor would stand behind a full row: the cell under it is
        // written at once (a blank at the end of the line, shown only), on
        // the next row, and the cursor steps back onto it.
        place(behind(cur));
        put(cur < st_.line.size() ? static_cast<std::uint8_t>(st_.line[cur]) : ' ');
        place({s.cursor_row(), s.cursor_col() - 1});
        return;
    }
    place(cur == 0 ? behind(0) : cell_of(cur));
}

void LineEditor::show_mode() {
    screen_.set_cursor_style(st_.insert ? CursorStyle::half_block : CursorStyle::underline);
}

LineEditor::Outcome LineEditor::step() {
    const Key k = keys_.next_key(Wait::yes);
    if (k.kind == Key::Kind::end_of_input) return Outcome::input_ended;
    const EditBinding b = edit_binding(k);
    if (b.insert == InsertEffect::ends) st_.insert = false;
    const Outcome o = act(b.action, k);
    if (o == Outcome::edited) show_mode();
    return o;
}

LineEditor::Outcome LineEditor::run(const std::function<void()>& on_change) {
    for (;;) {
        const Outcome o = step();
        if (is_end(o)) return o;
        if (o == Outcome::edited) on_change();
    }
}

// Characters already waiting behind the first go in with it, at once; the
// first other key ends the group and acts after it.
void LineEditor::take_group(Key first) {
    std::string group(1, static_cast<char>(first.code));
    while (group.size() < key_group_max) {
        const Key next = keys_.next_key(Wait::no);
        if (next.kind == Key::Kind::none) break;
        if (edit_binding(next).action != EditAction::character) {
            keys_.unread(next);
            break;
        }
        group += static_cast<char>(next.code);
    }
    put_group(group);
}

bool LineEditor::fits(std::size_t new_size) {
    if (new_size <= entry_max) return true;
    bell_();
    return false;
}

// Characters (or the blanks of Tab) at the cursor, inserted or overwriting by
// the mode; refused whole when the line would pass its limit.
void LineEditor::put_group(const std::string& group) {
    const std::size_t cur = st_.cursor, len = st_.line.size(), n = group.size();
    if (!fits(st_.insert ? len + n : std::max(len, cur + n))) return;
    if (st_.insert) st_.line.insert(cur, group);
    else st_.line.replace(cur, std::min(n, len - cur), group);
    st_.cursor = cur + n;
    refresh(cur);
}

// What key k, bound to a, does once its insert effect is done.
LineEditor::Outcome LineEditor::act(EditAction a, Key k) {
    std::string& line = st_.line;
    std::size_t& cur = st_.cursor;
    switch (a) {
        case EditAction::unbound: return Outcome::unchanged;
        case EditAction::bell: bell_(); return Outcome::unchanged;
        case EditAction::character: take_group(k); break;
        case EditAction::accept: accept(); return Outcome::accepted;
        case EditAction::break_key: break_entry(); return Outcome::break_key;
        case EditAction::left: move_to(cur > 0 ? cur - 1 : 0); break;
        case EditAction::right: right(); break;
        case EditAction::home: move_to(0); break;
        case EditAction::end: move_to(line.size()); break;
        case EditAction::word_left: move_to(word_left()); break;
        case EditAction::word_right: move_to(word_right()); break;
        case EditAction::erase_to_end:
            line.resize(cur);
            refresh(cur);
            break;
        case EditAction::erase_line:
            line.clear();
            cur = 0;
            refresh(0);
            break;
        case EditAction::only_ends_insert:  // the insert effect was all
            break;
        case EditAction::backspace:
            if (line.empty()) break;
            if (cur > 0) --cur;  // at the start it takes the byte under the cursor
            line.erase(cur, 1);
            refresh(cur);
            break;
        case EditAction::del:
            if (cur == line.size()) break;
            line.erase(cur, 1);
            refresh(cur);
            break;
        case EditAction::tab: put_group(std::string(8 - cur % 8, ' ')); break;
        case EditAction::toggle_insert: st_.insert = !st_.insert; break;
        case EditAction::toggle_labels: screen_.set_key_labels(!screen_.key_labels()); break;
    }
    return Outcome::edited;
}

// The cursor moves within the line.
void LineEditor::move_to(std::size_t i) {
    st_.cursor = i;
    settle_cursor();
}

// Right at the end of the line lengthens it by a blank.
void LineEditor::right() {
    if (st_.cursor < st_.line.size()) return move_to(st_.cursor + 1);
    if (!fits(st_.line.size() + 1)) return;
    st_.line += ' ';
    ++st_.cursor;
    refresh(st_.cursor - 1);
}

// The start of the word before the cursor, and of the word after the one
// under it; words are runs of word characters.
std::size_t LineEditor::word_left() const {
    std::size_t i = st_.cursor;
    while (i > 0 && !is_word_char(byte(i - 1))) --i;
    while (i > 0 && is_word_char(byte(i - 1))) --i;
    return i;
}

std::size_t LineEditor::word_right() const {
    std::size_t i = st_.cursor;
    while (i < st_.line.size() && is_word_char(byte(i))) ++i;
    while (i < st_.line.size() && !is_word_char(byte(i))) ++i;
    return i;
}

// Enter: the cursor goes to the end of the line and comes back, which shows
// something only where the line ends in column 80 (the blank under the
// cursor on the next row); the line end is taken from where it stood.
void LineEditor::accept() {
    if (const std::size_t at = st_.cursor; at != st_.line.size()) {
        st_.cursor = st_.line.size();
        settle_cursor();
        st_.cursor = at;
        settle_cursor();
    }
    screen_.set_cursor_style(CursorStyle::hidden);
    screen_.new_line();
}

void LineEditor::break_entry() {
    st_.cursor = st_.line.size();  // as End
    settle_cursor();
}

}  // namespace entry
