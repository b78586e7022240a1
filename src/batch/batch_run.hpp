// The batch itself: the header, then one case at a time from the input to
// the output, so memory does not grow with the number of cases.
#pragma once

#include <string>
#include <string_view>

#include "batch/byte_sink.hpp"
#include "batch/byte_source.hpp"
#include "batch/run_options.hpp"

namespace batch {

struct RunResult {
    enum class Status { all_sized = 0, some_not_sized = 1, usage_error = 2 };
    Status status = Status::all_sized;
    long cases = 0;
    long not_sized = 0;
    std::string message;  // for standard error, on a usage, read or write error
};

RunResult run_batch(ByteSource& in, ByteSink& out, const RunOptions& options);

// What the program writes to standard error after the run: the message and
// the count of cases not sized, each line led by the program's name.
std::string run_messages(const RunResult& r, std::string_view program);

}  // namespace batch
