// Bytes sent for the same scripted session by our renderer and by ncurses,
// side by side: the session's screens (the model each time the program waits
// for an answer) drawn once each by both, and our renderer once more frame by
// frame, as the program really sends it (every console operation shows its
// effect before it returns). Bytes per changed cell: a cell counts when it
// looks different from the screen before (a blank by its background alone).
//
//     render_vs_ncurses          80x25, TERM=xterm-256color, UTF-8
#include <cstdio>
#include <string>

#include "ncurses_peer.hpp"
#include "session_capture.hpp"
#include "terminal/cp437.hpp"
#include "terminal/renderer.hpp"
#include "terminal/terminal_caps.hpp"

namespace {

// Makes an answer printable: "36\r" becomes "36<Enter>", and the empty answer of the last screen
// "(end)".
std::string shown(const std::string& answer) {
    std::string s;
    for (char c : answer) s += c == '\r' ? std::string("<Enter>") : std::string(1, c);
    return s.empty() ? "(end)" : s;
}

// Copies a screen into the plain form the ncurses side takes, row after row: row 2, column 1 lands
// at index 80. Character codes become Unicode here, while attributes pass unchanged and are split
// into colours by the peer.
bench::PeerScreen peer_screen(const screen::Screen& s, bool cleared) {
    bench::PeerScreen p{};
    for (int row = 1; row <= screen::Screen::rows; ++row)
        for (int col = 1; col <= screen::Screen::cols; ++col) {
            const screen::Cell c = s.cell(row, col);
            p.cells[static_cast<std::size_t>((row - 1) * screen::Screen::cols + col - 1)] = {
                static_cast<wchar_t>(terminal::cp437_unicode(c.ch)), c.attr};
        }
    p.cursor_row = s.cursor_row();
    p.cursor_col = s.cursor_col();
    p.cursor_hidden = s.cursor_style() == screen::CursorStyle::hidden;
    p.cleared = cleared;
    return p;
}

}  // namespace

int main() {
    const bench::Session session = bench::capture_session();
    const terminal::TerminalCaps caps = terminal::terminal_caps({"xterm-256color", false, false});

    // ncurses gets all the screens in one call, since it too must remember the screen before; its
    // per_screen[i] belongs to session.screens[i].
    std::vector<bench::PeerScreen> peer_screens;
    for (const auto& sc : session.screens) peer_screens.push_back(peer_screen(sc.screen, sc.cleared));
    const bench::PeerBytes peer = bench::ncurses_bytes(peer_screens);

    // A renderer carries what it has drawn from one call to the next, so each way of sending needs
    // its own, fed in order from the first screen.
    terminal::Renderer per_screen(terminal::GlyphSet::utf8, caps);
    terminal::Renderer per_frame(terminal::GlyphSet::utf8, caps);
    // The program takes the terminal with output processing off.
    per_screen.set_line_feed_keeps_column(true);
    per_frame.set_line_feed_keeps_column(true);
    std::printf("Session of %zu screens, %d keys, %zu frames; 80x25, TERM=xterm-256color, UTF-8\n\n",
                session.screens.size(), session.keys, session.frames.size());
    // The column widths here are repeated in the row and total formats below; change them
    // together.
    std::printf("%-6s %-9s %7s | %9s %9s | %13s %7s %7s\n", "screen", "answer", "changed", "ours", "ncurses",
                "ours by frame", "frames", "writes");
    std::size_t total_ours = 0, total_peer = 0, total_frames = 0, writes = 0;
    long changed = 0, text = 0, any = 0;
    // The first screen is compared with blanks on black, so its changed cells are those that
    // differ from an empty terminal.
    screen::Screen before = bench::blank_screen();
    for (std::size_t i = 0; i < session.screens.size(); ++i) {
        const bench::SessionScreen& sc = session.screens[i];
        bench::Changes ch = bench::changed_cells(before, sc.screen);
        int cells = ch.cells;
        text += ch.text;
        any += ch.any;
        // Only after the comparison above, which needs the previous screen.
        before = sc.screen;
        std::size_t ours = per_screen.render(sc.screen).size();
        std::size_t frame_bytes = 0, frame_writes = 0;
        // The ranges of successive screens join without gap or overlap, so per_frame sees each
        // frame of the session once and in order.
        for (int f = sc.first_frame; f < sc.last_frame; ++f) {
            std::size_t n = per_frame.render(session.frames[static_cast<std::size_t>(f)]).size();
            frame_bytes += n;
            // A frame that changes nothing may render to no bytes; it counts as a frame but not as
            // a write.
            frame_writes += n > 0 ? 1 : 0;
        }
        // The answer is cut to its column's 9 characters: "36<Enter>" just fits, "100<Enter>"
        // loses its last.
        std::printf("%-6zu %-9s %7d | %9zu %9zu | %13zu %7d %7zu%s\n", i + 1, shown(sc.answer).substr(0, 9).c_str(),
                    cells, ours, peer.per_screen[i], frame_bytes, sc.last_frame - sc.first_frame, frame_writes,
                    sc.cleared ? "  (cleared)" : "");
        total_ours += ours;
        total_peer += peer.per_screen[i];
        total_frames += frame_bytes;
        writes += frame_writes;
        changed += cells;
    }
    // Bytes over changed cells, or 0 when nothing changed: 3,000 bytes for 1,500 cells print as
    // 2.00.
    auto per_cell = [&](std::size_t bytes) { return changed ? static_cast<double>(bytes) / changed : 0.0; };
    std::printf("%-6s %-9s %7ld | %9zu %9zu | %13zu %7zu %7zu\n", "total", "", changed, total_ours, total_peer,
                total_frames, session.frames.size(), writes);
    std::printf("%-6s %-9s %7s | %9.2f %9.2f | %13.2f\n", "bytes", "per cell", "", per_cell(total_ours),
                per_cell(total_peer), per_cell(total_frames));
    // A cell that looks different also differs in its character or attribute, so this count is
    // never below the changed cells and these averages are never above those in the table.
    std::printf(
        "\nCounting every cell whose character or colours changed (%ld cells, a blank's foreground\n"
        "included): ours %.2f, ncurses %.2f bytes per cell; frame by frame %.2f.\n",
        any, static_cast<double>(total_ours) / static_cast<double>(any),
        static_cast<double>(total_peer) / static_cast<double>(any),
        static_cast<double>(total_frames) / static_cast<double>(any));
    // The text cells are counted among the changed ones, so the share lies between 0 and 1.
    std::printf("%ld of the changed cells show a character (%.2f of them), at least a byte each.\n", text,
                static_cast<double>(text) / static_cast<double>(changed));
    // The bytes for starting and ending are reported apart and are in none of the totals or
    // ratios.
    std::printf("ncurses besides: %zu bytes to start (newterm, first refresh), %zu to end (endwin).\n", peer.setup,
                peer.teardown);
    // Below 1 means fewer bytes than ncurses: 900 against 1,200 prints 0.75.
    std::printf("ours against ncurses, screen by screen: %.2f; frame by frame: %.2f\n",
                static_cast<double>(total_ours) / static_cast<double>(total_peer),
                static_cast<double>(total_frames) / static_cast<double>(total_peer));
    return 0;
}
