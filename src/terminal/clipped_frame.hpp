// The last frame of a run on a terminal too small for the view, where the
// size notice stood in for the screen: the notice goes, and the end of the
// run shows as far as it fits.
#pragma once

#include <string>

#include "screen/screen.hpp"
#include "terminal/cp437.hpp"
#include "terminal/renderer.hpp"

namespace terminal {

using screen::Screen;

// Appends the bytes that clear the terminal and draw the model's rows up to
// the cursor's (the cursor's own only when it stands behind text on it): as
// many as fit above one free line, each cut to the terminal's width, in
// their colours. The cursor is left at the start of the line below them,
// colours reset.
void clipped_frame(const Screen& s, TermSize size, GlyphSet glyphs, std::string& out);

}  // namespace terminal
