// How a batch run reads and writes: the command line's choices, as data.
#pragma once

namespace batch {

enum class Format { csv, json_lines };

struct RunOptions {
    Format format = Format::csv;
};

}  // namespace batch
