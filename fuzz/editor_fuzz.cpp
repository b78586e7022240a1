// Random terminal bytes through the key decoder into the line editor, on an
// in-memory terminal. Checks after every key: the line stays within 255 bytes,
// the screen shows exactly the line from where it starts, and the cursor
// stands on its place in it. Entries follow one another until the keys run
// out or a break ends the run; every key is taken once, so nothing can hang.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "console/console.hpp"
#include "entry/line_editor.hpp"
#include "support/memory_terminal.hpp"
#include "terminal/key_decoder.hpp"

using test_support::MemoryTerminal;
using namespace console;
using namespace entry;
using namespace keys;
using namespace screen;
using namespace terminal;

namespace {

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "editor: %s\n", what);
    std::abort();
}

struct Reader {
    const std::uint8_t* p;
    std::size_t n;
    std::uint8_t take() {
        if (n == 0) return 0;
        --n;
        return *p++;
    }
};

// longest: the most bytes the line has held in this entry; the cells it no
// longer uses must have been blanked.
void check_state(const Screen& s, const EditState& st, bool mapped, std::size_t& longest) {
    if (st.line.size() > longest) longest = st.line.size();
    check(st.line.size() <= entry_max, "line over 255 bytes");
    check(st.cursor <= st.line.size(), "cursor past the line");
    check(st.shown == st.line.size(), "shown extent differs from the line");
    check(s.cursor_row() >= 1 && s.cursor_row() <= Screen::rows, "cursor row off the screen");
    check(s.cursor_col() >= 1 && s.cursor_col() <= Screen::cols + 1, "cursor column off the screen");
    if (!mapped) return;  // an entry begun on row 25 wraps into the text area above it
    check(st.start_row >= 1 && st.start_row <= Screen::text_rows, "line start off the text area");
    auto cell_of = [&](std::size_t i) {
        int offset = st.start_col - 1 + static_cast<int>(i);
        return std::pair{st.start_row + offset / Screen::cols, offset % Screen::cols + 1};
    };
    for (std::size_t i = 0; i < st.line.size(); ++i) {
        auto [r, c] = cell_of(i);
        check(r <= Screen::text_rows, "line runs below the text area");
        check(s.cell(r, c).ch == static_cast<std::uint8_t>(st.line[i]), "screen differs from the line");
    }
    for (std::size_t i = st.line.size(); i < longest; ++i) {
        auto [r, c] = cell_of(i);
        check(s.cell(r, c).ch == ' ', "cell the line gave up not blanked");
    }
    std::pair want =
        (st.cursor == 0 && st.start_col > Screen::cols) ? std::pair{st.start_row, st.start_col} : cell_of(st.cursor);
    check(std::pair{s.cursor_row(), s.cursor_col()} == want, "cursor not on its place in the line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader in{data, size};
    const std::uint8_t flags = in.take();
    const int row = 1 + in.take() % Screen::rows;
    const int col = 1 + in.take() % Screen::cols;
    const bool utf8 = flags & 1;
    const bool through_prompted_entry = flags & 2;

    MemoryTerminal term;
    term.is_interactive = false;  // a break ends without the final key wait
    KeyDecoder decoder(utf8);
    std::int64_t now = 0;
    // The rest of the input in short reads, some of them far apart in time
    // so that a lone ESC resolves.
    while (in.n > 0) {
        std::size_t chunk = 1 + in.take() % 8;
        if (chunk > in.n) chunk = in.n;
        decoder.feed(in.p, chunk, now);
        in.p += chunk;
        in.n -= chunk;
        now += (chunk & 1) ? 1 : 100;
        while (auto k = decoder.next(now)) term.keys.push_back(*k);
    }
    decoder.flush();
    while (auto k = decoder.next(now + 1000)) term.keys.push_back(*k);

    const bool mapped = row <= Screen::text_rows;
    if (through_prompted_entry) {
        Console con(term);
        try {
            con.move_cursor(row, col);
            for (int i = 0;; ++i) {
                EntryValue v = con.prompted_entry(i % 2 ? "HEIGHT = " : "", QuestionMark{i % 3 == 0},
                                                  i % 2 ? FieldKind::number : FieldKind::text);
                check(v.text.size() <= entry_max, "text over 255 bytes");
            }
        } catch (const RunEnded&) {}
        return 0;
    }
    Screen screen;
    screen.place_cursor(row, col);
    KeyQueue keys{term};  // the line editor alone, on the decoded keys
    for (;;) {
        LineEditor ed(screen, keys, [] {});
        std::size_t longest = 0;
        check_state(screen, ed.state(), mapped, longest);
        LineEditor::Outcome o;
        while (!LineEditor::is_end(o = ed.step())) check_state(screen, ed.state(), mapped, longest);
        if (o != LineEditor::Outcome::accepted) break;  // a break or the end of the keys
        check(ed.state().line.size() <= entry_max, "accepted line over 255 bytes");
        check(screen.cursor_col() == 1, "accepted entry not left at column 1");
    }
    return 0;
}
