// How a batch run reads and writes: the command line's choices, as data.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "batch/output_columns.hpp"

namespace batch {

enum class Format { csv, json_lines };
enum class DecimalComma { automatic, yes, no };
enum class Bom { automatic, yes, no };

class CaseObserver;

// Beyond about a dozen, more threads only wait for the one that reads and
// writes; an idle one costs nothing but its chunks' memory.
inline constexpr std::size_t auto_jobs = 16;
inline constexpr std::size_t max_jobs = 64;

struct RunOptions {
    Format format = Format::csv;
    Units units = Units::screens;
    char separator = 0;  // 0: found from the header line
    // automatic: with a semicolon or tab separator.
    DecimalComma decimal_comma = DecimalComma::automatic;
    // automatic: a UTF-8 byte-order mark before CSV when an input had one or
    // was not UTF-8, so the spreadsheet that wrote it reads the names right.
    Bom bom = Bom::automatic;
    // The caller decoded the input to UTF-8 itself (the browser's decoder)
    // and it began with a mark or was not UTF-8: the mark, by default, as
    // for such an input decoded here.
    bool decoded_input_marked = false;
    std::string encoding;         // empty: UTF-8, or UTF-16 by its mark; fields not UTF-8 as Windows-1252
    bool strict = false;          // refuse columns that are no input
    bool flush_each_row = false;  // the output is read as it comes (a terminal)
    // Called now and then with the cases sized so far.
    std::function<void(long cases)> progress;
    // Every case goes to the observer too (a report); rows off writes none.
    CaseObserver* observer = nullptr;
    bool rows = true;
    // Threads that size cases while one more reads and writes: 0 as many
    // as the machine has cores (at most auto_jobs); 1 none, every case is
    // sized on the thread that reads it.
    std::size_t jobs = 0;
};

}  // namespace batch
