// The console operations the selection program calls. One Console drives the
// one Screen and shows every change through its Terminal before returning.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/run_ended.hpp"
#include "keys/key_queue.hpp"
#include "keys/terminal_port.hpp"
#include "numeric/fault.hpp"
#include "numeric/single.hpp"
#include "numeric/value.hpp"
#include "screen/screen.hpp"

namespace console {

using keys::KeyQueue;
using keys::Terminal;
using numeric::Fault;
using numeric::FaultPlace;
using numeric::Single;
using numeric::Whole;
using screen::Screen;

enum class LineEnd : bool { no, yes };
inline constexpr LineEnd line_end = LineEnd::yes;
inline constexpr LineEnd no_line_end = LineEnd::no;

enum class QuestionMark : bool { no, yes };
enum class FieldKind : std::uint8_t { text, number };

struct EntryValue {
    std::string text;  // field kind text
    Single number;     // field kind number
};

class Console {
public:
    explicit Console(Terminal& t);

    // Runs a program on the console: the one route of every fault. A Fault
    // thrown anywhere in it, by the numeric rules or by a console operation's
    // own check, ends the run here through run_time_stop; a program that
    // returns ends it normally. Leaves only by throwing RunEnded.
    template <class Program>
    [[noreturn]] void run(Program&& program) {
        try {
            program();
        } catch (const Fault& f) {
            run_time_stop(f.message, f.place);
        }
        normal_end();
    }

    const Screen& screen() const { return screen_; }

    // Text screen and keys.
    void clear_screen();
    void move_cursor(int row, int col);
    void set_colour(int fg, int bg);
    void write_text(std::string_view text, LineEnd end);
    void write_spaces(int count);
    std::string read_key();
    void wait_any_key();

    // Number text.
    void write_number(Single v);
    void write_number(std::int16_t v);
    void write_number(Whole w) { write_number(w.value); }

    // Prompted entry (console_prompted_entry.cpp, with the line editor).
    EntryValue prompted_entry(std::string_view prompt, QuestionMark q, FieldKind kind);
    std::string prompted_entry_text(std::string_view prompt, QuestionMark q) {
        return prompted_entry(prompt, q, FieldKind::text).text;
    }
    Single prompted_entry_number(std::string_view prompt, QuestionMark q) {
        return prompted_entry(prompt, q, FieldKind::number).number;
    }

    // Ends of the run (console_run_end.cpp). None returns: each throws RunEnded.
    [[noreturn]] void run_time_stop(std::string_view message, FaultPlace place);
    [[noreturn]] void normal_end();

private:
    // The other two ends, which only the console's own key reads reach: a
    // break typed into an entry, and the end of the keyboard stream (the run
    // ends cleanly, without a wait).
    [[noreturn]] void break_end();
    [[noreturn]] void input_ended();

    // Shows the model now.
    void show() { term_.present(screen_); }
    [[noreturn]] static void illegal_function_call(FaultPlace place);
    void end_of_run_wait();
    [[noreturn]] void finish();

    Terminal& term_;
    Screen screen_;
    KeyQueue keys_;
};

}  // namespace console
