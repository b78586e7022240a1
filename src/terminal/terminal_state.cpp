/*
 * Records an erase as blanks in the attribute in force, which must be known here.
 */
#include "terminal/terminal_state.hpp"

namespace terminal {

using screen::background_of;

void TerminalState::erased(int r, int from, int to, bool takes_blink) {
    // 0x7F drops bit 7, the blink: 0x9F is kept as 0x1F.
    auto attr = static_cast<std::uint8_t>(*sgr & (takes_blink ? 0xFF : 0x7F));
    for (int c = from; c <= to; ++c) at(r, c) = ShownCell{' ', attr, false};
}

}  // namespace terminal
