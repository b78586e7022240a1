// Prompted entry: the prompt, one edited line, and the field read from it.
// A line that does not read as the field is answered on the screen and the
// whole call starts again, so the caller only ever sees a valid value.
#include <string>

#include "console/console.hpp"
#include "entry/line_editor.hpp"
#include "numeric/number_reading.hpp"

namespace console {

using entry::LineEditor;
using numeric::NumberField;
using numeric::read_number_field;
using numeric::read_text_field;
using numeric::redo_message;
using numeric::Refusal;
using numeric::refusal_message;
using numeric::TextField;
using screen::Screen;

namespace {
void put_text(Screen& s, std::string_view t) {
    for (char c : t) s.put_char(static_cast<std::uint8_t>(c));
}
}  // namespace

EntryValue Console::prompted_entry(std::string_view prompt, QuestionMark q, FieldKind kind) {
    for (;;) {
        // No fit rule: a long prompt wraps where the row ends.
        put_text(screen_, prompt);
        if (q == QuestionMark::yes) put_text(screen_, "? ");

        LineEditor editor(screen_, keys_, [this] { term_.bell(); });
        show();
        switch (editor.run([this] { show(); })) {
            case LineEditor::Outcome::break_key: break_end();
            case LineEditor::Outcome::input_ended: input_ended();
            case LineEditor::Outcome::accepted:
            case LineEditor::Outcome::edited:  // run gives only the ends
            case LineEditor::Outcome::unchanged: show();
        }
        const std::string& line = editor.state().line;

        EntryValue v;
        Refusal r = Refusal::none;
        if (kind == FieldKind::text) {
            TextField f = read_text_field(line);
            r = f.refusal;
            v.text = std::move(f.text);
        } else {
            NumberField f = read_number_field(line);
            r = f.refusal;
            v.number = f.value;
        }
        if (r == Refusal::none) return v;

        // The row below the entry stays as it was; the messages start below it.
        screen_.new_line();
        if (std::string_view msg = refusal_message(r); !msg.empty()) {
            put_text(screen_, msg);
            screen_.new_line();
        }
        put_text(screen_, redo_message);
        screen_.new_line();
    }
}

}  // namespace console
