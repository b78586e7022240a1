// Frame cost of the renderer: bytes sent (counter "bytes") and time for a
// full redraw of a busy screen, for a one-cell change, for an unchanged
// model, and for a typed character with the cursor shown behind it.
#include <benchmark/benchmark.h>

#include <string>

#include "screen/screen.hpp"
#include "terminal/renderer.hpp"

namespace {

using screen::Cell;
using screen::Screen;
using terminal::Renderer;

// Every cell in use, with attributes changing often, as the worst case.
Screen busy_screen() {
    Screen s;
    for (int row = 1; row <= Screen::rows; ++row)
        for (int col = 1; col <= Screen::cols; ++col)
            s.set_cell(row, col,
                       Cell{static_cast<std::uint8_t>((row * 80 + col) % 256),
                            static_cast<std::uint8_t>(row % 3 == 0 ? (col / 8) * 17 : 0x0F)});
    return s;
}

// The dialogue's usual screen: text in a few colours on black.
Screen dialogue_screen() {
    Screen s;
    s.set_colour_pair(15, 0);
    for (int row = 2; row <= 22; row += 2) {
        s.place_cursor(row, 1);
        s.set_colour_pair(row % 4 == 0 ? 14 : 15, 0);
        for (char c : std::string_view("ENCLOSURE HEIGHT [in.] =  72  WIDTH [in.] =  36  DEPTH =  24"))
            s.put_char(static_cast<std::uint8_t>(c));
    }
    return s;
}

void full_redraw(benchmark::State& state, Screen s) {
    Renderer r;
    std::string out;
    for (auto _ : state) {
        r.invalidate();
        out.clear();
        r.render(s, {}, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}

void BM_FullRedrawBusy(benchmark::State& state) { full_redraw(state, busy_screen()); }
void BM_FullRedrawDialogue(benchmark::State& state) { full_redraw(state, dialogue_screen()); }

void BM_OneCellChange(benchmark::State& state) {
    Screen s = busy_screen();
    Renderer r;
    std::string out;
    r.render(s, {}, out);
    std::uint8_t c = 'A';
    std::size_t bytes = 0;
    for (auto _ : state) {
        c = c == 'A' ? 'B' : 'A';
        s.set_cell(13, 40, Cell{c, 0x1E});
        out.clear();
        r.render(s, {}, out);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_UnchangedFrame(benchmark::State& state) {
    Screen s = busy_screen();
    Renderer r;
    std::string out;
    r.render(s, {}, out);
    for (auto _ : state) {
        out.clear();
        r.render(s, {}, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}

// The line editor's echo: one character and the cursor one step on.
void BM_TypedCharacter(benchmark::State& state) {
    Screen s = dialogue_screen();
    s.set_cursor_style(screen::CursorStyle::underline);
    s.place_cursor(14, 20);
    Renderer r;
    std::string out;
    r.render(s, {}, out);
    std::size_t bytes = 0;
    for (auto _ : state) {
        if (s.cursor_col() >= 60) {
            state.PauseTiming();
            s.place_cursor(14, 20);
            out.clear();
            r.render(s, {}, out);
            state.ResumeTiming();
        }
        s.put_char('7');
        out.clear();
        r.render(s, {}, out);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

}  // namespace

BENCHMARK(BM_FullRedrawBusy);
BENCHMARK(BM_FullRedrawDialogue);
BENCHMARK(BM_OneCellChange);
BENCHMARK(BM_UnchangedFrame);
BENCHMARK(BM_TypedCharacter);
