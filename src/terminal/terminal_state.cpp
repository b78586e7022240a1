#include "terminal/terminal_state.hpp"

namespace terminal {

using screen::background_of;
using screen::blinks;

void TerminalState::wrote(std::uint8_t ch) {
    at(*row, *col) = ShownCell{ch, *sgr, true};
    col = *col < Screen::cols ? std::optional<int>(*col + 1) : std::nullopt;
}

void TerminalState::erased(int r, int from, int to, bool takes_blink) {
    auto attr = static_cast<std::uint8_t>(*sgr & (takes_blink ? 0xFF : 0x7F));
    for (int c = from; c <= to; ++c) at(r, c) = ShownCell{' ', attr, false};
}

bool TerminalState::sgr_fits_blank(std::uint8_t target, bool takes_blink) const {
    if (!sgr || background_of(*sgr) != background_of(target)) return false;
    return !takes_blink || blinks(*sgr) == blinks(target);
}

bool TerminalState::sgr_can_erase(std::uint8_t target, bool takes_blink) const {
    if (!sgr || background_of(*sgr) != background_of(target)) return false;
    return !takes_blink || !blinks(*sgr);
}

}  // namespace terminal
