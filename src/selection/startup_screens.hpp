/*
 * Draws the two opening screens, each held until a key.
 */
#pragma once

#include "console/console.hpp"

namespace selection {

void notice_screen(console::Console& con);
void title_screen(console::Console& con);

}  // namespace selection
