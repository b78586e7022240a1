// A whole session on hostile keys: the fuzz bytes go through the key decoder
// as a terminal would send them, and the dialogue runs on an in-memory
// terminal until the keys run out (or a way out ends it first). Checks: the
// run ends only by RunEnded, the screen model stays within its bounds, and
// the dialogue never goes on for long without asking for a key (a busy loop).
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "console/console.hpp"
#include "numeric/value.hpp"
#include "selection/dialogue.hpp"
#include "support/memory_terminal.hpp"
#include "terminal/key_decoder.hpp"

using test_support::MemoryTerminal;
using namespace console;
using namespace keys;
using namespace numeric;
using namespace screen;
using namespace terminal;

namespace {

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "session: %s\n", what);
    std::abort();
}

// Far more frames than the longest stage listing draws for one key.
constexpr int frames_per_key_limit = 20000;

class WatchedTerminal : public MemoryTerminal {
public:
    void present(const Screen& s) override {
        MemoryTerminal::present(s);
        check(++frames_since_key_ <= frames_per_key_limit, "many frames without a key read");
        check(s.cursor_row() >= 1 && s.cursor_row() <= Screen::rows, "cursor row off the screen");
        check(s.cursor_col() >= 1 && s.cursor_col() <= Screen::cols + 1, "cursor column off the screen");
    }
    Key next_key(Wait wait) override {
        frames_since_key_ = 0;
        if (wait == Wait::no) check(++polls_since_key_ <= frames_per_key_limit, "polling for keys without end");
        Key k = MemoryTerminal::next_key(wait);
        if (k.kind != Key::Kind::none) polls_since_key_ = 0;
        if (k.kind == Key::Kind::end_of_input) ++ends_;
        // With a real terminal a read after the end returns at once: asking
        // again would spin.
        check(ends_ <= 1, "reading on after the end of input");
        return k;
    }

private:
    int frames_since_key_ = 0;
    int polls_since_key_ = 0;
    int ends_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the set-up: the keyboard's character set, whether
    // the terminal is interactive (the end-of-run wait), the evaluator.
    const std::uint8_t setup = data[0];
    ++data;
    --size;
    set_evaluator((setup & 4) && hardware_evaluator_available() ? Evaluator::hardware : Evaluator::software);

    WatchedTerminal term;
    term.is_interactive = (setup & 2) != 0;
    KeyDecoder decoder((setup & 1) != 0);
    // All bytes come at once, as a paste would; what is still held at the end
    // is resolved as its timeout would resolve it.
    decoder.feed(data, size, 0);
    decoder.flush();
    while (std::optional<Key> k = decoder.next(0)) term.press(*k);
    check(term.keys.size() <= size, "more keys than bytes");

    Console con(term);
    try {
        selection::run_dialogue(con);
    } catch (const RunEnded&) {
        return 0;
    }
}
