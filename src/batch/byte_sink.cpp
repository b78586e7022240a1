/*
 * Repeats write(2) on what remains until the whole text is out.
 */
#include "batch/byte_sink.hpp"

#include <unistd.h>

#include <cerrno>

namespace batch {

bool FdSink::write(std::string_view t) {
    while (!t.empty()) {
        const ssize_t n = ::write(fd_, t.data(), t.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A return of 0 sets no errno, so EIO stands in.
            error_ = n < 0 ? errno : EIO;
            return false;
        }
        t.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace batch
