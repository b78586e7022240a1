/*
 * Replays a report part in the order it was written: the spilled blocks, then the tail still in
 * memory. The first failure stays in error_ and stops later flushes and replays.
 */
#include "report/spill.hpp"

#include <cerrno>

namespace report {

bool MemorySpill::replay(batch::ByteSink& to) {
    if (to.write(text_)) return true;
    error_ = to.error();
    return false;
}

bool SpillBuffer::flush() {
    if (error_) return false;
    if (!spill_ && !(spill_ = maker_->make())) {
        // A null spill with errno at 0 must still leave error_ nonzero.
        error_ = errno ? errno : EIO;
        return false;
    }
    if (!spill_->write(text_)) {
        error_ = spill_->error();
        return false;
    }
    text_.clear();
    return true;
}

bool SpillBuffer::replay(batch::ByteSink& to) {
    if (error_) return false;
    if (spill_ && !spill_->replay(to)) {
        error_ = spill_->error();
        return false;
    }
    if (to.write(text_)) return true;
    error_ = to.error();
    return false;
}

}  // namespace report
