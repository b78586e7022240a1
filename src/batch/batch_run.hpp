// The batch itself: the header, then one case at a time from the input to
// the output, so memory does not grow with the number of cases. Several
// inputs are sized one after another under one header.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "batch/byte_sink.hpp"
#include "batch/byte_source.hpp"
#include "batch/run_options.hpp"

namespace batch {

struct RunResult {
    enum class Status { all_sized = 0, some_not_sized = 1, failed = 2 };
    Status status = Status::all_sized;
    long cases = 0;
    long not_sized = 0;
    // failed: an input that cannot be read or taken as cases (no header, its
    // columns), or an output that cannot be written. The message is for
    // standard error.
    std::string message;
    // A quote never closed: where it opened and the input lines it held.
    std::string quote_file;
    long quote_line = 0;
    long quote_lines_held = 0;
};

struct NamedSource {
    ByteSource* source;
    std::string name;  // for the file column and messages
};

RunResult run_batch(const std::vector<NamedSource>& inputs, ByteSink& out, const RunOptions& options);
RunResult run_batch(ByteSource& in, ByteSink& out, const RunOptions& options);

// What the program writes to standard error after the run: the message and
// the count of cases not sized (with a quote never closed), each line led by
// the program's name; several_inputs names the file where the quote opened.
std::string run_messages(const RunResult& r, std::string_view program, bool several_inputs);

}  // namespace batch
