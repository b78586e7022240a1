// A pasted burst of 10,000 characters into prompted entries: terminal bytes
// per character (counter "bytes_per_char", counted by the real renderer),
// frames per character, and time per character. Lines of 200 characters and
// Enter, each entered over the last from row 10, so the echo wraps over three
// rows. A pasted
// burst waits whole in the key queue and goes in by groups of 16; the typed
// case gets one key at a time, nothing waiting behind it, for comparison.
#include <benchmark/benchmark.h>

#include <deque>
#include <string>

#include "console/console.hpp"
#include "keys/terminal_port.hpp"
#include "terminal/renderer.hpp"

namespace {

using namespace console;
using namespace keys;
using namespace screen;
using namespace terminal;

constexpr std::size_t burst_chars = 10'000;
constexpr std::size_t line_chars = 200;

// Renders every frame as the real terminal would and counts the bytes.
class CountingTerminal : public Terminal {
public:
    explicit CountingTerminal(bool typed_ahead) : typed_ahead_(typed_ahead) {}

    void present(const Screen& s) override {
        out_.clear();
        renderer_.render(s, {}, out_);
        bytes += out_.size();
        ++frames;
    }
    Key next_key(Wait wait) override {
        if (keys.empty()) return wait == Wait::yes ? Key{Key::Kind::end_of_input, 0} : Key{};
        if (wait == Wait::no && !typed_ahead_) return Key{};
        Key k = keys.front();
        keys.pop_front();
        return k;
    }
    void discard_keys() override { keys.clear(); }
    void bell() override {}
    bool interactive() const override { return false; }
    void pause_briefly() override {}

    std::deque<Key> keys;
    std::size_t bytes = 0;
    std::size_t frames = 0;

private:
    bool typed_ahead_;
    Renderer renderer_;
    std::string out_;
};

std::deque<Key> burst() {
    std::deque<Key> keys;
    for (std::size_t i = 0; i < burst_chars; ++i) {
        keys.push_back(Key::ch(static_cast<std::uint8_t>('a' + i % 26)));
        if (i % line_chars == line_chars - 1) keys.push_back(Key::ch(13));
    }
    return keys;
}

void run_burst(benchmark::State& state, bool typed_ahead) {
    const std::deque<Key> keys = burst();
    std::size_t bytes = 0, frames = 0;
    for (auto _ : state) {
        CountingTerminal term(typed_ahead);
        term.keys = keys;
        Console con(term);
        con.clear_screen();
        term.bytes = term.frames = 0;
        try {
            for (;;) {
                // Each line over the last, so the count is the echo's and
                // not the scrolled screen's.
                con.move_cursor(10, 1);
                benchmark::DoNotOptimize(con.prompted_entry_text("", QuestionMark::no));
            }
        } catch (const RunEnded&) {}
        bytes = term.bytes;
        frames = term.frames;
    }
    const double chars = static_cast<double>(burst_chars);
    state.counters["bytes_per_char"] = static_cast<double>(bytes) / chars;
    state.counters["frames_per_char"] = static_cast<double>(frames) / chars;
    state.counters["time_per_char"] =
        benchmark::Counter(chars, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PastedBurst(benchmark::State& state) { run_burst(state, true); }
void BM_TypedOneByOne(benchmark::State& state) { run_burst(state, false); }

}  // namespace

BENCHMARK(BM_PastedBurst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedOneByOne)->Unit(benchmark::kMillisecond);
