/*
 * Wraps read(2), and a poll(2) that never waits, for one descriptor.
 */
#include "batch/byte_source.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace batch {

std::ptrdiff_t FdSource::read(char* buf, std::size_t n) {
    for (;;) {
        const ssize_t r = ::read(fd_, buf, n);
        if (r >= 0) return r;
        if (errno == EINTR) continue;
        error_ = errno;
        return -1;
    }
}

bool FdSource::would_block() {
    pollfd p{fd_, POLLIN, 0};
    // Only 0, no event yet, means waiting; end of input counts as ready.
    return ::poll(&p, 1, 0) == 0;
}

}  // namespace batch
