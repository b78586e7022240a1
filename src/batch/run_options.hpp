// How a batch run reads and writes: the command line's choices, as data.
#pragma once

namespace batch {

enum class Format { csv, json_lines };

class CaseObserver;

struct RunOptions {
    Format format = Format::csv;
    // Every case goes to the observer too (a report); rows off writes none.
    CaseObserver* observer = nullptr;
    bool rows = true;
};

}  // namespace batch
