// One case's result screen as the terminal program shows it: the dialogue
// itself, run on a terminal in memory with the case's answers typed in, taken
// where it waits at the menu.
#pragma once

#include <optional>
#include <string>

#include "batch/case_answers.hpp"
#include "batch/case_sizing.hpp"
#include "batch/csv_reader.hpp"
#include "batch/input_columns.hpp"

namespace wasm {

// The keys a user types for the record's case, up to the menu (the heater
// asked for when the row asks for one, but not at a minimum ambient of its
// own), in the order the core's case machine
// asks for them. None for a case the batch could not size, where the screens
// would ask again or stop, or for a field holding a key that is no text (a
// control character).
std::optional<std::string> dialogue_keys(const batch::CsvRecord& r, const batch::HeaderMap& map,
                                         const batch::CaseAnswers& answers, const sizing::CaseOutcome& o);

// The screen after those keys, as JSON: "text" (25 rows of 80 characters,
// code page 437 bytes above 127 as "?") and "attr" (25 rows of 80 attribute
// bytes, two hex digits each: foreground, background and blink as the PC
// text attribute has them).
std::string case_screen_json(const std::string& keys);

}  // namespace wasm
