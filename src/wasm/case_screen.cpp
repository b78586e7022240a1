#include "wasm/case_screen.hpp"

#include <deque>

#include "batch/case_sizing.hpp"
#include "batch/jsonl_writer.hpp"
#include "batch/si_entry.hpp"
#include "console/console.hpp"
#include "console/run_ended.hpp"
#include "keys/terminal_port.hpp"
#include "selection/dialogue.hpp"
#include "sizing/case_run.hpp"

namespace wasm {

namespace {

using batch::In;
using keys::Key;

// Keys from a text; where they run out it keeps the screen the dialogue
// waits on and ends the input. The console shows its one screen after every
// change to its cells, hundreds of times in a dialogue: the screen is read
// where the dialogue waits, not copied at each showing.
class ScriptedTerminal : public keys::Terminal {
public:
    explicit ScriptedTerminal(const std::string& keys) {
        for (char c : keys) keys_.push_back(Key::ch(static_cast<std::uint8_t>(c)));
    }
    void present(const screen::Screen& s) override { last_ = &s; }
    Key next_key(keys::Wait wait) override {
        if (keys_.empty()) {
            if (wait == keys::Wait::yes && !waited_) {
                waited_ = true;
                if (last_) shown = *last_;
            }
            return wait == keys::Wait::yes ? Key{Key::Kind::end_of_input, 0} : Key{};
        }
        const Key k = keys_.front();
        keys_.pop_front();
        return k;
    }
    void discard_keys() override { keys_.clear(); }
    void bell() override {}
    bool interactive() const override { return false; }
    void pause_briefly() override {}

    screen::Screen shown;

private:
    std::deque<Key> keys_;
    const screen::Screen* last_ = nullptr;
    bool waited_ = false;
};

}  // namespace

std::optional<std::string> dialogue_keys(const batch::CsvRecord& r, const batch::HeaderMap& map,
                                         const batch::CaseAnswers& answers, const sizing::CaseOutcome& o) {
    if (batch::has_error(o)) return std::nullopt;
    bool typeable = true;
    // A field as a person types it, in the screens' units.
    const auto field = [&](In c) -> std::string {
        const auto at = map[c];
        std::string t = at && *at < r.count ? std::string(r.field(*at)) : std::string();
        if (map.si[static_cast<std::size_t>(c)]) {
            const std::optional<std::string> typed =
                batch::si_entry_text(batch::input_columns[static_cast<std::size_t>(c)].si, batch::trimmed(t));
            if (!typed) typeable = false;
            t = typed.value_or("");
        }
        for (char ch : t)
            if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) typeable = false;
        return t;
    };

    // The notice and title screens, each until a key.
    std::string keys = "  ";
    const auto line = [&](std::string_view t) { (keys += t) += '\r'; };
    // The core's case machine, as a person answers it, says what is asked
    // next; each question gets the row's answer, typed as its field holds it.
    sizing::CaseRun run{sizing::Attendance::person};
    batch::RowAnswers row{answers};
    for (;;) {
        const sizing::Next n = run.next();
        if (n.kind == sizing::Next::Kind::done) break;
        if (n.kind == sizing::Next::Kind::stage) {
            if (run.compute() != sizing::Status::ok) return std::nullopt;
            continue;
        }
        const sizing::Question q = n.question;
        const sizing::QuestionRule& rule = sizing::rule_of(q);
        sizing::Answer a = row(q);
        if (rule.unattended_letter) {
            // Asked of a person alone: the letter a row stands for.
            a = sizing::Answer::of_text(std::string_view(&rule.unattended_letter, 1));
            line(a.text);
        } else if (q == sizing::Question::heater) {
            // Reached from the menu, and only when the row asks for it; a
            // heater sized at a minimum ambient of its own is none the
            // screens could show beside this case's answers.
            if (a.text.empty() || answers.min_ambient_given) break;
            line(selection::heater_choice_letter());
            line(field(*batch::answer_column(q)));
        } else if (rule.kind == sizing::QuestionRule::Kind::number || q == sizing::Question::nema) {
            line(field(*batch::answer_column(q)));
        } else {
            line(a.text);
        }
        if (run.answer(a) != sizing::Status::ok) return std::nullopt;
    }
    if (!typeable) return std::nullopt;
    return keys;
}

std::string case_screen_json(const std::string& keys) {
    ScriptedTerminal term(keys);
    console::Console con(term);
    try {
        con.run([&] { selection::run_dialogue(con); });
    } catch (const console::RunEnded&) {}
    static constexpr char hex[] = "0123456789abcdef";
    constexpr std::size_t cols = screen::Screen::cols;
    std::string text = "{\"text\":[", attr = "\"attr\":[";
    text.reserve(screen::Screen::rows * (cols + 3) + 16);
    attr.reserve(screen::Screen::rows * (2 * cols + 3) + 16);
    std::string t(cols, ' ');
    for (int row = 1; row <= screen::Screen::rows; ++row) {
        if (row > 1) {
            text += ',';
            attr += ',';
        }
        attr += '"';
        for (std::size_t col = 0; col < cols; ++col) {
            const screen::Cell c = term.shown.cell(row, static_cast<int>(col) + 1);
            t[col] = c.ch < 0x80 && c.ch >= 0x20 ? static_cast<char>(c.ch) : (c.ch == 0 ? ' ' : '?');
            attr += hex[c.attr >> 4];
            attr += hex[c.attr & 15];
        }
        attr += '"';
        batch::append_json_string(t, text);
    }
    return text + "]," + attr + "]}";
}

}  // namespace wasm
